/*
 * Runs searches through the results controller, or pages through a paging controller directly,
 * against a sample backend whose answers can be delayed, failed or replaced. The fixture shows a
 * fresh results controller in the window, lets its own first load end and empties the request log,
 * so a test sees just the requests it caused. A screen test starts a search, waits until the
 * search queue is empty, then compares the grid, the text label and the recorded requests. The
 * paging tests wait for a completion instead, and the last test checks a table of cover limits
 * without any screen.
 */
#include "SearchFixture.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRErrorTypes.h"
#include "MZRFilter.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchPagingController.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "net/OperationQueue.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionView.h"
#include "ui/Button.h"
#include "ui/Label.h"

using searchtest::SearchTest;

namespace {

class ResultSearch : public SearchTest {
protected:
    void SetUp() override
    {
        // The window and the backend are inherited, so the base set-up has to run before they are
        // used here.
        SearchTest::SetUp();
        results = new MZRSearchResultsCollectionViewController;
        window.setRootViewController(results);
        window.layoutIfNeeded();
        // The grid's own first load, before any search, asks nothing (no term).
        ASSERT_TRUE(waitFor([this] { return idle(); }));
        backend.clearRequests();
    }

    // Zero means that no search is running and none is waiting. A further page is awaited by its
    // notification instead, in loadNextPageAndWait.
    bool idle() const { return results->searchTaskQueue()->operationCount() == 0; }
    bool listShown() { return !results->articleDisplayViewController()->view()->isHidden(); }
    bool textShown() { return !results->emptyLabel()->isHidden(); }
    QString text() { return results->emptyLabel()->text(); }
    qsizetype shownArticles() const { return results->searchDataSource()->displayData().size(); }
    bool indicatorSpinning()
    {
        // A missing storage or a missing indicator counts as not spinning, so this can be asked
        // before the first search as well.
        auto* storage = MZRViewControllerActivityIndicator::existingFor(*results);
        return storage && storage->activityIndicator() && storage->activityIndicator()->isAnimating();
    }
    // Returns without waiting for the answer, which lets a test stack up searches. An absent term
    // and a blank one are different inputs with different outcomes, hence the optional.
    void search(const std::optional<QString>& term, const QVariantMap& options = {})
    {
        results->displayResultsForSearchTerm(term, options);
    }
    void searchAndWait(const std::optional<QString>& term, const QVariantMap& options = {})
    {
        search(term, options);
        // A failed ASSERT leaves this helper but not the test that called it: a timeout is
        // recorded and the test goes on with its own checks.
        ASSERT_TRUE(waitFor([this] { return idle(); }));
    }
    // Loads one more page through the data source. The notification also ends the wait when the
    // page fails or comes empty, so callers check the outcome themselves.
    void loadNextPageAndWait()
    {
        const auto pagesBefore = results->searchDataSource()->pagingController()->lastLoadedPage;
        int finished = 0;
        const auto source = results->searchDataSource();
        // The observer is in place before loadMore, so even an immediate finish is counted. It is
        // bound to this data source, so another source's notification does not end the wait.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification, [&finished](const platform::Notification&) { ++finished; },
            static_cast<const MZRFetchMoreArrayCollectionViewDataSource*>(source.get()));
        source->loadMore();
        // EXPECT rather than ASSERT: after a timeout the observer must still be removed, because
        // its block refers to the local counter.
        EXPECT_TRUE(waitFor([&finished] { return finished > 0; }));
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        (void)pagesBefore;
    }

    MZRSearchResultsCollectionViewController* results = nullptr;
};

} // namespace

TEST_F(ResultSearch, OnlyTheNewestOfQuickSearchesRunsAfterTheOneInProgress)
{
    // The delay keeps the first search in progress while the other two are handed in.
    backend.addFault({.path = "/rest/suche/v1", .delayMs = 300});
    search(QStringLiteral("erste"));
    // Once its request has reached the backend the first search is surely running. Without this
    // wait it could still be waiting itself and be cancelled like the second.
    ASSERT_TRUE(testsupport::runUntil([this] { return !requestsTo("/rest/suche/v1").empty(); }));
    search(QStringLiteral("zweite"));
    search(QStringLiteral("dritte"));
    EXPECT_TRUE(indicatorSpinning());
    ASSERT_TRUE(waitFor([this] { return idle(); }));

    EXPECT_EQ(searchedTerms(), (QStringList{"erste", "dritte"})) << "the waiting second search is cancelled unsent";
    EXPECT_EQ(results->searchDataSource()->searchTerm(), QStringLiteral("dritte"));
    EXPECT_GT(shownArticles(), 0);
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(textShown());
    EXPECT_FALSE(indicatorSpinning()) << "the indicator goes when the queue is empty";
}

TEST_F(ResultSearch, SearchingTheSameTermAgainStartsFromTheFirstPage)
{
    // Term and options are the same both times, which by itself would keep the paging controller's
    // count. The return to page 1 therefore has to come from starting a new search.
    searchAndWait(QStringLiteral("Sommer"), {{"sortierung", "Preis_asc"}});
    loadNextPageAndWait();
    ASSERT_EQ(results->searchDataSource()->pagingController()->lastLoadedPage, 2);
    backend.clearRequests();

    searchAndWait(QStringLiteral("Sommer"), {{"sortierung", "Preis_asc"}});
    const auto requests = requestsTo("/rest/suche/v1");
    ASSERT_EQ(requests.size(), 1u);
    // With the count left at 2, the request would name a later page.
    EXPECT_EQ(servicetest::queryOf(requests[0]).value("seite"), "1");
    EXPECT_EQ(results->searchDataSource()->pagingController()->lastLoadedPage, 1);
}

// The grid, shown again while a first page loads, forgets the completion the search
// waits for; the search still ends with its page, and the next one runs.
TEST_F(ResultSearch, AGridShownAgainDuringTheFirstPageDoesNotHoldTheQueue)
{
    backend.addFault({.path = "/rest/suche/v1", .delayMs = 300});
    search(QStringLiteral("erste"));
    ASSERT_TRUE(testsupport::runUntil([this] { return !requestsTo("/rest/suche/v1").empty(); }));
    // Stands for the grid being shown again while the first page is still out.
    results->articleDisplayViewController()->articleCollectionViewController()->loadUnloadedData();
    // Waits for the articles, not for an empty queue: whether the first search leaves the queue is
    // what the second search then shows.
    ASSERT_TRUE(waitFor([this] { return shownArticles() > 0; }));
    search(QStringLiteral("zweite"));
    EXPECT_TRUE(waitFor([this] { return idle(); }));
    EXPECT_EQ(searchedTerms(), (QStringList{"erste", "zweite"}));
}

TEST_F(ResultSearch, WhatTheFirstPageShows)
{
    const QString none = platform::localizedString(QStringLiteral("search_no_articles_found"));
    const QString offline = platform::localizedString(QStringLiteral("offline_no_connection_title"));
    const QString serviceFailed = platform::localizedString(QStringLiteral("offline_no_service_title"));
    // One input and what it leaves on the screen. The fault is optional; without one the backend
    // answers normally.
    struct Case {
        const char* name;
        std::optional<QString> term;
        std::optional<samplebackend::Fault> fault;
        bool list;
        QString text; // empty: no text
    };
    // A count of -1 keeps a fault in force until clearFaults. That matters because the client
    // repeats a failed request once by itself, and a fault used up by the first try would not
    // surface. Note that no term shows neither list nor text, while a blank one shows the text for
    // no hits.
    const Case cases[] = {
        {"no term (1003)", std::nullopt, {}, false, {}},
        {"blank term (1002)", QStringLiteral("   "), {}, false, none},
        {"no hits", QStringLiteral("nichts"), {}, false, none},
        {"server fault", QStringLiteral("Sommer"), samplebackend::Fault{.path = "/rest/suche/v1", .count = -1, .status = 500}, false,
         serviceFailed},
        {"term too long for the server", QString(10000, u'x'),
         samplebackend::Fault{.path = "/rest/suche/v1", .count = -1, .status = 414}, false, serviceFailed},
        {"connection dropped", QStringLiteral("Sommer"), samplebackend::Fault{.path = "/rest/suche/v1", .count = -1, .drop = true},
         false, offline},
        {"hits", QStringLiteral("Sommer"), {}, true, {}},
    };
    // The grid's own load, without a term, failed nothing: no alert of a lost connection or
    // a server's fault waits in the hidden grid.
    MZRShopArticleCollectionViewController* grid = results->articleDisplayViewController()->articleCollectionViewController();
    grid->loadUnloadedData();
    ASSERT_TRUE(waitFor([this] { return idle(); }));
    // Lets events still waiting run, so that an alert raised late would be seen by the check
    // below.
    testsupport::drainEvents();
    ASSERT_TRUE(grid->floatingAlertsViewController());
    EXPECT_TRUE(grid->floatingAlertsViewController()->floatingAlerts().isEmpty());
    // The cases share one controller, so each starts from what the one before left: the hits at
    // the end must bring the list back after a failure text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lasting faults would reach into the next case; the dropped connection would spoil the
        // hits.
        backend.clearFaults();
        if (c.fault)
            backend.addFault(*c.fault);
        searchAndWait(c.term);
        EXPECT_EQ(listShown(), c.list);
        EXPECT_EQ(textShown(), !c.text.isEmpty());
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text(), c.text);
            // Measured for its own text, not within the width of the text it showed before.
            const platform::ui::Label* label = results->emptyLabel();
            EXPECT_GE(label->frame().width(), label->sizeThatFits(QSizeF(0, 0)).width()) << "the whole text shows";
        }
    }
}

// Without a bootstrap document nothing was asked: no "no hits", but a failure, and the
// set-up is asked for the document, after which the term finds its hits.
TEST_F(ResultSearch, WithoutABootstrapDocumentASearchFailsAndTheNextFindsItsHits)
{
    MZRBootstrap::resetBootstrap();
    searchAndWait(QStringLiteral("Sommer"));
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(textShown());
    // Rules out the text for no hits without fixing which failure text is shown.
    EXPECT_NE(text(), platform::localizedString(QStringLiteral("search_no_articles_found")));
    ASSERT_TRUE(waitFor([] { return MZRBootstrap::applicationBootstrap() != nullptr; })) << "the set-up loads the document";
    // The document can be there while the set-up is still running, so the second search waits for
    // both.
    ASSERT_TRUE(waitFor([] { return !MZRBackendService::isSetupRunning(); }));
    searchAndWait(QStringLiteral("Sommer"));
    EXPECT_TRUE(listShown());
}

TEST_F(ResultSearch, AFurtherPageThatFailsOrComesEmptyLeavesTheArticlesShown)
{
    searchAndWait(QStringLiteral("Sommer"));
    const qsizetype firstPage = shownArticles();
    ASSERT_GT(firstPage, 0);

    backend.addFault({.path = "/rest/suche/v1", .count = -1, .status = 500});
    loadNextPageAndWait();
    EXPECT_EQ(shownArticles(), firstPage);
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(textShown()) << "a failed further page gets the grid's toast, not the offline text";

    backend.clearFaults();
    // A successful answer with no articles and a total of 0. As a first page it would mean no
    // hits; here it answers page 2, still the next one because the failed try was not counted.
    backend.addFault({.path = "/rest/suche/v1",
                      .body = R"({"artikelliste":[],"gesamtanzahlArtikel":0,"paginierung":{"aktuelleSeite":2,)"
                              R"("anzahlArtikelProSeite":20,"naechsteSeiteVerfuegbar":false,"anzahlSeiten":2}})"});
    loadNextPageAndWait();
    EXPECT_EQ(shownArticles(), firstPage);
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(textShown());
}

// The grid reloads after a failed further page and makes its last cell again, which asks
// for that page no more: the footer's button retries.
TEST_F(ResultSearch, AFailedFurtherPageIsNotAskedForAgainByTheLastCell)
{
    // The request has to come from making the last cell, so this test needs a shown, laid-out
    // window and does not call loadMore.
    window.makeKeyAndVisible();
    searchAndWait(QStringLiteral("Sommer"));
    const auto source = results->searchDataSource();
    // Without a further page the last cell would have nothing to ask for, and the test would prove
    // nothing.
    ASSERT_TRUE(source->isMoreDataAvailable());
    backend.addFault({.path = "/rest/suche/v1", .count = -1, .status = 500});
    backend.clearRequests();
    platform::ui::CollectionView* grid = results->articleDisplayViewController()->articleCollectionViewController()->collectionView();
    grid->scrollToItemAtIndexPath(platform::ui::IndexPath::forItem(shownArticles() - 1, 0),
                                  platform::ui::CollectionView::ScrollPositionBottom);
    window.layoutIfNeeded();
    // The visible button marks the reported failure, so the client's own repeat is over and the
    // number of requests can be taken as settled. The footer may not exist yet, hence the null
    // check.
    ASSERT_TRUE(waitFor([&] { return !requestsTo("/rest/suche/v1").empty() && source->loadMoreFooterView()
                                         && !source->loadMoreFooterView()->loadMoreButton()->isHidden(); }));
    // The client asks once more by itself before it reports a failure.
    const std::size_t asked = requestsTo("/rest/suche/v1").size();
    // Gives an unwanted request time to appear. Running into the timeout is the expected end, so
    // the result is not looked at.
    testsupport::runUntil([&] { return requestsTo("/rest/suche/v1").size() > asked; }, 500);
    EXPECT_EQ(requestsTo("/rest/suche/v1").size(), asked);
}

TEST_F(ResultSearch, PagingKeepsCountsForEqualQueriesAndOffersOfTheLastAnswer)
{
    auto paging = MZRSearchPagingController::create();
    // The completion comes for a failed page too; what the load did is read from the paging
    // controller afterwards.
    const auto loadPage = [&] {
        bool done = false;
        paging->nextShopArticlesWithCompletion([&done](const QVariantList&, const platform::Error&) { done = true; });
        EXPECT_TRUE(waitFor([&done] { return done; }));
    };
    paging->setSearchTerm(QStringLiteral("Sommer"));
    paging->setSearchOptions(QVariantMap{{"sortierung", "Preis_asc"}});
    loadPage();
    ASSERT_EQ(paging->lastLoadedPage, 1);
    ASSERT_FALSE(paging->availableFilterOptions().empty());
    // Held beyond the controller's own use of it, so that its deletion can still be observed after
    // the next answer.
    const auto heldFilter = paging->availableFilterOptions().front();

    paging->setSearchTerm(QStringLiteral("Sommer"));
    paging->setSearchOptions(QVariantMap{{"sortierung", "Preis_asc"}});
    EXPECT_EQ(paging->lastLoadedPage, 1) << "an equal term and equal options keep the count";

    // A failed page keeps count, paging info and the offers.
    const auto pagingInfo = paging->pagingData;
    const auto filterCount = paging->availableFilterOptions().size();
    backend.addFault({.path = "/rest/suche/v1", .count = -1, .status = 500});
    loadPage();
    EXPECT_EQ(paging->lastLoadedPage, 1);
    EXPECT_EQ(paging->pagingData, pagingInfo);
    EXPECT_EQ(paging->availableFilterOptions().size(), filterCount);
    EXPECT_FALSE(heldFilter->isDeleted());
    backend.clearFaults();

    // The next answer replaces the offers; the old groups leave the store even while held.
    loadPage();
    // The failed try left the count at 1, so this success makes it 2, not 3.
    EXPECT_EQ(paging->lastLoadedPage, 2);
    EXPECT_TRUE(heldFilter->isDeleted());
    EXPECT_NE(paging->availableFilterOptions().front(), heldFilter);

    // Only the sort differs from before, and that is enough to take the count from 2 to 0.
    paging->setSearchOptions(QVariantMap{{"sortierung", "Preis_desc"}});
    EXPECT_EQ(paging->lastLoadedPage, 0) << "other options start again";
    paging->setSearchTerm(QStringLiteral("Winter"));
    EXPECT_EQ(paging->lastLoadedPage, 0);
    EXPECT_FALSE(paging->availableFilterOptions().empty()) << "the offers stay until the next answer";
}

TEST_F(ResultSearch, TheAnswersActiveSortBecomesTheStoredOneUnlessNoneIsActive)
{
    auto paging = MZRSearchPagingController::create();
    paging->setSearchTerm(QStringLiteral("Sommer"));
    const auto loadPage = [&] {
        bool done = false;
        paging->nextShopArticlesWithCompletion([&done](const QVariantList&, const platform::Error&) { done = true; });
        EXPECT_TRUE(waitFor([&done] { return done; }));
    };
    // Differs from the sort in both answers below, so a kept value and a replaced one can be told
    // apart. The settings objects are temporary; the value is shared between them.
    MZRUserSettings().setActiveSortOptionIdentifierSearch(QStringLiteral("Preis_desc"));
    // Offers one sort that is not active, so the stored Preis_desc must stay. With no count given,
    // the fault serves a single request.
    backend.addFault({.path = "/rest/suche/v1",
                      .body = R"({"artikelliste":[],"gesamtanzahlArtikel":0,"paginierung":{"aktuelleSeite":1,)"
                              R"("naechsteSeiteVerfuegbar":false},"sortieroptionen":{"verfuegbareSortieroptionen":[)"
                              R"({"bezeichnung":"Preis","parameterwert":"Preis_asc","aktiv":false}]}})"});
    loadPage();
    EXPECT_EQ(MZRUserSettings().activeSortOptionIdentifierSearch(), QStringLiteral("Preis_desc"));
    // This page comes from the backend's normal answer, whose active sort replaces the stored one.
    loadPage();
    EXPECT_EQ(MZRUserSettings().activeSortOptionIdentifierSearch(), QStringLiteral("Verkaufsrang_asc"));
}

TEST(LowTrafficCovers, LoadForTheFirstRowsByDeviceOrientationAndCell)
{
    struct Case {
        bool tablet;
        bool list;
        qint64 perRow;
        qint64 landscape;
        qint64 portrait;
    };
    // The limit is a number of articles made of whole rows. The tablet grid with 4 per row gives 4
    // in landscape, one row, and 12 in portrait, three rows; the tablet list with 2 per row gives
    // 4 and 8, two and four rows. The phone grid stays at one row of 3 either way.
    const Case cases[] = {
        {false, true, 1, 1, 2},
        {false, false, 3, 3, 3},
        {true, false, 4, 4, 12},
        {true, true, 2, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tablet " << c.tablet << ", list " << c.list);
        EXPECT_EQ(MZRSearchArticleCollectionViewDataSource::lowTrafficCoverThreshold(c.tablet, true, c.list, c.perRow),
                  c.landscape);
        EXPECT_EQ(MZRSearchArticleCollectionViewDataSource::lowTrafficCoverThreshold(c.tablet, false, c.list, c.perRow),
                  c.portrait);
    }
}
