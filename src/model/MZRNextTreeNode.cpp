#include "MZRNextTreeNode.h"

#include "MZRJSONMapping.h"
#include "MZRNextArticle.h"

#include <QJsonArray>
#include <QSet>

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::initWithArticle(std::shared_ptr<MZRNextArticle> article)
{
    return std::make_shared<MZRNextTreeNode>(std::move(article));
}

QString MZRNextTreeNode::workIdKey(const QJsonValue& workId)
{
    const QVariant number = mzr_number::fromJSON(workId);
    if (!number.isValid())
        return {};
    // Whole numbers come back as integers, so the text of each value is one key.
    return number.typeId() == QMetaType::Double ? QString::number(number.toDouble(), 'g', 17)
                                                : QString::number(number.toLongLong());
}

namespace {

// The work-id keys of the nodes within the bounds, as nodeWithDictionary() reads them.
void collectWorks(const QJsonObject& dictionary, MZRNextTreeNode::Bounds bounds, QSet<QString>& works)
{
    works.insert(MZRNextTreeNode::workIdKey(dictionary.value(QLatin1String("parent"))));
    if (bounds.depth == 0)
        return;
    const MZRNextTreeNode::Bounds below{bounds.children, bounds.depth - 1};
    std::size_t taken = 0;
    for (const QJsonValue& child : dictionary.value(QLatin1String("children")).toArray()) {
        if (taken == bounds.children)
            break;
        if (child.isObject()) {
            collectWorks(child.toObject(), below, works);
            ++taken;
        } else if (child.isDouble()) {
            works.insert(MZRNextTreeNode::workIdKey(child));
            ++taken;
        }
    }
}

} // namespace

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::treeWithJSONDictionary(const QJsonValue& answer, Bounds bounds)
{
    if (!answer.isObject())
        return nullptr;
    const QJsonObject dictionary = answer.toObject();
    QSet<QString> works;
    collectWorks(dictionary, bounds, works);
    // Only the articles of works the tree holds are made; an entry whose work id is no
    // number is made all the same, as the mapping may read it otherwise.
    QJsonArray wanted;
    for (const QJsonValue& entry : dictionary.value(QLatin1String("articleList")).toArray()) {
        const QString key = workIdKey(entry.toObject().value(QLatin1String("werkId")));
        if (key.isEmpty() || works.contains(key))
            wanted.append(entry);
    }
    ArticleTable articles;
    for (const auto& article : MZRNextArticle::mzr_arrayOfObjectsWithJSONArray(wanted)) {
        // Keyed by work id, so an entry without one has no place; later entries win.
        const QString key = workIdKey(QJsonValue::fromVariant(article->werkId()));
        if (!key.isEmpty())
            articles.insert(key, article);
    }
    return nodeWithDictionary(dictionary, articles, bounds);
}

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::nodeWithDictionary(const QJsonObject& dictionary,
                                                                     const ArticleTable& articles, Bounds bounds)
{
    auto node = initWithArticle(articles.value(workIdKey(dictionary.value(QLatin1String("parent")))));
    if (bounds.depth == 0)
        return node;
    const Bounds below{bounds.children, bounds.depth - 1};
    for (const QJsonValue& child : dictionary.value(QLatin1String("children")).toArray()) {
        if (node->children().size() == bounds.children)
            break;
        if (child.isObject())
            node->addChild(nodeWithDictionary(child.toObject(), articles, below));
        else if (child.isDouble())
            node->addChild(initWithArticle(articles.value(workIdKey(child))));
    }
    return node;
}

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::childAt(std::size_t index) const
{
    return index < children().size() ? std::static_pointer_cast<MZRNextTreeNode>(children()[index]) : nullptr;
}
