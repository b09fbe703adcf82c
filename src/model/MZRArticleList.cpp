/*
 * Holds an ordered list of articles with amounts and dates, one entry per article id, and mirrors
 * it in the user defaults. Four shared lists, made on first use, differ by storage name, which
 * also decides whether a list is a dated history of limited length and how its content is counted.
 * Reading fills the entries in memory from the archive when they are empty. Changes start from a
 * copy of the list and end in setListItems, which removes duplicates, stores the result, stamps
 * the update date and only then emits the signals. Metadata fetched later comes back through
 * updateArticles, matched by article id.
 */
#include "MZRArticleList.h"

#include "MZRConfiguration.h"
#include "MZRModelEnvironment.h"

#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/KeyedArchive.h"
#include "foundation/UserDefaults.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <array>

// These names are the keys of the stored archives and the base of the update date keys, so a
// changed value would make saved lists read as empty.
const QString MZRShoppingCartStorage = QStringLiteral("MZRShoppingCartStorage");
const QString MZRWishlistStorage = QStringLiteral("MZRWishlistStorage");
const QString MZRArticleHistoryStorage = QStringLiteral("MZRArticleHistoryStorage");
const QString MZRReadingSamplesHistoryStorage = QStringLiteral("MZRReadingSamplesHistoryStorage");

namespace {

// Every start checks these before a list reads them: a list whose archive does not read
// comes back from the last good copy instead of reading as empty.
[[maybe_unused]] const bool kArchivesDeclared = platform::UserDefaults::declareArchivedKeys(
    {MZRShoppingCartStorage, MZRWishlistStorage, MZRArticleHistoryStorage, MZRReadingSamplesHistoryStorage});

std::array<std::unique_ptr<MZRArticleList>, 4>& sharedLists()
{
    static std::array<std::unique_ptr<MZRArticleList>, 4> lists;
    return lists;
}

// The index alone picks the slot; the storage name counts only when the list is made, so callers
// must keep the two paired.
MZRArticleList& sharedList(std::size_t index, const QString& storage)
{
    auto& slot = sharedLists()[index];
    if (!slot)
        slot = std::make_unique<MZRArticleList>(storage);
    return *slot;
}

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

// Keeps the first entry of each article id, in order.
MZRArticleListItems uniqueItems(MZRArticleListItems items)
{
    QSet<qint64> seen;
    std::erase_if(items, [&seen](const std::shared_ptr<MZRArticleListItem>& item) {
        // Entries without an article go too; other methods call through item->article() without a
        // check on the strength of this.
        if (!item || !item->article())
            return true;
        const qint64 id = item->hash();
        if (seen.contains(id))
            return true;
        seen.insert(id);
        return false;
    });
    return items;
}

} // namespace

MZRArticleList& MZRArticleList::defaultShoppingCart() { return sharedList(0, MZRShoppingCartStorage); }
MZRArticleList& MZRArticleList::defaultWishlist() { return sharedList(1, MZRWishlistStorage); }
MZRArticleList& MZRArticleList::defaultArticleHistory() { return sharedList(2, MZRArticleHistoryStorage); }
MZRArticleList& MZRArticleList::defaultReadingSamplesHistory()
{
    return sharedList(3, MZRReadingSamplesHistoryStorage);
}

// References got from the default functions dangle after this. The stored archives stay, and the
// next call makes a fresh list that reads them.
void MZRArticleList::resetDefaultLists()
{
    for (auto& list : sharedLists())
        list.reset();
}

MZRArticleList::MZRArticleList(const QString& listStorage, QObject* parent)
    : QObject(parent), m_listStorage(listStorage), m_lastUpdateKey(listStorage + QStringLiteral("LastUpdateKey"))
{
    // Entries of older versions were archived under this name; set before any list is read.
    static const bool aliasRegistered = [] {
        platform::KeyedUnarchiver::registerClassAlias(QStringLiteral("MZRShoppingCartItem"),
                                                      MZRArticleListItem::ClassName);
        return true;
    }();
    Q_UNUSED(aliasRegistered);
}

bool MZRArticleList::isHistoryList() const
{
    return m_listStorage == MZRArticleHistoryStorage || m_listStorage == MZRReadingSamplesHistoryStorage;
}

qint64 MZRArticleList::historyLimit() const
{
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    return m_listStorage == MZRArticleHistoryStorage ? configuration.maxArticleHistoryItems()
                                                     : configuration.maxReadingSampleHistoryItems();
}

// --- reading and writing

const MZRArticleListItems& MZRArticleList::listItems()
{
    // Empty stands both for not yet read and for really empty; the second costs little, as
    // setListItems has removed the key. The reference returned is to the live entries, so code
    // that changes the list copies them first.
    if (m_items.empty()) {
        const QByteArray data = defaults().dataForKey(m_listStorage);
        if (!data.isEmpty())
            m_items = uniqueItems(platform::KeyedUnarchiver::unarchiveArrayOfClass<MZRArticleListItem>(data));
    }
    return m_items;
}

void MZRArticleList::setListItems(MZRArticleListItems items)
{
    items = uniqueItems(std::move(items));
    if (!items.empty()) {
        m_items = std::move(items);
        defaults().setObject(m_listStorage, archive(m_items));
    } else {
        m_items.clear();
        m_encoded.clear();
        defaults().removeObjectForKey(m_listStorage);
    }
    // Memory, storage and date are in place before the signals go out, so a receiver that reads
    // the list gets the new state. The signals are emitted even when the entries are the same as
    // before.
    setLastUpdateDate(platform::Clock::current().now());
    Q_EMIT listItemsChanged();
    Q_EMIT contentCountChanged(contentCount());
}

QByteArray MZRArticleList::archive(const MZRArticleListItems& items)
{
    QHash<const MZRArticleListItem*, EncodedItem> encoded;
    std::vector<QByteArray> chunks;
    chunks.reserve(items.size());
    for (const auto& item : items) {
        EncodedItem entry = m_encoded.value(item.get());
        const quint64 articleRevision = item->article() ? item->article()->mappingRevision() : 0;
        // The map is keyed by address, and a new entry can land where a freed one was; the weak
        // pointer tells them apart. The two revisions catch an entry or its article changed in
        // place. With one entry of a hundred changed, one is encoded and ninety-nine chunks are
        // reused.
        if (entry.item.lock() != item || entry.revision != item->revision() || entry.articleRevision != articleRevision)
            entry = {item, item->revision(), articleRevision, platform::KeyedArchiver::encodedObjectData(*item)};
        chunks.push_back(entry.data);
        encoded.insert(item.get(), std::move(entry));
    }
    // Only entries of this pass are carried on, so the encoded data of removed ones does not pile
    // up.
    m_encoded = std::move(encoded);
    return platform::KeyedArchiver::archivedDataWithRootArrayOfEncodedObjects(chunks);
}

MZRShopArticleList MZRArticleList::articles()
{
    MZRShopArticleList result;
    for (const auto& item : listItems())
        result.push_back(item->article());
    return result;
}

QDateTime MZRArticleList::lastUpdateDate() const { return defaults().dateForKey(m_lastUpdateKey); }

void MZRArticleList::setLastUpdateDate(const QDateTime& date)
{
    defaults().setObject(m_lastUpdateKey, date);
    Q_EMIT lastUpdateDateChanged(date);
}

// --- changes

void MZRArticleList::updateListItmesWithMethod(UpdateMethod method, const MZRShopArticleList& articles,
                                               const MZRArticleAmounts& amounts)
{
    // No articles, or nothing but nulls, leaves the list as it is, even for a replace:
    // removeAllArticles is what empties a list.
    if (std::none_of(articles.cbegin(), articles.cend(), [](const auto& article) { return bool(article); }))
        return;
    QDateTime now = platform::Clock::current().now();
    const MZRArticleListItems current = listItems();
    // A history is ordered by date: after the clock was set back, what is viewed now must
    // still come first, not fall behind entries stamped later and off a full list's end.
    if (isHistoryList())
        for (const auto& item : current)
            if (item->dateAdded() > now)
                now = item->dateAdded();
    // Built from the current entries even for a replace, which starts from an empty list but still
    // looks up earlier amounts and dates here.
    QHash<qint64, std::shared_ptr<MZRArticleListItem>> currentById;
    for (const auto& item : current)
        currentById.insert(item->hash(), item);

    MZRArticleListItems items = method == UpdateMethodReplace ? MZRArticleListItems() : current;
    QSet<qint64> listed;
    for (const auto& item : items)
        listed.insert(item->hash());
    QSet<const MZRArticleListItem*> touched;

    for (const auto& article : articles) {
        if (!article)
            continue;
        const qint64 id = article->hash();
        const auto existing = currentById.value(id);
        // This also catches an article given twice in one call: the first one counts. An entry
        // already in the new list keeps its amount, whatever the amounts argument says.
        if (listed.contains(id)) {
            // Already in the new list: it keeps its place; a history moves it up by date.
            if (existing && isHistoryList() && method != UpdateMethodReplace) {
                existing->setDateAdded(now);
                touched.insert(existing.get());
            }
            continue;
        }
        // A given amount wins; without one, an entry that was listed keeps its amount.
        const auto given = amounts.constFind(id);
        // A given 3 makes 3 and a given 0 makes 1; with nothing given, an entry that had 2 keeps 2
        // and a new one starts at 1. Only a replace can find an existing entry here, as an add
        // starts with the current ones listed.
        const quint64 amount = std::max<quint64>(1, given != amounts.cend() ? *given : existing ? existing->amount() : 1);
        auto item = MZRArticleListItem::initWithArticle(article);
        item->setAmount(amount);
        // A replace takes what it is given; an entry that was listed keeps its date.
        item->setDateAdded(existing && !isHistoryList() ? existing->dateAdded() : now);
        touched.insert(item.get());
        items.push_back(std::move(item));
        listed.insert(id);
    }

    if (isHistoryList()) {
        // Newest first; among equal dates, what this update touched comes first.
        std::stable_sort(items.begin(), items.end(), [&touched](const auto& a, const auto& b) {
            if (a->dateAdded() != b->dateAdded())
                return a->dateAdded() > b->dateAdded();
            return touched.contains(a.get()) && !touched.contains(b.get());
        });
        // After the sort the cut takes the oldest: with a limit of 3 and entries of 10:00, 9:00,
        // 8:00 and 7:00, the last one goes. A negative limit counts as 0 and empties the list.
        const qint64 limit = std::max<qint64>(0, historyLimit());
        if (qint64(items.size()) > limit)
            items.resize(std::size_t(limit));
    }
    setListItems(std::move(items));
}

void MZRArticleList::setArticles(const MZRShopArticleList& articles) { setArticlesWithAmount(articles, {}); }

void MZRArticleList::setArticlesWithAmount(const MZRShopArticleList& articles, const MZRArticleAmounts& amounts)
{
    updateListItmesWithMethod(UpdateMethodReplace, articles, amounts);
}

void MZRArticleList::addArticles(const MZRShopArticleList& articles) { addArticlesWithAmount(articles, {}); }

void MZRArticleList::addArticlesWithAmount(const MZRShopArticleList& articles, const MZRArticleAmounts& amounts)
{
    updateListItmesWithMethod(UpdateMethodAdd, articles, amounts);
}

void MZRArticleList::addArticleWithAmount(const std::shared_ptr<MZRShopArticle>& article, quint64 amount)
{
    if (!article)
        return;
    addArticlesWithAmount({article}, {{article->hash(), amount}});
}

void MZRArticleList::addArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    addArticleWithAmount(article, 1);
    // The wish list is told by address: another list object with the same storage name logs
    // nothing. The event is also logged when the article was listed already.
    if (!article || this != &defaultWishlist() || article->shopType() != MZRShopTypeEBooks)
        return;
    QVariantMap attributes;
    if (!article->titel().isEmpty())
        attributes.insert(QStringLiteral("Article"), article->titel());
    if (article->artikelId().isValid())
        attributes.insert(QStringLiteral("Article-ID"), QString::number(article->hash()));
    MZRModelEnvironment::logUsageEvent(QStringLiteral("Add eBook to Wishlist"), attributes);
}

void MZRArticleList::removeArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleListItems items = listItems();
    // A null or unlisted article removes nothing, yet the list is still stored, stamped and
    // announced below.
    if (article)
        std::erase_if(items, [&article](const auto& item) { return item->article()->isEqualToShopArticle(article); });
    setListItems(std::move(items));
}

void MZRArticleList::updateArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    if (article)
        updateArticles({article});
}

void MZRArticleList::updateArticles(const MZRShopArticleList& articles)
{
    MZRArticleListItems items = listItems();
    QHash<qint64, std::size_t> positions;
    for (std::size_t i = 0; i < items.size(); ++i)
        positions.insert(items[i]->hash(), i);
    bool replaced = false;
    for (const auto& article : articles) {
        // Unlisted articles are skipped, so a late metadata answer cannot bring back an entry
        // removed in the meantime.
        if (!article || !positions.contains(article->hash()))
            continue;
        auto& slot = items[positions.value(article->hash())];
        auto item = MZRArticleListItem::initWithArticle(article);
        // Amount and date carry over, so new article data changes neither the content count nor
        // the order of a history.
        item->setAmount(slot->amount());
        item->setDateAdded(slot->dateAdded());
        slot = std::move(item);
        replaced = true;
    }
    if (replaced)
        setListItems(std::move(items));
}

bool MZRArticleList::containsArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    return bool(listItemForArticle(article));
}

std::shared_ptr<MZRArticleListItem> MZRArticleList::listItemForArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return nullptr;
    for (const auto& item : listItems())
        if (item->article()->isEqualToShopArticle(article))
            return item;
    return nullptr;
}

void MZRArticleList::removeAllArticles() { setListItems({}); }

// --- observing and refreshing

quint64 MZRArticleList::contentCount()
{
    const auto& items = listItems();
    // Wish list entries count once whatever their amount: two entries with amounts 2 and 3 give 2
    // there and 5 in the other lists.
    if (m_listStorage == MZRWishlistStorage)
        return items.size();
    quint64 sum = 0;
    for (const auto& item : items)
        sum += item->amount();
    return sum;
}

QMetaObject::Connection MZRArticleList::observeContentCount(QObject* receiver, std::function<void(quint64)> handler)
{
    // The receiver gets the current count at once, before any change. This call has to come before
    // the move below, after which handler can no longer be relied on; an empty handler would throw
    // here.
    handler(contentCount());
    return connect(this, &MZRArticleList::contentCountChanged, receiver, std::move(handler));
}

void MZRArticleList::updateArticleMetadateWithCompletion(std::function<void()> completion)
{
    QStringList ids;
    for (const auto& item : listItems())
        ids << QString::number(item->hash());
    // The list may be destroyed before the answer comes, by resetDefaultLists for one; the guarded
    // pointer then skips the update, while the completion still runs.
    QPointer<MZRArticleList> self(this);
    MZRModelEnvironment::listMetaDataOfArticlesWithIds(
        ids, [self, completion = std::move(completion)](const MZRShopArticleList& articles, const platform::Error&) {
            // The error is not looked at: when the answer holds no listed article, updateArticles
            // stores and emits nothing.
            if (self)
                self->updateArticles(articles);
            if (completion)
                completion();
        });
}
