/*
 * Ties a tree node to the view that shows it, so that taking a child out of the tree also takes
 * its view off the screen, with a flag that keeps the destructor from deleting a view already
 * handed to deleteLater.
 */
#include "GVKNetworkGraphItem.h"

#include "GVKAssertion.h"
#include "GVKNetworkGraphItemView.h"

#include <algorithm>

GVKNetworkGraphItem::GVKNetworkGraphItem(GVKNetworkGraphItemView* view, const QPointF& position)
    : m_view(view)
    , m_position(position)
{
}

GVKNetworkGraphItem::~GVKNetworkGraphItem()
{
    // A view with a parent is left to that parent; the QPointer reads null if the view went first.
    if (m_view && !m_view->parent() && !m_viewLeaving)
        delete m_view.data();
}

void GVKNetworkGraphItem::addChild(const std::shared_ptr<GVKTreeNode>& child)
{
    Q_ASSERT_X(!child || dynamic_cast<GVKNetworkGraphItem*>(child.get()), "GVKNetworkGraphItem::addChild",
               "the children of a graph item are graph items");
    GVKTreeNode::addChild(child);
}

void GVKNetworkGraphItem::removeChild(const std::shared_ptr<GVKTreeNode>& child)
{
    const bool isChild = child && std::find(children().begin(), children().end(), child) != children().end();
    // Checked before the cast, so that a stranger's view is not taken away.
    if (!GVK_CHECK(isChild, "GVKNetworkGraphItem::removeChild", "Object is not child of this node"))
        return;
    static_cast<GVKNetworkGraphItem*>(child.get())->takeViewAway();
    GVKTreeNode::removeChild(child);
}

void GVKNetworkGraphItem::takeViewAway()
{
    if (!m_view)
        return;
    m_view->removeFromSuperview();
    m_view->deleteLater();
    m_viewLeaving = true;
}

// Walks the subtree with a list of its own instead of recursion, so depth costs no call stack.
void GVKNetworkGraphItem::resetPosition()
{
    m_position = QPointF();
    std::vector<GVKTreeNode*> workList;
    for (const auto& child : children())
        workList.push_back(child.get());
    while (!workList.empty()) {
        auto* item = static_cast<GVKNetworkGraphItem*>(workList.back());
        workList.pop_back();
        item->m_position = QPointF();
        for (const auto& child : item->children())
            workList.push_back(child.get());
    }
}
