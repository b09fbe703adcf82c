/*
 * Fits a view to the frame its layout gives, growing it by the overhang when there is one.
 * Placement, mask and hit test share m_layoutFrame and m_overhangs, so placeInLayoutFrame() sets
 * both before it shapes the mask.
 */
#include "ui/CollectionReusableView.h"

#include "ui/CollectionViewLayoutAttributes.h"

namespace platform::ui {

CollectionReusableView::CollectionReusableView(const QRectF& frame)
    : View(frame)
{
}

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes)
{
    Q_UNUSED(attributes);
}

void CollectionReusableView::placeInLayoutFrame(const QRectF& layoutFrame)
{
    m_layoutFrame = layoutFrame;
    const QMarginsF margins = overhang();
    if (margins.isNull()) {
        setFrame(layoutFrame);
        // Only a view that had an overhang before needs its bounds origin and mask undone.
        if (m_overhangs) {
            m_overhangs = false;
            setBounds(QRectF(QPointF(), frame().size()));
            clearMask();
        }
        return;
    }
    m_overhangs = true;
    setFrame(layoutFrame.marginsAdded(margins));
    // With margins of 20 left and 10 top the bounds start at (-20, -10).
    setBounds(QRectF(QPointF(-margins.left(), -margins.top()), frame().size()));
    // Neighbours placed later would cover the part over the edge.
    raise();
    updateOverhangMask();
}

bool CollectionReusableView::pointInside(const QPointF& point) const
{
    if (!m_overhangs)
        return View::pointInside(point);
    // The same two areas as in the mask.
    return QRectF(QPointF(), m_layoutFrame.size()).contains(point) || overhangArea().contains(point);
}

void CollectionReusableView::updateOverhangMask()
{
    if (!m_overhangs)
        return;
    QRegion region(pixelRectForFrame(QRectF(QPointF(), m_layoutFrame.size()), bounds().topLeft()));
    const QRectF area = overhangArea();
    if (!area.isEmpty())
        region += pixelRectForFrame(area, bounds().topLeft());
    setMask(region);
}

} // namespace platform::ui
