/*
 * Exercises sort options and paging data, both parsed from JSON fixtures, and the way the chosen
 * sort option is saved and found again. The sort tests that touch settings each create a temporary
 * home and a model environment first, then go through the static functions of MZRSortOption. The
 * category choice is looked up in the settings, with the first bootstrap option as the fallback.
 * The paging tests compare the two factories, which differ in how they report the number of pages.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRPagingInfo.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"

#include <gtest/gtest.h>

namespace {

QStringList parameterValues(const std::vector<std::shared_ptr<MZRSortOption>>& options)
{
    QStringList values;
    for (const auto& option : options)
        values.append(option->parameterValue());
    return values;
}

} // namespace

TEST(SortOption, OptionsOfAListAnswer)
{
    const auto options = MZRSortOption::parseSortOptionsJSON(
        modeltest::fixtureObject("navigation-articles.json").value("sortieroptionen").toObject());
    EXPECT_EQ(parameterValues(options),
              (QStringList{"Verkaufsrang_asc", "Preis_asc", "Preis_desc", "Erscheinungsdatum_desc"}));
    EXPECT_EQ(options[0]->name(), "Beliebtheit");
    EXPECT_TRUE(options[0]->active());
    EXPECT_FALSE(options[1]->active());
}

TEST(SortOption, FreshInstallationUsesTheRegisteredChoices)
{
    testsupport::TemporaryHome home;
    // The second argument supplies the translation. The key is "search_option_" followed by the
    // parameter value, so "Verkaufsrang_asc" gets the name "Beliebtheit".
    modeltest::ModelEnvironment environment({}, {{"search_option_Verkaufsrang_asc", "Beliebtheit"}});
    // No choice has been saved here; the options found below come from these registered defaults.
    MZRUserSettings::registerDefaultSettings(home.defaults(), {});
    const auto category = MZRSortOption::activeSortOptionCategory();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->parameterValue(), "Verkaufsrang_asc");
    EXPECT_EQ(category->name(), "Beliebtheit");
    // The option returned as the active one need not carry the active flag; here it is the choice
    // from the settings with the flag unset.
    EXPECT_FALSE(category->active());
    const auto search = MZRSortOption::activeSortOptionSearch();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->parameterValue(), "BestesErgebnis_desc");
    EXPECT_EQ(search->name(), "search_option_BestesErgebnis_desc") << "without a translation the key is the name";
}

TEST(SortOption, WithoutAStoredChoiceTheBootstrapsFirstOptionAnswers)
{
    testsupport::TemporaryHome home;
    modeltest::ModelEnvironment environment;
    // With neither registered defaults nor bootstrap options there is nothing to fall back on, so
    // callers must expect a null result.
    EXPECT_FALSE(MZRSortOption::activeSortOptionCategory());
    const auto bootstrap = std::vector{MZRSortOption::initSortOptionWithParameterValue("Titel_asc"),
                                       MZRSortOption::initSortOptionWithParameterValue("Preis_asc")};
    MZRModelEnvironment::setBootstrapSortOptionsProvider([bootstrap] { return bootstrap; });
    // This compares pointers: the provider's vector copy still shares its options, and the very
    // same object must come back, not an equal one.
    EXPECT_EQ(MZRSortOption::activeSortOptionCategory(), bootstrap[0]);

    // The call is made for its side effect as well: it sets the flag on the first option, which is
    // visible through the local vector too.
    const auto preselection = MZRSortOption::preselectionSearchSortOptions();
    EXPECT_TRUE(bootstrap[0]->active()) << "the shared first option keeps the flag";
    EXPECT_EQ(preselection.size(), 2u);
}

TEST(SortOption, SearchKeepsTheFirstActiveOptionOfAnAnswer)
{
    testsupport::TemporaryHome home;
    modeltest::ModelEnvironment environment;
    auto option = [](const char* value, bool active) {
        auto o = MZRSortOption::initSortOptionWithParameterValue(value);
        o->setActive(active);
        return o;
    };
    // Without an active option in the answer nothing is stored, so the identifier is still empty
    // in the fresh home.
    MZRSortOption::saveActiveSortOptionFromASN({option("A", false), option("B", false)});
    EXPECT_TRUE(MZRUserSettings().activeSortOptionIdentifierSearch().isEmpty());
    // B and C are both flagged; the earlier one, B, is stored.
    MZRSortOption::saveActiveSortOptionFromASN({option("A", false), option("B", true), option("C", true)});
    EXPECT_EQ(MZRUserSettings().activeSortOptionIdentifierSearch(), "B");
    // The category choice is set by identifier, and "Preis_desc" is found again although this test
    // supplies no list containing it.
    MZRSortOption::setActiveSortOptionInCategoryWithIdentifier("Preis_desc");
    EXPECT_EQ(MZRSortOption::activeSortOptionCategory()->parameterValue(), "Preis_desc");
}

TEST(PagingInfo, ArticleListPaging)
{
    const auto paging = MZRPagingInfo::pagingInfoWithSortimentPagingDictionary(
        modeltest::fixtureObject("navigation-articles.json").value("paginierung").toObject());
    EXPECT_EQ(paging->currentPage(), 2);
    EXPECT_EQ(paging->pageSize(), 20);
    EXPECT_TRUE(paging->isNextPageAvailable());
    EXPECT_EQ(paging->totalNumberOfPages(), 5);
    EXPECT_EQ(paging->totalNumberOfItems(), 0) << "until the service sets the total";

    // An empty dictionary still yields a paging object, with zeros and no next page.
    const auto empty = MZRPagingInfo::pagingInfoWithSortimentPagingDictionary({});
    EXPECT_EQ(empty->currentPage(), 0);
    EXPECT_FALSE(empty->isNextPageAvailable());
    EXPECT_EQ(empty->totalNumberOfPages(), 0);
}

TEST(PagingInfo, ReviewsPagingHasNoPageCount)
{
    const QJsonObject reviewer = modeltest::fixtureObject("reviewer.json");
    const auto paging = MZRPagingInfo::pagingInfoWithReviewsPagingDictionary(
        reviewer.value("bewertungen").toObject().value("paging").toObject());
    EXPECT_EQ(paging->currentPage(), 0);
    EXPECT_EQ(paging->pageSize(), 6);
    EXPECT_TRUE(paging->isNextPageAvailable());
    // Here -1 means that the page count is unknown, whereas the article factory reports 0 for an
    // empty dictionary. Code that reads the count has to cope with both.
    EXPECT_EQ(paging->totalNumberOfPages(), -1);
}
