/*
 * Builds the phone's single-column article page on top of the base page and keeps its scroll
 * position steady while the content around it changes. buildColumn() collects the constraints that
 * updateViewVisibilities() and updateContainerHeights() later set, so the column has to exist
 * before either runs. Two separate offsets are held: one across a disappearance of the page, one
 * across the growth of a review list. The methods that bring recommendations or reviews to the top
 * run a layout pass before they read positions, because changed constraints reach the frames only
 * then. performAction() reaches the same methods by name.
 */
#include "MZRArticleDetailViewController.h"

#include "MZRArticleDetailViewController_iPad.h"

#include "GVKTheming.h"
#include "MZRExpandableLabel.h"
#include "MZRRecommendationCollectionDataSource.h"
#include "MZRShopArticle.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/CollectionView.h"
#include "ui/ColumnView.h"
#include "ui/TableView.h"

#include <QPointer>

#include <algorithm>

using platform::ui::Button;

// Picks the page class by device. The new page is given no parent here, so the caller has to take
// ownership of it.
MZRArticleDetailBaseViewController* MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(
    const std::shared_ptr<MZRShopArticle>& article, qsizetype pageIndex)
{
    MZRArticleDetailBaseViewController* page = nullptr;
    if (platform::Device::isPad())
        page = new MZRArticleDetailViewController_iPad;
    else
        page = new MZRArticleDetailViewController;
    page->setArticle(article);
    // The index matters most for a page made without an article: the helper's loadMoreFinished()
    // uses it to find the page's place in the list once more entries have arrived.
    page->setPageIndex(pageIndex);
    return page;
}

MZRArticleDetailViewController::MZRArticleDetailViewController(QObject* parent)
    : MZRArticleDetailBaseViewController(parent)
{
}

void MZRArticleDetailViewController::buildColumn()
{
    // The base goes first: the label and the section views used below as anchors are not made
    // here, and the constraint lookups need them in the column.
    MZRArticleDetailBaseViewController::buildColumn();
    platform::ui::ColumnView* column = leftContentView();
    m_loadMoreRecommendationsButton = new Button(Button::ButtonType::System);
    m_loadMoreRecommendationsButton->setAccessibilityIdentifier(QStringLiteral("loadMoreRecommendationsButton"));
    m_loadMoreRecommendationsButton->setTitle(platform::localizedString(QStringLiteral("article_detail_recommendations_show_all")));
    // Stays hidden until a finished load shows that the grid is holding items back.
    m_loadMoreRecommendationsButton->setHidden(true);
    column->insertArrangedView(m_loadMoreRecommendationsButton, m_vatInfoLabel);
    // The height starts at 0 to match the hidden state; updateContainerHeights() raises it to 44
    // once the button is shown.
    m_loadMoreRecommendationsButtonHeightConstraint = column->heightConstraint(m_loadMoreRecommendationsButton, 0);
    // This height already has a constraint in the column, so it is looked up rather than made.
    // updateContainerHeights() then changes that one instead of competing with it.
    m_recommendationsHeightConstraint = column->existingHeightConstraint(m_recommendationsView);
    m_customerReviewsBottomSpaceConstraint = column->spacingBelow(m_customerReviewsView);
    m_booksellerReviewsVerticalSpaceConstraint = column->spacingAbove(m_booksellerReviewsView);
}

// Must run after buildColumn(), since it uses the button made there.
void MZRArticleDetailViewController::connectActions()
{
    MZRArticleDetailBaseViewController::connectActions();
    m_userButtonsComponentView->audioSampleButton()->addTarget(this, [this] { showAudioSamples(); });
    m_loadMoreRecommendationsButton->addTarget(this, [this] { loadMoreRecommendations(); });
}

// The gaps go together with their sections. With no article or an empty list the constant is 0;
// otherwise it is 20 below the customer reviews and 25 above the bookseller reviews.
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
    MZRArticleDetailRecommendationsComponentViewController* recommendations = recommendationsComponent();
    // The container takes the full content height of the grid. While the component is absent or
    // its view is not loaded, the container folds to 0 and leaves no hole in the column.
    m_recommendationsHeightConstraint->setConstant(
        recommendations && recommendations->isViewLoaded() ? recommendations->collectionView()->contentSize().height() : 0);
    m_loadMoreRecommendationsButtonHeightConstraint->setConstant(
        m_loadMoreRecommendationsButton->isHidden() ? 0 : kLoadMoreRecommendationsButtonHeight);
}

void MZRArticleDetailViewController::hideContent(bool hide)
{
    // A call that comes before the view is built is dropped, not remembered for later.
    if (!m_contentView) {
        return;
    }
    // Only the column is hidden. The scroll view stays visible, which is why its background has to
    // be switched along with it.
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
    // Zero is written rather than the call being ignored, so insets set earlier are cleared as
    // well.
    m_contentView->contentScrollView()->setContentInset(QMarginsF());
    m_contentView->contentScrollView()->setScrollIndicatorInsets(QMarginsF());
}

void MZRArticleDetailViewController::viewWillAppear(bool animated)
{
    MZRArticleDetailBaseViewController::viewWillAppear(animated);
    // (0, 0) marks that no place is kept.
    if (!m_scrollViewContentOffset.isNull() && m_contentView) {
        // The layout comes first so that the kept place is applied to content of its present size,
        // not to the one from before the page was covered.
        m_contentView->layoutIfNeeded();
        m_contentView->contentScrollView()->setContentOffset(m_scrollViewContentOffset);
        // The place is used once. Leaving at y = 640 keeps (0, 640); the return scrolls there and
        // sets the field back to (0, 0), so a later appearance does not jump again.
        m_scrollViewContentOffset = QPointF();
    }
}

void MZRArticleDetailViewController::prepareForReuse()
{
    MZRArticleDetailBaseViewController::prepareForReuse();
    // The grid would show the article before's recommendations, and load them again if the
    // page came on screen before its next record.
    if (auto* component = recommendationsComponent())
        component->setupWithArticle(nullptr);
    // Both the kept place and the live offset have to go: viewWillAppear() would restore the
    // first, and the second is where the reused scroll view still stands.
    m_scrollViewContentOffset = QPointF();
    if (m_contentView)
        m_contentView->contentScrollView()->setContentOffset(m_contentView->contentScrollView()->minimumContentOffset());
}

void MZRArticleDetailViewController::viewWillDisappear(bool animated)
{
    MZRArticleDetailBaseViewController::viewWillDisappear(animated);
    if (m_contentView) {
        // Read while the scroll view is still where the user left it; viewWillAppear() takes it
        // from here.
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
    // The frame is relative to the column, so the column's own origin is added to get a place in
    // the scrolled content: y = 900 in a column starting at 10 becomes 910.
    target.translate(m_contentView->leftContentView()->frame().topLeft());
    // Half the visible height is asked for, whatever the component's own height. In a visible area
    // of 800 the target is 400 tall, which leaves room below the top of the samples.
    target.setHeight(scrollView->bounds().height() / 2);
    scrollView->scrollRectToVisible(target, true);
}

// The embedded component is recognised by its type, not by the identifier. Without the delegate
// the page would not hear of finished loads, and the button and the container's height would not
// follow the grid.
void MZRArticleDetailViewController::prepareForSegue(const QString& identifier, platform::ui::ViewController* destination)
{
    MZRArticleDetailBaseViewController::prepareForSegue(identifier, destination);
    if (auto* recommendations = qobject_cast<MZRArticleDetailRecommendationsComponentViewController*>(destination))
        recommendations->setDelegate(this);
}

// Looked up on each call instead of being stored. The result is null while there is no such child,
// so callers have to check it.
MZRArticleDetailRecommendationsComponentViewController* MZRArticleDetailViewController::recommendationsComponent() const
{
    return qobject_cast<MZRArticleDetailRecommendationsComponentViewController*>(childForIdentifier(QStringLiteral("recommendations")));
}

void MZRArticleDetailViewController::loadMoreRecommendations()
{
    if (auto* recommendations = recommendationsComponent()) {
        recommendations->loadMore();
        // Rows that were all shown already leave the grid's height as it was, and only a
        // new height would tell the page.
        recommendationsComponentViewControllerDidLoadRecommendations(*recommendations, false);
    }
}

void MZRArticleDetailViewController::recommendationsComponentViewControllerDidLoadRecommendations(
    MZRArticleDetailRecommendationsComponentViewController& component, bool needsDelay)
{
    (void)needsDelay;
    const qsizetype shown = component.collectionView()->numberOfItemsInSection(0);
    // Everything loaded fits the two rows: there is nothing more to show.
    const bool allShown = shown >= component.dataSource()->displayData().size();
    // With 4 items shown of 10 loaded the button appears. With 4 of 4, with none at all, or once
    // the component shows everything, it is hidden.
    m_loadMoreRecommendationsButton->setHidden(shown == 0 || allShown || component.showAllRecommendations());
    // Has to follow the line above, because the button's height is derived from its hidden state.
    updateContainerHeights();
    if (m_keepsRecommendationsInView)
        showRecommendations();
}

void MZRArticleDetailViewController::showRecommendations()
{
    if (!m_contentView)
        return;
    // The grid may still be on its way: it is brought into view again as it grows.
    m_keepsRecommendationsInView = true;
    // Heights set just before, as after a finished load, are not in the frames yet; without this
    // pass the target would be the old place.
    m_contentView->layoutIfNeeded();
    auto* scrollView = m_contentView->contentScrollView();
    QRectF target = m_recommendationsView->frame();
    target.translate(m_contentView->leftContentView()->frame().topLeft());
    // A target as tall as the visible area fits only with its top at the upper edge. With 800
    // visible and the grid at 1500 the target runs from 1500 to 2300, which brings the offset to
    // 1500.
    target.setHeight(scrollView->bounds().height());
    scrollView->scrollRectToVisible(target, false);
}

void MZRArticleDetailViewController::willLoadMoreReviewsInArticleDetailReviewTableViewController(
    MZRArticleDetailReviewTableViewController&)
{
    if (m_contentView)
        m_originalOffset = m_contentView->contentScrollView()->contentOffset();
}

void MZRArticleDetailViewController::didLoadMoreReviewsInArticleDetailReviewTableViewController(
    MZRArticleDetailReviewTableViewController&)
{
    // The separator shows only while there are customer reviews and the bookseller list can still
    // load more.
    if (m_article)
        m_customerReviewsSeparatorView->setHidden(m_article->customerReviews().empty() || !booksellerReviewsCanLoadMore());
    // After the layout pass the grown list brings, which would move the page.
    QPointer<MZRArticleDetailViewController> self(this);
    // Copied by value, so a further load that starts before the queued block runs cannot change
    // the place this one restores.
    const QPointF offset = m_originalOffset;
    platform::dispatchMainAfter(0, [self, offset] {
        if (self && self->m_contentView)
            self->m_contentView->contentScrollView()->setContentOffset(offset);
    });
}

void MZRArticleDetailViewController::articleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list,
                                                                            const platform::ui::IndexPath& indexPath,
                                                                            const platform::ui::IndexPath&)
{
    // The cells are updated before the layout pass below, since opening or closing a review
    // changes the row heights that the pass has to pick up.
    list.updateTableViewCells();
    if (!m_contentView)
        return;
    // The list's new height first, so that the row is where it will be drawn.
    m_contentView->layoutIfNeeded();
    auto* scrollView = m_contentView->contentScrollView();
    platform::ui::TableView* table = list.tableView();
    const QRectF row = table->rectForRowAtIndexPath(indexPath);
    const double top = table->convertPointToView(row.topLeft(), scrollView).y();
    const QPointF lowest = scrollView->minimumContentOffset();
    const QPointF highest = scrollView->maximumContentOffset();
    // Content shorter than the visible area can give a highest offset below the lowest, and
    // std::clamp needs ordered bounds, hence the inner max. With bounds 0 and 1200 a row at 1500
    // ends at 1200; with a highest of -300 the upper bound becomes 0 and the page stays at 0.
    scrollView->setContentOffset(QPointF(0, std::clamp(top, lowest.y(), std::max(lowest.y(), highest.y()))));
}

void MZRArticleDetailViewController::showReviews()
{
    if (!m_contentView)
        return;
    auto* scrollView = m_contentView->contentScrollView();
    m_contentView->layoutIfNeeded();
    // The empty point is the top left corner of the bookseller section, so that section is the one
    // brought to the top, within the same ordered bounds as for an opened row.
    const double top = m_booksellerReviewsView->convertPointToView(QPointF(), scrollView).y();
    const QPointF lowest = scrollView->minimumContentOffset();
    const QPointF highest = scrollView->maximumContentOffset();
    scrollView->setContentOffset(QPointF(0, std::clamp(top, lowest.y(), std::max(lowest.y(), highest.y()))));
}

void MZRArticleDetailViewController::loadMoreReviews()
{
    for (MZRArticleDetailReviewTableViewController* list : {booksellerReviewTableViewController(), customerReviewTableViewController()})
        if (list)
            list->loadMore();
    // After the page has put its place back.
    QPointer<MZRArticleDetailViewController> self(this);
    // Uses the same zero delay as the block that restores the offset, and so relies on such blocks
    // running in the order they were queued.
    platform::dispatchMainAfter(0, [self] {
        if (self)
            self->showReviews();
    });
}

void MZRArticleDetailViewController::openFirstCustomerReview()
{
    MZRArticleDetailReviewTableViewController* list = customerReviewTableViewController();
    // An empty list is turned away before row 0 is asked for.
    if (!list || list->dataSource().displayData().isEmpty() || !m_contentView)
        return;
    m_contentView->layoutIfNeeded();
    auto* cell = qobject_cast<MZRReviewTableViewCell*>(list->tableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(0, 0)));
    // Going through the label's delegate takes the path of a real tap. A missing cell, or a label
    // without a delegate, ends the call without effect.
    if (cell && cell->reviewTextLabel()->delegate())
        cell->reviewTextLabel()->delegate()->didReceiveTapOnExpandableLabel(*cell->reviewTextLabel());
}

// The names added here have to match the comparisons in performAction(); one listed but not
// handled there falls through to the base.
QStringList MZRArticleDetailViewController::actionNames() const
{
    return MZRArticleDetailBaseViewController::actionNames()
        << QStringLiteral("showAudioSamples") << QStringLiteral("loadMoreRecommendations") << QStringLiteral("showRecommendations")
        << QStringLiteral("showReviews")
        << QStringLiteral("loadMoreReviews") << QStringLiteral("openReview");
}

bool MZRArticleDetailViewController::performAction(const QString& name)
{
    // The actions use views made in buildColumn(), so names are refused until the view is loaded,
    // those of the base included.
    if (!isViewLoaded()) {
        return false;
    }
    if (name == QLatin1String("showAudioSamples")) {
        showAudioSamples();
        return true;
    }
    if (name == QLatin1String("loadMoreRecommendations")) {
        // For a look the button's effect is shown where it happens.
        loadMoreRecommendations();
        showRecommendations();
        return true;
    }
    if (name == QLatin1String("showRecommendations")) {
        showRecommendations();
        return true;
    }
    if (name == QLatin1String("showReviews")) {
        showReviews();
        return true;
    }
    if (name == QLatin1String("loadMoreReviews")) {
        loadMoreReviews();
        return true;
    }
    if (name == QLatin1String("openReview")) {
        // True tells that the name was known, not that something opened: with no customer reviews
        // this still returns true.
        openFirstCustomerReview();
        return true;
    }
    return MZRArticleDetailBaseViewController::performAction(name);
}
