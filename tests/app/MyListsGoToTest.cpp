/*
 * Follows the add-to-list sheet's go-to from a button on one tab to the wish-list page of the real
 * My lists screen. The fixture makes the root tab bar the navigation target and registers the real
 * tab screens before the test builds the tab bar, then undoes both. The test shows My lists on its
 * history page first, so that the change of page can be seen.
 */
#include "AppTestFixture.h"

#include "GVKPagingTabViewController.h"
#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRMyListsViewController.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticle.h"
#include "MZRUserSettings.h"

#include "SyntheticTap.h"

#include "ui/AlertController.h"
#include "ui/Button.h"

namespace {

// Serves as the tab's identifier in the stored order and, with and without "_iPad", as the name to
// unregister.
const QString kMyLists = QStringLiteral("MZRMyListsViewController");

// The root tab bar with the real My lists tab.
class MyListsGoTo : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        MZRArticleList::resetDefaultLists();
        // A copy, taken before the next line installs the tab bar as target; TearDown assigns it
        // back through the reference shared() returns.
        previousTargets = MZRNavigationBarItemTargets::shared();
        MZRViewController::installAsNavigationTarget();
        MZRMyListsViewController::registerTabScreens();
    }
    void TearDown() override
    {
        MZRNavigationBarItemTargets::shared() = previousTargets;
        AppTestFixture::TearDown();
        // The other tests of the program see the stand-ins again.
        for (const QString& name : {kMyLists, kMyLists + QStringLiteral("_iPad")})
            MZRScreenRegistry::unregisterClass(name);
        MZRArticleList::resetDefaultLists();
    }

    MZRNavigationBarItemTargets previousTargets;
};

// The add-to-list sheet's go-to opens the My lists tab on the wish-list page, whichever
// page the tab showed before.
TEST_F(MyListsGoTo, TheAddToListGoToOpensTheWishListPage)
{
    // Inspiration comes first, which is why viewControllers().first() below is the tab the sheet
    // is opened from.
    MZRUserSettings().setUserTabOrder({QStringLiteral("MZRInspirationViewController"), kMyLists});
    MZRViewController& tabBar = showTabBar();
    auto* myLists = qobject_cast<MZRNavigationController*>(tabBar.viewControllerForIdentifier(kMyLists));
    ASSERT_NE(myLists, nullptr);
    auto* root = qobject_cast<MZRMyListsViewController*>(myLists->rootViewController());
    ASSERT_NE(root, nullptr) << "the tab's real screen";
    tabBar.setSelectedViewController(myLists);
    ASSERT_EQ(root->pagingTabViewController()->selectedIndex(), MZRMyListsViewController::kHistoryPage);

    auto* inspiration = qobject_cast<MZRNavigationController*>(tabBar.viewControllers().first());
    tabBar.setSelectedViewController(inspiration);
    platform::ui::ViewController* screen = inspiration->topViewController();
    auto* button = new platform::ui::Button(platform::ui::Button::ButtonType::System, QRectF(10, 80, 44, 44));
    screen->view()->addSubview(button);
    auto shopArticle = std::make_shared<MZRShopArticle>();
    shopArticle->setArtikelId(1001);
    // The article is on the wish list beforehand; in the sheet shown for it, the action at index 1
    // is the go-to.
    MZRArticleList::defaultWishlist().addArticle(shopArticle);

    int calls = 0;
    mzr_addArticleToWishlistFromButton(*screen, shopArticle, button, [&](bool, const platform::Error&) { ++calls; });
    auto* sheet = qobject_cast<platform::ui::AlertController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    testsupport::tap(sheet->buttonForAction(1));
    ASSERT_TRUE(testsupport::runUntil([&] { return calls == 1; }));
    EXPECT_EQ(tabBar.selectedViewController(), myLists);
    EXPECT_EQ(root->pagingTabViewController()->selectedIndex(), MZRMyListsViewController::kWishlistPage);
    // The page asked for is used up by the go-to, and no request stays behind on the screen.
    EXPECT_TRUE(root->initialTab().isNull());
}

} // namespace
