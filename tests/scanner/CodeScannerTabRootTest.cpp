#include "ScannerScreenFixture.h"

#include "MZRCodeScannerComponentViewController.h"
#include "MZRCodeScannerViewController.h"
#include "MZRScanResultsContainerView.h"
#include "MZRScreenRegistry.h"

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

    platform::ui::TabBarController tabs;
    root->didSelectViewControllerWithPreviousViewController(tabs, nullptr);
    EXPECT_FALSE(content->resultsContainerView()->isFullscreen());
    EXPECT_TRUE(content->scannerView()->isScanning());

    content->toggleFullscreen();
    EXPECT_FALSE(content->scannerView()->isScanning());
    root->didSelectViewControllerWithPreviousViewController(tabs, root);
    EXPECT_FALSE(content->resultsContainerView()->isFullscreen());
    home.clock().advance(MZRCodeScannerComponentViewController::kFullscreenAnimationDuration + 0.1);
    ASSERT_TRUE(runUntil([&] { return content->scannerView()->isScanning(); }));
    EXPECT_FALSE(content->scannerView()->isHidden());

    window->setFrame(QRectF(0, 0, 400, 700));
    window->layoutIfNeeded();
    EXPECT_EQ(content->view()->frame(), root->view()->bounds());
}

} // namespace
