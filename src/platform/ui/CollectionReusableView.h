#pragma once

#include "ui/View.h"

#include <QMarginsF>

namespace platform::ui {

class CollectionViewLayoutAttributes;

// A view a collection or table view places and reuses: cells, headers, footers. Made
// by the factory registered for its reuse identifier, kept in a pool while off
// screen and handed out again by the dequeue calls.
class CollectionReusableView : public View {
    Q_OBJECT

public:
    explicit CollectionReusableView(const QRectF& frame = QRectF());

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Set by the collection view when it makes the view.
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    // Before a pooled view is handed out again; subclasses reset what one element
    // left behind and call the base.
    virtual void prepareForReuse() {}
    // The layout placed the view; the frame is already set. Layouts with their own
    // attributes classes hand over their extra values here.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

    // Room beyond the layout frame for a part that hangs over the edge (an avatar, say).
    // A view with an overhang is placed with its frame grown by it and its bounds origin
    // moved, so (0, 0) stays the layout frame's corner, and raised over its neighbours.
    // Of the margins only overhangArea() shows and takes touches; the rest lets them
    // through to what lies below. Default none.
    virtual QMarginsF overhang() const { return {}; }
    // The overhanging part, in the view's coordinates; answered again on every layout.
    virtual QRectF overhangArea() const { return {}; }
    // The frame the layout gave (the frame without the overhang).
    QRectF layoutFrame() const { return m_layoutFrame; }
    // Sets the frame for the layout frame, with the overhang when there is one.
    void placeInLayoutFrame(const QRectF& layoutFrame);
    bool pointInside(const QPointF& point) const override;

protected:
    // Shapes the view to its layout frame and overhang area; views with an overhang call
    // it after laying out.
    void updateOverhangMask();

private:
    QString m_reuseIdentifier;
    QRectF m_layoutFrame;
    bool m_overhangs = false;
};

} // namespace platform::ui
