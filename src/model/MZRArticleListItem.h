#pragma once

#include "foundation/KeyedArchive.h"

#include <QDateTime>
#include <QString>

#include <memory>

class MZRShopArticle;

// One entry of an article list: the article, when it was added and how many. Entries
// are the same entry when their articles are (by article id).
class MZRArticleListItem : public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRArticleListItem");

    // Amount 1, no date.
    static std::shared_ptr<MZRArticleListItem> initWithArticle(const std::shared_ptr<MZRShopArticle>& article);

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article)
    {
        m_article = article;
        ++m_revision;
    }
    const QDateTime& dateAdded() const { return m_dateAdded; }
    void setDateAdded(const QDateTime& date)
    {
        m_dateAdded = date;
        ++m_revision;
    }
    quint64 amount() const { return m_amount; }
    void setAmount(quint64 amount)
    {
        m_amount = amount;
        ++m_revision;
    }
    // Counts the changes of the entry, so a list knows when its archive must be redone.
    quint64 revision() const { return m_revision; }

    bool isEqualToShoppingCartItem(const MZRArticleListItem* other) const;
    friend bool operator==(const MZRArticleListItem& a, const MZRArticleListItem& b)
    {
        return a.isEqualToShoppingCartItem(&b);
    }
    qint64 hash() const;

    // The day it was added, for the histories' section headers.
    QString historyListSectionHeader() const;

    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // An entry without a readable article is dropped (null); an amount below 1 reads as 1.
    static std::shared_ptr<MZRArticleListItem> decode(platform::KeyedUnarchiver& coder);

private:
    std::shared_ptr<MZRShopArticle> m_article;
    QDateTime m_dateAdded;
    quint64 m_amount = 1;
    quint64 m_revision = 0;
};
