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

private:
    bool m_selected = false;
};
