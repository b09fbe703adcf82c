#include "SearchFixture.h"

#include "MZRArticleList.h"
#include "MZRCoreDataController.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseViewController.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRModalSearchContainerViewController_iPad.h"
#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRNavigationBarItems.h"
#include "MZRNavigationController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchDisplayView.h"
#include "MZRScopeButton.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRSearchHistoryTableViewController.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "foundation/NotificationCenter.h"
#include "net/OperationQueue.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/CollectionView.h"
#include "ui/PopoverPresentationController.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include "SyntheticTap.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

using platform::ui::TabBarController;
using platform::ui::ViewController;
using searchtest::SearchTest;

namespace {

const QString kCategory = QStringLiteral("filterKATEGORIEN_1");

class TabletSearch : public SearchTest {
protected:
    void SetUp() override
    {
        m_pad.emplace(platform::Device::Idiom::Pad);
        SearchTest::SetUp();
        MZRUserSettings::registerDefaultSettings(home.defaults(), {});
        MZRArticleList::resetDefaultLists();
        m_previousMove = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
            [this](TabBarController&, const QString& identifier, const QVariantMap&) {
                moves << identifier;
                return true;
            };
        m_previousHook = MZRSearchHooks::shared().modalSearchViewControllerWithTabBarController;
        MZRModalSearchNavigationController_iPad::installHook();
        MZRBaseSearchViewController_iPad::setModalSearch(nullptr);

        // A search-field tab first, the two list tabs, then plain tabs up to nine: the
        // bar shows a More entry.
        wrapper = new MZRBaseSearchViewController_iPad(new MZRBaseViewController);
        otherWrapper = new MZRBaseSearchViewController_iPad(new MZRBaseViewController);
        QList<ViewController*> tabs{new MZRNavigationController(wrapper),
                                    new MZRNavigationController(new MZRPlaceholderViewController("MZRMyListsViewController")),
                                    new MZRNavigationController(new MZRPlaceholderViewController("MZRShoppingCartViewController")),
                                    new MZRNavigationController(otherWrapper)};
        while (tabs.size() < 9)
            tabs << new MZRNavigationController(new MZRPlaceholderViewController(QStringLiteral("Tab%1").arg(tabs.size())));
        tabBar = new TabBarController;
        tabBar->setViewControllers(tabs);
        window.setFrame(QRectF(0, 0, 1024, 768));
        window.setRootViewController(tabBar);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        settle();
        modal = qobject_cast<MZRModalSearchNavigationController_iPad*>(MZRBaseSearchViewController_iPad::modalSearch());
        ASSERT_TRUE(modal);
    }
    void TearDown() override
    {
        if (modal && modal->presentingViewController())
            modal->dismissViewController();
        settle();
        window.setRootViewController(nullptr);
        MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
        MZRSearchHooks::shared().modalSearchViewControllerWithTabBarController = m_previousHook;
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier = m_previousMove;
        MZRArticleList::resetDefaultLists();
        SearchTest::TearDown();
        m_pad.reset();
    }

    void open(const QString& term, MZRBaseSearchViewController_iPad* from = nullptr)
    {
        (from ? from : wrapper)->openSearchWithInitialTerm(term);
        window.layoutIfNeeded();
        settle();
        if (!term.isEmpty()) {
            ASSERT_TRUE(waitFor([this] { return root()->isInAfterSearchNavigation(); }));
        }
    }
    // Turns the tablet four times from landscape, portrait first, and checks each size with
    // `check` once the turn has settled.
    void turnFourTimes(const std::function<void(const QSizeF&)>& check)
    {
        shoptest::OrientationScope orientation(platform::Device::Orientation::Landscape);
        for (const QSizeF size : {QSizeF(768, 1024), QSizeF(1024, 768), QSizeF(768, 1024), QSizeF(1024, 768)}) {
            SCOPED_TRACE(size.width() > size.height() ? "landscape" : "portrait");
            ASSERT_TRUE(window.rotate());
            window.layoutIfNeeded();
            settle();
            ASSERT_EQ(window.bounds().size(), size);
            check(size);
        }
    }
    bool isUp() const { return modal->presentingViewController() != nullptr; }
    MZRSearchDisplayViewController_iPad* root() const { return modal->rootSearchDisplayViewController(); }
    MZRModalSearchSideMenuTableViewController_iPad* rootMenu() const { return modal->sideMenuTableViewController(); }
    MZRModalSearchSideMenuContainerViewController_iPad* top() const
    {
        return qobject_cast<MZRModalSearchSideMenuContainerViewController_iPad*>(modal->viewControllers().last());
    }
    static MZRModalSearchSideMenuTableViewController_iPad* menuOf(MZRModalSearchSideMenuContainerViewController_iPad* level)
    {
        return qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(level->sideMenuViewController());
    }
    static MZRSearchDisplayViewController_iPad* displayOf(MZRModalSearchSideMenuContainerViewController_iPad* level)
    {
        return menuOf(level)->searchDisplayViewController();
    }
    QMap<QString, QString> lastSearch() const
    {
        const auto requests = requestsTo("/rest/suche/v1");
        return requests.empty() ? QMap<QString, QString>() : servicetest::queryOf(requests.back());
    }
    bool waitForSearch()
    {
        return waitFor([this] { return !requestsTo("/rest/suche/v1").empty(); }) && waitFor([this] {
            return root()->searchResultsViewController()->searchTaskQueue()->operationCount() == 0;
        });
    }
    // The first subcategory the root menu offers after a search.
    std::shared_ptr<MZRFilterElement> firstSubcategory() const
    {
        return rootMenu()->subcategories().value(0).value<std::shared_ptr<MZRFilterElement>>();
    }

    MZRBaseSearchViewController_iPad* wrapper = nullptr;
    MZRBaseSearchViewController_iPad* otherWrapper = nullptr;
    TabBarController* tabBar = nullptr;
    QPointer<MZRModalSearchNavigationController_iPad> modal;
    QStringList moves;

private:
    std::optional<testsupport::IdiomScope> m_pad;
    decltype(MZRNavigationBarItemTargets::moveToViewControllerWithIdentifier) m_previousMove;
    decltype(MZRSearchHooks::modalSearchViewControllerWithTabBarController) m_previousHook;
};

TEST_F(TabletSearch, TheMirroredBarCopiesTheTabsAndFollowsTheListCountsWhileOpen)
{
    const QStringList identifiers = modal->viewControllerIdentifiers();
    ASSERT_EQ(identifiers.size(), tabBar->tabBar()->items().size());
    EXPECT_EQ(identifiers.value(1), "MZRMyListsViewController");
    EXPECT_EQ(identifiers.value(2), "MZRShoppingCartViewController");
    EXPECT_EQ(identifiers.last(), kMZRMoreIdentifier);
    // Above the levels, at the bottom of the modal search.
    open(QString());
    const QRectF bar = modal->tabBar()->frame();
    EXPECT_EQ(bar.bottom(), modal->view()->bounds().height());
    EXPECT_EQ(bar.width(), modal->view()->bounds().width());

    MZRArticleList::defaultWishlist().addArticle(MZRShopArticle::createWithArticleId(4711, {}, {}, QStringLiteral("A")));
    MZRArticleList::defaultWishlist().addArticle(MZRShopArticle::createWithArticleId(4712, {}, {}, QStringLiteral("B")));
    EXPECT_EQ(modal->tabBar()->items().at(1)->badgeValue(), "2");
    MZRArticleList::defaultWishlist().removeAllArticles();
    EXPECT_TRUE(modal->tabBar()->items().at(1)->badgeValue().isEmpty());
    // A list whose tab is not in the bar changes nothing.
    modal->updateTabItemBadgeWithIdentifier(QStringLiteral("MZRNotATab"), 3);
    for (const auto* item : modal->tabBar()->items())
        EXPECT_TRUE(item->badgeValue().isEmpty());
}

TEST_F(TabletSearch, ATabOrTheBarcodeRowClosesTheSearchAndNamesTheTab)
{
    struct Case {
        const char* name;
        int item; // -1: the barcode row
        QString move;
    } cases[] = {
        {"a tab", 2, QStringLiteral("MZRShoppingCartViewController")},
        {"the barcode row", -1, QStringLiteral("MZRCodeScannerViewController")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moves.clear();
        open(QString());
        ASSERT_TRUE(isUp());
        if (c.item >= 0)
            Q_EMIT modal->tabBar()->itemTapped(modal->tabBar()->items().at(c.item));
        else
            root()->searchHistoryTableViewControllerDidSelectBarcodeScannerButton(*root()->searchHistoryTableViewController());
        EXPECT_FALSE(isUp());
        EXPECT_EQ(moves, QStringList{c.move});
    }
    // More selects the tab bar's More list.
    open(QString());
    Q_EMIT modal->tabBar()->itemTapped(modal->tabBar()->items().last());
    EXPECT_FALSE(isUp());
    EXPECT_EQ(tabBar->selectedViewController(), tabBar->moreNavigationController());
}

TEST_F(TabletSearch, AGoToTheAppDoesNotOfferLeavesTheSearchOpen)
{
    open(QString());
    MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier = nullptr;
    EXPECT_FALSE(modal->moveToViewControllerWithIdentifier(QStringLiteral("MZRMyListsViewController"), {}));
    EXPECT_TRUE(isUp());
    MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
        [this](TabBarController&, const QString& identifier, const QVariantMap& values) {
            moves << identifier + values.value("initialTab").toString();
            return true;
        };
    EXPECT_TRUE(modal->moveToViewControllerWithIdentifier(QStringLiteral("MZRMyListsViewController"),
                                                         {{"initialTab", "wishlist"}}));
    EXPECT_FALSE(isUp());
    EXPECT_EQ(moves, QStringList{"MZRMyListsViewControllerwishlist"});
}

// Each row: what the user does after a search for "Sommer" and where the search stands then.
TEST_F(TabletSearch, LevelsComeAndGoWithSubcategoriesNewSearchesAndMainCategories)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    ASSERT_TRUE(firstSubcategory());

    // A subcategory pushes a level: the root's options plus its own parameter.
    const auto sub = firstSubcategory();
    rootMenu()->didSelectRowAtIndexPath(*rootMenu()->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2);
    EXPECT_TRUE(top()->isDisplayingSearchSubcategory());
    EXPECT_EQ(top()->title(), sub->name());
    EXPECT_EQ(displayOf(top())->selectedSearchOptions().value(sub->parameterName()).toString(), sub->parameterValue());
    EXPECT_EQ(displayOf(top())->selectedSearchOptions().value("sortierung"), root()->selectedSearchOptions().value("sortierung"));
    ASSERT_TRUE(waitFor([this, sub] { return lastSearch().value(sub->parameterName()) == sub->parameterValue(); }));
    EXPECT_EQ(lastSearch().value("suchbegriff"), "Sommer");
    // The level's panel is pinned as the root's: its grid stands right of it.
    EXPECT_TRUE(top()->contentView()->isOptionSliderViewPinned());
    window.layoutIfNeeded();
    settle();
    MZRShopArticleCollectionViewController* levelGrid =
        displayOf(top())->searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController();
    EXPECT_EQ(levelGrid->view()->mapTo(window.rootViewController()->view()->window(), QPoint(0, 0)).x(), 250);
    EXPECT_EQ(levelGrid->collectionView()->bounds().width(), 1024 - 250);
    // Screens in the modal search have no tab bar controller and leave 49 points below.
    EXPECT_FALSE(top()->tabBarController());
    EXPECT_TRUE(MZRUtils::isViewControllerInSearch(top()));
    EXPECT_EQ(mzr_proposedViewContentInsets(top()).bottom(), 49);

    // Unpinning on a level unpins every level and is stored for the next opening.
    menuOf(top())->pinButtonPressed();
    for (ViewController* screen : modal->viewControllers()) {
        auto* level = qobject_cast<MZRModalSearchSideMenuContainerViewController_iPad*>(screen);
        EXPECT_FALSE(level->contentView()->isOptionSliderViewPinned());
        EXPECT_FALSE(menuOf(level)->pinButton()->isSelected());
    }
    EXPECT_FALSE(MZRUserSettings().iPadSettingsSearchSidepanelPinned());

    // A new search from the level: the root, an empty bar and the history, no filter left.
    top()->initiateNewSearch();
    EXPECT_EQ(modal->viewControllers().size(), 1);
    EXPECT_TRUE(root()->searchText().isEmpty());
    EXPECT_TRUE(root()->isShowingSearchHistory());
    for (const QString& key : root()->selectedSearchOptions().keys())
        EXPECT_FALSE(key.startsWith("filter")) << key.toStdString();
    EXPECT_FALSE(rootMenu()->isInAfterSearchNavigation());
}

// A main category a search for any offers as a subcategory opens a level of that main
// category: its menu ticks it, a filter chosen there stays on the level with it, and no
// level's page asks for the category "any".
// A screen pushed over the search-field tab (the graph's scanner, say) asks for the shop's
// search: the wrapper below it opens the modal search over the window, which searches at
// once, instead of inside its own view out of sight.
TEST_F(TabletSearch, TheSearchOpensOverAScreenPushedAboveTheWrapper)
{
    wrapper->navigationController()->pushViewController(new MZRBaseViewController, false);
    settle();
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(isUp());
    EXPECT_EQ(modal->view()->window(), &window);
    EXPECT_TRUE(modal->view()->isVisible());
    EXPECT_TRUE(waitForSearch());
    EXPECT_EQ(lastSearch().value("suchbegriff"), "Sommer");
}

// The one modal search of the app outlives a pushed screen that presented it and went (a
// link that goes to its tab pops it): every search field still opens it.
TEST_F(TabletSearch, TheSearchOutlivesAPushedScreenThatOpenedItAndWent)
{
    auto* pushed = new MZRBaseSearchViewController_iPad(new MZRBaseViewController);
    wrapper->navigationController()->pushViewController(pushed, false);
    settle();
    open(QStringLiteral("Sommer"), pushed);
    ASSERT_TRUE(isUp());
    QPointer<MZRModalSearchNavigationController_iPad> kept = modal;

    wrapper->navigationController()->popToRootViewController(false);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(isUp());
    open(QStringLiteral("Winter"));
    EXPECT_TRUE(isUp());
    EXPECT_EQ(modal->view()->window(), &window);
}

TEST_F(TabletSearch, AFilterChosenOnALevelOfAMainCategoryStaysOnThatLevel)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    const auto sub = firstSubcategory();
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->parameterName(), kCategory);
    rootMenu()->didSelectRowAtIndexPath(*rootMenu()->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2);
    ASSERT_TRUE(waitFor([this, sub] { return lastSearch().value(kCategory) == sub->parameterValue(); }));
    EXPECT_EQ(displayOf(top())->currentCategoryFilterID(), sub->parameterValue());

    QHash<QString, QString> chosen = menuOf(top())->currentFilterOptions();
    chosen.insert(kCategory, sub->parameterValue());
    chosen.insert(QStringLiteral("filterPREIS"), QStringLiteral("0-10"));
    backend.clearRequests();
    modal->didChangeFilterOptions(*menuOf(top()), chosen);
    settle();
    EXPECT_EQ(modal->viewControllers().size(), 2) << "still on the level";
    ASSERT_TRUE(waitFor([this] { return !lastSearch().isEmpty(); }));
    EXPECT_EQ(lastSearch().value(kCategory), sub->parameterValue());
    EXPECT_EQ(lastSearch().value(QStringLiteral("filterPREIS")), QStringLiteral("0-10"));

    // A deeper subcategory of the level: its level starts from the root's options, whose
    // main category is "any".
    ASSERT_TRUE(waitFor([this] { return !menuOf(top())->subcategories().isEmpty(); }));
    const auto deeper = menuOf(top())->subcategories().value(0).value<std::shared_ptr<MZRFilterElement>>();
    ASSERT_TRUE(deeper);
    ASSERT_NE(deeper->parameterName(), kCategory);
    backend.clearRequests();
    menuOf(top())->didSelectRowAtIndexPath(*menuOf(top())->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 3);
    ASSERT_TRUE(waitFor([this, deeper] { return lastSearch().value(deeper->parameterName()) == deeper->parameterValue(); }));
    EXPECT_FALSE(lastSearch().contains(kCategory)) << lastSearch().value(kCategory).toStdString();
}

TEST_F(TabletSearch, AMainCategoryFromALevelSearchesAtTheRootAndResetAllGoesBackToAny)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    rootMenu()->didSelectRowAtIndexPath(*rootMenu()->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2);
    backend.clearRequests();

    // "filterKATEGORIEN_1" is the key the side menu reports a main category under.
    modal->didChangeFilterOptions(*menuOf(top()), QHash<QString, QString>{{kCategory, QStringLiteral("815")}});
    EXPECT_EQ(modal->viewControllers().size(), 1);
    ASSERT_TRUE(waitFor([this] { return lastSearch().value(kCategory) == "815"; }));
    EXPECT_EQ(root()->currentCategoryFilterID(), "815");
    ASSERT_TRUE(waitForSearch());

    const auto offersFormats = [this] {
        for (const auto& filter : rootMenu()->filters())
            if (filter && filter->parameterName() == "filterFORMAT")
                return true;
        return false;
    };
    modal->didChangeFilterOptions(*rootMenu(), QHash<QString, QString>{{kCategory, QStringLiteral("1002")}});
    ASSERT_TRUE(waitFor([this] { return lastSearch().value(kCategory) == "1002"; }));
    ASSERT_TRUE(waitForSearch());
    EXPECT_FALSE(offersFormats()) << "1002 hides the formats";

    backend.clearRequests();
    rootMenu()->resetButtonPressed();
    EXPECT_EQ(root()->currentCategoryFilterID(), "any");
    const auto firstPages = [this] {
        std::vector<QMap<QString, QString>> pages;
        for (const auto& request : requestsTo("/rest/suche/v1"))
            if (servicetest::queryOf(request).value("seite") == "1")
                pages.push_back(servicetest::queryOf(request));
        return pages;
    };
    ASSERT_TRUE(waitFor([&firstPages] { return !firstPages().empty(); }));
    for (const auto& query : firstPages())
        for (const QString& key : query.keys())
            EXPECT_FALSE(key.startsWith("filter") && key != "filterMANDANTEN") << key.toStdString();
    ASSERT_TRUE(waitForSearch());
    EXPECT_TRUE(offersFormats()) << "any main category hides nothing";
}

// A further page that fails updates the menu from the answer it has: its subcategories stay.
TEST_F(TabletSearch, AFailedFurtherPageKeepsTheMenusSubcategories)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    const auto names = [this] {
        QStringList shown;
        for (const QVariant& element : rootMenu()->subcategories())
            shown << element.value<std::shared_ptr<MZRFilterElement>>()->name();
        return shown;
    };
    const QStringList before = names();
    ASSERT_FALSE(before.isEmpty());
    backend.addFault({.path = "/rest/suche/v1", .count = -1, .status = 500});
    auto source = root()->searchResultsViewController()->searchDataSource();
    source->loadMore();
    ASSERT_TRUE(waitFor([&] { return !source->isLoadingMore(); }));
    settle();
    EXPECT_EQ(names(), before);
}

// A search that fails after one that found something offers the main categories, and so
// does every refresh of the menu after it: searching again, or another main category.
TEST_F(TabletSearch, AFailedSearchKeepsTheMainCategoriesInTheMenuThroughTheNextRefresh)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    const QString title = platform::localizedString(QStringLiteral("search_option_categories_title"));
    const auto offered = [this, &title] {
        QStringList names;
        for (const auto& filter : rootMenu()->filters())
            if (filter->name() == title)
                for (const auto& element : filter->elements())
                    names << element->name();
        return names;
    };
    const QStringList mainCategories = offered();
    ASSERT_GT(mainCategories.size(), 2);
    // A failure the pipeline does not send again, so that no resend delay has to pass.
    backend.addFault({.path = "/rest/suche/v1", .count = -1, .status = 404});
    const auto search = [this](const QString& term) {
        root()->searchBar()->setText(term);
        root()->searchBarSearchButtonClicked(*root()->searchBar());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"failed search", [&search] { search(QStringLiteral("Winter")); }},
        {"searched again", [&search] { search(QStringLiteral("Herbst")); }},
        {"another main category",
         [this] { root()->filterOptionsChanged(QHash<QString, QString>{{kCategory, QStringLiteral("any")}}); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        backend.clearRequests();
        step();
        ASSERT_TRUE(waitForSearch());
        settle();
        EXPECT_EQ(offered(), mainCategories);
    }
}

TEST_F(TabletSearch, OpeningFromAnotherTabPopsTheLevelsLeftAndStartsUnpinnedAfterAnUnpin)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    rootMenu()->didSelectRowAtIndexPath(*rootMenu()->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    menuOf(top())->pinButtonPressed();
    top()->cancelSearch();
    EXPECT_FALSE(isUp());

    tabBar->setSelectedIndex(3);
    settle();
    open(QString(), otherWrapper);
    EXPECT_TRUE(isUp());
    EXPECT_EQ(modal->viewControllers().size(), 1);
    EXPECT_FALSE(modal->sideMenuContainerController()->contentView()->isOptionSliderViewPinned());
    EXPECT_FALSE(rootMenu()->pinButton()->isSelected());
}

// A search asked for from a screen pushed inside the open search (the graph's shop search)
// goes back to the root and searches the term there.
// A pin changed on a list opened inside the search (an author's) is taken by the level's
// panel when the level shows again, as by its menu's button.
TEST_F(TabletSearch, APinChangedInsideTheSearchIsTakenByTheLevelWhenItShowsAgain)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned);
        modal->pushViewController(new platform::ui::ViewController, false);
        settle();
        MZRUserSettings().setIPadSettingsSearchSidepanelPinned(pinned);
        modal->popViewController(false);
        window.layoutIfNeeded();
        settle();
        EXPECT_EQ(rootMenu()->pinButton()->isSelected(), pinned);
        EXPECT_EQ(top()->isSideMenuPinned(), pinned);
        home.clock().advance(1.0); // the panel's slide ends
    }
}

TEST_F(TabletSearch, ATermAskedForFromAScreenInsideTheOpenSearchIsSearchedAtItsRoot)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    modal->pushViewController(new platform::ui::ViewController, false);
    settle();
    backend.clearRequests();

    wrapper->openSearchWithInitialTerm(QStringLiteral("Fjord"));
    window.layoutIfNeeded();
    ASSERT_TRUE(waitForSearch());
    EXPECT_TRUE(isUp());
    EXPECT_EQ(modal->viewControllers().size(), 1);
    EXPECT_EQ(root()->searchText(), QStringLiteral("Fjord"));
    EXPECT_EQ(lastSearch().value(QStringLiteral("suchbegriff")), QStringLiteral("Fjord"));
}

// A fresh home: pinned, refine closed, subcategories open; the category list before a
// search cannot close and shows no reset and no hit count.
TEST_F(TabletSearch, BeforeASearchTheMenuListsTheMainCategoriesWithAMovingCheckmark)
{
    open(QString());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    EXPECT_TRUE(modal->sideMenuContainerController()->contentView()->isOptionSliderViewPinned());
    EXPECT_FALSE(menu->isInAfterSearchNavigation());
    EXPECT_FALSE(menu->sectionEnabledStates().value(0));
    EXPECT_TRUE(menu->hitsLabel()->isHidden());
    EXPECT_FALSE(menu->viewForFooterInSection(*menu->tableView(), 0));
    const auto categories = menu->preselectionCategories();
    ASSERT_GE(categories.size(), 3u);
    EXPECT_EQ(categories.front()->parameterValue(), "any");
    EXPECT_EQ(menu->activePreselectionCategory(), categories.front());
    // The search starts at the bootstrap's first sort.
    EXPECT_EQ(root()->selectedSearchOptions().value("sortierung"), "BestesErgebnis_desc");

    // A tap moves the checkmark; with an empty bar nothing is searched, twice.
    for (int round = 0; round < 2; ++round) {
        menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(2, 0));
        EXPECT_EQ(menu->activePreselectionCategory(), categories.at(2));
        EXPECT_EQ(root()->selectedSearchOptions().value(kCategory).toString(), categories.at(2)->parameterValue());
    }
    auto* marked = qobject_cast<MZRBaseTableViewCell*>(menu->tableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(2, 0)));
    auto* unmarked = qobject_cast<MZRBaseTableViewCell*>(menu->tableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(marked && unmarked);
    EXPECT_EQ(marked->cellAccessory(), MZRBaseTableViewCell::Checkmark);
    EXPECT_EQ(unmarked->cellAccessory(), MZRBaseTableViewCell::None);
    settle();
    EXPECT_TRUE(requestsTo("/rest/suche/v1").empty());

    // With a term, the marked category again is searched again.
    root()->setSearchText(QStringLiteral("Sommer"));
    menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(waitFor([this, &categories] { return lastSearch().value(kCategory) == categories.at(2)->parameterValue(); }));
}

TEST_F(TabletSearch, OpeningTheRefineSectionOutlivesTheNextSearchAndARestart)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    EXPECT_FALSE(menu->sectionExpandedStates().value(0));
    EXPECT_TRUE(menu->sectionExpandedStates().value(1));
    MZRWebShopSideMenuTableViewSectionHeaderView header;
    header.setSection(0);
    header.setSectionPresented(true);
    menu->sectionHeaderViewTapped(header);
    EXPECT_TRUE(MZRUserSettings().iPadSettingsSearchSidepanelFilterOpen());
    root()->sortOptionChanged(QStringLiteral("Preis_asc"));
    EXPECT_EQ(MZRUserSettings().activeSortOptionIdentifierSearch(), "Preis_asc");
    ASSERT_TRUE(waitFor([this] { return lastSearch().value("sortierung") == "Preis_asc"; }));
    ASSERT_TRUE(waitForSearch());
    EXPECT_TRUE(menu->sectionExpandedStates().value(0));
    // Another settings object reads the same store, as a restart would.
    EXPECT_TRUE(MZRUserSettings().iPadSettingsSearchSidepanelFilterOpen());
}

// A term handed to the search from outside (the graph, the inspiration page) is a new
// search: the main category and filters chosen in the search before do not narrow it, nor
// a main category tapped in an opening with an empty field.
TEST_F(TabletSearch, ATermHandedToAnOpeningIsNotNarrowedByTheSearchBefore)
{
    for (const bool overResults : {true, false}) {
        if (overResults) {
            open(QStringLiteral("Sommer"));
            ASSERT_TRUE(waitForSearch());
            root()->filterOptionsChanged(QHash<QString, QString>{{QStringLiteral("filterPREIS"), QStringLiteral("0-10")}});
            ASSERT_TRUE(waitFor([this] { return lastSearch().value("filterPREIS") == "0-10"; }));
            ASSERT_TRUE(waitForSearch());
        } else {
            open(QString());
            const QVariantList mainCategories = root()->searchOptions().value(kCategory).toList();
            ASSERT_GE(mainCategories.size(), 2);
            const QString mainCategory = mainCategories.last().toString();
            modal->didChangeMainCategoryFilter(mainCategory);
            settle();
            ASSERT_EQ(root()->selectedSearchOptions().value(kCategory), mainCategory);
        }
        modal->dismissViewController();
        settle();
        ASSERT_FALSE(isUp());

        backend.clearRequests();
        open(QStringLiteral("Fjord"));
        ASSERT_TRUE(waitFor([this] { return lastSearch().value("suchbegriff") == "Fjord"; })) << overResults;
        EXPECT_FALSE(lastSearch().contains("filterPREIS")) << overResults;
        EXPECT_FALSE(lastSearch().contains(kCategory)) << overResults;
        ASSERT_TRUE(waitForSearch());
        modal->dismissViewController();
        settle();
    }
}

// Each level names the sort its own list was searched with, not the one another level's
// search stored last.
TEST_F(TabletSearch, EachLevelNamesTheSortOfItsOwnList)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    MZRUserSettings().setActiveSortOptionIdentifierSearch("Preis_asc");
    rootMenu()->reloadData();
    ASSERT_TRUE(rootMenu()->activeSortOption());
    EXPECT_EQ(rootMenu()->activeSortOption()->parameterValue(), "BestesErgebnis_desc");
    EXPECT_TRUE(rootMenu()->sortOptionsButton()->currentTitle().startsWith("Relevanz"));
    root()->sortOptionChanged(QStringLiteral("Preis_asc"));
    EXPECT_EQ(rootMenu()->activeSortOption()->parameterValue(), "Preis_asc") << "chosen, before its answer";
    ASSERT_TRUE(waitFor([this] { return lastSearch().value("sortierung") == "Preis_asc"; }));
}

// A section opened on a pushed level is open on the level below when it shows again, with
// its rows; closing it there keeps its rows aside, not an empty section.
TEST_F(TabletSearch, ASectionOpenedOnAPushedLevelShowsItsRowsOnTheLevelBelow)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    ASSERT_TRUE(firstSubcategory());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    ASSERT_FALSE(menu->sectionExpandedStates().value(0));
    ASSERT_FALSE(menu->isSectionEmpty(0)) << "the search has filters";
    menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2);
    ASSERT_TRUE(waitForSearch());
    MZRWebShopSideMenuTableViewSectionHeaderView header;
    header.setSection(0);
    header.setSectionPresented(true);
    menuOf(top())->sectionHeaderViewTapped(header);
    ASSERT_TRUE(MZRUserSettings().iPadSettingsSearchSidepanelFilterOpen());

    modal->popViewController(false);
    settle();
    EXPECT_TRUE(menu->sectionExpandedStates().value(0));
    EXPECT_GT(menu->tableView()->numberOfRowsInSection(0), 0) << "open, with its rows";
    header.setSectionPresented(false); // as the header's own tap turns it
    menu->sectionHeaderViewTapped(header);
    EXPECT_FALSE(menu->sectionExpandedStates().value(0));
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(menu->isSectionEmpty(0)) << "closed, its rows set aside";
}

// A filter chosen in the menu greys it until the answer; a field emptied meanwhile shows the
// main categories, which the late answer no longer refreshes: they take taps again.
TEST_F(TabletSearch, EmptyingTheFieldDuringAFilterSearchLeavesTheMainCategoriesTappable)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    settle();
    backend.addFault({.path = "/rest/suche/v1", .hold = true});
    rootMenu()->setEnabled(false); // as the filter picker does
    modal->didChangeFilterOptions(*rootMenu(), QHash<QString, QString>{{QStringLiteral("filterPREIS"), QStringLiteral("0-10")}});
    ASSERT_TRUE(waitFor([this] { return backend.openRequestsTo("/rest/suche/v1") == 1; }));
    root()->searchBar()->setText(QString());
    root()->searchBarTextDidChange(*root()->searchBar(), QString());
    backend.releaseHeldRequests();
    settle();
    ASSERT_FALSE(root()->isInAfterSearchNavigation());
    EXPECT_TRUE(rootMenu()->tableView()->isUserInteractionEnabled());
}

// A subcategory level makes a search field it never shows: it goes with its level.
TEST_F(TabletSearch, APoppedLevelTakesItsHiddenFieldAlong)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    ASSERT_TRUE(firstSubcategory());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(0, 1));
    settle();
    ASSERT_EQ(modal->viewControllers().size(), 2);
    ASSERT_TRUE(waitForSearch());
    const QPointer<QWidget> field = top()->searchBar();
    ASSERT_FALSE(field.isNull());
    modal->popViewController(false);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(field.isNull());
}

// A pin asked for while the panel slides out is refused by the panel: the button and the
// setting stay as the panel is.
TEST_F(TabletSearch, ARefusedPinLeavesTheSettingAndButtonsAsThePanelIs)
{
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    ASSERT_TRUE(top()->contentView()->isOptionSliderViewPinned());
    menu->pinButtonPressed();
    ASSERT_FALSE(top()->contentView()->isOptionSliderViewPinned());
    ASSERT_TRUE(top()->contentView()->isAnimationRunning()) << "the panel slides out";
    menu->pinButtonPressed();
    EXPECT_FALSE(top()->contentView()->isOptionSliderViewPinned());
    EXPECT_FALSE(menu->pinButton()->isSelected());
    EXPECT_FALSE(MZRUserSettings().iPadSettingsSearchSidepanelPinned());
}

TEST_F(TabletSearch, TheMenuMakesRoomForAKeyboardAndGivesItBackWhenItHides)
{
    open(QString());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::ui::UIKeyboardDidShowNotification, nullptr,
                {{platform::ui::UIKeyboardFrameEndUserInfoKey, QRectF(0, 468, 1024, 300)}});
    menu->view()->layoutIfNeeded();
    menu->tableView()->layoutIfNeeded();
    EXPECT_EQ(menu->tableView()->contentInset().bottom(), 300);
    center.post(platform::ui::UIKeyboardDidHideNotification, nullptr, {});
    menu->tableView()->layoutIfNeeded();
    EXPECT_EQ(menu->tableView()->contentInset().bottom(), 49);
}

TEST_F(TabletSearch, TheDisplayCentresTheHistoryAndKeepsTheGridAboveTheBarOverRotations)
{
    open(QString());
    MZRSearchDisplayViewController_iPad* display = root();
    const QRectF column = display->searchHistoryTableViewController()->view()->frame();
    const QRectF area = display->contentView()->historyViewContainer()->frame();
    EXPECT_EQ(column.width(), 426);
    EXPECT_NEAR(column.center().x(), area.width() / 2, 1);

    modal->cancel();
    open(QStringLiteral("Sommer"));
    ASSERT_TRUE(waitForSearch());
    MZRShopArticleCollectionViewController* grid =
        display->searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController();
    const double own = mzr_proposedViewContentInsets(grid).bottom();
    for (int turn = 0; turn < 3; ++turn) {
        shoptest::OrientationScope landscape(turn % 2 ? platform::Device::Orientation::Portrait : platform::Device::Orientation::Landscape);
        window.setFrame(turn % 2 ? QRectF(0, 0, 768, 1024) : QRectF(0, 0, 1024, 768));
        window.layoutIfNeeded();
        settle();
        EXPECT_EQ(grid->collectionView()->contentInset().bottom(), mzr_proposedViewContentInsets(grid).bottom() + 49);
    }
    EXPECT_EQ(mzr_proposedViewContentInsets(grid).bottom(), own);
}

// The search's own copy of the tab bar was placed at each resize and then moved again by
// its autoresizing: after two turns it stood 256 points up, too wide for its last tabs.
TEST_F(TabletSearch, BothTabBarsKeepToTheBottomEdgeOverTurnsMadeWhileTheSearchIsUp)
{
    open(QStringLiteral("Sommer"));
    const double height = TabBarController::kTabBarHeight;
    turnFourTimes([&](const QSizeF& size) {
        EXPECT_EQ(modal->tabBar()->frame(), QRectF(0, size.height() - height, size.width(), height));
        EXPECT_EQ(tabBar->tabBar()->frame(), QRectF(0, size.height() - height, size.width(), height));
    });
    modal->cancel();
    settle();
    EXPECT_EQ(tabBar->tabBar()->frame(), QRectF(0, 768 - height, 1024, height));
}

// The field took its new width after the turn had laid the bar out, and kept that
// layout's origin: in portrait it ended mid-bar, back in landscape past the right edge.
TEST_F(TabletSearch, TheSearchFieldEndsAtTheBarsRightEdgeOverTurnsMadeWhileTheSearchIsUp)
{
    open(QStringLiteral("Sommer"));
    platform::ui::SearchBar* field = top()->searchBar();
    const double margin = platform::ui::NavigationBar::kCustomViewMargin;
    turnFourTimes([&](const QSizeF& size) {
        const platform::ui::View* bar = field->superview();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->bounds().width(), size.width());
        EXPECT_EQ(field->frame().width(), size.width() > size.height() ? 300 : 200);
        EXPECT_EQ(field->frame().right(), size.width() - margin);
    });
}

// The modal search is kept while closed and hears of no turn then: its field takes the
// window's width when it comes up again.
TEST_F(TabletSearch, TheSearchFieldFitsTurnsMadeWhileTheSearchWasClosed)
{
    const double margin = platform::ui::NavigationBar::kCustomViewMargin;
    turnFourTimes([&](const QSizeF& size) {
        open(QStringLiteral("Sommer"));
        platform::ui::SearchBar* field = top()->searchBar();
        EXPECT_EQ(field->frame().width(), size.width() > size.height() ? 300 : 200);
        EXPECT_EQ(field->frame().right(), size.width() - margin);
        modal->cancel();
        settle();
    });
}

TEST_F(TabletSearch, WithoutHitsTheMenuOffersOnlyTheMainCategoriesAndAnyDropsAFilter)
{
    open(QStringLiteral("nichts"));
    ASSERT_TRUE(waitForSearch());
    MZRModalSearchSideMenuTableViewController_iPad* menu = rootMenu();
    ASSERT_EQ(menu->filters().size(), 1u);
    const auto group = menu->filters().front();
    EXPECT_EQ(group->parameterName(), kCategory);
    const auto active = group->activeElements();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.front()->parameterValue(), "any");
    EXPECT_TRUE(menu->subcategories().isEmpty());

    // The same main category: the filters are replaced by the dictionary, "any" drops one.
    root()->selectedSearchOptions().insert(QStringLiteral("filterPREIS"), QStringLiteral("0-10"));
    backend.clearRequests();
    root()->filterOptionsChanged(QHash<QString, QString>{{kCategory, QStringLiteral("any")},
                                                         {QStringLiteral("filterSPRACHE"), QStringLiteral("de")},
                                                         {QStringLiteral("filterFORMAT"), QStringLiteral("any")}});
    ASSERT_TRUE(waitFor([this] { return !requestsTo("/rest/suche/v1").empty(); }));
    EXPECT_EQ(lastSearch().value("filterSPRACHE"), "de");
    EXPECT_FALSE(lastSearch().contains("filterPREIS"));
    EXPECT_FALSE(lastSearch().contains("filterFORMAT"));
    EXPECT_FALSE(lastSearch().contains(kCategory));
}

// The menu's groups and categories live in the shared object store: each answer's update
// deletes what the one before made there (the subcategories taken out of the answer's group,
// the group made when nothing was found), so searching again does not fill it up.
TEST_F(TabletSearch, SearchingAgainLeavesNoMoreGroupsOrCategoriesInTheStore)
{
    const auto* store = MZRCoreDataController::defaultController().defaultManagedObjectContext();
    ASSERT_TRUE(store);
    const auto stored = [store] {
        return std::pair(store->countForEntityForName(QStringLiteral("MZRFilter")),
                         store->countForEntityForName(QStringLiteral("MZRFilterElement")));
    };
    for (const QString& term : {QStringLiteral("nichts"), QStringLiteral("Sommer")}) {
        SCOPED_TRACE(term.toStdString());
        open(term);
        ASSERT_TRUE(waitForSearch());
        settle();
        const auto once = stored();
        backend.clearRequests();
        root()->filterOptionsChanged(QHash<QString, QString>{{QStringLiteral("filterSPRACHE"), QStringLiteral("de")}});
        ASSERT_TRUE(waitForSearch());
        settle();
        EXPECT_EQ(stored(), once);
    }
}

TEST_F(TabletSearch, TheModalSearchIsKnownByItsClassNameAndTheBarTakesTheFocusOncePerOpening)
{
    EXPECT_TRUE(modal->inherits("MZRModalSearchNavigationController_iPad"));
    open(QString());
    EXPECT_TRUE(root()->searchBar()->isEditing());
    EXPECT_FALSE(root()->searchBarShouldBecomeFirstResponder());
    // Screens pushed from the results show "menu_search" as their back title.
    root()->setSearchText(QStringLiteral("Sommer"));
    root()->beginSearchWithSearchText(QStringLiteral("Sommer"), false);
    ASSERT_TRUE(modal->topViewController()->navigationItem()->backBarButtonItem());
    EXPECT_EQ(modal->topViewController()->navigationItem()->backBarButtonItem()->title(),
              platform::localizedString(QStringLiteral("menu_search")));
}

// A screen whose text field has the keyboard, as the login form or the pager's page has.
class EditingScreen : public MZRBaseViewController {
public:
    platform::ui::TextField* field = nullptr;

protected:
    void viewDidLoad() override
    {
        MZRBaseViewController::viewDidLoad();
        field = new platform::ui::TextField(QRectF(20, 100, 300, 40));
        view()->addSubview(field);
    }
};

// Qt hands the focus of a widget that hides on to the next one in the window, as if Tab
// were pressed; the tablet's search field took that for the user's tap and opened the
// search over a pushed screen and after a closed login sheet.
TEST_F(TabletSearch, OnlyATapOnTheFieldOpensTheSearchNotTheFocusOfAScreenThatGoes)
{
    auto* navigation = qobject_cast<MZRNavigationController*>(wrapper->navigationController());
    ASSERT_TRUE(navigation);
    // An opening refused because a sheet is still up leaves the search asked to take the
    // keyboard: that counts as an opening too.
    const auto opened = [this] { return isUp() || modal->searchBarShouldBecomeFirstResponder(); };
    const auto pushEditing = [&] {
        auto* editing = new EditingScreen;
        navigation->pushViewController(editing, false);
        settle();
        EXPECT_TRUE(editing->field->becomeFirstResponder());
    };

    // The pager pushes the graph over its page.
    pushEditing();
    navigation->pushViewController(new MZRBaseSearchViewController_iPad(new MZRBaseViewController), false);
    window.layoutIfNeeded();
    settle();
    EXPECT_FALSE(opened()) << "pushing over a field with the keyboard";

    // The login form pops itself after a login.
    navigation->popToRootViewController(false);
    settle();
    pushEditing();
    navigation->popViewController(true);
    window.layoutIfNeeded();
    settle();
    EXPECT_FALSE(opened()) << "popping a field with the keyboard";

    // The login sheet closes after a login.
    auto* sheet = new EditingScreen;
    wrapper->presentViewController(new MZRNavigationController(sheet));
    settle();
    ASSERT_TRUE(sheet->field->becomeFirstResponder());
    wrapper->dismissViewController();
    window.layoutIfNeeded();
    settle();
    EXPECT_FALSE(opened()) << "closing a sheet with the keyboard";

    testsupport::tap(wrapper->searchBar());
    settle();
    EXPECT_TRUE(isUp());
}

// Without an anchor the suggestions' popover covered the whole window.
TEST_F(TabletSearch, SuggestionsShowUnderTheFieldNotOverTheWindow)
{
    open(QString());
    root()->searchBar()->setText(QStringLiteral("Som"));
    root()->showAutoSuggest();
    MZRSearchAutoSuggestTableViewController* list = root()->autoSuggestTableViewController();
    ASSERT_TRUE(list->presentingViewController());
    EXPECT_EQ(list->popoverPresentationController()->sourceView(), root()->searchBar());
    EXPECT_LT(list->view()->frame().width(), window.bounds().width() / 2);
    root()->hideAutoSuggest();
}

} // namespace
