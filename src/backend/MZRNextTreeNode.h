#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <vector>

// One node of the linked-works tree: a work and the works linked to it.
//
// The graph of linked works brings its own node and article classes; until then this
// stand-in holds each work's article as its raw record, so the facade can hand out
// the tree the graph will read.
class MZRNextTreeNode {
public:
    // The tree of an answer of the linked-works service: "articleList" (article records,
    // filed by their "werkId"), "parent" (the centre's work id) and "children" (work ids,
    // or nested objects of the same form). Null for anything but an object.
    static std::shared_ptr<MZRNextTreeNode> treeWithJSONDictionary(const QJsonValue& answer);

    qint64 werkId() const { return m_werkId; }
    // The work's article record; empty when the answer listed none for the work.
    const QJsonObject& article() const { return m_article; }
    std::shared_ptr<MZRNextTreeNode> parent() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<MZRNextTreeNode>>& children() const { return m_children; }

private:
    qint64 m_werkId = 0;
    QJsonObject m_article;
    std::weak_ptr<MZRNextTreeNode> m_parent;
    std::vector<std::shared_ptr<MZRNextTreeNode>> m_children;

    friend struct MZRNextTreeBuilder;
};
