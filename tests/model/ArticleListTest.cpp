/*
 * Checks how the cart, the wish list and the histories change in memory, what they store, and how
 * they come back after a relaunch or damage. The fixture gives each test its own home, clock and
 * freshly reset default lists. Where storage matters, a test changes a list, runs the pending
 * events, relaunches the home and resets the lists, so that the next access reads the stored
 * archive again. That reset has to come before the lists are read, since the default lists are
 * shared objects. The damage tests alter the settings file, or one archive in it, between saving
 * and relaunching.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRJSONMappingConfiguration.h"
#include "MZRShopArticle.h"
#include "MZRUserProfile.h"

#include "foundation/Error.h"
#include "foundation/KeyedArchive.h"
#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Entries = std::vector<std::pair<qint64, quint64>>; // article id, amount

// A null title gets a default such as Artikel 7; an empty but non-null one is kept, which is how a
// test makes an article without a title.
std::shared_ptr<MZRShopArticle> article(qint64 id, const QString& title = {})
{
    return MZRShopArticle::createWithArticleId(id, {}, {}, title.isNull() ? QStringLiteral("Artikel %1").arg(id) : title);
}

MZRShopArticleList articles(std::initializer_list<qint64> ids)
{
    MZRShopArticleList list;
    for (qint64 id : ids)
        list.push_back(article(id));
    return list;
}

// The hash of an entry is its article's id, so the pairs compare directly with the ids and amounts
// a test gave, in list order.
Entries entries(MZRArticleList& list)
{
    Entries result;
    for (const auto& item : list.listItems())
        result.emplace_back(item->hash(), item->amount());
    return result;
}

std::vector<qint64> ids(MZRArticleList& list)
{
    std::vector<qint64> result;
    for (const auto& item : list.listItems())
        result.push_back(item->hash());
    return result;
}

// Members are made in the order written, and the order matters: home supplies the settings before
// the lists are reset, and the two references are taken after the reset, with the environment in
// place.
class ArticleLists : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the lists are dropped while their home
    // still exists.
    ~ArticleLists() override { MZRArticleList::resetDefaultLists(); }

    testsupport::TemporaryHome home{true};
    // The comma expression is there for its first half, which runs the reset at this point among
    // the members; true merely gives the member a value.
    const bool fresh = (MZRArticleList::resetDefaultLists(), true);
    modeltest::ModelEnvironment environment;
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    MZRArticleList& wishlist = MZRArticleList::defaultWishlist();
};

// An entry written by older versions, under their class name.
class OlderEntry : public MZRArticleListItem {
public:
    // The archive records this name as the entry's class, so reading it back has to accept it for
    // MZRArticleListItem.
    QString archiveClassName() const override { return QStringLiteral("MZRShoppingCartItem"); }
};

// The same archive with every member named in `keys` replaced by `number`, at any depth.
QCborValue withNumber(const QCborValue& value, const QStringList& keys, double number)
{
    // The tag is kept and its content alone is rewritten, so the reader still meets the same kind
    // of value.
    if (value.isTag())
        return QCborValue(value.tag(), withNumber(value.taggedValue(), keys, number));
    if (value.isArray()) {
        QCborArray array;
        for (const QCborValue& element : value.toArray())
            array.append(withNumber(element, keys, number));
        return array;
    }
    if (!value.isMap())
        return value;
    QCborMap map;
    for (auto it = value.toMap().cbegin(); it != value.toMap().cend(); ++it) {
        // A named member is replaced whole and not searched further. A key that is not text reads
        // as an empty string, which is not among the names the test passes.
        const bool damaged = keys.contains(it.key().toString());
        map.insert(it.key(), damaged ? QCborValue(number) : withNumber(it.value(), keys, number));
    }
    return map;
}

} // namespace

// Each row fills an emptied cart with its before content, applies one update and compares ids,
// order and amounts. In the row with some amounts, the cart holds 2 three times and 3 four times:
// 1 takes the given 6, 2 has no given amount and keeps 3, and 3 takes the given 0, which counts as
// 1.
TEST_F(ArticleLists, CoreUpdate)
{
    struct Case {
        const char* what;
        Entries before;
        MZRArticleList::UpdateMethod method;
        MZRShopArticleList given;
        MZRArticleAmounts amounts;
        Entries after;
    };
    const auto add = MZRArticleList::UpdateMethodAdd;
    const auto replace = MZRArticleList::UpdateMethodReplace;
    const Case cases[] = {
        {"an amount of 0 counts as 1", {}, add, articles({1}), {{1, 0}}, {{1, 1}}},
        {"amounts 2, 0 and 5", {}, add, articles({1, 2, 3}), {{1, 2}, {2, 0}, {3, 5}}, {{1, 2}, {2, 1}, {3, 5}}},
        {"a missing amount is 1", {}, add, articles({1, 2, 3}), {{1, 2}, {2, 4}}, {{1, 2}, {2, 4}, {3, 1}}},
        {"a repeated id counts once", {}, add, articles({1, 2, 1}), {{1, 3}}, {{1, 3}, {2, 1}}},
        {"a listed article keeps place and amount", {{2, 3}}, add, articles({1, 2}), {{2, 7}}, {{2, 3}, {1, 1}}},
        {"a replace is the given content", {{2, 3}, {3, 1}}, replace, articles({1, 2}), {{2, 5}}, {{1, 1}, {2, 5}}},
        // A replace without an amount for an article: a listed one keeps its amount, a
        // new one gets 1. A given amount, 0 counting as 1, always wins.
        {"a replace without amounts keeps the listed amounts", {{2, 3}, {3, 4}}, replace, articles({3, 1, 2}), {},
         {{3, 4}, {1, 1}, {2, 3}}},
        {"a replace with some amounts", {{2, 3}, {3, 4}}, replace, articles({1, 2, 3}), {{1, 6}, {3, 0}},
         {{1, 6}, {2, 3}, {3, 1}}},
        {"no articles change nothing", {{2, 3}}, replace, {}, {}, {{2, 3}}},
    };
    for (const Case& c : cases) {
        cart.removeAllArticles();
        for (const auto& [id, amount] : c.before)
            cart.addArticleWithAmount(article(id), amount);
        // Add appends what is not yet listed; replace also takes its order from the given
        // articles. A replace with no articles leaves the cart as it is, so emptying it needs
        // removeAllArticles.
        cart.updateListItmesWithMethod(c.method, c.given, c.amounts);
        EXPECT_EQ(entries(cart), c.after) << c.what;
    }
}

TEST_F(ArticleLists, AReplaceTakesTheServersArticleAndAmount)
{
    cart.addArticleWithAmount(article(2, "alt"), 3);
    const QDateTime added = cart.listItems()[0]->dateAdded();
    home.clock().advance(60);

    // Same id, another object: the pointer is compared below, so the entry must hold this very
    // article and not the old one with copied values.
    auto fresh = article(2, "neu");
    fresh->setCurrentPriceCents(1999);
    fresh->setCurrency("EUR");
    // The given amount 1 replaces the 3 in the cart, while the minute that has passed must not
    // show in the date added.
    cart.setArticlesWithAmount({fresh}, {{2, 1}});
    const auto& entry = *cart.listItems()[0];
    EXPECT_EQ(entry.article(), fresh);
    EXPECT_EQ(entry.amount(), 1u);
    EXPECT_EQ(entry.dateAdded(), added) << "the date it was first added stays";
    EXPECT_EQ(cart.contentCount(), 1u);
}

TEST_F(ArticleLists, SettingArticlesWithoutAmountsKeepsTheAmountsOfListedEntries)
{
    // setArticles replaces which articles are listed; how many of each the user wants
    // stays for the ones that remain, and a new article comes once.
    cart.addArticleWithAmount(article(2), 3);
    cart.addArticleWithAmount(article(5), 2);
    // Article 5 goes with its 2, article 2 keeps its 3 and moves to second place, and 7 comes in
    // once, so the count is 1 + 3 = 4.
    cart.setArticles(articles({7, 2}));
    EXPECT_EQ(entries(cart), (Entries{{7, 1}, {2, 3}}));
    EXPECT_EQ(cart.contentCount(), 4u);
}

TEST_F(ArticleLists, AmountsFollowTheirArticleWhenTheLookupDropsOne)
{
    // The cart answer lists 1, 2 and 3; the metadata answer lost article 2.
    const MZRArticleAmounts fromCartAnswer{{1, 1}, {2, 2}, {3, 3}};
    // Amounts are looked up by id, not by position: by position, article 3 would get the 1 that
    // belongs to article 1.
    cart.setArticlesWithAmount(articles({3, 1}), fromCartAnswer);
    EXPECT_EQ(entries(cart), (Entries{{3, 3}, {1, 1}}));
}

TEST_F(ArticleLists, HistoriesAreNewestFirstWithinTheirLimit)
{
    // With a limit of three, a fourth article already pushes one out. The configuration is shared,
    // so the previous one is put back at the end.
    auto previous = MZRConfiguration::setDefaultConfiguration(
        std::make_shared<MZRConfiguration>(QVariantMap{{"MaxArticleHistoryItems", 3}, {"MaxReadingSampleHistoryItems", 0}}));
    MZRArticleList& history = MZRArticleList::defaultArticleHistory();
    for (qint64 id : {1, 2, 3}) {
        history.addArticle(article(id));
        // A second between the additions gives each entry a date of its own, so the order by date
        // is definite.
        home.clock().advance(1);
    }
    EXPECT_EQ(ids(history), (std::vector<qint64>{3, 2, 1}));
    history.addArticle(article(1));
    EXPECT_EQ(ids(history), (std::vector<qint64>{1, 3, 2})) << "added again, it moves to the top";
    EXPECT_EQ(history.listItems()[0]->dateAdded(), home.clock().now());
    // The order before this is 1, 3, 2: viewing 1 again has made 2 the oldest, so 2 goes although
    // 1 was first added earlier.
    history.addArticle(article(4));
    EXPECT_EQ(ids(history), (std::vector<qint64>{4, 1, 3})) << "the oldest goes";

    // The clock set back (a time service corrects a clock that ran ahead): what is viewed
    // now still comes first, new or viewed again.
    home.clock().setNow(home.clock().now().addSecs(-3600));
    history.addArticle(article(5));
    EXPECT_EQ(ids(history), (std::vector<qint64>{5, 4, 1}));
    history.addArticle(article(1));
    EXPECT_EQ(ids(history), (std::vector<qint64>{1, 5, 4}));

    MZRArticleList& samples = MZRArticleList::defaultReadingSamplesHistory();
    samples.addArticle(article(1));
    EXPECT_TRUE(samples.listItems().empty()) << "a limit of 0 keeps nothing";
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRReadingSamplesHistoryStorage"));
    MZRConfiguration::setDefaultConfiguration(previous);
}

TEST_F(ArticleLists, ContentCountAndOneNotificationPerWrite)
{
    for (MZRArticleList* list : {&cart, &wishlist}) {
        list->addArticleWithAmount(article(1), 2);
        list->addArticleWithAmount(article(2), 3);
    }
    EXPECT_EQ(wishlist.contentCount(), 2u) << "the wish list counts entries";
    EXPECT_EQ(cart.contentCount(), 5u) << "the cart sums the amounts";

    QObject receiver;
    // Collects each value told, repeats included, so its length is the number of writes plus one
    // for the call on subscribing.
    std::vector<quint64> seen;
    cart.observeContentCount(&receiver, [&seen](quint64 count) { seen.push_back(count); });
    EXPECT_EQ(seen, std::vector<quint64>{5}) << "the current value on subscribing";

    home.clock().advance(5);
    cart.removeArticle(article(9));
    EXPECT_EQ(seen, (std::vector<quint64>{5, 5})) << "removing an article that is not listed still writes";
    EXPECT_EQ(cart.lastUpdateDate(), home.clock().now());
    cart.addArticles(articles({3, 4}));
    EXPECT_EQ(seen.size(), 3u) << "one write for many articles";

    home.clock().advance(5);
    // An emptied cart leaves no archive in the settings, but the date of its last update stays and
    // is that of the removal.
    cart.removeAllArticles();
    EXPECT_EQ(seen.back(), 0u);
    EXPECT_TRUE(cart.articles().empty());
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRShoppingCartStorage"));
    EXPECT_EQ(home.defaults().dateForKey("MZRShoppingCartStorageLastUpdateKey"), home.clock().now());
}

TEST_F(ArticleLists, ListsSurviveARelaunchWithTheirPrices)
{
    auto priced = article(7, "Mit Preis");
    // The price is held in whole cents: 1250 is read back below as 12.5.
    priced->setCurrentPriceCents(1250);
    priced->setCurrency("EUR");
    priced->setCurrencyISOCode("EUR");
    cart.addArticleWithAmount(priced, 2);
    // Queued work runs before the relaunch, so a write put off to the event loop is done by then.
    testsupport::drainEvents();

    home.relaunch();
    // From here on the cart is asked for anew; the fixture's reference dates from before this
    // reset.
    MZRArticleList::resetDefaultLists();
    const auto& items = MZRArticleList::defaultShoppingCart().listItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->amount(), 2u);
    EXPECT_EQ(items[0]->article()->titel(), "Mit Preis");
    EXPECT_EQ(items[0]->article()->currentPrice().toDouble(), 12.5) << "checkout reports need it";
    EXPECT_EQ(items[0]->article()->currencyISOCode(), "EUR");
}

// An article page's full record changes the list's own article in place: the list's next
// write keeps the new title and price, not the archive of the article as it was.
TEST_F(ArticleLists, AnArticleChangedInPlaceIsWrittenAfreshByTheListsNextWrite)
{
    const auto changed = article(7, "Alt");
    wishlist.addArticle(changed);
    wishlist.addArticle(article(8));
    MZRJSONMappingConfiguration configuration;
    // Changes the very object the wish list holds, without a call to the list.
    changed->mzr_updatePropertiesWithJSONDictionary(QJsonObject{{"artikelId", 7}, {"titel", "Neu"}}, configuration);
    // This is the write that must pick up the new title. An archive of article 7 kept from the
    // first write would still say Alt.
    wishlist.removeArticle(article(8));
    testsupport::drainEvents();

    home.relaunch();
    MZRArticleList::resetDefaultLists();
    const auto& items = MZRArticleList::defaultWishlist().listItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->article()->titel(), "Neu");
}

// The file is damaged in place (its blocks, not a new file), as a disk or another program
// would damage it: the copy beside it must not share them.
TEST_F(ArticleLists, ADamagedSettingsFileGivesBackTheListsOfTheLastGoodSave)
{
    cart.addArticleWithAmount(article(7), 2);
    wishlist.addArticle(article(8));
    MZRArticleList::defaultArticleHistory().addArticle(article(9));
    testsupport::drainEvents();
    // Saves the lists to the file and its last good copy before the damage is done.
    ASSERT_TRUE(home.defaults().synchronize());
    {
        QFile file(home.settingsFile());
        // ReadWrite does not truncate, so the bytes change within the existing file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites from the middle on and cuts off the rest, so the file ends right after the
        // damaged bytes.
        file.seek(file.size() / 2);
        file.write("\xff\xff damaged \xff\xff");
        file.resize(file.pos());
    }

    home.relaunch();
    MZRArticleList::resetDefaultLists();
    EXPECT_EQ(entries(MZRArticleList::defaultShoppingCart()), (Entries{{7, 2}}));
    EXPECT_EQ(ids(MZRArticleList::defaultWishlist()), std::vector<qint64>{8});
    EXPECT_EQ(ids(MZRArticleList::defaultArticleHistory()), std::vector<qint64>{9});
    // Lists taken from the copy do not count as lost, so nothing is reported.
    EXPECT_FALSE(home.defaults().storedValuesLost());
}

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ids of the wish list as a settings file holds it, read without the settings.
std::vector<qint64> wishlistIdsIn(const QString& path)
{
    // The settings file is one CBOR map, and a list's archive is a byte string in it. A missing
    // file or key ends in an empty result.
    const QByteArray archive = QCborValue::fromCbor(contentOf(path)).toMap().value(MZRWishlistStorage).toByteArray();
    std::vector<qint64> result;
    for (const auto& item : platform::KeyedUnarchiver::unarchiveArrayOfClass<MZRArticleListItem>(archive))
        result.push_back(item->hash());
    return result;
}

struct ArchiveDamage {
    const char* what;
    // Bytes inside the wish list's archive, written over in place: the file keeps its
    // length and still reads as a map.
    std::function<QByteArray(const QByteArray& archive)> damage;
};

// One row hits the middle of the content, the other the header. Both replace bytes one for one, so
// the archive keeps its length.
const ArchiveDamage archiveDamages[] = {
    {"32 bytes inside",
     [](QByteArray archive) { return archive.replace(archive.size() / 2, 32, QByteArray(32, '\xff')); }},
    {"a broken header",
     [](QByteArray archive) {
         // If the header name is not found, an empty array comes back, which a comparison of sizes
         // catches.
         const qsizetype at = archive.indexOf("MZRKeyedArchive");
         return at < 0 ? QByteArray() : archive.replace(at, 3, "XYZ");
     }},
};

} // namespace

// One list's archive damaged inside a file that still reads: the list comes back from the
// last good copy, and no save after the start puts the damaged list in the copy.
TEST_F(ArticleLists, AListWhoseArchiveIsDamagedComesBackFromTheLastGoodCopy)
{
    for (const ArchiveDamage& d : archiveDamages) {
        SCOPED_TRACE(d.what);
        // Hides the fixture's home, so each kind of damage starts with settings and a last good
        // copy of its own.
        testsupport::TemporaryHome home{true};
        MZRArticleList::resetDefaultLists();
        MZRArticleList::defaultShoppingCart().addArticleWithAmount(article(7), 2);
        MZRArticleList::defaultWishlist().addArticles(articles({8, 18, 28}));
        MZRArticleList::defaultReadingSamplesHistory().addArticle(article(9));
        testsupport::drainEvents();
        ASSERT_TRUE(home.defaults().synchronize());

        const QByteArray file = contentOf(home.settingsFile());
        const QByteArray archive = home.defaults().dataForKey(MZRWishlistStorage);
        // The archive stands byte for byte in the file, so a search finds it. It cannot be at
        // position 0, because the map's own header comes first.
        const qsizetype at = file.indexOf(archive);
        ASSERT_GT(at, 0);
        const QByteArray damagedArchive = d.damage(archive);
        // CBOR stores the length in front of the bytes. Another length would make the whole file
        // unreadable instead of one list.
        ASSERT_EQ(damagedArchive.size(), archive.size());
        ASSERT_TRUE(platform::KeyedUnarchiver::unarchiveArrayOfClass<MZRArticleListItem>(damagedArchive).empty())
            << "the damage loses the list where nothing stands in for it";
        QByteArray damaged = file;
        damaged.replace(at, archive.size(), damagedArchive);
        {
            QFile written(home.settingsFile());
            // Writes over the whole content in place; as old and new have the same length, no old
            // bytes remain at the end.
            ASSERT_TRUE(written.open(QIODevice::ReadWrite));
            written.write(damaged);
        }
        ASSERT_TRUE(QCborValue::fromCbor(damaged).isMap()) << "the file itself still reads";

        home.relaunch();
        MZRArticleList::resetDefaultLists();
        EXPECT_EQ(ids(MZRArticleList::defaultWishlist()), (std::vector<qint64>{8, 18, 28}));
        EXPECT_EQ(entries(MZRArticleList::defaultShoppingCart()), (Entries{{7, 2}}));
        EXPECT_EQ(ids(MZRArticleList::defaultReadingSamplesHistory()), std::vector<qint64>{9});
        EXPECT_FALSE(home.defaults().storedValuesLost());
        EXPECT_EQ(contentOf(home.settingsFile() + ".damaged"), damaged) << "kept for inspection";

        // A change after the start is saved with its copy: the copy keeps the wish list.
        MZRArticleList::defaultShoppingCart().addArticle(article(10));
        testsupport::drainEvents();
        ASSERT_TRUE(home.defaults().synchronize());
        EXPECT_EQ(wishlistIdsIn(platform::UserDefaults::lastGoodCopyPath(home.settingsFile())),
                  (std::vector<qint64>{8, 18, 28}));
        EXPECT_EQ(wishlistIdsIn(home.settingsFile()), (std::vector<qint64>{8, 18, 28}));
    }
    // The lists last used were filled from the home of the final round, which is gone by now.
    MZRArticleList::resetDefaultLists();
}

// Without a copy to take it from, the damaged list is lost: the start says so, once, and
// keeps the other lists.
TEST_F(ArticleLists, AListWhoseArchiveIsDamagedWithoutACopyIsToldOfOnce)
{
    for (const ArchiveDamage& d : archiveDamages) {
        SCOPED_TRACE(d.what);
        testsupport::TemporaryHome home{true};
        MZRArticleList::resetDefaultLists();
        MZRArticleList::defaultShoppingCart().addArticleWithAmount(article(7), 2);
        MZRArticleList::defaultWishlist().addArticles(articles({8, 18}));
        testsupport::drainEvents();
        ASSERT_TRUE(home.defaults().synchronize());
        // With its copy removed, the file is the single source of the wish list, so the damage
        // cannot be made good.
        ASSERT_TRUE(QFile::remove(platform::UserDefaults::lastGoodCopyPath(home.settingsFile())));

        QByteArray file = contentOf(home.settingsFile());
        const QByteArray archive = home.defaults().dataForKey(MZRWishlistStorage);
        const qsizetype at = file.indexOf(archive);
        ASSERT_GT(at, 0);
        file.replace(at, archive.size(), d.damage(archive));
        {
            QFile written(home.settingsFile());
            ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
            written.write(file);
        }

        home.relaunch();
        MZRArticleList::resetDefaultLists();
        EXPECT_TRUE(ids(MZRArticleList::defaultWishlist()).empty());
        EXPECT_EQ(entries(MZRArticleList::defaultShoppingCart()), (Entries{{7, 2}}));
        EXPECT_TRUE(home.defaults().storedValuesLost());
        // The wish list alone is named as lost; the cart stands in the same file and is read as
        // usual.
        EXPECT_EQ(home.defaults().lostKeys(), QStringList{MZRWishlistStorage});
        EXPECT_EQ(contentOf(home.settingsFile() + ".damaged"), file) << "kept for inspection";

        // A second start without further damage must stay silent, and the cart has to be there
        // still.
        home.relaunch();
        MZRArticleList::resetDefaultLists();
        EXPECT_FALSE(home.defaults().storedValuesLost()) << "told at the start that found the damage only";
        EXPECT_EQ(entries(MZRArticleList::defaultShoppingCart()), (Entries{{7, 2}}));
    }
    MZRArticleList::resetDefaultLists();
}

TEST_F(ArticleLists, ReadsEntriesOfOlderVersionsAndSurvivesDamage)
{
    // The amount of 4 differs from the default of 1, so the test sees that the older entry is read
    // in full and not just its article.
    auto older = std::make_shared<OlderEntry>();
    older->setArticle(article(5));
    older->setAmount(4);
    auto profile = std::make_shared<MZRUserProfile>();
    // No article is set, so this entry has no id under which it could be listed.
    auto withoutArticle = std::make_shared<MZRArticleListItem>();
    auto valid = MZRArticleListItem::initWithArticle(article(6));

    struct Case {
        const char* what;
        QVariant stored;
        Entries expected;
    };
    // Unreadable data gives an empty list, but a single bad entry is dropped alone: the archive
    // with two entries keeps article 6. The garbage has its length given because its second byte
    // is zero and would otherwise end the text.
    const Case cases[] = {
        {"older class name",
         platform::KeyedArchiver::archivedDataWithRootObjects(std::vector<std::shared_ptr<MZRArticleListItem>>{older}),
         {{5, 4}}},
        {"garbage", QByteArray("\xff\x00 not an archive", 17), {}},
        {"text in place of data", QStringLiteral("MZRShoppingCartStorage"), {}},
        {"an archive of something else", platform::KeyedArchiver::archivedDataWithRootObject(*profile), {}},
        {"an entry without its article",
         platform::KeyedArchiver::archivedDataWithRootObjects(
             std::vector<std::shared_ptr<MZRArticleListItem>>{withoutArticle, valid}),
         {{6, 1}}},
        {"truncated", platform::KeyedArchiver::archivedDataWithRootObjects(MZRArticleListItems{valid}).left(20), {}},
    };
    for (const Case& c : cases) {
        // The reset comes before the access in the check, so that access reads this row's value
        // and not the list of the row before.
        MZRArticleList::resetDefaultLists();
        home.defaults().setObject("MZRShoppingCartStorage", c.stored);
        EXPECT_EQ(entries(MZRArticleList::defaultShoppingCart()), c.expected) << c.what;
    }
    // The truncated archive of the last row is still stored here; adding to the list must work all
    // the same.
    MZRArticleList::defaultShoppingCart().addArticle(article(8));
    EXPECT_EQ(ids(MZRArticleList::defaultShoppingCart()), std::vector<qint64>{8}) << "a damaged list starts afresh";
}

TEST_F(ArticleLists, ACartWhoseStoredNumbersNoIntegerHoldsKeepsItsArticlesWithDefaults)
{
    // The numbers set here differ from the defaults expected below, so a value that fell back can
    // be told from one that was kept.
    auto priced = article(7, "Mit Preis");
    priced->setCurrentPriceCents(1250);
    priced->setShopType(MZRShopTypeBooks);
    priced->setOnlineAvailabilityState(2);
    cart.addArticleWithAmount(priced, 2);
    testsupport::drainEvents();
    const QCborValue stored = QCborValue::fromCbor(home.defaults().dataForKey("MZRShoppingCartStorage"));
    ASSERT_TRUE(stored.isMap());

    // Too large, too small, not a number and infinite: converting such a double to an integer is
    // undefined in C++, so the reader has to check the range before it converts.
    for (const double damage : {1e300, -1e300, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        // Each round starts from the same intact archive, so the damage does not add up.
        const QCborValue damaged
            = withNumber(stored, {"amount", "shopType", "onlineAvailabilityState", "currentPriceCents"}, damage);
        home.defaults().setObject("MZRShoppingCartStorage", damaged.toCbor());
        MZRArticleList::resetDefaultLists();
        const auto& items = MZRArticleList::defaultShoppingCart().listItems();
        ASSERT_EQ(items.size(), 1u) << damage;
        EXPECT_EQ(items[0]->amount(), 1u) << "an entry is on the list at least once";
        EXPECT_EQ(items[0]->article()->titel(), "Mit Preis");
        EXPECT_EQ(items[0]->article()->shopType(), MZRShopTypeNone) << damage;
        EXPECT_EQ(items[0]->article()->onlineAvailabilityState(), 0u) << damage;
        EXPECT_EQ(items[0]->article()->currentPriceCents(), std::nullopt) << "no price rather than a made-up one";
    }
}

TEST_F(ArticleLists, EBooksOnTheWishListAreReported)
{
    std::vector<std::pair<QString, QVariantMap>> events;
    // The logger writes into the local vector, so the previous one must be back before the vector
    // goes out of scope.
    auto previous = MZRModelEnvironment::setUsageEventLogger(
        [&events](const QString& name, const QVariantMap& attributes) { events.emplace_back(name, attributes); });
    auto ebook = article(42, "Digital");
    ebook->setShopType(MZRShopTypeEBooks);
    auto untitled = article(43, "");
    untitled->setShopType(MZRShopTypeEBooks);

    // Neither an e-book in the cart nor an ordinary article on the wish list is reported; it takes
    // an e-book and the wish list together.
    cart.addArticle(ebook);
    wishlist.addArticle(article(41));
    EXPECT_TRUE(events.empty());
    wishlist.addArticle(ebook);
    wishlist.addArticle(untitled);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "Add eBook to Wishlist");
    EXPECT_EQ(events[0].second, (QVariantMap{{"Article", "Digital"}, {"Article-ID", "42"}}));
    EXPECT_EQ(events[1].second, (QVariantMap{{"Article-ID", "43"}})) << "a missing title is left out";
    MZRModelEnvironment::setUsageEventLogger(previous);
}

TEST_F(ArticleLists, MetadataRefreshReplacesArticlesInOneWrite)
{
    // Entry 1 has an amount of 2 and the earliest date, so the test can see that a refresh leaves
    // both alone.
    wishlist.addArticleWithAmount(article(1, "alt 1"), 2);
    home.clock().advance(1);
    wishlist.addArticles(articles({2, 3}));
    const auto datesBefore = wishlist.listItems()[0]->dateAdded();

    QStringList asked;
    bool fail = false;
    // Answers from the main queue, after the request has returned; fail is copied when the request
    // is made. The answer has 3 before 1, lacks 2 and adds 9, which is not on the list.
    auto previous = MZRModelEnvironment::setListMetaDataProvider(
        [&](const QStringList& ids, MZRModelEnvironment::ArticlesCompletion completion) {
            asked = ids;
            platform::dispatchMainAsync([completion, fail] {
                if (fail)
                    completion({}, platform::Error("kMZRBackendServiceErrorDomain", 1));
                else
                    completion({article(3, "neu 3"), article(1, "neu 1"), article(9, "fremd")}, {});
            });
        });
    int writes = 0;
    QObject receiver;
    QObject::connect(&wishlist, &MZRArticleList::listItemsChanged, &receiver, [&writes] { ++writes; });

    bool done = false;
    wishlist.updateArticleMetadateWithCompletion([&done] { done = true; });
    EXPECT_FALSE(done) << "never inside the call";
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_EQ(asked, QStringList({"1", "2", "3"}));
    EXPECT_EQ(writes, 1);
    // Order and membership come from the list, not from the answer: 1 stays first though the
    // answer began with 3, 2 stays without a new record, and 9 is not added.
    EXPECT_EQ(ids(wishlist), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(wishlist.listItems()[0]->article()->titel(), "neu 1");
    EXPECT_EQ(wishlist.listItems()[0]->amount(), 2u);
    EXPECT_EQ(wishlist.listItems()[0]->dateAdded(), datesBefore);
    EXPECT_EQ(wishlist.listItems()[2]->article()->titel(), "neu 3");

    // On an error the completion is still called, so a caller waiting for it can go on, but no
    // write follows.
    fail = true;
    done = false;
    wishlist.updateArticleMetadateWithCompletion([&done] { done = true; });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_EQ(writes, 1) << "an error changes nothing";
    // The provider refers to local variables of this test, so it must not stay installed after the
    // test ends.
    MZRModelEnvironment::setListMetaDataProvider(previous);
}

TEST_F(ArticleLists, HistorySectionHeadersNameTheDay)
{
    // Supplies the two day names on top of the fixture's environment while this test runs.
    modeltest::ModelEnvironment texts({}, {{"generic_date_today", "Heute"}, {"generic_date_yesterday", "Gestern"}});
    const QDateTime now = home.clock().now();
    auto entry = MZRArticleListItem::initWithArticle(article(1));
    entry->setDateAdded(now);
    EXPECT_EQ(entry->historyListSectionHeader(), "Heute");
    entry->setDateAdded(now.addDays(-1));
    EXPECT_EQ(entry->historyListSectionHeader(), "Gestern");
    entry->setDateAdded(now.addDays(-10));
    // For a day before yesterday the header holds the date in local time. The check with contains
    // leaves room for other text beside it.
    EXPECT_TRUE(entry->historyListSectionHeader().contains(now.addDays(-10).toLocalTime().toString("dd.MM.yyyy")));
}

TEST_F(ArticleLists, TheStoredArchiveFollowsEveryChange)
{
    // Decodes the archive under the given key into the same tuples that listed makes from memory,
    // so the two can be compared entry by entry, order included.
    auto stored = [this](const QString& key) {
        std::vector<std::tuple<qint64, quint64, QDateTime, QString>> result;
        for (const auto& item : platform::KeyedUnarchiver::unarchiveArrayOfClass<MZRArticleListItem>(
                 home.defaults().dataForKey(key)))
            result.emplace_back(item->hash(), item->amount(), item->dateAdded(), item->article()->titel());
        return result;
    };
    auto listed = [](MZRArticleList& list) {
        std::vector<std::tuple<qint64, quint64, QDateTime, QString>> result;
        for (const auto& item : list.listItems())
            result.emplace_back(item->hash(), item->amount(), item->dateAdded(), item->article()->titel());
        return result;
    };
    MZRArticleList& history = MZRArticleList::defaultArticleHistory();
    cart.addArticles(articles({1, 2, 3}));
    history.addArticles(articles({1, 2}));
    home.clock().advance(30);
    // Article 1 goes, 2 gets a new title and keeps its amount of 1, and 3 is given 4.
    cart.setArticlesWithAmount({article(2, "neu"), article(3)}, {{3, 4}});
    // Moves 1 to the top with a date 30 s after that of 2.
    history.addArticle(article(1));
    // Replaces the article of entry 3; its new title must reach the archive beside the amount of
    // 4.
    cart.updateArticle(article(3, "frisch"));
    EXPECT_EQ(stored("MZRShoppingCartStorage"), listed(cart));
    EXPECT_EQ(stored("MZRArticleHistoryStorage"), listed(history));
    EXPECT_EQ(std::get<2>(listed(history)[0]), home.clock().now()) << "the re-added date is written";
}
