#pragma once

#include "ui/View.h"

// The base of every view the graph view shows for an item. The graph view sizes and
// places it, and marks the tapped one selected; subclasses draw the item.
class GVKNetworkGraphItemView : public platform::ui::View {
    Q_OBJECT

public:
    explicit GVKNetworkGraphItemView(const QRectF& frame = QRectF());

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

    // The part a view of that size draws, in its own coordinates: the lines end at its edge.
    // All of it here.
    virtual QRectF drawnRectForSize(const QSizeF& size) const { return QRectF(QPointF(), size); }

protected:
    // Subclasses call it when what they draw changes its place: the lines follow.
    void drawnRectDidChange();

private:
    friend class GVKNetworkGraphView;

    bool m_selected = false;
    // Where the graph view's last restacking found this view in its tree.
    quint64 m_stackingPass = 0;
    qsizetype m_stackingDepth = 0;
};
