/*
 * Follows a page of modules from raw JSON to typed module objects. First the placeholders are
 * replaced by the stored favourites, which on a first start are seeded from the placeholders'
 * defaults; then the configuration is built, which drops unknown types, settles the category
 * header and adds an entry to all favourites. The order matters, since the second step works on
 * what the first inserted, while both depend on the favourites store and its change flag. The last
 * test covers loading a reviewer through a replaceable provider.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRFavorites.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationFavoritesMerge.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRReviewer.h"

#include "foundation/Error.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QStringList identifiers(const MZRInspirationModuleList& modules)
{
    QStringList list;
    for (const auto& module : modules)
        list << module->identifier();
    return list;
}

// The same for raw JSON, before a configuration exists. A module without an identifier yields an
// empty string, so positions still match the array.
QStringList identifiers(const QJsonArray& modules)
{
    QStringList list;
    for (const QJsonValue& module : modules)
        list << module.toObject().value("identifier").toString();
    return list;
}

class Inspiration : public ::testing::Test {
protected:
    Inspiration()
    {
        // Answers with the image's name instead of a picture, so a test can compare names. The
        // provider is shared by the whole process, hence the old one is kept and put back in the
        // destructor.
        previousImages = MZRModelEnvironment::setImageProvider([](const QString& name) { return QVariant(name); });
    }
    ~Inspiration() override { MZRModelEnvironment::setImageProvider(previousImages); }

    QJsonArray books() const { return modeltest::fixtureObject("inspiration.json").value("inspiration_buch").toArray(); }
    // The page's modules without placeholders, with `count` favourite modules of a kind.
    static QJsonArray withFavoriteModules(quint64 type, int count)
    {
        // The header is there for booksellers too, so that tests can watch it being dropped. The
        // closing sortiment module marks where the favourites end.
        QJsonArray modules{QJsonObject{{"identifier", "group_categories"}, {"type", "group_header"}, {"title", "JSON"}}};
        for (int i = 1; i <= count; ++i)
            modules.append(MZRFavorite::favoriteWithType(type, QStringLiteral("F%1").arg(i), 1, QString::number(i))
                               ->inspirationDictionaryRepresentation());
        modules.append(QJsonObject{{"identifier", "modul_sortiment"}, {"type", "sortiment"}});
        return modules;
    }
    // Stores parameters from 101 upwards while the page's modules count from 1. The two sets never
    // match, so what a test sees depends on how many favourites are stored, not on which.
    void storeFavorites(quint64 type, int count)
    {
        for (int i = 1; i <= count; ++i)
            favorites.mzr_addFavorite(MZRFavorite::favoriteWithType(type, "F", 1, QString::number(100 + i)));
    }

    testsupport::TemporaryHome home{true};
    // The text is what the category header shows once the user has changed favourites; until then
    // it keeps the title from the JSON.
    modeltest::ModelEnvironment environment{{}, {{"inspiration_my_favorite_categories", "Meine Kategorien"}}};
    MZRFavorites favorites;
    MZRModelEnvironment::ImageProvider previousImages;
};

} // namespace

TEST_F(Inspiration, ModulesOfUnknownTypeAreDroppedInOrder)
{
    // The service has replaced the placeholders before the configuration is built.
    QJsonArray modules;
    for (const QJsonValue& module : books())
        if (module.toObject().value("type") != "placeholder")
            modules.append(module);
    QStringList log;
    // The sink writes into a local list, so it is installed for this one call and replaced before
    // the checks begin.
    const auto previousSink = platform::log::setSink([&log](const QString& line) { log << line; });
    const auto configuration = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("inspiration_buch", modules);
    platform::log::setSink(previousSink);
    // One line for each module with an unknown or missing type. The category header is dropped as
    // well, but silently, as that is an ordinary case.
    EXPECT_EQ(log.size(), 2) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter("ERROR").isEmpty()) << "modules of a later version are no failure";
    EXPECT_EQ(log.filter("unknown module type \"weather\" of module \"modul_wetter\": left out").size(), 1);
    EXPECT_EQ(log.filter("unknown module type (none) of module \"modul_ohne_typ\": left out").size(), 1);
    EXPECT_EQ(configuration->identifier(), "inspiration_buch");
    EXPECT_EQ(identifiers(configuration->modules()),
              QStringList({"modul_bestseller", "modul_recommendations", "modul_themen", "modul_next", "modul_sortiment"}))
        << "placeholders, unknown and missing types, and the group without favourite categories are gone";

    // The module's type decides its class, so the casts check that the specialised classes were
    // created and not merely the right type number.
    const auto carousel = std::dynamic_pointer_cast<MZRInspirationModuleCarousel>(configuration->modules()[0]);
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->type(), MZRInspirationModuleTypeCarousel);
    EXPECT_EQ(carousel->carouselItemsNavigationsId().toInt(), 901);
    EXPECT_EQ(carousel->shopType(), 1u);
    const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(configuration->modules()[1]);
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->url(), "https://backend.example.org/rezensionen?typ=buchhaendler");
    EXPECT_EQ(reviews->reviewerId(), "77");
    const auto& themes = *configuration->modules()[2];
    EXPECT_EQ(themes.type(), MZRInspirationModuleTypeCategoryCollection);
    EXPECT_TRUE(themes.editable());
    ASSERT_EQ(themes.subElements().size(), 2u) << "an element that is no object is left out";
    EXPECT_EQ(themes.subElements()[0]->navigationsId().toInt(), 500);
    EXPECT_EQ(configuration->modules()[3]->type(), MZRInspirationModuleTypeMorvinNext);

    // An empty page still gives a configuration, one without modules.
    EXPECT_TRUE(MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("x", {})->modules().empty());
}

TEST_F(Inspiration, TheEntryToAllFavoritesFollowsTheThirdWhenMoreAreStored)
{
    struct Case {
        quint64 type;
        int stored;
        const char* allFavorites; // "" for none
    };
    // Three favourites are shown on the page, so the entry to all of them appears from the fourth
    // stored one on: 4 and 5 bring it, 3 does not.
    const Case cases[] = {{MZRFavoriteTypeCategory, 4, "all_favorites_category"},
                          {MZRFavoriteTypeCategory, 3, ""},
                          {MZRFavoriteTypeBookseller, 5, "all_favorites_bookseller"}};
    for (const Case& c : cases) {
        // Without the reset the favourites of the previous case would count towards this one.
        favorites.mzr_resetAllFavorites();
        storeFavorites(c.type, c.stored);
        const auto modules
            = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("inspiration_buch", withFavoriteModules(c.type, 3))
                  ->modules();
        // Index just behind the favourites: header plus three categories gives 4. For booksellers
        // the header is dropped, so three modules give 3.
        const qsizetype favoritesEnd = c.type == MZRFavoriteTypeCategory ? 4 : 3; // after the group header, if kept
        if (*c.allFavorites) {
            ASSERT_GT(modules.size(), std::size_t(favoritesEnd));
            EXPECT_EQ(modules[std::size_t(favoritesEnd)]->identifier(), c.allFavorites) << c.stored;
            EXPECT_EQ(modules[std::size_t(favoritesEnd)]->type(), MZRInspirationModuleTypeAllFavorites);
        } else {
            EXPECT_EQ(modules.back()->identifier(), "modul_sortiment");
            // Without the entry the sortiment module directly follows the favourites: index 4,
            // five modules in all.
            EXPECT_EQ(modules.size(), std::size_t(favoritesEnd + 1)) << c.stored;
        }
    }
}

TEST_F(Inspiration, FavoriteModulesAndTheirGroupHeader)
{
    const auto booksellers
        = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("c", withFavoriteModules(MZRFavoriteTypeBookseller, 1))
              ->modules();
    EXPECT_EQ(identifiers(booksellers), QStringList({"modul_favorite_bookseller", "modul_sortiment"}))
        << "the category header goes without favourite categories";
    // A favourite bookseller is a reviews module whose reviewer id is the favourite's parameter,
    // here "1". Its own type tells it from an ordinary reviews module, and its flat JSON leaves it
    // without sub-elements.
    const auto bookseller = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(booksellers[0]);
    ASSERT_TRUE(bookseller);
    EXPECT_EQ(bookseller->reviewerId(), "1");
    EXPECT_EQ(bookseller->type(), MZRInspirationModuleTypeFavoriteBookseller);
    EXPECT_TRUE(bookseller->subElements().empty());
    EXPECT_TRUE(bookseller->isFavoritesModule());

    // Builds everything anew on each call, because the header's title and image are settled while
    // the configuration is built; an older header would not pick up a later change.
    auto categories = [] {
        return MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("c", withFavoriteModules(MZRFavoriteTypeCategory, 1))
            ->modules();
    };
    auto header = categories()[0];
    EXPECT_EQ(header->identifier(), "group_categories");
    EXPECT_FALSE(header->isFavoritesModule());
    EXPECT_EQ(header->title(), "JSON");
    EXPECT_FALSE(header->image().isValid()) << "undecorated until the user changed favourites";
    EXPECT_EQ(categories()[1]->shopType(), 1u);
    EXPECT_EQ(categories()[1]->type(), MZRInspirationModuleTypeArticles);

    // An answer that repeats the header loses every copy of it.
    QJsonArray twice = withFavoriteModules(MZRFavoriteTypeBookseller, 1);
    twice.append(QJsonObject{{"identifier", "group_categories"}, {"type", "weather"}, {"title", "again"}});
    EXPECT_EQ(identifiers(MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("c", twice)->modules()),
              QStringList({"modul_favorite_bookseller", "modul_sortiment"}));

    // Nothing like this is stored, but a removal raises the change flag even so. That alone
    // switches the header to the localised title and the heart image, with the list itself
    // unchanged.
    favorites.mzr_removeFavorite(MZRFavorite::favoriteWithType(1, "x", 0, "0"));
    header = categories()[0];
    EXPECT_EQ(header->title(), "Meine Kategorien");
    EXPECT_EQ(header->image().toString(), "fav_heart");
}

TEST_F(Inspiration, AFirstStartSeedsTheDefaultFavorites)
{
    // The store is empty and the flag is down, which is what lets the defaults in: five categories
    // and one bookseller.
    const QJsonArray merged = insertFavoritesFromStorage(favorites, books());
    EXPECT_EQ(favorites.mzr_favoritesOfType(MZRFavoriteTypeCategory).size(), 5u);
    EXPECT_EQ(favorites.mzr_favoritesOfType(MZRFavoriteTypeBookseller).size(), 1u) << "each placeholder its own type";
    // Seeding must not count as a change by the user, or the header would be decorated on the very
    // first start.
    EXPECT_FALSE(favorites.mzr_userChangedFavorites());

    const auto modules = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier("inspiration_buch", merged)
                             ->modules();
    QStringList shown;
    for (const auto& module : modules)
        if (module->identifier() == "modul_favorite_category")
            shown << module->subElements()[0]->title();
    // Favourites added at one instant read back in reverse, so the defaults' own order is not a
    // matter of course and is checked here.
    EXPECT_EQ(shown, QStringList({"Romane", "Sachbuch", "eBook-Romane"})) << "the first three, in their order";
    // Skips the two modules ahead of the placeholders. Five categories are stored and three shown,
    // so the entry to all favourites follows them.
    EXPECT_EQ(identifiers(modules).mid(2, 6),
              QStringList({"modul_favorite_bookseller", "group_categories", "modul_favorite_category",
                           "modul_favorite_category", "modul_favorite_category", "all_favorites_category"}));
}

TEST_F(Inspiration, APlaceholderSeedsOnlyTheDefaultsOfItsOwnType)
{
    // The categories' defaults with a bookseller, one of no type and one of an unknown type
    // among them: a bookseller seeded there would appear under the booksellers' placeholder
    // only on the next start.
    const auto favorite = [](const char* type, int id) {
        QJsonObject object{{"shopType", "books"}, {"subElements", QJsonArray{QJsonObject{{"navigationsId", id}, {"title", "T"}}}}};
        // An empty type leaves the key out altogether, which gives the default without a type.
        if (*type)
            object.insert("type", type);
        return object;
    };
    // The bookseller placeholder has no defaults and stands first. Of the four defaults behind the
    // category placeholder only number 2, of type "articles", fits its kind.
    const QJsonArray modules{
        QJsonObject{{"type", "placeholder"}, {"identifier", "modul_favorite_bookseller"}},
        QJsonObject{{"type", "placeholder"},
                    {"identifier", "modul_favorite_category"},
                    {"defaults", QJsonArray{favorite("bookseller", 1), favorite("articles", 2), favorite("", 3), favorite("other", 4)}}}};
    const QJsonArray first = insertFavoritesFromStorage(favorites, modules);
    EXPECT_EQ(identifiers(first), QStringList({"modul_favorite_category"}));
    ASSERT_EQ(favorites.mzr_favorites().size(), 1u);
    EXPECT_EQ(favorites.mzr_favorites()[0]->type(), MZRFavoriteTypeCategory);
    // The second run finds the store already filled and reads it instead of seeding. The results
    // agree only if the first run stored nothing that it did not show.
    EXPECT_EQ(insertFavoritesFromStorage(favorites, modules), first) << "the next start shows the same";

    // A kind's placeholder ahead of the one whose defaults seed it shows the seeded too.
    favorites.mzr_resetAllFavorites();
    // The first placeholder has no defaults, the second brings bookseller 5. Both show it, so the
    // seeding has to be finished before any placeholder is replaced.
    const QJsonArray twice{modules[0], QJsonObject{{"type", "placeholder"},
                                                   {"identifier", "modul_favorite_bookseller"},
                                                   {"defaults", QJsonArray{favorite("bookseller", 5)}}}};
    const QJsonArray seeded = insertFavoritesFromStorage(favorites, twice);
    EXPECT_EQ(identifiers(seeded), QStringList({"modul_favorite_bookseller", "modul_favorite_bookseller"}));
    EXPECT_EQ(insertFavoritesFromStorage(favorites, twice), seeded) << "the next start shows the same";
}

TEST_F(Inspiration, AfterAUserChangeNothingIsSeeded)
{
    // Raises the change flag. From then on the defaults stay out for categories as well, although
    // none is stored: an empty kind may be what the user wants.
    favorites.mzr_addFavorite(MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, "Eigene", 0, "8"));
    const QJsonArray merged = insertFavoritesFromStorage(favorites, books());
    EXPECT_EQ(favorites.mzr_favorites().size(), 1u);
    // The header and the weather module are still present, because this step deals with
    // placeholders alone; dropping them is left to the configuration.
    EXPECT_EQ(identifiers(merged).mid(0, 5),
              QStringList({"modul_bestseller", "modul_recommendations", "modul_favorite_bookseller", "group_categories",
                           "modul_wetter"}))
        << "the user's bookseller in place of its placeholder, the empty category placeholder removed";

    const QJsonValue response = insertFavoritesIntoInspirationRawData(modeltest::fixture("inspiration.json"));
    // Favourites go into the book page; the ebook page comes back as it was.
    EXPECT_EQ(response.toObject().value("inspiration_ebook"), modeltest::fixtureObject("inspiration.json").value("inspiration_ebook"));
    // An undefined response stays undefined and does not turn into an empty page.
    EXPECT_TRUE(insertFavoritesIntoInspirationRawData(QJsonValue(QJsonValue::Undefined)).isUndefined());
}

TEST_F(Inspiration, LoadingTheReviewer)
{
    bool fail = false;
    auto previous = MZRModelEnvironment::setReviewerProvider(
        [&fail](const QString& id, MZRModelEnvironment::ReviewerCompletion completion) {
            // Answers later from the main queue, so loading returns before the result is there.
            // The block copies its captures, since id is a reference that may be gone by then.
            platform::dispatchMainAsync([=] {
                if (fail)
                    return completion(nullptr, {}, platform::Error("kMZRBackendServiceErrorDomain", 1));
                auto reviewer = std::make_shared<MZRReviewer>();
                reviewer->setReviewerId(id);
                completion(reviewer, {MZRShopArticle::createWithArticleId(1001, {}, {}, "A")}, {});
            });
        });
    auto module = MZRInspirationModuleReviews::mzr_objectWithJSONDictionary({{"reviewerId", "77"}, {"type", "reviews"}});
    // The same module is used twice, success first. The failing round thereby also shows that the
    // reviewer and article of the earlier load are cleared.
    for (bool failing : {false, true}) {
        fail = failing;
        bool done = false;
        std::shared_ptr<MZRReviewer> answered;
        platform::Error answeredError;
        module->loadReviewerWithCompletion([&](const auto& reviewer, const auto&, const platform::Error& error) {
            answered = reviewer;
            answeredError = error;
            done = true;
        });
        // Runs the main queue until the completion has been called; without it the posted answer
        // would never arrive.
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
        EXPECT_EQ(bool(module->reviewer()), !failing);
        EXPECT_EQ(module->reviewedArticles().size(), failing ? 0u : 1u);
        // The caller receives the same reviewer object that the module now holds, or null in both
        // places.
        EXPECT_EQ(answered, module->reviewer());
        // The caller tells a bookseller that is gone from a failure by the error.
        EXPECT_EQ(bool(answeredError), failing);
        EXPECT_EQ(answeredError.code(), failing ? 1 : 0);
    }
    // The provider refers to the local variable fail and is shared by the process, so it must not
    // outlast this test.
    MZRModelEnvironment::setReviewerProvider(previous);
}
