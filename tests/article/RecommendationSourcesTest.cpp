// The recommendation sources over the local backend: the phone's single page, the
// tablet's pages, the cells shown, the link and bookseller behind each cell.

#include "ArticlePageFixture.h"

#include "MZRBackendNotifications.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLimitedRecommendationCollectionDataSource.h"
#include "MZRRecommendationCellView.h"
#include "MZRRecommendationCollectionViewCell.h"
#include "MZRRecommendationPagingController.h"
#include "MZRReviewer.h"
#include "MZRUnlimitedRecommendationCollectionDataSource.h"
#include "MZRWZWLink.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/ImageView.h"

#include <QJsonArray>

using namespace articletest;
using platform::ui::IndexPath;

namespace {

// Used both to inject answers and to count requests, so the two refer to the same path.
const std::string kRecommendations = "/rest/recommendations/mzr-wzwempfehlungen";

// An empty bookseller array leaves "bhIds" out of the record altogether, so such a link stands for
// one that names no bookseller.
std::shared_ptr<MZRWZWLink> link(qint64 work1, qint64 work2, const QJsonArray& booksellers)
{
    QJsonObject record{{"werkId1", work1}, {"werkId2", work2}};
    if (!booksellers.isEmpty())
        record.insert("bhIds", booksellers);
    return MZRWZWLink::mzr_objectWithJSONDictionary(record);
}

std::shared_ptr<MZRShopArticle> article(qint64 id, qint64 work)
{
    // Both %1 markers take the id, and the second arg() fills the remaining %2 with the work
    // number.
    return articleFromJSON(QStringLiteral(R"({"artikelId": %1, "werkId": %2, "titel": "Artikel %1"})")
                               .arg(id)
                               .arg(work)
                               .toUtf8()
                               .constData());
}

// Article ids count up from 700 and work numbers from 7000, so the entries are distinct.
QVariantList items(int count)
{
    QVariantList list;
    for (int index = 0; index < count; ++index)
        list.append(QVariant::fromValue(article(700 + index, 7000 + index)));
    return list;
}

// Each entry must hold exactly a shared pointer to MZRShopArticle; another type would give a null
// pointer, which is dereferenced here.
QList<qint64> ids(const QVariantList& list)
{
    QList<qint64> result;
    for (const QVariant& item : list)
        result << item.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong();
    return result;
}

// The shared source with links of the test's choosing.
class LinkedSource : public MZRRecommendationCollectionDataSource {
public:
    // The link lookup and the bookseller choice of the base class go through this virtual method,
    // so they can be tested without loading anything.
    Links wzwLinks() const override { return links; }
    Links links;
};

// An answer of the recommendation service with `count` articles and the given links.
std::string answer(int count, const QJsonArray& links, bool withList = true)
{
    // Ids start at 800 and works at 8000, apart from those of the complementing articles. A link
    // naming work 8000 therefore belongs to the first article of the answer.
    QJsonArray list;
    for (int index = 0; index < count; ++index)
        list.append(QJsonObject{{"artikelId", 800 + index}, {"werkId", 8000 + index}, {"titel", "Empfohlen"}});
    QJsonObject groups;
    // Leaving the group out is not the same as an empty list: the sources treat the first as no
    // answer about recommendations and the second as a valid page with nothing on it.
    if (withList)
        groups.insert("empfehlungen", QJsonObject{{"artikelliste", list}, {"gesamtanzahlArtikel", count}});
    // The paging block always reports page 1 of 3 with a next page, whichever page was asked for.
    const QJsonObject object{{"paginierung", QJsonObject{{"aktuelleSeite", 1}, {"anzahlArtikelProSeite", count},
                                                         {"naechsteSeiteVerfuegbar", true}, {"anzahlSeiten", 3}}},
                             {"gruppen", groups},
                             {"wzWEmpfehlungen", links}};
    return QJsonDocument(object).toJson().toStdString();
}

} // namespace

// Adds two helpers that turn the asynchronous calls of a source into a plain result. Tests that
// look at the notification itself, or at what happens while a request is out, drive the source
// directly instead.
class RecommendationSources : public ArticlePageTest {
protected:
    // Loads the phone source for the article and waits for its notification.
    bool loadPhone(MZRLimitedRecommendationCollectionDataSource& source, const std::shared_ptr<MZRShopArticle>& shown)
    {
        // Listens before the load starts, so a notification sent within loadMore() is counted too.
        // The reset comes first because a source that has already loaded would answer without a
        // request.
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        source.resetData();
        source.setArticle(shown);
        source.loadMore();
        return waitFor([&] { return finished.count() == 1; });
    }

    // Returns null when no answer came before the wait gave up. For a bookseller already cached
    // the callback runs inside the call and the wait ends at once.
    std::shared_ptr<MZRReviewer> reviewerFor(MZRRecommendationCollectionDataSource& source,
                                             const std::shared_ptr<MZRWZWLink>& shownLink)
    {
        std::shared_ptr<MZRReviewer> delivered;
        bool called = false;
        source.reviewerIdForWzWLink(shownLink, [&](const std::shared_ptr<MZRReviewer>& reviewer) {
            delivered = reviewer;
            called = true;
        });
        waitFor([&] { return called; });
        settle();
        return delivered;
    }
};

// Follows one phone source through its whole life: two calls while nothing is loaded, the single
// answer, then a call after it. The phone asks for one page of 12 and never for a second.
TEST_F(RecommendationSources, ThePhoneShowsComplementingArticlesFirstAndLoadsOnce)
{
    MZRLimitedRecommendationCollectionDataSource source;
    auto shown = fixtureArticle(1001);
    shown->setComplementingArticles({article(11, 110), article(12, 120)});
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.setArticle(shown);
    source.loadMore();
    source.loadMore(); // while the first is out: still one request
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));

    // Two complementing articles and the 12 of the service, in that order.
    ASSERT_EQ(source.displayData().size(), 14);
    EXPECT_EQ(ids(source.displayData()).mid(0, 3), (QList<qint64>{11, 12, 900001}));
    EXPECT_TRUE(shown->hasDovavurazuConnections());
    EXPECT_EQ(source.wzwLinks().size(), 2u);
    // The sender is compared as a raw address. Casting to the base class first matters because a
    // base subobject may lie at another address than the whole object.
    EXPECT_EQ(finished.last().sender, static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(&source)));
    // The notification carries only the 12 articles the service delivered; the complementing ones
    // appear in the display data alone.
    EXPECT_EQ(finished.last().userInfo.value(MZRNotificationResultsKey).toList().size(), 12);
    EXPECT_FALSE(finished.last().userInfo.contains(MZRNotificationDataLoadingStateKey));
    const auto query = servicetest::queryOf(requestsTo(kRecommendations).at(0));
    EXPECT_EQ(query.value("artikelProSeite"), "12");
    EXPECT_EQ(query.value("seite"), "1");

    // Loaded: a further call answers at once, without a request.
    source.loadMore();
    // Read without waiting, so the second notification must have been sent within the call. Its
    // empty user info tells it from the one that brought results.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(finished.last().userInfo.isEmpty());
    settle();
    // Counted after settling, so a request started late by either of the extra calls would show up
    // here.
    EXPECT_EQ(requestsTo(kRecommendations).size(), 1u);
    EXPECT_EQ(source.totalNumberOfItems(), 14u);
}

// The flag is rewritten only by an answer that holds a recommendation list: with links it goes on,
// without links off, even if the list is empty. An answer without the list, or a failure, leaves
// it as it was.
TEST_F(RecommendationSources, ThePhoneFlagFollowsTheLinksAndAFailureKeepsIt)
{
    const struct {
        const char* name;
        samplebackend::Fault fault;
        bool flagBefore;
        bool flagAfter;
        // The three complementing articles are shown in every case, plus the articles of the
        // answer: 3 + 2 = 5, or 3 when the answer brings none.
        qsizetype shown;
        bool error;
    } cases[] = {
        {"links", {kRecommendations, "", 1, 200, 0, answer(2, QJsonArray{QJsonObject{{"werkId1", 1}, {"werkId2", 8000}}})}, false, true, 5, false},
        {"no links", {kRecommendations, "", 1, 200, 0, answer(2, QJsonArray())}, true, false, 5, false},
        {"an empty list", {kRecommendations, "", 1, 200, 0, answer(0, QJsonArray())}, true, false, 3, false},
        {"no list", {kRecommendations, "", 1, 200, 0, answer(0, QJsonArray(), false)}, true, true, 3, false},
        {"failure", {kRecommendations, "", -1, 400}, true, true, 3, true},
        {"failure, flag off", {kRecommendations, "", -1, 400}, false, false, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case injected, so each case meets only its own answer.
        backend.clearFaults();
        backend.addFault(c.fault);
        MZRLimitedRecommendationCollectionDataSource source;
        auto shown = article(1, 1);
        shown->setComplementingArticles({article(11, 110), article(12, 120), article(13, 130)});
        // The first three cases start from the opposite of the expected flag, so a source that
        // never touched it would fail them.
        shown->setHasDovavurazuConnections(c.flagBefore);
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        source.setArticle(shown);
        source.loadMore();
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
        EXPECT_EQ(source.displayData().size(), c.shown);
        EXPECT_EQ(ids(source.displayData()).first(), 11);
        EXPECT_EQ(shown->hasDovavurazuConnections(), c.flagAfter);
        // A failure still sends the finished notification, so listeners can stop waiting; only the
        // error key tells it apart.
        EXPECT_EQ(finished.last().userInfo.contains(MZRNotificationErrorKey), c.error);
        if (c.error) {
            EXPECT_TRUE(source.wzwLinks().empty());
        }
    }
    backend.clearFaults();
}

// The reset has to do two things: let the new article load although the old request is still out,
// and make the old answer worthless when it arrives.
TEST_F(RecommendationSources, ALateAnswerForTheArticleBeforeAResetIsDropped)
{
    backend.addFault({kRecommendations, "", 1, 0, 400});
    MZRLimitedRecommendationCollectionDataSource source;
    auto before = fixtureArticle(1001);
    // No complementing articles here, so anything beyond article 21 at the end could only come
    // from the late answer.
    before->setComplementingArticles({});
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.setArticle(before);
    source.loadMore();

    // The page is reused for an article without recommendations before the answer came.
    auto after = fixtureArticle(1103);
    after->setComplementingArticles({article(21, 210)});
    // Starts off, so links from the late answer written to the wrong article would turn it on.
    after->setHasDovavurazuConnections(false);
    source.resetData();
    source.setArticle(after);
    source.loadMore();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    // The first answer, held back by the server, comes now.
    settle();
    // Both requests really went out; otherwise the checks below would pass without a late answer
    // ever having existed.
    ASSERT_EQ(requestsTo(kRecommendations).size(), 2u);

    // One recorder covers both loads, so a notification for the dropped answer would make this 2.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(ids(source.displayData()), (QList<qint64>{21}));
    EXPECT_FALSE(after->hasDovavurazuConnections());
    EXPECT_TRUE(source.wzwLinks().empty());
}

// The article changes without a reset while its request is out: that answer is dropped,
// and the source is left free to load for the article it has now.
TEST_F(RecommendationSources, AnAnswerDroppedForAnotherArticleLeavesTheSourceFreeToLoad)
{
    MZRLimitedRecommendationCollectionDataSource source;
    auto before = article(1, 1);
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.setArticle(before);
    source.loadMore();
    auto after = article(2, 2);
    after->setComplementingArticles({article(21, 210)});
    source.setArticle(after);
    // Waits for the request and not for a notification, because a dropped answer sends none.
    // Settling then gives the answer time to arrive.
    ASSERT_TRUE(waitFor([&] { return requestsTo(kRecommendations).size() == 1u; }));
    settle();
    EXPECT_EQ(finished.count(), 0) << "the answer for the article before is dropped";
    // If the dropped answer left the loading state on, the next loadMore() would be taken for a
    // repeated call and do nothing.
    EXPECT_FALSE(source.isLoadingRecommendations());

    source.loadMore();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    settle();
    EXPECT_EQ(requestsTo(kRecommendations).size(), 2u);
    // The request is built from the article set last, not from the one the source started with.
    EXPECT_EQ(servicetest::queryOf(requestsTo(kRecommendations).at(1)).value("artikelId"), "2");
    // value(0) gives 0 for an empty list, so a missing article fails the check instead of ending
    // the test.
    EXPECT_EQ(ids(source.displayData()).value(0), 21);
}

// A collapsed grid shows the smaller of the loaded items and two rows: 10 items at 4 per row give
// 8 cells, 3 items give 3. With 0 per row nothing shows until the grid is expanded, which ignores
// the row size.
TEST_F(RecommendationSources, CollapsedGridsShowTwoRows)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    platform::ui::CollectionView collection(QRectF(0, 0, 320, 480), layout);
    const struct {
        int loaded;
        quint64 perRow;
        bool showAll;
        qsizetype cells;
    } cases[] = {{10, 4, false, 8}, {10, 4, true, 10}, {3, 4, false, 3}, {10, 0, false, 0}, {10, 0, true, 10}};
    for (const auto& c : cases) {
        LinkedSource source;
        source.setDisplayData(items(c.loaded));
        source.setNumberOfArticleCellsInRow(c.perRow);
        source.setShowAllRecommendations(c.showAll);
        EXPECT_EQ(source.numberOfItemsInSection(collection, 0), c.cells) << c.loaded << " " << c.perRow << " " << c.showAll;
    }

    // A reset collapses again and keeps the cells per row.
    LinkedSource source;
    source.setShowAllRecommendations(true);
    source.setNumberOfArticleCellsInRow(3);
    source.resetData();
    EXPECT_FALSE(source.showAllRecommendations());
    // The number per row depends on the layout and not on the article, so it outlives the reset.
    EXPECT_EQ(source.numberOfArticleCellsInRow(), 3u);
}

// A link joins two works and counts for either side. Work 500 stands first in links[0] and second
// in links[2], and the later link wins.
TEST_F(RecommendationSources, TheLastLinkOfAWorkDecidesAndAFavouriteBooksellerIsPreferred)
{
    LinkedSource source;
    const auto shown = article(1, 500);
    source.links = {link(500, 610, {77}), link(620, 630, {78}), link(610, 500, {78, 77})};
    EXPECT_EQ(source.wzwLinkForArticle(shown), source.links[2]);
    EXPECT_EQ(source.wzwLinkForArticle(article(2, 999)), nullptr);
    // An article without a work number and a null article both find no link, as does a work that
    // no link names.
    EXPECT_EQ(source.wzwLinkForArticle(articleFromJSON(R"({"artikelId": 3})")), nullptr);
    EXPECT_EQ(source.wzwLinkForArticle(nullptr), nullptr);

    // Without a favourite the first bookseller; with one, the favourite.
    auto first = reviewerFor(source, link(1, 2, {77, 78}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reviewerId().toLongLong(), 77);
    // Only the favourite of type 0 counts as a bookseller. The category carries 77 as its id and
    // would wrongly bring back the first bookseller if the type were ignored.
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(0, "Buchhandlung", 0, "78"));
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(1, "Kategorie", 0, "77"));
    // A new source is needed, since the first one had already read the favourites while there were
    // none. The link lists 77 first, so 78 can only win as the favourite.
    LinkedSource withFavourite;
    EXPECT_EQ(withFavourite.favoriteBooksellerIds(), QStringList{"78"});
    auto favourite = reviewerFor(withFavourite, link(1, 2, {77, 78}));
    ASSERT_TRUE(favourite);
    EXPECT_EQ(favourite->reviewerId().toLongLong(), 78);
    // Read once: a favourite added later is not seen by that source.
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(0, "Andere", 0, "77"));
    EXPECT_EQ(withFavourite.favoriteBooksellerIds(), QStringList{"78"});
}

// The cache is keyed by bookseller and not by link, and it keeps successes only.
TEST_F(RecommendationSources, BooksellersAreFetchedOncePerSourceAndAFailureAsksAgain)
{
    LinkedSource source;
    ASSERT_TRUE(reviewerFor(source, link(1, 2, {77})));
    EXPECT_EQ(requestsTo("/rest/reviews/bewerter/77").size(), 1u);
    // Cached: at once, within the call.
    bool atOnce = false;
    // A different link with the same bookseller. The result is checked before the event loop runs
    // again, so only a cached record can satisfy it.
    source.reviewerIdForWzWLink(link(3, 4, {77}), [&](const std::shared_ptr<MZRReviewer>& reviewer) { atOnce = bool(reviewer); });
    EXPECT_TRUE(atOnce);
    settle();
    EXPECT_EQ(requestsTo("/rest/reviews/bewerter/77").size(), 1u);

    // No bookseller: no answer and no request.
    bool called = false;
    source.reviewerIdForWzWLink(link(5, 6, {}), [&](const std::shared_ptr<MZRReviewer>&) { called = true; });
    settle();
    EXPECT_FALSE(called);

    // An unknown bookseller: no answer, nothing cached, the next cell asks again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        source.reviewerIdForWzWLink(link(5, 6, {99}), [&](const std::shared_ptr<MZRReviewer>&) { called = true; });
        // The request count must grow with every attempt: 1, then 2. Settling lets the failure
        // arrive before the next attempt starts.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/rest/reviews/bewerter/99").size() == std::size_t(attempt); }));
        settle();
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(source.cachedReviewer("99"));

    // A reset empties the cache.
    source.resetData();
    EXPECT_EQ(source.reviewerCacheCount(), 0);
    ASSERT_TRUE(reviewerFor(source, link(1, 2, {77})));
    // One request before the reset and one after it; the cached calls in between added none.
    EXPECT_EQ(requestsTo("/rest/reviews/bewerter/77").size(), 2u);
}

// The answer for a bookseller is tied to a cell that may be showing something else by the time it
// comes. The source must keep the record in its cache and yet leave the cell alone.
TEST_F(RecommendationSources, ALateBooksellerIsNotPutOnACellShowingAnotherArticle)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    // Three cells of this width fit into 320, so both items are laid out and ask for their
    // booksellers.
    layout->setItemSize(QSizeF(90, 155));
    platform::ui::CollectionView collection(QRectF(0, 0, 320, 480), layout);
    collection.registerCellClass<MZRRecommendationCollectionViewCell>(mzr_defaultReuseIdentifier<MZRRecommendationCollectionViewCell>());
    LinkedSource source;
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<MZRRecommendationCollectionViewCell>());
    source.setShowAllRecommendations(true);
    // Works 610 and 620 lead to booksellers 77 and 78, while 999 and 998 used later are in no
    // link.
    source.links = {link(500, 610, {77}), link(620, 630, {78})};
    source.setDisplayData({QVariant::fromValue(article(1, 610)), QVariant::fromValue(article(2, 620))});
    collection.setDataSource(&source);

    // Bookseller 77 answers late; meanwhile the cell shows an article of no link.
    backend.addFault({"/rest/reviews/bewerter/77", "", 1, 0, 400});
    collection.reloadData();
    collection.layoutIfNeeded();
    auto* cell = qobject_cast<MZRRecommendationCollectionViewCell*>(collection.cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    MZRRecommendationCellView* view = cell->recommendationView();
    EXPECT_EQ(view->delegate(), &source);
    source.setDisplayData({QVariant::fromValue(article(3, 999)), QVariant::fromValue(article(4, 998))});
    collection.reloadData();
    collection.layoutIfNeeded();
    // Either of the two cells may be reused for either new article, so both 3 and 4 are accepted.
    ASSERT_GE(view->article()->artikelId().toLongLong(), 3) << "the cell was not reused";
    // Waits until both answers have been taken in. Without this a missing reviewer could simply
    // mean that the answer had not come yet.
    ASSERT_TRUE(waitFor([&] { return source.cachedReviewer("77") && source.cachedReviewer("78"); }));
    settle();
    EXPECT_EQ(view->reviewer(), nullptr);

    // A cached record is applied within the configuration of a cell of its article.
    source.setDisplayData({QVariant::fromValue(article(1, 610)), QVariant::fromValue(article(2, 620))});
    collection.reloadData();
    collection.layoutIfNeeded();
    cell = qobject_cast<MZRRecommendationCollectionViewCell*>(collection.cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    view = cell->recommendationView();
    ASSERT_NE(view->reviewer(), nullptr);
    EXPECT_EQ(view->reviewer()->reviewerId().toLongLong(), 77);
    EXPECT_EQ(requestsTo("/rest/reviews/bewerter/77").size(), 1u);

    // The avatar's press opens the profile of the cell's bookseller.
    std::shared_ptr<MZRReviewer> opened;
    source.setOpenBooksellerProfileBlock([&](const std::shared_ptr<MZRReviewer>& reviewer) { opened = reviewer; });
    // Calls the delegate method as the cell's view would, with the reviewer that view holds.
    source.recommendationCellView(*view, view->reviewer());
    EXPECT_EQ(opened, view->reviewer());
    // The source is declared after the collection and so is destroyed first; detaching it keeps
    // the collection from holding a pointer to a dead object.
    collection.setDataSource(nullptr);
}

// The tablet adds page to page. The complementing articles come with the first page only, and
// links from all pages are kept together until a reset.
TEST_F(RecommendationSources, TheTabletPagesInTheRecommendationsWithTheComplementingArticlesOnce)
{
    MZRUnlimitedRecommendationCollectionDataSource source;
    auto shown = fixtureArticle(1001);
    shown->setComplementingArticles({article(11, 110)});
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.setArticle(shown);
    // Nothing is known about further pages before the first answer, so the first loadMore() must
    // not depend on this being true.
    EXPECT_FALSE(source.isMoreDataAvailable());
    source.loadMore();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    // One complementing article and a page of 20.
    ASSERT_EQ(source.displayData().size(), 21);
    EXPECT_EQ(ids(source.displayData()).mid(0, 2), (QList<qint64>{11, 900001}));
    EXPECT_EQ(source.totalNumberOfItems(), 31u) << "the server's 30 and the complementing article";
    EXPECT_TRUE(source.isMoreDataAvailable());
    EXPECT_TRUE(shown->hasDovavurazuConnections());
    EXPECT_EQ(servicetest::queryOf(requestsTo(kRecommendations).at(0)).value("artikelProSeite"), "20");

    // Page 2: no complementing article again, and a page without links keeps the flag.
    backend.addFault({kRecommendations, "", 1, 200, 0, answer(3, QJsonArray())});
    source.loadMore();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    // Skips the 21 entries of the first page; what remains must be the new page alone, added at
    // the end.
    EXPECT_EQ(ids(source.displayData()).mid(21), (QList<qint64>{800, 801, 802}));
    EXPECT_EQ(ids(source.displayData()).count(11), 1);
    // Unlike on the phone, an answer without links does not switch the flag off here, because an
    // earlier page had already brought some.
    EXPECT_TRUE(shown->hasDovavurazuConnections());
    EXPECT_EQ(servicetest::queryOf(requestsTo(kRecommendations).at(1)).value("seite"), "2");
    EXPECT_EQ(source.wzwLinks().size(), 2u);

    // Another article: the earlier links no longer pick its booksellers.
    const auto linked = source.displayData().at(1).value<std::shared_ptr<MZRShopArticle>>();
    ASSERT_TRUE(source.wzwLinkForArticle(linked));
    source.resetData();
    EXPECT_TRUE(source.wzwLinks().empty());
    EXPECT_FALSE(source.wzwLinkForArticle(linked));
    // Back to 0, so the next load begins with the first page again.
    EXPECT_EQ(source.pagingController()->lastLoadedPage, 0);
    EXPECT_EQ(source.totalNumberOfItems(), 0u);
}

// The recommendations are the group "empfehlungen": a group beside them ("aehnlich", whose
// name sorts first) shows neither on the phone nor on the tablet.
TEST_F(RecommendationSources, TheRecommendationsAreTheirOwnGroupNotTheOneWhoseNameSortsFirst)
{
    QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(answer(2, QJsonArray()))).object();
    // toObject() returns a copy, so the changed groups have to be put back into the answer
    // afterwards.
    QJsonObject groups = object.value("gruppen").toObject();
    groups.insert("aehnlich", QJsonObject{{"artikelliste", QJsonArray{QJsonObject{{"artikelId", 700}, {"titel", "Aehnlich"}}}},
                                          {"gesamtanzahlArtikel", 1}});
    object.insert("gruppen", groups);
    backend.addFault({kRecommendations, "", 2, 200, 0, QJsonDocument(object).toJson().toStdString()});

    MZRLimitedRecommendationCollectionDataSource phone;
    // These articles have no complementing ones, so the lists compared below hold only what came
    // from the service.
    ASSERT_TRUE(loadPhone(phone, article(1, 1)));
    EXPECT_EQ(ids(phone.displayData()), (QList<qint64>{800, 801}));

    MZRUnlimitedRecommendationCollectionDataSource tablet;
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    tablet.setArticle(article(2, 2));
    tablet.loadMore();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(ids(tablet.displayData()), (QList<qint64>{800, 801}));
}

// An empty list counts as a loaded page: the complementing articles appear and the page number
// moves to 1. Without the list nothing is shown and the number stays 0, so page 1 is still the
// next to load.
TEST_F(RecommendationSources, AnEmptyPageBringsTheComplementingArticlesAndNoListNothing)
{
    const struct {
        const char* name;
        std::string body;
        QList<qint64> shown;
        qint64 pages;
    } cases[] = {
        {"empty list", answer(0, QJsonArray()), {11}, 1},
        {"no list", answer(0, QJsonArray(), false), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        backend.addFault({kRecommendations, "", 1, 200, 0, c.body});
        MZRUnlimitedRecommendationCollectionDataSource source;
        auto shown = article(1, 1);
        shown->setComplementingArticles({article(11, 110)});
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        source.setArticle(shown);
        source.loadMore();
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
        EXPECT_EQ(ids(source.displayData()), c.shown);
        EXPECT_EQ(source.pagingController()->lastLoadedPage, c.pages);
    }
}

TEST_F(RecommendationSources, BooksellerIdsOfAnswersStayOneSegmentAndAPicturePathThatClimbsOutIsRefused)
{
    // A link answer with a bookseller id that is a path, and a bookseller record whose
    // picture path climbs out of the pictures and carries a query.
    const QString hostilePicture = QStringLiteral("../../covers/1001.jpg?x=1#y");
    // The first id is a text with slashes and a query, the second a plain number. No favourite is
    // set, so without a check on ids the first would be chosen and put into the request path.
    backend.addFault({kRecommendations, "", 1, 200, 0,
                      answer(1, QJsonArray{QJsonObject{{"werkId1", 1}, {"werkId2", 8000}, {"bhIds", QJsonArray{"77/../79?x=1", 78}}}})});
    backend.addFault({"/rest/reviews/bewerter/78", "", 1, 200, 0,
                      QJsonDocument(QJsonObject{{"identNr", 78}, {"name", "Buchhandlung"}, {"profilBildUrl", hostilePicture}})
                          .toJson()
                          .toStdString()});
    MZRLimitedRecommendationCollectionDataSource source;
    ASSERT_TRUE(loadPhone(source, article(1, 1)));
    // The odd id does not cost the whole link: it is kept, and its usable bookseller 78 is found
    // through it.
    ASSERT_EQ(source.wzwLinks().size(), 1u);
    const auto reviewer = reviewerFor(source, source.wzwLinks().front());
    ASSERT_TRUE(reviewer);
    // The record keeps the picture path as delivered; the refusal happens only when the picture is
    // to be loaded.
    EXPECT_EQ(reviewer->profilImageUrl(), hostilePicture);

    MZRRecommendationCollectionViewCell cell;
    cell.recommendationView()->setReviewer(reviewer);
    settle();
    std::vector<std::string> paths;
    // Collects every request the backend saw, so one for the picture under whatever path would
    // lengthen the list and fail the comparison.
    for (const auto& request : backend.requests())
        paths.push_back(request.path);
    // The picture is never asked for: the default portrait stays.
    EXPECT_EQ(paths, (std::vector<std::string>{kRecommendations, "/rest/reviews/bewerter/78"}));
    // Refusing the path must not leave the avatar empty.
    EXPECT_FALSE(cell.recommendationView()->booksellerImageView()->booksellerIcon()->image().isNull());
}
