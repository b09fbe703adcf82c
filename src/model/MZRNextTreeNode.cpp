#include "MZRNextTreeNode.h"

#include "MZRJSONMapping.h"
#include "MZRNextArticle.h"

#include <QJsonArray>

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

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::treeWithJSONDictionary(const QJsonValue& answer)
{
    if (!answer.isObject())
        return nullptr;
    const QJsonObject dictionary = answer.toObject();
    ArticleTable articles;
    for (const auto& article :
         MZRNextArticle::mzr_arrayOfObjectsWithJSONArray(dictionary.value(QLatin1String("articleList")).toArray())) {
        // Keyed by work id, so an entry without one has no place; later entries win.
        const QString key = workIdKey(QJsonValue::fromVariant(article->werkId()));
        if (!key.isEmpty())
            articles.insert(key, article);
    }
    return nodeWithDictionary(dictionary, articles);
}

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::nodeWithDictionary(const QJsonObject& dictionary,
                                                                     const ArticleTable& articles)
{
    auto node = initWithArticle(articles.value(workIdKey(dictionary.value(QLatin1String("parent")))));
    for (const QJsonValue& child : dictionary.value(QLatin1String("children")).toArray()) {
        if (child.isObject())
            node->addChild(nodeWithDictionary(child.toObject(), articles));
        else if (child.isDouble())
            node->addChild(initWithArticle(articles.value(workIdKey(child))));
    }
    return node;
}

std::shared_ptr<MZRNextTreeNode> MZRNextTreeNode::childAt(std::size_t index) const
{
    return index < children().size() ? std::static_pointer_cast<MZRNextTreeNode>(children()[index]) : nullptr;
}
