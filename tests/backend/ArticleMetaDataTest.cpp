/*
 * Runs the article metadata requests against the local backend and checks the path and query they
 * send, how answers become articles, and when a failure counts as an error. run() and update()
 * turn a callback into a plain result: they keep the answer in a shared struct and wait on the
 * event loop until its done flag is set. Faults added to the backend replace the answer for one
 * path, so a test can fail one request and leave the others working. The last tests reach the same
 * requests through the installed list provider and through operations on a queue.
 */
#include "ArticleRoutes.h"
#include "CatalogServiceFixture.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"
#include "MZRWebService.h"

using platform::Error;

namespace {

// The completion assigns the struct as a whole, in the order done, articles, error, so a waiter
// that sees done also sees the articles and the error.
struct ArticlesResult {
    bool done = false;
    std::vector<std::shared_ptr<MZRShopArticle>> articles;
    Error error;
};

class ArticleMetaDataTest : public CatalogServiceFixture {
protected:
    using Call = std::function<void(MZRWebService::ArticlesCompletion)>;

    // The result is captured by shared pointer, not by reference, so a completion that comes after
    // the wait has ended still writes to live memory. In that case the caller gets a copy with
    // done still false.
    ArticlesResult run(const Call& call)
    {
        auto result = std::make_shared<ArticlesResult>();
        call([result](const auto& articles, const Error& error) { *result = {true, articles, error}; });
        testsupport::runUntil([result] { return result->done; });
        return *result;
    }

    static QStringList titles(const ArticlesResult& result)
    {
        QStringList list;
        for (const auto& article : result.articles)
            list << article->titel();
        return list;
    }
};

TEST_F(ArticleMetaDataTest, EachRequestGoesToItsPathWithItsParameters)
{
    struct Case {
        const char* name;
        Call call;
        std::string path;
        bool detail;
    };
    const QStringList ids{"1", "22"};
    // Ids are joined by a comma, so {"1", "22"} becomes 1,22 in the path. Work ids go below werk/
    // and EANs below ean/, and the detail requests end in /detail.
    const std::vector<Case> cases{
        {"list by ids", [&](auto c) { MZRWebService::listMetaDataOfArticlesWithIds(ids, c); }, "/rest/articles/1,22", false},
        {"list by works", [&](auto c) { MZRBackendService::listMetaDataOfArticlesWithWorkIds(ids, c); }, "/rest/articles/werk/1,22", false},
        {"detail by ids", [&](auto c) { MZRWebService::fullMetaDataOfArticlesWithIds(ids, c); }, "/rest/articles/1,22/detail", true},
        {"detail by EANs",
         [&](auto c) { MZRBackendService::fullMetaDataOfArticlesWithEANs({"9783000010010", "9780000000022"}, c); },
         "/rest/articles/ean/9783000010010,9780000000022/detail", true},
    };
    for (const Case& c : cases) {
        // Without this the count of one request below would include the requests of earlier cases.
        backend.clearRequests();
        const ArticlesResult result = run(c.call);
        EXPECT_FALSE(result.error) << c.name;
        EXPECT_EQ(result.articles.size(), 2u) << c.name;
        const auto requests = backend.requests();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].path, c.path) << c.name;
        EXPECT_EQ(value(requests[0], "werkArtikelPlus"), "true") << c.name;
        // The parameter must be absent from list requests, not merely empty, so its presence is
        // compared with the flag before its value is read.
        EXPECT_EQ(queryOf(requests[0]).hasQueryItem("textModus"), c.detail) << c.name;
        if (c.detail) {
            EXPECT_EQ(value(requests[0], "textModus"), "plain") << c.name;
        }
    }
}

TEST_F(ArticleMetaDataTest, AnEmptyListAsksNothingForListRecordsButIsSentForDetails)
{
    bool answeredWithinCall = false;
    // The local flag can be captured by reference because the completion has to run before the
    // call returns; it is read right after, with no turn of the event loop.
    MZRBackendService::listMetaDataOfArticlesWithIDs({}, [&](const auto& articles, const Error& error) {
        answeredWithinCall = articles.empty() && !error;
    });
    EXPECT_TRUE(answeredWithinCall);

    const ArticlesResult detail = run([](auto c) { MZRWebService::fullMetaDataOfArticlesWithIds({}, c); });
    // The single request covers both calls of this test: had the empty list call sent one as well,
    // there would be two.
    EXPECT_EQ(backend.requests().size(), 1u);
    // Nothing matched the empty list: the service says 404, which is no error.
    EXPECT_TRUE(detail.articles.empty());
    EXPECT_FALSE(detail.error);
}

TEST_F(ArticleMetaDataTest, NotFoundIsNothingForDetailsButAnErrorForListRecords)
{
    const ArticlesResult detail = run([](auto c) { MZRWebService::fullMetaDataOfArticlesWithIds({"9999999"}, c); });
    EXPECT_TRUE(detail.articles.empty());
    EXPECT_FALSE(detail.error);

    // Other tests load article 12 without trouble, so the error here can come only from the 404
    // status. The same status gave an empty, error-free answer for the details above.
    backend.addFault({.path = "/rest/articles/12", .status = 404});
    const ArticlesResult list = run([](auto c) { MZRWebService::listMetaDataOfArticlesWithIds({"12"}, c); });
    EXPECT_TRUE(list.articles.empty());
    EXPECT_TRUE(list.error);
}

TEST_F(ArticleMetaDataTest, EachListRecordIsMappedByItsOwnShape)
{
    // Generated articles come wrapped in their leading format; the hand-written 1001 does not.
    const struct {
        QStringList ids;
        QStringList titles;
    } cases[] = {
        {{"12", "13"}, {samplebackend::generatedTitle(12), samplebackend::generatedTitle(13)}},
        {{"1001", "12"}, {"Der Sommer am See", samplebackend::generatedTitle(12)}},
        {{"12", "1001", "13"}, {samplebackend::generatedTitle(12), "Der Sommer am See", samplebackend::generatedTitle(13)}},
        {{"1001"}, {"Der Sommer am See"}},
    };
    // The unwrapped record 1001 stands first, in the middle and alone, so mapping a whole answer
    // by the shape of its first record would fail. Titles are compared in the order of the ids
    // asked for.
    for (const auto& c : cases) {
        const ArticlesResult result = run([&c](auto done) { MZRWebService::listMetaDataOfArticlesWithIds(c.ids, done); });
        EXPECT_EQ(titles(result), c.titles) << c.ids.join(u',').toStdString();
        for (const auto& article : result.articles)
            EXPECT_FALSE(article->coverbild().isEmpty()) << article->titel().toStdString() << ": the full record, with its cover";
    }
}

// Lists pair articles with their amounts by id: a record without a numeric id (a text id,
// none, an error object in place of a record) is no article of a list answer.
TEST_F(ArticleMetaDataTest, ListRecordsWithoutANumericIdAreLeftOut)
{
    // Of the four records only the last has a number as its id. The first has "1001" as text,
    // which could be converted but is still left out, and the answer as a whole stays a success.
    backend.addFault({.path = "/rest/articles/1001,1101",
                      .status = 200,
                      .body = R"([{"artikelId":"1001","titel":"Text"},{"titel":"Ohne"},{"fehler":"unbekannt"},)"
                              R"({"artikelId":1101,"titel":"Der Winter am See"}])"});
    const ArticlesResult result = run([](auto done) { MZRWebService::listMetaDataOfArticlesWithIds({"1001", "1101"}, done); });
    EXPECT_EQ(titles(result), QStringList{"Der Winter am See"});
    EXPECT_FALSE(result.error);
}

// applied is separate from error because an update can end without either: an empty detail answer
// changes nothing and is still no error.
struct UpdateResult {
    bool done = false;
    std::shared_ptr<MZRShopArticle> article;
    Error error;
    bool applied = false;
};

UpdateResult update(const std::shared_ptr<MZRShopArticle>& article)
{
    auto result = std::make_shared<UpdateResult>();
    MZRBackendService::updateArticleWithFullMetaData(article, [result](const auto& a, const Error& e, bool applied) {
        *result = {true, a, e, applied};
    });
    testsupport::runUntil([result] { return result->done; });
    return *result;
}

TEST_F(ArticleMetaDataTest, UpdateFillsTheGivenArticleAndItsReviews)
{
    // The article starts with nothing but its id, so the title and reviews checked below must come
    // from the answers.
    const auto article = MZRShopArticle::createWithArticleId(1001, {}, {}, {});
    const UpdateResult result = update(article);
    EXPECT_TRUE(result.applied);
    EXPECT_FALSE(result.error);
    // Compares pointers: the completion hands back the same object, filled in place, not a new
    // article.
    EXPECT_EQ(result.article, article);
    EXPECT_EQ(article->titel(), "Der Sommer am See");
    EXPECT_FALSE(article->reviews().empty());
    // An article with a work asks for the work's reviews.
    EXPECT_EQ(backend.requestsTo("/rest/work-reviews/artikel/1001/werk/500").size(), 1u);
}

TEST_F(ArticleMetaDataTest, AFailingReviewRequestStillCountsAsApplied)
{
    const auto article = MZRShopArticle::createWithArticleId(1001, {}, {}, {});
    // The review serves as a marker by identity. After the failed request the list must still hold
    // this very object, so the reviews were neither cleared nor replaced.
    const auto earlier = std::make_shared<MZRArticleReview>();
    article->setReviews({earlier});
    // Only the review request fails; the detail request before it is answered normally, which is
    // why the title changes and the update counts as applied without an error.
    backend.addFault({.path = "/rest/work-reviews/artikel/1001/werk/500", .status = 404});
    const UpdateResult result = update(article);
    EXPECT_TRUE(result.applied);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(article->titel(), "Der Sommer am See");
    ASSERT_EQ(article->reviews().size(), 1u);
    EXPECT_EQ(article->reviews()[0], earlier);
}

TEST_F(ArticleMetaDataTest, AnEmptyOrFailedDetailAnswerKeepsTheListData)
{
    struct Case {
        const char* name;
        int status;
        bool error;
    };
    // Both answers leave the article alone, and only the error tells them apart: 200 with an empty
    // array gives none, 404 gives one. The plain detail request in the tests above treats a 404 as
    // an empty answer, so the update differs there.
    for (const Case& c : {Case{"empty answer", 200, false}, Case{"not found", 404, true}}) {
        const auto article = MZRShopArticle::createWithArticleId(12, {}, {}, "Vorher");
        backend.addFault({.path = "/rest/articles/12/detail", .status = c.status, .body = c.status == 200 ? "[]" : ""});
        const UpdateResult result = update(article);
        EXPECT_EQ(result.article, article) << c.name;
        EXPECT_FALSE(result.applied) << c.name;
        EXPECT_EQ(bool(result.error), c.error) << c.name;
        EXPECT_EQ(article->titel(), "Vorher") << c.name;
    }
}

TEST_F(ArticleMetaDataTest, ArticleListsRefreshThroughTheInstalledProvider)
{
    // From here on the static list call of MZRModelEnvironment is answered through this provider,
    // which sends the request to the backend.
    MZRBackendService::installArticleMetaDataProvider();
    auto result = std::make_shared<ArticlesResult>();
    MZRModelEnvironment::listMetaDataOfArticlesWithIds({"12"}, [result](const auto& articles, const Error& error) {
        *result = {true, articles, error};
    });
    ASSERT_TRUE(testsupport::runUntil([result] { return result->done; }));
    ASSERT_EQ(result->articles.size(), 1u);
    EXPECT_EQ(result->articles[0]->titel(), samplebackend::generatedTitle(12));
    // The provider is shared by the whole process, so it is taken out again before other tests
    // run.
    MZRModelEnvironment::setListMetaDataProvider(nullptr);
}

} // namespace

#include "MZRUpdateArticleWithFullMetaDataOperation.h"

#include "net/OperationQueue.h"

namespace {

TEST_F(ArticleMetaDataTest, TheUpdateOperationHandsBackTheFilledArticle)
{
    platform::net::OperationQueue queue(1);
    // This operation never gets an article. It must still finish, with no result, or the wait
    // below would not end.
    auto empty = std::make_shared<MZRUpdateArticleWithFullMetaDataOperation>();
    auto filling = std::make_shared<MZRUpdateArticleWithFullMetaDataOperation>();
    const auto article = MZRShopArticle::createWithArticleId(1001, {}, {}, {});
    filling->setListMetaDataArticle(article);
    queue.addOperation(empty);
    queue.addOperation(filling);
    ASSERT_TRUE(testsupport::runUntil([&] { return empty->isFinished() && filling->isFinished(); }));
    EXPECT_FALSE(empty->fullMetaDataArticle());
    EXPECT_EQ(filling->fullMetaDataArticle(), article);
    EXPECT_EQ(article->titel(), "Der Sommer am See");
}

} // namespace
