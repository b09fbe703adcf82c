/*
 * Places an article's cover, centred, between equal paddings above and below. showCoverOfArticle
 * can run with an early record and setupWithArticle later with the full one; both feed the same
 * cover view. The size follows the shop type of the article that view holds, so a new layout is
 * requested whenever a cover is set.
 */
#include "MZRArticleDetailImagesComponentView.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRShopArticle.h"

namespace {
constexpr double kVerticalPadding = 10;
} // namespace

MZRArticleDetailImagesComponentView::MZRArticleDetailImagesComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("coverImageComponentView"));
    m_coverImageView = new MZRArticleCoverImageView;
    addSubview(m_coverImageView);
}

void MZRArticleDetailImagesComponentView::showCoverOfArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    m_coverImageView->setArticle(article);
    setNeedsLayout();
}

void MZRArticleDetailImagesComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    // Same object as the stub: the cover view starts over only for another article.
    showCoverOfArticle(article);
    if (m_coverImageView->article() == article) {
        // The object may have gained data since it was first shown, and setting the same article
        // again does not start the view over, so it is refreshed here.
        m_coverImageView->updateSubviews();
    }
}

QSizeF MZRArticleDetailImagesComponentView::coverSize() const
{
    const auto& shown = m_coverImageView->article();
    const auto info = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(shown ? shown->shopType() : MZRShopTypeNone);
    // Without layout info for the shop type the cover is 180 by 260, which makes the component 260
    // + 2 * 10 = 280 high.
    return info ? info->detailPageImageSize() : QSizeF(180, 260);
}

QSizeF MZRArticleDetailImagesComponentView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), coverSize().height() + 2 * kVerticalPadding);
}

void MZRArticleDetailImagesComponentView::layoutSubviews()
{
    const QSizeF cover = coverSize();
    // In bounds 320 wide, a cover 180 wide starts at x = 70.
    m_coverImageView->setFrame(QRectF((bounds().width() - cover.width()) / 2, kVerticalPadding, cover.width(), cover.height()));
}
