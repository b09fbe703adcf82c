// What a touch on the inspiration page opens: header buttons, items, covers, the
// favourites' checks, the banners, the graph teaser and a category's app URL.

#include "ArticleListFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAllFavoritesCollectionViewController.h"
#include "MZRAppURLTargets.h"
#include "MZRRemoveFavoriteViewController.h"
#include "MZRAllFavoritesButtonCollectionViewCell.h"
#include "MZRArticlePagerStandIn.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBestsellerCategoryDetailViewController_iPad.h"
#include "MZRBooksellerReviewsContainerViewController_iPad.h"
#include "MZRCurrentRecommendationsCategoryDetailViewController_iPad.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRBooksellerReviewsViewController.h"
#include "MZRCarouselCollectionViewCell.h"
#include "MZRConfiguration.h"
#include "MZRCoverWheelView.h"
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRInspirationCollectionViewController.h"
#include "MZRInspirationDetailPagesDataSource.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRInspirationScreens.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRInspirationViewController.h"
#include "MZRInspirationViewController_iPad.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRMorvinNextTeaserCollectionViewCell.h"
#include "MZRNavigationBarItems.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextHelpViewController.h"
#include "MZRNextScanViewController.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRArticleReview.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRNotImplemented.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"

#include "analytics/UsageEventReporter.h"
#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "MZRMorvinNextSearchBar.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/SearchBar.h"
#include "ui/TabBarController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

namespace {

using platform::Device;
using platform::ui::IndexPath;

// The favourite category's check asks this path. Tests lay faults on it and look at the requests
// to it to tell whether a tap started a check.
const std::string kTreePath = "/rest/de/navigation/tree";
// The 42 at the end is the favourite bookseller's id: the remove screen must carry the same "42"
// as its favourite's parameter. The backend answers 404 here unless a fault says otherwise, so
// after a plain fill this favourite already counts as not found.
const std::string kFavoriteBooksellerPath = "/rest/reviews/bewerter/42";

// Keeps the events in the order they were logged, so a test can read the newest with events.last()
// and compare its name and attributes.
class RecordingReporter : public platform::analytics::UsageEventReporter {
public:
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override { events.append({name, attributes}); }
    QList<QPair<QString, QVariantMap>> events;
};

// Shows the real page in a window over the sample backend and acts on it mostly by calling what a
// touch would call. A test runs showFilled() first, since page(), top() and the helpers built on
// them need the controllers it creates. Results are read from the navigation stack, from the
// requests the backend counted, and from two records: the titles of not-implemented notices and
// the reported usage events.
class InspirationSelectionTest : public articlelists::ArticleListTest {
protected:
    // The base set-up runs first, then the providers are installed, so they are in place before a
    // test builds its page. The reporter and the observer are shared by the whole process, and
    // TearDown has to undo both.
    void SetUp() override
    {
        ArticleListTest::SetUp();
        MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
        MZRBackendService::installModelProviders();
        MZRBackendService::installArticleMetaDataProvider();
        // setShared() hands back the reporter it replaces. Keeping that one lets TearDown restore
        // what was there before this test.
        previousReporter = platform::analytics::UsageEventReporter::setShared(reporter);
        // Actions that have no screen yet announce themselves by this notification. Collecting
        // their titles lets a test prove that such a tap arrived, and that no other tap ended
        // there.
        platform::NotificationCenter::defaultCenter().addObserver(this, MZRNotImplementedNotification,
                                                                  [this](const platform::Notification& notification) {
                                                                      notImplemented << notification.userInfo.value("title").toString();
                                                                  });
    }
    // The observer goes first because its lambda writes into this fixture. The window goes before
    // the idiom is set back, so the screens are released under the device they were built for. The
    // idiom is process-wide, and without the reset a tablet test would leave the next test on the
    // tablet.
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::analytics::UsageEventReporter::setShared(previousReporter);
        window.reset();
        Device::setIdiom(Device::Idiom::Phone);
        ArticleListTest::TearDown();
    }

    // Runs the loop, and moves the clock over the pipeline's short resend delays.
    bool settle(const std::function<bool()>& condition)
    {
        // The clock jumps before each look at the condition, not only once, so a chain of resends
        // gets through. A test that needs a request to stay open, or a time-out to come due at a
        // chosen moment, waits with runUntil() instead, which leaves the clock alone.
        return runUntil([&] {
            home.jumpOverShortDelay(2.5);
            return condition();
        });
    }
    // Loads the configuration, builds the page for the current idiom, tells it that loading has
    // finished, loads the category tree and waits until the page has settled. Idiom, faults and
    // inTabBar therefore have to be set before the call. It may be called again in one test to get
    // a new page over a new configuration. It returns nothing because ASSERT_ macros need a void
    // function.
    void showFilled(const QSizeF& size = QSizeF(375, 667))
    {
        bool done = false;
        MZRBackendService::initInspirationWithCompletion([&done](bool, const platform::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&done] { return done; }));
        // One call sets just one of the two roots, and page() asks padRoot first. A padRoot still
        // set from an earlier call would therefore win over a new phone root, so a test that
        // changes the device clears both before it calls again.
        if (Device::idiom() == Device::Idiom::Pad) {
            padRoot = new MZRInspirationViewController_iPad;
            navigation = new platform::ui::NavigationController(padRoot);
        } else {
            root = new MZRInspirationViewController;
            navigation = new platform::ui::NavigationController(root);
        }
        // On a second call the new window is complete before the assignment releases the old one.
        window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), size));
        if (inTabBar) {
            auto* tabs = new platform::ui::TabBarController;
            tabs->setViewControllers({navigation});
            window->setRootViewController(tabs);
        } else {
            window->setRootViewController(navigation);
        }
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // An empty user info means success here. The same notification with an error under
        // MZRNotificationErrorKey is how a test plays a failed configuration load.
        platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, {});
        bool treeDone = false;
        MZRBackendService::initCategoryTreeWithCompletion([&treeDone](bool, const platform::Error&) { treeDone = true; });
        // The callback alone is not enough: the page has to have taken over the main categories as
        // well, because tests compare a tapped item with mainCategories().
        ASSERT_TRUE(runUntil([&] { return treeDone && !page()->mainCategories().empty(); }));
        ASSERT_TRUE(settle([this] { return page()->isSettled(); }));
        window->layoutIfNeeded();
        // The requests made while filling are forgotten, so a later count of 0 means that the
        // test's own tap asked for nothing.
        backend.clearRequests();
    }
    MZRInspirationCollectionViewController* page() const
    {
        // On the tablet the collection controller sits one level deeper, inside the phone's kind
        // of container, hence the two calls of the same name. From here on the tests treat both
        // devices alike.
        return padRoot ? padRoot->inspirationViewController()->inspirationViewController() : root->inspirationViewController();
    }
    platform::ui::CollectionView& collection() const { return *page()->collectionView(); }
    qsizetype sectionOf(const QString& identifier) const
    {
        // A module's position in the list is its section number in the collection. The result is
        // -1 for a module the page does not have, which callers check where its absence should
        // fail the test with a clear message.
        const auto modules = page()->bookInspirationModules();
        for (qsizetype i = 0; i < qsizetype(modules.size()); ++i)
            if (modules[std::size_t(i)]->identifier() == identifier)
                return i;
        return -1;
    }
    std::shared_ptr<MZRInspirationModule> module(const QString& identifier) const
    {
        // The identifier has to be one the page shows: sectionOf()'s -1 is not checked here and
        // would become a huge index.
        return page()->bookInspirationModules()[std::size_t(sectionOf(identifier))];
    }
    // The header's own button, as the page configured it.
    platform::ui::Button* headerButton(qsizetype section)
    {
        // The page is asked for the header directly, so the section need not be scrolled into view
        // as it must be for a cell's button. Without a header the result is null.
        auto* header = static_cast<MZRInspirationSectionHeaderView*>(page()->viewForSupplementaryElementOfKind(
            collection(), platform::ui::CollectionView::elementKindSectionHeader, IndexPath::forItem(0, section)));
        return header ? header->actionButton() : nullptr;
    }
    void tapItem(qsizetype section, qsizetype item = 0)
    {
        // Goes straight to the selection handler, with no cell involved. That also allows taps on
        // sections outside the visible area, and it means buttons inside a cell are not touched by
        // it.
        page()->didSelectItemAtIndexPath(collection(), IndexPath::forItem(item, section));
    }
    platform::ui::ViewController* top() const { return navigation->topViewController(); }
    // Back on the page, which asks again for what failed on its appearance.
    void backToPage()
    {
        // Pops without animation until just the root is left, so it works however many screens a
        // tap pushed. A presented screen is not on this stack and has to be dismissed separately.
        while (navigation->viewControllers().size() > 1)
            navigation->popViewController(false);
        window->layoutIfNeeded();
        ASSERT_TRUE(settle([this] { return page()->isSettled(); }));
    }
    int requestsTo(const std::string& path) const { return int(backend.requestsTo(path).size()); }

    // QPointers, because these objects are not owned here: once one is deleted the pointer reads
    // null instead of dangling.
    QPointer<MZRInspirationViewController> root;
    QPointer<MZRInspirationViewController_iPad> padRoot;
    QPointer<platform::ui::NavigationController> navigation;
    std::unique_ptr<platform::ui::Window> window;
    // Read by showFilled(), so it takes effect with the next call. Without a tab bar the page has
    // no tab to move to, which one test checks on purpose.
    bool inTabBar = false;
    QStringList notImplemented;
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::shared_ptr<platform::analytics::UsageEventReporter> previousReporter;
};

TEST_F(InspirationSelectionTest, EachHeaderButtonOpensWhatItsModuleOffers)
{
    // The table pairs a module with what its header button must do. The checks run right after the
    // tap, without the event loop, so a screen expected there must be pushed in the same call. The
    // favourite category is the exception and waits inside its own check.
    showFilled();
    struct Case {
        QString identifier;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"modul_karussell",
         [&] {
             // The flag at the end is the counterpart to the favourite category below: a list
             // opened from the carousel's header must not drop its filters when it finds nothing,
             // while a favourite's list does.
             auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(top());
             ASSERT_TRUE(list);
             EXPECT_EQ(list->category()->categoryId(), "900");
             EXPECT_EQ(list->category()->name(), "Bestseller");
             EXPECT_FALSE(list->categoryDataSource()->shouldReloadWithoutFilterIfNoResults());
         }},
        {"modul_themen", [&] { EXPECT_EQ(notImplemented.takeLast(), "Mehr anzeigen"); }},
        {"modul_sortiment", [&] { EXPECT_EQ(notImplemented.takeLast(), "Mehr anzeigen"); }},
        {"modul_bestseller", [&] { EXPECT_EQ(notImplemented.takeLast(), "Mehr anzeigen"); }},
        {"modul_tipps",
         [&] {
             auto* tips = qobject_cast<MZRBooksellerReviewsViewController*>(top());
             ASSERT_TRUE(tips);
             EXPECT_EQ(tips->title(), platform::localizedString("inspiration_bookseller_tips"));
             // The list must read from the module's own URL, so the expected value is taken from
             // the module and not written down a second time.
             const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module("modul_tipps"));
             EXPECT_EQ(tips->reviewsDataSource()->reviewsURL(), QUrl(reviews->url()));
         }},
        {"modul_recommendations",
         [&] {
             auto* menu = qobject_cast<MZRCurrentRecommendationsCategoriesTableViewController*>(top());
             ASSERT_TRUE(menu);
             EXPECT_EQ(menu->rootCategory()->categoryId(), "110");
             EXPECT_EQ(menu->rootCategory()->forcedShopType(), MZRShopTypeBooks);
             EXPECT_EQ(menu->title(), "Empfehlungen");
         }},
        // A favourite category is checked first, and opened to reload without filters.
        {"modul_favorite_category",
         [&] {
             // Directly after the tap the page must still be on top, because the answer of the
             // tree request decides what opens. Had the list been there already, it would have
             // been opened unchecked.
             EXPECT_EQ(top(), static_cast<platform::ui::ViewController*>(root.data())) << "checked before it opens";
             ASSERT_TRUE(settle([&] { return qobject_cast<MZRWebShopCategoryDetailViewController*>(top()); }));
             EXPECT_FALSE(backend.requestsTo(kTreePath).empty());
             auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(top());
             EXPECT_EQ(list->category()->categoryId(), "101");
             EXPECT_TRUE(list->categoryDataSource()->shouldReloadWithoutFilterIfNoResults());
         }},
        // The backend answered 404 for the favourite bookseller: the remove screen at once.
        {"modul_favorite_bookseller",
         [&] {
             // The requests were cleared just before the tap, so 0 shows that the 404 from the
             // page's own load was remembered and not asked for again.
             EXPECT_EQ(requestsTo(kFavoriteBooksellerPath), 0);
             auto* remove = qobject_cast<MZRRemoveFavoriteViewController*>(top());
             ASSERT_TRUE(remove);
             EXPECT_EQ(remove->favorite()->type(), quint64(MZRFavoriteTypeBookseller));
             EXPECT_EQ(remove->favorite()->parameter(), "42");
         }},
    };
    // Each round starts with no requests and ends back on the page, so one case cannot pass on the
    // screen of the one before. A failing ASSERT_ in a check leaves only that lambda, and the way
    // back is still taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        backend.clearRequests();
        const qsizetype section = sectionOf(c.identifier);
        ASSERT_GE(section, 0);
        platform::ui::Button* button = headerButton(section);
        ASSERT_TRUE(button);
        Q_EMIT button->tapped();
        c.check();
        backToPage();
    }
    // The cases above take their titles out with takeLast(). Anything left over would be a second
    // notice from one tap, or one from a button that should have opened a screen.
    EXPECT_TRUE(notImplemented.isEmpty());
}

TEST_F(InspirationSelectionTest, ItemTapsOpenListsPagesAndTabs)
{
    // Goes through the item taps one after the other on one page, going back in between where a
    // screen was pushed. The part with the main category needs a tab bar and builds the page a
    // second time, so sections and cells used after it are looked up again.
    showFilled();
    // The single bestseller row on the phone leads to all lists, whatever it shows.
    tapItem(sectionOf("modul_bestseller"));
    auto* lists = qobject_cast<MZRBestsellerCategoriesTableViewController*>(top());
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->title(), platform::localizedString("bestseller_lists_title"));
    backToPage();

    // A category link opens its list; the carousel's own item is no feature.
    tapItem(sectionOf("modul_themen"));
    auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->category()->categoryId(), "500");
    backToPage();
    tapItem(sectionOf("modul_karussell"));
    // The whole list is compared, so it also proves that the two taps before this one raised no
    // notice.
    EXPECT_EQ(notImplemented, QStringList{"Artikelauswahl"});

    // The all-favourites button opens the page of that kind of favourites.
    const qsizetype allFavorites = sectionOf("all_favorites_category");
    // The button belongs to a real cell, so its section is scrolled into view and laid out before
    // the collection is asked for the cell.
    collection().scrollToItemAtIndexPath(IndexPath::forItem(0, allFavorites), platform::ui::CollectionView::ScrollPositionCenteredVertically);
    window->layoutIfNeeded();
    auto* allFavoritesCell = qobject_cast<MZRAllFavoritesButtonCollectionViewCell*>(
        collection().cellForItemAtIndexPath(IndexPath::forItem(0, allFavorites)));
    ASSERT_TRUE(allFavoritesCell);
    tapItem(allFavorites);
    // Selecting the item must leave the page where it is. Otherwise a touch on the button could
    // open the favourites by two routes.
    EXPECT_EQ(top(), static_cast<platform::ui::ViewController*>(root.data())) << "the button acts, not the item";
    Q_EMIT allFavoritesCell->actionButton()->tapped();
    auto* favorites = qobject_cast<MZRAllFavoritesCollectionViewController*>(top());
    ASSERT_TRUE(favorites);
    EXPECT_EQ(favorites->favoriteType(), quint64(MZRFavoriteTypeCategory));
    EXPECT_EQ(favorites->title(), platform::localizedString("inspiration_my_favorite_categories"));
    backToPage();

    // A main category goes to the shop tab through the root tab bar, which alone knows it.
    QString movedTo;
    QVariantMap values;
    // The hook is shared by the whole process and the replacement refers to this test's locals, so
    // the former one is kept and put back as soon as the second tap is done.
    const auto previousMove = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
    MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier
        = [&](platform::ui::TabBarController&, const QString& identifier, const QVariantMap& given) {
              movedTo = identifier;
              values = given;
              return true;
          };
    // The page stands in a bare navigation controller at first, so this tap must not reach the
    // hook. Only after the rebuild inside a tab bar does the same tap call it.
    tapItem(sectionOf("modul_sortiment"), 1);
    EXPECT_TRUE(movedTo.isEmpty()) << "no tab bar, no tab to move to";
    window.reset();
    inTabBar = true;
    showFilled();
    tapItem(sectionOf("modul_sortiment"), 1);
    MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier = previousMove;
    EXPECT_EQ(movedTo, "MZRWebShopViewController");
    // Shared pointers are compared, so the shop tab must be given the very category object the
    // page holds, not an equal one. Item 1 of the section stands for index 1 of the main
    // categories.
    EXPECT_EQ(values.value("selectedCategory").value<std::shared_ptr<MZRShopCategory>>(), page()->mainCategories()[1]);

    // A cover pages over the wheel's articles only.
    const qsizetype carouselSection = sectionOf("modul_karussell");
    auto* carousel = qobject_cast<MZRCarouselCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, carouselSection)));
    ASSERT_TRUE(carousel);
    MZRCoverWheelView* wheel = carousel->coverWheelView();
    // The cover at index 2 is picked below, so the wheel needs at least three items.
    ASSERT_GT(wheel->itemCount(), 2);
    ASSERT_EQ(wheel->delegate(), page());
    backend.clearRequests();
    // Calls the delegate as the wheel does for a touched cover. The index the pager opens at has
    // to be found from the item handed over, since no index is passed.
    wheel->delegate()->coverWheelViewDidSelectItem(*wheel, wheel->items()->at(2));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(top());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->selectedArticleIndex(), 2);
    EXPECT_EQ(page()->coverWeelDetailPagesDataSource()->displayData().size(), wheel->itemCount());
    // No request to the article path may follow: the pages end with the wheel's own articles,
    // unlike the pages opened from a module's row in the next test.
    EXPECT_EQ(requestsTo(articlelists::kArticlesPath), 0);
}

TEST_F(InspirationSelectionTest, AModulesArticleOpensAtOnceThenFindsItselfInTheFullList)
{
    // Two stages are checked. The pager first stands over the few articles the module shows, at
    // the tapped index. Then the full list arrives behind an indicator, and the index has to move
    // to wherever the same article stands in it.
    showFilled();
    const qsizetype section = sectionOf("modul_recommendations");
    const auto shown = page()->subModuleDataForModule(module("modul_recommendations"));
    // Index 1 is tapped, not 0: a pager that simply opened at the front would pass with the first
    // article. It takes two articles for that.
    ASSERT_GE(shown.size(), 2u);
    tapItem(section, 1);
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(top());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->selectedArticleIndex(), 1) << "at once";
    EXPECT_TRUE(indicatorShown(*pager));
    const auto source = page()->detailPagesDataSource();
    ASSERT_TRUE(runUntil([&] { return !indicatorShown(*pager); }));
    EXPECT_GT(source->displayData().size(), qsizetype(shown.size())) << "the full list replaced the module's row";
    // Compared by article id, because the position in the full list may differ from the one in the
    // row.
    EXPECT_EQ(source->displayData().at(pager->selectedArticleIndex()).value<std::shared_ptr<MZRShopArticle>>()->artikelId(),
              shown[1]->artikelId());
    // 110 is the id of the category behind this module, so the full list asked for is the module's
    // own and not the whole shop.
    EXPECT_EQ(QUrlQuery(QString::fromStdString(backend.requestsTo(articlelists::kArticlesPath).front().query)).queryItemValue("bereich"),
              "110");

    // The bookseller tips' article is reported as a usage event.
    backToPage();
    const qsizetype tips = sectionOf("modul_tipps");
    const auto tipArticles = page()->subModuleDataForModule(module("modul_tipps"));
    ASSERT_FALSE(tipArticles.empty());
    tapItem(tips, 0);
    ASSERT_TRUE(qobject_cast<MZRArticlePagerStandIn*>(top()));
    // The recommendations' tap came earlier in this test, so the newest event is read, and its
    // article id tells that it belongs to the tips' tap.
    ASSERT_FALSE(reporter->events.isEmpty());
    EXPECT_EQ(reporter->events.last().first, "Inspiration Bookseller tipps");
    EXPECT_EQ(reporter->events.last().second.value("Article-ID").toString(), tipArticles.front()->artikelId().toString());
}

// The tablet opens each list with its menu, and wraps the tips and the pages in its search field.
TEST_F(InspirationSelectionTest, TheTabletOpensListsWithTheirMenusAndWrapsItsScreens)
{
    // The idiom has to be set before showFilled(), which picks the root controller by it. TearDown
    // sets it back to the phone.
    Device::setIdiom(Device::Idiom::Pad);
    showFilled(QSizeF(768, 1024));
    const qsizetype bestseller = sectionOf("modul_bestseller");
    // Item 1 is the second row and must select the list 902. On the phone a tap in this section
    // opens the menu of all lists instead.
    tapItem(bestseller, 1);
    auto* lists = qobject_cast<MZRBestsellerCategoryDetailViewController_iPad*>(top());
    ASSERT_TRUE(lists) << "each row its own list, with the menu of all lists";
    EXPECT_EQ(lists->selectedCategory()->categoryId(), "902");
    EXPECT_EQ(lists->selectedCategory()->forcedShopType(), MZRShopTypeBooks);
    backToPage();

    Q_EMIT headerButton(sectionOf("modul_tipps"))->tapped();
    // The search controller is only the frame, so the screen that matters is its
    // contentController(). The title is expected on the frame, which is what the navigation
    // controller shows.
    auto* tips = qobject_cast<MZRBaseSearchViewController_iPad*>(top());
    ASSERT_TRUE(tips);
    EXPECT_TRUE(qobject_cast<MZRBooksellerReviewsContainerViewController_iPad*>(tips->contentController()));
    EXPECT_EQ(tips->title(), platform::localizedString("inspiration_bookseller_tips"));
    backToPage();

    Q_EMIT headerButton(sectionOf("modul_recommendations"))->tapped();
    EXPECT_TRUE(qobject_cast<MZRCurrentRecommendationsCategoryDetailViewController_iPad*>(top()));
    backToPage();

    Q_EMIT headerButton(sectionOf("modul_karussell"))->tapped();
    auto* container = qobject_cast<MZRWebShopCategoryDetailContainerViewController_iPad*>(top());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->category()->categoryId(), "900");
    backToPage();

    tapItem(sectionOf("modul_recommendations"), 0);
    auto* pages = qobject_cast<MZRBaseSearchViewController_iPad*>(top());
    ASSERT_TRUE(pages);
    EXPECT_TRUE(qobject_cast<MZRArticlePagerStandIn*>(pages->contentController()));
    // Opening the pages also starts the load of the full list. It is waited for here so that it
    // does not run on into the tear-down.
    ASSERT_TRUE(settle([&] { return !page()->detailPagesDataSource()->isLoadingMore(); }));
}

// The pages stop looking for the tapped article: offline, at the list's end, or after ten pages.
TEST_F(InspirationSelectionTest, PositioningTheArticlePagesIsBounded)
{
    // The tapped article is missing from what each case delivers, so the search for it has to end
    // by itself. The number of requests shows where it stopped, and the unchanged index shows that
    // giving up does not move the reader to another article.
    showFilled();
    const qsizetype section = sectionOf("modul_recommendations");
    struct Case {
        const char* name;
        samplebackend::Fault fault;
        int requests;
    };
    // The numbers: the failing list is asked for once and resent once, 2 requests. The list of 4
    // articles says that no more follow, so 1 request is enough. The third list promises more with
    // every 20 articles and would go on without end, so only the limit kMaximumPositioningPages
    // stops it. A count of -1 keeps a fault in force over several requests, which the first and
    // third case need.
    const Case cases[] = {
        // The pipeline sends a failed request once more.
        {"offline", {.path = articlelists::kArticlesPath, .count = -1, .status = 500}, 2},
        {"gone from a list that ends", {.path = articlelists::kArticlesPath, .count = -1, .body = articlelists::articlePageBody(4, false)}, 1},
        {"gone from an endless list", {.path = articlelists::kArticlesPath, .count = -1, .body = articlelists::articlePageBody(20, true)},
         MZRInspirationCollectionViewController::kMaximumPositioningPages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The former case's fault is taken away first, or it could still answer this case's
        // requests.
        backend.clearFaults();
        backend.addFault(c.fault);
        backend.clearRequests();
        tapItem(section, 2);
        auto* pager = qobject_cast<MZRArticlePagerStandIn*>(top());
        ASSERT_TRUE(pager);
        // Both conditions are needed to know the search is over: the indicator is gone from the
        // pager, and the source has no page under way.
        ASSERT_TRUE(settle([&] { return !indicatorShown(*pager) && !page()->detailPagesDataSource()->isLoadingMore(); }));
        EXPECT_EQ(pager->selectedArticleIndex(), 2) << "the pages stay where they opened";
        EXPECT_EQ(int(backend.requestsTo(articlelists::kArticlesPath).size()), c.requests);
        backToPage();
    }
}

// The tips' pages open over the module's articles and look for the full list's first page;
// when that page fails, the pager's later ask for it replaces the module's articles, not adds
// to them.
TEST_F(InspirationSelectionTest, ATipsPageThatFailedFirstAddsNoArticleTwice)
{
    showFilled();
    const qsizetype tips = sectionOf("modul_tipps");
    const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module("modul_tipps"));
    ASSERT_TRUE(reviews);
    // Faults and counts go by the path without the query, so only that part of the module's URL is
    // used.
    const std::string path = QUrl(reviews->url()).path().toStdString();
    backend.addFault({.path = path, .count = -1, .status = 500});
    tapItem(tips, 0);
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(top());
    ASSERT_TRUE(pager);
    const auto source = page()->detailReviewsPagesDataSource();
    ASSERT_TRUE(settle([&] { return !indicatorShown(*pager) && !source->isLoadingMore(); }));
    // After the failure the source must still say that there is more. Otherwise a pager would have
    // no reason to ask again and would stay with the module's few articles.
    ASSERT_TRUE(source->isMoreDataAvailable());

    backend.clearFaults();
    backend.clearRequests();
    // Stands for the pager's next ask once the backend answers again.
    source->loadMore();
    ASSERT_TRUE(settle([&] { return !source->isLoadingMore(); }));
    ASSERT_EQ(backend.requestsTo(path).size(), 1u);
    // Pages count from 0. The failed page has to be asked for again, since going on with 1 would
    // leave out the articles of the first page.
    EXPECT_EQ(QUrlQuery(QString::fromStdString(backend.requestsTo(path).front().query)).queryItemValue("seite"), "0");
    QList<qint64> ids;
    // The display data can hold items that are not articles. Those convert to null and are passed
    // over.
    for (const QVariant& item : source->displayData()) {
        if (const auto article = item.value<std::shared_ptr<MZRShopArticle>>())
            ids << article->artikelId().toLongLong();
    }
    ASSERT_FALSE(ids.isEmpty());
    // A set drops repeats, so equal sizes mean no double: ids 1, 2, 2 would give a set of 2
    // against a list of 3. Doubles would appear if the first page were appended to the module's
    // articles, which are part of the same list.
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size()) << "an article came twice";
}

// The same for a category module: the pager over the module's row reaches the full list once
// the connection is back.
TEST_F(InspirationSelectionTest, ACategoryModulesPagesWhoseFirstPageFailedReachTheFullListLater)
{
    showFilled();
    const qsizetype recommendations = sectionOf("modul_recommendations");
    // Other lists come from the same path, so the query narrows the fault to the one for category
    // 110.
    backend.addFault({.path = articlelists::kArticlesPath, .count = -1, .status = 500, .query = "bereich=110"});
    tapItem(recommendations, 0);
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(top());
    ASSERT_TRUE(pager);
    const auto source = page()->detailPagesDataSource();
    ASSERT_TRUE(source);
    // Taken before the event loop runs, while the source still holds just the module's row. It is
    // the measure for the growth checked at the end.
    const qsizetype inTheRow = source->displayData().size();
    ASSERT_TRUE(settle([&] { return !indicatorShown(*pager) && !source->isLoadingMore(); }));
    ASSERT_TRUE(source->isMoreDataAvailable()) << "the pager may ask again";

    backend.clearFaults();
    backend.clearRequests();
    source->loadMore();
    ASSERT_TRUE(settle([&] { return !source->isLoadingMore(); }));
    ASSERT_EQ(requestsTo(articlelists::kArticlesPath), 1);
    QList<qint64> ids;
    for (const QVariant& item : source->displayData()) {
        if (const auto article = item.value<std::shared_ptr<MZRShopArticle>>())
            ids << article->artikelId().toLongLong();
    }
    // More articles than the row had shows that the full list came in. The next check shows that
    // the growth is not the row counted twice.
    EXPECT_GT(ids.size(), inTheRow);
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size()) << "an article came twice";
}

// Spinner and not-found cells stand for content that is not there: a tap does nothing.
TEST_F(InspirationSelectionTest, TapsOnPlaceholderCellsDoNothing)
{
    // Laid before the page is filled, so the module's own load fails and its section is left with
    // a placeholder. The bookseller's section needs no fault, because the backend does not know
    // that favourite anyway.
    backend.addFault({.path = articlelists::kArticlesPath, .count = -1, .status = 404, .query = "bereich=110"});
    showFilled();
    const qsizetype recommendations = sectionOf("modul_recommendations");
    ASSERT_FALSE(page()->isDataLoadedForSection(recommendations));
    const qsizetype bookseller = sectionOf("modul_favorite_bookseller");
    ASSERT_FALSE(page()->isDataLoadedForSection(bookseller));
    for (const qsizetype section : {recommendations, bookseller}) {
        tapItem(section, 0);
        EXPECT_EQ(top(), static_cast<platform::ui::ViewController*>(root.data()));
    }
    // showFilled() cleared the requests, so none means that the taps loaded nothing. The missing
    // data source below shows that no article pages were prepared either.
    EXPECT_EQ(requestsTo(articlelists::kArticlesPath), 0);
    EXPECT_FALSE(page()->detailPagesDataSource());
}

// Only a definite "not found" offers to remove a favourite; a failure that may pass tells so.
TEST_F(InspirationSelectionTest, AFavoriteIsOfferedForRemovalOnlyWhenTheBackendDoesNotKnowIt)
{
    // Runs the category's check against each kind of answer, then does the same for the
    // bookseller, whose state also depends on how the page's own load went. In both, the button is
    // the sign of the check's progress: disabled from the tap on, enabled again once the answer
    // was handled.
    showFilled();
    const qsizetype category = sectionOf("modul_favorite_category");
    struct Case {
        const char* name;
        samplebackend::Fault fault;
        const char* opens; // empty: nothing is pushed
    };
    // An empty name in the last column expects the page itself to stay on top. The "found" case
    // puts its fault on a path other than the tree's, so the tree is answered as usual and the
    // list opens.
    const Case cases[] = {
        {"404", {.path = kTreePath, .count = -1, .status = 404}, "MZRRemoveFavoriteViewController"},
        {"500", {.path = kTreePath, .count = -1, .status = 500}, ""},
        {"connection lost", {.path = kTreePath, .count = -1, .drop = true}, ""},
        // The answer is held back while the test brings the request's short time-out due.
        {"time-out", {.path = kTreePath, .count = -1, .delayMs = 2000}, ""},
        {"found", {.path = "/none"}, "MZRWebShopCategoryDetailViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        backend.addFault(c.fault);
        backend.clearRequests();
        const bool timeOut = c.fault.delayMs > 0;
        // With DefaultTimeout 1 the request gives up after one second, before the answer held for
        // 2000 ms can come. The former configuration is returned by the setter and put back after
        // the check, so the other cases run with the usual time-out.
        const auto previousConfiguration = timeOut ? MZRConfiguration::setDefaultConfiguration(
                                                         std::make_shared<MZRConfiguration>(QVariantMap{{"DefaultTimeout", 1}}))
                                                   : nullptr;
        platform::ui::Button* button = headerButton(category);
        Q_EMIT button->tapped();
        EXPECT_FALSE(button->isEnabled()) << "disabled while the check runs";
        if (timeOut) {
            // The request has to be open at the backend before the clock moves on by its one
            // second. Moved earlier, the clock could pass before the time-out had begun.
            ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kTreePath) == 1; }));
            home.clock().advance(1);
        }
        ASSERT_TRUE(settle([&] { return button->isEnabled(); }));
        if (timeOut)
            MZRConfiguration::setDefaultConfiguration(previousConfiguration);
        // Class names are compared so that one table column can hold different screens and also
        // "still the page", for which the root's own name is used.
        EXPECT_EQ(mzr_classNameOfViewController(top()), QString(c.opens).isEmpty() ? mzr_classNameOfViewController(root) : c.opens);
        backToPage();
    }

    // The favourite bookseller: a failed load is checked again when tapped, a loading one waits.
    backend.clearFaults();
    const auto bookseller = module("modul_favorite_bookseller");
    const qsizetype booksellerSection = sectionOf("modul_favorite_bookseller");
    // The first fill was answered with a 404. This is the state from which a tap offers the
    // removal at once, and the new fill below has to get away from it.
    ASSERT_TRUE(page()->isFavoriteBooksellerNotFound(bookseller));
    backend.addFault({.path = kFavoriteBooksellerPath, .count = -1, .status = 500});
    // A new configuration: the favourite's load fails for now.
    showFilled();
    // Fetched again, because the second fill brought new module objects and the one from before
    // belongs to the old configuration.
    const auto failed = module("modul_favorite_bookseller");
    EXPECT_FALSE(page()->isFavoriteBooksellerNotFound(failed));
    platform::ui::Button* button = headerButton(booksellerSection);
    Q_EMIT button->tapped();
    // The request count matters as much as the button: it shows that the tap really asked the
    // backend again after the failed load.
    ASSERT_TRUE(settle([&] { return button->isEnabled() && requestsTo(kFavoriteBooksellerPath) > 0; }));
    EXPECT_EQ(top(), static_cast<platform::ui::ViewController*>(root.data())) << "a 500 offers no removal";

    backend.clearFaults();
    // Just one answer, and a late one: the module is still loading when the button is tapped, and
    // can finish loading afterwards.
    backend.addFault({.path = kFavoriteBooksellerPath, .count = 1, .delayMs = 300});
    page()->loadUnloadedData();
    ASSERT_TRUE(page()->isModuleLoading(failed));
    backend.clearRequests();
    Q_EMIT headerButton(booksellerSection)->tapped();
    EXPECT_EQ(requestsTo(kFavoriteBooksellerPath), 0);
    ASSERT_TRUE(settle([&] { return !page()->isModuleLoading(failed); }));
    // Checked after the load has ended, so it also catches a screen that the earlier tap would
    // open late.
    EXPECT_EQ(top(), static_cast<platform::ui::ViewController*>(root.data())) << "a tap while loading does nothing";
}

// A favourite's check answered once the user has moved on opens nothing over where they
// went: neither its list or profile nor the offer to remove it.
TEST_F(InspirationSelectionTest, AFavoriteCheckAnsweredAfterThePageWasLeftOpensNothing)
{
    // The favourite bookseller's load fails, so its button checks it again.
    backend.addFault({.path = kFavoriteBooksellerPath, .count = -1, .status = 500});
    // In each case the answer is held at the backend, another screen is pushed, and only then is
    // the answer let go. The check has to finish, which the button shows, but must not push
    // anything.
    showFilled();
    struct Case {
        const char* name;
        const char* module;
        samplebackend::Fault fault;
    };
    // The bookseller first: back on the page, its load is asked again.
    const Case cases[] = {
        {"bookseller unknown", "modul_favorite_bookseller", {.path = kFavoriteBooksellerPath, .hold = true}},
        {"category found", "modul_favorite_category", {.path = kTreePath, .hold = true}},
        {"category unknown", "modul_favorite_category", {.path = kTreePath, .status = 404, .hold = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        backend.addFault(c.fault);
        platform::ui::Button* button = headerButton(sectionOf(c.module));
        Q_EMIT button->tapped();
        // The held request must have reached the backend before the page is left. Released too
        // early, there would be nothing to let go and the case would prove nothing.
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(c.fault.path) == 1; }));
        auto* elsewhere = new platform::ui::ViewController;
        navigation->pushViewController(elsewhere, false);
        backend.releaseHeldRequests();
        ASSERT_TRUE(settle([&] { return button->isEnabled(); }));
        // A push could still be waiting in the event queue when the button is enabled again.
        // Draining the queue gives it the chance to show up before the top screen is compared.
        testsupport::drainEvents();
        EXPECT_EQ(top(), elsewhere);
        backToPage();
    }
}

TEST_F(InspirationSelectionTest, ABannerAskedForAgainWhileItIsShownKeepsItsView)
{
    showFilled();
    GVKFloatingAlertsViewController* alerts = page()->floatingAlertsViewController();
    ASSERT_EQ(alerts->floatingAlertViews().size(), 1);
    // A QPointer turns null when its view is deleted, so it tells a kept view from a new one even
    // if the new one got the same address.
    const QPointer<GVKFloatingAlertView> shown = alerts->floatingAlertViews().first();
    // The set-up's end asks for the banner twice: once as the page fills, once as its
    // modules are asked for.
    page()->showFloatingAlertForLoginState();
    page()->loadUnloadedData();
    // An object given to deleteLater() lives on until its deferred delete event is handled.
    // Sending these events now makes a replaced view really disappear, so the null check can
    // notice it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(alerts->floatingAlertViews().size(), 1);
    EXPECT_EQ(alerts->floatingAlertViews().first(), shown.data());
}

TEST_F(InspirationSelectionTest, TheBannerFitsTheLoginStateAndClosingItIsForGood)
{
    showFilled();
    // Asks the page anew at each call and returns the list by value, so a result is a snapshot
    // that does not follow later changes.
    const auto alerts = [this] { return page()->floatingAlertsViewController()->floatingAlerts(); };
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first().identifier(), kMZRInspirationLoginFloatingAlert);
    // Showing a banner first removes every other alert, the offline one too.
    page()->floatingAlertsViewController()->pushFloatingAlert(mzr_offlineFloatingAlertWithRetryActionBlock({}));
    page()->showFloatingAlertForLoginState();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first().identifier(), kMZRInspirationLoginFloatingAlert);

    // The pointer leads into the temporary list that alerts() returned, which lives until this
    // call has ended. The page is told of the closing directly, as the alerts controller would do
    // it, so the banner itself is removed by hand further down.
    page()->didCloseFloatingAlert(*page()->floatingAlertsViewController(), &alerts().first());
    // A new MZRUserSettings object sees what the page stored through its own, so the choice is
    // kept in a common store and not in the page.
    EXPECT_TRUE(MZRUserSettings().inspirationLoginInfoDismissed());
    page()->floatingAlertsViewController()->removeAllFloatingAlerts();
    // This asks for the banner again, as the end of a load does. An empty list afterwards means
    // that the stored choice was looked at.
    page()->loadUnloadedData();
    EXPECT_TRUE(alerts().isEmpty()) << "closed once, gone for good";

    // Logged in: the favourites banner, until it is closed in turn.
    MZRUserSettings().setInspirationLoginInfoDismissed(false);
    bool done = false;
    MZRBackendService::authenticateWithUsernamePassword("kunde@test.mzr-shop.example", "kunde2026",
                                                        [&done](bool, const platform::Error&) { done = true; });
    ASSERT_TRUE(settle([&done] { return done; }));
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    ASSERT_EQ(alerts().size(), 1) << "a login swaps the banner at once";
    EXPECT_EQ(alerts().first().identifier(), kMZRInspirationFavoriteFloatingAlert);
    page()->didCloseFloatingAlert(*page()->floatingAlertsViewController(), &alerts().first());
    EXPECT_TRUE(MZRUserSettings().inspirationFavouriteInfoDismissed());
}

// After a failed configuration load the page keeps its failure's alert with the retry; a
// login or a logout does not swap it for a banner.
TEST_F(InspirationSelectionTest, ALoginOrLogoutKeepsTheRetryOfAFailedConfiguration)
{
    // The failure is played by posting the finished notification with an error in it, so no
    // request has to fail. The login and logout below are bare notifications too, with no session
    // behind them.
    showFilled();
    const auto alerts = [this] { return page()->floatingAlertsViewController()->floatingAlerts(); };
    QVariantMap failure;
    failure.insert(MZRNotificationErrorKey, QVariant::fromValue(MZRBackendService::backendErrorWithUnderLyingError({}, 1)));
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, failure);
    const auto showsTheFailure = [&] {
        // The snapshot is kept in a variable because begin() and end() must come from the same
        // list, and every call of alerts() makes another one. Other alerts may stand beside the
        // failure's, so any match counts.
        const auto shown = alerts();
        return std::any_of(shown.begin(), shown.end(),
                           [](const GVKFloatingAlert& alert) { return alert.identifier().startsWith(kMZRFAGenericError); });
    };
    ASSERT_TRUE(showsTheFailure());
    for (const QString& change : {MZRUserLoggedInNotification, MZRUserLoggedOutNotification}) {
        SCOPED_TRACE(change.toStdString());
        platform::NotificationCenter::defaultCenter().post(change, nullptr);
        EXPECT_TRUE(showsTheFailure());
    }
}

// What is typed into the teaser's field outlives the page's reload (a turn, a screen pushed
// and popped) and Return opens the graph's search with it.
TEST_F(InspirationSelectionTest, TextTypedIntoTheTeaserStaysAndReturnOpensTheSearchWithIt)
{
    showFilled();
    collection().scrollToItemAtIndexPath(IndexPath::forItem(0, sectionOf("modul_next")),
                                         platform::ui::CollectionView::ScrollPositionCenteredVertically);
    window->layoutIfNeeded();
    ASSERT_TRUE(page()->morvinNextTeaserCell());
    // Real key events go to the line edit, so the field sends its editing signals as it does when
    // someone types. Setting the text from code could bypass what the page listens to.
    QTest::keyClicks(page()->morvinNextTeaserCell()->searchBar()->lineEdit(), QStringLiteral("Harry"));

    page()->reloadData();
    window->layoutIfNeeded();
    // Fetched again after the reload, which may have put another cell in place. The text must
    // therefore have been kept outside the old cell.
    MZRMorvinNextTeaserCollectionViewCell* teaser = page()->morvinNextTeaserCell();
    ASSERT_TRUE(teaser);
    EXPECT_EQ(teaser->searchBar()->text(), QStringLiteral("Harry"));

    QTest::keyClick(teaser->searchBar()->lineEdit(), Qt::Key_Return);
    // The search is presented in a navigation controller of its own and not pushed, so it is found
    // through presentedViewController() and not through top().
    auto* presented = qobject_cast<platform::ui::NavigationController*>(page()->presentedViewController());
    ASSERT_TRUE(presented);
    auto* search = qobject_cast<MZRMorvinNextSearchViewController*>(presented->topViewController());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("Harry"));
    // backToPage() pops pushed screens only, so the presented search is dismissed here.
    page()->dismissViewController();
    settle([] { return true; });
}

TEST_F(InspirationSelectionTest, TheTeaserTogglesInAnimationAndOpensTheGraphsSearch)
{
    // Follows the teaser through collapsing, then the search it opens and each way out of that
    // search. The cell is fetched again after steps that may reload it, because an older pointer
    // may no longer be the one on the page.
    showFilled();
    const qsizetype section = sectionOf("modul_next");
    collection().scrollToItemAtIndexPath(IndexPath::forItem(0, section), platform::ui::CollectionView::ScrollPositionCenteredVertically);
    window->layoutIfNeeded();
    MZRMorvinNextTeaserCollectionViewCell* teaser = page()->morvinNextTeaserCell();
    ASSERT_TRUE(teaser);
    EXPECT_EQ(teaser->frame().height(), 190);

    Q_EMIT teaser->collapseButton()->tapped();
    EXPECT_TRUE(MZRUserSettings().dovavurazuModuleCollapsed());
    // After 0.15 s the height must lie strictly between 190 and 64, which a jump without animation
    // would fail. The further 0.2 s, 0.35 s in all, take the clock past the animation's end, where
    // the cell has exactly 64. The setting, by contrast, is stored right at the tap.
    home.clock().advance(0.15);
    QCoreApplication::processEvents();
    teaser = page()->morvinNextTeaserCell();
    ASSERT_TRUE(teaser);
    EXPECT_GT(teaser->frame().height(), 64);
    EXPECT_LT(teaser->frame().height(), 190);
    home.clock().advance(0.2);
    // While the section is being changed there may be no cell for a moment, so its presence is
    // tested before its state.
    ASSERT_TRUE(runUntil([&] { return page()->morvinNextTeaserCell() && page()->morvinNextTeaserCell()->isCollapsed(); }));
    teaser = page()->morvinNextTeaserCell();
    EXPECT_EQ(teaser->frame().height(), 64);

    // The collapsed teaser opens the search; a pick closes it, then pushes the graph.
    tapItem(section);
    auto* presented = page()->presentedViewController();
    ASSERT_TRUE(presented);
    auto* search = qobject_cast<MZRMorvinNextSearchViewController*>(
        static_cast<platform::ui::NavigationController*>(presented)->topViewController());
    ASSERT_TRUE(search);
    // The test goes on to call the delegate's methods on the page itself, so it first makes sure
    // that the search would really report there.
    EXPECT_EQ(search->morvinNextSearchDelegate(), static_cast<MZRMorvinNextSearchViewControllerDelegate*>(page()));
    page()->morvinNextSearchViewControllerDidSearchForTerm(*search, "Sommer");
    // The cell of now: a reload while the search opened may have replaced the earlier one.
    teaser = page()->morvinNextTeaserCell();
    ASSERT_TRUE(teaser);
    EXPECT_EQ(teaser->searchBar()->text(), "Sommer");
    page()->morvinNextSearchViewControllerDidSelectArticle(*search, MZRShopArticle::createWithArticleId(1001, {}, {}, "A"));
    // The graph may be pushed only after the presented search has gone, which takes turns of the
    // event loop. Hence the wait, and the check that nothing is presented any more.
    ASSERT_TRUE(settle([&] { return qobject_cast<MZRNextGraphViewController*>(top()); }));
    EXPECT_FALSE(page()->presentedViewController());
    backToPage();

    // The scanner and help buttons push the graph's scanner and help.
    Q_EMIT page()->morvinNextTeaserCell()->scannerButton()->tapped();
    EXPECT_TRUE(qobject_cast<MZRNextScanViewController*>(top()));
    backToPage();
    Q_EMIT page()->morvinNextTeaserCell()->helpButton()->tapped();
    EXPECT_TRUE(qobject_cast<MZRNextHelpViewController*>(top()));
    backToPage();

    // The search's hand-over to the shop search and its scanner act once the search is gone.
    QString searched;
    // The hook is shared by the process and the replacement writes into a local of this test, so
    // the former one is kept and put back below.
    const auto previousSearch = MZRSearchHooks::shared().openSearchWithTerm;
    MZRSearchHooks::shared().openSearchWithTerm = [&searched](const QString& term) { searched = term; };
    tapItem(section);
    search = qobject_cast<MZRMorvinNextSearchViewController*>(
        static_cast<platform::ui::NavigationController*>(page()->presentedViewController())->topViewController());
    ASSERT_TRUE(search);
    page()->morvinNextSearchViewControllerStartSortimentSearchWithTerm(*search, "Krimi");
    // EXPECT_ and not ASSERT_: should the wait fail, the test still goes on to the next line and
    // restores the hook.
    EXPECT_TRUE(settle([&] { return !searched.isEmpty(); }));
    MZRSearchHooks::shared().openSearchWithTerm = previousSearch;
    EXPECT_EQ(searched, "Krimi");
    EXPECT_FALSE(page()->presentedViewController());
    // The hand-over closed the former search, so the scanner's way out needs a newly opened one.
    tapItem(section);
    search = qobject_cast<MZRMorvinNextSearchViewController*>(
        static_cast<platform::ui::NavigationController*>(page()->presentedViewController())->topViewController());
    ASSERT_TRUE(search);
    page()->didStartScannerInMorvinNextSearchViewController(*search);
    ASSERT_TRUE(settle([&] { return qobject_cast<MZRNextScanViewController*>(top()); }));
    backToPage();
}

// A bookseller's portrait in the tips opens that bookseller's profile.
TEST_F(InspirationSelectionTest, APortraitOpensItsBooksellersProfile)
{
    showFilled();
    const qsizetype tips = sectionOf("modul_tipps");
    collection().scrollToItemAtIndexPath(IndexPath::forItem(0, tips), platform::ui::CollectionView::ScrollPositionCenteredVertically);
    window->layoutIfNeeded();
    auto* cell = qobject_cast<MZRBooksellerCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, tips)));
    ASSERT_TRUE(cell);
    MZRBooksellerCellView* view = cell->booksellerView();
    // The portrait's touch is reported through the view's delegate. Having checked that this is
    // the page, the next call plays the touch with the article whose tip is shown.
    ASSERT_EQ(view->delegate(), static_cast<MZRBooksellerCellViewDelegate*>(page()));
    const auto article = page()->subModuleDataForModule(module("modul_tipps")).front();
    view->delegate()->booksellerCellView(*view, article, nullptr);
    auto* profile = qobject_cast<MZRBooksellerProfileViewController*>(top());
    ASSERT_TRUE(profile);
    // The profile must belong to the reviewer of the article's first review, the one whose
    // portrait stands in the tip.
    EXPECT_EQ(profile->reviewsDataSource()->reviewer(), article->reviews().front()->reviewer());
}

// A category's app URL reaches the page through the tab's root and opens the list there.
TEST_F(InspirationSelectionTest, ACategoryURLOpensItsListFromThePageOnEitherDevice)
{
    // A copy of all targets, since auto drops the reference. Installing the page's target changes
    // the shared ones, and the copy is assigned back at the end.
    const auto previous = MZRAppURLTargets::shared();
    MZRInspirationScreens::installAppURLTarget();
    for (const auto idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Pad ? "tablet" : "phone");
        Device::setIdiom(idiom);
        // Cleared for the second round: page() prefers padRoot, and the choice of the tab's root
        // below does as well, so neither may find a controller of the former device.
        root = nullptr;
        padRoot = nullptr;
        showFilled(idiom == Device::Idiom::Pad ? QSizeF(768, 1024) : QSizeF(375, 667));
        platform::ui::ViewController* tabRoot = padRoot ? static_cast<platform::ui::ViewController*>(padRoot.data()) : root.data();
        // The root of the tab is handed over, not the page inside it, as that is what the caller
        // of an app URL has. The numbers must come out again as the category id "700" and the
        // forced shop type 6.
        MZRAppURLTargets::shared().showCategory(*tabRoot, 700, 6);
        std::shared_ptr<MZRShopCategory> category;
        if (padRoot) {
            auto* container = qobject_cast<MZRWebShopCategoryDetailContainerViewController_iPad*>(top());
            ASSERT_TRUE(container);
            category = container->category();
        } else {
            auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(top());
            ASSERT_TRUE(list);
            category = list->category();
        }
        EXPECT_EQ(category->categoryId(), "700");
        EXPECT_EQ(category->forcedShopType(), MZRShopType(6));
        // The screens go before the next round changes the device, so none of them is still on
        // show under the other idiom.
        window.reset();
    }
    MZRAppURLTargets::shared() = previous;
}

} // namespace
