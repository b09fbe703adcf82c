/*
 * Runs article search, expert search and auto-suggest against the sample backend and checks the
 * query sent and the objects mapped from the answer. Searches go through a helper that collects
 * the five callback values in one SearchResult and waits for it. The shared Reachability is
 * replaced for each test, because the page size depends on the connection. Refused terms are the
 * exception to waiting: their error must be there when the call returns.
 */
#include "CatalogServiceFixture.h"

#include "MZRBackendService.h"
#include "MZRConfiguration.h"
#include "MZRFilter.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

#include "net/Reachability.h"

#include <algorithm>
#include <functional>

using platform::Error;
using platform::net::Reachability;

namespace {

// Holds what one search callback delivers. Sort options and filters are optional because an answer
// without them differs from one with empty lists.
struct SearchResult {
    bool done = false;
    std::vector<std::shared_ptr<MZRShopArticle>> articles;
    std::shared_ptr<MZRPagingInfo> paging;
    std::optional<std::vector<std::shared_ptr<MZRSortOption>>> sortOptions;
    std::optional<std::vector<std::shared_ptr<MZRFilter>>> filters;
    Error error;
};

// Each test starts on a fixed Wi-Fi connection that it can change through the reachability member,
// independent of the machine's real network.
class SearchServicesTest : public CatalogServiceFixture {
protected:
    void SetUp() override
    {
        CatalogServiceFixture::SetUp();
        reachability = Reachability::fixed(Reachability::Status::ReachableViaWiFi);
        // The replaced instance is kept so that TearDown can put it back before the base class
        // takes down the rest, the reverse of the order here.
        previousReachability = Reachability::setShared(reachability);
    }
    void TearDown() override
    {
        Reachability::setShared(previousReachability);
        CatalogServiceFixture::TearDown();
    }

    // The callback shares ownership of the result, so an answer that arrives after the wait was
    // given up still writes into live memory. The values are assigned by position, so their order
    // must match the fields of SearchResult.
    MZRWebService::SearchCompletion into(std::shared_ptr<SearchResult> result)
    {
        return [result](const auto& articles, const auto& paging, const auto& sortOptions, const auto& filters, const Error& error) {
            *result = {true, articles, paging, sortOptions, filters, error};
        };
    }
    // A time-out is not reported here: the caller then gets a result with done still false, no
    // articles and no error.
    SearchResult search(const std::optional<QString>& term, int page, const QVariantMap& options = {})
    {
        auto result = std::make_shared<SearchResult>();
        MZRBackendService::nextArticlesForSearchWithTerm(term, options, page, into(result));
        testsupport::runUntil([result] { return result->done; });
        return *result;
    }
    // Requires at least one recorded search, since back() on an empty list is undefined. The last
    // entry is the newest, so earlier searches need not be cleared.
    samplebackend::RecordedRequest lastSearch() const { return backend.requestsTo("/rest/suche/v1").back(); }

    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<Reachability> previousReachability;
};

// The two refusals have separate codes: 1003 when there is no term at all, 1002 when the term
// consists of white space only.
TEST_F(SearchServicesTest, MissingAndBlankTermsAreRefusedWithoutARequest)
{
    std::optional<Error> missing;
    MZRBackendService::nextArticlesForSearchWithTerm(std::nullopt, {}, 1, [&](auto&&, auto&&, auto&&, auto&&, const Error& e) { missing = e; });
    // Checked without turning the event loop, so the callback has to run inside the call.
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, Error(kMZRArticleSearchErrorDomain, 1003));

    std::optional<Error> blank;
    MZRBackendService::nextArticlesForSearchWithTerm(" \n\t ", {}, 1, [&](auto&&, auto&&, auto&&, auto&&, const Error& e) { blank = e; });
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->code(), 1002);
    EXPECT_EQ(blank->userInfo().value(Error::LocalizedDescriptionKey).toString(), "Article search could not be performed!");
    EXPECT_EQ(blank->userInfo().value("NSLocalizedFailureReason").toString(), "No search term provided.");
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(SearchServicesTest, TheTrimmedTermIsSentAndOptionsComeLast)
{
    // The leading space and the trailing line break must go, while the spaces between the words
    // stay.
    const SearchResult result = search(" Sommer am See\n", 2, {{"sortierung", "Preis_asc"}, {"werkArtikel", "false"}});
    ASSERT_FALSE(result.error);
    const auto request = lastSearch();
    EXPECT_EQ(value(request, "suchbegriff"), "Sommer am See");
    EXPECT_EQ(value(request, "seite"), "2");
    EXPECT_EQ(value(request, "sortierung"), "Preis_asc");
    EXPECT_EQ(value(request, "werkArtikel"), "false");
}

// Compares a rich answer with a sparse one, to show that missing keys stay visible to the caller.
TEST_F(SearchServicesTest, AnswersMapToArticlesPagingSortOptionsAndFilters)
{
    const SearchResult full = search("Sommer", 1);
    EXPECT_FALSE(full.articles.empty());
    ASSERT_TRUE(full.paging);
    EXPECT_GT(full.paging->totalNumberOfItems(), 0);
    ASSERT_TRUE(full.sortOptions);
    EXPECT_FALSE(full.sortOptions->empty());
    ASSERT_TRUE(full.filters);
    EXPECT_FALSE(full.filters->empty());

    // Without those keys the answer has no sort options and no filters, not empty ones.
    const SearchResult bare = search("ohne", 1);
    EXPECT_FALSE(bare.articles.empty());
    EXPECT_FALSE(bare.sortOptions);
    EXPECT_FALSE(bare.filters);
}

// The search's price filter and price order, as its option sheet sends them.
TEST_F(SearchServicesTest, ResultsFollowTheAskedPriceRangeAndOrder)
{
    const SearchResult result = search("Sommer", 1, {{"filterPREIS", "10-20"}, {"sortierung", "Preis_desc"}});
    ASSERT_FALSE(result.articles.empty());
    // An article without a price counts as -1, which lies outside the range checked below and so
    // fails the test instead of being passed over.
    QList<qint64> prices;
    for (const auto& article : result.articles)
        prices << article->currentPriceCents().value_or(-1);
    QList<qint64> expected = prices;
    // A list that equals its own descending sort is in falling order; equal prices next to each
    // other are allowed.
    std::stable_sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(prices, expected) << "falling prices";
    for (const qint64 price : prices) {
        // The filter is given as 10-20 while the articles hold cents, hence 1000 to 2000 with both
        // ends included.
        EXPECT_TRUE(price >= 1000 && price <= 2000) << price;
    }
}

// The size is chosen on page 1 and kept for the pages after it. If it changed between pages, page
// 2 would begin at a different article and the list would repeat or skip some.
TEST_F(SearchServicesTest, ThePageSizeIsFixedWhenASearchStarts)
{
    const QString batch = QString::number(MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize());
    // 10 is the size expected on a mobile connection; if the Wi-Fi size were the same, the checks
    // below could not tell the two apart.
    ASSERT_NE(batch, "10");
    search("Sommer", 1);
    EXPECT_EQ(value(lastSearch(), "artikelProSeite"), batch);

    // Leaving Wi-Fi in the middle of the list keeps its page size.
    reachability->setStatus(Reachability::Status::ReachableViaWWAN);
    // Asking for page 2 continues the search, so the size from Wi-Fi must still be sent although
    // the connection is now a mobile one.
    search("Sommer", 2);
    EXPECT_EQ(value(lastSearch(), "artikelProSeite"), batch);

    // A new search starts with the size of the connection it starts on.
    search("Sommer", 1);
    EXPECT_EQ(value(lastSearch(), "artikelProSeite"), "10");
    search("Winter", 1);
    EXPECT_EQ(value(lastSearch(), "artikelProSeite"), "10");
}

// The type selects the name of the query key: 1 sends the name as interpret, 0 as autor. The
// general key suchbegriff must then be absent.
TEST_F(SearchServicesTest, ExpertSearchUsesTheExpertPathAndTheTypesKey)
{
    for (const auto& [type, key] : {std::pair{1, "interpret"}, std::pair{0, "autor"}}) {
        backend.clearRequests();
        auto result = std::make_shared<SearchResult>();
        MZRBackendService::nextArticlesForExpertSearchWithType(type, "Lindqvist", {}, 1, into(result));
        ASSERT_TRUE(testsupport::runUntil([result] { return result->done; }));
        EXPECT_FALSE(result->articles.empty()) << key;
        const auto requests = backend.requestsTo("/rest/suche/experte/v1");
        ASSERT_EQ(requests.size(), 1u) << key;
        EXPECT_EQ(value(requests[0], key), "Lindqvist");
        EXPECT_FALSE(queryOf(requests[0]).hasQueryItem("suchbegriff"));
    }
}

// Each country has its own filter number, and only the Swiss case must send a channel. An empty
// channel in the table means that the key must not appear at all.
TEST_F(SearchServicesTest, AutoSuggestSendsTheTenantAndKeepsOnlyProductNames)
{
    struct Case {
        QString country;
        QString filter;
        QString channel;
    };
    for (const Case& c : {Case{"DE", "2", ""}, Case{"AT", "4", ""}, Case{"CH", "7", "ch_t2"}}) {
        // Selected before the requests are cleared, so that any traffic caused by the switch is
        // not counted.
        selectMandant(c.country);
        backend.clearRequests();
        std::optional<QList<QVariantMap>> suggestions;
        MZRBackendService::searchAutoSuggestResultsWithSearchTerm("Som", [&](const auto& list, const Error&) { suggestions = list; });
        ASSERT_TRUE(testsupport::runUntil([&] { return suggestions.has_value(); }));
        const auto request = backend.requestsTo("/rest/suggest").at(0);
        EXPECT_EQ(value(request, "query"), "Som");
        EXPECT_EQ(value(request, "format"), "JSON");
        EXPECT_EQ(value(request, "filterMANDANTEN"), c.filter) << qPrintable(c.country);
        EXPECT_EQ(queryOf(request).hasQueryItem("channel"), !c.channel.isEmpty()) << qPrintable(c.country);
        ASSERT_EQ(suggestions->size(), 2);
        EXPECT_EQ(suggestions->at(0).value("name").toString(), "Som Roman");
        EXPECT_EQ(suggestions->at(1).value("shop").toString(), "Hörbücher");
        // QVariantMap returns its keys sorted, so this checks the exact set of fields whatever
        // their order in the answer.
        EXPECT_EQ(suggestions->at(0).keys(), (QStringList{"articleId", "name", "shop"}));
    }
}

// Both ways to fail call back with an error: a refused request after a wait, and a missing term at
// once with the same code 1003 as in the article search.
TEST_F(SearchServicesTest, AFailedAutoSuggestGivesNoSuggestionsAndTheError)
{
    backend.addFault({.path = "/rest/suggest", .status = 400});
    std::optional<std::pair<QList<QVariantMap>, Error>> result;
    MZRBackendService::searchAutoSuggestResultsWithSearchTerm("Som", [&](const auto& list, const Error& e) { result = {list, e}; });
    ASSERT_TRUE(testsupport::runUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->first.isEmpty());
    EXPECT_TRUE(result->second);

    std::optional<Error> missing;
    MZRBackendService::searchAutoSuggestResultsWithSearchTerm(std::nullopt, [&](const auto&, const Error& e) { missing = e; });
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, Error(kMZRArticleSearchErrorDomain, 1003));
}

} // namespace
