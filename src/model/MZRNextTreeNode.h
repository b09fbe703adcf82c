#pragma once

#include "GVKTreeNode.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <memory>

class MZRNextArticle;

// How much of a linked-works answer is read: at most `children` children of each node, and
// nodes no deeper than `depth` below the root (the children of a node at that depth are not
// read).
struct MZRNextTreeBounds {
    std::size_t children = std::numeric_limits<std::size_t>::max();
    std::size_t depth = std::numeric_limits<std::size_t>::max();
};

// One node of the linked-works tree: a work (its graph article, when the answer listed
// one) and the works linked to it, in the answer's order.
class MZRNextTreeNode : public GVKTreeNode {
public:
    // The answer's graph articles by work id (see workIdKey()).
    using ArticleTable = QHash<QString, std::shared_ptr<MZRNextArticle>>;

    explicit MZRNextTreeNode(std::shared_ptr<MZRNextArticle> article) : m_article(std::move(article)) {}
    // A node without children; the article may be null.
    static std::shared_ptr<MZRNextTreeNode> initWithArticle(std::shared_ptr<MZRNextArticle> article);

    using Bounds = MZRNextTreeBounds;

    // The tree of a linked-works answer: "articleList" (the graph articles, filed by their
    // "werkId"; one without it is left out), "parent" (the work of the node) and
    // "children" (work ids, or nested objects of the same form, whose own "articleList"
    // counts for nothing). Null for anything but an object. Only the part within the
    // bounds is read, and only the graph articles that part refers to are made, so an
    // answer far larger than asked for costs no more than the part taken.
    static std::shared_ptr<MZRNextTreeNode> treeWithJSONDictionary(const QJsonValue& answer, Bounds bounds = {});
    // The node of one node object, with its subtree. Recurses once per level; answers come
    // through the JSON reader, whose nesting limit bounds the depth.
    static std::shared_ptr<MZRNextTreeNode> nodeWithDictionary(const QJsonObject& dictionary,
                                                               const ArticleTable& articles, Bounds bounds = {});
    // The table key of a work id: numbers compare by value (500 and 500.0 are one work);
    // empty for anything but a number.
    static QString workIdKey(const QJsonValue& workId);

    const std::shared_ptr<MZRNextArticle>& article() const { return m_article; }
    // The child at `index` as a tree node of this kind.
    std::shared_ptr<MZRNextTreeNode> childAt(std::size_t index) const;

private:
    std::shared_ptr<MZRNextArticle> m_article;
};
