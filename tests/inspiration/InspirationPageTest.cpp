/*
 * Drives the inspiration page in a real window against a local sample backend and checks what then
 * shows: sections, cells, sizes, alerts, spinners and the requests that went out. Most tests go
 * one way: load the configuration, show the page, announce the end of the set-up by notification,
 * wait until the page is settled, then lay out again before looking. The order matters, because
 * the page loads no module before it has heard of that end. Failures come from faults added to the
 * backend or from errors posted by hand. Clock, notification centre, bootstrap, tenant, device
 * idiom and user settings are shared state, so a test puts them where it needs them before it
 * shows the page.
 */
#include "ArticleListFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRCarouselCollectionViewCell.h"
#include "MZRCoverWheelView.h"
#include "MZRFavorites.h"
#include "MZRInspirationCollectionViewController.h"
#include "MZRInspirationModuleActivityIndicatorCell.h"
#include "MZRInspirationModuleNotFoundCell.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRInspirationViewController.h"
#include "MZRInspirationViewController_iPad.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {

using platform::Device;
using platform::ui::IndexPath;

// These paths serve two ends: counting the requests that reached them and aiming faults at them.
const std::string kReviewsModulePath = "/rest/reviews/module";
const std::string kInspirationPath = "/rest/de/inspiration";
// The page's favourite bookseller, unknown to the local backend.
const std::string kFavoriteBooksellerPath = "/rest/reviews/bewerter/42";

// Holds the page under test and the steps to bring it to a known state. The helpers run the event
// loop themselves, so when one returns, what it waited for has happened or its result tells that
// it has not.
class InspirationPageTest : public articlelists::ArticleListTest {
protected:
    // The base set-up comes first. The grid cell's size provider has to be there before a test
    // calls cellsInRow or lays out the page, as both take their measure from the default cell
    // size.
    void SetUp() override
    {
        ArticleListTest::SetUp();
        MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
        // The page asks for its bookseller's reviews through the model.
        MZRBackendService::installModelProviders();
        MZRBackendService::installArticleMetaDataProvider();
        // The login banner has tests of its own; here it would only move the sections.
        MZRUserSettings().setInspirationLoginInfoDismissed(true);
    }
    // The window goes first, while the backend and the rest of the base fixture still stand. Idiom
    // and orientation are global, so they go back to a phone held upright; otherwise a tablet test
    // would make the next test's show() build the tablet page.
    void TearDown() override
    {
        window.reset();
        Device::setIdiom(Device::Idiom::Phone);
        Device::setOrientation(Device::Orientation::Portrait);
        ArticleListTest::TearDown();
    }

    // The configurations as the set-up leaves them.
    bool loadConfiguration()
    {
        bool done = false;
        bool succeeded = false;
        MZRBackendService::initInspirationWithCompletion([&](bool success, const platform::Error&) {
            done = true;
            succeeded = success;
        });
        // False both when the completion did not come in time and when it reported a failure; the
        // && keeps the two apart from success.
        return runUntil([&done] { return done; }) && succeeded;
    }
    // The page shows the main categories once the tree has come.
    void loadCategoryTree()
    {
        bool done = false;
        // The completion's success is ignored here: a tree that failed leaves the main categories
        // empty, and the second wait then fails. That wait asks the page, so show() must have run
        // before.
        MZRBackendService::initCategoryTreeWithCompletion([&done](bool, const platform::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&done] { return done; }));
        ASSERT_TRUE(runUntil([this] { return !page()->mainCategories().empty(); }));
    }
    // The idiom decides which root is built, so it must be set before the call. The default size
    // is a phone held upright, 375 by 667. Calling it again replaces the window and the root of
    // the earlier call.
    void show(const QSizeF& size = QSizeF(375, 667))
    {
        if (Device::idiom() == Device::Idiom::Pad) {
            padRoot = new MZRInspirationViewController_iPad;
            window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), size));
            window->setRootViewController(new platform::ui::NavigationController(padRoot));
        } else {
            root = new MZRInspirationViewController;
            window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), size));
            window->setRootViewController(new platform::ui::NavigationController(root));
        }
        window->makeKeyAndVisible();
        // Laid out at once, so a test can ask for sections and frames without waiting for a layout
        // pass.
        window->layoutIfNeeded();
    }
    // The tablet's root wraps the phone's root, hence one step more on that branch. The tablet
    // wins whenever padRoot is set, and one of the two must be set, so show() has to come first.
    MZRInspirationCollectionViewController* page() const
    {
        if (padRoot)
            return padRoot->inspirationViewController()->inspirationViewController();
        return root->inspirationViewController();
    }
    // Plays the end of a set-up without running one. Without an error the user info stays empty,
    // which the page takes as success; with one, the error's code decides which alert and which
    // retry the page offers.
    static void postBackendFinished(const platform::Error& error = {})
    {
        QVariantMap userInfo;
        if (error)
            userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(error));
        platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, userInfo);
    }
    // Shown after a set-up that ended well, every module's load ended.
    void showFilled(const QSizeF& size = QSizeF(375, 667))
    {
        // An ASSERT in a helper ends the helper, not the test. A test that must not go on with a
        // half-filled page wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(loadConfiguration());
        show(size);
        postBackendFinished();
        loadCategoryTree();
        ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
        // The loads change item counts and sizes, so the layout made in show() is out of date by
        // now.
        window->layoutIfNeeded();
    }
    // A module's index on the page is also its section in the collection view. The occurrence is
    // counted down on matching identifiers alone, since && stops at a mismatch: with 1, the first
    // match compares 1 with 0 and leaves 0, and the second match is returned. Without a match the
    // result is -1, which callers check before they use it.
    qsizetype sectionOf(const QString& identifier, int occurrence = 0) const
    {
        const auto modules = page()->bookInspirationModules();
        for (qsizetype i = 0; i < qsizetype(modules.size()); ++i)
            if (modules[std::size_t(i)]->identifier() == identifier && occurrence-- == 0)
                return i;
        return -1;
    }
    // Compares the decoded query value as a whole, so "110" does not count a request for "1101",
    // which a search in the raw query would.
    int articleRequestsFor(const QString& categoryId) const
    {
        int count = 0;
        for (const auto& request : backend.requestsTo(articlelists::kArticlesPath))
            count += QUrlQuery(QString::fromStdString(request.query)).queryItemValue("bereich") == categoryId ? 1 : 0;
        return count;
    }
    // A later request overwrites an earlier one, so the last in the backend's list counts. No
    // value means the category was not asked for, which differs from a request without a page
    // size: that one gives an empty string.
    std::optional<QString> lastPageSizeFor(const QString& categoryId) const
    {
        std::optional<QString> size;
        for (const auto& request : backend.requestsTo(articlelists::kArticlesPath)) {
            const QUrlQuery query(QString::fromStdString(request.query));
            if (query.queryItemValue("bereich") == categoryId)
                size = query.queryItemValue("artikelProSeite");
        }
        return size;
    }
    int requestsTo(const std::string& path) const { return int(backend.requestsTo(path).size()); }
    platform::ui::CollectionView& collection() const { return *page()->collectionView(); }
    // Reads the layout and not a cell, so it also works for items that are off screen. (-1, -1)
    // stands for an item the layout does not know, which cannot be mistaken for an item of size
    // zero.
    QSizeF itemSize(qsizetype section, qsizetype item = 0) const
    {
        const auto attributes = collection().collectionViewLayout()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, section));
        return attributes ? attributes->frame.size() : QSizeF(-1, -1);
    }
    // A section without a header and one whose header has no height both give 0, so a test need
    // not tell them apart.
    double headerHeight(qsizetype section) const
    {
        const auto attributes = collection().collectionViewLayout()->layoutAttributesForSupplementaryViewOfKind(
            platform::ui::CollectionView::elementKindSectionHeader, IndexPath::forItem(0, section));
        return attributes ? attributes->frame.height() : 0;
    }
    QList<GVKFloatingAlert> alerts() const { return page()->floatingAlertsViewController()->floatingAlerts(); }
    // Runs the block of the alert's first action directly, without a tap on the screen. The block
    // takes a callback, which is empty here because the tests watch the page itself for the end.
    static void retry(const GVKFloatingAlert& alert)
    {
        ASSERT_FALSE(alert.actions().isEmpty());
        alert.actions().first()->actionBlock()([] {});
    }
    // The configuration loaded once more with only `fault` on the backend, to its end; the
    // client asks once more after a short wait, which the clock jumps over.
    bool loadInspirationWith(const samplebackend::Fault& fault)
    {
        // Old faults go first, so the outcome depends on this one alone. The result says that the
        // load ended, not that it worked; callers look at the alerts for that.
        backend.clearFaults();
        backend.addFault(fault);
        bool done = false;
        MZRBackendService::initInspirationWithCompletion([&done](bool, const platform::Error&) { done = true; });
        return runUntil([&] {
            // The wait begins at some moment after the first failure, so the jump is made on every
            // poll instead of once up front, where it could come too early.
            home.jumpOverShortDelay(2.5);
            return done;
        });
    }
    // Mirrors how many grid cells fit beside each other between two margins. Were a cell 160 wide,
    // a width of 375 with margins of 10 would give floor(355 / 160) = 2, and 667 would give
    // floor(647 / 160) = 4.
    static unsigned cellsInRow(double width, double margin)
    {
        return unsigned(std::floor((width - 2 * margin) / MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).width()));
    }

    // QPointers, because the navigation controller is handed the controllers and the fixture does
    // not delete them: a pointer turns null once its controller is destroyed. page() relies on
    // that null to choose between the two roots.
    QPointer<MZRInspirationViewController> root;
    QPointer<MZRInspirationViewController_iPad> padRoot;
    std::unique_ptr<platform::ui::Window> window;
};

// Walks a table of module types and compares the first item's size, the item count and the header
// with numbers worked out by hand from the page's width. The bookseller's module stands apart,
// since its placeholder has a text to check as well.
TEST_F(InspirationPageTest, EachModuleTypeHasItsItemsSizesAndHeader)
{
    showFilled();
    const double W = 375;
    const unsigned n = cellsInRow(W, 10);
    // n divides the row's width below, so a zero must end the test here.
    ASSERT_GE(n, 1u);
    const double gridHeight = MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).height();
    // The row without its two margins of 10, shared out evenly and rounded down: with n = 2 this
    // is floor(355 / 2) = 177. The cells are therefore stretched to fill the row instead of
    // keeping their default width.
    const double column = std::floor((W - 20) / n);
    struct Case {
        QString identifier;
        qsizetype items;
        QSizeF size;
        double header;
    };
    // The sizes follow from W = 375: a row between the margins is 355 wide, and a sortiment cell
    // is floor((375 - 20 - 8) / 2) = 173. group_categories has a header and no items, so the
    // layout has nothing for its item 0 and itemSize gives (-1, -1).
    const Case cases[] = {
        {"modul_karussell", 1, QSizeF(W, 175), 44},
        {"modul_bestseller", 1, QSizeF(W - 20, 44), 0},
        {"modul_recommendations", qsizetype(n), QSizeF(column, gridHeight), 44},
        {"modul_favorite_category", qsizetype(n), QSizeF(column, gridHeight), 40},
        {"modul_sortiment", qsizetype(page()->mainCategories().size()), QSizeF(std::floor((W - 20 - 8) / 2), 44), 44},
        {"all_favorites_category", 1, QSizeF(W, 56), 0},
        {"group_categories", 0, QSizeF(-1, -1), 44},
        {"modul_next", 1, QSizeF(W, 190), 0},
        {"modul_themen", 2, QSizeF(W - 20, 44), 44},
    };
    for (const Case& c : cases) {
        const qsizetype section = sectionOf(c.identifier);
        // A module that is not on the page gives -1, with which the checks below would ask the
        // collection view for a section that does not exist.
        ASSERT_GE(section, 0) << c.identifier.toStdString();
        EXPECT_EQ(collection().numberOfItemsInSection(section), c.items) << c.identifier.toStdString();
        EXPECT_EQ(itemSize(section), c.size) << c.identifier.toStdString();
        EXPECT_EQ(headerHeight(section), c.header) << c.identifier.toStdString();
    }
    EXPECT_GT(page()->mainCategories().size(), 1u) << "the sortiment shows the shop's main categories";
    const qsizetype sortiment = sectionOf("modul_sortiment");
    const auto first = collection().collectionViewLayout()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, sortiment));
    const auto second = collection().collectionViewLayout()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, sortiment));
    ASSERT_TRUE(first && second);
    // The rounding down leaves one point of the row over (173 + 8 + 173 = 354 of 355). It must not
    // end up in the gap between the columns, so the gap is measured from edge to edge.
    EXPECT_EQ(second->frame.left() - first->frame.right(), 8.0) << "two columns, 8 apart";

    // The unknown bookseller's favourite ends in the not-found cell, the width of the page.
    const qsizetype bookseller = sectionOf("modul_favorite_bookseller");
    EXPECT_EQ(itemSize(bookseller), QSizeF(W, 44));
    EXPECT_EQ(headerHeight(bookseller), 56);
    // Scrolled into sight and laid out first, so that the collection view holds a cell for this
    // item.
    collection().scrollToItemAtIndexPath(IndexPath::forItem(0, bookseller), platform::ui::CollectionView::ScrollPositionCenteredVertically);
    window->layoutIfNeeded();
    auto* notFound = qobject_cast<MZRInspirationModuleNotFoundCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, bookseller)));
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->titleLabel()->text(), platform::localizedString("inspiration_favorite_not_found"));

    // Offline the favourite may well exist: the page says it could not be loaded.
    const auto previous = platform::net::Reachability::setShared(
        platform::net::Reachability::fixed(platform::net::Reachability::Status::NotReachable));
    // The cell's text is chosen when the cell is made, so the change of the network status shows
    // after a reload and not by itself.
    page()->reloadData();
    window->layoutIfNeeded();
    notFound = qobject_cast<MZRInspirationModuleNotFoundCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, bookseller)));
    // Put back before the checks: an ASSERT that fails leaves the test at once, and the shared
    // status would stay offline for the tests that follow.
    platform::net::Reachability::setShared(previous);
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->titleLabel()->text(), platform::localizedString("inspiration_favorite_could_not_load"));
}

// Only a definite answer says a favourite is gone; a failed load says so and offers a
// retry, whose load decides anew.
TEST_F(InspirationPageTest, AFavoriteWhoseLoadFailedSaysSoAndOffersARetry)
{
    using Cell = MZRInspirationModuleNotFoundCell;
    // One row gives a favourite, the fault its load meets and the text expected in its place.
    // afterRetry has three meanings: null, no retry is offered; empty, the retry brings real
    // content; otherwise, the text of the placeholder that follows.
    struct Case {
        const char* name;
        QString identifier;
        samplebackend::Fault fault;
        const char* text;
        // What the section shows after the retry, the faults gone: a cell that is no
        // placeholder, or the text of one.
        const char* afterRetry;
    };
    // The count of -1 keeps a fault in force for the client's own second try as well, so the load
    // really ends in failure. After its 500 the bookseller's retry reaches the local backend,
    // which does not know them, and the vaguer text turns into "not found". A 404 is a definite
    // answer, so it offers no retry from the start.
    const std::vector<Case> cases{
        {"bookseller, 500", "modul_favorite_bookseller", {.path = kFavoriteBooksellerPath, .count = -1, .status = 500},
         "inspiration_favorite_could_not_load", "inspiration_favorite_not_found"},
        {"bookseller, unknown", "modul_favorite_bookseller", {}, "inspiration_favorite_not_found", nullptr},
        {"category, 500", "modul_favorite_category",
         {.path = articlelists::kArticlesPath, .count = -1, .status = 500, .query = "bereich=101"},
         "inspiration_favorite_could_not_load", ""},
        {"category, 404", "modul_favorite_category",
         {.path = articlelists::kArticlesPath, .count = -1, .status = 404, .query = "bereich=101"},
         "inspiration_favorite_not_found", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        // The "unknown" row has no path and adds no fault: the backend's own answer for a
        // bookseller it does not have is what is tested there.
        if (!c.fault.path.empty())
            backend.addFault(c.fault);
        ASSERT_TRUE(loadConfiguration());
        // Every case gets a new page, so nothing loaded or failed in the case before can show
        // through.
        show();
        postBackendFinished();
        loadCategoryTree();
        // A server failure is asked once more after the pipeline's short delay.
        ASSERT_TRUE(runUntil([this] {
            home.jumpOverShortDelay(2.5);
            return page()->isSettled();
        }));
        window->layoutIfNeeded();
        const qsizetype section = sectionOf(c.identifier);
        ASSERT_GE(section, 0);
        // Scrolls and lays out before each look, because the reload after a retry may have moved
        // the section or given it another cell. A cell pointer from before the retry is therefore
        // not used after it.
        const auto cellOf = [&] {
            collection().scrollToItemAtIndexPath(IndexPath::forItem(0, section),
                                                 platform::ui::CollectionView::ScrollPositionCenteredVertically);
            window->layoutIfNeeded();
            return collection().cellForItemAtIndexPath(IndexPath::forItem(0, section));
        };
        auto* placeholder = qobject_cast<Cell*>(cellOf());
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->titleLabel()->text(), platform::localizedString(c.text));
        // The button must appear exactly where a new load could change the answer.
        EXPECT_EQ(placeholder->showsRetry(), c.afterRetry != nullptr);
        if (!c.afterRetry)
            continue;
        // Cleared before the tap, since the tap starts the load at once, as the check on
        // isModuleLoading right after it shows. Cleared later, the retry could still meet the old
        // fault.
        backend.clearFaults();
        Q_EMIT placeholder->retryButton()->tapped();
        EXPECT_TRUE(page()->isModuleLoading(page()->bookInspirationModules().at(std::size_t(section))));
        ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
        auto* after = qobject_cast<Cell*>(cellOf());
        // Null has left the loop by the continue above, so an empty string here can only mean
        // content: the cell must be of another kind than the placeholder.
        if (QString(c.afterRetry).isEmpty()) {
            EXPECT_FALSE(after) << "the favourite's content";
        } else {
            ASSERT_TRUE(after);
            EXPECT_EQ(after->titleLabel()->text(), platform::localizedString(c.afterRetry));
            EXPECT_FALSE(after->showsRetry());
        }
    }
}

// A favourite bookseller who has reviewed nothing yet loaded well: the section shows its
// header with the name and no placeholder, spinner or retry, and is not asked for again.
TEST_F(InspirationPageTest, AFavoriteBooksellerWithoutReviewsShowsNoFailure)
{
    // The answer is a complete bookseller with an empty list and a count of 0. That tells "loaded,
    // nothing there" from "not loaded", which a page looking only at the number of items would mix
    // up.
    backend.addFault({.path = kFavoriteBooksellerPath,
                      .count = -1,
                      .body = R"({"identNr": 42, "name": "Lena Hartmann", "buchHaendler": true,)"
                              R"( "bewertungen": {"bewertungen": [], "paging": {}}, "anzahlBewertungen": 0})"});
    ASSERT_NO_FATAL_FAILURE(showFilled());
    const qsizetype section = sectionOf("modul_favorite_bookseller");
    ASSERT_GE(section, 0);
    // No item at all: a placeholder or a spinner would each take up one.
    EXPECT_EQ(collection().numberOfItemsInSection(section), 0);
    EXPECT_EQ(headerHeight(section), 56);
    // The header is asked of the page itself, the source of the collection view's headers, so the
    // section need not be scrolled into sight first.
    auto* header = static_cast<MZRInspirationSectionHeaderView*>(page()->viewForSupplementaryElementOfKind(
        collection(), platform::ui::CollectionView::elementKindSectionHeader, IndexPath::forItem(0, section)));
    ASSERT_TRUE(header);
    // The button's title tells the two states apart: the ordinary "more" text stands for a section
    // that loaded.
    EXPECT_EQ(header->actionButton()->currentTitle(), platform::localizedString("generic_more_text")) << "no failure to explain";

    // The count is taken before the page appears once more, as appearing is a moment when modules
    // without content are loaded. The events are drained before the comparison, so a request that
    // was merely queued would be counted too.
    const std::size_t asked = backend.requestCountTo(kFavoriteBooksellerPath);
    page()->viewWillAppear(false);
    testsupport::drainEvents();
    EXPECT_EQ(backend.requestCountTo(kFavoriteBooksellerPath), asked) << "loaded, not asked again";
    EXPECT_FALSE(page()->isModuleLoading(page()->bookInspirationModules().at(std::size_t(section))));
}

// Where the phone gives the button the whole width and shows one bestseller list, the tablet has a
// fixed 360 by 56 button in the middle and two lists side by side.
TEST_F(InspirationPageTest, TheTabletCentresTheAllFavoritesButtonAndUsesColumns)
{
    // Comes before showFilled, because show() picks the root by the idiom.
    Device::setIdiom(Device::Idiom::Pad);
    showFilled(QSizeF(768, 1024));
    const qsizetype allFavorites = sectionOf("all_favorites_category");
    const auto attributes = collection().collectionViewLayout()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, allFavorites));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->frame.size(), QSizeF(360, 56));
    EXPECT_EQ(attributes->frame.center().x(), page()->view()->bounds().width() / 2);
    const qsizetype bestseller = sectionOf("modul_bestseller");
    EXPECT_EQ(collection().numberOfItemsInSection(bestseller), 2) << "every list on the tablet";
    // The tablet takes 40 off the width where the phone takes 20, and keeps the gap of 8: (768 -
    // 48) / 2 = 360.
    EXPECT_EQ(itemSize(bestseller), QSizeF(std::floor((768 - 40 - 8) / 2.0), 44));
    EXPECT_EQ(itemSize(sectionOf("modul_karussell")), QSizeF(768, 300));
}

// The page asks for as many articles as fit a row along the window's longer side and shows as many
// as fit the present width. A turn then needs no request, which the unchanged counts prove.
TEST_F(InspirationPageTest, EachModuleIsAskedOnceForOneRowOfTheLongerSide)
{
    showFilled();
    EXPECT_EQ(articleRequestsFor("110"), 1) << "the base and the reset both load on appearance";
    EXPECT_EQ(requestsTo(kReviewsModulePath), 1);
    // The width used is 667 although the page is 375 wide at this time: the page size is meant for
    // the row after a turn.
    EXPECT_EQ(lastPageSizeFor("110"), QString::number(cellsInRow(667, 10)));
    const qsizetype recommendations = sectionOf("modul_recommendations");
    EXPECT_EQ(collection().numberOfItemsInSection(recommendations), qsizetype(cellsInRow(375, 10)));

    // Turned, the page shows the longer row without asking again.
    window->setFrame(QRectF(0, 0, 667, 375));
    window->layoutIfNeeded();
    page()->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(collection().numberOfItemsInSection(recommendations), qsizetype(cellsInRow(667, 10)));
    // Asked for outright, as the page would do on its own at other moments: a module that has its
    // content must be passed over.
    page()->loadUnloadedData();
    EXPECT_EQ(articleRequestsFor("110"), 1);
    EXPECT_EQ(requestsTo(kReviewsModulePath), 1);
}

// Lets the first request of a grid module and of the carousel fail once, then checks that becoming
// active asks for both again and that the content takes the place of the spinner.
TEST_F(InspirationPageTest, AFailedModuleKeepsItsSpinnerAndIsAskedAgainOnActivation)
{
    ASSERT_TRUE(loadConfiguration());
    // The faults are added after the configuration has loaded and before the page asks for
    // articles. A count of 1 spends them on the first request, so the next one succeeds. The
    // status is 404 because the client repeats a server failure by itself, which would use up the
    // fault and blur the request counts.
    backend.addFault({.path = articlelists::kArticlesPath, .count = 1, .status = 404, .query = "bereich=110"});
    backend.addFault({.path = articlelists::kArticlesPath, .count = 1, .status = 404, .query = "bereich=901"});
    show();
    postBackendFinished();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    window->layoutIfNeeded();
    const qsizetype recommendations = sectionOf("modul_recommendations");
    EXPECT_TRUE(qobject_cast<MZRInspirationModuleActivityIndicatorCell*>(
        collection().cellForItemAtIndexPath(IndexPath::forItem(0, recommendations))));
    // The spinner's cell spans the page, not one column of the grid that will replace it.
    EXPECT_EQ(itemSize(recommendations).width(), 375);

    // The carousel differs from the grid: its own cell stays on screen without content and has
    // zero covers.
    auto* carousel = qobject_cast<MZRCarouselCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->coverWheelView()->itemCount(), 0);

    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    // Both conditions are needed. The page is settled at the start of this wait too, so the second
    // request for 110 has to be seen before settled means that the new load has ended.
    ASSERT_TRUE(runUntil([this] { return articleRequestsFor("110") == 2 && page()->isSettled(); }));
    window->layoutIfNeeded();
    EXPECT_EQ(articleRequestsFor("901"), 2) << "the empty carousel on screen asks again";
    // Fetched anew, since the reload may have put another cell in this place.
    carousel = qobject_cast<MZRCarouselCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_TRUE(carousel);
    EXPECT_GT(carousel->coverWheelView()->itemCount(), 0);
    EXPECT_EQ(collection().numberOfItemsInSection(recommendations), qsizetype(cellsInRow(375, 10)));
    EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(
        collection().cellForItemAtIndexPath(IndexPath::forItem(0, recommendations))));
}

// Takes one page through the ends a set-up can have, in order: not ended, failed as a whole, then
// failed in the configuration alone. Each step starts from the state the step before left, so
// their order cannot be changed.
TEST_F(InspirationPageTest, TheSetUpsEndDecidesWhatShowsAndWhatRetryDoes)
{
    // The configuration is there before the page is, so the empty page below shows that it waits
    // for the set-up's end and not for data.
    ASSERT_TRUE(loadConfiguration());
    show();
    // Before the set-up has ended, a configuration's notice is not the page's business.
    platform::NotificationCenter::defaultCenter().post(MZRInspirationLoadingFinishedNotification, nullptr, {});
    // The flag is set by a task queued after the notice. Once it runs, main-thread work queued
    // before it has had its turn, so the zero sections below are the page's decision and not
    // merely early.
    bool turned = false;
    platform::dispatchMainAsync([&turned] { turned = true; });
    ASSERT_TRUE(runUntil([&turned] { return turned; }));
    EXPECT_EQ(collection().numberOfSections(), 0);
    EXPECT_FALSE(page()->initialLoadingFinished());
    EXPECT_EQ(articleRequestsFor("110"), 0);

    // The set-up failed: the offline notice, whose retry runs the set-up again.
    postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, 2));
    // Error code 2 stands for the failed set-up, whose retry runs the whole set-up. Code 1, used
    // further down, leads to a retry that loads the configuration alone.
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(page()->needsInspirationReload());
    // The notice sits in the top inset, and a page not yet scrolled shows it.
    ASSERT_TRUE(runUntil([this] { return collection().contentInset().top() > 0; }));
    EXPECT_EQ(collection().contentInset().top(), page()->floatingAlertsViewController()->view()->bounds().height());
    // The offset is the negative of the inset: with a notice 80 high, the content starts at -80,
    // which brings the notice into view. An offset of 0 would leave it hidden above the top edge.
    EXPECT_EQ(collection().contentOffset().y(), -collection().contentInset().top());
    // The configuration is loaded, yet a failed set-up must not start the modules' loads.
    EXPECT_EQ(articleRequestsFor("110"), 0);
    // The set-up starts from scratch, as after a failed start.
    MZRBootstrap::resetBootstrap();
    retry(alerts().first());
    EXPECT_TRUE(MZRBackendService::isSetupRunning());
    // Two waits in this order: the page starts its modules once the set-up has ended, so the wait
    // for settled has to come after that end.
    ASSERT_TRUE(runUntil([] { return !MZRBackendService::isSetupRunning(); }));
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_TRUE(alerts().isEmpty()) << "a set-up that ended well removes the notice";
    EXPECT_FALSE(page()->needsInspirationReload());
    EXPECT_EQ(articleRequestsFor("110"), 1);

    // A failed configuration load: its retry loads the configuration again.
    const int configurationRequests = requestsTo(kInspirationPath);
    // The error is posted by hand and sends no request, so the one request more that is counted
    // below comes from the retry.
    postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, 1));
    ASSERT_EQ(alerts().size(), 1);
    retry(alerts().first());
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_EQ(requestsTo(kInspirationPath), configurationRequests + 1);
    EXPECT_TRUE(alerts().isEmpty());

    // A retry that fails again keeps the failure's alert with its retry, also where the
    // login banner would show after a load that worked.
    MZRUserSettings().setInspirationLoginInfoDismissed(false);
    backend.addFault({.path = kInspirationPath, .count = -1, .status = 500});
    postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, 1));
    ASSERT_EQ(alerts().size(), 1);
    retry(alerts().first());
    // Waits for the end of the reload, whether it worked or not, and jumps over the client's delay
    // before its second try.
    ASSERT_TRUE(runUntil([this] {
        home.jumpOverShortDelay(2.5);
        return !page()->isReloadingInspiration();
    }));
    ASSERT_FALSE(alerts().isEmpty());
    // There may be more than one alert here, so each is looked at: a login banner would stand out
    // by its title.
    for (const GVKFloatingAlert& alert : alerts())
        EXPECT_EQ(alert.title(), platform::localizedString("offline_no_service_title"));
    backend.clearFaults();
}

// After a failed set-up, a set-up that worked and a configuration load that failed the same
// way, the alert's retry is the last failure's: it loads the configuration again instead of
// covering the page with a spinner for a set-up that has nothing to do.
TEST_F(InspirationPageTest, TheRetryShownIsThatOfTheLastFailure)
{
    // The page starts out filled, so neither error costs it content, and what remains to be seen
    // is which retry the alert carries.
    showFilled();
    postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, 2));
    postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, 1));
    // Both failures have the same wording, so one alert stays. Its text cannot show which failure
    // it belongs to, which is why the request count after the retry is checked.
    ASSERT_EQ(alerts().size(), 1);
    const int configurationRequests = requestsTo(kInspirationPath);
    retry(alerts().first());
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_EQ(requestsTo(kInspirationPath), configurationRequests + 1);
    const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*page());
    // The indicator object may exist without being shown. It covers the page when its container
    // view has a superview, and each pointer on the way there may be null.
    EXPECT_FALSE(spinner && spinner->activityIndicatorContainerView() && spinner->activityIndicatorContainerView()->superview());
}

// A failure keeps what the page shows: the backend keeps the configuration it had, and
// nothing would load the modules again.
TEST_F(InspirationPageTest, AFailureKeepsTheLoadedModules)
{
    showFilled();
    const qsizetype recommendations = sectionOf("modul_recommendations");
    ASSERT_GE(recommendations, 0);
    // Scrolls to the section's top by its frame, so it finds the row again even if a notice or a
    // reload moved it. If the layout has no such item it goes to the top, and the cast in the
    // caller then fails the test.
    const auto shownCell = [&] {
        const auto attributes = collection().collectionViewLayout()->layoutAttributesForItemAtIndexPath(
            IndexPath::forItem(0, recommendations));
        collection().setContentOffset(QPointF(0, attributes ? attributes->frame.top() : 0));
        window->layoutIfNeeded();
        return collection().cellForItemAtIndexPath(IndexPath::forItem(0, recommendations));
    };
    ASSERT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(shownCell()));
    // Both kinds of failure in turn on the same page: a failed configuration load, then a failed
    // set-up.
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        const int articleRequests = articleRequestsFor("110");
        postBackendFinished(MZRBackendService::backendErrorWithUnderLyingError({}, code));
        // Gives a reload or a request set off by the failure time to happen, as otherwise the two
        // checks below could pass too early.
        testsupport::drainEvents();
        EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(shownCell()));
        EXPECT_EQ(articleRequestsFor("110"), articleRequests);
    }
}

// A new bootstrap document without the shop drops its configurations before the list is
// reloaded: rows scrolled into sight meanwhile are placeholders, not a crash.
TEST_F(InspirationPageTest, ARowAskedForAfterTheConfigurationsWentIsAPlaceholder)
{
    showFilled();
    // With more than two screens of content, the last screen shares no row with the first. The
    // scroll below therefore has to ask for rows that were not on screen before.
    ASSERT_GT(collection().contentSize().height(), 2 * collection().bounds().height());
    // The configurations go without a reload of the list, so the collection view still works with
    // the old sections and asks for rows whose modules no longer exist.
    MZRBootstrap::applicationBootstrap()->setInspirationConfigurations({});
    collection().setContentOffset(QPointF(0, collection().contentSize().height() - collection().bounds().height()));
    window->layoutIfNeeded();
    const auto visible = collection().visibleCells();
    // One placeholder is enough: it proves that a row was asked for after its module had gone.
    EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), [](auto* shown) {
        return qobject_cast<MZRInspirationModuleActivityIndicatorCell*>(shown) != nullptr;
    }));
}

// Only a configuration load that got no answer asks the user to check the connection; a
// server that answered with a fault says the service failed.
TEST_F(InspirationPageTest, AFailedConfigurationIsOfflineOnlyWithoutAnAnswer)
{
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool offline;
    };
    // The three faults differ in how far the answer got: none at all, a status that reports a
    // failure, and a body that breaks off in the middle of the JSON. The last two are answers, so
    // they do not count as offline.
    const Case cases[] = {
        {"connection dropped", {.path = kInspirationPath, .count = -1, .drop = true}, true},
        {"HTTP 500", {.path = kInspirationPath, .count = -1, .status = 500}, false},
        {"JSON cut short", {.path = kInspirationPath, .count = -1, .body = R"({"inspiration_buch": [)"}, false},
    };
    ASSERT_TRUE(loadConfiguration());
    show();
    postBackendFinished();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each load, so the single alert found afterwards belongs to this case.
        page()->floatingAlertsViewController()->removeAllFloatingAlerts();
        ASSERT_TRUE(loadInspirationWith(c.fault));
        ASSERT_EQ(alerts().size(), 1);
        // The expected title is taken from a freshly made offline alert, whose action does not
        // matter here, so the test does not repeat the title's key.
        EXPECT_EQ(alerts()[0].title(), c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).title()
                                                 : platform::localizedString("offline_no_service_title"));
        EXPECT_EQ(alerts()[0].message(), platform::localizedString(c.offline ? "offline_no_connection_message"
                                                                             : "offline_no_service_message"));
        EXPECT_TRUE(page()->needsInspirationReload());
    }
    backend.clearFaults();
}

// A load that fails another way than the one before replaces its alert: the page never says
// both that the connection is lost and that the server failed.
TEST_F(InspirationPageTest, AFailureOfAnotherKindReplacesTheFailureAlert)
{
    ASSERT_TRUE(loadConfiguration());
    show();
    postBackendFinished();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    // The connection is dropped first and the server fails second. The alerts are not removed in
    // between, because replacing the first one is the page's own task here.
    for (const samplebackend::Fault& fault : {samplebackend::Fault{.path = kInspirationPath, .count = -1, .drop = true},
                                              samplebackend::Fault{.path = kInspirationPath, .count = -1, .status = 500}})
        ASSERT_TRUE(loadInspirationWith(fault));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].title(), platform::localizedString("offline_no_service_title"));
    backend.clearFaults();
}

// The whole way with a real set-up instead of a posted notice: a first start fails at the
// bootstrap, the offline alert appears, and its retry must leave a filled page.
TEST_F(InspirationPageTest, ARetryAfterAFailedSetUpSetsUpAgainAndFillsThePage)
{
    // A first start that never reached the bootstrap: nothing is loaded.
    MZRBootstrap::resetBootstrap();
    // The tenant is cleared along with the bootstrap; left in place, it would make this more than
    // a first start.
    MZRMandant::setApplicationMandant(nullptr);
    backend.addFault({.path = "/rest/bootstrap", .count = -1, .drop = true});
    // The page is shown before the set-up starts, so it hears the end as it is announced and need
    // not look it up later.
    show();
    MZRBackendService::setupBackend();
    // The client asks once more after a short wait: the clock jumps over it.
    ASSERT_TRUE(runUntil([this] {
        home.jumpOverShortDelay(2.5);
        return !alerts().isEmpty();
    }));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].title(), mzr_offlineFloatingAlertWithRetryActionBlock({}).title());
    EXPECT_TRUE(page()->needsInspirationReload());

    // Removed before the retry, which would otherwise fail at the same bootstrap request.
    backend.clearFaults();
    retry(alerts()[0]);
    ASSERT_TRUE(runUntil([this] {
        home.jumpOverShortDelay(2.5);
        return !MZRBackendService::isSetupRunning() && page()->isSettled();
    }));
    EXPECT_TRUE(MZRBootstrap::applicationBootstrap());
    EXPECT_FALSE(page()->needsInspirationReload());
    EXPECT_TRUE(alerts().isEmpty());
    // sectionOf gives -1 for a module that is not there, so 0 or more means that the page has its
    // modules.
    EXPECT_GE(sectionOf("modul_recommendations"), 0);
}

// The end carries an error with code 5, which concerns the cart. The page must go by the code and
// not take every error as its own: it loads its modules once and shows no alert.
TEST_F(InspirationPageTest, ASetUpThatFailedElsewhereStillFillsThePage)
{
    ASSERT_TRUE(loadConfiguration());
    show();
    // The cart did not download: the configuration is there all the same.
    postBackendFinished(platform::Error(kMZRBackendServiceErrorDomain, 5));
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_EQ(articleRequestsFor("110"), 1);
    EXPECT_EQ(requestsTo(kReviewsModulePath), 1);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(page()->needsInspirationReload());
    window->layoutIfNeeded();
    EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(
        collection().cellForItemAtIndexPath(IndexPath::forItem(0, sectionOf("modul_recommendations")))));
}

// A page first shown after the set-up ended (its tab not the first one) takes the set-up's
// end as it was announced: it fills, and no spinner waits for a notice that has gone.
TEST_F(InspirationPageTest, APageFirstShownAfterTheSetUpEndedFillsWithoutASpinner)
{
    MZRBootstrap::resetBootstrap();
    MZRBackendService::setupBackend();
    ASSERT_TRUE(runUntil([] { return !MZRBackendService::isSetupRunning(); }));
    // A page made later cannot hear the notice any more. This stored end is what it has to go by.
    ASSERT_TRUE(MZRBackendService::lastSetupEnd().has_value());

    show();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    // The spinner waits 2 seconds before it shows, so the clock goes just past that: checked
    // earlier, a spinner still to come would go unnoticed.
    home.clock().advance(2.1);
    EXPECT_FALSE(indicatorShown(*page()));
    EXPECT_GT(collection().numberOfSections(), 0);
    // The tree came before the page too: its main categories are listed all the same.
    EXPECT_TRUE(runUntil([this] { return !page()->mainCategories().empty(); }));
}

// A set-up whose tree failed, then a load of tree and configuration that worked (the shop's
// retry): a page first shown after both takes the later word, not the failure's alert.
TEST_F(InspirationPageTest, APageFirstShownAfterALaterLoadWorkedShowsNoOldFailure)
{
    MZRBootstrap::resetBootstrap();
    // Only the tree fails; the count of -1 makes the client's second try fail as well, so the
    // set-up ends with an error.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .status = 500});
    MZRBackendService::setupBackend();
    ASSERT_TRUE(runUntil([this] {
        home.jumpOverShortDelay(2.5);
        return !MZRBackendService::isSetupRunning();
    }));
    ASSERT_TRUE(MZRBackendService::lastSetupEnd().has_value());
    // Makes sure that the old failure really is on record, otherwise the page would have nothing
    // to prefer the later load over.
    ASSERT_TRUE(MZRBackendService::lastSetupEnd()->value(MZRNotificationErrorKey).value<platform::Error>());
    backend.clearFaults();
    // Empty until the completion has run, so one variable tells "not yet" from "failed", and the
    // two get checks of their own.
    std::optional<bool> loaded;
    MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion(
        [&loaded](bool success, const platform::Error&) { loaded = success; });
    ASSERT_TRUE(runUntil([&loaded] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);

    show();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_FALSE(page()->needsInspirationReload());
    EXPECT_TRUE(alerts().isEmpty());
}

// The set-up merged the favourites as they were: a page first shown after they changed
// (in another tab) asks for the configuration again, and once.
TEST_F(InspirationPageTest, APageFirstShownAfterTheFavoritesChangedTakesThemIn)
{
    MZRBootstrap::resetBootstrap();
    MZRBackendService::setupBackend();
    ASSERT_TRUE(runUntil([] { return !MZRBackendService::isSetupRunning(); }));
    const int configurationRequests = requestsTo(kInspirationPath);
    // A second passes before and after the change, so its date lies clearly between the set-up's
    // load and the page's first showing. Equal times would leave open which came first.
    home.clock().advance(1);
    MZRFavorites().setMzr_lastFavoritesModificationDate(platform::Clock::current().now());
    home.clock().advance(1);

    show();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_EQ(requestsTo(kInspirationPath), configurationRequests + 1);
    EXPECT_FALSE(page()->bookInspirationModules().empty());

    // Shown again with nothing changed: no further request.
    root->navigationController()->pushViewController(new platform::ui::ViewController, false);
    // Coming back makes the page appear again. Its configuration is now newer than the change of
    // the favourites, so the comparison must find nothing to do.
    root->navigationController()->popViewController(false);
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_EQ(requestsTo(kInspirationPath), configurationRequests + 1);
}

// A turn while another screen covered the page counts when the page shows again: its rows
// are of the width it then has, not of the one it had before.
TEST_F(InspirationPageTest, APageCoveredWhileTheWindowTurnedFillsItsRowsForItsNewWidth)
{
    showFilled();
    const qsizetype recommendations = sectionOf("modul_recommendations");
    root->navigationController()->pushViewController(new platform::ui::ViewController, false);
    window->layoutIfNeeded();
    // The window turns while another controller is on top, so the page gets no chance to follow
    // until the pop below.
    window->setFrame(QRectF(0, 0, 667, 375));
    window->layoutIfNeeded();
    root->navigationController()->popViewController(false);
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    window->layoutIfNeeded();
    EXPECT_EQ(collection().numberOfItemsInSection(recommendations), qsizetype(cellsInRow(667, 10)));
    // The item width is worked out from the new window: with four cells in the row it would be
    // floor(647 / 4) = 161. A row filled for the old width fails here or in the count before.
    EXPECT_EQ(itemSize(recommendations).width(), std::floor((667 - 20) / double(cellsInRow(667, 10))));
}

// The spinner is late by design: it shows when a reload takes longer than 2 seconds. The first
// half has a slow answer and looks at both sides of that limit; the second has a quick one and
// must show nothing.
TEST_F(InspirationPageTest, ChangedFavoritesReloadTheConfigurationWithALateSpinner)
{
    showFilled();
    // Past the limit for the first load too, so a spinner seen later belongs to the reload.
    home.clock().advance(2.1);
    ASSERT_FALSE(indicatorShown(*page())) << "the first load ended in time";
    const int configurationRequests = requestsTo(kInspirationPath);
    // Another screen covers the page while a favourite changes.
    root->navigationController()->pushViewController(new platform::ui::ViewController, false);

    // Elsewhere a favourite was changed; the answer takes a while.
    home.clock().advance(1);
    MZRFavorites().setMzr_lastFavoritesModificationDate(platform::Clock::current().now());
    backend.addFault({.path = kInspirationPath, .delayMs = 400});
    root->navigationController()->popViewController(false);
    // True right after the pop: the page notices the changed favourites as it appears, not on a
    // later turn of the event loop.
    EXPECT_TRUE(page()->isReloadingInspiration());
    EXPECT_TRUE(page()->bookInspirationModules().empty()) << "the old configuration is dropped at once";
    home.clock().advance(1.9);
    EXPECT_FALSE(indicatorShown(*page()));
    // 1.9 and 0.2 make 2.1 seconds since the reload began, which crosses the limit between the two
    // checks.
    home.clock().advance(0.2);
    EXPECT_TRUE(indicatorShown(*page())) << "still reloading after 2 s";
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    EXPECT_FALSE(indicatorShown(*page()));
    EXPECT_EQ(requestsTo(kInspirationPath), configurationRequests + 1);
    EXPECT_FALSE(page()->bookInspirationModules().empty());

    // A reload that ends quickly shows no spinner.
    root->navigationController()->pushViewController(new platform::ui::ViewController, false);
    home.clock().advance(1);
    MZRFavorites().setMzr_lastFavoritesModificationDate(platform::Clock::current().now());
    root->navigationController()->popViewController(false);
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    // Goes past the limit after the reload has ended: a spinner that was scheduled and not called
    // off would turn up here.
    home.clock().advance(2.1);
    EXPECT_FALSE(indicatorShown(*page()));
}

// An answer belongs to the module it was asked for. Here that module leaves the page while its
// request is delayed, and its content must not be kept.
TEST_F(InspirationPageTest, ALateAnswerForAReplacedModuleStoresNothing)
{
    ASSERT_TRUE(loadConfiguration());
    backend.addFault({.path = articlelists::kArticlesPath, .count = 1, .delayMs = 400, .query = "bereich=110"});
    show();
    postBackendFinished();
    // Holds on to the old modules, so the page can still be asked about them once its own list has
    // been replaced.
    const auto old = page()->bookInspirationModules();
    const qsizetype section = sectionOf("modul_recommendations");
    ASSERT_TRUE(page()->isModuleLoading(old[std::size_t(section)]));

    // The configuration is replaced while the old module's answer is on the way.
    ASSERT_TRUE(loadConfiguration());
    // Waits for the old request to come to its end, since before that the lack of stored content
    // would prove nothing.
    ASSERT_TRUE(runUntil([&] { return !page()->isModuleLoading(old[std::size_t(section)]); }));
    EXPECT_TRUE(page()->subModuleDataForModule(old[std::size_t(section)]).empty());
    ASSERT_TRUE(runUntil([this] { return page()->isSettled(); }));
    const auto current = page()->bookInspirationModules();
    qsizetype withContent = 0;
    for (const auto& module : current)
        withContent += page()->subModuleDataForModule(module).empty() ? 0 : 1;
    // The page's total is compared with a count over its present modules. If seven of them had
    // content and the page held eight entries, the eighth would be left from a module that has
    // gone.
    EXPECT_EQ(page()->subModuleDataCount(), withContent) << "only modules on the page have content";
}

TEST_F(InspirationPageTest, TheTabRootsShowTheTenantsLogo)
{
    // The configuration is not loaded here: the logo depends on the tenant alone.
    show();
    ASSERT_TRUE(root->navigationItem()->titleView()) << "the German tenant has a logo";
    // The page stays on screen while the tenant changes, so these checks show that the logo
    // follows at once, without a new showing.
    MZRMandant::setApplicationMandant(nullptr);
    EXPECT_FALSE(root->navigationItem()->titleView());
    for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
        if (mandant->isMandantWithIdentifier(QStringLiteral("CH")))
            MZRMandant::setApplicationMandant(mandant);
    EXPECT_TRUE(root->navigationItem()->titleView());
    EXPECT_EQ(page()->view()->frame(), root->view()->bounds()) << "the page fills its root";

    // The phone's window goes before the idiom changes, so the tablet root is built with no phone
    // page left on screen. The tablet carries the logo in a left bar button instead of the title
    // view.
    window.reset();
    Device::setIdiom(Device::Idiom::Pad);
    show(QSizeF(1024, 768));
    ASSERT_TRUE(padRoot->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(padRoot->navigationItem()->leftBarButtonItem()->customView());
    MZRMandant::setApplicationMandant(nullptr);
    EXPECT_FALSE(padRoot->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(padRoot->viewControllerIdentifier(), "MZRInspirationViewController");
}

} // namespace
