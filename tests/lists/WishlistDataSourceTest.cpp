// The wish list's data source against the local backend: when the wish list downloads, the
// recommendation row and the booksellers of its works.
#include "WishlistTestSupport.h"

#include "MZRWishlistCollectionViewDataSource.h"
#include "MZRWishlistCollectionViewDataSourceDelegate.h"

#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace wishlisttest;

// Counts the callbacks that the tests wait for or compare; the empty ones play no part here. The
// counts run on through a whole test, so checks use totals or a remembered earlier value.
class RecordingDelegate : public MZRWishlistCollectionViewDataSourceDelegate {
public:
    void wishlistCollectionViewDatasourceDidPressStoreAvailabilityActionButton(MZRWishlistCollectionViewDataSource&) override {}
    void lastArticleDeleted(MZRWishlistCollectionViewDataSource&) override { ++lastDeleted; }
    void wishlistCollectionViewDataSourceWillUpdateWishlist(MZRWishlistCollectionViewDataSource&) override { ++willUpdate; }
    void wishlistCollectionViewDataSourceDidUpdateWishlist(MZRWishlistCollectionViewDataSource&) override { ++didUpdate; }
    void wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(MZRWishlistCollectionViewDataSource&) override
    {
        ++recommendationsLoaded;
    }
    void openReviewerProfile(MZRWishlistCollectionViewDataSource&, const std::shared_ptr<MZRReviewer>&) override {}
    void wishlistCollectionViewDataSourceOpenMoreMorvinNextRecommendations(MZRWishlistCollectionViewDataSource&) override {}

    int lastDeleted = 0;
    int willUpdate = 0;
    int didUpdate = 0;
    int recommendationsLoaded = 0;
};

class WishlistDataSource : public WishlistTest {
protected:
    void SetUp() override
    {
        // Only the most derived SetUp is called by the framework, so the base fixture has to be
        // set up from here, before the source is used.
        WishlistTest::SetUp();
        source.setDelegate(&delegate);
    }

    // One load of the wish list, to its end (and the recommendation requests it starts).
    void load()
    {
        // The recorder is created before the load starts, so even a notification sent during the
        // call is counted, and a new one for each load begins at zero. A failed ASSERT leaves only
        // this helper; the test that called it carries on.
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        source.loadMore();
        ASSERT_TRUE(runUntil([&finished] { return finished.count() == 1; }));
        settle();
    }
    void loadRecommendations()
    {
        source.loadMorvinNextRecommendations();
        settle();
    }
    // The wish list's articles, shown and stored, as a page shows them after a reload.
    void show(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
    {
        // The stored list and the displayed one are separate, and both have to be set. With only
        // one of them, the page and the list behind it would disagree from the start.
        wishlist().setArticles(articles);
        source.setDisplayData(variants(articles));
    }

    MZRWishlistCollectionViewDataSource source;
    RecordingDelegate delegate;
};

// The limit is 60 seconds and includes the 60: a list written 59 seconds ago is kept, one written
// 60 seconds ago is downloaded. Without a login, neither an old list nor one never written leads
// to a download.
TEST_F(WishlistDataSource, TheWishlistDownloadsWhenStaleAndOnlyForALoggedInUser)
{
    const struct {
        bool loggedIn;
        std::optional<int> writtenSecondsAgo; // none: never written
        std::size_t downloads;
    } cases[] = {
        {false, 90, 0}, {false, std::nullopt, 0}, {true, 30, 0}, {true, 59, 0}, {true, 60, 1}, {true, 90, 1}, {true, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        // Nothing in the loop logs out again, so the logged-out cases must come first in the
        // table. The login happens once, at the first case that needs it.
        if (c.loggedIn && !MZRBackendService::isUserAuthenticated()) {
            ASSERT_TRUE(login());
        }
        wishlist().setArticles({article(1001, 100)});
        // An invalid date stands for a list never written. The date is set after the articles, so
        // that storing them cannot replace the age the case is about.
        wishlist().setLastUpdateDate(c.writtenSecondsAgo ? home.clock().now().addSecs(-*c.writtenSecondsAgo) : QDateTime());
        // Cleared after the login and just before the load, so each case counts its own requests
        // from zero.
        backend.clearRequests();
        load();
        EXPECT_EQ(wishlistDownloads(), c.downloads)
            << (c.loggedIn ? "logged in, " : "logged out, ") << (c.writtenSecondsAgo ? *c.writtenSecondsAgo : -1) << " s";
    }

    // A forced load downloads even a list written a second ago, once.
    wishlist().setLastUpdateDate(home.clock().now().addSecs(-1));
    backend.clearRequests();
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    // Passing false sets the age rule aside for this one load. The flag for that is read directly
    // after the call, before any answer can have been waited for, so it must already be cleared by
    // then.
    source.updateWishlistDataUseUpdateInterval(false);
    EXPECT_FALSE(source.forceNoCachedDataFetch()) << "cleared as the load starts";
    ASSERT_TRUE(runUntil([&finished] { return finished.count() == 1; }));
    EXPECT_EQ(wishlistDownloads(), 1u);
    load();
    // The requests were not cleared in between, so a total still at 1 means that the plain load
    // added none: the list had just been written by the forced one.
    EXPECT_EQ(wishlistDownloads(), 1u) << "the next plain load follows the rule again";
}

TEST_F(WishlistDataSource, AnAccountListEmptiedElsewhereEmptiesThePage)
{
    ASSERT_TRUE(login());
    backend.lists().setWishlist(kUser, {{1001, 1}, {1002, 1}});
    source.updateWishlistDataUseUpdateInterval(false);
    // This waits for the articles, not for the end of the load. The settle that follows lets the
    // first load finish completely, so its notification cannot be mistaken for the second one's.
    ASSERT_TRUE(runUntil([this] { return source.displayData().size() == 2; }));
    settle();

    backend.lists().setWishlist(kUser, {});
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.updateWishlistDataUseUpdateInterval(false);
    ASSERT_TRUE(runUntil([&finished] { return finished.count() == 1; }));
    EXPECT_TRUE(source.displayData().isEmpty()) << "an answer without error replaces the list, empty or not";
    EXPECT_TRUE(wishlist().articles().empty());
}

TEST_F(WishlistDataSource, AnEmptyAnswerOfALoadAReloadReplacedLeavesTheReloadedList)
{
    ASSERT_TRUE(login());
    backend.lists().setWishlist(kUser, {});
    // A held request reaches the backend but gets no answer until it is released. That gives the
    // test a moment, free of timing, in which the page can reload while the download is out.
    samplebackend::Fault held;
    held.path = "/rest/de/wishlist";
    held.method = "GET";
    held.hold = true;
    backend.addFault(held);
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.updateWishlistDataUseUpdateInterval(false);
    // The reload must not come before the request is really open, or there would be no load for it
    // to replace.
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo("/rest/de/wishlist") == 1; }));

    // The page reloads from the local list while the download is out.
    source.resetData();
    source.setDisplayData(variants({article(1001, 100)}));
    backend.releaseHeldRequests();
    settle();
    // The account's list is empty, so an accepted answer would have removed article 1001. The
    // replaced load does not report its end either, which is why the test settles above instead of
    // waiting for the notification.
    EXPECT_EQ(idsOf(source.displayData()), QStringList{"1001"}) << "the replaced load's answer is dropped";
    EXPECT_EQ(finished.count(), 0);
}

// A link names two works and its booksellers. The tests follow it from the work that is looked up,
// through the article found for it, to the bookseller shown beside that article.
TEST_F(WishlistDataSource, RecommendationsAskForTheLinkedWorksAndPairBooksellersByWork)
{
    // Works 501 and 502 are on the wish list; the local backend has an article for every
    // other work w (its id is w * 10 + 1).
    show({article(5011, 501), article(5021, 502)});
    source.setMaxNumberOfMorvinNextArticlesInRow(3);

    // The first work of a link is asked unless it is on the wish list; a link without
    // booksellers comes first, so positions would pair every later work wrongly.
    answerRecommendations({{2001, 9999, {}},
                           {501, 2002, {78}},
                           {2003, 502, {77, 78}},
                           {2002, 501, {79}},
                           {501, QJsonValue("20;04"), {80}}});
    // Traced link by link: 2001 is asked and has no bookseller; 501 is on the list, so 2002 is
    // asked and takes 78; 2003 is asked and takes 77, the first of its two; 2002 comes again and
    // adds neither a lookup nor its 79; the last link has 501 on the list and no usable number on
    // the other side. Three works remain from five links, and the number of recommendations still
    // counts all five.
    loadRecommendations();
    ASSERT_EQ(worksLookups().size(), 1u);
    EXPECT_EQ(worksLookups()[0], (QStringList{"2001", "2002", "2003"}))
        << "each work once, a work id that is no number is left out";
    EXPECT_EQ(source.numberOfMorvinNextRecos(), 5);
    EXPECT_EQ(idsOf(source.morvinNextRecommendedArticles()), (QStringList{"20011", "20021", "20031"}));
    EXPECT_EQ(source.morvinNextRecommendedArticlesReviewerIds(), (QStringList{"", "78", "77"}))
        << "only the work of the link without booksellers lacks an avatar";
    EXPECT_EQ(delegate.recommendationsLoaded, 1);
    EXPECT_TRUE(source.morvinNextRecoUpdateDate().isValid());

    // Nothing asks again until the wish list is written after the load.
    loadRecommendations();
    EXPECT_EQ(recommendationRequests(), 1u);
    // The clock has to move, or the new article would carry the same time as the load and not
    // count as written after it.
    home.clock().advance(5);
    wishlist().addArticle(article(5031, 503));
    EXPECT_TRUE(source.needsRecoUpdate());
}

// Three numbers must not be mixed up: the links received, the works asked for, which stop at
// twelve, and the cells, which stop at the room in the row. With 20 links and room for 3, that
// gives 20, 12 and 3. More are offered only when the links exceed the room, so 3 links in a row of
// 3 offer none, and a row without room shows none but still offers more.
TEST_F(WishlistDataSource, TwentyLinksAskTwelveWorksAndTheRowShowsWhatFits)
{
    show({article(5011, 501)});
    const struct {
        int links;
        qint64 room;
        std::size_t worksAsked;
        qsizetype cells;
        bool more;
    } cases[] = {
        {20, 3, 12, 3, true}, {7, 3, 7, 3, true}, {3, 3, 3, 3, false}, {2, 3, 2, 2, false}, {7, 0, 7, 0, true},
    };
    for (const auto& c : cases) {
        std::vector<Link> links;
        // Work 501 is on the wish list, so the other side of each link is asked, and those works
        // run from 3001 upwards without repeats. The number asked is therefore reduced by the
        // limit alone.
        for (int index = 1; index <= c.links; ++index)
            links.push_back({501, 3000 + index, {77}});
        // The wish list does not change between cases, so an invalid date is what makes the next
        // load ask again.
        source.setMorvinNextRecoUpdateDate(QDateTime());
        source.setMaxNumberOfMorvinNextArticlesInRow(c.room);
        backend.clearRequests();
        answerRecommendations(links);
        loadRecommendations();
        ASSERT_EQ(worksLookups().size(), 1u) << c.links;
        EXPECT_EQ(std::size_t(worksLookups()[0].size()), c.worksAsked) << c.links << " links";
        EXPECT_EQ(source.numberOfMorvinNextRecos(), c.links);
        EXPECT_EQ(source.numberOfMorvinNextCells(), c.cells) << c.links << " links, room for " << c.room;
        EXPECT_EQ(source.hasMoreRecommendations(), c.more) << c.links << " links, room for " << c.room;
    }
}

TEST_F(WishlistDataSource, AnAnswerWithoutLinksOrAFailedLookupKeepsTheShownRowAndAsksAgain)
{
    show({article(5011, 501)});
    source.setMaxNumberOfMorvinNextArticlesInRow(3);
    answerRecommendations({{501, 2001, {77}}, {501, 2002, {78}}});
    loadRecommendations();
    ASSERT_EQ(idsOf(source.morvinNextRecommendedArticles()), (QStringList{"20011", "20021"}));
    // The date of the last successful load. It decides whether the next load asks again, so loads
    // that bring nothing must leave it untouched.
    const QDateTime loaded = source.morvinNextRecoUpdateDate();

    // The wish list changes: the next load brings no links, then a failed lookup.
    home.clock().advance(5);
    wishlist().addArticle(article(5021, 502));
    answerRecommendations({});
    loadRecommendations();
    // The number follows the latest answer and drops to 0, while the articles of the earlier load
    // stay. The two may therefore differ until a load succeeds.
    EXPECT_EQ(source.numberOfMorvinNextRecos(), 0);
    EXPECT_EQ(idsOf(source.morvinNextRecommendedArticles()), (QStringList{"20011", "20021"}));
    EXPECT_EQ(source.morvinNextRecoUpdateDate(), loaded) << "no links is no load";

    answerRecommendations({{501, 2005, {77}}});
    samplebackend::Fault broken;
    broken.path = kWorksPath + "2005";
    broken.status = 400;
    backend.addFault(broken);
    // The wish list has not changed since the load without links, so the one request counted below
    // shows that such a load leaves the question open.
    backend.clearRequests();
    loadRecommendations();
    EXPECT_EQ(recommendationRequests(), 1u) << "asked again";
    EXPECT_EQ(worksLookups().size(), 1u);
    EXPECT_EQ(idsOf(source.morvinNextRecommendedArticles()), (QStringList{"20011", "20021"}))
        << "a failed lookup keeps what is shown";
    EXPECT_EQ(source.morvinNextRecoUpdateDate(), loaded) << "and is no load either";
    EXPECT_EQ(delegate.recommendationsLoaded, 1);

    answerRecommendations({{501, 2005, {77}}});
    backend.clearRequests();
    loadRecommendations();
    EXPECT_EQ(recommendationRequests(), 1u) << "asked again after the failure";
    EXPECT_EQ(idsOf(source.morvinNextRecommendedArticles()), (QStringList{"20051"}));
    // The clock was moved after the first load, so a newer date shows that this load was recorded
    // as a success.
    EXPECT_GT(source.morvinNextRecoUpdateDate(), loaded);
}

// A book added while the recommendations were on their way is not in what they were asked
// for: the row counts as made when it was asked, so the next load asks again.
TEST_F(WishlistDataSource, AWishAddedWhileTheRecommendationsLoadIsAskedForNextTime)
{
    show({article(5011, 501)});
    source.setMaxNumberOfMorvinNextArticlesInRow(3);
    answerRecommendations({{501, 2001, {77}}});
    backend.addFault({.path = kRecommendationPath, .hold = true});
    // Called directly because loadRecommendations() settles at once, and here the wish has to be
    // added between the request and its answer.
    source.loadMorvinNextRecommendations();
    home.clock().advance(5);
    wishlist().addArticle(article(5021, 502));
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([this] { return delegate.recommendationsLoaded == 1; }));
    settle();
    // If the request goes out at second 0, the wish is written at 5 and the answer comes at 5 as
    // well. Dated by its answer the row would look up to date; dated by its request it is older
    // than the wish.
    EXPECT_TRUE(source.needsRecoUpdate());
}

TEST_F(WishlistDataSource, RemovalsAskForRecommendationsAgainAndTheLastOneEmptiesTheRow)
{
    // Both articles belong to work 100. When the first is removed, the work is still on the list,
    // so the next link from 100 still leads to 2002.
    show({article(1001, 100), article(1002, 100)});
    source.setMaxNumberOfMorvinNextArticlesInRow(3);
    answerRecommendations({{100, 2001, {77}}});
    loadRecommendations();
    ASSERT_EQ(source.morvinNextRecommendedArticles().size(), 1u);

    answerRecommendations({{100, 2002, {77}}});
    backend.clearRequests();
    source.removeArticleFromWishlist(wishlist().articles().front());
    ASSERT_TRUE(runUntil([this] { return delegate.didUpdate == 1; }));
    settle();
    EXPECT_EQ(delegate.willUpdate, 1);
    EXPECT_EQ(idsOf(source.displayData()), QStringList{"1002"});
    // The clock has not moved since the first load, so comparing dates alone would not have led to
    // this request.
    EXPECT_EQ(recommendationRequests(), 1u) << "a removal asks again, whatever the dates say";
    EXPECT_EQ(idsOf(source.morvinNextRecommendedArticles()), QStringList{"20021"});
    EXPECT_EQ(delegate.lastDeleted, 0);

    source.removeArticleFromWishlist(wishlist().articles().front());
    // The count includes the first removal, so the second one is finished at 2.
    ASSERT_TRUE(runUntil([this] { return delegate.didUpdate == 2; }));
    settle();
    EXPECT_TRUE(source.displayData().isEmpty());
    EXPECT_EQ(delegate.lastDeleted, 1);
    EXPECT_TRUE(source.morvinNextRecommendedArticles().empty()) << "the last removal empties the row";
    EXPECT_EQ(source.numberOfMorvinNextCells(), 0);
}

// However the list was emptied, the row of its works goes with it (after a logout or
// another user's login they were the last user's).
TEST_F(WishlistDataSource, AnEmptiedWishlistDropsItsRecommendationRow)
{
    const struct {
        const char* name;
        std::function<void()> empty;
    } cases[] = {
        {"emptied in the account",
         [this] {
             // This login lasts into the next case, and so does the account's empty list. A failed
             // ASSERT in here leaves only the lambda, so the checks after the call still run.
             ASSERT_TRUE(login());
             backend.lists().setWishlist(kUser, {});
             servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
             source.updateWishlistDataUseUpdateInterval(false);
             ASSERT_TRUE(runUntil([&finished] { return finished.count() == 1; }));
             settle();
         }},
        {"the local lists cleared",
         [this] {
             MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataWishlist);
             // The load brings the cleared list onto the page. The account's list was emptied by
             // the case before, so a download would not bring articles back.
             load();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the clock so that the list written by show() is newer than anything the case
        // before has left, and its recommendations are asked for again.
        home.clock().advance(5);
        show({article(1001, 100)});
        source.setMaxNumberOfMorvinNextArticlesInRow(3);
        answerRecommendations({{100, 2001, {77}}});
        loadRecommendations();
        ASSERT_EQ(source.morvinNextRecommendedArticles().size(), 1u);
        const int loaded = delegate.recommendationsLoaded;

        c.empty();
        EXPECT_TRUE(source.displayData().isEmpty());
        EXPECT_TRUE(source.morvinNextRecommendedArticles().empty());
        EXPECT_EQ(source.numberOfMorvinNextCells(), 0);
        // Dropping the row is reported through the same callback as loading one, so a page that
        // refreshes on it needs no second signal. The earlier count is subtracted because the
        // delegate serves both cases.
        EXPECT_EQ(delegate.recommendationsLoaded, loaded + 1) << "the page drops the row";
    }
}

} // namespace
