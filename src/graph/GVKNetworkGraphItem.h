#pragma once

#include "GVKTreeNode.h"

#include <QPointF>
#include <QPointer>

class GVKNetworkGraphItemView;

// A node of the graph view's tree: the view that shows the item and the item's centre in
// the graph's content coordinates, (0, 0) while it has no place.
//
// The view belongs to the graph view (its Qt parent); taking an item out of its parent
// takes its view out of the graph view and deletes it. The root's view is left where
// it is, for its owner to deal with. A view that nobody parents goes with its item.
class GVKNetworkGraphItem : public GVKTreeNode {
public:
    GVKNetworkGraphItem(GVKNetworkGraphItemView* view, const QPointF& position);
    ~GVKNetworkGraphItem() override;

    GVKNetworkGraphItemView* view() const { return m_view.data(); }
    QPointF position() const { return m_position; }
    void setPosition(const QPointF& position) { m_position = position; }
    bool isPlaced() const { return !m_position.isNull(); }

    // The children of a graph item are graph items.
    GVKNetworkGraphItem* parentItem() const { return static_cast<GVKNetworkGraphItem*>(parent().get()); }
    GVKNetworkGraphItem* childItem(std::size_t index) const
    {
        return static_cast<GVKNetworkGraphItem*>(children()[index].get());
    }

    void addChild(const std::shared_ptr<GVKTreeNode>& child) override;
    void removeChild(const std::shared_ptr<GVKTreeNode>& child) override;
    // This item and every descendant back to (0, 0).
    void resetPosition();
    // Takes the view out of its superview and deletes it once the event under way is
    // over (it may be the view whose touch led here).
    void takeViewAway();

private:
    QPointer<GVKNetworkGraphItemView> m_view;
    QPointF m_position;
    bool m_viewLeaving = false;
};
