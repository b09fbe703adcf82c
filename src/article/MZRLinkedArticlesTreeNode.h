#pragma once

#include "GVKTreeNode.h"

#include <QString>
#include <QVariant>

#include <memory>

class MZRShopArticle;

// A node of the format picker's tree: the root, a group (one section, with its header
// captions) or an article (one row, with its format text as first caption).
class MZRLinkedArticlesTreeNode : public GVKTreeNode {
public:
    const QString& caption1() const { return m_caption1; }
    void setCaption1(const QString& caption) { m_caption1 = caption; }
    const QString& caption2() const { return m_caption2; }
    void setCaption2(const QString& caption) { m_caption2 = caption; }
    // Null for the root and the groups.
    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) { m_article = article; }

    // The paths below are relative to this node: their first index is one of its
    // children, not this node's own index as in indexPath().

    // The deepest node that exists along the path, or null when not even its first step
    // does (also for the empty path).
    std::shared_ptr<MZRLinkedArticlesTreeNode> itemAtIndexPath(const platform::ui::IndexPath& path) const;
    // The path of the first node, depth first, whose article has this id (equal in value,
    // whatever kind of number holds it); empty when none has. This node's own article is
    // not looked at.
    platform::ui::IndexPath indexPathOfChildNodeWithArticleId(const QVariant& articleId) const;

private:
    QString m_caption1;
    QString m_caption2;
    std::shared_ptr<MZRShopArticle> m_article;
};
