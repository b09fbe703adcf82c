// The works linked to the wish list: links paired with articles by work, the bookseller
// records behind them, the cells, and the "more" screen over the local backend.

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBackendNotifications.h"
#include "MZRBooksellerHooks.h"
#include "MZRConfiguration.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRMorvinNextBooksellerRecords.h"
#include "MZRMorvinNextRecommendationCollectionViewCell.h"
#include "MZRMorvinNextRecommendationOverflowCollectionViewCell.h"
#include "MZRMorvinNextRecommendationPairing.h"
#include "MZRMorvinNextWishlistRecommendationsCollectionViewController.h"
#include "MZRMorvinNextWishlistRecommendationsViewController.h"
#include "MZRMorvinNextWishlistReommendationsCollectionViewDataSource.h"
#include "MZRMorvinNextWishlistReommendationsPagingController.h"
#include "MZRPagingInfo.h"
#include "MZRRecommendationCellView.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRTitleAndActionButtonCollectionHeaderView.h"
#include "MZRWZWLink.h"

#include "InstalledTheme.h"
#include "ServiceTestSupport.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::IndexPath;
using samplebackend::Fault;
using servicetest::queryOf;

namespace {

// Path of the recommendations call; the tests below both count requests to it and plant faults on
// it.
const std::string kRecommendations = "/rest/recommendations/mzr-wzwempfehlungen";

// Goes through the JSON mapping like a server record. The work is a QJsonValue so that a case can
// pass a null one, as article 730 does below.
std::shared_ptr<MZRShopArticle> article(qint64 id, const QJsonValue& work)
{
    return MZRShopArticle::mzr_objectWithJSONDictionary(
        QJsonObject{{"artikelId", id}, {"werkId", work}, {"titel", QStringLiteral("Artikel %1").arg(id)}});
}

// An empty bookseller list leaves the key "bhIds" out of the record altogether, so the
// two-argument form stands for a link without ids. The works are raw JSON values, which lets a
// case pass null or text such as "x".
std::shared_ptr<MZRWZWLink> link(const QJsonValue& work1, const QJsonValue& work2, const QJsonArray& booksellers = {})
{
    QJsonObject record{{"werkId1", work1}, {"werkId2", work2}};
    if (!booksellers.isEmpty())
        record.insert("bhIds", booksellers);
    return MZRWZWLink::mzr_objectWithJSONDictionary(record);
}

std::shared_ptr<MZRReviewer> reviewer(qint64 id)
{
    return MZRReviewer::mzr_objectWithJSONDictionary(QJsonObject{{"identNr", id}, {"name", QStringLiteral("Buchhändlerin %1").arg(id)}});
}

// Keeps the order of the recommendations, so comparing the result checks their order as well as
// their content.
QList<qint64> idsOf(const std::vector<MZRMorvinNextRecommendation>& recommendations)
{
    QList<qint64> ids;
    for (const auto& recommendation : recommendations)
        ids << recommendation.article->artikelId().toLongLong();
    return ids;
}

// Position i belongs to position i of idsOf. A recommendation without a bookseller adds an empty
// string, and a null QString compares equal to the "" in the expected lists.
QStringList booksellersOf(const std::vector<MZRMorvinNextRecommendation>& recommendations)
{
    QStringList ids;
    for (const auto& recommendation : recommendations)
        ids << recommendation.booksellerId;
    return ids;
}

} // namespace

// --- pairing ------------------------------------------------------------------------------

TEST(WishlistRecommendationPairing, EachArticleGetsTheBooksellerOfItsOwnWorksLink)
{
    // The wish list holds works 10 and 11.
    MZRMorvinNextRecommendationPairing pairing({article(1, 10), article(2, 11)});
    // Each row gives links and looked-up articles, then the works to look up and the pairs
    // expected. A link recommends its work that is not on the wish list: (22, 11) gives 22 and
    // (11, 30) gives 30. With neither work on the list the first one counts, so (32, 33) gives 32,
    // unless it is no number, so ("x", 90) gives 90. Results follow the order of the links, not of
    // the lookup, with the first article found for each work: 400 and not 401 for work 40.
    const struct {
        const char* name;
        MZRMorvinNextRecommendationPairing::Links links;
        MZRMorvinNextRecommendationPairing::Articles lookedUp;
        // The works to look up, as text, in link order and without repeats. Work 70 stays in this
        // list although the lookup has no article for it.
        QStringList workIds;
        QList<qint64> articles;
        // Bookseller per expected article. The first usable id wins, and a link without ids
        // decides nothing: work 50 is linked with none, then 79, then 77, and gets 79. From
        // "../77", 7.5, -3, 0 and 80 it is 80.
        QStringList booksellers;
    } cases[] = {
        {"a link without ids shifts nothing",
         {link(10, 20, {77}), link(10, 21), link(22, 11, {78})},
         {article(200, 20), article(210, 21), article(220, 22)},
         {"20", "21", "22"}, {200, 210, 220}, {"77", "", "78"}},
        {"the work of the wish list is never the one recommended",
         {link(11, 30, {77}), link(31, 10, {78}), link(32, 33, {79})},
         {article(300, 30), article(310, 31), article(320, 32)},
         {"30", "31", "32"}, {300, 310, 320}, {"77", "78", "79"}},
        {"the lookup's order and repeats do not count",
         {link(10, 40, {77}), link(10, 41, {78})},
         {article(410, 41), article(400, 40), article(411, 41), article(401, 40)},
         {"40", "41"}, {400, 410}, {"77", "78"}},
        {"a work linked twice comes once, with the first bookseller named",
         {link(10, 50), link(11, 50, {79}), link(10, 50, {77}), link(10, 51, {78})},
         {article(500, 50), article(510, 51)},
         {"50", "51"}, {500, 510}, {"79", "78"}},
        {"only whole, positive numbers are bookseller ids",
         {link(10, 60, {"../77", 7.5, -3, 0, 80}), link(10, 61, {"78"})},
         {article(600, 60), article(610, 61)},
         {"60", "61"}, {600, 610}, {"80", ""}},
        {"a link without its first work never recommends a work of the wish list",
         {link(QJsonValue(), 10, {77}), link("x", 90, {78})},
         {article(100, 10), article(900, 90)},
         {"90"}, {900}, {"78"}},
        {"works the lookup does not answer and articles no link names are left out",
         {link(10, 70, {77}), link(10, 71, {78})},
         {article(710, 71), article(720, 72), article(730, QJsonValue())},
         {"70", "71"}, {710}, {"78"}},
    };
    for (const auto& c : cases) {
        // One pairing serves all rows. clear() drops the links but must keep the wish list works
        // 10 and 11 given to the constructor; otherwise (11, 30) could no longer be told to
        // recommend 30.
        pairing.clear();
        pairing.addLinks(c.links);
        EXPECT_EQ(pairing.workIds(), c.workIds) << c.name;
        const auto recommendations = pairing.recommendations(c.lookedUp);
        EXPECT_EQ(idsOf(recommendations), c.articles) << c.name;
        EXPECT_EQ(booksellersOf(recommendations), c.booksellers) << c.name;
        // The lookup by article must agree with the pair already returned, as a caller may use
        // either way to find the bookseller.
        for (const auto& recommendation : recommendations)
            EXPECT_EQ(pairing.booksellerIdForArticle(*recommendation.article), recommendation.booksellerId) << c.name;
    }
}

TEST(WishlistRecommendationPairing, TheRowLooksAtTheFirstLinksOnlyAndPagesAddUp)
{
    MZRMorvinNextRecommendationPairing pairing({article(1, 10)});
    MZRMorvinNextRecommendationPairing::Links links;
    // Works 100 to 119, each with one bookseller from the cycle 77, 78, 79; work 100 has index 0
    // and so gets 77.
    for (int index = 0; index < 20; ++index)
        links.push_back(link(10, 100 + index, {77 + index % 3}));
    // The second argument caps how many links are read. With one new work per link, 12 links give
    // works 100 to 111.
    pairing.addLinks(links, 12);
    EXPECT_EQ(pairing.works().size(), 12);
    EXPECT_EQ(pairing.works().last(), 111);
    // A further page adds its links after those of the first.
    pairing.addLinks({link(10, 200, {79}), link(10, 100, {79})});
    // 12 works plus the new 200 make 13; the second link to work 100 adds no entry.
    EXPECT_EQ(pairing.works().size(), 13);
    EXPECT_EQ(pairing.booksellerIdForWork(200), "79");
    EXPECT_EQ(pairing.booksellerIdForWork(100), "77") << "the earlier link keeps its bookseller";
}

TEST(WishlistRecommendationPairing, TheRecommendationsAreTheGroupOfThatNameWhateverSortsFirst)
{
    // "aehnlich" sorts before "empfehlungen", so code that took the first group would return
    // article 1 here.
    const MZRRecommendationGroups groups{{"aehnlich", {article(1, 1)}}, {"empfehlungen", {article(2, 2), article(3, 3)}}};
    const auto chosen = MZRMorvinNextRecommendationPairing::recommendedArticles(groups);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen.front()->artikelId().toLongLong(), 2);
    // Without the wanted group the result is empty; another group is not used in its place.
    EXPECT_TRUE(MZRMorvinNextRecommendationPairing::recommendedArticles({{"aehnlich", {article(1, 1)}}}).empty());
}

// --- bookseller records -------------------------------------------------------------------

namespace {

// Answers the fetches when the test says so.
struct HeldFetches {
    MZRMorvinNextBooksellerRecords::Fetch fetch()
    {
        // The returned function keeps a pointer to this object, so a HeldFetches has to outlive
        // the records that call it. In the test it is declared first and therefore destroyed last.
        return [this](const QString& id, std::function<void(const std::shared_ptr<MZRReviewer>&)> done) {
            asked << id;
            // The callback is stored and not run, which keeps the fetch open until answer() is
            // called.
            waiting.append({id, std::move(done)});
        };
    }
    // The index is the order of asking. Entries stay in the list after an answer, so later indices
    // do not shift; a null record stands for a failed fetch.
    void answer(int index, const std::shared_ptr<MZRReviewer>& record) { waiting.at(index).second(record); }

    QStringList asked;
    QList<QPair<QString, std::function<void(const std::shared_ptr<MZRReviewer>&)>>> waiting;
};

// Members are built in the order they are declared, so the temporary home exists before the theme
// is installed and outlives it.
class BooksellerRecords : public ::testing::Test {
protected:
    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
};

} // namespace

TEST_F(BooksellerRecords, OneFetchPerBooksellerAndALateRecordOnlyOnTheArticleItWasAskedFor)
{
    HeldFetches fetches;
    MZRMorvinNextBooksellerRecords records(fetches.fetch());
    MZRRecommendationCellView first(QRectF(0, 0, 90, 145));
    MZRRecommendationCellView second(QRectF(0, 0, 90, 145));
    MZRRecommendationCellView reused(QRectF(0, 0, 90, 145));
    first.setArticle(article(1, 10));
    second.setArticle(article(2, 20));
    reused.setArticle(article(3, 30));
    // Three views ask for the same id before any answer: one fetch goes out and its single answer
    // has to reach every view still waiting for it.
    records.showBookseller("77", first);
    records.showBookseller("77", second);
    records.showBookseller("77", reused);
    EXPECT_EQ(fetches.asked, QStringList{"77"}) << "a fetch already out is shared";

    // The third cell is reused for another article before the record comes.
    reused.prepareForReuse();
    reused.setArticle(article(4, 40));
    fetches.answer(0, reviewer(77));
    ASSERT_NE(first.reviewer(), nullptr);
    // Both views share the same record object, not two equal ones.
    EXPECT_EQ(second.reviewer(), first.reviewer());
    EXPECT_EQ(reused.reviewer(), nullptr) << "the record of article 3 stays off article 4";

    // Kept: shown at once, no fetch. An empty id shows none.
    records.showBookseller("77", reused);
    EXPECT_EQ(reused.reviewer(), first.reviewer());
    records.showBookseller(QString(), reused);
    EXPECT_EQ(reused.reviewer(), nullptr);
    // Still one: the second showing of 77 came from the kept record, and the empty id asked for
    // nothing.
    EXPECT_EQ(records.fetchCount(), 1);

    // The same view asked for another bookseller meanwhile keeps that one's record only.
    records.showBookseller("78", first);
    // This request replaces the one for 78 on the same view. Both fetches stay open, as indices 1
    // and 2.
    records.showBookseller("79", first);
    fetches.answer(1, reviewer(78));
    // The record of 78 arrives after the view has moved on to 79, so it is not shown. The record
    // of 77 shown earlier must be gone too, or the cell would name the wrong bookseller while
    // waiting.
    EXPECT_EQ(first.reviewer(), nullptr);
    fetches.answer(2, nullptr);
    EXPECT_EQ(first.reviewer(), nullptr);
    records.showBookseller("79", first);
    EXPECT_EQ(fetches.asked.last(), "79") << "a failed fetch is not kept: the next cell asks again";

    // A cleared cache drops the answers still out.
    records.clear();
    // The ids asked for are now 77, 78, 79 and 79 again. Index 3 exists because the failed fetch
    // of 79 was repeated.
    fetches.answer(3, reviewer(79));
    // An answer from before clear() may neither fill the emptied cache nor reach the view that
    // asked for it.
    EXPECT_EQ(records.cachedReviewer("79"), nullptr);
    EXPECT_EQ(first.reviewer(), nullptr);
}

// --- cells and header ---------------------------------------------------------------------

namespace {

// Collects the bookseller of each press, so a test can check both how often the delegate was
// called and with whom.
struct ProfileRecorder : MZRRecommendationCellViewDelegate {
    void recommendationCellView(MZRRecommendationCellView&, const std::shared_ptr<MZRReviewer>& bookseller) override
    {
        pressed << bookseller;
    }
    QList<std::shared_ptr<MZRReviewer>> pressed;
};

class WishlistRecommendationCells : public ::testing::Test {
protected:
    // The idiom is shared by the whole process. Without this, a test that ends on the tablet would
    // change the sizes seen by the tests after it.
    void TearDown() override { Device::setIdiom(previousIdiom); }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    // Read while the fixture is being built, before a test body changes the idiom.
    Device::Idiom previousIdiom = Device::idiom();
};

} // namespace

TEST_F(WishlistRecommendationCells, SizesOnPhoneAndTablet)
{
    // The recommendation view is smaller than its cell: on the phone 145 of 155 points high, and
    // in the overflow cell 90 by 158 within 100 by 165. The spacing is the header's margin on both
    // sides.
    const struct {
        Device::Idiom idiom;
        QSizeF cell;
        QSizeF view;
        QSizeF overflowCell;
        QSizeF overflowView;
        double spacing;
    } cases[] = {
        {Device::Idiom::Phone, {90, 155}, {90, 145}, {100, 165}, {90, 158}, 10},
        {Device::Idiom::Pad, {110, 170}, {110, 160}, {160, 265}, {140, 240}, 15},
    };
    for (const auto& c : cases) {
        // Set before the cells are built, so that sizes taken while building them belong to this
        // row of the table.
        Device::setIdiom(c.idiom);
        MZRMorvinNextRecommendationCollectionViewCell cell(MZRShopTypeBooks);
        MZRMorvinNextRecommendationOverflowCollectionViewCell overflow(MZRShopTypeBooks);
        // Asked for toys although the cell is built for books: the expected size is the same for
        // both shop types.
        EXPECT_EQ(MZRMorvinNextRecommendationCollectionViewCell::defaultCellSize(MZRShopTypeToys), c.cell);
        EXPECT_EQ(cell.recommendationView()->frame(), QRectF(QPointF(), c.view));
        EXPECT_EQ(MZRMorvinNextRecommendationOverflowCollectionViewCell::defaultCellSize(MZRShopTypeBooks), c.overflowCell);
        EXPECT_EQ(overflow.recommendationView()->frame(), QRectF(QPointF(), c.overflowView));
        EXPECT_EQ(cell.recommendationView()->metaDataHeight(), 25);
        EXPECT_EQ(cell.recommendationView()->metadataSpacing(), 4);

        MZRTitleAndActionButtonCollectionHeaderView header(QRectF(0, 0, 320, 40));
        header.titleLabel()->setText(QStringLiteral("Das könnte Ihnen auch gefallen"));
        header.actionButton()->setTitle(QStringLiteral(" mehr"));
        header.layoutIfNeeded();
        EXPECT_EQ(header.titleLabel()->frame().left(), c.spacing);
        // In a header 320 wide the button ends at 310 on the phone and at 305 on the tablet,
        // mirroring the title's left margin.
        EXPECT_EQ(header.actionButton()->frame().right(), 320 - c.spacing);
        EXPECT_LT(header.titleLabel()->frame().right(), header.actionButton()->frame().left());
        // Without the button the title has the row.
        header.actionButton()->setHidden(true);
        // The header has just been laid out, so it is marked again; otherwise layoutIfNeeded()
        // could find nothing to do and leave the title at its shorter width.
        header.setNeedsLayout();
        header.layoutIfNeeded();
        EXPECT_EQ(header.titleLabel()->frame().right(), 320 - c.spacing);
    }
}

TEST_F(WishlistRecommendationCells, TheAvatarTakesATouchPastTheCellsEdge)
{
    Device::setIdiom(Device::Idiom::Phone);
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    layout->setItemSize(MZRMorvinNextRecommendationCollectionViewCell::defaultCellSize());
    // At least 10 points lie between neighbours, so a tap 2 points past the first cell is inside
    // neither cell's layout frame.
    layout->setMinimumInteritemSpacing(10);
    platform::ui::CollectionView collection(QRectF(0, 0, 320, 200), layout);
    collection.registerCellClass<MZRMorvinNextRecommendationCollectionViewCell>(
        mzr_defaultReuseIdentifier<MZRMorvinNextRecommendationCollectionViewCell>());
    MZRArrayCollectionViewDataSource source;
    // Must be the identifier registered above, since the data source asks the collection for its
    // cells by that name.
    source.setCellReuseIdentifier(mzr_defaultReuseIdentifier<MZRMorvinNextRecommendationCollectionViewCell>());
    source.setDisplayData({QVariant::fromValue(article(1, 10)), QVariant::fromValue(article(2, 20))});
    collection.setDataSource(&source);
    collection.reloadData();
    collection.layoutIfNeeded();

    auto* cell = qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(collection.cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    ProfileRecorder recorder;
    MZRRecommendationCellView* view = cell->recommendationView();
    view->setDelegate(&recorder);
    // The avatar belongs to a reviewer: a bookseller has to be set before there is a profile to
    // open.
    view->setReviewer(reviewer(77));
    collection.layoutIfNeeded();

    const QRectF layoutFrame = cell->layoutFrame();
    // The avatar's origin is converted to the collection's coordinates, because the tap and the
    // layout frame are given in those.
    const QRectF avatar(view->booksellerImageView()->convertPointToView(QPointF(), &collection),
                        view->booksellerImageView()->bounds().size());
    const QPointF outside(layoutFrame.right() + 2, avatar.center().y());
    // Guards the setup: the tap proves something only if the avatar really reaches past the cell's
    // edge at that point.
    ASSERT_GT(avatar.right(), outside.x());
    // Sent to the collection and not to the button, so the touch has to find its way down through
    // a cell whose layout frame does not contain the point.
    testsupport::tap(&collection, outside);
    ASSERT_EQ(recorder.pressed.size(), 1);
    EXPECT_EQ(recorder.pressed.front()->reviewerId().toLongLong(), 77);
    // The recorder is declared after the collection and so destroyed before it; the view must not
    // keep a pointer to it.
    view->setDelegate(nullptr);
}

// --- the "more" screen over the local backend ---------------------------------------------

namespace {

// The local backend's made-up recommendations for the sample wish list: work 96000 + k
// (article (96000 + k) * 10 + 1) has bookseller 77, 78 or 79 by k % 3, none when k % 10 is
// 0 (no link) or k % 6 is 5 (a link without ids).
QString expectedBookseller(qint64 articleId)
{
    // Integer division drops the trailing 1: article 960071 gives 96007, so k is 7.
    const qint64 k = articleId / 10 - 96000;
    if (k % 10 == 0 || k % 6 == 5)
        return {};
    // Indexed by k % 3, so the list starts with the bookseller for remainder 0. For k = 7 the
    // remainder is 1, which gives 77.
    static const char* const booksellers[] = {"79", "77", "78"};
    return QString::fromLatin1(booksellers[k % 3]);
}

class WishlistRecommendationsScreen : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it has to be checked here
        // before building on it.
        if (HasFatalFailure())
            return;
        Device::setIdiom(Device::Idiom::Phone);
        QVariantMap config = MZRConfiguration::defaultConfiguration().config();
        // Pages of five keep the second page within reach of a few cells; the rest of the
        // configuration is copied unchanged.
        config.insert(QStringLiteral("SortimentArticleBatchSize"), 5);
        previousConfiguration = MZRConfiguration::setDefaultConfiguration(std::make_shared<MZRConfiguration>(config));
        MZRArticleList::resetDefaultLists();
        // A generated article of the sample lists and a hand-written one (work 500).
        MZRArticleList::defaultWishlist().setArticles({article(100002, 10000), article(1001, 500)});
        // Keeps the shared hook for TearDown and replaces it with one that notes the bookseller
        // and opens nothing.
        previousHook = MZRBooksellerHooks::shared().showBooksellerProfile;
        MZRBooksellerHooks::shared().showBooksellerProfile = [this](const std::shared_ptr<MZRReviewer>& bookseller,
                                                                    platform::ui::ViewController&) { profiles << bookseller; };
        root = new platform::ui::ViewController;
        navigation = new platform::ui::NavigationController(root);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        // Drops whatever was requested during setup, so each test counts its own requests.
        backend.clearRequests();
    }
    void TearDown() override
    {
        // Runs first, while the window, hook, lists and configuration are still those of the test.
        settle();
        window.setRootViewController(nullptr);
        // The test's hook captures this fixture; left installed, it would refer to a destroyed
        // object.
        MZRBooksellerHooks::shared().showBooksellerProfile = previousHook;
        MZRArticleList::resetDefaultLists();
        if (previousConfiguration)
            MZRConfiguration::setDefaultConfiguration(previousConfiguration);
        Device::setIdiom(previousIdiom);
        ServiceTest::TearDown();
    }

    MZRMorvinNextWishlistRecommendationsViewController* show()
    {
        // The pointer is kept so that shown(), shownId() and cellAt() can use it; they need show()
        // to have been called.
        screen = new MZRMorvinNextWishlistRecommendationsViewController;
        navigation->pushViewController(screen, false);
        window.layoutIfNeeded();
        return screen;
    }
    const QVariantList& shown() const { return screen->recosDataSource()->displayData(); }
    qint64 shownId(int item) const { return shown().at(item).value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong(); }
    // Scrolls first, because a collection view has cells just for items near its visible area. The
    // result can still be null, and scrolling to the last item can start the next page, which the
    // paging test relies on.
    MZRMorvinNextRecommendationCollectionViewCell* cellAt(int item)
    {
        platform::ui::CollectionView* grid = screen->recosCollectionViewController()->collectionView();
        grid->scrollToItemAtIndexPath(IndexPath::forItem(item, 0), platform::ui::CollectionView::ScrollPositionCenteredVertically, false);
        window.layoutIfNeeded();
        return qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
    }
    // The page numbers in the order the backend recorded the requests, with repeats kept.
    QStringList pagesAsked() const
    {
        QStringList pages;
        for (const auto& request : requestsTo(kRecommendations))
            pages << queryOf(request).value("seite");
        return pages;
    }

    Device::Idiom previousIdiom = Device::idiom();
    std::shared_ptr<MZRConfiguration> previousConfiguration;
    std::function<void(const std::shared_ptr<MZRReviewer>&, platform::ui::ViewController&)> previousHook;
    QList<std::shared_ptr<MZRReviewer>> profiles;
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 320, 568)};
    platform::ui::ViewController* root = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    MZRMorvinNextWishlistRecommendationsViewController* screen = nullptr;
};

} // namespace

TEST_F(WishlistRecommendationsScreen, PagesInTheLinkedWorksEachWithTheBooksellerOfItsOwnWork)
{
    show();
    auto source = screen->recosDataSource();
    // Waits for the articles and for the end of the load, so that the first page is complete
    // before anything scrolls.
    ASSERT_TRUE(runUntil([&] { return shown().size() >= 5 && !source->isLoadingMore(); }));
    settle();
    // Showing the last cell asks for the next page while there is one.
    ASSERT_TRUE(runUntil([&] {
        if (shown().size() < 10)
            cellAt(int(shown().size()) - 1);
        return shown().size() >= 10 && !source->isLoadingMore();
    }));
    settle();
    const auto asked = requestsTo(kRecommendations);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(queryOf(asked.at(0)).value("artikelId"), "100002,1001") << "the stored wish list";
    // The page size comes from the batch size set in SetUp.
    EXPECT_EQ(queryOf(asked.at(0)).value("artikelProSeite"), "5");
    // Compares two pages and no more, as scrolling to the last cell may already have asked for a
    // third.
    EXPECT_EQ(pagesAsked().mid(0, 2), (QStringList{"1", "2"}));
    // Only the group of recommendations, in the answer's order.
    for (int item = 0; item < 10; ++item)
        EXPECT_EQ(shownId(item), (96001 + item) * 10 + 1);

    // Page 1 has a link without ids (work 5) and a work linked twice (work 3): by position
    // article 7 would take the bookseller of work 6's link.
    for (int item = 0; item < 10; ++item) {
        MZRMorvinNextRecommendationCollectionViewCell* cell = nullptr;
        // Items 4 and 9 expect no bookseller: k = 5 has a link without ids and k = 10 no link at
        // all. Both articles are shown all the same.
        const QString expected = expectedBookseller(shownId(item));
        ASSERT_TRUE(runUntil([&] {
            cell = cellAt(item);
            // The record arrives after the cell, so the wait goes on until it is there. Where none
            // is expected, the cell itself is enough.
            return cell && (expected.isEmpty() || cell->recommendationView()->reviewer());
        })) << "item " << item;
        settle();
        // Looked up again, since the grid may have reused or replaced the cell in the meantime.
        cell = cellAt(item);
        const auto shownReviewer = cell->recommendationView()->reviewer();
        EXPECT_EQ(shownReviewer ? shownReviewer->reviewerId().toString() : QString(), expected) << "item " << item;
        // Without a bookseller the image view has to be hidden, or a reused cell could show an
        // empty avatar.
        EXPECT_EQ(cell->recommendationView()->booksellerImageView()->isHidden(), expected.isEmpty()) << "item " << item;
    }
    // Item 6 has k = 7, and 7 % 3 = 1 gives 77. Spelling it out ties the helper to a fixed value
    // for the tap further down.
    EXPECT_EQ(expectedBookseller(shownId(6)), "77");
    // One record per bookseller for the whole list.
    for (const char* id : {"77", "78", "79"})
        EXPECT_EQ(requestsTo(std::string("/rest/reviews/bewerter/") + id).size(), 1u) << id;

    // The avatar opens the bookseller's profile, not the article.
    MZRMorvinNextRecommendationCollectionViewCell* cell = cellAt(6);
    ASSERT_NE(cell, nullptr);
    testsupport::tap(cell->booksellerProfileButton());
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.front()->reviewerId().toLongLong(), 77);
    // The screen is still on top, so the tap did not also select the cell and push an article.
    EXPECT_EQ(navigation->topViewController(), screen);

    // The wish list's row on a phone 320 points wide: three cells of 90 fit between insets
    // of 10, and share the row.
    EXPECT_EQ(screen->recosCollectionViewController()->articleBandCellSizeForCellClass(
                  MZRShopArticleCellClass::of<MZRMorvinNextRecommendationCollectionViewCell>(), QMarginsF(10, 0, 10, 0)),
              QSizeF(100, 155));
}

TEST_F(WishlistRecommendationsScreen, AResetShowsPageOneOnceAndAFailedPageIsAskedForAgain)
{
    // Without a grid nothing loads on its own.
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource source;
    const auto ids = [&source] {
        QList<qint64> list;
        for (const QVariant& item : source.displayData())
            list << item.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong();
        return list;
    };
    // True means that the load ended, not that it succeeded: a failed page also ends loading. The
    // caller has to check the content.
    const auto load = [&] {
        source.loadMore();
        return runUntil([&] { return !source.isLoadingMore(); });
    };
    ASSERT_TRUE(load());
    EXPECT_EQ(ids(), (QList<qint64>{960011, 960021, 960031, 960041, 960051}));

    // A page still out when the list is reset is dropped; page 1 comes once.
    source.loadMore();
    // Called while page 2 is still out. The articles and the links must both go, or page 1 would
    // be paired with links from before the reset.
    source.resetData();
    EXPECT_TRUE(source.displayData().isEmpty());
    EXPECT_TRUE(source.pagingController()->pairing().works().isEmpty());
    ASSERT_TRUE(load());
    settle();
    // Five ids exactly: a late page 2 would add five more, and a page 1 added twice would repeat
    // these.
    EXPECT_EQ(ids(), (QList<qint64>{960011, 960021, 960031, 960041, 960051}));
    // The dropped page and the new one were out at once: the server may see either first.
    QStringList asked = pagesAsked();
    asked.sort();
    // The first load, the dropped page 2 and page 1 after the reset.
    EXPECT_EQ(asked, (QStringList{"1", "1", "2"}));

    // Page 2 fails (with its resend): counter, paging and links stay, so the next load
    // asks for page 2 again.
    backend.clearRequests();
    // A single load sends the page twice, so it takes two faults to make it fail. The query limits
    // them to page 2.
    for (int attempt = 0; attempt < 2; ++attempt)
        backend.addFault(Fault{kRecommendations, "", 1, 500, 0, "", samplebackend::kJSONContentType, false, false, "seite=2"});
    ASSERT_TRUE(load());
    EXPECT_EQ(source.displayData().size(), 5);
    // The counter moves with a page that arrived, so after the failure it still names page 1.
    EXPECT_EQ(source.pagingController()->lastLoadedPage, 1);
    // The article id 1 is made up; the bookseller is found through work 96001, which shows that
    // the links of page 1 survived the failure.
    EXPECT_EQ(source.pagingController()->booksellerIdForArticle(*article(1, 96001)), "77");
    EXPECT_TRUE(source.isMoreDataAvailable());
    ASSERT_TRUE(load());
    // The failed request, its resend and the new load, which succeeds as both faults are used up.
    EXPECT_EQ(pagesAsked(), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(source.pagingController()->lastLoadedPage, 2);
    EXPECT_EQ(ids().mid(5), (QList<qint64>{960061, 960071, 960081, 960091, 960101}));
}

// The server ranks the works linked to the wish list it is asked about: later pages ask about
// the list the first page was asked for, whatever was added meanwhile; a reset starts over.
TEST_F(WishlistRecommendationsScreen, LaterPagesAskForTheWishlistThePagingStartedWith)
{
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource source;
    const auto load = [&] {
        source.loadMore();
        return runUntil([&] { return !source.isLoadingMore(); });
    };
    ASSERT_TRUE(load());
    // Added between two pages of the same paging, so the stored list and the list being paged now
    // differ.
    MZRArticleList::defaultWishlist().addArticle(article(1101, 1100));
    ASSERT_TRUE(load());
    source.resetData();
    ASSERT_TRUE(load());
    QStringList asked;
    for (const auto& request : requestsTo(kRecommendations))
        asked << queryOf(request).value("seite") + ": " + queryOf(request).value("artikelId");
    // Page 2 repeats the ids of page 1 without 1101. After the reset the current list is read, and
    // 1101 comes last.
    EXPECT_EQ(asked, (QStringList{"1: 100002,1001", "2: 100002,1001", "1: 100002,1001,1101"}));
}

// A page that comes without groups is still a page: its paging counts, so a last page
// without groups ends the list instead of being asked for again at every reload.
TEST_F(WishlistRecommendationsScreen, APageWithoutGroupsCountsAndCanEndTheList)
{
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource source;
    const auto load = [&] {
        source.loadMore();
        return runUntil([&] { return !source.isLoadingMore(); });
    };
    ASSERT_TRUE(load());
    // Checked first, since the test shows something only if page 2 is what ends the list.
    ASSERT_TRUE(source.isMoreDataAvailable());
    // The answer is well formed but has an empty group object and says that no next page follows.
    // Page 1 does not match the query and is answered as usual.
    backend.addFault(Fault{.path = kRecommendations, .body = R"({"paginierung":{"aktuelleSeite":2,"naechsteSeiteVerfuegbar":false},"gruppen":{}})",
                           .query = "seite=2"});
    ASSERT_TRUE(load());
    EXPECT_EQ(source.displayData().size(), 5);
    // Unlike a failed page, this one moves the counter although it added no article.
    EXPECT_EQ(source.pagingController()->lastLoadedPage, 2);
    EXPECT_FALSE(source.isMoreDataAvailable());
}

TEST_F(WishlistRecommendationsScreen, AnEmptyWishlistEndsAtOnceWithoutARequest)
{
    MZRArticleList::defaultWishlist().setListItems({});
    ASSERT_TRUE(MZRArticleList::defaultWishlist().articles().empty());
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource source;
    QVariantMap finished;
    // Observes this one source. The pointer is cast to the base class before it becomes a void
    // pointer, because a base part can have another address than the whole object and the sender
    // is compared by address.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [&](const platform::Notification& notification) { finished = notification.userInfo; },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(&source)));
    source.loadMore();
    // Removed right after the call, before the local map that the callback writes to goes out of
    // scope.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Nothing waits between loadMore() and this check, so the notification has to be sent before
    // the call returns.
    ASSERT_FALSE(finished.isEmpty()) << "within the call";
    EXPECT_EQ(finished.value(MZRNotificationDataLoadingStateKey).toULongLong(), 3u) << "nothing shown, nothing came";
    // An empty wish list is a normal end of the list and must not be reported as an error.
    EXPECT_FALSE(finished.contains(MZRNotificationErrorKey));
    EXPECT_FALSE(source.isMoreDataAvailable());
    EXPECT_EQ(source.totalNumberOfItems(), 0u);
    settle();
    EXPECT_TRUE(requestsTo(kRecommendations).empty());
}

TEST_F(WishlistRecommendationsScreen, BooksellerIdsThatAreNoWholeNumbersReachNoPath)
{
    // One article and one link whose ids are a path, a fraction, a negative number and 79. Put
    // into a request unchecked, "../bewerter/77" would lead to another bookseller's record.
    const QJsonObject answer{
        {"paginierung", QJsonObject{{"aktuelleSeite", 1}, {"naechsteSeiteVerfuegbar", false}, {"anzahlSeiten", 1}}},
        {"gruppen", QJsonObject{{"empfehlungen", QJsonObject{{"artikelliste", QJsonArray{QJsonObject{{"artikelId", 960011}, {"werkId", 96001}, {"titel", "Eins"}}}},
                                                          {"gesamtanzahlArtikel", 1}}}}},
        {"wzWEmpfehlungen", QJsonArray{QJsonObject{{"werkId1", 10000}, {"werkId2", 96001}, {"bhIds", QJsonArray{"../bewerter/77", 7.5, -78, 79}}}}},
    };
    backend.addFault(Fault{kRecommendations, "", 1, 0, 0, QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString()});
    show();
    ASSERT_TRUE(runUntil([&] {
        // cellAt() needs an existing item to scroll to, so it is not called before the article has
        // come.
        auto* cell = shown().isEmpty() ? nullptr : cellAt(0);
        return cell && cell->recommendationView()->reviewer();
    }));
    settle();
    EXPECT_EQ(cellAt(0)->recommendationView()->reviewer()->reviewerId().toLongLong(), 79);
    // Gathers every request below the reviews path and not just the expected one, so that a path
    // built from one of the rejected ids would show up here too.
    QStringList reviewerPaths;
    for (const auto& request : backend.requests())
        if (request.path.find("/rest/reviews/") == 0)
            reviewerPaths << QString::fromStdString(request.path);
    EXPECT_EQ(reviewerPaths, QStringList{"/rest/reviews/bewerter/79"});
}

TEST_F(WishlistRecommendationsScreen, TheLocalBackendPagesTheSampleWishlistsRecommendations)
{
    bool done = false;
    MZRRecommendationGroups groups;
    std::shared_ptr<MZRPagingInfo> paging;
    std::vector<std::shared_ptr<MZRWZWLink>> links;
    // Calls the service directly with its own page size of 12, so the batch size of 5 from SetUp
    // plays no part. The callback copies its arguments into locals, as they are references.
    MZRBackendService::recommendedArticlesForArticles(MZRArticleList::defaultWishlist().articles(), 1, 12,
                                                      [&](const auto& g, const auto& p, const auto& l, const platform::Error&) {
                                                          groups = g;
                                                          paging = p;
                                                          links = l;
                                                          done = true;
                                                      });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_EQ(groups.size(), 2u) << "two groups";
    // A full page: twelve articles were asked for and twelve came in this group.
    EXPECT_EQ(groups.at("empfehlungen").size(), 12u);
    EXPECT_GT(links.size(), 12u);
    ASSERT_TRUE(paging);
    EXPECT_TRUE(paging->isNextPageAvailable());
    MZRMorvinNextRecommendationPairing pairing(MZRArticleList::defaultWishlist().articles());
    pairing.addLinks(links);
    // The twelve articles cover k = 1 to 12. Leaving out k = 10 gives 11 works, and the second
    // link to work 3 adds none.
    EXPECT_EQ(pairing.works().size(), 11) << "work 10 has no link, work 3 two";
    bool withoutIds = false;
    for (const auto& l : links)
        withoutIds = withoutIds || l->booksellerIds().isEmpty();
    // Makes sure that the sample data really contains a link without ids, which the paging test
    // depends on for its fifth article.
    EXPECT_TRUE(withoutIds);
}
