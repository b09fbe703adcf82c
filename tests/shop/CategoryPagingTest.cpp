/*
 * Drives a category's paged article list against a sample backend and checks which page each
 * request asks for, which loading state is posted and what the list then holds. A helper owns one
 * category with its data source, records the loading state of each notification and turns a load
 * into a blocking call. The fixture reads the requests back from the backend and waits until
 * answers have been handled. Faults are queued just before the request they are meant for, and
 * request indexes count from the last clearing, so the order of load, fault and clear matters
 * throughout.
 */
#include "ArticleListFixture.h"

#include "MZRArticlePagingController.h"
#include "MZRBackendNotifications.h"
#include "MZRPagingInfo.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRWebService.h"

#include "NavigationRoutes.h"

#include "foundation/NotificationCenter.h"
#include "net/URLError.h"

#include <QUrlQuery>

namespace {

using articlelists::kArticlesPath;

// A category's paged list with the notifications it posted.
struct Pages {
    // The category is declared before the source, so it is already built when the source is
    // constructed from it. The observer is tied to this source, which keeps two Pages in one test
    // from counting each other's loads.
    explicit Pages(const QString& categoryId)
        : category(MZRShopCategory::categoryWithIdAndName(categoryId, QStringLiteral("Kategorie %1").arg(categoryId)))
        , source(std::make_shared<MZRShopCategoryCollectionViewDataSource>(category))
    {
        // The pointer is converted to the base type before it becomes a plain address. The two can
        // differ when a class has several bases, and the notification centre is given nothing but
        // the address to match the sender by.
        const MZRFetchMoreArrayCollectionViewDataSource* sender = source.get();
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& notification) { states.append(notification.userInfo.value(MZRNotificationDataLoadingStateKey).toULongLong()); },
            static_cast<const void*>(sender));
    }
    // The callback captures this and appends to states, so it has to be gone before the members
    // are. For the same reason a Pages must stay where it was built.
    ~Pages() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    // Asks for the next page and waits for its notification; the loading state.
    std::optional<qulonglong> load()
    {
        // The count is taken before loadMore(), so a notification posted within that call would be
        // noticed as well.
        const qsizetype before = states.size();
        source->loadMore();
        if (!testsupport::runUntil([&] { return states.size() > before; }, 20000))
            return std::nullopt;
        // If several notifications came in, this is the newest one. Tests that care about extra
        // ones compare the size of states themselves.
        return states.last();
    }

    std::shared_ptr<MZRShopCategory> category;
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> source;
    // One entry per notification, in order of arrival. The list is not emptied between loads, so
    // its size is the number of loads that reported an end.
    QList<qulonglong> states;
};

class CategoryPagingTest : public articlelists::ArticleListTest {
protected:
    // An index past the last request gives an empty query. A request that was not sent therefore
    // shows up as a failed comparison with an empty value, not as an access out of range.
    QUrlQuery request(size_t index) const
    {
        const auto requests = backend.requestsTo(kArticlesPath);
        return index < requests.size() ? QUrlQuery(QString::fromStdString(requests.at(index).query)) : QUrlQuery();
    }
    // A key that is missing and a key with an empty value both read as an empty string. Where
    // absence itself matters, ask request() with hasQueryItem().
    QString sent(size_t index, const QString& key) const { return request(index).queryItemValue(key); }
    // Waits until nothing is out and the answers' turns of the main queue have run, with the
    // turns those queue.
    bool settled()
    {
        // The network has to be quiet first: an answer that is still out would queue its main
        // queue turn after an idle check had already passed. False means that one of the two waits
        // ran out.
        if (!runUntil([] { return MZRWebService::networkActivityCount() == 0; }))
            return false;
        return testsupport::runUntilMainQueueIdle();
    }
};

// The two bodies differ in the "artikelliste" key alone. Without the key the page is not counted
// and is asked for again, while an empty array is a page that counts.
const std::string kNoList = R"({"gesamtanzahlArtikel": 0, "paginierung": {"aktuelleSeite": 1, "naechsteSeiteVerfuegbar": false}})";
const std::string kEmptyList = R"({"artikelliste": [], "gesamtanzahlArtikel": 0, "paginierung": {"aktuelleSeite": 1, "naechsteSeiteVerfuegbar": false}})";

} // namespace

TEST_F(CategoryPagingTest, PagesCountOnlyWhenAListCame)
{
    struct Step {
        const char* name;
        // With nullopt the backend answers normally with a full page.
        std::optional<samplebackend::Fault> fault;
        const char* page; // the "seite" sent
        // A sum of bits: 1 when nothing was shown before the load, 2 when the load brought no
        // articles, 4 when it failed. A failed second page is thus 2 | 4 = 6, and a later page
        // that arrives is 0.
        qulonglong state;
    };
    // The page sent is the last counted page plus one. Page 2 fails and is sent again, page 3
    // comes without a list and is sent again, page 4 is empty but counts, so the last step asks
    // for 5.
    const std::vector<Step> steps{
        {"first page: nothing was shown", std::nullopt, "1", 1},
        {"failure: nothing counted", samplebackend::Fault{.path = kArticlesPath, .status = 400}, "2", 2 | 4},
        {"same page again", std::nullopt, "2", 0},
        {"no list: nothing counted", samplebackend::Fault{.path = kArticlesPath, .body = kNoList}, "3", 2},
        {"same page again", std::nullopt, "3", 0},
        {"an empty list counts", samplebackend::Fault{.path = kArticlesPath, .body = kEmptyList}, "4", 2},
        {"next page", std::nullopt, "5", 0},
    };
    Pages pages(articlelists::kLargeCategory);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // The fault is used up by the load that follows: the next step asks the same path and gets
        // a normal answer without any clearing.
        if (step.fault)
            backend.addFault(*step.fault);
        const auto state = pages.load();
        ASSERT_TRUE(state) << step.name;
        EXPECT_EQ(*state, step.state) << step.name;
        // The step number doubles as the request index, which holds as long as each step sends
        // exactly one request. A silent retry would shift all later comparisons.
        EXPECT_EQ(sent(i, "seite"), step.page) << step.name;
        EXPECT_EQ(sent(i, "artikelProSeite"), "20") << step.name;
    }
    // Pages 1, 2, 3 and 5 brought 20 articles each; the failure, the missing list and the empty
    // list added none.
    EXPECT_EQ(pages.source->displayData().size(), 4 * 20);

    // An empty first page: nothing was shown and nothing came.
    Pages empty(QStringLiteral("100101"));
    backend.addFault({.path = kArticlesPath, .body = kEmptyList});
    // Comparing the optional directly also covers a timeout, since nullopt is unequal to any
    // number.
    EXPECT_EQ(empty.load(), 1u | 2u);
    EXPECT_EQ(empty.source->pagingController()->lastLoadedPage, 1);
}

TEST_F(CategoryPagingTest, SettersResetOnlyForAnotherQuery)
{
    const auto category = MZRShopCategory::categoryWithIdAndName(QStringLiteral("100101"), QStringLiteral("A"));
    const QVariantMap price{{QStringLiteral("P2"), QStringLiteral("0-10")}};
    struct Case {
        const char* name;
        // Prepares the value that the change is compared with. Empty when the controller needs
        // nothing beyond its category.
        std::function<void(MZRArticlePagingController&)> before;
        std::function<void(MZRArticlePagingController&)> change;
        bool resets;
    };
    // Categories are compared as objects, so an equal id is not enough to keep the paging. Filters
    // are compared by content, except that setting none over none still resets. A sort option
    // leaves the page count alone and needs a reset of its own.
    const std::vector<Case> cases{
        {"same category object", {}, [&](auto& paging) { paging.setCategory(category); }, false},
        {"another object with the same id",
         {},
         [](auto& paging) { paging.setCategory(MZRShopCategory::categoryWithIdAndName(QStringLiteral("100101"), QStringLiteral("A"))); },
         true},
        {"equal filters", [&](auto& paging) { paging.setFilterOptions(price); }, [&](auto& paging) { paging.setFilterOptions(QVariantMap(price)); }, false},
        {"other filters", [&](auto& paging) { paging.setFilterOptions(price); }, [](auto& paging) { paging.setFilterOptions(QVariantMap{}); }, true},
        {"none over none", {}, [](auto& paging) { paging.setFilterOptions(std::nullopt); }, true},
        {"a new sort alone", {}, [](auto& paging) { paging.setSortOption(QStringLiteral("Preis_asc")); }, false},
        {"reset", {}, [](auto& paging) { paging.reset(); }, true},
    };
    for (const Case& c : cases) {
        const auto paging = MZRArticlePagingController::create();
        paging->setCategory(category);
        if (c.before)
            c.before(*paging);
        // These marks are set after the preparation because its setter may reset the paging
        // itself. Page 3 and a non-null paging info then survive unless the change under test
        // clears them.
        paging->lastLoadedPage = 3;
        paging->pagingData = std::make_shared<MZRPagingInfo>();
        c.change(*paging);
        EXPECT_EQ(paging->lastLoadedPage, c.resets ? 0 : 3) << c.name;
        EXPECT_EQ(paging->pagingData == nullptr, c.resets) << c.name;
    }

    // After a reset the list starts at page 1 again.
    Pages pages(QStringLiteral("100101"));
    ASSERT_TRUE(pages.load());
    ASSERT_TRUE(pages.load());
    // Without this the third request would ask for page 3, as two pages have been counted.
    pages.source->resetData();
    ASSERT_TRUE(pages.load());
    EXPECT_EQ(sent(2, "seite"), "1");
}

TEST_F(CategoryPagingTest, TotalsAndMoreFollowTheServerAndTheLimit)
{
    Pages unlimited(articlelists::kLargeCategory);
    // Before the first answer there is no total, so the list reports neither items nor more data.
    // A caller has to start the first load without relying on this flag.
    EXPECT_FALSE(unlimited.source->isMoreDataAvailable());
    EXPECT_EQ(unlimited.source->totalNumberOfItems(), 0u);
    ASSERT_TRUE(unlimited.load());
    EXPECT_EQ(unlimited.source->totalNumberOfItems(), quint64(samplebackend::kLargeCategoryArticleCount));
    EXPECT_TRUE(unlimited.source->isMoreDataAvailable());

    Pages limited(articlelists::kLargeCategory);
    // The limit equals one page. The server has more articles in this category, as the unlimited
    // list showed, yet the total is capped at 20 and the list counts as complete after one load.
    limited.source->setLimitOfFetchedArticles(20);
    EXPECT_FALSE(limited.source->isMoreDataAvailable());
    EXPECT_EQ(limited.source->totalNumberOfItems(), 0u);
    ASSERT_TRUE(limited.load());
    EXPECT_EQ(limited.source->totalNumberOfItems(), 20u);
    EXPECT_EQ(limited.source->displayData().size(), 20);
    EXPECT_FALSE(limited.source->isMoreDataAvailable());
}

TEST_F(CategoryPagingTest, TheReloadWithoutFiltersHappensOnceAndOnlyForAFilteredFirstPage)
{
    const samplebackend::Fault failure{.path = kArticlesPath, .status = 400};
    // The sent pages and the state describe the one load under test, not the loads counted in
    // pagesBefore.
    struct Case {
        const char* name;
        bool filtered;
        int pagesBefore;
        int failures;
        std::vector<QString> sentPages;
        qulonglong state;
    };
    // A reload needs both a filter and a first page. In the first case page 1 goes out with the
    // filter, fails, and goes out again without it, giving state 1. In the last case page 1 is
    // already there, so the failed page 2 is reported at once as 2 | 4.
    const std::vector<Case> cases{
        {"filtered first page fails, reload brings a page", true, 0, 1, {"1", "1"}, 1},
        {"filtered first page and the reload fail", true, 0, 2, {"1", "1"}, 1 | 2 | 4},
        {"unfiltered first page fails", false, 0, 1, {"1"}, 1 | 2 | 4},
        {"filtered later page fails", true, 1, 1, {"2"}, 2 | 4},
    };
    for (const Case& c : cases) {
        Pages pages(QStringLiteral("100101"));
        pages.source->setShouldReloadWithoutFilterIfNoResults(true);
        if (c.filtered)
            pages.source->setFilterOptions(QVariantMap{{QStringLiteral("P2"), QStringLiteral("0-10")}});
        // These loads run before any fault is queued, otherwise they would use up the failures
        // meant for the load under test.
        for (int i = 0; i < c.pagesBefore; ++i)
            ASSERT_TRUE(pages.load()) << c.name;
        // Makes index 0 the first request of the load under test.
        backend.clearRequests();
        for (int i = 0; i < c.failures; ++i)
            backend.addFault(failure);
        const auto state = pages.load();
        ASSERT_TRUE(state) << c.name;
        // load() returns at the first notification. Waiting on gives a second notification or a
        // further request the time to appear before they are counted.
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(pages.states.size(), c.pagesBefore + 1) << c.name << ": the first answer is not passed on";
        // The first page's "nothing shown" bit is 1 either way; a shown page has no 2.
        EXPECT_EQ(*state, c.state) << c.name;
        const auto requests = backend.requestsTo(kArticlesPath);
        ASSERT_EQ(requests.size(), c.sentPages.size()) << c.name;
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(sent(i, "seite"), c.sentPages[i]) << c.name;
        if (c.sentPages.size() == 2) {
            EXPECT_EQ(sent(0, "P2"), "0-10") << c.name;
            // Checked by presence, because an empty value would look the same as a missing filter.
            EXPECT_FALSE(request(1).hasQueryItem("P2")) << c.name;
        }
        backend.clearFaults();
    }
}

TEST_F(CategoryPagingTest, AnAnswerToAnOlderQueryIsDropped)
{
    struct Case {
        const char* name;
        std::function<void(MZRShopCategoryCollectionViewDataSource&)> change;
    };
    const std::vector<Case> cases{
        {"reset", [](auto& source) { source.resetData(); }},
        {"new sort",
         [](auto& source) {
             source.setSortOption(QStringLiteral("Preis_asc"));
             source.resetData();
         }},
        {"new filters",
         [](auto& source) {
             source.setFilterOptions(QVariantMap{{QStringLiteral("P2"), QStringLiteral("0-10")}});
             source.resetData();
         }},
    };
    for (const Case& c : cases) {
        Pages pages(QStringLiteral("100101"));
        backend.clearRequests();
        // Called directly instead of through load(), which would wait for the very answer that has
        // to be overtaken.
        pages.source->loadMore();
        EXPECT_TRUE(pages.source->isLoading()) << c.name;
        // The first answer can only come after this change: it is an older query's.
        c.change(*pages.source);
        // The change ends the loading state at once, without waiting for the old answer. The next
        // load can therefore start while the old request is still out.
        EXPECT_FALSE(pages.source->isLoading()) << c.name;
        const auto state = pages.load();
        ASSERT_TRUE(state) << c.name;
        EXPECT_FALSE(pages.source->isLoading()) << c.name;
        ASSERT_TRUE(settled()) << c.name;
        // Both requests reached the backend, so the old answer was really dropped and not merely
        // never asked for. One notification and 20 rows, not 40, show that it left no trace.
        EXPECT_EQ(backend.requestsTo(kArticlesPath).size(), 2u) << c.name;
        EXPECT_EQ(pages.states.size(), 1) << c.name;
        EXPECT_EQ(pages.source->displayData().size(), 20) << c.name;
        // Counted once: the next request asks for page 2.
        EXPECT_EQ(pages.source->pagingController()->lastLoadedPage, 1) << c.name;
    }
}

// The category outlives its list (it is the shop's tree's): a page still out when the
// list closed rewrites nothing of it, as a list opened on it again meanwhile shows its own.
TEST_F(CategoryPagingTest, AListClosedWhileItsPageIsOutLeavesItsCategoryAlone)
{
    const auto category = MZRShopCategory::categoryWithIdAndName(QStringLiteral("100101"), QStringLiteral("Krimis"));
    QObject observer;
    int changes = 0;
    // Counts a change of any observed key, so the test does not depend on which part of the
    // category an answer would rewrite.
    category->addChangeObserver(&observer, [&changes](MZRShopCategory::ObservedKey) { ++changes; });
    {
        // The test holds no other reference to the source, so the end of this block lets go of the
        // list while its request is out.
        auto source = std::make_shared<MZRShopCategoryCollectionViewDataSource>(category);
        source->setFilterOptions(QVariantMap{{QStringLiteral("P2"), QStringLiteral("0-10")}});
        source->loadMore();
        ASSERT_TRUE(source->isLoading());
    }
    ASSERT_TRUE(settled());
    // Proves that the request went out; otherwise an untouched category would say nothing.
    EXPECT_EQ(backend.requestsTo(kArticlesPath).size(), 1u);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(category->sortOptions().empty());
}

TEST_F(CategoryPagingTest, EveryAskGetsItsAnswer)
{
    struct Answer {
        int calls = 0;
        // Starts at -1 so that an answer with an empty list, which gives 0, differs from no answer
        // at all.
        qsizetype items = -1;
        platform::Error error;
    };
    // The returned callback keeps a reference, so the Answer has to live until the callback has
    // run. Each case waits for settled() before its Answer goes out of scope.
    const auto record = [](Answer& answer) {
        return [&answer](const QVariantList& items, const platform::Error& error) {
            ++answer.calls;
            answer.items = items.size();
            answer.error = error;
        };
    };
    const auto category = MZRShopCategory::categoryWithIdAndName(QStringLiteral("100101"), QStringLiteral("A"));
    struct Case {
        const char* name;
        std::shared_ptr<MZRShopCategory> category;
        // What happens while the request is out (nothing for none).
        std::function<void(MZRArticlePagingController&)> then;
        QString domain;
        int code;
        qint64 pagesAfter = 0;
    };
    // Whatever replaces the query ends the pending ask with a cancellation, even a sort option,
    // which leaves the page count alone. In the last case the second ask takes over: the first is
    // cancelled, the second brings page 1, so one page is counted.
    const std::vector<Case> cases{
        {"no category", nullptr, {}, kMZRArticlePagingErrorDomain, MZRArticlePagingErrorNoCategory},
        {"new sort", category, [](auto& paging) { paging.setSortOption(QStringLiteral("Preis_asc")); },
         platform::net::URLErrorDomain, platform::net::URLErrorCancelled},
        {"reset", category, [](auto& paging) { paging.reset(); }, platform::net::URLErrorDomain,
         platform::net::URLErrorCancelled},
        {"asked again", category, [&](auto& paging) { paging.nextShopArticlesWithCompletion(nullptr); },
         platform::net::URLErrorDomain, platform::net::URLErrorCancelled, 1},
    };
    for (const Case& c : cases) {
        const auto paging = MZRArticlePagingController::create();
        paging->setCategory(c.category);
        Answer answer;
        paging->nextShopArticlesWithCompletion(record(answer));
        // Even the missing category, known at once, is reported in a later turn, so a caller can
        // finish its own setup after asking.
        EXPECT_EQ(answer.calls, 0) << c.name << ": never within the call";
        if (c.then)
            c.then(*paging);
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(answer.calls, 1) << c.name;
        EXPECT_EQ(answer.items, 0) << c.name;
        EXPECT_EQ(answer.error.domain(), c.domain) << c.name;
        EXPECT_EQ(answer.error.code(), c.code) << c.name;
        EXPECT_EQ(paging->lastLoadedPage, c.pagesAfter) << c.name;
    }

    // A list without a category ends each load as a failure and can ask again.
    backend.clearRequests();
    Pages pages(QStringLiteral("100101"));
    pages.source->setCategory(nullptr);
    // The second round shows that the first failure did not leave the list marked as loading,
    // which would block it for good.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(pages.load(), 1u | 2u | 4u) << attempt;
        EXPECT_FALSE(pages.source->isLoadingMore()) << attempt;
    }
    // The failure is decided before any request is sent.
    EXPECT_TRUE(backend.requestsTo(kArticlesPath).empty());
}
