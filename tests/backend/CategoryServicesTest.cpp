/*
 * Checks category loading, article pages and article covers through the real services against the
 * local backend. The fixture first stores a category tree, since many tests look their category up
 * by id in that store and hand it to a service. Answers arrive on the event loop, so a test starts
 * a call, runs the loop until the callback has set a flag or an optional, and then compares the
 * result with the category and the backend's request log. Failures are provoked with faults added
 * just before the call they are meant for.
 */
#include "CatalogServiceFixture.h"

#include "MZRBackendService.h"
#include "MZRImageManager.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRSortOption.h"
#include "MZRWebService.h"

#include "NavigationRoutes.h"

#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "net/URLError.h"

#include <algorithm>
#include <functional>

using platform::Error;

namespace {

// Keeps the order of the list, so comparing two results also compares how they are sorted.
QStringList ids(const std::vector<std::shared_ptr<MZRShopCategory>>& categories)
{
    QStringList list;
    for (const auto& category : categories)
        list << category->categoryId();
    return list;
}

// Adds the stored category tree and a blocking page request to the catalog setup.
class CategoryServicesTest : public CatalogServiceFixture {
protected:
    void SetUp() override
    {
        // The base has to come first: it provides the store the tree goes into and the tenant
        // whose country is part of the request path.
        CatalogServiceFixture::SetUp();
        bool done = false;
        // The tree is stored inside the callback before done is set, so the check for the root
        // category below can rely on it.
        MZRWebService::categoryTreeWithStartId({}, 3, [&done](const QJsonValue& tree, const Error&) {
            MZRShopCategory::createShopCategoriesWithDictionary(tree);
            done = true;
        });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
        ASSERT_TRUE(MZRShopCategory::rootCategory());
        // The tree request of the setup must not count, as tests expect one request to the same
        // path or take the first one as their own.
        backend.clearRequests();
    }

    // One answer to a page request, with the optional list split into a list and a flag. The
    // callback fills it by position, so the order of the members must match the order of values
    // there.
    struct Page {
        bool done = false;
        std::vector<std::shared_ptr<MZRShopArticle>> articles;
        // Whether a list came at all (an empty one counts).
        bool listed = false;
        std::shared_ptr<MZRPagingInfo> paging;
        Error error;
    };
    // Requests one page and waits for its answer. The result is shared with the callback, so an
    // answer coming after the wait has ended still writes to live memory. If none came, done is
    // false and the other members keep their defaults, which look like an empty page without an
    // error.
    Page page(const std::shared_ptr<MZRShopCategory>& category, const QVariantMap& filters, const QString& sort, int number)
    {
        auto result = std::make_shared<Page>();
        MZRBackendService::nextShopArticlesOfCategory(category, filters, sort, number,
                                                      [result](const auto& articles, const auto& paging, const Error& error) {
                                                          *result = {true, articles.value_or(std::vector<std::shared_ptr<MZRShopArticle>>{}),
                                                                     articles.has_value(), paging, error};
                                                      });
        testsupport::runUntil([result] { return result->done; });
        return *result;
    }
};

TEST_F(CategoryServicesTest, ATreeLoadInFlightIsJoined)
{
    int notifications = 0;
    // The fixture serves as the observer's key. The notification center outlives the test, so the
    // observer is removed at the end, before the captured counter goes away.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRCategoryTreeLoadingFinishedNotification, [&notifications](const platform::Notification&) { ++notifications; });
    // Both calls are made before the loop runs, so the second finds the first still open. Both
    // callers are answered, but there is one request and one notification.
    std::vector<bool> outcomes;
    for (int i = 0; i < 2; ++i)
        MZRBackendService::initCategoryTreeWithCompletion([&outcomes](bool success, const Error&) { outcomes.push_back(success); });
    ASSERT_TRUE(testsupport::runUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 1u);

    // A load after the first one ended is a load of its own.
    backend.addFault({.path = "/rest/de/navigation/tree", .status = 400});
    std::optional<bool> later;
    MZRBackendService::initCategoryTreeWithCompletion([&later](bool success, const Error&) { later = success; });
    ASSERT_TRUE(testsupport::runUntil([&] { return later.has_value(); }));
    EXPECT_FALSE(*later);
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 2u);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The depth travels as "tiefe" and the category to begin with as "start". Other tests read "tiefe"
// to tell which kind of load was sent.
TEST_F(CategoryServicesTest, TheTreeRequestNamesDepthAndStart)
{
    bool done = false;
    MZRWebService::categoryTreeWithStartId("100101", 1, [&done](const QJsonValue&, const Error&) { done = true; });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    const auto request = backend.requestsTo("/rest/de/navigation/tree").at(0);
    EXPECT_EQ(value(request, "tiefe"), "1");
    EXPECT_EQ(value(request, "start"), "100101");
}

// Callers are treated differently here than in the tree load: the first waits for the backend,
// while one coming during the load gets the present, still empty list at once and is not called
// later with the full one.
TEST_F(CategoryServicesTest, SubcategoriesLoadOnceWhileCallersComeDuringTheLoad)
{
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    ASSERT_TRUE(category);
    // An optional keeps "not answered yet" apart from "answered with an empty list", which is what
    // the second caller gets.
    std::optional<QStringList> first;
    std::optional<QStringList> second;
    MZRBackendService::subcategoriesOfCategory(category, [&](const auto& list, const Error&) { first = ids(list); });
    MZRBackendService::subcategoriesOfCategory(category, [&](const auto& list, const Error&) { second = ids(list); });
    // The second caller is answered at once with what is there now.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isEmpty());
    ASSERT_TRUE(testsupport::runUntil([&] { return first.has_value(); }));
    EXPECT_EQ(first->size(), 5);
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 1u);

    // Loaded once: later calls are answered from the store.
    std::optional<QStringList> third;
    MZRBackendService::subcategoriesOfCategory(category, [&](const auto& list, const Error&) { third = ids(list); });
    // Checked without running the loop, so the answer must have come within the call itself.
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, *first);
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 1u);
}

// Both marks must be clear after a failure. A category still marked as loading would answer the
// next caller with its empty list, and one marked as cached would never ask the backend again.
TEST_F(CategoryServicesTest, AFailedSubcategoryLoadLeavesTheCacheUnsetForTheNextCall)
{
    const auto category = MZRShopCategory::findCategoryWithID("100102");
    ASSERT_TRUE(category);
    backend.addFault({.path = "/rest/de/navigation/tree", .status = 400});
    std::optional<Error> error;
    MZRBackendService::subcategoriesOfCategory(category, [&](const auto&, const Error& e) { error = e; });
    ASSERT_TRUE(testsupport::runUntil([&] { return error.has_value(); }));
    EXPECT_TRUE(*error);
    EXPECT_FALSE(category->subCategoriesCached());
    EXPECT_FALSE(category->isCachingSubcategories());
}

TEST_F(CategoryServicesTest, EditorialCategoriesLoadTwoLevels)
{
    // The depth of 2 asked here differs from the single level of a plain subcategory load, and the
    // result holds the one editorial category instead of the ordinary children.
    const auto category = MZRShopCategory::findCategoryWithID("100103");
    std::optional<QStringList> editorial;
    MZRBackendService::editorialCategoriesOfCategory(category, [&](const auto& list, const Error&) { editorial = ids(list); });
    ASSERT_TRUE(testsupport::runUntil([&] { return editorial.has_value(); }));
    EXPECT_EQ(*editorial, QStringList{"1001039"});
    EXPECT_EQ(value(backend.requestsTo("/rest/de/navigation/tree").at(0), "tiefe"), "2");
}

// Asked again while a load is out (the tablet's columns ask at each appearance and turn),
// the load is joined: an earlier answer coming last would rebuild them and delete the
// categories a screen shows from the later one.
TEST_F(CategoryServicesTest, EditorialCategoriesAskedAgainWhileLoadingJoinTheLoad)
{
    const auto category = MZRShopCategory::findCategoryWithID("100");
    ASSERT_TRUE(category);
    backend.clearRequests();
    // Keeps the category objects themselves and not their ids, because the test is about identity:
    // a rebuilt list would have equal ids but different objects.
    std::vector<std::vector<std::shared_ptr<MZRShopCategory>>> answers;
    for (int call = 0; call < 2; ++call)
        MZRBackendService::editorialCategoriesOfCategory(category, [&](const auto& list, const Error&) { answers.push_back(list); });
    ASSERT_TRUE(testsupport::runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 1u);
    // Without this check two empty lists would satisfy the comparisons that follow.
    EXPECT_FALSE(answers[0].empty());
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[1], category->editorialCategories()) << "what was handed out is the category's own";
}

// An answer of false has two meanings. Without an error the backend has said that the category is
// missing; with an error nothing is known. A caller therefore has to look at the error before
// treating a category as gone.
TEST_F(CategoryServicesTest, ExistenceIsDeniedOnlyWhenTheBackendSaysNotFound)
{
    struct Case {
        const char* name;
        QString id;
        // Zero stands for no fault, so the backend gives its own answer.
        int faultStatus;
        bool exists;
        bool error;
    };
    const std::vector<Case> cases{
        {"existing", "100101", 0, true, false},
        {"not found", "99999", 0, false, false},
        {"failed request", "100101", 400, false, true},
    };
    for (const Case& c : cases) {
        if (c.faultStatus)
            backend.addFault({.path = "/rest/de/navigation/tree", .status = c.faultStatus});
        std::optional<std::pair<bool, Error>> result;
        MZRBackendService::checkIfExistsCategoryWithId(c.id, [&](bool exists, const Error& error) { result = {exists, error}; });
        ASSERT_TRUE(testsupport::runUntil([&] { return result.has_value(); })) << c.name;
        EXPECT_EQ(result->first, c.exists) << c.name;
        EXPECT_EQ(bool(result->second), c.error) << c.name;
        // Depth 0 is enough here, as the question concerns the category alone and not what lies
        // below it.
        EXPECT_EQ(value(backend.requests().back(), "tiefe"), "0") << c.name;
    }
}

TEST_F(CategoryServicesTest, NameUpdateTakesTheNewNameAndKeepsTheOldOneOnNotFound)
{
    // Both categories start with the same name, so a changed or kept name can be told from the
    // outcome alone.
    const auto known = MZRShopCategory::categoryWithIdAndName("100104", "Alt");
    const auto gone = MZRShopCategory::categoryWithIdAndName("99999", "Alt");
    std::optional<Error> knownError;
    std::optional<Error> goneError;
    MZRBackendService::updateNameOfCategory(known, [&](const auto&, const Error& e) { knownError = e; });
    MZRBackendService::updateNameOfCategory(gone, [&](const auto&, const Error& e) { goneError = e; });
    // Asks whether both optionals are filled, not whether they hold errors; for the known category
    // the error inside is empty.
    ASSERT_TRUE(testsupport::runUntil([&] { return knownError && goneError; }));
    EXPECT_FALSE(*knownError);
    EXPECT_EQ(known->name(), "Kategorie 100104");
    EXPECT_EQ(gone->name(), "Alt");
    // The HTTP status travels in the error's user info, which lets a caller tell a missing
    // category from other failures.
    EXPECT_EQ(goneError->userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt(), 404);
}

// Compares the names of the parameters sent, sorted, so their order in the URL is not checked.
// What counts is which names are present and which value wins when the sort order is given twice.
TEST_F(CategoryServicesTest, APageSendsTheFixedParametersThenSortThenFilters)
{
    struct Case {
        const char* name;
        QVariantMap filters;
        QString sort;
        QStringList keys;
        QString sent;
    };
    // These five are sent with every page, whatever the sort order and filters.
    const QStringList fixed{"artikelProSeite", "bereich", "seite", "textModus", "werkArtikel"};
    const std::vector<Case> cases{
        {"plain", {}, {}, fixed, {}},
        {"sorted", {}, "Preis_asc", fixed + QStringList{"sortierung"}, "Preis_asc"},
        {"filter overrides sort", {{"sortierung", "Titel_asc"}, {"filterPREIS", "0-10"}}, "Preis_asc",
         fixed + QStringList{"filterPREIS", "sortierung"}, "Titel_asc"},
    };
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    ASSERT_TRUE(category);
    for (const Case& c : cases) {
        backend.clearRequests();
        const Page result = page(category, c.filters, c.sort, 2);
        ASSERT_FALSE(result.error) << c.name;
        const auto request = backend.requestsTo("/rest/navigation/articles").at(0);
        // The query items are listed with repeats, so a parameter sent twice would make the list
        // longer than expected.
        QStringList keys;
        for (const auto& [key, v] : queryOf(request).queryItems())
            keys << key;
        keys.sort();
        QStringList expected = c.keys;
        expected.sort();
        EXPECT_EQ(keys, expected) << c.name;
        EXPECT_EQ(value(request, "seite"), "2") << c.name;
        EXPECT_EQ(value(request, "bereich"), "100101") << c.name;
        EXPECT_EQ(value(request, "sortierung"), c.sent) << c.name;
    }
}

// The backend answers the order and the price range the app asks for, as the phone's
// ("P2") and the tablet's ("PREIS") filter sheets name the price; the total counts only
// the articles in the range.
TEST_F(CategoryServicesTest, ThePagesFollowTheAskedPriceOrderAndRange)
{
    // The bounds are in cents while the filter values are in euros: "10-20" becomes 1000 to 2000.
    // A side without a limit uses 0 or 1000000, which is meant to be wide enough for any price in
    // the test data.
    struct Case {
        const char* name;
        QVariantMap filters;
        QString sort;
        qint64 lowest;
        qint64 highest; // cents, both included
    };
    const std::vector<Case> cases{
        {"by price, rising", {}, "Preis_asc", 0, 1000000},
        {"by price, falling", {}, "Preis_desc", 0, 1000000},
        {"up to 10 euros (phone)", {{"P2", "0-10"}}, {}, 0, 1000},
        {"10 to 20 euros, rising (tablet)", {{"PREIS", "10-20"}}, "Preis_asc", 1000, 2000},
        {"over 20 euros, falling", {{"P2", "20-"}}, "Preis_desc", 2000, 1000000},
    };
    // The first id is answered with generated pages and the second with the hand-written one, so
    // both sources of test data have to follow order and range.
    for (const char* id : {"100101", "101"}) {
        const auto category = MZRShopCategory::findCategoryWithID(QString::fromLatin1(id));
        ASSERT_TRUE(category) << id;
        // The total without a price filter, as the measure for the filtered totals. A missing
        // paging object gives 0, and then no filtered total can be smaller, so the check below
        // fails instead of passing unnoticed.
        const qint64 unfiltered = [&] {
            const Page all = page(category, {}, QStringLiteral("Preis_asc"), 1);
            return all.paging ? all.paging->totalNumberOfItems() : 0;
        }();
        for (const Case& c : cases) {
            const std::string name = std::string(id) + ", " + c.name;
            const Page result = page(category, c.filters, c.sort, 1);
            ASSERT_FALSE(result.error) << name;
            ASSERT_FALSE(result.articles.empty()) << name;
            // An article without a price is entered as -1, which lies below every lower bound and
            // so fails the range check.
            QList<qint64> prices;
            for (const auto& article : result.articles)
                prices << article->currentPriceCents().value_or(-1);
            for (const qint64 price : prices) {
                EXPECT_TRUE(price >= c.lowest && price <= c.highest) << name << ": " << price;
            }
            // Sorts a copy and compares it with the original, which are equal only if the page
            // came in order. Without a requested sort the copy is left alone and the comparison
            // says nothing.
            QList<qint64> ordered = prices;
            if (c.sort == u"Preis_asc")
                std::stable_sort(ordered.begin(), ordered.end());
            else if (c.sort == u"Preis_desc")
                std::stable_sort(ordered.begin(), ordered.end(), std::greater<>());
            EXPECT_EQ(prices, ordered) << name;
            // The total has to shrink as well. If it stayed the same, paging would offer pages the
            // filter has emptied.
            if (!c.filters.isEmpty()) {
                EXPECT_LT(result.paging->totalNumberOfItems(), unfiltered) << name;
            }
            if (!c.sort.isEmpty()) {
                // The options are read after the page has been applied, since the answer is what
                // marks one of them as active.
                const auto options = category->sortOptions();
                const auto active = std::find_if(options.begin(), options.end(), [](const auto& o) { return o->active(); });
                ASSERT_NE(active, options.end()) << name;
                EXPECT_EQ((*active)->parameterValue(), c.sort) << name << ": the asked order is the active one";
            }
        }
    }
}

// A page does more than return articles: it also writes total, sort options and filters into the
// category passed in. Total and paging come from the same answer and must agree.
TEST_F(CategoryServicesTest, APageUpdatesTheStoredCategory)
{
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    ASSERT_TRUE(category);
    const Page result = page(category, {}, {}, 1);
    ASSERT_FALSE(result.error);
    EXPECT_FALSE(result.articles.empty());
    ASSERT_TRUE(result.paging);
    EXPECT_GT(category->totalNumberOfArticlesValue(), 0);
    EXPECT_EQ(result.paging->totalNumberOfItems(), category->totalNumberOfArticlesValue());
    EXPECT_FALSE(category->sortOptions().empty());
    EXPECT_FALSE(category->filters().empty());

    // A failed page, a later one too, leaves the category without filters.
    backend.addFault({.path = "/rest/navigation/articles", .status = 400});
    const Page failed = page(category, {}, {}, 2);
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.articles.empty());
    EXPECT_FALSE(failed.paging);
    EXPECT_TRUE(category->filters().empty());
}

// A caller must be able to tell "no articles" from "no usable answer". The middle case is a
// successful answer that lacks the list, and it counts as no list although its total is 0.
TEST_F(CategoryServicesTest, APageTellsNoListApartFromAnEmptyList)
{
    struct Case {
        const char* name;
        samplebackend::Fault fault;
        bool listed;
    };
    const std::string path = "/rest/navigation/articles";
    const std::vector<Case> cases{
        {"failed request", {.path = path, .status = 400}, false},
        {"answer without a list", {.path = path, .body = R"({"gesamtanzahlArtikel": 0})"}, false},
        {"empty list", {.path = path, .body = R"({"artikelliste": [], "gesamtanzahlArtikel": 0})"}, true},
    };
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    for (const Case& c : cases) {
        backend.addFault(c.fault);
        const Page result = page(category, {}, {}, 1);
        // A result that was never answered has no list and no articles either, so it would satisfy
        // the first two cases without this check.
        ASSERT_TRUE(result.done) << c.name;
        EXPECT_EQ(result.listed, c.listed) << c.name;
        EXPECT_TRUE(result.articles.empty()) << c.name;
    }
}

// Cancelling has to hold back both effects of a page, the callback and the update of the category.
TEST_F(CategoryServicesTest, ACancelledPageIsNeitherAppliedNorAnswered)
{
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    auto cancellation = std::make_shared<MZRRequestCancellation>();
    bool answered = false;
    MZRBackendService::nextShopArticlesOfCategory(
        category, {}, {}, 1, [&answered](const auto&, const auto&, const Error&) { answered = true; }, cancellation);
    // The loop has not run since the call, so the answer cannot have been delivered before the
    // cancellation.
    cancellation->cancel();
    // Waits until the request has really ended. Checking earlier would only show that the answer
    // was not there yet.
    ASSERT_TRUE(testsupport::runUntil([] { return MZRWebService::networkActivityCount() == 0; }));
    // The answer's turn of the main queue was queued before this one.
    bool turned = false;
    // The main queue runs its blocks in order, so once this one has run, an answer queued earlier
    // would have been delivered.
    platform::dispatchMainAsync([&turned] { turned = true; });
    ASSERT_TRUE(testsupport::runUntil([&turned] { return turned; }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(category->filters().empty());
    // An invalid value means that a total was never set, which differs from a total of 0.
    EXPECT_FALSE(category->totalNumberOfArticles().isValid());
}

// The call takes an id that is also in the store, but works on a category of its own. The stored
// one must show neither total nor filters afterwards, as those would belong to a request for five
// articles and not to its listing.
TEST_F(CategoryServicesTest, ADummyCategoryAsksForPageZeroAndTouchesNoStoredRecord)
{
    const auto stored = MZRShopCategory::findCategoryWithID("100101");
    ASSERT_TRUE(stored);
    std::optional<std::vector<std::shared_ptr<MZRShopArticle>>> articles;
    MZRBackendService::shopArticlesOfCategoryWithId("100101", 5, {}, {}, [&](const auto& list, const Error&) { articles = list; });
    ASSERT_TRUE(testsupport::runUntil([&] { return articles.has_value(); }));
    EXPECT_EQ(articles->size(), 5u);
    const auto request = backend.requestsTo("/rest/navigation/articles").at(0);
    // Page 0 is peculiar to this call; the ordinary listings in these tests begin at page 1.
    EXPECT_EQ(value(request, "seite"), "0");
    EXPECT_EQ(value(request, "artikelProSeite"), "5");
    EXPECT_FALSE(stored->totalNumberOfArticles().isValid());
    EXPECT_TRUE(stored->filters().empty());
}

// The article itself has to be in its list of formats exactly once, whether or not the backend put
// it there. A listing that already names it must not get a second entry, and one that leaves it
// out gets a copy.
TEST_F(CategoryServicesTest, AnArticleIsAmongItsFormatsOnceAndAsASeparateObject)
{
    // Category 101 answers with the hand-written page: article 1001 lists itself already.
    const auto handWritten = page(MZRShopCategory::categoryWithIdAndName("101", "Romane"), {}, {}, 1);
    ASSERT_FALSE(handWritten.articles.empty());
    const auto& listed = handWritten.articles.front();
    EXPECT_EQ(listed->linkedArticles().size(), 3u);

    // Generated leading articles list only their other formats.
    Page generated = page(MZRShopCategory::findCategoryWithID("100101"), {}, {}, 1);
    const auto& leading = generated.articles.front();
    ASSERT_EQ(leading->linkedArticles().size(), 3u);
    // For the generated article the entry for itself stands last, after the formats the backend
    // named.
    const auto& self = leading->linkedArticles().back();
    EXPECT_EQ(self->artikelId().toLongLong(), leading->artikelId().toLongLong());
    // The entry must be another object with the same id and an empty list of its own. If the
    // article held itself through shared pointers, it would never be freed.
    EXPECT_NE(self.get(), leading.get());
    EXPECT_TRUE(self->linkedArticles().empty());
    // The list without the article itself: three formats less its own entry leave two.
    EXPECT_EQ(leading->otherLinkedArticles().size(), 2u);
    // Nothing holds the article but this test: no cycle keeps it alive.
    std::weak_ptr<MZRShopArticle> weak = leading;
    generated.articles.clear();
    EXPECT_TRUE(weak.expired());
}

// Checks the first page, the last page and the one after it. The ids of the large category run
// without gaps, so the expected content of a page follows from its position.
TEST_F(CategoryServicesTest, TheLargeCategoryPagesThroughAllOfItsArticles)
{
    const auto large = MZRShopCategory::categoryWithIdAndName(QString::fromLatin1(samplebackend::kLargeCategoryId), "Gross");
    const auto articleIds = [](const Page& page) {
        std::vector<qint64> ids;
        for (const auto& article : page.articles)
            ids.push_back(article->artikelId().toLongLong());
        return ids;
    };
    // Builds the run of ids a page should hold: first 7 and count 3 give 7, 8 and 9.
    const auto idsFrom = [](qint64 first, qint64 count) {
        std::vector<qint64> ids;
        for (qint64 id = first; id < first + count; ++id)
            ids.push_back(id);
        return ids;
    };

    const Page first = page(large, {}, {}, 1);
    ASSERT_FALSE(first.error);
    ASSERT_TRUE(first.paging);
    const qint64 pageSize = first.paging->pageSize();
    ASSERT_GT(pageSize, 0);
    // Division rounded up, so a partly filled last page counts. With 10 articles and pages of 4 it
    // is (10 + 3) / 4 = 3.
    const qint64 pages = (samplebackend::kLargeCategoryArticleCount + pageSize - 1) / pageSize;
    EXPECT_EQ(first.paging->totalNumberOfItems(), samplebackend::kLargeCategoryArticleCount);
    EXPECT_EQ(first.paging->totalNumberOfPages(), pages);
    EXPECT_TRUE(first.paging->isNextPageAvailable());
    EXPECT_EQ(articleIds(first), idsFrom(samplebackend::kLargeCategoryFirstArticleId, pageSize));

    const Page last = page(large, {}, {}, int(pages));
    ASSERT_FALSE(last.error);
    ASSERT_TRUE(last.paging);
    EXPECT_FALSE(last.paging->isNextPageAvailable());
    // The number of articles on the full pages before the last. In the same example that is 2 * 4
    // = 8, so the last page starts at the ninth article and holds 2.
    const qint64 before = (pages - 1) * pageSize;
    EXPECT_EQ(articleIds(last),
              idsFrom(samplebackend::kLargeCategoryFirstArticleId + before, samplebackend::kLargeCategoryArticleCount - before))
        << "the last page ends with the last article";

    // Asking past the end is no error but gives an empty page, so a caller that goes one page too
    // far is not shown a failure.
    const Page beyond = page(large, {}, {}, int(pages) + 1);
    ASSERT_FALSE(beyond.error);
    EXPECT_TRUE(beyond.articles.empty());
}

} // namespace

// The local backend's answers name covers it draws itself, so a run shows real pictures:
// in category pages (hand-written and generated) and in detail records with their
// gallery. Each article's cover is a picture of its own; one hand-written article has no
// cover and one a cover whose answer is no image.
TEST_F(CategoryServicesTest, ArticlesNameCoversOnTheBackendItselfThatLoadAsImages)
{
    // A manager of its own keeps images loaded by other tests out of this one, so the covers have
    // to come from this backend. The previous manager is put back at the end.
    const auto previousImages = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
    const QString covers = QString::fromStdString(backend.baseURL()) + QStringLiteral("/images/covers/");
    struct Loaded {
        bool done = false;
        platform::ui::Image image;
        Error error;
    };
    // Waits for one image. The result is shared with the callback for the same reason as in
    // page(), and a wait that fails reports the URL.
    const auto load = [](const QString& url) {
        auto loaded = std::make_shared<Loaded>();
        MZRImageManager::sharedInstance().loadImageWithURL(QUrl(url), nullptr, [loaded](const auto& image, const Error& error) {
            *loaded = {true, image, error};
        });
        EXPECT_TRUE(testsupport::runUntil([loaded] { return loaded->done; })) << url.toStdString();
        return *loaded;
    };

    std::vector<std::shared_ptr<MZRShopArticle>> articles = page(MZRShopCategory::categoryWithIdAndName("101", "Romane"), {}, {}, 1).articles;
    const Page generated = page(MZRShopCategory::findCategoryWithID("100101"), {}, {}, 1);
    ASSERT_GE(generated.articles.size(), 2u);
    // Two generated articles are enough to compare pictures. The size check above makes sure that
    // taking two stays within the list.
    articles.insert(articles.end(), generated.articles.begin(), generated.articles.begin() + 2);
    bool detailsDone = false;
    QStringList galleryURLs;
    // The detail records are a second source of covers and also bring the gallery URLs. Article
    // 1001 is on the hand-written page too, so it enters the list twice.
    MZRWebService::fullMetaDataOfArticlesWithIds({QStringLiteral("1001"), QStringLiteral("3819003")},
                                                 [&](const auto& details, const Error&) {
                                                     for (const auto& article : details) {
                                                         articles.push_back(article);
                                                         for (const QUrl& url : article->articleImageURLs())
                                                             galleryURLs << url.toString();
                                                     }
                                                     detailsDone = true;
                                                 });
    ASSERT_TRUE(testsupport::runUntil([&] { return detailsDone; }));
    // Four articles from the hand-written page, two generated ones and two detail records.
    ASSERT_EQ(articles.size(), 4u + 2u + 2u);
    ASSERT_FALSE(galleryURLs.isEmpty());

    QList<QImage> pictures;
    for (const auto& article : articles) {
        const qint64 id = article->artikelId().toLongLong();
        // Adds the article id to any failure in this round, as the checks themselves do not name
        // the article.
        SCOPED_TRACE(id);
        // Left out before loading, since there is no URL to ask for.
        if (id == 2001) {
            EXPECT_TRUE(article->coverbild().isEmpty()) << "the article without a cover";
            continue;
        }
        const Loaded cover = load(article->coverbild());
        // This article does name a cover, but the answer cannot be decoded. The load must end with
        // an error and a null image instead of staying open.
        if (id == 4001) {
            EXPECT_TRUE(cover.image.isNull()) << "the article with a broken cover";
            EXPECT_TRUE(cover.error);
            continue;
        }
        EXPECT_TRUE(article->coverbild().startsWith(covers)) << article->coverbild().toStdString();
        ASSERT_FALSE(cover.image.isNull()) << cover.error.localizedDescription().toStdString();
        // The size is that of the pictures the backend draws, so a placeholder of another size
        // would be noticed.
        EXPECT_EQ(cover.image.size(), QSizeF(240, 360));
        pictures << cover.image.qimage();
    }
    for (const QString& url : galleryURLs) {
        EXPECT_TRUE(url.startsWith(covers)) << url.toStdString();
        EXPECT_FALSE(load(url).image.isNull()) << url.toStdString();
    }
    // 1001 comes twice (on the page and in the details), the others once.
    QList<QImage> distinct;
    // QImage compares by content, so two separately loaded copies of the same cover count as one.
    for (const QImage& picture : pictures)
        if (!distinct.contains(picture))
            distinct << picture;
    // Of the eight articles, 2001 has no cover and 4001 a broken one, which leaves six pictures.
    // The two of article 1001 are alike, so five differ.
    EXPECT_EQ(pictures.size(), 6);
    EXPECT_EQ(distinct.size(), 5) << "every article has a picture of its own";
    MZRImageManager::setSharedInstance(previousImages);
}
