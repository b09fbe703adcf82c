#include "SearchFixture.h"

#include "MZRArticleList.h"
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
#include "ui/CollectionView.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"

using platform::ui::TabBarController;
using platform::ui::ViewController;
using searchtest::SearchTest;

namespace {

const QString kCategory = QStringLiteral("filterKATEGORIEN_1");

class TabletSearch : public SearchTest {
protected:
    void SetUp() override
    {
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

} // namespace
