/*
 * Computes how covers are scaled, stacked and shifted around the middle of the view, and where a
 * scroll should come to rest. Both list-wide methods return early without a positive zoom factor.
 * The class keeps only settings, so results depend on those and on the frames passed in.
 */
#include "MZRCarouselLayout.h"

#include <cmath>
#include <limits>

void MZRCarouselLayout::applyZoom(Attributes& item, double visibleCentreX) const
{
    const double d = visibleCentreX - item.frame.center().x();
    // Also keeps an active distance of 0 away from the division below.
    if (std::abs(d) >= m_activeDistance) {
        item.scale = 1.0;
        item.translationX = 0.0;
        item.zIndex = 0;
        return;
    }
    const double nd = d / m_activeDistance;
    // In the middle the scale is 1 + zoom factor. With factor 0.5, distance 100 and active
    // distance 400, nd is 0.25, the scale about 1.45 and the z index 145.
    const double scale = std::max(0.0, 1.0 + m_zoomFactor * (2.0 - std::exp(1.5 * nd * nd)));
    item.scale = scale;
    item.zIndex = int(std::lround(scale * 100.0));
    // The shift changes direction where exp(nd * nd) passes 2, at about 0.83 of the active
    // distance.
    item.translationX = -d * (2.0 - std::exp(nd * nd)) / 3.2;
}

void MZRCarouselLayout::layoutAttributesForElementsInRect(const QRectF& visibleRect, std::vector<Attributes*>& items) const
{
    if (!(m_zoomFactor > 0))
        return;
    const double centre = visibleRect.center().x();
    for (Attributes* item : items)
        applyZoom(*item, centre);
}

QPointF MZRCarouselLayout::targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QSizeF& viewSize,
                                                                       const std::vector<Attributes>& items) const
{
    if (!(m_zoomFactor > 0))
        return proposed;
    const QRectF rect(proposed.x(), 0, viewSize.width(), viewSize.height());
    const double centre = proposed.x() + viewSize.width() / 2;
    double adjustment = std::numeric_limits<double>::max();
    for (const Attributes& item : items) {
        if (!item.frame.intersects(rect))
            continue;
        // Signed, so adding it moves the cover to the centre: with x 100 and width 300, a cover
        // centred at 290 is 40 off, giving x 140.
        const double distance = item.frame.center().x() - centre;
        if (std::abs(distance) < std::abs(adjustment))
            adjustment = distance;
    }
    if (adjustment == std::numeric_limits<double>::max())
        return proposed;
    return QPointF(proposed.x() + adjustment, proposed.y());
}
