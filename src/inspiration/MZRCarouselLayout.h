#pragma once

#include "ui/CarouselView.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

// The zoom curve of the cover wheel: covers near the middle grow and come to the
// front, covers beside them are pushed outward and outer ones pulled in. With a zoom
// factor of 0 the covers stay a plain row and scrolling does not snap.
class MZRCarouselLayout {
public:
    using Attributes = platform::ui::CarouselView::ItemAttributes;

    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double factor) { m_zoomFactor = factor; }
    int activeDistance() const { return m_activeDistance; }
    void setActiveDistance(int distance) { m_activeDistance = distance; }
    double minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_minimumLineSpacing = spacing; }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size) { m_itemSize = size; }

    // Scale, shift and z index of one cover from its distance to the middle; a cover at or
    // beyond the active distance keeps scale 1 and z index 0. Scales below 0 become 0.
    void applyZoom(Attributes& item, double visibleCentreX) const;
    // Runs at every scroll step: changes the attributes in place.
    void layoutAttributesForElementsInRect(const QRectF& visibleRect, std::vector<Attributes*>& items) const;
    // While zoomed the cover nearest the middle of the proposed rect is centred (the earlier
    // one on a tie); otherwise the proposal stands.
    QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QSizeF& viewSize,
                                                       const std::vector<Attributes>& items) const;

private:
    double m_zoomFactor = 0.4;
    int m_activeDistance = 400;
    double m_minimumLineSpacing = 20.0;
    QSizeF m_itemSize;
};
