/*
 * Runs the recommendation, linked-works, payback, loyalty-card and community calls against the
 * local backend. A test starts a call, runs the event loop until the callback sets a flag, and
 * then compares the recorded request and the objects mapped from the answer. Callbacks write to
 * locals by reference, so a test must have its answer before it reads them. Faults injected for a
 * path stand in for the backend's own answer and provide the error and odd-format cases. Calls
 * that need no request answer before they return, and those tests also check that nothing was
 * sent.
 */
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRNextArticle.h"
#include "MZRNextTreeNode.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"
#include "MZRWebService.h"

#include "net/URLError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using platform::Error;
using samplebackend::Fault;
using servicetest::queryOf;

namespace {

// An article mapped from the local backend's article records.
std::shared_ptr<MZRShopArticle> fixtureArticle(qint64 artikelId)
{
    // Reads the backend's own data file, so the article carries the same fields as the served
    // records, such as the work id the linked-works request needs. If the file cannot be read, the
    // array is empty and the search ends in the failure below.
    QFile file(QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory() + "/articles.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array())
        if (record["artikelId"].toInteger() == artikelId)
            return MZRShopArticle::mzr_objectWithJSONDictionary(record.toObject());
    // The failure is recorded but does not stop the test; the caller carries on with a null
    // article.
    ADD_FAILURE() << "no article " << artikelId;
    return nullptr;
}

// A body that is not a JSON object gives an empty object, so lookups in it yield undefined values.
QJsonObject bodyOf(const samplebackend::RecordedRequest& request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

using RecommendationServicesTest = servicetest::ServiceTest;

} // namespace

// Asks for page 2 with 10 articles per page and compares the complete query, so a parameter too
// many fails as much as a missing one.
TEST_F(RecommendationServicesTest, RecommendationsOfSeveralArticlesWithTheirGroupsAndLinks)
{
    // Ids are all this request needs from the articles; they are joined with a comma into "11,12".
    const MZRShopArticleList articles{MZRShopArticle::createWithArticleId(11, {}, {}, {}),
                                      MZRShopArticle::createWithArticleId(12, {}, {}, {})};
    bool done = false;
    MZRRecommendationGroups groups;
    std::shared_ptr<MZRPagingInfo> paging;
    std::vector<std::shared_ptr<MZRWZWLink>> links;
    MZRBackendService::recommendedArticlesForArticles(articles, 2, 10, [&](const auto& g, const auto& p, const auto& l, const Error& error) {
        EXPECT_FALSE(error);
        groups = g;
        paging = p;
        links = l;
        // Set last, once all results are copied, because the waiting loop ends as soon as the flag
        // is true.
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    const auto query = queryOf(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").at(0));
    EXPECT_EQ(query, (QMap<QString, QString>{{"artikelId", "11,12"}, {"sessionId", "123"}, {"artikelProSeite", "10"}, {"seite", "2"}}));

    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.begin()->first, "aehnlich") << "groups in the order of their names";
    EXPECT_EQ(groups.at("empfehlungen").at(0)->artikelId().toInt(), 2001);
    EXPECT_EQ(groups.at("aehnlich").at(0)->artikelId().toInt(), 1002);
    ASSERT_TRUE(paging);
    EXPECT_EQ(paging->totalNumberOfItems(), 1) << "the recommendations' own total, not the group beside them";
    // Page 2 was asked for and 1 is reported, so the number is taken from the answer and not from
    // the request.
    EXPECT_EQ(paging->currentPage(), 1);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->booksellerIds(), (QVariantList{qint64(77), qint64(78)}));
}

// The list is the recommendations' group ("empfehlungen", else the first group): its total
// alone is the list's, or pagers and panels count places that never get an article.
TEST_F(RecommendationServicesTest, TheTotalIsThatOfTheListedGroupAlone)
{
    // Builds a group with no articles and only a total, so the expected number cannot come from
    // counting the list.
    const auto group = [](int total) {
        return QStringLiteral(R"({"artikelliste":[],"gesamtanzahlArtikel":%1})").arg(total);
    };
    struct Case {
        QString groups;
        qint64 total;
    };
    // In the second row the wanted group is not the first by name, and a sum would give 34 instead
    // of 30. In the third neither group is the preferred one, so the first counts with 7, not 16
    // for both.
    const Case cases[] = {
        {QStringLiteral(R"({"empfehlungen":%1})").arg(group(30)), 30},
        {QStringLiteral(R"({"aehnlich":%1,"empfehlungen":%2})").arg(group(4), group(30)), 30},
        {QStringLiteral(R"({"andere":%1,"weitere":%2})").arg(group(7), group(9)), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.toStdString());
        // The paging block carries no total of its own, so the number can only come from the
        // groups.
        const QString body = QStringLiteral(R"({"paginierung":{"aktuelleSeite":1,"anzahlArtikelProSeite":12,)"
                                            R"("naechsteSeiteVerfuegbar":true,"anzahlSeiten":3},"gruppen":%1})")
                                 .arg(c.groups);
        backend.addFault({.path = "/rest/recommendations/mzr-wzwempfehlungen", .status = 200, .body = body.toStdString()});
        std::shared_ptr<MZRPagingInfo> paging;
        bool done = false;
        MZRBackendService::recommendedArticlesForArticles({MZRShopArticle::createWithArticleId(11, {}, {}, {})}, 1, 12,
                                                          [&](const auto&, const auto& p, const auto&, const Error&) {
                                                              paging = p;
                                                              done = true;
                                                          });
        ASSERT_TRUE(runUntil([&] { return done; }));
        ASSERT_TRUE(paging);
        EXPECT_EQ(paging->totalNumberOfItems(), c.total);
        // Removes this round's answer so that the next round is served its own.
        backend.clearFaults();
    }
}

// An empty list is answered with empty results and no error. The flag is checked straight after
// the call, without running the event loop, so the callback must have been called synchronously.
TEST_F(RecommendationServicesTest, NoArticlesNoRequest)
{
    bool answered = false;
    MZRBackendService::recommendedArticlesForArticles({}, 1, 10, [&](const auto& groups, const auto& paging, const auto& links, const Error& error) {
        EXPECT_TRUE(groups.empty());
        EXPECT_FALSE(paging);
        EXPECT_TRUE(links.empty());
        EXPECT_FALSE(error);
        answered = true;
    });
    EXPECT_TRUE(answered) << "within the call";
    // Lets pending events run first; otherwise a request that was merely late would go unnoticed.
    settle();
    EXPECT_TRUE(backend.requests().empty());
}

// One answer with status 400 is enough to end in an error. The callback still comes, with empty
// groups and links and no paging, so callers need no separate failure path to be released.
TEST_F(RecommendationServicesTest, AFailedRecommendationRequestHandsOnTheError)
{
    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungen", "", 1, 400});
    bool done = false;
    MZRBackendService::recommendedArticlesForArticles({fixtureArticle(1001)}, 1, 10, [&](const auto& groups, const auto& paging, const auto& links, const Error& error) {
        EXPECT_TRUE(groups.empty());
        EXPECT_FALSE(paging);
        EXPECT_TRUE(links.empty());
        EXPECT_TRUE(error);
        done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done; }));
}

namespace {

// Adds a helper that turns the asynchronous linked-works call into a blocking one, since these
// tests look at the returned tree rather than at the callback.
class LinkedWorksServicesTest : public servicetest::ServiceTest {
protected:
    // The linked-works tree the facade hands out for the article, or none; `error` gets its error.
    std::shared_ptr<MZRNextTreeNode> linkedWorks(const std::shared_ptr<MZRShopArticle>& article, int pageSize,
                                                 Error* error = nullptr)
    {
        // Waits for the callback and always asks for page 1. A null result can mean no tree or a
        // timeout, but the timeout is recorded as a failure. The caller's error is overwritten on
        // every answer, also with "no error", so one variable can serve several calls.
        bool done = false;
        std::shared_ptr<MZRNextTreeNode> tree;
        MZRBackendService::morvinNextLinkedArticlesForArticle(article, 1, pageSize, [&](const auto& root, const Error& e) {
            tree = root;
            if (error)
                *error = e;
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return tree;
    }
};

// Nodes without an article are listed as "(none)" instead of being skipped, so positions match the
// children and a gap becomes visible to the test.
QStringList titlesOfChildren(const std::shared_ptr<MZRNextTreeNode>& node)
{
    QStringList titles;
    for (std::size_t i = 0; i < node->children().size(); ++i)
        titles.append(node->childAt(i)->article() ? node->childAt(i)->article()->title() : QString("(none)"));
    return titles;
}

} // namespace

// Checks the request, the root, the ring around it and one nested level, then follows a ring work
// to a tree of its own.
TEST_F(LinkedWorksServicesTest, TheLinkedWorksTreeOfAnArticle)
{
    Error error;
    const auto tree = linkedWorks(fixtureArticle(1001), 20, &error);
    EXPECT_FALSE(error);
    const auto query = queryOf(requestsTo("/rest/recommendations/mzr-wzwempfehlungsbaum").at(0));
    // The request is keyed by the work, not the article: article 1001 belongs to work 500.
    EXPECT_EQ(query, (QMap<QString, QString>{{"werkId", "500"}, {"sessionId", "123"}, {"artikelProSeite", "20"}, {"seite", "1"}}));

    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->article());
    EXPECT_EQ(tree->article()->title(), "Der Sommer am See");
    EXPECT_EQ(tree->article()->mainArticleId().toInt(), 1001);
    // Equal to the page size that was asked for, which is also the upper limit for the children of
    // a node.
    ASSERT_EQ(tree->children().size(), 20u);
    const QStringList ring = titlesOfChildren(tree);
    EXPECT_FALSE(ring.contains("(none)")) << "every ring work is listed; the record without a work is left out";
    EXPECT_EQ(ring.first(), "Die Insel der Möwen");
    // Each child has to know its place, section 0 and its own row, and has to point back to this
    // very root object.
    for (std::size_t i = 0; i < tree->children().size(); ++i) {
        EXPECT_EQ(tree->childAt(i)->indexPath(), (platform::ui::IndexPath{0, qsizetype(i)}));
        EXPECT_EQ(tree->childAt(i)->parent(), tree);
    }

    // A ring work's own tree, one of its works nested a level deeper.
    const auto fjord = linkedWorks(tree->childAt(1)->article()->shopArticle(), 5);
    ASSERT_TRUE(fjord);
    EXPECT_TRUE(fjord->article()->hasReadingSamples());
    EXPECT_EQ(titlesOfChildren(fjord).size(), 5);
    EXPECT_EQ(titlesOfChildren(fjord->childAt(1)), (QStringList{"Die Tochter des Kapitäns", "Wattenmeer im Herbst"}));
    // The second request carries the ring work's id, so the shop article taken from a tree node
    // keeps what is needed to ask for its own tree.
    EXPECT_EQ(queryOf(requestsTo("/rest/recommendations/mzr-wzwempfehlungsbaum").at(1)).value("werkId"), "612");
}

// Three ways to get no tree: no article to ask for, a failing service, and an answer in the wrong
// format. Only the first of them sends no request.
TEST_F(LinkedWorksServicesTest, LinkedWorksWithoutAWorkOrAnswer)
{
    // A node without a graph article has no shop article: nothing is asked.
    bool answered = false;
    MZRBackendService::morvinNextLinkedArticlesForArticle(nullptr, 1, 5, [&](const auto& root, const Error& error) {
        EXPECT_FALSE(root);
        EXPECT_FALSE(error);
        answered = true;
    });
    EXPECT_TRUE(answered) << "within the call";
    settle();
    EXPECT_TRUE(requestsTo("/rest/recommendations/mzr-wzwempfehlungsbaum").empty());

    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 400});
    Error error;
    EXPECT_FALSE(linkedWorks(fixtureArticle(1001), 5, &error));
    EXPECT_TRUE(error);

    // Injects an array at the top level where the tree's object is expected.
    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 0, 0, R"([{"parent": 500}])"});
    EXPECT_FALSE(linkedWorks(fixtureArticle(1001), 5, &error)) << "an answer that is no object is no tree";
}

// Each level of the answer is a level of recursion when the tree is built: an answer
// nested 500 deep gives its tree, one 1,000 deep is refused by the reader, never a crash.
TEST_F(LinkedWorksServicesTest, DeeplyNestedLinkedWorks)
{
    // The opening text is level 1, the loop adds the others, and the innermost list holds the
    // plain work 500. nested(2) gives a root with one child object whose only child is 500. Each
    // level opens an object and an array, so 500 levels are 1,000 levels of JSON and 1,000 are
    // 2,000.
    const auto nested = [](int depth) {
        std::string text = R"({"articleList": [{"werkId": 500, "titel": "Tief"}], "parent": 500, "children": [)";
        for (int level = 1; level < depth; ++level)
            text += R"({"parent": 500, "children": [)";
        text += "500";
        for (int level = 0; level < depth; ++level)
            text += "]}";
        return text;
    };
    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 0, 0, nested(500)});
    Error error;
    auto tree = linkedWorks(fixtureArticle(1001), 5, &error);
    EXPECT_FALSE(error);
    ASSERT_TRUE(tree);
    int depth = 0;
    // Follows the first child down to the node without children and counts the steps. The
    // innermost plain 500 is a node too, so nested(2) would count 2 and nested(500) counts 500.
    for (auto node = tree; !node->children().empty(); node = node->childAt(0))
        ++depth;
    EXPECT_EQ(depth, 500);
    // Lets go of the deep tree before the next answer is requested.
    tree.reset();

    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 0, 0, nested(1000)});
    EXPECT_FALSE(linkedWorks(fixtureArticle(1001), 5, &error));
    EXPECT_TRUE(error) << "the answer is no JSON document the reader takes";
}

// 20 ring works of 20,000 works each, where a page holds 20: no node gets more children than
// that, so the tree is made of 421 nodes, not 400,021, and only the articles of works in it.
TEST_F(LinkedWorksServicesTest, AnOversizedAnswerIsReadOnlyAsFarAsAPageHolds)
{
    // kRing equals the page size requested below, so the ring just fits while each nested list is
    // a thousand times too long.
    constexpr int kRing = 20;
    constexpr int kNested = 20000;
    std::string text = R"({"articleList": [{"werkId": 500, "titel": "Mitte"})";
    // Supplies articles for works 1 to 40: the 20 ring works and the first 20 nested ones. Later
    // works appear only as ids in the child lists.
    for (int work = 1; work <= 2 * kRing; ++work)
        text += R"(, {"werkId": )" + std::to_string(work) + R"(, "titel": "Werk )" + std::to_string(work) + R"("})";
    text += R"(], "parent": 500, "children": [)";
    for (int ring = 1; ring <= kRing; ++ring) {
        text += (ring > 1 ? ",{" : "{") + std::string(R"("parent": )") + std::to_string(ring) + R"(, "children": [)";
        // Every ring work gets the same list, works 21 to 20020: kRing + 1 + 0 is 21 and kRing + 1
        // + 19999 is 20020.
        for (int child = 0; child < kNested; ++child)
            text += (child > 0 ? "," : "") + std::to_string(kRing + 1 + child);
        text += "]}";
    }
    text += "]}";
    backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 0, 0, text});

    Error error;
    const auto tree = linkedWorks(fixtureArticle(1001), 20, &error);
    EXPECT_FALSE(error);
    ASSERT_TRUE(tree);
    // The flattened tree includes the root: 1 + 20 + 400 = 421 nodes.
    EXPECT_EQ(tree->flattenedTree().size(), 1u + 20u + 20u * 20u);
    ASSERT_EQ(tree->children().size(), 20u);
    // Index 19 is the last ring work, number 20. It is checked because the limit must cut each
    // nested list and not stop the ring early.
    EXPECT_EQ(tree->childAt(19)->article()->title(), "Werk 20");
    ASSERT_EQ(tree->childAt(19)->children().size(), 20u);
    // The first nested works, 21 to 40, are listed; the articles of works beyond are not made.
    EXPECT_EQ(tree->childAt(19)->childAt(19)->article()->title(), "Werk 40");
}

// The tree must be that of the work asked for: another work's tree, or one that names no
// work, is the server's fault (a log line, no tree, "cannot parse response"), never shown as
// the article's linked works.
TEST_F(LinkedWorksServicesTest, AnAnswerForAnotherWorkIsAFault)
{
    // All rows are answers to a request for work 500. The last one shows that the ids are compared
    // as numbers: 500.0 is the same work as 500 and gives a tree.
    const struct {
        const char* what;
        std::string body;
        bool fault;
    } cases[] = {
        {"another work", R"({"articleList": [{"werkId": 612, "titel": "Fjord"}], "parent": 612, "children": []})", true},
        {"no work", R"({"articleList": [{"werkId": 612, "titel": "Fjord"}], "children": [612]})", true},
        {"the work as a decimal", R"({"articleList": [{"werkId": 500, "titel": "Mitte"}], "parent": 500.0, "children": []})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.addFault(Fault{"/rest/recommendations/mzr-wzwempfehlungsbaum", "", 1, 0, 0, c.body});
        Error error;
        const auto tree = linkedWorks(fixtureArticle(1001), 20, &error);
        // Tree and error exclude each other here: a fault has an error and no tree, a good answer
        // a tree and no error. An empty child list is still a good answer.
        EXPECT_EQ(!tree, c.fault);
        EXPECT_EQ(bool(error), c.fault);
        if (c.fault) {
            EXPECT_EQ(error.code(), platform::net::URLErrorCannotParseResponse);
        }
    }
}

// Amounts go out as whole cents, however the price reads as a decimal.
TEST_F(RecommendationServicesTest, PaybackAsksWithWholeCents)
{
    // The local backend answers with one point per full 100 cents, rounded down: 1999 cents give
    // 19 points and 1 cent gives none.
    const struct {
        qint64 cents;
        qint64 points;
    } cases[] = {{1050, 10}, {1999, 19}, {2200, 22}, {1, 0}};
    for (const auto& c : cases) {
        // Makes at(0) below the request of this round.
        backend.clearRequests();
        auto article = fixtureArticle(1001);
        article->setCurrentPriceCents(c.cents);
        bool done = false;
        QJsonValue answer;
        MZRBackendService::paybackForArticle(article, [&](const QJsonValue& json, const Error& error) {
            EXPECT_FALSE(error) << error.localizedDescription().toStdString();
            answer = json;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        const auto request = requestsTo("/rest/de/payback").at(0);
        const QJsonObject body = bodyOf(request);
        EXPECT_EQ(body.value("source"), "ARTIKELDETAILSEITE");
        EXPECT_FALSE(body.contains("kundennummer")) << "nobody is logged in";
        ASSERT_EQ(body.value("artikelPositions").toArray().size(), 1);
        const QJsonObject position = body.value("artikelPositions").toArray().at(0).toObject();
        // The whole position is compared, so an extra field would fail. The quantity is 1, which
        // is why the single amount and the total amount are the same.
        EXPECT_EQ(position, (QJsonObject{{"id", 1},
                                         {"artikelnummer", "1001"},
                                         {"shopId", "1"},
                                         {"menge", 1},
                                         {"betrag", c.cents},
                                         {"betragGesamt", c.cents},
                                         {"preisbindung", true}}));
        // Looks at the raw text, because once parsed, 1050 and 1050.0 are the same number. The
        // closing quote keeps "betragGesamt" from matching, and the comma makes sure the digits
        // end there, without decimals.
        EXPECT_NE(request.body.find("\"betrag\":" + std::to_string(c.cents) + ","), std::string::npos) << request.body;
        EXPECT_EQ(answer["totalPoints"].toInteger(), c.points);
    }
}

// The points service expects the customer number on its anonymous request.
TEST_F(RecommendationServicesTest, PaybackNamesTheLoggedInCustomerWithoutAToken)
{
    // Logging in makes a customer number available; without a login the field is left out of the
    // body altogether.
    ASSERT_TRUE(login());
    bool done = false;
    MZRBackendService::paybackForArticle(fixtureArticle(1001), [&](const QJsonValue&, const Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    const auto request = requestsTo("/rest/de/payback").at(0);
    EXPECT_EQ(bodyOf(request).value("kundennummer"), "100001");
    // A token exists after the login, but this request must still go out without it and name the
    // customer only in its body.
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

// Separates "has no card" from "could not be asked": both give an empty number, but only the
// second reports an error. The first two users are answered by the backend itself, the other rows
// by an injected status or body.
TEST_F(RecommendationServicesTest, LoyaltyCardOrNoneOrAFailure)
{
    const struct {
        QString user;
        int status; // of an injected fault on every attempt; 0: none
        // Text, so that no digit is lost. Above 2^53, which is 9007199254740992, doubles are 2
        // apart, so the odd 9276001234567891 would come back as a neighbouring even number.
        QString card;
        bool failed;
        std::string body = {}; // of an injected answer
    } cases[] = {
        {"kunde@test.mzr-shop.example", 0, "9276001234567890", false},
        {"buchhandel@test.mzr-shop.example", 0, QString(), false}, // 404: no card
        {"kunde@test.mzr-shop.example", 500, QString(), true},
        {"kunde@test.mzr-shop.example", 0, QString(), false, R"({"bonuskartennummer": 1e300})"}, // no card number
        // As a number beyond a double's 53 bits: every digit kept.
        {"kunde@test.mzr-shop.example", 0, "9276001234567891", false, R"({"bonuskartennummer": 9276001234567891})"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(login(c.user));
        if (c.status || !c.body.empty())
            backend.addFault(Fault{.path = "/rest/de/bonuscard", .count = -1, .status = c.status, .body = c.body});
        bool done = false;
        QString card;
        Error error;
        MZRBackendService::userBonuscartCompletion([&](const QString& number, const Error& e) {
            card = number;
            error = e;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(card, c.card) << c.user.toStdString();
        EXPECT_EQ(bool(error), c.failed) << c.user.toStdString();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix "Bearer ".
        EXPECT_EQ(requestsTo("/rest/de/bonuscard").at(0).header("Authorization").rfind("Bearer ", 0), 0u);
        // A fault with count -1 never runs out and would also answer the next user's request.
        backend.clearFaults();
    }
}

// Calls the web service directly and reads the raw JSON, with no mapping in between.
TEST_F(RecommendationServicesTest, CommunityProfileOfTheLoggedInUser)
{
    ASSERT_TRUE(login(booksellerUser()));
    bool done = false;
    MZRWebService::dovavurazuProfileWithCompletion([&](const QJsonValue& json, const Error& error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(json["name"].toString(), "Bea Buchfink");
        done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done; }));
}

// Null, empty and whitespace-only terms are treated alike: the error comes within the call, and no
// request is sent for any of them.
TEST_F(RecommendationServicesTest, ABlankCommunitySearchTermIsRefusedAtOnce)
{
    for (const QString& term : {QString(), QStringLiteral(""), QStringLiteral("  \n\t ")}) {
        bool answered = false;
        MZRBackendService::searchDovavurazuWithTerm(term, [&](const MZRShopArticleList& articles, const Error& error) {
            EXPECT_TRUE(articles.empty());
            EXPECT_EQ(error.domain(), "kMZRArticleSearchErrorDomain");
            EXPECT_EQ(error.code(), 1002);
            EXPECT_EQ(error.localizedDescription(), "Article search could not be performed!");
            EXPECT_EQ(error.userInfo().value("NSLocalizedFailureReason"), "No search term provided.");
            answered = true;
        });
        EXPECT_TRUE(answered) << "within the call";
    }
    settle();
    EXPECT_TRUE(backend.requests().empty());
}

// A scanned code of broken UTF-8 (read as replacement characters, with U+7FFFF among them)
// and a trailing blank goes out as read, in one value: its UTF-8, escaped byte for byte.
TEST_F(RecommendationServicesTest, CommunitySearchSendsACodeOfBrokenUTF8AsReadInOneValue)
{
    const QString code = QString::fromUtf8(QByteArray("\xf1\xe9\xf1\xf1\xf1\xbf\xbf\xbf\xf1\x20", 10));
    // Guards the test's own input: without a replacement character and the trailing blank, the
    // checks below would prove nothing.
    ASSERT_TRUE(code.contains(QChar(0xfffd)) && code.endsWith(u' '));
    bool done = false;
    MZRBackendService::searchDovavurazuWithTerm(code, [&](const MZRShopArticleList&, const Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    const auto request = requestsTo("/rest/community/search").at(0);
    // The code must not break up into a second parameter. Decoding the value has to give back
    // exactly the text that was passed in.
    EXPECT_EQ(QByteArray::fromStdString(request.query).count("q="), 1);
    EXPECT_EQ(queryOf(request).value("q"), code);
    // The trailing blank is neither trimmed nor written as a plus sign; it goes out as %20.
    EXPECT_EQ(QByteArray::fromStdString(request.query),
              "q=%EF%BF%BD%EF%BF%BD%EF%BF%BD%EF%BF%BD%F1%BF%BF%BF%EF%BF%BD%20");
}

// A term with blanks around it is sent unchanged; only one made up entirely of blanks is refused.
TEST_F(RecommendationServicesTest, CommunitySearchSendsTheTermAsTypedAndKeepsCoversVerbatim)
{
    bool done = false;
    MZRShopArticleList articles;
    MZRBackendService::searchDovavurazuWithTerm(QStringLiteral(" Sommer "), [&](const MZRShopArticleList& a, const Error& error) {
        EXPECT_FALSE(error);
        articles = a;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    const auto request = requestsTo("/rest/community/search").at(0);
    EXPECT_EQ(queryOf(request).value("q"), " Sommer ");
    // Nobody is logged in here, and the search works without a token.
    EXPECT_FALSE(request.hasHeader("Authorization"));

    ASSERT_EQ(articles.size(), 2u) << "the record without an article id is left out";
    const QString base = QString::fromStdString(backend.baseURL());
    EXPECT_EQ(articles[0]->artikelId().toInt(), 1001);
    // Whole URLs are compared, so a cover address that was resized or rebuilt would fail. In the
    // second one the query string has to survive as well.
    EXPECT_EQ(articles[0]->coverbild(), base + "/images/covers/9783000010010-01-03/Der-Sommer-am-See.jpg");
    EXPECT_EQ(articles[1]->coverbild(), base + "/images/covers/9783000010027-01-03/Der-Sommer-am-See.jpg?size=large&v=2");
    EXPECT_EQ(articles[1]->titel(), "Der Sommer am See (Taschenbuch)");
}
