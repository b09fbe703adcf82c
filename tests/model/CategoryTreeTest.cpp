/*
 * Checks the shop category tree from its building out of a navigation document to its deletion:
 * which nodes become categories, how lazy loading replaces children, how lookups, shop types and
 * sorting behave, and how a JSON node maps onto a category's attributes. Most tests build the
 * fixture tree first, then look records up by id and compare lists of ids. The records live in the
 * fixture's object store, while the ids of the root and the bestseller root are kept in user
 * defaults, so a stored id can outlast the record it names.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRFilter.h"
#include "MZRShopCategory.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Turns categories into their ids in the order given, so that one comparison checks membership and
// order together.
QStringList ids(const std::vector<std::shared_ptr<MZRShopCategory>>& categories)
{
    QStringList list;
    for (const auto& category : categories)
        list << category->categoryId();
    return list;
}

// Building the tree is a separate step, not part of construction, because some tests need an empty
// store or a changed document first. The count is taken from the store and so covers the records
// of all levels, not just those reachable from one category.
class CategoryTree : public ::testing::Test {
protected:
    void build() { MZRShopCategory::createShopCategoriesWithDictionary(modeltest::fixtureObject("navigation-tree.json")); }
    std::shared_ptr<MZRShopCategory> category(const QString& id) { return MZRShopCategory::findCategoryWithID(id); }
    std::size_t categoryCount() const { return store.context().countForEntityForName("MZRShopCategory"); }

    testsupport::TemporaryHome home;
    modeltest::ModelEnvironment environment;
    modeltest::ObjectStore store;
};

} // namespace

TEST_F(CategoryTree, RebuildFromANavigationDocument)
{
    build();
    const auto root = MZRShopCategory::rootCategory();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->categoryId(), "1");
    // The root's id is also written to user defaults, under a key whose spelling must match
    // exactly.
    EXPECT_EQ(home.defaults().stringForKey("kMZRRootCategoryPeverencesKey"), "1");
    EXPECT_TRUE(root->subCategoriesCached());
    EXPECT_EQ(ids(root->subCategories()), QStringList({"100", "200"}))
        << "headers in order; one without id, an empty one and a non-header child are not in the tree";
    EXPECT_FALSE(category("400"));
    EXPECT_FALSE(category("301"));
    EXPECT_FALSE(category("600"));

    const auto books = category("100");
    EXPECT_EQ(books->name(), QStringLiteral("B\u00fccher"));
    EXPECT_EQ(ids(books->subCategories()), QStringList({"101", "102", "103"}))
        << "the categories node's children, whatever their own flag";
    EXPECT_EQ(books->filterId(), "4711");
    EXPECT_TRUE(books->subCategoriesCached());
    EXPECT_EQ(ids(books->editorialCategories()), QStringList({"110"}));
    EXPECT_EQ(ids(category("110")->editorialCategories()), QStringList({"111"}));
    EXPECT_TRUE(category("101")->subCategories().empty()) << "one level below a main category";
    EXPECT_FALSE(category("199")) << "the walk stops at the categories node";

    const auto bestseller = MZRShopCategory::bestsellerRootCategory();
    ASSERT_TRUE(bestseller);
    EXPECT_EQ(bestseller->categoryId(), "900");
    EXPECT_FALSE(bestseller->parentCategory());
    EXPECT_EQ(home.defaults().stringForKey("kMZRBestsellerRootCategoryPeverencesKey"), "900");
    EXPECT_EQ(ids(bestseller->subCategories()), QStringList({"901", "902"}));

    EXPECT_EQ(ids(root->editorialCategories()), QStringList({"500"}));
    EXPECT_EQ(ids(category("500")->editorialCategories()), QStringList({"510"}));
    EXPECT_EQ(ids(category("510")->editorialCategories()), QStringList({"511"})) << "editorial subtree at full depth";
    EXPECT_TRUE(category("500")->editorialCategoriesCached());
    // The flag follows the last child of the node, not whether there are children: 510 has the
    // editorial child 511 and still counts as not cached.
    EXPECT_FALSE(category("510")->editorialCategoriesCached()) << "its last child is a category";
}

TEST_F(CategoryTree, ARebuildLeavesNothingOfTheOldTree)
{
    build();
    const std::size_t count = categoryCount();
    // Holding the old record across the second build keeps the object alive, so it can be asked
    // whether it was deleted and be told apart from the new record with the same id.
    const auto oldBooks = category("100");
    ASSERT_TRUE(oldBooks);
    build();
    EXPECT_EQ(categoryCount(), count);
    EXPECT_TRUE(oldBooks->isDeleted());
    EXPECT_NE(category("100"), oldBooks);
    ASSERT_TRUE(MZRShopCategory::rootCategory());
    EXPECT_FALSE(MZRShopCategory::rootCategory()->isDeleted());

    QJsonObject withoutBestseller = modeltest::fixtureObject("navigation-tree.json");
    QJsonArray children = withoutBestseller.value("subElemente").toArray();
    // Qt's JSON types are values, so the array taken out is a copy and has to be inserted again
    // before the document changes. Position 4 holds the bestseller node.
    children.removeAt(4);
    withoutBestseller.insert("subElemente", children);
    MZRShopCategory::createShopCategoriesWithDictionary(withoutBestseller);
    // The stored id is left at "900" by a document without that node, so the root getter has to
    // cope with an id that matches no record.
    EXPECT_EQ(home.defaults().stringForKey("kMZRBestsellerRootCategoryPeverencesKey"), "900") << "the key stays";
    EXPECT_FALSE(MZRShopCategory::bestsellerRootCategory()) << "but the old bestseller tree is gone";
}

// A shop whose tree never named a bestseller node has none, though the tree holds a node
// without an id (an editorial child may): the unset key is no id of it.
TEST_F(CategoryTree, WithoutAStoredBestsellerIdNoCategoryIsTheBestsellerRoot)
{
    QJsonObject document = modeltest::fixtureObject("navigation-tree.json");
    QJsonArray children = document.value("subElemente").toArray();
    // Taking out position 4 moves the next child into its place; the assertion below makes sure
    // that this really is the editorial node 500 before it is edited.
    children.removeAt(4);
    QJsonObject editorial = children.at(4).toObject();
    ASSERT_EQ(editorial.value("navigationsId").toString(), "500");
    QJsonArray editorialChildren = editorial.value("subElemente").toArray();
    // The added child has no id. An unset key reads as an empty string, and a lookup that treated
    // the two as equal would return this node as the bestseller root.
    editorialChildren.append(QJsonObject{{"bezeichnung", "Ohne Kennzahl"}, {"kategorie", false}});
    editorial.insert("subElemente", editorialChildren);
    children.replace(4, editorial);
    document.insert("subElemente", children);
    MZRShopCategory::createShopCategoriesWithDictionary(document);
    ASSERT_TRUE(MZRShopCategory::rootCategory());
    // The rest of the test means something only while the key is unset, hence the assertion ahead
    // of the lookup.
    ASSERT_TRUE(home.defaults().stringForKey("kMZRBestsellerRootCategoryPeverencesKey").isEmpty());
    EXPECT_FALSE(MZRShopCategory::bestsellerRootCategory());
}

TEST_F(CategoryTree, ADocumentThatIsNoObjectChangesNothing)
{
    build();
    const std::size_t count = categoryCount();
    // An array and a plain text stand for answers of the wrong type. The call must give up before
    // it deletes anything, since a rebuild otherwise clears the old tree.
    MZRShopCategory::createShopCategoriesWithDictionary(QJsonArray{1, 2});
    MZRShopCategory::createSubCategoriesForCategory(category("101"), QJsonValue("text"), false);
    EXPECT_EQ(categoryCount(), count);
    ASSERT_TRUE(MZRShopCategory::rootCategory());
    EXPECT_EQ(MZRShopCategory::rootCategory()->categoryId(), "1");
}

TEST_F(CategoryTree, LazyLoadOfSubcategories)
{
    build();
    const auto novels = category("101");
    const QJsonObject answer = modeltest::fixtureObject("navigation-subcategories.json");

    MZRShopCategory::createSubCategoriesForCategory(novels, answer, false);
    EXPECT_EQ(ids(novels->subCategories()), QStringList({"1011", "1012"}));
    EXPECT_EQ(ids(category("1011")->subCategories()), QStringList({"10111"})) << "every category level of the answer";
    EXPECT_FALSE(novels->subCategoriesCached()) << "the last child is no category";

    const std::size_t count = categoryCount();
    MZRShopCategory::createSubCategoriesForCategory(novels, answer, false);
    // The count stays equal because the children of the first load, with their own children, are
    // removed before the new ones are made; appending would raise it.
    EXPECT_EQ(categoryCount(), count) << "a second load replaces the first";

    struct Case {
        const char* what;
        QJsonArray children;
        bool cached;
    };
    QJsonArray lastIsCategory = answer.value("subElemente").toArray();
    // Dropping the last child, which is no category, leaves a category at the end, so the same
    // answer now sets the flag.
    lastIsCategory.removeLast();
    const Case cases[] = {
        {"last child a category", lastIsCategory, true},
        {"no children", QJsonArray(), false},
    };
    // The cases run on one category, in this order: the first sets the flag to true, so the second
    // also shows that an empty list turns it back to false.
    for (const Case& c : cases) {
        QJsonObject node = answer;
        node.insert("subElemente", c.children);
        MZRShopCategory::createSubCategoriesForCategory(novels, node, false);
        EXPECT_EQ(novels->subCategoriesCached(), c.cached) << c.what;
    }

    const auto withoutId = MZRShopCategory::categoryWithIdAndName(QVariant(), "Ohne");
    // The flag is set beforehand because this answer would turn it to false, as it did for the
    // category above. Finding it still true shows that the call returned before any write.
    withoutId->setSubCategoriesCached(true);
    MZRShopCategory::createSubCategoriesForCategory(withoutId, answer, false);
    EXPECT_TRUE(withoutId->subCategories().empty());
    EXPECT_TRUE(withoutId->subCategoriesCached()) << "a category without id is not touched at all";
}

TEST_F(CategoryTree, MainCategoryAndShopType)
{
    build();
    struct Case {
        const char* id;
        const char* main; // "" for none
    };
    // A main category is its own main category, and deeper ones climb to it: 111 goes over 110 to
    // 100, and 511 over 510 to 500. The root has none, nor do the bestseller root and its child.
    const Case cases[] = {{"1", ""},     {"100", "100"}, {"101", "100"}, {"111", "100"},
                          {"511", "500"}, {"900", ""},    {"901", ""}};
    for (const Case& c : cases) {
        const auto main = category(c.id)->mainCategory();
        // A null QString compares equal to an empty one, so a missing main category matches the ""
        // in the table.
        EXPECT_EQ(main ? main->categoryId() : QString(), QString(c.main)) << c.id;
    }
    EXPECT_EQ(MZRShopCategory::rootParentCategory(category("111"))->categoryId(), "100");
    // This climb ends at the top of the bestseller tree, whereas the main category of a node there
    // is none.
    EXPECT_EQ(MZRShopCategory::rootParentCategory(category("902"))->categoryId(), "900");

    environment.setApplicationSettings(modeltest::bootstrapSettings(R"({"categoryMapping": {
        "categories": [{"categoryId": 100, "shopType": "ebooks"}],
        "defaultCategoryInfo": {"shopType": "audioBooks"}}})"));
    // The mapping names only 100, so 101 gets its type through its main category. 201 belongs to
    // another branch and takes the default entry.
    EXPECT_EQ(category("101")->shopType(), MZRShopTypeEBooks) << "the main category's entry";
    EXPECT_EQ(category("201")->shopType(), MZRShopTypeAudioBooks) << "the default entry";
    EXPECT_EQ(category("901")->shopType(), MZRShopTypeAudioBooks) << "no main category: the default entry";
    // A forced type goes ahead of the mapping, which would still give e-books here.
    category("101")->setForcedShopType(MZRShopTypeMovies);
    EXPECT_EQ(category("101")->shopType(), MZRShopTypeMovies);

    environment.setApplicationSettings(
        modeltest::bootstrapSettings(R"({"categoryMapping": {"categories": [], "defaultCategoryInfo": {}}})"));
    EXPECT_EQ(category("201")->shopType(), MZRShopTypeToys) << "nothing mapped is toys, not books";
}

TEST_F(CategoryTree, ACategoryMadeByIdStaysOutOfTheTreeAndGoesWhenReleased)
{
    build();
    const std::size_t count = categoryCount();
    // The id is deliberately one that the tree already holds, so the checks can show that the new
    // object neither replaces the record in lookups nor adds to the count.
    auto made = MZRShopCategory::categoryWithIdAndName(100, "Aus der Inspiration");
    made->setForcedShopType(MZRShopTypeBooks);
    EXPECT_EQ(made->categoryId(), "100");
    EXPECT_EQ(MZRShopCategory::findCategoryWithID("100"), category("100"));
    EXPECT_NE(MZRShopCategory::findCategoryWithID("100"), made) << "lookups find the tree's record";
    EXPECT_EQ(categoryCount(), count);

    made->updateWithFiltersJSON(modeltest::fixtureObject("navigation-articles.json").value("asn").toObject());
    ASSERT_FALSE(made->filters().empty());
    // Weak pointers watch without owning. After the reset they expire only if nothing else, such
    // as the store, holds the category or its filter.
    std::weak_ptr<MZRShopCategory> watchCategory = made;
    std::weak_ptr<MZRFilter> watchFilter = made->filters().front();
    made.reset();
    EXPECT_TRUE(watchCategory.expired());
    EXPECT_TRUE(watchFilter.expired()) << "its filters go with it";
}

TEST_F(CategoryTree, IdentityOrderAndEmptyRelationships)
{
    build();
    EXPECT_FALSE(category("101")->isEqualToCategory(nullptr));
    // Equality goes by id: the other object is a different instance with the name "x" and still
    // counts as equal.
    EXPECT_TRUE(category("100")->isEqualToCategory(MZRShopCategory::categoryWithIdAndName(100, "x").get()));
    EXPECT_TRUE(category("102")->sortedSubCategories().empty());
    // The sorted list differs from the document order 101, 102, 103 checked in the rebuild test,
    // so it can't pass by returning the children as stored.
    EXPECT_EQ(ids(category("100")->sortedSubCategories()), QStringList({"102", "101", "103"}));
    EXPECT_EQ(MZRShopCategoryDummy::initWithId("42")->categoryId(), "42");
}

// Names sort as in the app's language, also on a machine whose locale is C: umlauts in their
// alphabetical place, not after "Z".
TEST_F(CategoryTree, SubcategoriesSortAsTheAppsLanguageDoesOnAMachineWithTheCLocale)
{
    build();
    const auto novels = category("101");
    QJsonArray children;
    // Sorted by code point these would come out as Zeitschriften, bücher, Ärzte, Übersetzungen,
    // that is 9001, 9003, 9002, 9004. The expected order differs from that and from the order of
    // insertion.
    for (const auto& [id, name] : {std::pair{"9001", "Zeitschriften"}, std::pair{"9002", "Ärzte"}, std::pair{"9003", "bücher"},
                                   std::pair{"9004", "Übersetzungen"}})
        children.append(QJsonObject{{"navigationsId", id}, {"bezeichnung", name}, {"kategorie", true}});
    MZRShopCategory::createSubCategoriesForCategory(
        novels, QJsonObject{{"navigationsId", "101"}, {"bezeichnung", "Romane"}, {"kategorie", true}, {"subElemente", children}}, false);
    // A default-constructed QLocale is a copy of the current default. The default applies to the
    // whole process, so it is restored right after sorting and before the check.
    const QLocale machine;
    QLocale::setDefault(QLocale::c());
    const QStringList sorted = ids(novels->sortedSubCategories());
    QLocale::setDefault(machine);
    EXPECT_EQ(sorted, QStringList({"9002", "9003", "9004", "9001"}));
}

TEST_F(CategoryTree, DeleteAllSavesOnlyWhenThereWasSomething)
{
    int saves = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &saves, platform::store::ManagedObjectContextDidSaveNotification, [&saves](const auto&) { ++saves; });
    // The store is still empty here, so deleting must post no save notification.
    MZRShopCategory::mzr_deleteAllEntities();
    EXPECT_EQ(saves, 0);
    build();
    EXPECT_EQ(MZRShopCategory::mzr_allEntities().size(), categoryCount());
    MZRShopCategory::mzr_deleteAllEntities();
    // The counter isn't reset after the first check, so this one save covers building and deleting
    // together.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(categoryCount(), 0u);
    EXPECT_FALSE(MZRShopCategory::rootCategory());
}

TEST_F(CategoryTree, ANodeMapsByTheMappingRulesAlsoIntoACategoryWithValues)
{
    // Each node goes into a category that has every value already, once with the
    // category's own rules only and once with one more rule that names no key of the
    // node: both must give what the rules say.
    struct Case {
        // The last four fields are the expected values after mapping. Every category starts with
        // "alt", "Alt", "f" and 7, so finding one of these means that the node left that attribute
        // alone.
        const char* node;
        const char* categoryId;
        const char* name;
        const char* filterId;
        int total;
    };
    // Ids are turned into text: 101 gives "101", false gives "0" and [1,2] its JSON form, while
    // null, an empty array and blank text change nothing. Names and filter ids accept text only,
    // so 42 or 3 is passed over. If both keys are present, "categoryId" wins over "navigationsId"
    // and "name" over "bezeichnung", but a blank or unfit value doesn't displace the other: "7"
    // with "  " stays "7". A total of 0 is written, true becomes 1, and the text "12" is ignored.
    const Case cases[] = {
        {R"({"navigationsId":"101","bezeichnung":"Krimis","kategorie":true,"subElemente":[{}]})", "101", "Krimis", "f", 7},
        {R"({"navigationsId":101})", "101", "Alt", "f", 7},
        {R"({"navigationsId":1.5,"bezeichnung":"x"})", "1.5", "x", "f", 7},
        {R"({"navigationsId":false})", "0", "Alt", "f", 7},
        {R"({"navigationsId":[1,2]})", "[1,2]", "Alt", "f", 7},
        {R"({"navigationsId":[],"bezeichnung":" \n"})", "alt", "Alt", "f", 7},
        {R"({"navigationsId":null,"bezeichnung":""})", "alt", "Alt", "f", 7},
        {R"({"bezeichnung":42,"header":true,"kennung":"a-b"})", "alt", "Alt", "f", 7},
        {R"({"navigationsId":"7","categoryId":"8","bezeichnung":"A","name":"B"})", "8", "B", "f", 7},
        {R"({"navigationsId":"7","categoryId":"  ","name":5})", "7", "Alt", "f", 7},
        {R"({"filterId":"4711","totalNumberOfArticles":0})", "alt", "Alt", "4711", 0},
        {R"({"totalNumberOfArticles":"12","filterId":3})", "alt", "Alt", "f", 7},
        {R"({"totalNumberOfArticles":true})", "alt", "Alt", "f", 1},
    };
    for (const Case& c : cases) {
        const QJsonObject node = QJsonDocument::fromJson(c.node).object();
        for (const bool ownRulesOnly : {true, false}) {
            // A new record for each pass keeps values written by one case from showing up in the
            // next.
            const auto category = store.context().insertNewObject<MZRShopCategory>();
            category->setCategoryId("alt");
            category->setName("Alt");
            category->setFilterId("f");
            category->setTotalNumberOfArticlesValue(7);
            MZRJSONMappingConfiguration configuration;
            if (!ownRulesOnly)
                configuration.setMappingForAttributeKeyPath("nichtImKnoten", [](auto&, const auto&, const auto&) {});
            category->mzr_updatePropertiesWithJSONDictionary(node, configuration);

            // The message carries the node and the pass, since the same expectations run twice for
            // each row and a bare failure wouldn't say which one broke.
            const QString what = QStringLiteral("%1, %2").arg(c.node, ownRulesOnly ? "own rules" : "one more rule");
            EXPECT_EQ(category->categoryId(), c.categoryId) << qPrintable(what);
            EXPECT_EQ(category->name(), c.name) << qPrintable(what);
            EXPECT_EQ(category->filterId(), c.filterId) << qPrintable(what);
            EXPECT_EQ(category->totalNumberOfArticlesValue(), c.total) << qPrintable(what);
        }
    }
}
