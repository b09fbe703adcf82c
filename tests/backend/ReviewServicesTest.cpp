/*
 * Exercises the calls that send a review, list the reviews of an article or a reviewer, load
 * reviewers and attach reviews to articles, and checks both ends of each exchange. A typical test
 * starts a call, lets runUntil turn until the callback has set its flag, and then compares the
 * captured objects and the requests the backend recorded. The recorded list spans calls, so loops
 * and tests with earlier traffic empty it before counting. Callbacks write into locals by
 * reference, which is why results are read after the wait. Faults and replaced providers stand in
 * for answers the sample data does not give.
 */
#include "BackendServiceFixture.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRWebService.h"

#include "net/URLError.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

using platform::Error;

namespace {

// Adds the two ways to produce a review that the sending tests share: one builds it, the other
// also sends it and waits.
class ReviewServicesTest : public BackendServiceFixture {
protected:
    // The article id is fixed at 1001, so tests look for the request under
    // /rest/reviews/artikel/1001. The title's "ß" makes the comparison of the sent body cover text
    // outside ASCII too.
    std::shared_ptr<MZRArticleReview> reviewWithStars(qint64 stars)
    {
        auto review = std::make_shared<MZRArticleReview>();
        review->setArticleId(qint64(1001));
        review->setTitle(QStringLiteral("Großartig"));
        review->setText(QStringLiteral("Sehr zu empfehlen"));
        review->setRating(stars);
        return review;
    }
    // The defaults describe a success without error, the opposite of what the failure tests
    // expect, so an answer that never came cannot pass for a refusal.
    struct Sent {
        bool success = true;
        Error error;
    };
    // Sends a three-star review and waits for its answer.
    Sent sendAReview()
    {
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer that
        // reports failure.
        std::optional<Sent> sent;
        MZRBackendService::sendReview(reviewWithStars(3),
                                      [&sent](bool success, const Error& error) { sent = Sent{success, error}; });
        // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns Sent.
        EXPECT_TRUE(testsupport::runUntil([&sent] { return sent.has_value(); }));
        // After a time-out this gives success = true and no error, so the caller's checks for a
        // failure fail as well instead of reading an empty optional.
        return sent.value_or(Sent{});
    }
};

// The rating travels as a string of ten times the stars: 4 becomes "40" and 1 becomes "10". A JSON
// number 40 would not equal the expected string.
TEST_F(ReviewServicesTest, ReviewIsSentWithStarsTimesTenAsText)
{
    ASSERT_FALSE(login());
    for (const auto& [stars, sent] : std::vector<std::pair<qint64, QString>>{{4, "40"}, {1, "10"}}) {
        // Each round must count its own request only; without this the second round would find two
        // POSTs under the same path.
        backend.clearRequests();
        bool done = false;
        bool succeeded = false;
        MZRBackendService::sendReview(reviewWithStars(stars), [&](bool success, const Error& error) {
            EXPECT_FALSE(error);
            succeeded = success;
            done = true;
        });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
        EXPECT_TRUE(succeeded);
        const auto requests = backend.requestsTo("/rest/reviews/artikel/1001");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // check; the token after "Bearer " is left open.
        EXPECT_EQ(requests[0].header("Authorization").rfind("Bearer ", 0), 0u);
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(requests[0].body)).object();
        // Comparing whole objects also fails on a missing or an additional field, while the order
        // of the keys plays no part.
        EXPECT_EQ(body, (QJsonObject{{"status", "freigabe"}, {"bewertung", sent}, {"text", "Sehr zu empfehlen"}, {"titel", "Großartig"}}));
    }
}

TEST_F(ReviewServicesTest, RejectedReviewFailsWithTheServersStatus)
{
    ASSERT_FALSE(login());
    // The fault is limited to POST on this path, so it answers the review itself and leaves the
    // login above alone.
    backend.addFault({.path = "/rest/reviews/artikel/1001", .method = "POST", .status = 400, .body = "{\"fehler\":\"doppelt\"}"});
    const Sent sent = sendAReview();
    EXPECT_FALSE(sent.success);
    EXPECT_TRUE(sent.error);
    // The answer's body has to arrive byte for byte in the error's user info, where a caller can
    // read the server's reason.
    EXPECT_EQ(sent.error.userInfo().value(platform::net::ResponseDataErrorKey).toByteArray(), "{\"fehler\":\"doppelt\"}");
}

// A tenant without the reviews service sends nothing, and says so: the form keeps the text.
TEST_F(ReviewServicesTest, AReviewWithoutItsServiceFailsAndSendsNothing)
{
    ASSERT_FALSE(login());
    // This replaces the whole application bootstrap and reloads the mandant, so it has to come
    // before the review is sent.
    servicetest::removeServiceFromBootstrap(backend, QStringLiteral("restReviewsServiceURL"));
    backend.clearRequests();
    const Sent sent = sendAReview();
    EXPECT_FALSE(sent.success);
    EXPECT_TRUE(sent.error);
    EXPECT_TRUE(backend.requestsTo("/rest/reviews/artikel/1001").empty());
}

// The work id decides the address: without one the article's own path is asked, with 55 the path
// names both article 1001 and work 55. Both answers hold three reviews, so only the recorded path
// tells the cases apart.
TEST_F(ReviewServicesTest, ArticleReviewsComeFromTheWorkWhenTheArticleNamesOne)
{
    struct Case {
        // A default QVariant, as in the first case, is an invalid value and means that the article
        // names no work.
        QVariant werkId;
        std::string path;
    };
    for (const Case& c : {Case{{}, "/rest/reviews/artikel/1001"}, Case{qint64(55), "/rest/work-reviews/artikel/1001/werk/55"}}) {
        backend.clearRequests();
        auto article = std::make_shared<MZRShopArticle>();
        article->setArtikelId(qint64(1001));
        article->setWerkId(c.werkId);
        std::vector<std::shared_ptr<MZRArticleReview>> reviews;
        bool done = false;
        MZRWebService::reviewsForArticle(article, [&](const auto& result, const Error& error) {
            EXPECT_FALSE(error);
            reviews = result;
            done = true;
        });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
        EXPECT_EQ(reviews.size(), 3u);
        const auto requests = backend.requestsTo(c.path);
        ASSERT_EQ(requests.size(), 1u) << c.path;
        // One request with a page size of 50 is expected in both cases.
        EXPECT_EQ(queryOf(requests[0]).queryItemValue("seitenAnzahl"), "50");
    }
}

// Follows one call through its two stages: the reviewer's newest reviews are fetched, then their
// articles are loaded and joined with them. Six reviews over five articles show how two reviews of
// one article are merged.
TEST_F(ReviewServicesTest, ReviewerWithLatestReviewsAsksForSixNewestAndAttachesTheLaterReview)
{
    std::shared_ptr<MZRReviewer> reviewer;
    MZRBackendService::Articles articles;
    bool done = false;
    MZRBackendService::reviewerAndReviewsWithReviewerId("77", [&](const auto& r, const auto& a, const Error& error) {
        EXPECT_FALSE(error);
        reviewer = r;
        articles = a;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    const auto requests = backend.requestsTo("/rest/reviews/bewerter/77");
    ASSERT_EQ(requests.size(), 1u);
    const QUrlQuery query = queryOf(requests[0]);
    EXPECT_EQ(query.queryItemValue("seite"), "0");
    EXPECT_EQ(query.queryItemValue("seitenAnzahl"), "6");
    EXPECT_EQ(query.queryItemValue("sortiertNach"), "NEUESTE");
    EXPECT_EQ(query.queryItemValue("ohneDubletten"), "true");

    ASSERT_TRUE(reviewer);
    EXPECT_EQ(reviewer->name(), "Petra Sommerfeld");
    // The two newest reviews are both of article 1001: it keeps the second, and both
    // point to it; the other four are of four more articles.
    ASSERT_EQ(articles.size(), 5u);
    // The id is compared as a number, so the test does not depend on the type the QVariant holds.
    // The search also avoids relying on the order of the articles.
    const auto first = std::find_if(articles.begin(), articles.end(),
                                    [](const auto& article) { return article->artikelId().toLongLong() == 1001; });
    ASSERT_NE(first, articles.end());
    ASSERT_EQ((*first)->reviews().size(), 1u);
    EXPECT_EQ((*first)->reviews()[0]->title(), "Ganz nett");
    // This compares pointers: the attached review must refer to the very reviewer object handed to
    // the callback, not to an equal copy.
    EXPECT_EQ((*first)->reviews()[0]->reviewer(), reviewer);

    // Taken before the list is cleared, because clearing invalidates the iterator. The reviewer is
    // still held at that point, so the check would also fail if reviewer and article kept each
    // other alive.
    const std::weak_ptr<MZRShopArticle> loaded = *first;
    articles.clear();
    EXPECT_TRUE(loaded.expired()) << "an article with its reviews attached is freed with its list";
}

// A reviewer with no reviews is a success: the reviewer arrives, the list is empty and no article
// data is asked for.
TEST_F(ReviewServicesTest, ReviewerWithoutReviewsHasNoArticlesAndLoadsNone)
{
    std::shared_ptr<MZRReviewer> reviewer;
    // Starts with one article in it, so that the list is empty at the end only if the callback
    // really delivered an empty one.
    MZRBackendService::Articles articles{std::make_shared<MZRShopArticle>()};
    bool done = false;
    MZRBackendService::reviewerAndReviewsWithReviewerId("78", [&](const auto& r, const auto& a, const Error& error) {
        EXPECT_FALSE(error);
        reviewer = r;
        articles = a;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    ASSERT_TRUE(reviewer);
    EXPECT_EQ(reviewer->name(), "Lena Hartmann") << "the name that goes with her portrait";
    EXPECT_TRUE(articles.empty());
    // With no article ids to look up, the second stage must be skipped entirely rather than run
    // with an empty list.
    EXPECT_TRUE(metaDataRequests.isEmpty());
}

// Checks the joining step alone, without any request. addReviews works on the objects passed in
// and is finished when it returns, so nothing is waited for.
TEST_F(ReviewServicesTest, AttachingLinksEveryReviewAndLeavesUnknownArticlesWithout)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(qint64(1));
    auto first = std::make_shared<MZRArticleReview>();
    first->setArticleId(qint64(1));
    auto second = std::make_shared<MZRArticleReview>();
    // The id is a double here and a qint64 in the article; matching must go by value, or this
    // review would stay unlinked.
    second->setArticleId(1.0); // the same article, as the JSON may give it
    auto unmatched = std::make_shared<MZRArticleReview>();
    unmatched->setArticleId(qint64(2));
    // Given a wrong link on purpose: addReviews must clear the link of a review whose article is
    // not in the list, not just leave it as it was.
    unmatched->setArticle(article);
    MZRBackendService::addReviews({first, second, unmatched}, {article});
    // Two reviews match but one is kept, and it is the later one in the list. Both still get their
    // link to the article.
    ASSERT_EQ(article->reviews().size(), 1u);
    EXPECT_EQ(article->reviews()[0], second);
    EXPECT_EQ(first->article(), article);
    EXPECT_EQ(second->article(), article);
    EXPECT_EQ(unmatched->article(), nullptr);

    // The article owns its review; the review's way back does not keep the article alive.
    const std::weak_ptr<MZRShopArticle> watched = article;
    // Drops the last outside owner while first and second are still held. If a review owned its
    // article, the two would form a cycle and the article would never be freed.
    article.reset();
    EXPECT_TRUE(watched.expired()) << "the article is freed once nobody but its review points to it";
    EXPECT_EQ(second->article(), nullptr);
}

// The same page is asked for with two kinds of review. Booksellers' reviews lead to four articles;
// customers' reviews alone give an empty list, yet still no error and valid paging.
TEST_F(ReviewServicesTest, ModulePageKeepsOnlyBooksellerReviews)
{
    struct Case {
        QString typ;
        size_t articles;
    };
    for (const Case& c : {Case{"buchhaendler", 4}, Case{"kunden", 0}}) {
        backend.clearRequests();
        // The list of metadata requests belongs to the test and not to the backend, so clearing
        // the backend does not empty it.
        metaDataRequests.clear();
        MZRBackendService::Articles articles;
        std::shared_ptr<MZRPagingInfo> paging;
        Error failure;
        bool done = false;
        // The address already carries a query, so the service has to append its own parameters to
        // it instead of starting a new one.
        const QString url = backend.url("/rest/reviews/module").toString() + "?typ=" + c.typ;
        MZRBackendService::booksellerReviewsWithURL(url, 2, [&](const auto& a, const auto& p, const Error& error) {
            articles = a;
            paging = p;
            failure = error;
            done = true;
        });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
        EXPECT_FALSE(failure);
        EXPECT_EQ(articles.size(), c.articles) << c.typ.toStdString();
        ASSERT_TRUE(paging);
        EXPECT_EQ(paging->currentPage(), 2);
        const auto requests = backend.requestsTo("/rest/reviews/module");
        ASSERT_EQ(requests.size(), 1u);
        // The raw query is compared, which fixes the order as well: the caller's typ first, then
        // the page, then ohneDubletten.
        EXPECT_EQ(QString::fromStdString(requests[0].query), "typ=" + c.typ + "&seite=2&ohneDubletten=true");
        // The outer list has a single entry, so all four articles must be asked for in one call
        // and in this order. With no articles there would be no titles to compare either.
        if (c.articles) {
            // Only the booksellers' reviews are attached: the customer's between them is not.
            ASSERT_EQ(metaDataRequests, (QList<QStringList>{{"1001", "1101", "2101", "1103"}}));
            QStringList titles;
            for (const auto& article : articles)
                titles.append(article->reviews()[0]->title());
            // Sorted before comparing, so the check covers which reviews are attached and not the
            // order of the articles.
            titles.sort();
            EXPECT_EQ(titles, (QStringList{"Ein Buch für lange Abende", "Große Erzählkunst", "Meine Entdeckung des Jahres",
                                           "Wunderbar leicht"}));
        }
    }
}

// Tells the page from the whole: 30 reviews arrive, as many as the page size asked for, while the
// paging info reports 75.
TEST_F(ReviewServicesTest, ReviewsOfReviewerCountTheReviewersTotal)
{
    auto reviewer = std::make_shared<MZRReviewer>();
    // The id is all the call gets to know about the reviewer; it becomes the last part of the
    // request's path.
    reviewer->setReviewerId(qint64(77));
    std::vector<std::shared_ptr<MZRArticleReview>> reviews;
    std::shared_ptr<MZRPagingInfo> paging;
    bool done = false;
    MZRBackendService::reviewsOfReviewer(reviewer, 1, [&](const auto& r, const auto& p, const Error& error) {
        EXPECT_FALSE(error);
        reviews = r;
        paging = p;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_EQ(reviews.size(), 30u);
    ASSERT_TRUE(paging);
    EXPECT_EQ(paging->totalNumberOfItems(), 75);
    const auto requests = backend.requestsTo("/rest/reviews/bewerter/77");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(queryOf(requests[0]).queryItemValue("seitenAnzahl"), "30");
    EXPECT_EQ(queryOf(requests[0]).queryItemValue("seite"), "1");
}

// Both calls return reviewers through different paths: a list of booksellers, and a single profile
// found by user id.
TEST_F(ReviewServicesTest, TopBooksellersAndProfilesAreReviewers)
{
    std::vector<std::shared_ptr<MZRReviewer>> top;
    std::shared_ptr<MZRReviewer> profile;
    // The two calls run at the same time and may answer in either order, so a counter is used; the
    // wait ends when it reaches 2.
    int done = 0;
    MZRBackendService::topBooksellersWithCompletion([&](const auto& reviewers, const Error& error) {
        EXPECT_FALSE(error);
        top = reviewers;
        ++done;
    });
    MZRBackendService::reviewerWithUserId("556677", [&](const auto& reviewer, const auto& articles, const Error& error) {
        EXPECT_FALSE(error);
        // This callback has the form of the one that also brings reviews, but a profile lookup
        // must leave the article list empty.
        EXPECT_TRUE(articles.empty());
        profile = reviewer;
        ++done;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done == 2; }));
    // The 100 reviewers match the page size checked below. The assertion also guards the two index
    // accesses that follow.
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top[0]->name(), "Petra Sommerfeld");
    EXPECT_EQ(top[1]->name(), "Jonas Albrecht");
    const auto requests = backend.requestsTo("/rest/reviewers/top");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(queryOf(requests[0]).queryItemValue("nurBuchhaendler"), "true");
    EXPECT_EQ(queryOf(requests[0]).queryItemValue("seitenAnzahl"), "100");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->customerId().toLongLong(), 556677);
}

// When the second stage fails, the first stage's result must survive: the callback gets the
// reviewer, no articles and the provider's error.
TEST_F(ReviewServicesTest, FailedArticleLoadKeepsReviewerAndReportsTheError)
{
    // Takes the place of the article lookup and always fails with code 1. It answers through the
    // main queue, so the callback runs in a later turn and not inside the call.
    MZRModelEnvironment::setListMetaDataProvider([](const QStringList&, MZRModelEnvironment::ArticlesCompletion completion) {
        platform::dispatchMainAsync([completion] { completion({}, Error(kMZRBackendServiceErrorDomain, 1)); });
    });
    std::shared_ptr<MZRReviewer> reviewer;
    Error failure;
    bool done = false;
    MZRBackendService::reviewerAndReviewsWithReviewerId("77", [&](const auto& r, const auto& articles, const Error& error) {
        EXPECT_TRUE(articles.empty());
        reviewer = r;
        failure = error;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_TRUE(reviewer);
    // Code 1 comes from the provider above, so the error has been passed on unchanged rather than
    // replaced by a general one.
    EXPECT_EQ(failure.code(), 1);
}

// Goes through MZRModelEnvironment instead of calling the service, which proves that
// installModelProviders connects the two.
TEST_F(ReviewServicesTest, TheModelAsksTheBackendForAReviewer)
{
    // Setting the provider to null first makes sure that the answer can come only from the
    // provider installed next. The old one is kept to be put back.
    const auto previous = MZRModelEnvironment::setReviewerProvider(nullptr);
    MZRBackendService::installModelProviders();
    std::shared_ptr<MZRReviewer> reviewer;
    bool done = false;
    MZRModelEnvironment::reviewerAndReviewsWithReviewerId("77", [&](const auto& r, const auto& articles, const Error&) {
        reviewer = r;
        // The six newest reviews, two of them of one article.
        EXPECT_EQ(articles.size(), 5u);
        done = true;
    });
    // Not an ASSERT, because that would leave the test before the next line and the provider of
    // this test would stay in place for later ones.
    EXPECT_TRUE(testsupport::runUntil([&done] { return done; }));
    MZRModelEnvironment::setReviewerProvider(previous);
    ASSERT_TRUE(reviewer);
    EXPECT_EQ(reviewer->reviewerId().toLongLong(), 77);
}

} // namespace

// The order of the JSON keys carries meaning here, and QJsonObject loses it because it keeps its
// keys sorted.
TEST_F(ReviewServicesTest, TheFavouriteTitlesOfTopBooksellersKeepTheAnswersOrder)
{
    // Names that sort "1", "10", "2", in two reviewers of one list.
    backend.addFault({.path = "/rest/reviewers/top",
                      .body = R"({"bewerterProfile":[
                          {"identNr":1,"topTitel":{"1":{"identifier":"A"},"2":{"identifier":"B"},"10":{"identifier":"C"}}},
                          {"identNr":2,"topTitel":{"b":{"identifier":"Y"},"a":{"identifier":"X"}}}]})"});
    std::vector<std::shared_ptr<MZRReviewer>> top;
    bool done = false;
    MZRBackendService::topBooksellersWithCompletion([&](const auto& reviewers, const Error&) {
        top = reviewers;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    ASSERT_EQ(top.size(), 2u);
    // Sorted by key the result would be A, C, B, since "10" comes before "2" as text.
    EXPECT_EQ(top[0]->favoriteArticleEANs(), (QVariantList{"A", "B", "C"}));
    // The second reviewer shows that the order is kept for each entry of the list; sorted keys
    // would give X before Y.
    EXPECT_EQ(top[1]->favoriteArticleEANs(), (QVariantList{"Y", "X"}));
}
