/*
 * Runs cart and wish-list operations against a sample backend and compares the requests sent, the
 * account's lists on the backend and the lists on the device. A sync with method 0 uploads the
 * device's lists before it downloads; method 1 downloads, and uploads first when an earlier upload
 * is still due. Each sync finishes its cart step before it starts the wish list's. The tests fix
 * the order of asynchronous steps by holding backend answers or article lookups, and move a
 * virtual clock for resends and toasts. Loops that share one fixture reset the lists, the login or
 * the faults as their next round needs.
 */
#include "BackendServiceFixture.h"

#include "ListRoutes.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRListToasts.h"
#include "MZRWebService.h"

#include "foundation/UserDefaults.h"

using platform::Error;
using Positions = samplebackend::ListStore::Positions;

namespace {

// The account that login() without arguments signs in, and so the key under which the tests fill
// and read the backend's lists.
const std::string kUser = "buchhandel@test.mzr-shop.example";

// Writes toasts to a string list that it doesn't own, so the list must outlive it. An entry holds
// the text key, the duration and the virtual milliseconds since construction, for example
// "article_button_remove_from_wishlist_success 3 at 3000".
class RecordingToasts : public MZRListToasts {
public:
    explicit RecordingToasts(QStringList* log) : m_log(log) {}
    void showToastWithTextKey(const QString& textKey, double duration) override
    {
        *m_log << QStringLiteral("%1 %2 at %3")
                      .arg(textKey)
                      .arg(duration)
                      .arg(platform::Clock::current().now().toMSecsSinceEpoch() - m_start);
    }
    void showOfflineToast() override { *m_log << QStringLiteral("offline"); }
    qint64 m_start = platform::Clock::current().now().toMSecsSinceEpoch();

private:
    QStringList* m_log;
};

// Makes a new object on each call. The tests add an article with one object and remove or look it
// up with another, so they rely on the lists matching articles by id and not by pointer.
std::shared_ptr<MZRShopArticle> article(qint64 id)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(id);
    return article;
}

MZRWebService::ArticleList articlesOf(std::initializer_list<qint64> ids)
{
    MZRWebService::ArticleList list;
    for (qint64 id : ids)
        list.push_back(article(id));
    return list;
}

MZRArticleList& cart() { return MZRArticleList::defaultShoppingCart(); }
MZRArticleList& wishlist() { return MZRArticleList::defaultWishlist(); }

// Gives {id, amount} pairs in the list's own order, so comparing them checks the order too. Tests
// to which the order doesn't matter sort both sides first.
Positions contentOf(MZRArticleList& list)
{
    Positions positions;
    for (const auto& item : list.listItems())
        positions.emplace_back(item->article()->artikelId().toLongLong(), qint64(item->amount()));
    return positions;
}

class ListSyncTest : public BackendServiceFixture {
protected:
    // Every article lookup answers only when the test calls its entry in `held`.
    static void holdArticleLookups(std::vector<std::function<void()>>& held)
    {
        // The provider keeps a reference to `held`, so the vector must live as long as lookups can
        // be asked. These answers keep the order of the ids asked for, whereas the fixture's own
        // provider reverses it; expected positions differ between tests for that reason.
        MZRModelEnvironment::setListMetaDataProvider([&held](const QStringList& ids, MZRModelEnvironment::ArticlesCompletion completion) {
            std::vector<std::shared_ptr<MZRShopArticle>> articles;
            for (const QString& id : ids)
                articles.push_back(article(id.toLongLong()));
            // The articles are built now and captured by value, so an entry can be called long
            // after the lookup has returned.
            held.push_back([completion, articles] { completion(articles, {}); });
        });
    }
    // Both lists of the account downloaded, the cart's answer held until the test lets it go.
    bool startSyncWithTheCartHeld(std::optional<bool>& synced)
    {
        backend.lists().setCart(kUser, {{5, 1}});
        backend.lists().setWishlist(kUser, {{7, 1}});
        backend.addFault({.path = "/rest/de/cart", .method = "GET", .hold = true});
        MZRBackendService::syncShoppingCartAndWishListWithMethod(1, [&synced](bool success, const Error&) { synced = success; });
        return testsupport::runUntil([this] { return backend.openRequestsTo("/rest/de/cart") == 1; });
    }
    ListSyncTest() : BackendServiceFixture(true) {}

    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        // The recorder writes into a member of this fixture, so TearDown puts the previous toasts
        // back before the member is gone.
        previousToasts = MZRListToasts::setShared(std::make_shared<RecordingToasts>(&toasts));
    }
    void TearDown() override
    {
        MZRListToasts::setShared(previousToasts);
        BackendServiceFixture::TearDown();
    }

    // Runs a whole sync and returns what its completion got, or {false, no error} along with a
    // test failure if it never came. A second completion fails the test.
    std::pair<bool, Error> sync(int method)
    {
        std::optional<std::pair<bool, Error>> result;
        MZRBackendService::syncShoppingCartAndWishListWithMethod(method, [&](bool success, const Error& error) {
            EXPECT_FALSE(result) << "completed twice";
            result = std::make_pair(success, error);
        });
        EXPECT_TRUE(testsupport::runUntil([&result] { return result.has_value(); }));
        // A completion wrongly called twice would come here, while `result` still exists to be
        // checked.
        testsupport::drainEvents();
        return result.value_or(std::make_pair(false, Error()));
    }

    // Picks requests by a part of their path, so uploads, downloads and removals of both lists
    // appear together in the order the backend holds them. Comparing the whole vector also proves
    // that no other list request was sent.
    std::vector<std::string> listRequests()
    {
        std::vector<std::string> lines;
        for (const auto& r : backend.requests()) {
            if (r.path.find("/cart") != std::string::npos || r.path.find("/wishlist") != std::string::npos)
                lines.push_back(r.method + " " + r.path);
        }
        return lines;
    }

    // Runs the event loop, moving the virtual clock on to a resend that waits its 2
    // seconds (and no further, so no request times out).
    bool runUntilPassingResendDelays(const std::function<bool()>& condition)
    {
        return testsupport::runUntil([&] {
            // Checked again on every turn of the loop. The clock stands still while no request is
            // under way, and a timer further off than 2 seconds is left alone, so waiting here
            // doesn't run into a request's timeout.
            const double due = home.clock().secondsUntilNextDue();
            if (due >= 0 && due <= 2.0 && MZRWebService::networkActivityCount() > 0)
                home.clock().advance(due);
            return condition();
        });
    }

    QStringList toasts;
    std::shared_ptr<MZRListToasts> previousToasts;
};

TEST_F(ListSyncTest, NothingIsSentWhileLoggedOutOrWithShortLivedTokens)
{
    // The first round is logged out, the second logged in with short-lived tokens. Both must end
    // as a success without a request, although the cart holds an article that could be uploaded.
    for (bool loggedIn : {false, true}) {
        if (loggedIn) {
            ASSERT_FALSE(login());
            MZRTestDebugSettings::sharedInstance().setUseShortLivedTokens(true);
        }
        cart().addArticle(article(1));
        backend.clearRequests();
        bool completed = false;
        MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&](bool success, const Error& error) {
            EXPECT_TRUE(success);
            EXPECT_FALSE(error);
            completed = true;
        });
        // Checked before the event loop runs, so a completion that came later would fail here.
        EXPECT_TRUE(completed) << "answers within the call";
        testsupport::drainEvents();
        EXPECT_TRUE(listRequests().empty());
    }
}

TEST_F(ListSyncTest, UploadThenDownloadCartBeforeWishlistWithoutCartArticles)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {{5, 3}});
    backend.lists().setWishlist(kUser, {{7, 1}});
    cart().addArticleWithAmount(article(1), 2);
    cart().addArticle(article(2));
    wishlist().addArticle(article(2)); // on both lists: not uploaded to the wish list
    wishlist().addArticle(article(3));
    backend.clearRequests();

    const auto [success, error] = sync(0);
    EXPECT_TRUE(success);
    EXPECT_FALSE(error);
    // One amount, 1, goes for all the ids of a cart upload, although the device held 2 of article
    // 1. The wish list's path has no amount. Article 2 is missing from the second PUT because the
    // cart has it.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"PUT /rest/de/cart/1,2/1", "GET /rest/de/cart",
                                                        "PUT /rest/de/wishlist/3/", "GET /rest/de/wishlist"}));
    EXPECT_TRUE(backend.requestsTo("/rest/de/cart/1,2/1")[0].body.empty());
    // The downloads replace the local lists with the server's, amounts included.
    // In the lookup's order (the test provider's answers come reversed).
    EXPECT_EQ(contentOf(cart()), (Positions{{2, 1}, {1, 1}, {5, 3}}));
    // The account's list was 7 and then the uploaded 3, and the reversed lookup puts 3 first.
    // Article 2 has left the device's wish list, since the download replaces the list and the
    // account's doesn't have it.
    EXPECT_EQ(contentOf(wishlist()), (Positions{{3, 1}, {7, 1}}));
}

// While a shop switch loads, the device's lists are still the shop's it left (a failed
// switch keeps them): what is asked of them or changed on them goes to that shop's account.
TEST_F(ListSyncTest, ListRequestsDuringAShopSwitchGoToTheShopOfTheLists)
{
    ASSERT_FALSE(login());
    backend.lists().setWishlist(kUser, {{7, 1}});
    EXPECT_TRUE(sync(1).first);
    ASSERT_EQ(contentOf(wishlist()), (Positions{{7, 1}}));
    std::shared_ptr<MZRMandant> austria;
    for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
        if (mandant->isMandantWithIdentifier("AT"))
            austria = mandant;
    ASSERT_TRUE(austria);
    // The hold stops the switch halfway, with the old shop's lists still on the device. Once
    // released, the 400 makes the switch fail, which the last checks need.
    backend.addFault({.path = "/rest/at/navigation/tree", .status = 400, .hold = true});
    std::optional<bool> switched;
    MZRBackendService::setMandant(austria, [&](bool success, const Error&) { switched = success; });
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/at/navigation/tree") == 1; }));
    backend.clearRequests();

    std::optional<bool> fetched;
    MZRBackendService::fetchWishlistWithCompletion([&](bool success, const Error&) { fetched = success; });
    ASSERT_TRUE(runUntilPassingResendDelays([&] { return fetched.has_value(); }));
    std::optional<bool> added;
    MZRBackendService::addArticleToShoppingCart(article(5), [&](bool success, const Error&) { added = success; });
    ASSERT_TRUE(runUntilPassingResendDelays([&] { return added.has_value(); }));
    EXPECT_TRUE(*added);
    // Both requests carry "de", the shop of the lists, and not the "at" that is being loaded.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"GET /rest/de/wishlist", "PUT /rest/de/cart/5/1"}));

    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntilPassingResendDelays([&] { return switched.has_value(); }));
    EXPECT_FALSE(*switched);
    EXPECT_EQ(contentOf(wishlist()), (Positions{{7, 1}}));
    EXPECT_EQ(contentOf(cart()), (Positions{{5, 1}}));
    EXPECT_EQ(backend.lists().cart(kUser), (Positions{{5, 1}}));
    // The addition was not booked on the new shop's cart of the same account.
    EXPECT_TRUE(backend.lists().list(kUser, "at", "cart").empty());
}

TEST_F(ListSyncTest, EmptyLocalListsSkipTheUploadsButDownload)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {{5, 2}});
    cart().addArticle(article(99)); // not on the server: a download removes it
    cart().removeArticle(article(99));
    wishlist().addArticle(article(8));
    wishlist().removeArticle(article(8));
    wishlist().addArticle(article(4));
    backend.lists().setWishlist(kUser, {});
    cart().removeAllArticles();
    backend.clearRequests();
    EXPECT_TRUE(sync(0).first);
    // The cart was filled and emptied again, so it has no PUT. The wish list's PUT names article 4
    // alone: article 8, added and taken off before the sync, leaves nothing to upload.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"GET /rest/de/cart", "PUT /rest/de/wishlist/4/", "GET /rest/de/wishlist"}));
    EXPECT_EQ(contentOf(cart()), (Positions{{5, 2}}));
    EXPECT_EQ(contentOf(wishlist()), (Positions{{4, 1}}));
}

TEST_F(ListSyncTest, OnlyStatus200IsSuccessEvenAmongOther2xx)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {{5, 2}});
    cart().addArticle(article(1));
    backend.clearRequests();
    // 202 is in the 2xx range but is not 200, so the upload counts as refused.
    backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .status = 202, .body = "{}"});
    // A refused upload ends the cart step without a download (and without an error to
    // report); the wish-list step still runs.
    EXPECT_FALSE(sync(0).second);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"PUT /rest/de/cart/1/1", "GET /rest/de/wishlist"}));
    // Without a download the device keeps its own article 1, and the account's 5 isn't shown.
    EXPECT_EQ(contentOf(cart()), (Positions{{1, 1}}));

    // The same rule one layer down: the web service itself reports a 202 as no success and gives
    // no error with it.
    backend.addFault({.path = "/rest/de/wishlist/1/", .method = "PUT", .status = 202, .body = "{}"});
    std::optional<bool> succeeded;
    MZRWebService::addArticlesToWishlist({article(1)}, [&](bool success, const Error& error) {
        EXPECT_FALSE(error);
        succeeded = success;
    });
    ASSERT_TRUE(testsupport::runUntil([&succeeded] { return succeeded.has_value(); }));
    EXPECT_FALSE(*succeeded);
}

// A login's upload that fails leaves the guest's articles on the device, and the next
// download uploads them first: a plain download would replace them with the account's list.
TEST_F(ListSyncTest, AGuestListWhoseLoginUploadFailedIsUploadedByTheNextDownload)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {{5, 1}});
    backend.lists().setWishlist(kUser, {{7, 1}});
    cart().addArticle(article(1));
    wishlist().addArticle(article(3));
    // A count of 2 covers the first send and its resend. The fault is then used up, so the upload
    // of the next sync gets through.
    backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .count = 2, .status = 500});
    backend.addFault({.path = "/rest/de/wishlist/3/", .method = "PUT", .count = 2, .status = 500});
    bool synced = false;
    MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&synced](bool, const Error&) { synced = true; });
    ASSERT_TRUE(runUntilPassingResendDelays([&synced] { return synced; }));
    // Makes sure the fault is used up; a failure left over would hit the sync below instead.
    ASSERT_EQ(backend.requestCountTo("/rest/de/wishlist/3/"), 2u);
    EXPECT_EQ(contentOf(cart()), (Positions{{1, 1}}));
    EXPECT_EQ(contentOf(wishlist()), (Positions{{3, 1}}));

    backend.clearRequests();
    // Method 1 asks for a download, yet both PUTs go first because the uploads are still due.
    EXPECT_TRUE(sync(1).first);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"PUT /rest/de/cart/1/1", "GET /rest/de/cart",
                                                        "PUT /rest/de/wishlist/3/", "GET /rest/de/wishlist"}));
    // The upload adds to the account's cart and doesn't replace it: 5 was there, 1 is appended.
    // The device then shows the two in the lookup's reversed order.
    EXPECT_EQ(backend.lists().cart(kUser), (Positions{{5, 1}, {1, 1}}));
    EXPECT_EQ(contentOf(cart()), (Positions{{1, 1}, {5, 1}}));
    EXPECT_EQ(contentOf(wishlist()), (Positions{{3, 1}, {7, 1}}));

    // Once through, downloads are plain downloads again.
    backend.clearRequests();
    EXPECT_TRUE(sync(1).first);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"GET /rest/de/cart", "GET /rest/de/wishlist"}));
}

TEST_F(ListSyncTest, AmountsStayWithTheirArticlesWhenTheLookupLeavesOneOut)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {{10, 2}, {11, 5}, {12, 3}});
    // The lookup answers with 12 and 10 for the amounts 2, 5 and 3. Paired by position, 12 would
    // get 2 and 10 would get 5; paired by id they get 3 and 2. The unknown article 11 drops out
    // together with its amount.
    unknownArticleIds = {"11"};
    EXPECT_TRUE(sync(1).first);
    // The provider answers in reverse order.
    EXPECT_EQ(contentOf(cart()), (Positions{{12, 3}, {10, 2}}));
}

TEST_F(ListSyncTest, EmptyServerListEmptiesTheLocalOne)
{
    ASSERT_FALSE(login());
    cart().addArticle(article(1));
    // Putting an article straight into the local cart doesn't make an upload due, so this is a
    // plain download. Its empty answer counts as the account's real content and removes article 1.
    EXPECT_TRUE(sync(1).first);
    EXPECT_TRUE(cart().listItems().empty());
}

TEST_F(ListSyncTest, AddingAWishlistArticleToTheCartTakesItOffTheWishlistOnlineAndLocally)
{
    ASSERT_FALSE(login());
    backend.lists().setWishlist(kUser, {{3, 1}});
    wishlist().addArticle(article(3));
    bool done = false;
    MZRBackendService::addArticleToShoppingCart(article(3), [&](bool success, const Error& error) {
        EXPECT_TRUE(success);
        EXPECT_FALSE(error);
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_EQ(backend.lists().cart(kUser), (Positions{{3, 1}}));
    EXPECT_TRUE(backend.lists().wishlist(kUser).empty());
    EXPECT_EQ(contentOf(cart()), (Positions{{3, 1}}));
    EXPECT_TRUE(wishlist().listItems().empty());
    // Online, the move shows a single toast, the removal's, at once. The logged-out move tested
    // further down shows the cart's toast first and this one three seconds later.
    EXPECT_EQ(toasts, (QStringList{"article_button_remove_from_wishlist_success 3 at 0"}));
}

// Both buttons tapped before either answer: the article ends on one list, here and on the
// account, whichever answer comes first.
TEST_F(ListSyncTest, AdditionsToBothListsAtOnceLeaveTheArticleOnOne)
{
    ASSERT_FALSE(login());
    // Both calls are made before the event loop runs, so the second starts while the first is
    // unanswered. The order of the calls is swapped to cover both ways round.
    for (const bool cartFirst : {true, false}) {
        SCOPED_TRACE(cartFirst ? "cart first" : "wish list first");
        int answered = 0;
        const auto count = [&answered](bool, const Error&) { ++answered; };
        if (cartFirst) {
            MZRBackendService::addArticleToShoppingCart(article(7), count);
            MZRBackendService::addArticleToWishlist(article(7), count);
        } else {
            MZRBackendService::addArticleToWishlist(article(7), count);
            MZRBackendService::addArticleToShoppingCart(article(7), count);
        }
        ASSERT_TRUE(testsupport::runUntil([&answered] { return answered == 2; }));
        testsupport::drainEvents();
        // On two bools EXPECT_NE means exactly one of them is true: an article on both lists
        // fails, and so does one on neither. Which list wins is left open.
        EXPECT_NE(cart().containsArticle(article(7)), wishlist().containsArticle(article(7)));
        EXPECT_NE(backend.lists().cart(kUser).empty(), backend.lists().wishlist(kUser).empty());
        // The login stays for the second round, so the lists are emptied on the backend and on the
        // device alike.
        backend.lists().setCart(kUser, {});
        backend.lists().setWishlist(kUser, {});
        cart().setListItems({});
        wishlist().setListItems({});
    }
}

TEST_F(ListSyncTest, LoggedOutMoveChangesOnlyLocalListsWithTheSecondToastThreeSecondsLater)
{
    wishlist().addArticle(article(3));
    bool done = false;
    MZRBackendService::addArticleToShoppingCart(article(3), [&](bool success, const Error&) { done = success; });
    // Without a login the change is local and ends within the call, so no event loop is needed.
    EXPECT_TRUE(done);
    EXPECT_EQ(contentOf(cart()), (Positions{{3, 1}}));
    EXPECT_TRUE(wishlist().listItems().empty());
    EXPECT_EQ(toasts, (QStringList{"article_button_add_to_shoppingcart_success 2 at 0"}));
    // 2.9 seconds is just short of the second toast's delay; the further 0.1 reaches 3.0 and gives
    // the "at 3000" below.
    home.clock().advance(2.9);
    testsupport::drainEvents();
    EXPECT_EQ(toasts.size(), 1);
    home.clock().advance(0.1);
    testsupport::drainEvents();
    // value(1) gives an empty string when there is no second toast, so the check fails without
    // reading past the end.
    EXPECT_EQ(toasts.value(1), "article_button_remove_from_wishlist_success 3 at 3000");
    EXPECT_TRUE(listRequests().empty());
}

TEST_F(ListSyncTest, FailedOnlineRemovalKeepsTheArticle)
{
    ASSERT_FALSE(login());
    cart().addArticle(article(1));
    // Both the request and its resend fail.
    backend.addFault({.path = "/rest/de/cart/1/1", .method = "DELETE", .count = -1, .status = 500});
    bool done = false;
    MZRBackendService::removeArticleFromShoppingCart(article(1), [&](bool success, const Error& error) {
        EXPECT_FALSE(success);
        EXPECT_TRUE(error);
        done = true;
    });
    ASSERT_TRUE(runUntilPassingResendDelays([&done] { return done; }));
    // One send and one resend, with no third try although the fault would answer that too.
    EXPECT_EQ(backend.requestsTo("/rest/de/cart/1/1").size(), 2u);
    // A removal reaches the local list after the backend has confirmed it, so a failed one leaves
    // the article where it was, and the user gets the offline toast.
    EXPECT_EQ(contentOf(cart()), (Positions{{1, 1}}));
    EXPECT_EQ(toasts, (QStringList{"offline"}));
}

TEST_F(ListSyncTest, ListChangesAreSentOnceMoreAfterATransportFailureOrServerError)
{
    ASSERT_FALSE(login());
    backend.lists().setWishlist(kUser, {{4, 1}});
    backend.lists().setCart(kUser, {{6, 1}});
    using Change = std::function<void(MZRWebService::SuccessCompletion)>;
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        Change change;
        // The sends expected of the app itself: 2 when the failure is worth a second try, 1 when
        // the answer is final.
        std::size_t attempts;
        bool success;
    };
    // Each fault answers one request, so a resend gets through. The cases share the account's
    // lists and build on each other: the cart goes from 6 to 1, 2 and 6, then to 1 and 2; the wish
    // list goes from 4 to 4 and 3, then to 3. The 409 at the end must neither be resent nor change
    // a list.
    const QList<Case> cases{
        {"cart upload, connection dropped", {.path = "/rest/de/cart/1,2/1", .method = "PUT", .drop = true},
         [](auto done) {
             // This call's completion also carries a JSON value. The adapter drops it so that the
             // five cases fit one Change signature.
             MZRWebService::addArticlesToShoppingCart(articlesOf({1, 2}),
                                                      [done](bool ok, const QJsonValue&, const Error& e) { done(ok, e); });
         },
         2, true},
        {"cart removal, 503", {.path = "/rest/de/cart/6/1", .method = "DELETE", .status = 503},
         [](auto done) { MZRWebService::deleteArticlesFromShoppingCart(articlesOf({6}), done); }, 2, true},
        {"wish-list upload, 500", {.path = "/rest/de/wishlist/3/", .method = "PUT", .status = 500},
         [](auto done) { MZRWebService::addArticlesToWishlist(articlesOf({3}), done); }, 2, true},
        {"wish-list removal, connection dropped", {.path = "/rest/de/wishlist/4/", .method = "DELETE", .drop = true},
         [](auto done) { MZRWebService::deleteArticlesFromWishlist(articlesOf({4}), done); }, 2, true},
        {"a refusal is final", {.path = "/rest/de/wishlist/5/", .method = "PUT", .status = 409},
         [](auto done) { MZRWebService::addArticlesToWishlist(articlesOf({5}), done); }, 1, false},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        backend.addFault(c.fault);
        std::optional<bool> succeeded;
        c.change([&succeeded](bool success, const Error&) { succeeded = success; });
        ASSERT_TRUE(runUntilPassingResendDelays([&succeeded] { return succeeded.has_value(); })) << c.what;
        EXPECT_EQ(*succeeded, c.success) << c.what;
        // After a dropped connection the network engine now and then sends the request
        // once more by itself, before the pipeline's own second send.
        const std::size_t sent = backend.requestsTo(c.fault.path).size();
        EXPECT_GE(sent, c.attempts) << c.what;
        EXPECT_LE(sent, c.attempts + (c.fault.drop ? 1 : 0)) << c.what;
    }
    // Sending twice left each list as sending once would.
    EXPECT_EQ(backend.lists().cart(kUser), (Positions{{1, 1}, {2, 1}}));
    // Article 3 came in with its second send, 4 left with its second, and the refused 5 was never
    // added.
    EXPECT_EQ(backend.lists().wishlist(kUser), (Positions{{3, 1}}));
}

// A change that failed for a user who has logged out, or been replaced, since is not sent
// again under the login there is now.
TEST_F(ListSyncTest, AChangeIsNotSentAgainForAUserWhoHasLeft)
{
    const std::string other = "kunde@test.mzr-shop.example";
    const std::string path = "/rest/de/wishlist/4/";
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"logged out", [] { MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites); }},
        {"another user logged in", [this] { ASSERT_FALSE(login(QStringLiteral("kunde@test.mzr-shop.example"), QStringLiteral("kunde2026"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(login());
        // The other account has article 4 too, so a DELETE resent under that login would show as a
        // missing position.
        backend.lists().setWishlist(other, {{4, 1}});
        backend.clearRequests();
        // The fault answers one request. A wrongly resent DELETE would succeed, and the checks
        // below would notice it.
        backend.addFault({.path = path, .method = "DELETE", .status = 503});
        std::optional<bool> succeeded;
        MZRWebService::deleteArticlesFromWishlist(articlesOf({4}), [&succeeded](bool success, const Error&) { succeeded = success; });
        // A plain runUntil leaves the virtual clock alone, so the resend is still waiting its 2
        // seconds when the user leaves. Passing the delays here would send it too early.
        ASSERT_TRUE(testsupport::runUntil([&] { return backend.requestsTo(path).size() == 1; }));
        c.meanwhile();
        // Now the clock may pass the delay. The change has to end as failed, without a second
        // request.
        ASSERT_TRUE(runUntilPassingResendDelays([&succeeded] { return succeeded.has_value(); }));
        testsupport::drainEvents();
        EXPECT_FALSE(*succeeded);
        EXPECT_EQ(backend.requestsTo(path).size(), 1u);
        EXPECT_EQ(backend.lists().wishlist(other), (Positions{{4, 1}}));
        backend.clearFaults();
    }
}

TEST_F(ListSyncTest, TheAnonymousCartIsNotSentTwice)
{
    // A dropped connection makes the list changes above go out a second time. Here the completion
    // must get the error after one request.
    backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .drop = true});
    bool done = false;
    MZRBackendService::setUpAnounymousShoppingCartWithArticles(articlesOf({1}), [&](const QJsonValue&, const Error& error) {
        EXPECT_TRUE(error);
        done = true;
    });
    ASSERT_TRUE(runUntilPassingResendDelays([&done] { return done; }));
    EXPECT_EQ(backend.requestsTo("/rest/de/cart/1/1").size(), 1u) << "every PUT makes a new anonymous cart";
}

TEST_F(ListSyncTest, WishlistIsDownloadedOnlyWhenStale)
{
    ASSERT_FALSE(login());
    struct Case {
        const char* name;
        double age; // seconds; < 0: no update date
        bool downloads;
    };
    // The interval asked for is 60 seconds and the limit itself counts as stale: an age of 59
    // sends nothing, an age of 60 downloads. A list without an update date is stale as well.
    for (const Case& c : {Case{"59 s", 59, false}, Case{"60 s", 60, true}, Case{"no date", -1, true}}) {
        wishlist().addArticle(article(3));
        if (c.age < 0)
            wishlist().setLastUpdateDate({});
        else
            wishlist().setLastUpdateDate(platform::Clock::current().now().addMSecs(qint64(-c.age * 1000)));
        backend.clearRequests();
        bool done = false;
        // The completion comes without an error whether or not a download was needed, so the
        // number of requests has to tell the two apart.
        MZRBackendService::wishlistForUpdateInterval(60.0, [&](const auto&, const Error& error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; })) << c.name;
        EXPECT_EQ(listRequests().size(), c.downloads ? 2u : 0u) << c.name;
    }
}

TEST_F(ListSyncTest, CallbackImportReplacesTheCartAndAddsToTheWishlist)
{
    wishlist().addArticle(article(1));
    cart().addArticle(article(2));
    bool done = false;
    MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(
        {{MZRNUTSShoppingCartKey, "123.2;456.0;;789.x"}, {MZRNUTSWishlistCartKey, "5;;6"}},
        [&](bool success, const Error&) { done = success; });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    // Entries are split at semicolons and empty ones are skipped. The ids are looked up without
    // their amounts, the cart's before the wish list's.
    EXPECT_EQ(metaDataRequests, (QList<QStringList>{{"123", "456", "789"}, {"5", "6"}}));
    // "123.2" gives 2 of article 123; the 0 of 456 and the "x" of 789 both become 1. The order is
    // the lookup's reversed one.
    EXPECT_EQ(contentOf(cart()), (Positions{{789, 1}, {456, 1}, {123, 2}}));
    // Article 1 was on the wish list before and stays in front, with the page's articles behind
    // it. The cart's earlier article 2 is gone.
    EXPECT_EQ(contentOf(wishlist()), (Positions{{1, 1}, {6, 1}, {5, 1}}));

    done = false;
    MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(
        {{MZRNUTSShoppingCartKey, ""}, {MZRNUTSWishlistCartKey, QVariant()}}, [&](bool success, const Error&) { done = success; });
    // With no article to look up, the import ends within the call. It replaces the cart with
    // nothing, while the wish list, which is only added to, keeps its three articles.
    EXPECT_TRUE(done);
    EXPECT_TRUE(cart().listItems().empty());
    EXPECT_EQ(wishlist().listItems().size(), 3u);
}

// The lists cleared while the articles of a page's lists are looked up (another tenant, a
// logout) belong to someone else by the answer, and after a login meanwhile they are the
// account's, whose merge has read them already: the page's articles stay out of them.
TEST_F(ListSyncTest, CallbackImportLeavesListsClearedOrLoggedIntoDuringItsLookupAlone)
{
    const struct {
        const char* name;
        std::function<void()> meanwhile;
    } cases[]{
        {"lists cleared", [] { MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites); }},
        {"a login", [this] { ASSERT_FALSE(login()); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new vector for each round: the provider refers to it, so it has to be set again before
        // the import.
        std::vector<std::function<void()>> held;
        holdArticleLookups(held);
        bool done = false;
        MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(
            {{MZRNUTSShoppingCartKey, "123.1"}, {MZRNUTSWishlistCartKey, "5"}}, [&](bool, const Error&) { done = true; });
        // The lookups for both lists are asked within the call itself, so `meanwhile` runs between
        // the question and the answers.
        ASSERT_EQ(held.size(), 2u);
        each.meanwhile();
        for (const auto& answer : held)
            answer();
        // The import still reports its end when its articles are dropped, so a page waiting for it
        // isn't left hanging.
        EXPECT_TRUE(done);
        EXPECT_EQ(contentOf(cart()), Positions{});
        EXPECT_EQ(contentOf(wishlist()), Positions{});
    }
}

// Two changes a page makes quickly (an article taken off, then another): the cart ends as the
// later one left it, whichever lookup answers last.
TEST_F(ListSyncTest, AnEarlierCartImportAnsweredLastLeavesTheLaterContent)
{
    const struct {
        const char* name;
        QString later;
        Positions expected;
    } cases[]{
        {"emptied later", "", {}},
        {"another article later", "2.1", {{2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cart().removeAllArticles();
        std::vector<std::function<void()>> held;
        holdArticleLookups(held);
        MZRBackendService::updateShoppingCartWithContentsFromVUVICallback({{MZRNUTSShoppingCartKey, "1.1"}}, {});
        MZRBackendService::updateShoppingCartWithContentsFromVUVICallback({{MZRNUTSShoppingCartKey, c.later}}, {});
        // The later lookup answers first, the earlier one last.
        for (auto answer = held.rbegin(); answer != held.rend(); ++answer)
            (*answer)();
        // A lookup's answer no longer counts once a later import has set the cart. In the first
        // case the cart stays empty, in the second it keeps article 2; article 1 must appear in
        // neither.
        EXPECT_EQ(contentOf(cart()), c.expected);
    }
}

// A guest's own change made while a page's cart is looked up was reported as done: the
// page's cart, read before it, does not undo it. A move from the wish list keeps the
// article on the cart, not on neither list.
TEST_F(ListSyncTest, AGuestsCartChangeMadeDuringACartImportStandsOverIt)
{
    // The page's cart is always 1 (twice) and 4. Two cases add an article the page doesn't know,
    // which must end up behind the page's. The other two take off article 4, which the page still
    // lists and which must not come back.
    const struct {
        const char* name;
        Positions cartBefore;
        Positions wishlistBefore;
        std::function<void()> meanwhile;
        Positions cartAfter;
        Positions wishlistAfter;
    } cases[]{
        {"added", {}, {}, [] { MZRBackendService::addArticleToShoppingCart(article(2), {}); }, {{1, 2}, {4, 1}, {2, 1}}, {}},
        {"moved from the wish list", {}, {{3, 1}},
         [] { MZRBackendService::addArticleToShoppingCart(article(3), {}); }, {{1, 2}, {4, 1}, {3, 1}}, {}},
        {"removed", {{4, 1}}, {}, [] { MZRBackendService::removeArticleFromShoppingCart(article(4), {}); }, {{1, 2}}, {}},
        {"moved to the wish list", {{4, 1}}, {},
         [] { MZRBackendService::addArticleToWishlist(article(4), {}); }, {{1, 2}}, {{4, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cart().removeAllArticles();
        wishlist().removeAllArticles();
        for (const auto& [id, amount] : c.cartBefore)
            cart().addArticleWithAmount(article(id), quint64(amount));
        for (const auto& [id, amount] : c.wishlistBefore)
            wishlist().addArticleWithAmount(article(id), quint64(amount));
        std::vector<std::function<void()>> held;
        holdArticleLookups(held);
        MZRBackendService::updateShoppingCartWithContentsFromVUVICallback({{MZRNUTSShoppingCartKey, "1.2;4.1"}}, {});
        // There is no login in this test, so the change takes effect within the call, before the
        // lookup is answered.
        c.meanwhile();
        for (const auto& answer : held)
            answer();
        EXPECT_EQ(contentOf(cart()), c.cartAfter);
        EXPECT_EQ(contentOf(wishlist()), c.wishlistAfter);
    }
}

// A page may send any amount and any number of articles: amounts stay within 1 and the
// most per article, and a list longer than a cart holds changes neither list.
TEST_F(ListSyncTest, CallbackImportKeepsAmountsAndListsWithinBounds)
{
    // Builds a cart text such as "1001.2;1002.2" for a count of 2. The ids start at 1001, clear of
    // articles 7 and 8, which are on the lists beforehand.
    const auto items = [](int count) {
        QStringList list;
        for (int id = 1; id <= count; ++id)
            list << QStringLiteral("%1.2").arg(1000 + id);
        return list.join(u';');
    };
    const qint64 most = qint64(MZRNUTSMaximumArticleAmount);
    const int longest = MZRNUTSMaximumListArticles;
    struct Case {
        const char* name;
        QString cart;
        QString wishlist;
        bool success;
        std::size_t cartPositions; // 0: the cart as it was
        // The amount expected for the first article sent. Numbers above the most end at the most,
        // even those with more digits than 64 bits can hold; negative, zero and absent amounts
        // become 1.
        qint64 firstAmount;
    } const cases[] = {
        {"the largest number", QStringLiteral("15.9223372036854775807"), {}, true, 1, most},
        {"more digits than a number", QStringLiteral("15.99999999999999999999999"), {}, true, 1, most},
        {"one over the most", QStringLiteral("15.%1").arg(most + 1), {}, true, 1, most},
        {"the most", QStringLiteral("15.%1").arg(most), {}, true, 1, most},
        {"negative", QStringLiteral("15.-3"), {}, true, 1, 1},
        {"zero", QStringLiteral("15.0"), {}, true, 1, 1},
        {"an article without its amount", QStringLiteral("15"), {}, true, 1, 1},
        {"a full cart", items(longest), {}, true, std::size_t(longest), 2},
        {"one article too many", items(longest + 1), {}, false, 0, 0},
        {"a million articles", items(1000000), {}, false, 0, 0},
        {"a wish list too long", QStringLiteral("15.1"), items(longest + 1), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One known article on each list lets a refused import prove that it changed neither.
        cart().setArticles({article(7)});
        wishlist().setArticles({article(8)});
        metaDataRequests.clear();
        servicetest::LogCapture log;
        std::optional<bool> success;
        QVariantMap parameters{{MZRNUTSShoppingCartKey, c.cart}};
        // The other cases leave the key out altogether, so the import deals with the cart alone.
        if (!c.wishlist.isEmpty())
            parameters.insert(MZRNUTSWishlistCartKey, c.wishlist);
        MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(parameters,
                                                                          [&](bool ok, const Error&) { success = ok; });
        ASSERT_TRUE(testsupport::runUntil([&success] { return success.has_value(); }));
        EXPECT_EQ(*success, c.success);
        // In the last case the cart's "15.1" would be fine by itself. It is dropped because of the
        // wish list's length, so both lengths must be checked before either list is changed or
        // looked up.
        if (!c.success) {
            EXPECT_TRUE(metaDataRequests.isEmpty()) << "nothing was looked up";
            EXPECT_EQ(contentOf(cart()), (Positions{{7, 1}}));
            EXPECT_EQ(contentOf(wishlist()), (Positions{{8, 1}}));
            EXPECT_EQ(log.linesWith(QStringLiteral("more than %1 articles").arg(longest)).size(), 1);
            continue;
        }
        // A single article is first and last at once; for the full cart the reversed lookup puts
        // the first article sent at the back, with its amount of 2.
        const Positions positions = contentOf(cart());
        ASSERT_EQ(positions.size(), c.cartPositions);
        EXPECT_EQ(positions.back().second, c.firstAmount) << "the first article sent is the last position";
    }
}

TEST_F(ListSyncTest, DownloadOlderThanAnUploadDoesNotOverwriteTheList)
{
    ASSERT_FALSE(login());
    // The download's article lookup is held until the online addition has ended.
    std::vector<std::function<void()>> held;
    holdArticleLookups(held);
    backend.lists().setCart(kUser, {{5, 1}});
    bool fetched = false;
    MZRBackendService::fetchShoppingCartWithCompletion([&](bool, const Error&) { fetched = true; });
    // The account's cart has been read by now, without article 6. What remains of the download is
    // the answer of the lookup.
    ASSERT_TRUE(testsupport::runUntil([&held] { return held.size() == 1; }));
    bool added = false;
    MZRBackendService::addArticleToShoppingCart(article(6), [&](bool success, const Error&) { added = success; });
    ASSERT_TRUE(testsupport::runUntil([&added] { return added; }));
    // The answer brings article 5 alone. Storing it would take the newly added 6 off the cart,
    // although the backend has it.
    held[0]();
    EXPECT_TRUE(fetched);
    // The outdated download is dropped whole and not mixed in, so article 5 is missing here until
    // a later download.
    EXPECT_EQ(contentOf(cart()), (Positions{{6, 1}}));
}

// A login by code merges the guest's lists (the upload) while the page underneath asks
// for the account's lists (a download): a download answered while the merge's wish-list
// upload is still to come would empty what that upload is about to carry.
TEST_F(ListSyncTest, ADownloadAnsweredBeforeAMergesWishListUploadLeavesTheGuestsWishesToIt)
{
    // The account's wish list is tried empty and with an article of its own, since an empty answer
    // would wipe the guest's wishes and another one would replace them.
    for (const Positions& accountWishes : {Positions{}, Positions{{7, 1}}}) {
        SCOPED_TRACE(accountWishes.size());
        ASSERT_FALSE(login());
        backend.lists().setCart(kUser, {});
        backend.lists().setWishlist(kUser, accountWishes);
        cart().removeAllArticles();
        wishlist().removeAllArticles();
        cart().addArticle(article(1));
        wishlist().addArticle(article(3));
        // The hold keeps the merge in its cart step, so its wish-list upload hasn't been sent when
        // the download below is asked.
        backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .hold = true});
        std::optional<bool> merged;
        MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&merged](bool success, const Error&) { merged = success; });
        ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/de/cart/1/1") == 1; }));
        // This second sync runs from start to end while the merge is still waiting.
        sync(1);
        backend.releaseHeldRequests();
        ASSERT_TRUE(testsupport::runUntil([&merged] { return merged.has_value(); }));
        testsupport::drainEvents();
        EXPECT_TRUE(*merged);
        // The account's own wishes plus the guest's article 3, on both sides. The lists are sorted
        // because the order in which 3 came in is not under test.
        Positions expected = accountWishes;
        expected.emplace_back(3, 1);
        std::sort(expected.begin(), expected.end());
        Positions kept = backend.lists().wishlist(kUser);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, expected);
        Positions local = contentOf(wishlist());
        std::sort(local.begin(), local.end());
        EXPECT_EQ(local, expected);
        // The next round needs a guest again, with nothing left over from this login.
        MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
        testsupport::drainEvents();
    }
}

// The guest's wishes are due for upload from the login's first step on: a download asked
// meanwhile (the next start's, when the app ended during the cart's step) sends them first.
TEST_F(ListSyncTest, AGuestsWishesAreSentBeforeADownloadAskedDuringTheLoginsCartStep)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {});
    backend.lists().setWishlist(kUser, {{7, 1}});
    cart().addArticle(article(1));
    wishlist().addArticle(article(3));
    backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .hold = true});
    std::optional<bool> merged;
    MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&merged](bool success, const Error&) { merged = success; });
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/de/cart/1/1") == 1; }));
    // Leaves the requests of the download below as the ones compared; the cart's PUT is still held
    // at that point.
    backend.clearRequests();

    std::optional<bool> downloaded;
    MZRBackendService::fetchWishlistWithCompletion([&downloaded](bool success, const Error&) { downloaded = success; });
    ASSERT_TRUE(testsupport::runUntil([&downloaded] { return downloaded.has_value(); }));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"PUT /rest/de/wishlist/3/", "GET /rest/de/wishlist"}));
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&merged] { return merged.has_value(); }));
    testsupport::drainEvents();
    // The merge goes on after the release, and article 3 must still be on the account just once.
    EXPECT_EQ(backend.lists().wishlist(kUser), (Positions{{7, 1}, {3, 1}}));
}

// A download asked before the login's merge and answered once the merge's wish-list upload
// has failed leaves the guest's wishes on the device, and the next download sends them.
TEST_F(ListSyncTest, ADownloadAnsweredAfterTheMergesWishListUploadFailedLeavesTheGuestsWishes)
{
    ASSERT_FALSE(login());
    backend.lists().setCart(kUser, {});
    backend.lists().setWishlist(kUser, {{7, 1}});
    std::optional<bool> downloaded;
    // Holds a download that was asked before the guest's wish existed, so its answer can know
    // nothing of article 3.
    backend.addFault({.path = "/rest/de/wishlist", .method = "GET", .hold = true});
    MZRBackendService::fetchWishlistWithCompletion([&downloaded](bool success, const Error&) { downloaded = success; });
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/de/wishlist") == 1; }));

    wishlist().addArticle(article(3));
    // Two failures use up the send and its resend. The upload in the last sync then gets through.
    backend.addFault({.path = "/rest/de/wishlist/3/", .method = "PUT", .count = 2, .status = 500});
    bool merged = false;
    MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&merged](bool, const Error&) { merged = true; });
    ASSERT_TRUE(runUntilPassingResendDelays([&merged] { return merged; }));
    ASSERT_EQ(backend.requestCountTo("/rest/de/wishlist/3/"), 2u);
    // The old answer brings article 7 alone. Storing it would delete article 3, which at this
    // point exists on the device and nowhere else.
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&downloaded] { return downloaded.has_value(); }));
    testsupport::drainEvents();
    EXPECT_EQ(contentOf(wishlist()), (Positions{{3, 1}}));

    EXPECT_TRUE(sync(1).first);
    EXPECT_EQ(backend.lists().wishlist(kUser), (Positions{{7, 1}, {3, 1}}));
}

// An upload the backend answers with a refusal gets the same answer when sent again: it
// holds back no later download, where a lost connection or the server's fault would.
TEST_F(ListSyncTest, AnUploadRefusedForGoodNoLongerHoldsBackTheDownloads)
{
    struct Case {
        const char* name;
        int status;
        bool downloadsAfter;
    };
    // 400 and 202 stand for a refusal, after which the upload is given up; 503 is the server's
    // fault, and the upload stays due.
    const Case cases[] = {{"400", 400, true}, {"202", 202, true}, {"503", 503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(login());
        backend.lists().setCart(kUser, {{5, 1}});
        backend.lists().setWishlist(kUser, {});
        cart().removeAllArticles();
        wishlist().removeAllArticles();
        cart().addArticle(article(1));
        // The count of -1 keeps the fault in force past the resend, so the second sync would meet
        // it too. It has to be cleared before the next round.
        backend.addFault({.path = "/rest/de/cart/1/1", .method = "PUT", .count = -1, .status = c.status, .body = "{}"});
        bool merged = false;
        MZRBackendService::syncShoppingCartAndWishListWithMethod(0, [&merged](bool, const Error&) { merged = true; });
        ASSERT_TRUE(runUntilPassingResendDelays([&merged] { return merged; }));

        backend.clearRequests();
        bool synced = false;
        MZRBackendService::syncShoppingCartAndWishListWithMethod(1, [&synced](bool, const Error&) { synced = true; });
        ASSERT_TRUE(runUntilPassingResendDelays([&synced] { return synced; }));
        testsupport::drainEvents();
        // After a refusal the second sync is two plain downloads. After the 503 it tries the
        // upload again, twice with the resend, then skips the cart's download and goes on to the
        // wish list.
        const std::vector<std::string> cartRequests = c.downloadsAfter
            ? std::vector<std::string>{"GET /rest/de/cart", "GET /rest/de/wishlist"}
            : std::vector<std::string>{"PUT /rest/de/cart/1/1", "PUT /rest/de/cart/1/1", "GET /rest/de/wishlist"};
        EXPECT_EQ(listRequests(), cartRequests);
        // Giving the upload up means that the account's article 5 replaces the guest's article 1.
        // While the upload is still due, article 1 stays.
        EXPECT_EQ(contentOf(cart()), (c.downloadsAfter ? Positions{{5, 1}} : Positions{{1, 1}}));
        backend.clearFaults();
        MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
        testsupport::drainEvents();
    }
}

TEST_F(ListSyncTest, AnswersThatComeAfterALogoutLeaveTheDeviceListsAlone)
{
    ASSERT_FALSE(login());
    // A download of both lists, its cart held until the user has logged out.
    std::optional<bool> synced;
    ASSERT_TRUE(startSyncWithTheCartHeld(synced));
    // The user leaves while the cart's answer is on hold. That answer and the wish list's step
    // after it both belong to a login that is gone.
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    backend.clearRequests();
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&synced] { return synced.has_value(); }));
    testsupport::drainEvents();
    EXPECT_EQ(contentOf(cart()), Positions{});
    EXPECT_EQ(contentOf(wishlist()), Positions{});
    EXPECT_EQ(listRequests(), std::vector<std::string>{"GET /rest/de/cart"}) << "the wish list's step is not sent for a user who left";

    // An online addition answered after the logout.
    ASSERT_FALSE(login());
    // The same for a change: the addition is under way when the user logs out, and its later
    // answer must not put article 6 on the cleared wish list.
    backend.addFault({.path = "/rest/de/wishlist/6/", .method = "PUT", .hold = true});
    std::optional<bool> added;
    MZRBackendService::addArticleToWishlist(article(6), [&](bool success, const Error&) { added = success; });
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo("/rest/de/wishlist/6/") == 1; }));
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&added] { return added.has_value(); }));
    EXPECT_EQ(contentOf(wishlist()), Positions{});
}

// A tenant switch keeps the login and clears the local lists for the new tenant: a list
// answer of the old tenant that comes later leaves them empty.
TEST_F(ListSyncTest, AnswersThatComeAfterATenantSwitchLeaveTheNewTenantsListsAlone)
{
    ASSERT_FALSE(login());
    std::optional<bool> synced;
    ASSERT_TRUE(startSyncWithTheCartHeld(synced));
    // What the switch does to the lists, once the new tenant's tree and page are in.
    MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
    // The login is still there, so a check for a logged-out user wouldn't stop the old answer: the
    // clearing of the lists has to be enough.
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&synced] { return synced.has_value(); }));
    testsupport::drainEvents();
    EXPECT_EQ(contentOf(cart()), Positions{});
    EXPECT_EQ(contentOf(wishlist()), Positions{});
}

TEST_F(ListSyncTest, AnonymousCartAnswersItsPage)
{
    // The value registered here is the one expected in the request's X-WebUserAgent header below.
    platform::UserDefaults::standardUserDefaults().registerDefaults({{"UserAgent", "Web/1 Client/2"}});
    QJsonValue answer;
    bool done = false;
    MZRBackendService::setUpAnounymousShoppingCartWithArticles({article(1), article(2)}, [&](const QJsonValue& object, const Error& error) {
        EXPECT_FALSE(error);
        answer = object;
        done = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    EXPECT_TRUE(answer["url"].toString().contains("/web/de/cart"));
    const auto requests = backend.requestsTo("/rest/de/cart/1,2/1");
    // An assertion and not an expectation, because the checks below read the first element.
    ASSERT_EQ(requests.size(), 1u);
    // Nobody is logged in, and the request must go out without credentials.
    EXPECT_FALSE(requests[0].hasHeader("Authorization"));
    EXPECT_EQ(requests[0].header("X-WebUserAgent"), "Web/1 Client/2");
}

} // namespace
