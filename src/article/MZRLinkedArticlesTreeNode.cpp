/*
 * Finds nodes in the picker's tree in both directions, from an index path to a node and from an
 * article id to a path. Both walk down from this node through children() and treat a child of
 * another node type as no match.
 */
#include "MZRLinkedArticlesTreeNode.h"

#include "MZRShopArticle.h"

#include "foundation/VariantNumber.h"

namespace {

bool sameNumber(const QVariant& a, const QVariant& b)
{
    // A value that is no number equals nothing, not even itself, so a missing id never finds an
    // article.
    if (!platform::isNumber(a) || !platform::isNumber(b))
        return false;
    // 7 and 7.0 are the same id; fractions only compare as doubles.
    if (a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float || b.typeId() == QMetaType::Double
        || b.typeId() == QMetaType::Float)
        return a.toDouble() == b.toDouble();
    // Whole numbers are compared as 64-bit integers, since a double cannot tell all of them apart
    // above 2^53.
    return a.toLongLong() == b.toLongLong();
}

} // namespace

std::shared_ptr<MZRLinkedArticlesTreeNode> MZRLinkedArticlesTreeNode::itemAtIndexPath(const platform::ui::IndexPath& path) const
{
    const GVKTreeNode* node = this;
    std::shared_ptr<GVKTreeNode> reached;
    for (const qsizetype index : path.indexes()) {
        const auto& children = node->children();
        // The walk stops at the first index that does not exist: {1, 5} on a child 1 with three
        // children yields child 1.
        if (index < 0 || index >= qsizetype(children.size()))
            break;
        reached = children[size_t(index)];
        node = reached.get();
    }
    return std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(reached);
}

platform::ui::IndexPath MZRLinkedArticlesTreeNode::indexPathOfChildNodeWithArticleId(const QVariant& articleId) const
{
    const auto& nodes = children();
    for (size_t position = 0; position < nodes.size(); ++position) {
        const auto child = std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(nodes[position]);
        if (!child)
            continue;
        if (child->article() && sameNumber(child->article()->artikelId(), articleId))
            return platform::ui::IndexPath{qsizetype(position)};
        if (!child->children().empty()) {
            const platform::ui::IndexPath below = child->indexPathOfChildNodeWithArticleId(articleId);
            if (!below.isEmpty()) {
                // The path found below is relative to the child, so the child's position goes in
                // front: {1} found under child 2 becomes {2, 1}.
                QList<qsizetype> indexes{qsizetype(position)};
                indexes.append(below.indexes());
                return platform::ui::IndexPath(indexes);
            }
        }
    }
    return {};
}
