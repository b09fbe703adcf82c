/*
 * Turns a linked-works answer into a node tree in two steps: article records are first indexed by
 * work id, then the nested parents and children are walked recursively. The index must be complete
 * before the walk, because each node copies its record when it is made.
 */
#include "MZRNextTreeNode.h"

#include "MZRJSONMapping.h"

#include <QHash>
#include <QJsonArray>

struct MZRNextTreeBuilder {
    QHash<qint64, QJsonObject> articles;

    static qint64 workIdOf(const QJsonValue& value)
    {
        // The text "123" and the number 123 give the same key; text that is no number gives 0.
        return value.isString() ? value.toString().toLongLong() : mzr_number::integerValue(mzr_number::fromJSON(value));
    }

    std::shared_ptr<MZRNextTreeNode> leaf(const QJsonValue& workId) const
    {
        auto node = std::make_shared<MZRNextTreeNode>();
        node->m_werkId = workIdOf(workId);
        node->m_article = articles.value(node->m_werkId);
        return node;
    }

    // Depth is bounded by the answer itself, which the JSON parser already limits.
    std::shared_ptr<MZRNextTreeNode> subtree(const QJsonObject& object) const
    {
        auto node = leaf(object.value(QLatin1String("parent")));
        for (const QJsonValue& child : object.value(QLatin1String("children")).toArray()) {
            auto childNode = child.isObject() ? subtree(child.toObject()) : leaf(child);
            // Weak, since the parent owns its children; a strong link back would keep both alive
            // forever.
            childNode->m_parent = node;
            node->m_children.push_back(std::move(childNode));
        }
        return node;
    }
};

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::treeWithJSONDictionary(const QJsonValue& answer)
{
    if (!answer.isObject())
        return nullptr;
    const QJsonObject object = answer.toObject();
    MZRNextTreeBuilder builder;
    // A later record with the same id replaces the earlier one.
    for (const QJsonValue& record : object.value(QLatin1String("articleList")).toArray())
        if (record.isObject())
            builder.articles.insert(MZRNextTreeBuilder::workIdOf(record.toObject().value(QLatin1String("werkId"))),
                                    record.toObject());
    return builder.subtree(object);
}
