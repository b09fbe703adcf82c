/*
 * Checks how the filter groups in an article list's answer become filters with their values,
 * either attached to a shop category or on their own for a search. The fixture first installs
 * settings with blacklists and then creates the category tree, because tests look categories up by
 * id and feed them the same sample answer. Besides names and values the tests follow the objects'
 * lifetime, counting what the object store holds after answers are replaced, fail or come without
 * filters.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRShopCategory.h"

#include <gtest/gtest.h>

namespace {

QStringList parameterNames(const std::vector<std::shared_ptr<MZRFilter>>& filters)
{
    QStringList names;
    for (const auto& filter : filters)
        names << filter->parameterName();
    return names;
}

QStringList elementNames(const std::vector<std::shared_ptr<MZRFilterElement>>& elements)
{
    QStringList names;
    for (const auto& element : elements)
        names << element->name();
    return names;
}

class Filters : public ::testing::Test {
protected:
    // Runs after home, environment and store below are built. Category 100 gets a blacklist of its
    // own, while 201 falls back to the default one.
    Filters()
    {
        environment.setApplicationSettings(modeltest::bootstrapSettings(R"({"categoryMapping": {
            "categories": [{"categoryId": 100, "filterBlacklist": ["P2"]}],
            "defaultCategoryInfo": {"filterBlacklist": ["VERLAG", "P2"]}}})"));
        MZRShopCategory::createShopCategoriesWithDictionary(modeltest::fixtureObject("navigation-tree.json"));
    }
    QJsonObject asn() const { return modeltest::fixtureObject("navigation-articles.json").value("asn").toObject(); }
    std::shared_ptr<MZRShopCategory> category(const QString& id) { return MZRShopCategory::findCategoryWithID(id); }

    testsupport::TemporaryHome home;
    modeltest::ModelEnvironment environment;
    modeltest::ObjectStore store;
};

} // namespace

TEST_F(Filters, GroupsOfACategoryListAnswer)
{
    // The default blacklist is compared with the backend's raw names. The price group is called P2
    // only after rewriting, as its values still saying PREIS show, so the "P2" entry does not
    // remove it.
    const auto ebooks = category("201");
    ebooks->updateWithFiltersJSON(asn());
    const auto filters = ebooks->filters();
    EXPECT_EQ(parameterNames(filters), QStringList({"P2", "KATEGORIEN", "SPRACHE"}))
        << "category groups and the default blacklist's raw names are dropped; \"P2\" there matches nothing";

    const auto& price = *filters[0];
    EXPECT_EQ(price.name(), "Preis");
    EXPECT_EQ(price.category(), ebooks);
    EXPECT_EQ(elementNames(price.elements()), QStringList({"bis 10 EUR", "10 bis 20 EUR", QStringLiteral("\u00fcber 20 EUR")}));
    const auto& applied = *price.elements()[0];
    EXPECT_TRUE(applied.activeValue()) << "listed as applied, whatever \"aktiv\" says";
    EXPECT_EQ(applied.parameterName(), "PREIS") << "values keep the backend's parameter";
    EXPECT_EQ(applied.parameterValue(), "0-10");
    EXPECT_EQ(applied.hitsValue(), 12);
    // Filter and value point at each other; a value must lead back to the very filter that lists
    // it.
    EXPECT_EQ(applied.filter().get(), &price);

    EXPECT_EQ(elementNames(filters[1]->elements()), QStringList({"Romane", "Sachbuch"}))
        << "the applied values of the category group are not created";
    EXPECT_TRUE(filters[1]->activeElements().empty());
    EXPECT_EQ(elementNames(filters[2]->activeElements()), QStringList({"Englisch"}));
}

TEST_F(Filters, TheMainCategorysBlacklistSeesTheRewrittenName)
{
    // Here "P2" does remove the price group: a main category's own list is compared after the
    // rewriting, the default list before it. 101 gives the same result as 100.
    for (const char* id : {"100", "101"}) {
        category(id)->updateWithFiltersJSON(asn());
        EXPECT_EQ(parameterNames(category(id)->filters()), QStringList({"KATEGORIEN", "SPRACHE"})) << id;
    }
}

TEST_F(Filters, SearchFiltersKeepCategoryGroups)
{
    // With true for a search, the group filterKATEGORIEN_100 survives, which a category's list
    // drops. These filters belong to no category.
    const auto filters = MZRFilter::parseFiltersJSON(asn(), store.context(), true);
    EXPECT_EQ(parameterNames(filters), QStringList({"P2", "KATEGORIEN", "filterKATEGORIEN_100", "SPRACHE"}));
    EXPECT_FALSE(filters[0]->category());
    EXPECT_TRUE(MZRFilter::parseFiltersJSON(QJsonValue(), store.context(), true).empty());
}

TEST_F(Filters, EachAnswerReplacesTheFiltersWithoutPilingUp)
{
    const auto ebooks = category("201");
    ebooks->updateWithFiltersJSON(asn());
    const auto first = ebooks->filters();
    // Counted after the first answer; four more follow, and equal counts mean that each replaced
    // its predecessor in the store, values included.
    const std::size_t filterCount = store.context().countForEntityForName("MZRFilter");
    const std::size_t elementCount = store.context().countForEntityForName("MZRFilterElement");
    for (int page = 2; page <= 5; ++page)
        ebooks->updateWithFiltersJSON(asn());
    EXPECT_EQ(store.context().countForEntityForName("MZRFilter"), filterCount);
    EXPECT_EQ(store.context().countForEntityForName("MZRFilterElement"), elementCount);
    EXPECT_TRUE(first[0]->isDeleted());
    // Whoever still holds a replaced filter sees it marked as deleted but can read its three price
    // values.
    EXPECT_EQ(first[0]->elements().size(), 3u) << "a replaced filter still reads as it was";
}

TEST_F(Filters, AFailedPageAndAnAnswerWithoutFiltersClearThem)
{
    const auto ebooks = category("201");
    // The empty optional stands for a failed page, the empty object for an answer that lists no
    // filters.
    for (const std::optional<QJsonObject>& answer : {std::optional<QJsonObject>(), std::optional(QJsonObject())}) {
        // Filled anew in both rounds, otherwise the second would find nothing left to clear.
        ebooks->updateWithFiltersJSON(asn());
        ASSERT_FALSE(ebooks->filters().empty());
        const auto shown = ebooks->filters();
        ebooks->updateWithFiltersJSON(answer);
        EXPECT_TRUE(ebooks->filters().empty()) << (answer ? "no filters" : "failed");
        EXPECT_TRUE(shown[0]->isDeleted());
        EXPECT_EQ(store.context().countForEntityForName("MZRFilterElement"), 0u);
    }

    // Shares the id of a real category, yet an answer that gives that category three filters
    // leaves the dummy without any.
    const auto dummy = MZRShopCategoryDummy::initWithId("201");
    dummy->updateWithFiltersJSON(asn());
    EXPECT_TRUE(dummy->filters().empty()) << "nothing is stored on a dummy";
}
