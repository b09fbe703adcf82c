/*
 * Exercises a favourites store that keeps its whole list under one key of the user defaults. The
 * fixture gives a test a temporary home, whose clock the tests move by hand and then compare to
 * the second, and a store working on that home. Tests add and remove through the store, sometimes
 * change the key behind its back, and then read list, change flag and modification date again. The
 * remaining tests turn single favourites into archives or JSON and build them from JSON without
 * the store.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRFavorites.h"
#include "MZRUserProfile.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixes the shop type at 1 and the title at "T", as identity rests on type and parameter alone.
// The result carries no date until a store adds it.
std::shared_ptr<MZRFavorite> favorite(quint64 type, const QString& parameter, const QString& title = QStringLiteral("T"))
{
    return MZRFavorite::favoriteWithType(type, title, 1, parameter);
}

// Gives "type:parameter" in list order, so one comparison checks identity and sorting together.
// Titles and dates do not show here and need checks of their own.
QStringList parameters(const MZRFavoriteList& favorites)
{
    QStringList list;
    for (const auto& f : favorites)
        list << QStringLiteral("%1:%2").arg(f->type()).arg(f->parameter());
    return list;
}

class Favorites : public ::testing::Test {
protected:
    // Must stay ahead of the store: members are built in order of declaration and destroyed in
    // reverse, so the home outlives the store that works on its defaults.
    testsupport::TemporaryHome home{true};
    MZRFavorites store;
};

} // namespace

TEST_F(Favorites, SameTypeAndParameterIsTheSameFavorite)
{
    store.mzr_addFavorite(favorite(MZRFavoriteTypeBookseller, "17"));
    home.clock().advance(10);
    // The same parameter under another type is a second favourite. The ten seconds before it give
    // the two different dates, which the newest-first order needs.
    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "17"));
    EXPECT_EQ(parameters(store.mzr_favorites()), QStringList({"1:17", "0:17"})) << "newest first";
    EXPECT_EQ(parameters(store.mzr_favoritesOfType(MZRFavoriteTypeBookseller)), QStringList({"0:17"}));

    // Cleared so that the flag seen below can come from the repeated add alone.
    store.mzr_resetUserChangedFavoritesFlag();
    home.clock().advance(10);
    store.mzr_addFavorite(favorite(MZRFavoriteTypeBookseller, "17", "Anderer Name"));
    const auto stored = store.mzr_favoritesOfType(MZRFavoriteTypeBookseller);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->title(), "T") << "the stored one stays";
    // Added at the start, then the clock moved 10 + 10 seconds, so the date lies 20 seconds back:
    // the repeated add did not stamp the stored favourite anew.
    EXPECT_EQ(stored[0]->dateAdded(), home.clock().now().addSecs(-20));
    // The flag and the modification date record the user's action, not whether the list became
    // different.
    EXPECT_TRUE(store.mzr_userChangedFavorites());
    EXPECT_EQ(store.mzr_lastFavoritesModificationDate(), home.clock().now());

    // Two favourites of one type without a parameter are not equal, so a null parameter never
    // serves as an identity here.
    EXPECT_FALSE(favorite(0, QString())->isEqualToFavorite(favorite(0, QString()).get()));
    // Equality ignores the title, so the hash has to ignore it too; equal favourites with
    // different hashes would break hashed lookups.
    EXPECT_EQ(favorite(1, "5", "a")->hash(), favorite(1, "5", "b")->hash());
}

TEST_F(Favorites, RemovingAndResetting)
{
    EXPECT_TRUE(store.mzr_favorites().empty());
    EXPECT_TRUE(favoritesWithType({}, 0).empty());
    EXPECT_FALSE(store.mzr_userChangedFavorites());

    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "100"));
    store.mzr_resetUserChangedFavoritesFlag();
    home.clock().advance(5);
    store.mzr_removeFavorite(favorite(MZRFavoriteTypeCategory, "999"));
    EXPECT_EQ(store.mzr_favorites().size(), 1u);
    EXPECT_TRUE(store.mzr_userChangedFavorites()) << "even when nothing was removed";
    EXPECT_EQ(store.mzr_lastFavoritesModificationDate(), home.clock().now());

    // Removal matches by type and parameter; the different title does not protect the stored
    // favourite.
    store.mzr_removeFavorite(favorite(MZRFavoriteTypeCategory, "100", "other title"));
    EXPECT_TRUE(store.mzr_favorites().empty());

    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "100"));
    home.clock().advance(5);
    // A reset takes the key away instead of storing an empty list, and it lowers the change flag,
    // unlike a removal. It still moves the modification date, which the five seconds before it
    // make visible.
    store.mzr_resetAllFavorites();
    EXPECT_TRUE(store.mzr_favorites().empty());
    EXPECT_FALSE(home.defaults().containsPersistentKey("kMZRUserDefaultsFavoritesKey"));
    EXPECT_FALSE(store.mzr_userChangedFavorites());
    EXPECT_EQ(store.mzr_lastFavoritesModificationDate(), home.clock().now());
}

TEST_F(Favorites, ArchiveAndDamagedData)
{
    // Never passed to a store, hence without a date; the archive must bring that back as an
    // invalid date and not as some default.
    const auto undated = favorite(MZRFavoriteTypeCategory, "12", "Krimis");
    const QByteArray data = platform::KeyedArchiver::archivedDataWithRootObject(*undated);
    const auto copy = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRFavorite>(data);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqualToFavorite(undated.get()));
    EXPECT_EQ(copy->title(), "Krimis");
    EXPECT_EQ(copy->shopType(), 1u);
    EXPECT_FALSE(copy->dateAdded().isValid()) << "no date written, none read";

    // Four ways to be unreadable: bytes that are no archive, a value that is not bytes, a sound
    // archive of another class, and a favourite's archive cut after nine bytes.
    const QVariant damaged[] = {QByteArray("garbage"), QStringLiteral("text"),
                                platform::KeyedArchiver::archivedDataWithRootObject(MZRUserProfile()), data.left(9)};
    for (const QVariant& value : damaged) {
        home.defaults().setObject("kMZRUserDefaultsFavoritesKey", value);
        EXPECT_TRUE(store.mzr_favorites().empty()) << value.typeName();
    }
    // The cut archive from the last round is still under the key. Adding starts from the empty
    // list it reads as and replaces it.
    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "1"));
    EXPECT_EQ(store.mzr_favorites().size(), 1u) << "a damaged store starts afresh";
}

TEST_F(Favorites, ModuleDictionaries)
{
    struct Case {
        const char* what;
        std::shared_ptr<MZRFavorite> favorite;
        const char* json;
    };
    // A category becomes an articles module with its number inside a sub-element, a bookseller
    // carries the number at the top level and no shop type. The number is read leniently: "abc"
    // gives 0, " 17b" gives 17. A type that is neither gives an empty object.
    const Case cases[] = {
        {"category", MZRFavorite::favoriteWithType(1, "Krimis", 1, "102"),
         R"({"identifier":"modul_favorite_category","type":"articles","shopType":1,
             "subElements":[{"title":"Krimis","navigationsId":102}]})"},
        {"category with a parameter that is no number", MZRFavorite::favoriteWithType(1, "X", 2, "abc"),
         R"({"identifier":"modul_favorite_category","type":"articles","shopType":2,
             "subElements":[{"title":"X","navigationsId":0}]})"},
        {"category with blanks before its number and text after it", MZRFavorite::favoriteWithType(1, "Y", 2, " 17b"),
         R"({"identifier":"modul_favorite_category","type":"articles","shopType":2,
             "subElements":[{"title":"Y","navigationsId":17}]})"},
        {"bookseller without title", MZRFavorite::favoriteWithType(0, QString(), 0, "42"),
         R"({"identifier":"modul_favorite_bookseller","type":"bookseller","title":"","navigationsId":42})"},
        {"another type", MZRFavorite::favoriteWithType(2, "Suche", 0, "1"), "{}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.favorite->inspirationDictionaryRepresentation(), QJsonDocument::fromJson(c.json).object()) << c.what;
    EXPECT_EQ(cases[3].favorite->title(), "") << "the favourite keeps the empty title";
    // Needed beside the comparison above, because QString treats a null and an empty string as
    // equal.
    EXPECT_FALSE(cases[3].favorite->title().isNull());
}

TEST_F(Favorites, DefaultFavoritesFromJSON)
{
    struct Case {
        const char* json;
        quint64 type;
        const char* parameter;
        const char* title;
        quint64 shopType;
    };
    // A numeric id turns into text (7 to "7"), the shop type may be a word ("ebooks" to 2), and
    // the first sub-element supplies parameter and title. An unknown type becomes the largest
    // qint64, which matches neither kind of favourite.
    const Case cases[] = {
        {R"({"type":"bookseller","subElements":[{"navigationsId":7,"title":"Frau Buch"}]})", 0, "7", "Frau Buch", 0},
        {R"({"type":"articles","shopType":"ebooks","subElements":[{"navigationsId":"101","title":"Romane"},{}]})", 1,
         "101", "Romane", 2},
        {R"({"type":"search","subElements":[]})", quint64(std::numeric_limits<qint64>::max()), "", "", 0},
    };
    for (const Case& c : cases) {
        const auto f = MZRFavorite::mzr_objectWithJSONDictionary(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(f->type(), c.type) << c.json;
        EXPECT_EQ(f->parameter(), QString(c.parameter)) << c.json;
        EXPECT_EQ(f->title(), QString(c.title)) << c.json;
        EXPECT_EQ(f->shopType(), c.shopType) << c.json;
    }
}

// The heart asks before every appearance; the answer follows every change of the key,
// whoever writes it, also in another home with the same stored bytes elsewhere.
TEST_F(Favorites, WhetherAFavoriteIsStoredFollowsEveryChange)
{
    // Titled "T" while the stored one is "Krimis": the lookup goes by type and parameter.
    const auto heart = favorite(MZRFavoriteTypeCategory, "42");
    EXPECT_FALSE(store.mzr_containsFavorite(*heart));
    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "42", "Krimis"));
    EXPECT_TRUE(store.mzr_containsFavorite(*heart));
    EXPECT_FALSE(store.mzr_containsFavorite(*favorite(MZRFavoriteTypeBookseller, "42")));

    // A second handle on the same defaults; the first must not go on answering from what it read
    // before.
    MZRFavorites(home.defaults()).mzr_resetAllFavorites();
    EXPECT_FALSE(store.mzr_containsFavorite(*heart));
    store.mzr_addFavorite(heart);
    home.defaults().setObject(kMZRUserDefaultsFavoritesKey, QByteArray("damaged"));
    EXPECT_FALSE(store.mzr_containsFavorite(*heart));
    {
        testsupport::TemporaryHome other;
        EXPECT_FALSE(MZRFavorites().mzr_containsFavorite(*heart)) << "a fresh home stores none";
    }
}

// Reads between two changes share one decode; what a caller does to its favourites must
// not reach the next read, and every change of the key, by whoever, must.
TEST_F(Favorites, EveryReadGivesFavoritesOfItsOwnAndFollowsEveryChange)
{
    store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "1", "Krimis"));
    home.clock().advance(5);
    store.mzr_addFavorite(favorite(MZRFavoriteTypeBookseller, "2", "Anna"));
    // Kept to put the very same bytes back at the end, after other contents have been read in
    // between.
    const QByteArray twoStored = home.defaults().dataForKey(kMZRUserDefaultsFavoritesKey);

    const MZRFavoriteList first = store.mzr_favorites();
    ASSERT_EQ(first.size(), 2u);
    // Newest first, so index 0 is the bookseller "2" and index 1 the category "1". Neither edit
    // may show in the next read.
    first[0]->setTitle("changed by a caller");
    first[0]->setDateAdded({});
    first[1]->setParameter("9");
    const MZRFavoriteList second = store.mzr_favorites();
    EXPECT_EQ(parameters(second), QStringList({"0:2", "1:1"}));
    EXPECT_EQ(second[0]->title(), "Anna");
    EXPECT_EQ(second[0]->dateAdded(), home.clock().now());
    // Compares addresses: two reads hand out different objects even for the same stored favourite.
    EXPECT_NE(first[0], second[0]);

    MZRFavorites(home.defaults()).mzr_removeFavorite(favorite(MZRFavoriteTypeBookseller, "2"));
    EXPECT_EQ(parameters(store.mzr_favorites()), QStringList({"1:1"})) << "removed through another handle";
    home.defaults().setObject(kMZRUserDefaultsFavoritesKey, QByteArray("damaged"));
    EXPECT_TRUE(store.mzr_favorites().empty());
    home.defaults().setObject(kMZRUserDefaultsFavoritesKey, twoStored);
    EXPECT_EQ(parameters(store.mzr_favorites()), QStringList({"0:2", "1:1"})) << "the same bytes again";
}

TEST_F(Favorites, AddingSeveralAtOnceStoresWhatAddingEachInTurnStores)
{
    // Fresh objects per run: adding stamps them.
    const auto batch = [] {
        // Mixes the awkward entries: a null, a category "1" that the run has already stored as
        // "Alt", and a second "2" under another title.
        return MZRFavoriteList{favorite(MZRFavoriteTypeCategory, "2"), nullptr, favorite(MZRFavoriteTypeBookseller, "1"),
                               favorite(MZRFavoriteTypeCategory, "1", "Neu"), favorite(MZRFavoriteTypeCategory, "2", "Doppelt")};
    };
    const QDateTime start = home.clock().now();
    const auto run = [&](bool atOnce) {
        // Dates are part of the stored bytes, so both runs need the same starting instant to be
        // comparable.
        home.clock().setNow(start);
        store.mzr_resetAllFavorites();
        store.mzr_addFavorite(favorite(MZRFavoriteTypeCategory, "1", "Alt"));
        store.mzr_resetUserChangedFavoritesFlag();
        home.clock().advance(7);
        if (atOnce) {
            store.mzr_addFavorites(batch());
        } else {
            for (const auto& each : batch())
                store.mzr_addFavorite(each);
        }
        return std::make_pair(home.defaults().dataForKey(kMZRUserDefaultsFavoritesKey), store.mzr_lastFavoritesModificationDate());
    };
    // The batch run comes second, so the checks after the comparison look at what the batch left
    // behind.
    const auto inTurn = run(false);
    const auto atOnce = run(true);
    EXPECT_EQ(atOnce, inTurn);
    EXPECT_TRUE(store.mzr_userChangedFavorites());
    EXPECT_EQ(parameters(store.mzr_favorites()), QStringList({"0:1", "1:2", "1:1"}))
        << "each once, the stored one and the first of equal ones kept; newest first, the same instant in reverse";
    EXPECT_EQ(store.mzr_favoritesOfType(MZRFavoriteTypeCategory).back()->title(), "Alt");

    store.mzr_resetAllFavorites();
    // A batch with nothing to add is no user change, whereas adding a single duplicate is.
    for (const MZRFavoriteList& nothing : {MZRFavoriteList{}, MZRFavoriteList{nullptr}}) {
        store.mzr_addFavorites(nothing);
        EXPECT_FALSE(store.mzr_userChangedFavorites());
        EXPECT_FALSE(home.defaults().containsPersistentKey(kMZRUserDefaultsFavoritesKey));
    }
}
