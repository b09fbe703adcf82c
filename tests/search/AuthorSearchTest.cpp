/*
 * Tests the search for an author's articles against a local backend: a screen is put in a window,
 * the backend records its requests, and the tests compare the query sent with what the screen
 * shows afterwards. Sorting, paging and the layout switch are tried on the list itself, while the
 * tablet tests reach the same kind of list through a wrapper whose side menu follows the data
 * source. Answers arrive asynchronously, so the tests wait for a condition before they look, and
 * clear the recorded requests when a check concerns new ones.
 */
#include "SearchFixture.h"

#include "MZRAuthorArticlesCollectionViewDataSource.h"
#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRAuthorArticlesSideMenuContainerViewController_iPad.h"
#include "MZRAuthorArticlesSideMenuTableViewController_iPad.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRScopeBar.h"
#include "MZRScopeButton.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

using searchtest::SearchTest;

namespace {

const std::string kExpert = "/rest/suche/experte/v1";

class AuthorSearch : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        MZRUserSettings::registerDefaultSettings(home.defaults(), {});
    }
    // The list on screen with its first page loaded.
    MZRAuthorArticlesDisplayViewController* showList(const QString& name, quint64 type)
    {
        auto* list = new MZRAuthorArticlesDisplayViewController(name, type);
        window.setRootViewController(new platform::ui::NavigationController(list));
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value. After a timeout the failure is recorded and the caller goes on with an empty
        // list.
        EXPECT_TRUE(waitFor([list] { return !list->authorArticlesDataSource()->displayData().isEmpty(); }));
        return list;
    }
    // With no request recorded the map is empty, so a lookup gives an empty string and the test's
    // comparison fails, instead of back() being called on an empty container.
    QMap<QString, QString> lastQuery() const
    {
        const auto requests = requestsTo(kExpert);
        return requests.empty() ? QMap<QString, QString>() : servicetest::queryOf(requests.back());
    }
    // A scope the bar does not have comes back as an invalid QVariant, so isValid() tells whether
    // it is offered.
    static QVariant scope(MZRAuthorArticlesDisplayViewController* list, const QString& id)
    {
        return list->contentView()->scopeView()->scopes().objectForKey(id).value_or(QVariant());
    }
};

// The name is sent as given, under the key of the search type, and percent-encoded by the
// REST client so that "&", "=", "+" and "#" stay part of the name.
TEST_F(AuthorSearch, SendsTheNameUnderTheKeyOfTheSearchTypeEncodedAsOneValue)
{
    // The first two cases send the same name under different keys, so the shop type alone must
    // pick the key. The third name has blanks at both ends and must arrive untrimmed.
    struct Case {
        MZRShopType shopType;
        QString name;
        const char* key;
        const char* otherKey;
    } cases[] = {
        {MZRShopType(9), QStringLiteral("Tom & Jerry+ #1=2"), "interpret", "autor"},
        {MZRShopType(1), QStringLiteral("Tom & Jerry+ #1=2"), "autor", "interpret"},
        {MZRShopType(6), QStringLiteral("  Anna Blume "), "autor", "interpret"},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        showList(c.name, MZRAuthorArticlesDisplayViewController::searchTypeForShopType(c.shopType));
        const auto query = lastQuery();
        EXPECT_EQ(query.value(c.key), c.name) << c.key;
        EXPECT_FALSE(query.contains(c.otherKey)) << c.key;
        EXPECT_EQ(query.value("sortierung"), "BestesErgebnis_desc");
        // One '&' joins two parameters, so n parameters need n - 1 of them; the one inside "Tom &
        // Jerry+ #1=2" must not appear among them.
        EXPECT_EQ(query.value("seite"), "1");
        // No raw separator of the name reached the query.
        EXPECT_EQ(QString::fromStdString(requestsTo(kExpert).back().query).count(u'&'), query.size() - 1) << c.key;
    }
}

TEST_F(AuthorSearch, AnotherSortEmptiesTheListAndLoadsItsFirstPageTheActiveOneSendsNothing)
{
    auto* list = showList(QStringLiteral("Autorin 5"), 0);
    // The server's active sort ("Verkaufsrang_asc" on the local backend) is not kept as the search's.
    EXPECT_EQ(MZRUserSettings().activeSortOptionIdentifierSearch(), "BestesErgebnis_desc");
    ASSERT_TRUE(scope(list, kMZRAuthorScopeSorting).isValid());
    backend.clearRequests();

    list->setSortOption(QStringLiteral("BestesErgebnis_desc"));
    settle();
    EXPECT_TRUE(requestsTo(kExpert).empty());

    list->setSortOption(QStringLiteral("Preis_asc"));
    // The old articles go within the call, before an answer is waited for. This gives the wait
    // further down its meaning: articles shown again are those of the new sort.
    EXPECT_TRUE(list->authorArticlesDataSource()->displayData().isEmpty());
    const auto preisAsc = list->activeSortOption();
    ASSERT_TRUE(preisAsc);
    EXPECT_TRUE(list->contentView()->scopeView()->scopeButton(kMZRAuthorScopeSorting)->titleForState(MZRScopeButton::Normal)
                    .startsWith(preisAsc->name()));
    ASSERT_TRUE(waitFor([list] { return !list->authorArticlesDataSource()->displayData().isEmpty(); }));
    EXPECT_EQ(lastQuery().value("sortierung"), "Preis_asc");
    EXPECT_EQ(lastQuery().value("seite"), "1");
}

TEST_F(AuthorSearch, ASortTheBootstrapLacksLeavesOutTheScopeAndAnyChoiceIsAChange)
{
    auto* list = showList(QStringLiteral("Autorin 5"), 0);
    // Set on the data source, past the list's own setter, to reach a state where the identifier
    // matches no option. The test then refreshes the scopes itself.
    list->authorArticlesDataSource()->setSortOption(QStringLiteral("Unbekannt_asc"));
    EXPECT_FALSE(list->activeSortOption());
    list->updateScopes();
    EXPECT_FALSE(scope(list, kMZRAuthorScopeSorting).isValid());
    EXPECT_TRUE(scope(list, kMZRScopeLayout).isValid());

    backend.clearRequests();
    // In the test before, this identifier sends nothing because it is the active sort. With no
    // active option the same choice counts as a change and is requested.
    list->setSortOption(QStringLiteral("BestesErgebnis_desc"));
    ASSERT_TRUE(waitFor([this] { return !requestsTo(kExpert).empty(); }));
    EXPECT_EQ(lastQuery().value("sortierung"), "BestesErgebnis_desc");
}

TEST_F(AuthorSearch, TheLayoutToggledTwiceComesBackAndTheScopeShowsItsImage)
{
    auto* list = showList(QStringLiteral("Autorin 5"), 0);
    const quint64 first = list->collectionViewLayoutMode();
    list->toggleContentLayoutAction();
    EXPECT_NE(list->collectionViewLayoutMode(), first);
    // Compared while the list is in its other mode: after the second toggle an image that was
    // never updated would match as well.
    EXPECT_TRUE(list->contentView()->scopeView()->scopeButton(kMZRScopeLayout)->currentImage() ==
                MZRUtils::iconForLayoutMode(int(list->collectionViewLayoutMode())));
    list->toggleContentLayoutAction();
    EXPECT_EQ(list->collectionViewLayoutMode(), first);
}

// The list's own last cell asks for the next page, so its footer does not spin for good.
TEST_F(AuthorSearch, ShowingTheLastCellLoadsTheNextPage)
{
    auto* list = showList(QStringLiteral("Autorin 5"), 0);
    const auto source = list->authorArticlesDataSource();
    ASSERT_TRUE(source->isMoreDataAvailable());
    const qsizetype shown = source->displayData().size();
    backend.clearRequests();
    platform::ui::CollectionView* grid = list->articleCollectionViewController()->collectionView();
    // Items count from 0, so with 20 articles shown the last is item 19. The layout pass after the
    // scroll brings its cell up, and that cell asks for the next page.
    grid->scrollToItemAtIndexPath(platform::ui::IndexPath::forItem(shown - 1, 0), platform::ui::CollectionView::ScrollPositionBottom);
    window.layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] { return source->displayData().size() > shown; }));
    EXPECT_EQ(lastQuery().value("seite"), "2");

    // A page that fails is not asked for again by the list's own last cell, made again by
    // the reload after the failure: the footer's button retries.
    backend.addFault({.path = kExpert, .count = -1, .status = 500});
    backend.clearRequests();
    const qsizetype two = source->displayData().size();
    grid->scrollToItemAtIndexPath(platform::ui::IndexPath::forItem(two - 1, 0), platform::ui::CollectionView::ScrollPositionBottom);
    window.layoutIfNeeded();
    // Both conditions count: a recorded request shows that the third page was asked for, the
    // visible button that its failure has reached the footer.
    ASSERT_TRUE(waitFor([&] { return !requestsTo(kExpert).empty() && source->loadMoreFooterView()
                                         && !source->loadMoreFooterView()->loadMoreButton()->isHidden(); }));
    // The client asks once more by itself before it reports a failure.
    const std::size_t asked = requestsTo(kExpert).size();
    // A bounded wait for a request that must not come, so its result is not used. Running out is
    // the good case, and the count below decides.
    testsupport::runUntil([&] { return requestsTo(kExpert).size() > asked; }, 500);
    EXPECT_EQ(requestsTo(kExpert).size(), asked);
    // Pages 1 and 2 were loaded before, so the failed one is 3.
    EXPECT_EQ(lastQuery().value("seite"), "3");
}

// Before the first answer the menu offers no sort; after each page it shows hits, sorts
// and the active sort.
TEST_F(AuthorSearch, TheTabletMenuFollowsEveryPageAndPinningIsTheSearchSetting)
{
    // Must come before the screen is made: authorArticlesScreen gives the wrapper with the side
    // menu on the tablet, but the plain list on the phone. It holds until the test ends.
    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    window.setFrame(QRectF(0, 0, 1024, 768));
    auto* screen = MZRAuthorArticlesDisplayViewController::authorArticlesScreen(QStringLiteral("Autorin 5"), 0);
    auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(screen);
    ASSERT_TRUE(wrapper);
    auto* container = qobject_cast<MZRAuthorArticlesSideMenuContainerViewController_iPad*>(wrapper->contentController());
    ASSERT_TRUE(container);
    MZRAuthorArticlesSideMenuTableViewController_iPad* menu = container->sideMenuTableViewController();
    EXPECT_EQ(menu->totalNumberOfArticles(), 0);
    window.setRootViewController(new platform::ui::NavigationController(screen));
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    const auto source = container->articlesController()->authorArticlesDataSource();
    ASSERT_TRUE(waitFor([&] { return menu->totalNumberOfArticles() > 0; }));
    EXPECT_EQ(quint64(menu->totalNumberOfArticles()), source->totalNumberOfItems());
    EXPECT_EQ(menu->activeSortOptionParameterValue(), "BestesErgebnis_desc");
    EXPECT_EQ(menu->sortOptions().size(), source->pagingController()->availableSortOptions().size());
    // Pinned by default.
    EXPECT_TRUE(container->isSideMenuPinned());

    // The button toggles the stored search setting and the container together. The setting is read
    // through a new MZRUserSettings object, so a value held only by the menu would not pass.
    menu->pinButtonPressed();
    EXPECT_FALSE(MZRUserSettings().iPadSettingsSearchSidepanelPinned());
    EXPECT_FALSE(container->isSideMenuPinned());
    // The pinned state changes at once, but the slider's hidden state is looked at only after the
    // clock has moved on by 0.5.
    home.clock().advance(0.5);
    settle();
    EXPECT_TRUE(container->contentView()->isOptionSliderViewHidden());
    menu->pinButtonPressed();
    EXPECT_TRUE(MZRUserSettings().iPadSettingsSearchSidepanelPinned());
    EXPECT_TRUE(container->isSideMenuPinned());

    // Outside a tab bar controller the grid leaves room below.
    EXPECT_EQ(container->articlesController()->articleCollectionViewController()->collectionViewContentInsetOffset().bottom(), 56);
}

// A first page that comes while another tab shows: back on the list, its sort and layout
// are offered (phone) and its menu counts its hits and offers its sorts (tablet).
// In a tab the tablet's panel ends on the tab bar: the insets proposed count the whole bar,
// which a tab's screens end above.
TEST_F(AuthorSearch, TheTabletPanelInATabEndsOnTheTabBar)
{
    testsupport::IdiomScope idiom(platform::Device::Idiom::Pad);
    window.setFrame(QRectF(0, 0, 1024, 768));
    auto* screen = MZRAuthorArticlesDisplayViewController::authorArticlesScreen(QStringLiteral("Autorin 5"), 0);
    auto* tabs = new platform::ui::TabBarController;
    tabs->setViewControllers({new platform::ui::NavigationController(screen)});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    settle();
    auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(screen);
    ASSERT_TRUE(wrapper);
    auto* container = qobject_cast<MZRAuthorArticlesSideMenuContainerViewController_iPad*>(wrapper->contentController());
    ASSERT_TRUE(container);
    window.layoutIfNeeded();
    MZRSideMenuContainerView_iPad* area = container->contentView();
    // mapTo() counts in the window's pixels while frames are in points, so the origin is divided
    // by the scale before the two are added below.
    const QPointF origin = area->mapTo(&window, QPoint()) / platform::Device::scale();
    EXPECT_EQ(origin.y() + area->optionSliderViewContainer()->frame().bottom(),
              768 - platform::ui::TabBarController::kTabBarHeight);
    // Takes the screen out of the window while the tablet idiom still holds, since the scope ends
    // only when the test returns.
    window.setRootViewController(nullptr);
}

TEST_F(AuthorSearch, AFirstPageThatCameWhileTheListWasAwayBringsItsOptions)
{
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "tablet" : "phone");
        std::optional<testsupport::IdiomScope> idiom;
        if (pad) {
            idiom.emplace(platform::Device::Idiom::Pad);
            window.setFrame(QRectF(0, 0, 1024, 768));
        }
        // Holding the answer back fixes the order: request open, other tab selected, answer
        // released. A quick answer could otherwise arrive while the list still shows, and the case
        // would go untested.
        backend.addFault({.path = kExpert, .hold = true});
        auto* screen = MZRAuthorArticlesDisplayViewController::authorArticlesScreen(QStringLiteral("Autorin 5"), 0);
        auto* tabs = new platform::ui::TabBarController;
        tabs->setViewControllers({new platform::ui::NavigationController(screen), new platform::ui::ViewController});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        ASSERT_TRUE(waitFor([this] { return backend.openRequestsTo(kExpert) == 1; }));
        tabs->setSelectedIndex(1);
        backend.releaseHeldRequests();
        ASSERT_TRUE(waitFor([this] { return requestsTo(kExpert).size() == 1; }));
        settle();
        tabs->setSelectedIndex(0);
        window.layoutIfNeeded();
        settle();
        if (auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(screen)) {
            auto* container = qobject_cast<MZRAuthorArticlesSideMenuContainerViewController_iPad*>(wrapper->contentController());
            ASSERT_TRUE(container);
            EXPECT_GT(container->sideMenuTableViewController()->totalNumberOfArticles(), 0);
            EXPECT_FALSE(container->sideMenuTableViewController()->sortOptions().empty());
        } else {
            auto* list = qobject_cast<MZRAuthorArticlesDisplayViewController*>(screen);
            ASSERT_TRUE(list);
            EXPECT_TRUE(scope(list, kMZRAuthorScopeSorting).isValid());
        }
        window.setRootViewController(nullptr);
        // The next pass waits for exactly one recorded request, so the phone's must be gone, and
        // its hold is removed before a new one is set.
        backend.clearFaults();
        backend.clearRequests();
    }
}

} // namespace
