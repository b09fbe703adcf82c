#pragma once

#include "ui/IndexPath.h"

#include <memory>
#include <vector>

// A node of an ordered tree that knows its place: its parent, its children in order, and
// its path from the root ([0] for the root, then each step's child position). Nodes are
// held by their parent; the parent is only referred to.
class GVKTreeNode : public std::enable_shared_from_this<GVKTreeNode> {
public:
    GVKTreeNode() = default;
    virtual ~GVKTreeNode() = default;
    GVKTreeNode(const GVKTreeNode&) = delete;
    GVKTreeNode& operator=(const GVKTreeNode&) = delete;

    std::shared_ptr<GVKTreeNode> parent() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<GVKTreeNode>>& children() const { return m_children; }
    const platform::ui::IndexPath& indexPath() const { return m_indexPath; }

    // Appends the child and gives it this node as parent and its path below this node's.
    // The child is fixed in place at that moment: its own children keep the paths they
    // had, so a tree is built from the root down.
    void addChild(const std::shared_ptr<GVKTreeNode>& child);

private:
    std::weak_ptr<GVKTreeNode> m_parent;
    std::vector<std::shared_ptr<GVKTreeNode>> m_children;
    platform::ui::IndexPath m_indexPath{0};
};
