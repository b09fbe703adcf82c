/*
 * Drives the bookseller calls of MZRBackendService against a local backend and checks both what
 * the callback receives and which requests went out. The fixture logs a bookseller in before a
 * test body starts. From there a test starts a call, turns the loop with runUntil until the
 * callback has fired, and then reads the recorded requests. Where a count matters, settle() comes
 * first, so that a late second callback or request would still show up.
 */
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRWebService.h"

using platform::Error;
using samplebackend::Fault;
using servicetest::queryOf;

namespace {

// Only the work id varies between callers, and the expected delivery paths are built from it, not
// from the fixed article id 1001. An invalid QVariant gives an article without a work.
std::shared_ptr<MZRShopArticle> articleOfWork(const QVariant& werkId)
{
    auto article = MZRShopArticle::createWithArticleId(1001, {}, {}, {});
    article->setWerkId(werkId);
    return article;
}

// Collects what an articles callback delivers. Counting the calls, instead of setting a flag, lets
// a test notice a callback that fires twice.
struct ArticlesResult {
    int calls = 0;
    MZRShopArticleList articles;
    Error error;

    // The returned lambda captures this, so the result object has to stay in place until the last
    // callback has run.
    MZRShopArticlesCompletion completion()
    {
        return [this](const MZRShopArticleList& a, const Error& e) {
            ++calls;
            articles = a;
            error = e;
        };
    }
    // Keeps the order of delivery, so comparing with a literal list also checks the order and
    // shows up duplicates.
    QList<qint64> ids() const
    {
        QList<qint64> list;
        for (const auto& article : articles)
            list << article->artikelId().toLongLong();
        return list;
    }
};

class BooksellerMenuServicesTest : public servicetest::ServiceTest {
protected:
    // The base fixture is set up before the login uses it. A failed login is a fatal failure here,
    // which makes GoogleTest skip the test body.
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(login(booksellerUser()));
    }
};

} // namespace

TEST_F(BooksellerMenuServicesTest, TheBooksellersName)
{
    bool done = false;
    MZRBackendService::nameOfBooksellerCompletion([&](const QString& name, const Error& error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(name, "Bea Buchfink");
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // rfind with position 0 matches at the very start only: it gives 0 for a header beginning with
    // "Bearer " and npos otherwise.
    EXPECT_EQ(requestsTo("/rest/community/profile").at(0).header("Authorization").rfind("Bearer ", 0), 0u);
}

TEST_F(BooksellerMenuServicesTest, AListOfWorksBecomesTheirArticlesOnce)
{
    ArticlesResult reviewed;
    MZRBackendService::reviewsOfBooksellerWithState(1, reviewed.completion());
    ASSERT_TRUE(runUntil([&] { return reviewed.calls > 0; }));
    // The wait above ends at the first callback; without further turns, a count of 1 would not
    // rule out a second one.
    settle();
    EXPECT_EQ(reviewed.calls, 1);
    EXPECT_FALSE(reviewed.error);
    EXPECT_EQ(reviewed.ids(), (QList<qint64>{1001, 1002, 2001}));
    EXPECT_EQ(queryOf(requestsTo("/rest/community/reviews").at(0)).value("filter"), "1");
    // Both work ids travel in one request, joined by a comma, and the three articles expected
    // above come from its answer.
    const auto works = backend.requestsTo("/rest/articles/werk/500,610");
    ASSERT_EQ(works.size(), 1u) << "the record without a work is skipped";
    EXPECT_EQ(queryOf(works[0]).value("werkArtikelPlus"), "true");

    ArticlesResult copies;
    MZRBackendService::readingCopysOfBooksellerCompletion(copies.completion());
    ASSERT_TRUE(runUntil([&] { return copies.calls > 0; }));
    EXPECT_EQ(copies.ids(), (QList<qint64>{2001}));
}

TEST_F(BooksellerMenuServicesTest, AListWithoutWorksAsksForNoArticles)
{
    ArticlesResult later;
    MZRBackendService::reviewsOfBooksellerWithState(2, later.completion());
    ASSERT_TRUE(runUntil([&] { return later.calls > 0; }));
    settle();
    EXPECT_EQ(later.calls, 1);
    EXPECT_TRUE(later.articles.empty());
    EXPECT_FALSE(later.error);
    EXPECT_EQ(backend.requests().size(), 1u) << "only the list itself";
}

TEST_F(BooksellerMenuServicesTest, AFailedListHandsOnItsError)
{
    backend.addFault(Fault{"/rest/community/copies", "", 1, 403});
    ArticlesResult copies;
    MZRBackendService::readingCopysOfBooksellerCompletion(copies.completion());
    ASSERT_TRUE(runUntil([&] { return copies.calls > 0; }));
    EXPECT_TRUE(copies.articles.empty());
    EXPECT_TRUE(copies.error);
}

TEST_F(BooksellerMenuServicesTest, WhetherAReadingCopyCanBeDelivered)
{
    // The work id decides the answer. In the row without a payload, a missing answer counts as not
    // eligible with an empty reason, not as an error.
    const struct {
        QVariant werkId;
        bool eligible;
        QString reason;
        bool sent;
    } cases[] = {
        {qint64(500), true, "Leseexemplar verfügbar", true},
        {qint64(610), false, "Alle Leseexemplare sind vergeben", true},
        {qint64(999), false, QString(), true}, // an answer without "payload"
        {QVariant(), false, QString(), false}, // no work: nothing is asked
    };
    for (const auto& c : cases) {
        backend.clearRequests();
        bool done = false;
        // Starts as the opposite of the expected value, so the comparison cannot pass on the
        // initial value.
        bool eligible = !c.eligible;
        QString reason;
        MZRBackendService::checkIfIsEligibleForReadingCopyForArticle(articleOfWork(c.werkId), [&](bool e, const QString& r, const Error& error) {
            EXPECT_FALSE(error);
            eligible = e;
            reason = r;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(eligible, c.eligible) << c.werkId.toInt();
        EXPECT_EQ(reason, c.reason);
        settle();
        EXPECT_EQ(backend.requests().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(backend.requests().at(0).path, "/rest/community/delivery/" + c.werkId.toString().toStdString() + "/auslieferbar");
        }
    }
}

// Only a 200 answer means the copy is on its way.
TEST_F(BooksellerMenuServicesTest, OrderingAReadingCopy)
{
    // The order of the rows matters: the first orders work 500, and the second expects the same
    // order to fail because of it. A faultStatus of 0 means that no fault is added.
    const struct {
        const char* name;
        qint64 werkId;
        int faultStatus;
        bool delivered;
        bool failed;
    } cases[] = {
        {"available", 500, 0, true, false},
        {"ordered before", 500, 0, false, true},
        {"none left", 610, 0, false, true},
        {"accepted but not 200", 500, 202, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the recorded requests, so at(0) and the count below concern this row alone; the
        // order placed by an earlier row still has its effect.
        backend.clearRequests();
        if (c.faultStatus)
            backend.addFault(Fault{"/rest/community/delivery/500/ausliefern", "PUT", 1, c.faultStatus});
        bool done = false;
        bool delivered = !c.delivered;
        Error error;
        MZRBackendService::deliverReadingCopyForArticle(articleOfWork(c.werkId), [&](bool success, const Error& e) {
            delivered = success;
            error = e;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(delivered, c.delivered);
        // Checked apart from delivered because the two are not opposites: a 202 gives neither a
        // delivery nor an error.
        EXPECT_EQ(bool(error), c.failed);
        const auto request = backend.requests().at(0);
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.path, "/rest/community/delivery/" + std::to_string(c.werkId) + "/ausliefern");
        EXPECT_EQ(backend.requests().size(), 1u) << "an order is never sent twice";
    }
}
