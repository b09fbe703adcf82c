/*
 * Stacks two child views and keeps measuring and placing in step. Setup hands the article to the
 * children and marks the layout stale; sizeThatFits then reports the height needed, and
 * layoutSubviews places the children with the same rounding and spacing. A change to one of these
 * two methods needs the same change in the other.
 */
#include "MZRArticleDetailAudioBookDownloadComponentView.h"

#include "MZRArticleDetailOnlineAvailabilityComponentView.h"
#include "MZRArticleDetailPriceComponentView.h"

#include <cmath>

MZRArticleDetailAudioBookDownloadComponentView::MZRArticleDetailAudioBookDownloadComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
    , m_priceComponentView(new MZRArticleDetailPriceComponentView)
    , m_availabilityComponentView(new MZRArticleDetailOnlineAvailabilityComponentView)
{
    setAccessibilityIdentifier(QStringLiteral("audioBookDownloadComponentView"));
    m_priceComponentView->setAccessibilityIdentifier(QStringLiteral("audioBookDownloadPriceComponentView"));
    m_availabilityComponentView->setAccessibilityIdentifier(QStringLiteral("audioBookDownloadAvailabilityComponentView"));
    addSubview(m_priceComponentView);
    addSubview(m_availabilityComponentView);
}

void MZRArticleDetailAudioBookDownloadComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    // A hidden block stops here: its children keep their earlier content and no new layout is
    // requested below.
    if (componentViewHidden())
        return;
    // Each does nothing more while the page has hidden it.
    m_priceComponentView->setupWithArticle(article);
    m_availabilityComponentView->setupWithArticle(article);
    setNeedsLayout();
    // The block's height may have changed, and the parent has to make room for it. Before the
    // block is added to a view there is no parent, hence the test.
    if (View* column = superview())
        column->setNeedsLayout();
}

QSizeF MZRArticleDetailAudioBookDownloadComponentView::sizeThatFits(const QSizeF& size) const
{
    // Without a positive width the current one is used. For measured heights of 40.2 and 17.5 the
    // result is 41 + 6 + 18 = 65, or 41 with the line hidden.
    const double width = size.width() > 0 ? size.width() : bounds().width();
    double height = std::ceil(m_priceComponentView->sizeThatFits(QSizeF(width, 0)).height());
    if (!m_availabilityComponentView->isHidden())
        height += kInnerSpacing + std::ceil(m_availabilityComponentView->sizeThatFits(QSizeF(width, 0)).height());
    return QSizeF(width, height);
}

void MZRArticleDetailAudioBookDownloadComponentView::layoutSubviews()
{
    const double width = bounds().width();
    const double priceHeight = std::ceil(m_priceComponentView->sizeThatFits(QSizeF(width, 0)).height());
    m_priceComponentView->setFrame(QRectF(0, 0, width, priceHeight));
    // A hidden line takes no room, as the column would collapse it.
    const double lineHeight = m_availabilityComponentView->isHidden()
                                  ? 0.0
                                  : std::ceil(m_availabilityComponentView->sizeThatFits(QSizeF(width, 0)).height());
    // With heights of 40.2 and 17.5 the line starts at 41 + 6 = 47; hidden, it sits at 41 with
    // height 0.
    m_availabilityComponentView->setFrame(QRectF(0, priceHeight + (lineHeight > 0 ? kInnerSpacing : 0), width, lineHeight));
}
