/*
 * Drives the bookseller tips through their data source, their phone list, their tablet container
 * and a single cell, against the service fixture's backend. A test makes its sources with tips(),
 * puts screens into one window with showTabs() and waits until a source no longer loads before it
 * reads rows or requests. The fixture swaps process-wide state (the default Core Data controller,
 * the list metadata provider, the device idiom), so SetUp keeps the earlier values and TearDown
 * puts them back after the window is gone. The dismissed hint is a stored user setting, which the
 * tests that depend on it reset first.
 */
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRBooksellerCellView.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRBooksellerReviewsCollectionViewController.h"
#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRBooksellerReviewsContainerViewController_iPad.h"
#include "MZRBooksellerReviewsViewController.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRMandant.h"
#include "MZRModelEnvironment.h"
#include "MZRNavigationController.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRTableCellHeaderCollectionViewCell.h"
#include "MZRTopBooksellersTableViewController.h"
#include "MZRUserSettings.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

using platform::Device;
using servicetest::ServiceTest;

// Used for the source's URL, for looking up requests and for the injected fault; the three have to
// agree or the checks would look at other traffic.
const std::string kTipsPath = "/rest/reviews/tips";

// A null reviewer is accepted and gives an article whose review names nobody, the case in which a
// tapped portrait must open nothing.
std::shared_ptr<MZRShopArticle> reviewedBy(const std::shared_ptr<MZRReviewer>& reviewer)
{
    auto review = std::make_shared<MZRArticleReview>();
    review->setReviewer(reviewer);
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(1001);
    article->setReviews({review});
    return article;
}

std::shared_ptr<MZRReviewer> bookseller(qint64 id)
{
    auto reviewer = std::make_shared<MZRReviewer>();
    reviewer->setReviewerId(id);
    reviewer->setName(QStringLiteral("Petra Sommerfeld"));
    reviewer->setIsBookseller(true);
    return reviewer;
}

class BooksellerTipsTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // The new controller is installed and its stack set up before the base SetUp runs, and the
        // one it replaces is kept for TearDown.
        previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        ServiceTest::SetUp();
        // Without a DE entry in the list the loop sets nothing, and the application mandant stays
        // as the base SetUp left it.
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(QStringLiteral("DE")))
                MZRMandant::setApplicationMandant(mandant);
        // Setting null is the way to get hold of the provider in place. The service's own provider
        // is installed right after it, and TearDown restores the kept one.
        previousMetaData = MZRModelEnvironment::setListMetaDataProvider(nullptr);
        MZRBackendService::installArticleMetaDataProvider();
    }
    void TearDown() override
    {
        // The window and the events still queued for its screens go first, while the store and the
        // backend they use are still there. The store is put back last, mirroring SetUp.
        window.reset();
        testsupport::drainEvents();
        // The side panel test switches to the tablet and doesn't switch back itself, so the next
        // test relies on this line.
        Device::setIdiom(Device::Idiom::Phone);
        MZRModelEnvironment::setListMetaDataProvider(previousMetaData);
        ServiceTest::TearDown();
        MZRCoreDataController::setDefaultController(previousStore);
    }

    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> tips() const
    {
        // Each call makes a separate source with nothing asked for yet, so two screens in one test
        // share no paging state.
        auto dataSource = std::make_shared<MZRBooksellerReviewsCollectionViewDataSource>();
        dataSource->setReviewsURL(backend.url(QString::fromStdString(kTipsPath)));
        return dataSource;
    }
    // Each screen at the root of a tab of its own, in one window.
    QList<MZRNavigationController*> showTabs(const QList<platform::ui::ViewController*>& screens)
    {
        // The stacks come back in the order of the screens, so at(1) belongs to the second one.
        // The window's size is read from the idiom here, which therefore has to be set before the
        // call.
        QList<MZRNavigationController*> stacks;
        QList<platform::ui::ViewController*> tabs;
        for (platform::ui::ViewController* screen : screens) {
            stacks << new MZRNavigationController(screen);
            tabs << stacks.last();
        }
        auto* tabBar = new platform::ui::TabBarController;
        tabBar->setViewControllers(tabs);
        window = std::make_unique<platform::ui::Window>(Device::idiom() == Device::Idiom::Pad ? QRectF(0, 0, 1024, 768)
                                                                                              : QRectF(0, 0, 375, 667));
        window->setRootViewController(tabBar);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return stacks;
    }
    // Loading also ends when a page fails, so waiting for this says nothing about success; the
    // tests check page number and row count afterwards.
    static bool pageDone(const MZRBooksellerReviewsCollectionViewDataSource& source) { return !source.isLoadingMore(); }

    InstalledTheme theme;
    std::shared_ptr<MZRCoreDataController> previousStore;
    // The type is taken from the setter's own return value, so the field holds whatever the setter
    // hands back.
    decltype(MZRModelEnvironment::setListMetaDataProvider(nullptr)) previousMetaData;
    std::unique_ptr<platform::ui::Window> window;
};

// Five loads ask for pages 0, 1, 2, 2 and 2. With six tips shown from each page the row count goes
// 6, 12, 12, 12, 18, as both failed attempts at page 2 leave rows and paging alone.
TEST_F(BooksellerTipsTest, PagesFollowTheServersPagingAndAFailedPageIsAskedAgain)
{
    auto source = tips();
    // Looks at the latest request, so at least one must have been made: back() on an empty list is
    // undefined.
    const auto pageAsked = [this] {
        const auto requests = requestsTo(kTipsPath);
        const auto query = servicetest::queryOf(requests.back());
        EXPECT_EQ(query.value(QStringLiteral("ohneDubletten")), QStringLiteral("true"));
        return query.value(QStringLiteral("seite"));
    };

    source->loadMore();
    ASSERT_TRUE(runUntil([&] { return pageDone(*source); }));
    EXPECT_EQ(pageAsked(), QStringLiteral("0"));
    EXPECT_EQ(source->displayData().size(), 6) << "the customer's review is left out";
    source->loadMore();
    ASSERT_TRUE(runUntil([&] { return pageDone(*source); }));
    EXPECT_EQ(pageAsked(), QStringLiteral("1"));

    // The page fails, or only its articles do after its paging came: not counted either way.
    for (const bool articlesFail : {false, true}) {
        SCOPED_TRACE(articlesFail ? "articles" : "page");
        // Declared outside the branch so that it lives to the end of the pass; its deleter then
        // puts the provider back.
        std::shared_ptr<void> restore;
        if (articlesFail) {
            // Here the page itself arrives and its articles fail. The error is posted to the main
            // queue, so it doesn't reach the source from inside the provider call.
            auto previous = MZRModelEnvironment::setListMetaDataProvider(
                [](const QStringList&, MZRModelEnvironment::ArticlesCompletion completion) {
                    platform::dispatchMainAsync(
                        [completion] { completion({}, platform::Error(kMZRBackendServiceErrorDomain, 1)); });
                });
            // A shared_ptr runs its deleter even for a null pointer, which makes this a scope
            // guard: the provider is restored at the end of the pass, also when an ASSERT leaves
            // the test early.
            restore.reset(static_cast<void*>(nullptr),
                          [previous](void*) { MZRModelEnvironment::setListMetaDataProvider(previous); });
        } else {
            backend.addFault({.path = kTipsPath, .count = -1, .status = 500});
        }
        source->loadMore();
        ASSERT_TRUE(runUntil([&] { return pageDone(*source); }));
        EXPECT_EQ(pageAsked(), QStringLiteral("2"));
        // The next load asks for the page after the current one. With 1 kept, that is 2 again; had
        // the failure been counted, page 3 would be asked for and six tips lost.
        EXPECT_EQ(source->pagingInfo()->currentPage(), 1) << "the failed page is not counted";
        EXPECT_EQ(source->displayData().size(), 12);
        // Without this the fault of the first pass would also hit the second, which is meant to
        // get its page and fail on the articles.
        backend.clearFaults();
    }

    source->loadMore();
    ASSERT_TRUE(runUntil([&] { return pageDone(*source); }));
    EXPECT_EQ(pageAsked(), QStringLiteral("2"));
    EXPECT_EQ(source->displayData().size(), 18);
    EXPECT_FALSE(source->isMoreDataAvailable()) << "the server's last page";
}

// The tips share their articles with the pager, whose page loads the full record and with it
// the work's reviews: a tip's row goes on showing the tip.
TEST_F(BooksellerTipsTest, ATipKeepsItsReviewAfterItsArticlesFullRecordLoaded)
{
    // The completion writes to these locals by reference, so the test has to stay until it has
    // run.
    MZRBackendService::Articles articles;
    bool done = false;
    const QString url = backend.url("/rest/reviews/module").toString() + "?typ=buchhaendler";
    MZRBackendService::booksellerReviewsWithURL(url, 1, [&](const auto& listed, const auto&, const platform::Error&) {
        articles = listed;
        done = true;
    });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    ASSERT_FALSE(articles.empty());
    const auto article = articles.front();
    MZRBooksellerCellView row(QRectF(0, 0, 320, 160));
    row.setArticle(article);
    // Kept as a pointer, so the last check is about the same review object and not one with equal
    // text.
    const auto tip = row.review();
    ASSERT_TRUE(tip);

    done = false;
    MZRBackendService::updateArticleWithFullMetaData(article, [&done](const auto&, const platform::Error&, bool) { done = true; });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    // Shows that the article's reviews really were replaced. If they still were just the tip, the
    // final check would hold without proving anything.
    ASSERT_NE(article->reviews(), std::vector<std::shared_ptr<MZRArticleReview>>{tip}) << "the work's reviews, for its page";
    EXPECT_EQ(row.review(), tip);
}

TEST_F(BooksellerTipsTest, APortraitOpensTheProfileOnlyOnTheScreenWhoseListItIsIn)
{
    MZRBooksellerProfileViewController::installHooks();
    auto first = tips();
    auto second = tips();
    const auto stacks = showTabs({new MZRBooksellerReviewsViewController(first), new MZRBooksellerReviewsViewController(second)});
    // Both screens are alive and set up, the second one in a tab not shown.
    for (MZRNavigationController* stack : stacks)
        stack->rootViewController()->view();
    MZRBooksellerCellView cellView;

    // The tap is reported through the second source. Both screens are loaded, so the push must go
    // by the source the tap came from and not by which tab is visible.
    second->booksellerCellView(cellView, reviewedBy(bookseller(77)), nullptr);
    EXPECT_EQ(stacks.at(0)->viewControllers().size(), 1) << "the other tips screen stays";
    ASSERT_EQ(stacks.at(1)->viewControllers().size(), 2) << "one profile, pushed once";
    EXPECT_TRUE(qobject_cast<MZRBooksellerProfileViewController*>(stacks.at(1)->topViewController()));

    // A review without its bookseller opens nothing.
    first->booksellerCellView(cellView, reviewedBy(nullptr), nullptr);
    EXPECT_EQ(stacks.at(0)->viewControllers().size(), 1);
}

TEST_F(BooksellerTipsTest, TheHintFollowsEveryPageUntilClosedOnce)
{
    MZRUserSettings().setBooksellerTipsInfoDismissed(false);
    auto source = tips();
    // Asks the list for the alerts it would show in a given loading state and looks for the hint
    // by its identifier, so other alerts don't matter.
    const auto hinted = [](MZRBooksellerReviewsCollectionViewController& list, qulonglong state) {
        for (const GVKFloatingAlert& alert : list.prepareFloatingAlertsWithDataLoadingState(state))
            if (alert.identifier() == kMZRBooksellerReviewsFloatingAlert)
                return true;
        return false;
    };
    MZRBooksellerReviewsCollectionViewController list(source, MZRShopTypeBooks);
    EXPECT_TRUE(hinted(list, 1));
    EXPECT_TRUE(hinted(list, 0)) << "again after a further page";
    EXPECT_FALSE(hinted(list, 1 | 2 | 4)) << "a failed first page shows the offline alert alone";

    // The strip the user closes the hint in comes with the list's view.
    list.view();
    ASSERT_TRUE(list.floatingAlertsViewController());
    GVKFloatingAlert hint(kMZRBooksellerReviewsFloatingAlert);
    // Only the identifier ties this alert to the one shown. A freshly made settings object then
    // reads true, so the closing is stored outside the list.
    list.didCloseFloatingAlert(*list.floatingAlertsViewController(), &hint);
    EXPECT_TRUE(MZRUserSettings().booksellerTipsInfoDismissed());
    // A new source and a new list share nothing with the closed one but the stored setting.
    MZRBooksellerReviewsCollectionViewController later(tips(), MZRShopTypeBooks);
    EXPECT_FALSE(hinted(later, 1)) << "never again, in a new tips screen either";
}

// The tips take the bars' insets as they are, without a category grid's margins: the
// hint's strip above the first row and in view before the list is scrolled, the tab bar's
// height below the last row.
TEST_F(BooksellerTipsTest, TheListKeepsTheHintAboveAndTheTabBarBelow)
{
    MZRUserSettings().setBooksellerTipsInfoDismissed(false);
    auto source = tips();
    auto* screen = new MZRBooksellerReviewsViewController(source);
    showTabs({screen});
    // Rows must be there and loading over; an idle source alone could also mean that nothing has
    // been asked for yet.
    ASSERT_TRUE(runUntil([&] { return !source->displayData().isEmpty() && pageDone(*source); }));
    testsupport::runUntilMainQueueIdle();
    window->layoutIfNeeded();

    MZRBooksellerReviewsCollectionViewController* list = screen->reviewsCollectionViewController();
    const double strip = list->floatingAlertsViewController()->view()->bounds().height();
    // With a strip of 0 the inset and offset checks below would pass without a hint on screen.
    ASSERT_GT(strip, 0) << "the hint shows";
    auto* tabs = qobject_cast<platform::ui::TabBarController*>(window->rootViewController());
    ASSERT_TRUE(tabs);
    platform::ui::CollectionView* collection = list->collectionView();
    // QMarginsF takes left, top, right, bottom: the strip is the top inset and the tab bar the
    // bottom one.
    EXPECT_EQ(collection->contentInset(), QMarginsF(0, strip, 0, tabs->tabBar()->frame().height()));
    // Content pushed down by a top inset rests at the negative inset: a strip 50 high would mean
    // an offset of -50. At 0 the first row would sit at the top edge and cover the hint.
    EXPECT_EQ(collection->contentOffset().y(), -strip) << "the hint in view";
    EXPECT_EQ(collection->scrollIndicatorInsets().bottom(), tabs->tabBar()->frame().height());
}

TEST_F(BooksellerTipsTest, ThePhonesHeaderRowOpensTheTopBooksellers)
{
    auto source = tips();
    auto* screen = new MZRBooksellerReviewsViewController(source);
    const auto stacks = showTabs({screen});
    ASSERT_TRUE(runUntil([&] { return !source->displayData().isEmpty() && pageDone(*source); }));
    // The delegate is called by hand below with a cell of the test's own, so this check is what
    // links those calls to the list on screen.
    ASSERT_EQ(source->headerCellDelegate(), screen->reviewsCollectionViewController());
    MZRTableCellHeaderCollectionViewCell header;
    EXPECT_EQ(source->headerCellDelegate()->tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(header, {}),
              platform::localizedString(QStringLiteral("inspiration_top_booksellers_title")));
    source->headerCellDelegate()->tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(header, header);
    EXPECT_TRUE(qobject_cast<MZRTopBooksellersTableViewController*>(stacks.at(0)->topViewController()));
}

TEST_F(BooksellerTipsTest, TheTabletsSidePanel)
{
    // Has to come before showTabs(), which picks the 1024 x 768 window by the idiom.
    Device::setIdiom(Device::Idiom::Pad);
    auto* container = new MZRBooksellerReviewsContainerViewController_iPad(tips());
    showTabs({container});
    EXPECT_TRUE(container->contentView()->isOptionSliderViewHidden()) << "an unpinned panel is hidden on appearance";
    EXPECT_EQ(container->reviewsViewController()->reviewsDataSource()->headerCellDelegate(), nullptr) << "no header row";

    // The side list keeps its foot free of the bar below it, and its right edge takes no inset.
    platform::ui::TableView* side = container->topBooksellersTableViewController()->tableView();
    for (const QMarginsF& insets : {side->contentInset(), side->scrollIndicatorInsets()}) {
        EXPECT_GE(insets.bottom(), 48);
        EXPECT_EQ(insets.right(), 0);
    }

    platform::ui::Button* pin = container->topBooksellersTableViewController()->pinButton();
    ASSERT_TRUE(pin);
    // Three presses in a row: the first pins, the second unpins and starts the slide, the third
    // falls into the slide. After each, button and container must agree.
    container->pinButtonPressed(pin);
    EXPECT_TRUE(pin->isSelected());
    EXPECT_TRUE(container->isSideMenuPinned());
    container->pinButtonPressed(pin);
    EXPECT_FALSE(pin->isSelected());
    EXPECT_FALSE(container->isSideMenuPinned());
    // The panel is sliding out: a pin now is refused, and the button says so.
    container->pinButtonPressed(pin);
    EXPECT_FALSE(container->isSideMenuPinned());
    EXPECT_FALSE(pin->isSelected());

    // Disabled exactly after a load that failed with nothing to show.
    const std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource>& source =
        container->reviewsViewController()->reviewsDataSource();
    // States 7 and 6 have both bits 2 and 4 and disable the panel; 3, 4 and 0 lack one of them and
    // must enable it. Starting with the disabling ones also proves that the panel comes back.
    for (const qulonglong state : {qulonglong(1 | 2 | 4), qulonglong(2 | 4), qulonglong(1 | 2), qulonglong(4), qulonglong(0)}) {
        // The sender is compared as a bare address. The cast to the base class comes first because
        // a base part may lie at another address than the whole object.
        platform::NotificationCenter::defaultCenter().post(
            MZRLoadMoreFinishedNotification, static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(source.get())),
            {{MZRNotificationDataLoadingStateKey, QVariant::fromValue(state)}});
        EXPECT_EQ(container->isSliderPanelDisabled(), (state & 2) && (state & 4)) << state;
    }
    // Another list's notice changes nothing.
    auto other = tips();
    platform::NotificationCenter::defaultCenter().post(
        MZRLoadMoreFinishedNotification, static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(other.get())),
        {{MZRNotificationDataLoadingStateKey, QVariant::fromValue(qulonglong(6))}});
    // State 0 was the last one from the panel's own source, so the panel is enabled here, and
    // state 6 would disable it if the sender were ignored.
    EXPECT_FALSE(container->isSliderPanelDisabled());
}

} // namespace
