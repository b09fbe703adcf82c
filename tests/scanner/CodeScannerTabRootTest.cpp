/*
 * Runs the phone and tablet roots of the scanner tab in a window, puts the results list into
 * fullscreen and reports a tab selection to the root. The selection goes to the root, but its
 * effect is checked on the content controller the root hands out: list size, scanning and frame.
 * Fullscreen changes are animated on the test's own clock, so the clock is moved past the
 * animation before a test waits for the camera.
 */
#include "ScannerScreenFixture.h"

#include "MZRCodeScannerComponentViewController.h"
#include "MZRCodeScannerViewController.h"
#include "MZRCodeScannerViewController_iPad.h"
#include "MZRAppearance.h"
#include "MZRScanResultsContainerView.h"
#include "MZRScreenRegistry.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"

using scannerscreens::ScannerScreenTest;

namespace {

class CodeScannerTabRoot : public ScannerScreenTest {};

// Selecting the tab brings the camera back from a fullscreen list; in the split view it
// changes nothing. The content always fills the root.
TEST_F(CodeScannerTabRoot, SelectingTheTabReturnsToTheSplitView)
{
    auto* root = new MZRCodeScannerViewController;
    show(root);
    MZRCodeScannerComponentViewController* content = root->contentViewController();
    EXPECT_EQ(content->view()->frame(), root->view()->bounds());
    ASSERT_TRUE(runUntil([&] { return content->scannerView() && content->scannerView()->isScanning(); }));

    // The tab bar is empty and serves as an argument, so the root has to act without finding
    // itself among the tabs.
    platform::ui::TabBarController tabs;
    root->didSelectViewControllerWithPreviousViewController(tabs, nullptr);
    EXPECT_FALSE(content->resultsContainerView()->isFullscreen());
    EXPECT_TRUE(content->scannerView()->isScanning());

    content->toggleFullscreen();
    EXPECT_FALSE(content->scannerView()->isScanning());
    root->didSelectViewControllerWithPreviousViewController(tabs, root);
    EXPECT_FALSE(content->resultsContainerView()->isFullscreen());
    // The list has already left fullscreen, but the animation follows the clock; going 0.1 past
    // its duration lets it end, and the wait then gives the camera time to start.
    home.clock().advance(MZRCodeScannerComponentViewController::kFullscreenAnimationDuration + 0.1);
    ASSERT_TRUE(runUntil([&] { return content->scannerView()->isScanning(); }));
    EXPECT_FALSE(content->scannerView()->isHidden());

    // A second size shows that the content follows the root's bounds rather than keeping its first
    // frame. The forced layout brings both frames up to date before they are compared.
    window->setFrame(QRectF(0, 0, 400, 700));
    window->layoutIfNeeded();
    EXPECT_EQ(content->view()->frame(), root->view()->bounds());
}

// The tablet's root does the same inside the search wrapper, and holds a stopped activity
// indicator in the global tint on the left of its navigation bar.
TEST_F(CodeScannerTabRoot, TheTabletRootWrapsTheSameScreen)
{
    // Set before the root is created, so that its construction and loading already see a tablet.
    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    auto* root = new MZRCodeScannerViewController_iPad;
    show(root, QSizeF(768, 1024));
    // The tablet class answers with the phone class's identifier, not with its own name.
    EXPECT_EQ(root->viewControllerIdentifier(), QStringLiteral("MZRCodeScannerViewController"));
    MZRCodeScannerComponentViewController* content = root->contentViewController();
    ASSERT_TRUE(content);
    ASSERT_TRUE(runUntil([&] { return content->scannerView() && content->scannerView()->isScanning(); }));
    EXPECT_EQ(content->view()->frame(), root->view()->bounds());
    // A descendant is enough here: the search wrapper may have views between the root's view and
    // the content.
    EXPECT_TRUE(content->view()->isDescendantOfView(root->view()));

    platform::ui::ActivityIndicatorView* indicator = root->navigationBarActivityIndicator();
    ASSERT_TRUE(indicator);
    ASSERT_TRUE(root->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem()->customView(), indicator);
    EXPECT_EQ(indicator->color(), MZRAppearance::sharedInstance().globalTintColor());
    EXPECT_FALSE(indicator->isAnimating());
    root->setNavigationBarActivityIndicatorAnimating(true);
    EXPECT_TRUE(indicator->isAnimating());
    root->setNavigationBarActivityIndicatorAnimating(false);
    EXPECT_FALSE(indicator->isAnimating());

    platform::ui::TabBarController tabs;
    content->toggleFullscreen();
    EXPECT_FALSE(content->scannerView()->isScanning());
    root->didSelectViewControllerWithPreviousViewController(tabs, nullptr);
    EXPECT_FALSE(content->resultsContainerView()->isFullscreen());
    home.clock().advance(MZRCodeScannerComponentViewController::kFullscreenAnimationDuration + 0.1);
    ASSERT_TRUE(runUntil([&] { return content->scannerView()->isScanning(); }));

    window->setFrame(QRectF(0, 0, 1024, 768));
    window->layoutIfNeeded();
    EXPECT_EQ(content->view()->frame(), root->view()->bounds());
}

} // namespace
