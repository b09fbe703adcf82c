/*
 * Checks how bootstrap settings built from a JSON document answer lookups of sort options and
 * category data, and what they fall back to. Both tests parse the same text into a fresh object,
 * so an expected value can be traced to one entry there. The first also installs its object as the
 * model's settings provider for a single read.
 */
#include "MZRBootstrapSettings.h"
#include "MZRModelEnvironment.h"
#include "MZRSortOption.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MZRBootstrapSettings> settings()
{
    // Id 12 stands twice so that the order of matches shows. Id 30 has neither shop type nor
    // blacklist, which tells two lookups apart: its shop type falls back to "books", its blacklist
    // stays undefined.
    const QByteArray json = R"({
      "sortOptions": ["BestesErgebnis_desc", 7, "Preis_asc"],
      "categoryMapping": {
        "categories": [
          {"categoryId": 12, "shopType": "ebooks", "layout": "grid", "filterBlacklist": ["P2"]},
          {"categoryId": 12, "shopType": "toys", "layout": "list"},
          {"categoryId": 30, "layout": "list"}
        ],
        "defaultCategoryInfo": {"shopType": "books", "layout": "default", "filterBlacklist": ["KATEGORIEN"]}
      }
    })";
    return MZRBootstrapSettings::mzr_objectWithJSONDictionary(QJsonDocument::fromJson(json).object());
}

} // namespace

TEST(BootstrapSettings, SortOptionsAreMadeFromTheirParameterValues)
{
    const auto s = settings();
    ASSERT_EQ(s->sortOptions().size(), 2u) << "a value that is no text is left out";
    EXPECT_EQ(s->sortOptions()[1]->parameterValue(), "Preis_asc");
    EXPECT_EQ(s->sortOptionForParameterValue("Preis_asc"), s->sortOptions()[1]);
    EXPECT_FALSE(s->sortOptionForParameterValue("Titel_asc"));

    // The setter hands back the provider it replaces, which must be put back, or later tests in
    // the process could read these settings. The check in between is an EXPECT, which carries on
    // after a failure, so the restore still runs.
    auto previous = MZRModelEnvironment::setApplicationSettingsProvider([s] { return s; });
    EXPECT_EQ(MZRModelEnvironment::bootstrapSortOptions().front()->parameterValue(), "BestesErgebnis_desc");
    MZRModelEnvironment::setApplicationSettingsProvider(previous);
}

TEST(BootstrapSettings, CategoryInfoLookupsAndTheirDefaults)
{
    const auto s = settings();
    EXPECT_EQ(s->categoryInfoForCategoryId(12).value("layout").toString(), "grid") << "the first match wins";
    EXPECT_EQ(s->categoryInfoForCategoryId(12.0).value("shopType").toString(), "ebooks");
    EXPECT_EQ(s->shopIdentifierForCategoryId(QStringLiteral("12")), "ebooks") << "categories keep their ids as text";
    EXPECT_TRUE(s->categoryInfoForCategoryId(QStringLiteral("12a")).isEmpty());
    EXPECT_TRUE(s->categoryInfoForCategoryId(99).isEmpty());
    EXPECT_EQ(s->filterBlacklistForCategoryId(12).toArray().at(0).toString(), "P2");
    EXPECT_TRUE(s->filterBlacklistForCategoryId(30).isUndefined()) << "no fall-back to the default blacklist";
    EXPECT_EQ(s->defaultFilterBlacklist().toArray().at(0).toString(), "KATEGORIEN");
    EXPECT_EQ(s->shopIdentifierForCategoryId(12), "ebooks");
    EXPECT_EQ(s->shopIdentifierForCategoryId(30), "books");
    EXPECT_EQ(s->layoutKeyForShopIdentifier("toys"), "list");
    EXPECT_EQ(s->layoutKeyForShopIdentifier("music"), "default");
}
