#pragma once

#include "MZRArticleListItem.h"
#include "MZRShopArticle.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// User-defaults keys of the four shared lists (each also names its list).
extern const QString MZRShoppingCartStorage; // "MZRShoppingCartStorage"
extern const QString MZRWishlistStorage; // "MZRWishlistStorage"
extern const QString MZRArticleHistoryStorage; // "MZRArticleHistoryStorage"
extern const QString MZRReadingSamplesHistoryStorage; // "MZRReadingSamplesHistoryStorage"

// Amounts by article id. Downloads pair each amount with its article by id, so an
// article the metadata answer leaves out cannot shift the amounts of the others.
using MZRArticleAmounts = QHash<qint64, quint64>;

using MZRArticleListItems = std::vector<std::shared_ptr<MZRArticleListItem>>;

// An ordered list of articles kept in the user defaults: cart, wish list and the two
// histories. Each article id is listed once. Every change is one write of the whole
// list (one archive under the storage key, and the date under the last-update key),
// announced once through the signals; the defaults put the file on disk on the next
// turn of the event loop, together with whatever else changed in that turn.
class MZRArticleList : public QObject {
    Q_OBJECT

public:
    enum UpdateMethod : quint64 { UpdateMethodAdd = 0, UpdateMethodReplace = 1 };

    static MZRArticleList& defaultShoppingCart();
    static MZRArticleList& defaultWishlist();
    static MZRArticleList& defaultArticleHistory();
    static MZRArticleList& defaultReadingSamplesHistory();
    // For tests: the shared lists are made anew on their next request.
    static void resetDefaultLists();

    // initWithStorage: reads nothing yet.
    explicit MZRArticleList(const QString& listStorage, QObject* parent = nullptr);

    const QString& listStorage() const { return m_listStorage; }
    const QString& lastUpdateKey() const { return m_lastUpdateKey; }
    bool isHistoryList() const;

    // Read from the user defaults when nothing is loaded; damaged data reads as empty.
    const MZRArticleListItems& listItems();
    // The one write of the list; an empty list removes its storage key.
    void setListItems(MZRArticleListItems items);
    MZRShopArticleList articles();

    // Replace the content: given articles, in their order, with the given amounts. Where
    // no amount is given, an article already listed keeps its amount and a new one gets
    // 1. Articles already listed keep their date.
    void setArticles(const MZRShopArticleList& articles);
    void setArticlesWithAmount(const MZRShopArticleList& articles, const MZRArticleAmounts& amounts);
    // Append what is not listed yet; listed articles keep place and amount.
    void addArticles(const MZRShopArticleList& articles);
    void addArticlesWithAmount(const MZRShopArticleList& articles, const MZRArticleAmounts& amounts);
    void addArticleWithAmount(const std::shared_ptr<MZRShopArticle>& article, quint64 amount);
    // Also reports e-books put on the shared wish list as a usage event.
    void addArticle(const std::shared_ptr<MZRShopArticle>& article);
    // Writes even when the article was not listed.
    void removeArticle(const std::shared_ptr<MZRShopArticle>& article);
    // Puts the fresh article in its entry's place, keeping amount and date; nothing
    // happens for an article that is not listed.
    void updateArticle(const std::shared_ptr<MZRShopArticle>& article);
    // The same for many articles, in one write (none when nothing was listed).
    void updateArticles(const MZRShopArticleList& articles);
    bool containsArticle(const std::shared_ptr<MZRShopArticle>& article);
    std::shared_ptr<MZRArticleListItem> listItemForArticle(const std::shared_ptr<MZRShopArticle>& article);
    void removeAllArticles();

    QDateTime lastUpdateDate() const;
    void setLastUpdateDate(const QDateTime& date);

    // The core update; no articles means no write.
    void updateListItmesWithMethod(UpdateMethod method, const MZRShopArticleList& articles,
                                   const MZRArticleAmounts& amounts);

    // The badge: entries on the shared wish list, the sum of the amounts elsewhere.
    quint64 contentCount();
    // Calls `handler` at once with the current count, then once after every write,
    // until `receiver` is destroyed or the connection is cut.
    QMetaObject::Connection observeContentCount(QObject* receiver, std::function<void(quint64)> handler);

    // Asks the backend for fresh list metadata of every listed article and puts the
    // answers in their entries in one write. The completion runs when the answer is in,
    // also after an error (which changes nothing).
    void updateArticleMetadateWithCompletion(std::function<void()> completion);

Q_SIGNALS:
    void listItemsChanged();
    void contentCountChanged(quint64 contentCount);
    void lastUpdateDateChanged(const QDateTime& lastUpdateDate);

private:
    qint64 historyLimit() const;
    QByteArray archive(const MZRArticleListItems& items);

    // Each entry's archive, reused while the entry is unchanged; so a write encodes only
    // what changed. Listed articles are replaced, not changed in place (updateArticle),
    // for their changes to be written.
    struct EncodedItem {
        std::weak_ptr<MZRArticleListItem> item;
        quint64 revision = 0;
        // Its article's, which a full record may change in place (an article page shows
        // the list's own article).
        quint64 articleRevision = 0;
        QByteArray data;
    };
    QHash<const MZRArticleListItem*, EncodedItem> m_encoded;

    QString m_listStorage;
    QString m_lastUpdateKey;
    MZRArticleListItems m_items;
};
