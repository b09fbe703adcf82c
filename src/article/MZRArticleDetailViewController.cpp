#include "MZRArticleDetailViewController.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"

#include "ui/ColumnView.h"

using platform::ui::Button;

MZRArticleDetailBaseViewController* MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(
    const std::shared_ptr<MZRShopArticle>& article, qsizetype pageIndex)
{
    // The tablet's page comes with its recommendations panel; until then both devices
    // get the phone's.
    auto* page = new MZRArticleDetailViewController;
    page->setArticle(article);
    page->setPageIndex(pageIndex);
    return page;
}

MZRArticleDetailViewController::MZRArticleDetailViewController(QObject* parent)
    : MZRArticleDetailBaseViewController(parent)
{
}

void MZRArticleDetailViewController::buildColumn()
{
    MZRArticleDetailBaseViewController::buildColumn();
    platform::ui::ColumnView* column = leftContentView();
    m_loadMoreRecommendationsButton = new Button(Button::ButtonType::System);
    m_loadMoreRecommendationsButton->setAccessibilityIdentifier(QStringLiteral("loadMoreRecommendationsButton"));
    m_loadMoreRecommendationsButton->setHidden(true);
    column->insertArrangedView(m_loadMoreRecommendationsButton, m_vatInfoLabel);
    m_loadMoreRecommendationsButtonHeightConstraint = column->heightConstraint(m_loadMoreRecommendationsButton, 0);
    m_recommendationsHeightConstraint = column->existingHeightConstraint(m_recommendationsView);
    m_customerReviewsBottomSpaceConstraint = column->spacingBelow(m_customerReviewsView);
    m_booksellerReviewsVerticalSpaceConstraint = column->spacingAbove(m_booksellerReviewsView);
}

void MZRArticleDetailViewController::connectActions()
{
    MZRArticleDetailBaseViewController::connectActions();
    m_userButtonsComponentView->audioSampleButton()->addTarget(this, [this] { showAudioSamples(); });
    m_loadMoreRecommendationsButton->addTarget(this, [this] { loadMoreRecommendations(); });
}

void MZRArticleDetailViewController::updateViewVisibilities()
{
    MZRArticleDetailBaseViewController::updateViewVisibilities();
    const bool customerReviews = m_article && !m_article->customerReviews().empty();
    const bool booksellerReviews = m_article && !m_article->booksellerReviews().empty();
    m_customerReviewsBottomSpaceConstraint->setConstant(customerReviews ? kCustomerReviewsBottomSpacing : 0);
    m_booksellerReviewsVerticalSpaceConstraint->setConstant(booksellerReviews ? kBooksellerReviewsVerticalSpacing : 0);
}

void MZRArticleDetailViewController::updateContainerHeights()
{
    MZRArticleDetailBaseViewController::updateContainerHeights();
    m_recommendationsHeightConstraint->setConstant(0);
    m_loadMoreRecommendationsButtonHeightConstraint->setConstant(
        m_loadMoreRecommendationsButton->isHidden() ? 0 : kLoadMoreRecommendationsButtonHeight);
}

void MZRArticleDetailViewController::hideContent(bool hide)
{
    if (!m_contentView) {
        return;
    }
    m_contentView->leftContentView()->setHidden(hide);
    if (hide) {
        m_contentView->contentScrollView()->setBackgroundColor(platform::ui::Color::whiteColor());
    } else {
        setBackgroundColorName(*m_contentView->contentScrollView(), QStringLiteral("CBg2"));
    }
    m_contentView->setNeedsLayout();
}

void MZRArticleDetailViewController::setViewContentInsetWithProposedInsets(const QMarginsF&)
{
    if (!m_contentView) {
        return;
    }
    m_contentView->contentScrollView()->setContentInset(QMarginsF());
    m_contentView->contentScrollView()->setScrollIndicatorInsets(QMarginsF());
}

void MZRArticleDetailViewController::viewWillAppear(bool animated)
{
    MZRArticleDetailBaseViewController::viewWillAppear(animated);
    // (0, 0) marks that no place is kept.
    if (!m_scrollViewContentOffset.isNull() && m_contentView) {
        m_contentView->layoutIfNeeded();
        m_contentView->contentScrollView()->setContentOffset(m_scrollViewContentOffset);
        m_scrollViewContentOffset = QPointF();
    }
}

void MZRArticleDetailViewController::viewWillDisappear(bool animated)
{
    MZRArticleDetailBaseViewController::viewWillDisappear(animated);
    if (m_contentView) {
        m_scrollViewContentOffset = m_contentView->contentScrollView()->contentOffset();
    }
}

void MZRArticleDetailViewController::showAudioSamples()
{
    if (!m_contentView) {
        return;
    }
    auto* scrollView = m_contentView->contentScrollView();
    QRectF target = m_audioSamplesComponentView->frame();
    target.translate(m_contentView->leftContentView()->frame().topLeft());
    target.setHeight(scrollView->bounds().height() / 2);
    scrollView->scrollRectToVisible(target, true);
}

void MZRArticleDetailViewController::loadMoreRecommendations()
{
    // The recommendations list loads its next page here once it exists.
}

QStringList MZRArticleDetailViewController::actionNames() const
{
    return MZRArticleDetailBaseViewController::actionNames()
        << QStringLiteral("showAudioSamples") << QStringLiteral("loadMoreRecommendations");
}

bool MZRArticleDetailViewController::performAction(const QString& name)
{
    if (!isViewLoaded()) {
        return false;
    }
    if (name == QLatin1String("showAudioSamples")) {
        showAudioSamples();
        return true;
    }
    if (name == QLatin1String("loadMoreRecommendations")) {
        loadMoreRecommendations();
        return true;
    }
    return MZRArticleDetailBaseViewController::performAction(name);
}
