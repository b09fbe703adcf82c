#pragma once

// Scanner screens in a window, filming pictures of a stand-in camera, over the local
// backend.

#include "ScanResultsFixture.h"

#include "MZRGenericCodeScannerViewController.h"
#include "MZRScannerView.h"

#include "CodePictures.h"

#include "capture/ImageFrameSource.h"
#include "capture/SharedVideoFrameSource.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace scannerscreens {

const QSize kFrameSize(640, 480);

// Pictures played as a camera that may be missing or refuse access.
class StandInCamera : public platform::capture::ImageFrameSource {
public:
    bool present = true;
    bool refused = false;
    bool isCameraPresent() const override { return present; }
    bool hasAccessError() const override { return refused; }
    // As the system's answer to a permission prompt comes, once the camera was started.
    void refuseNow()
    {
        refused = true;
        reportAccessRefused();
    }
};

class ScannerScreenTest : public scanresults::ScanResultsTest {
protected:
    void SetUp() override
    {
        ScanResultsTest::SetUp();
        m_previousSource = platform::capture::replaceSharedVideoFrameSource(camera);
    }
    void TearDown() override
    {
        window.reset();
        platform::capture::replaceSharedVideoFrameSource(m_previousSource);
        ScanResultsTest::TearDown();
    }

    // The screen at the root of a navigation stack in a window of that size.
    void show(platform::ui::ViewController* screen, const QSizeF& size = QSizeF(375, 667))
    {
        navigation = new platform::ui::NavigationController(screen);
        window = std::make_unique<platform::ui::Window>();
        window->setFrame(QRectF(QPointF(), size));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        testsupport::drainEvents();
    }
    // Another screen covers it and goes again.
    void coverAndUncover()
    {
        navigation->pushViewController(new platform::ui::ViewController, false);
        testsupport::drainEvents();
        navigation->popViewController(false);
        testsupport::drainEvents();
    }
    // A code narrow enough for the middle of a phone-high camera view, which cuts the
    // frame's sides.
    void playCode(const std::string& text)
    {
        camera->setPictures({testsupport::codePicture(kFrameSize, {{ZXing::BarcodeFormat::EAN13, text, QRect(220, 160, 200, 150)}})});
    }
    // Hands the next picture to the camera view and waits until it was read.
    void film(MZRScannerView* view)
    {
        camera->deliverNextFrame();
        ASSERT_TRUE(runUntil([&] { return !view->barcodeReader().isReading(); }));
        testsupport::drainEvents();
    }

    std::shared_ptr<StandInCamera> camera = std::make_shared<StandInCamera>();
    platform::ui::NavigationController* navigation = nullptr;
    std::unique_ptr<platform::ui::Window> window;

private:
    std::shared_ptr<platform::capture::VideoFrameSource> m_previousSource;
};

} // namespace scannerscreens
