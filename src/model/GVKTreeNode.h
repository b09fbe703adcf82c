#pragma once

#include "ui/IndexPath.h"

#include <memory>
#include <vector>

// A node of an ordered tree that knows its place: its parent, its children in order, and
// its path from the root ([0] for the root, then each step's child position). Nodes are
// held by their parent; the parent is only referred to, so a dropped tree frees itself.
// Nodes are always made with std::make_shared (they hand out shared pointers to themselves).
class GVKTreeNode : public std::enable_shared_from_this<GVKTreeNode> {
public:
    GVKTreeNode() = default;
    virtual ~GVKTreeNode() = default;
    GVKTreeNode(const GVKTreeNode&) = delete;
    GVKTreeNode& operator=(const GVKTreeNode&) = delete;

    std::shared_ptr<GVKTreeNode> parent() const { return m_parent.lock(); }
    bool hasParent() const { return !m_parent.expired(); }
    const std::vector<std::shared_ptr<GVKTreeNode>>& children() const { return m_children; }
    bool isLeaf() const { return m_children.empty(); }
    const platform::ui::IndexPath& indexPath() const { return m_indexPath; }

    // Appends the child and gives it this node as parent and its path below this node's.
    // The child is fixed in place at that moment: its own children keep the paths they
    // had, so a tree is built from the root down.
    virtual void addChild(const std::shared_ptr<GVKTreeNode>& child);
    // Takes a child out: it no longer has a parent. The later siblings keep their paths.
    virtual void removeChild(const std::shared_ptr<GVKTreeNode>& child);
    // Takes the whole subtree apart from the leaves up, then this node out of its parent.
    void removeFromTree();

    // This node, then its descendants depth first, always going on with the node found
    // last: R(A(A1, A2), B) gives R, B, A, A2, A1.
    std::vector<std::shared_ptr<GVKTreeNode>> flattenedTree();
    // The same walk without shared pointers, into lists the caller keeps from pass to pass.
    void flattenTreeInto(std::vector<GVKTreeNode*>& result, std::vector<GVKTreeNode*>& workList);

    // The deepest node that exists along the path from the root; the index at position 0
    // is not looked at, so [0] names the root. Null for the empty path or no root.
    static std::shared_ptr<GVKTreeNode> itemAtIndexPath(const platform::ui::IndexPath& path,
                                                        const std::shared_ptr<GVKTreeNode>& root);
    // The same, without touching any reference count.
    static GVKTreeNode* nodeAtIndexPath(const platform::ui::IndexPath& path, GVKTreeNode* root);

private:
    std::weak_ptr<GVKTreeNode> m_parent;
    std::vector<std::shared_ptr<GVKTreeNode>> m_children;
    platform::ui::IndexPath m_indexPath{0};
};
