#include "MZRArticleDetailImagesComponentView.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRShopArticle.h"
#include "MZRViewAdditions.h"

#include "GVKTheming.h"

#include "ui/Label.h"

#include <algorithm>

namespace {
constexpr double kVerticalPadding = 10;
} // namespace

MZRArticleDetailImagesComponentView::MZRArticleDetailImagesComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("coverImageComponentView"));
    m_coverImageView = new MZRArticleCoverImageView;
    addSubview(m_coverImageView);
    m_emptyLabel = new platform::ui::Label;
    m_emptyLabel->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_emptyLabel->setNumberOfLines(0);
    setFontClass(*m_emptyLabel, QStringLiteral("FCt"));
    setLocalizedText(*m_emptyLabel, QStringLiteral("article_detail_no_cover"));
    m_emptyLabel->setRotation(kEmptyLabelRotation);
    m_emptyLabel->setHidden(true);
    addSubview(m_emptyLabel);
}

void MZRArticleDetailImagesComponentView::showCoverOfArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    m_coverImageView->setArticle(article);
    setNeedsLayout();
}

void MZRArticleDetailImagesComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    m_emptyLabel->setHidden(true);
    m_coverImageView->setHidden(false);
    setBackgroundColorName(*this, QStringLiteral("CBg2"));
    m_coverImageView->setDelegate(this);
    // Same object as the stub: the cover view starts over only for another article.
    showCoverOfArticle(article);
    if (m_coverImageView->article() == article) {
        m_coverImageView->updateSubviews();
    }
}

void MZRArticleDetailImagesComponentView::coverImageViewDidFinishLoading(MZRArticleCoverImageView&, bool didFinishLoading)
{
    m_coverImageView->setHidden(!didFinishLoading);
    m_emptyLabel->setHidden(didFinishLoading);
    if (didFinishLoading)
        setBackgroundColor(platform::ui::Color::whiteColor());
}

QSizeF MZRArticleDetailImagesComponentView::coverSize() const
{
    const auto& shown = m_coverImageView->article();
    const auto info = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shown ? shown->shopType() : MZRShopTypeNone);
    return info ? info->detailPageImageSize() : QSizeF(180, 260);
}

QSizeF MZRArticleDetailImagesComponentView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), coverSize().height() + 2 * kVerticalPadding);
}

void MZRArticleDetailImagesComponentView::layoutSubviews()
{
    const QSizeF cover = coverSize();
    const QRectF coverFrame((bounds().width() - cover.width()) / 2, kVerticalPadding, cover.width(), cover.height());
    m_coverImageView->setFrame(coverFrame);
    // In the middle of the cover's place, as wide as the component allows.
    const double labelWidth = std::max(coverFrame.width(), bounds().width() / 2);
    const QSizeF label = m_emptyLabel->sizeThatFits(QSizeF(labelWidth, coverFrame.height()));
    m_emptyLabel->setFrame(QRectF(coverFrame.center().x() - labelWidth / 2, coverFrame.center().y() - label.height() / 2,
                                  labelWidth, label.height()));
}
