#include "GVKTreeNode.h"

#include <QtGlobal>

void GVKTreeNode::addChild(const std::shared_ptr<GVKTreeNode>& child)
{
    Q_ASSERT_X(child, "GVKTreeNode::addChild", "Child must not be nil");
    if (!child)
        return;
    child->m_parent = weak_from_this();
    child->m_indexPath = m_indexPath.byAddingIndex(qsizetype(m_children.size()));
    m_children.push_back(child);
}
