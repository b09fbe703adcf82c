/*
 * Checks that a search opened while another tab is selected lands on the search tab, wherever that
 * tab sits in the tab bar. The fixture points the shared search hooks at its own tab bar and at a
 * history file in its home, and one helper does the checking for both tests. The tests differ in
 * the tab order that is set before the tab bar is shown. The requests recorded by the backend tell
 * which terms were searched and how often.
 */
#include "AppTestFixture.h"

#include "MZRConfiguration.h"
#include "MZRNavigationBarItems.h"
#include "MZRSearchDisplayController.h"
#include "MZRSearchDisplayViewController.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRSearchViewController.h"
#include "MZRUserSettings.h"

#include "net/OperationQueue.h"
#include "ui/SearchBar.h"

namespace {

class SearchEntryTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        MZRSearchViewController::registerScreens();
        MZRSearchViewController::setMainTabBarControllerProvider([] { return MZRViewController::mainTabBarController(); });
        MZRSearchHistoryDataProvider::setSharedProvider(
            std::make_shared<MZRSearchHistoryDataProvider>(home.path() + QStringLiteral("/searchTermHistory.cache")));
        // Taken before installAsNavigationTarget(), so that TearDown() puts back the target from
        // before the test and not this one.
        m_previousMove = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
        MZRViewController::installAsNavigationTarget();
    }
    void TearDown() override
    {
        // These hooks are shared by the whole process and would otherwise reach into the next
        // test.
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier = m_previousMove;
        MZRSearchViewController::setMainTabBarControllerProvider({});
        MZRSearchHistoryDataProvider::setSharedProvider(nullptr);
        AppTestFixture::TearDown();
    }

    QStringList searchedTerms() const
    {
        QStringList terms;
        // One entry per request with duplicates kept, so a term searched twice appears twice and
        // fails the comparison.
        for (const auto& request : backend.requestsTo("/rest/suche/v1"))
            terms << queryOf(request).queryItemValue("suchbegriff", QUrl::FullyDecoded);
        return terms;
    }

    // Another tab is selected: the search tab comes, shows the term, saves it and searches
    // it once, below the minimum length too; a second call replaces the first.
    void expectASearchOpensOnTheSearchTab(MZRViewController& tabBar)
    {
        const QStringList tabs = identifiers(tabBar.viewControllers());
        ASSERT_TRUE(tabs.contains("MZRSearchViewController"));
        ASSERT_NE(tabs.value(0), "MZRSearchViewController");
        tabBar.setSelectedIndex(0);
        backend.clearRequests();

        MZRSearchViewController::openSearchWithTerm("ab");
        auto* navigation = qobject_cast<MZRNavigationController*>(tabBar.selectedViewController());
        ASSERT_TRUE(navigation);
        auto* search = dynamic_cast<MZRSearchViewController*>(navigation->rootViewController());
        ASSERT_TRUE(search);
        window->layoutIfNeeded();
        MZRSearchDisplayViewController* display = search->articleSearchDisplayController()->searchDisplayViewController();
        // An empty queue alone could also mean that the search has not started, so the waits below
        // ask for a recorded request as well.
        const auto idle = [display] { return display->searchResultsViewController()->searchTaskQueue()->operationCount() == 0; };
        ASSERT_TRUE(testsupport::runUntil([&] { return !backend.requestsTo("/rest/suche/v1").empty() && idle(); }));
        EXPECT_EQ(display->searchBar()->text(), "ab");
        EXPECT_EQ(searchedTerms(), QStringList{"ab"});

        MZRSearchViewController::openSearchWithTerm("zweite");
        // The requests were not cleared after the first term, hence two in total.
        ASSERT_TRUE(testsupport::runUntil([&] { return backend.requestsTo("/rest/suche/v1").size() == 2 && idle(); }));
        EXPECT_EQ(searchedTerms(), (QStringList{"ab", "zweite"}));
        EXPECT_EQ(display->searchBar()->text(), "zweite");
        // The newest term comes first.
        EXPECT_EQ(MZRSearchHistoryDataProvider::sharedProvider()->searchTermStack(), (QStringList{"zweite", "ab"}));
    }

private:
    decltype(MZRNavigationBarItemTargets::moveToViewControllerWithIdentifier) m_previousMove;
};

} // namespace

TEST_F(SearchEntryTest, AnyScreenOpensASearchOnTheSearchTab)
{
    expectASearchOpensOnTheSearchTab(showTabBar());
}

// A search tab the user moved into the More list lends its screens to the list's stack
// while it shows; the term still reaches its screen.
TEST_F(SearchEntryTest, AnyScreenOpensASearchOnASearchTabInTheMoreList)
{
    QStringList order = MZRConfiguration::defaultConfiguration().defaultTabOrder();
    // With the order A, search, B, C this is move(1, 3) and gives A, B, C, search. It is stored
    // before showTabBar() so that the tab bar comes up with it.
    order.move(order.indexOf("MZRSearchViewController"), order.size() - 1);
    MZRUserSettings().setUserTabOrder(order);
    MZRViewController& tabBar = showTabBar();
    // A failed ASSERT in the helper only leaves the helper; this wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(expectASearchOpensOnTheSearchTab(tabBar));
    auto* search = qobject_cast<MZRNavigationController*>(tabBar.selectedViewController());
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->viewControllers().isEmpty()) << "its screens are on the More list's stack";
    EXPECT_EQ(tabBar.moreNavigationController()->topViewController(), search->rootViewController());
}
