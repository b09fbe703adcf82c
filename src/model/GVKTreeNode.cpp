/*
 * Builds an ordered tree, takes it apart again and walks it. Adding a child sets its parent link
 * and derives its path from the position it gets, while removing one undoes only the link. Both
 * flattening walks use a work list instead of recursion, and a lookup goes down by child position,
 * not by the stored paths.
 */
#include "GVKTreeNode.h"

#include "GVKAssertion.h"

#include <algorithm>

void GVKTreeNode::addChild(const std::shared_ptr<GVKTreeNode>& child)
{
    if (!GVK_CHECK(child, "GVKTreeNode::addChild", "Child must not be nil"))
        return;
    child->m_parent = weak_from_this();
    // The size is read before the append, so it is the child's coming position: the third child of
    // [0, 1] gets [0, 1, 2].
    child->m_indexPath = m_indexPath.byAddingIndex(qsizetype(m_children.size()));
    m_children.push_back(child);
}

void GVKTreeNode::removeChild(const std::shared_ptr<GVKTreeNode>& child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (!GVK_CHECK(child && it != m_children.end(), "GVKTreeNode::removeChild", "Object is not child of this node"))
        return;
    child->m_parent.reset();
    m_children.erase(it);
}

void GVKTreeNode::removeFromTree()
{
    // Each child takes itself out of this node's list, so walk a copy.
    const std::vector<std::shared_ptr<GVKTreeNode>> children = m_children;
    for (const auto& child : children)
        child->removeFromTree();
    // The locked parent and the pointer from shared_from_this keep both nodes alive while the
    // parent's list lets go of this one.
    if (const std::shared_ptr<GVKTreeNode> parent = m_parent.lock())
        parent->removeChild(shared_from_this());
}

std::vector<std::shared_ptr<GVKTreeNode>> GVKTreeNode::flattenedTree()
{
    std::vector<std::shared_ptr<GVKTreeNode>> result{shared_from_this()};
    std::vector<std::shared_ptr<GVKTreeNode>> workList = m_children;
    while (!workList.empty()) {
        std::shared_ptr<GVKTreeNode> node = std::move(workList.back());
        workList.pop_back();
        workList.insert(workList.end(), node->m_children.begin(), node->m_children.end());
        result.push_back(std::move(node));
    }
    return result;
}

void GVKTreeNode::flattenTreeInto(std::vector<GVKTreeNode*>& result, std::vector<GVKTreeNode*>& workList)
{
    // Clearing keeps the vectors' capacity for the next pass. The raw pointers put in own nothing,
    // so they hold good only while the nodes live.
    result.clear();
    workList.clear();
    result.push_back(this);
    for (const auto& child : m_children)
        workList.push_back(child.get());
    while (!workList.empty()) {
        GVKTreeNode* node = workList.back();
        workList.pop_back();
        for (const auto& child : node->m_children)
            workList.push_back(child.get());
        result.push_back(node);
    }
}

GVKTreeNode* GVKTreeNode::nodeAtIndexPath(const platform::ui::IndexPath& path, GVKTreeNode* root)
{
    if (path.isEmpty() || !root)
        return nullptr;
    GVKTreeNode* node = root;
    const QList<qsizetype>& indexes = path.indexes();
    for (qsizetype position = 1; position < indexes.size(); ++position) {
        const qsizetype index = indexes[position];
        // Compared as unsigned: a negative index is past every end.
        if (index < 0 || size_t(index) >= node->m_children.size())
            break;
        node = node->m_children[size_t(index)].get();
    }
    // After an index with no child this is the last node reached: [0, 1, 7] gives the node at [0,
    // 1] when that has two children.
    return node;
}

std::shared_ptr<GVKTreeNode> GVKTreeNode::itemAtIndexPath(const platform::ui::IndexPath& path,
                                                          const std::shared_ptr<GVKTreeNode>& root)
{
    GVKTreeNode* node = nodeAtIndexPath(path, root.get());
    return node ? node->shared_from_this() : nullptr;
}
