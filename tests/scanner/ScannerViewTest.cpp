#include "MZRScannerCodeHighlightView.h"
#include "MZRScannerView.h"
#include "MZRScannerViewDelegate.h"
#include "capture/CaptureBackend.h"
#include "capture/ImageFrameSource.h"
#include "capture/SharedVideoFrameSource.h"

#include "CodePictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::capture::BarcodeReader;
using platform::capture::BarcodeResult;
using platform::capture::FramePixelFormat;
using platform::capture::ImageFrameSource;
using testsupport::DrawnCode;

namespace {

const QSize kFrameSize(640, 480);
// The scanner area of the phone's code scanner tab.
const QSizeF kPortraitView(375, 352);
const QSizeF kLandscapeView(667, 375);
constexpr auto EAN13 = ZXing::BarcodeFormat::EAN13;

struct Told {
    QString code;
    QList<QPointF> corners;
    bool scanningWhenTold = true;
};

class RecordingDelegate final : public MZRScannerViewDelegate {
public:
    void didReadCode(MZRScannerView& view, const MZRMachineReadableCodeObject& code) override
    {
        told.append({code.stringValue(), code.corners(), view.isScanning()});
    }
    QList<Told> told;
};

// A view filming the pictures of an image source that is the shared one meanwhile.
class ScannerViewTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = platform::capture::replaceSharedVideoFrameSource(source); }
    void TearDown() override
    {
        delete view;
        platform::capture::replaceSharedVideoFrameSource(m_previous);
    }

    void makeView(const QSizeF& size = kPortraitView)
    {
        view = new MZRScannerView(QRectF(QPointF(), size));
        view->setDelegate(&delegate);
        view->layoutIfNeeded();
    }

    void play(const std::vector<DrawnCode>& codes) { source->setPictures({testsupport::codePicture(kFrameSize, codes)}); }

    // Hands the next picture over and waits until the view's reader is done with it.
    void deliverAndWait()
    {
        const quint64 before = view->barcodeReader().framesRead();
        source->deliverNextFrame();
        if (view->barcodeReader().framesRead() == before)
            return;
        ASSERT_TRUE(testsupport::runUntil([&] { return !view->barcodeReader().isReading(); }));
        testsupport::drainEvents();
    }

    // Where a frame pixel lands in a view of that size: the frame scaled to fill it, centred.
    static QPointF inView(QPointF pixel, const QSizeF& size)
    {
        const double scale = std::max(size.width() / kFrameSize.width(), size.height() / kFrameSize.height());
        return QPointF((size.width() - kFrameSize.width() * scale) / 2, (size.height() - kFrameSize.height() * scale) / 2) + pixel * scale;
    }

    testsupport::TemporaryHome home{true};
    std::shared_ptr<ImageFrameSource> source = std::make_shared<ImageFrameSource>(QList<QImage>(), FramePixelFormat::NV12);
    RecordingDelegate delegate;
    MZRScannerView* view = nullptr;

private:
    std::shared_ptr<platform::capture::VideoFrameSource> m_previous;
};

void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
}

QList<QPointF> outlineCorners(const MZRScannerCodeHighlightView& highlight)
{
    const QPainterPath& path = highlight.resultPath();
    QList<QPointF> corners;
    for (int i = 0; i < 4 && i < path.elementCount(); ++i)
        corners.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return corners;
}

} // namespace

// A 640 x 480 frame shown in a 375 x 352 view loses 64 pixels on the left and on the
// right; a code is taken only when all four corners are in what is shown.
TEST_F(ScannerViewTest, TakesTheCodesOfAFrameWhoseFourCornersAreShown)
{
    const struct {
        const char* name;
        std::vector<DrawnCode> codes;
        QStringList told;
    } cases[] = {
        {"one code in view", {{EAN13, "4006381333931", QRect(170, 160, 300, 120)}}, {QStringLiteral("4006381333931")}},
        {"one code cut by the left crop", {{EAN13, "4006381333931", QRect(20, 160, 300, 120)}}, {}},
        {"two codes", {{EAN13, "4006381333931", QRect(170, 40, 300, 120)}, {EAN13, "4012345678901", QRect(170, 300, 300, 120)}},
         {QStringLiteral("4006381333931"), QStringLiteral("4012345678901")}},
        {"a QR code only", {{ZXing::BarcodeFormat::QRCode, "4006381333931", QRect(220, 140, 200, 200)}}, {}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        delegate.told.clear();
        delete view;
        makeView();
        play(example.codes);
        view->start();
        deliverAndWait();

        QStringList told;
        for (const Told& one : delegate.told) {
            told.append(one.code);
            EXPECT_FALSE(one.scanningWhenTold) << "each code after its own stop";
        }
        if (example.told.size() > 1) {
            // In the order the reader delivered them.
            QStringList delivered;
            for (const BarcodeResult& result : BarcodeReader::readNow(source->frames().front()))
                delivered.append(result.text);
            EXPECT_EQ(told, delivered);
            told.sort();
        }
        EXPECT_EQ(told, example.told);
        const bool taken = !example.told.isEmpty();
        EXPECT_EQ(view->isScanning(), !taken);
        EXPECT_EQ(view->codeHighlightView()->focusStrokeColor(), taken ? QColor(Qt::green) : QColor(Qt::white));
        EXPECT_EQ(view->codeHighlightView()->resultStrokeColor(), taken ? QColor(Qt::red) : QColor(Qt::transparent));

        // Stopped by the code, the view reads no further frame and tells nothing more.
        deliverAndWait();
        EXPECT_EQ(delegate.told.size(), example.told.size());
        EXPECT_EQ(view->barcodeReader().framesRead(), taken ? 1u : 2u);
    }
}

// The camera keeps filming for no one while the view is stopped: not a frame reaches the
// reader, and the codes of a frame read when it stopped are dropped.
TEST_F(ScannerViewTest, AStoppedViewReadsNoFrame)
{
    makeView();
    play({{EAN13, "4006381333931", QRect(170, 160, 300, 120)}});
    source->start();
    view->start();
    view->stop();
    EXPECT_FALSE(source->isRunning()) << "the camera stops with its last viewer";
    deliverAndWait();
    home.clock().advance(1.0);
    EXPECT_EQ(view->barcodeReader().framesRead(), 0u);

    view->start();
    source->deliverNextFrame();
    ASSERT_TRUE(view->barcodeReader().isReading());
    view->stop();
    ASSERT_TRUE(testsupport::runUntil([&] { return !view->barcodeReader().isReading(); }));
    testsupport::drainEvents();
    EXPECT_TRUE(delegate.told.isEmpty());
    EXPECT_EQ(view->codeHighlightView()->focusStrokeColor(), QColor(Qt::white));
}

// With automatic restarts the view scans again 2.0 s after a code and takes the same code
// again; without, it waits for start().
TEST_F(ScannerViewTest, RestartsTwoSecondsAfterACodeOnlyWhenAskedTo)
{
    for (const bool restarts : {false, true}) {
        SCOPED_TRACE(restarts);
        delegate.told.clear();
        delete view;
        makeView();
        view->setAutomaticallyRestartsScanning(restarts);
        play({{EAN13, "4006381333931", QRect(170, 160, 300, 120)}});
        view->start();
        deliverAndWait();
        ASSERT_EQ(delegate.told.size(), 1);
        home.clock().advance(1.99);
        EXPECT_FALSE(view->isScanning());
        home.clock().advance(0.02);
        EXPECT_EQ(view->isScanning(), restarts);
        if (restarts) {
            EXPECT_EQ(view->codeHighlightView()->focusStrokeColor(), QColor(Qt::white)) << "a start clears the highlight";
        }
        deliverAndWait();
        EXPECT_EQ(delegate.told.size(), restarts ? 2 : 1);
    }
}

// The delegate gets the code as delivered (frame pixels, P0 top left, P1 bottom left, P2
// bottom right, P3 top right); the outline is drawn on the corners in view points.
TEST_F(ScannerViewTest, MapsTheCornersIntoTheViewInPortraitAndLandscape)
{
    for (const QSizeF& size : {kPortraitView, kLandscapeView}) {
        SCOPED_TRACE(size.width());
        delegate.told.clear();
        delete view;
        makeView(size);
        play({{EAN13, "4006381333931", QRect(190, 150, 260, 110), 9}});
        const auto read = BarcodeReader::readNow(source->frames().front());
        ASSERT_EQ(read.size(), 1u);
        // Named copies, not a structured binding: the lambda below captures them.
        const QPointF topLeft = read[0].corners[0];
        const QPointF topRight = read[0].corners[1];
        const QPointF bottomRight = read[0].corners[2];
        const QPointF bottomLeft = read[0].corners[3];
        // Four distinct corners, so that an order mixed up shows.
        ASSERT_LT(topLeft.x() + 100, topRight.x());
        ASSERT_LT(topLeft.y() + 10, bottomLeft.y());

        view->start();
        deliverAndWait();
        ASSERT_EQ(delegate.told.size(), 1);
        EXPECT_TRUE(view->currentFrame().isValid()) << "the frame stays shown";
        testsupport::screenshot(view, testsupport::screenshotPath(QStringLiteral("scanner-view-%1x%2.png").arg(size.width()).arg(size.height())));
        EXPECT_EQ(delegate.told[0].corners, QList<QPointF>({topLeft, bottomLeft, bottomRight, topRight}));
        const auto expectOutlineFor = [&](const QSizeF& shown) {
            const QList<QPointF> outline = outlineCorners(*view->codeHighlightView());
            const QList<QPointF> expected = {inView(topLeft, shown), inView(topRight, shown), inView(bottomRight, shown),
                                             inView(bottomLeft, shown)};
            ASSERT_EQ(outline.size(), 4);
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                expectNear(outline[i], expected[i]);
            }
        };
        expectOutlineFor(size);

        // The view changes size after the code was taken (the screen's layout settling, a
        // turn): the picture is fitted anew, and the outline stays on the code.
        const QSizeF taller = size + QSizeF(0, 40);
        SCOPED_TRACE("resized");
        view->setFrame(QRectF(QPointF(), taller));
        view->layoutIfNeeded();
        expectOutlineFor(taller);
        EXPECT_FALSE(view->codeHighlightView()->hasCodeHighlightAnimation());
    }
}

// A second code while the outline glides leaves the outline where it goes, but turns the
// brackets green and is told; a later one moves it, point by point on the clock.
TEST_F(ScannerViewTest, ASecondCodeDuringTheOutlineAnimationKeepsTheOutline)
{
    makeView();
    const auto code = [](const QString& text, double x) {
        return MZRMachineReadableCodeObject(text, platform::capture::BarcodeFormat::EAN13,
                                            {{x, 200}, {x, 280}, {x + 200, 280}, {x + 200, 200}}, QSizeF(kFrameSize));
    };
    MZRScannerCodeHighlightView& highlight = *view->codeHighlightView();
    view->start();
    view->didOutputMetadataObjects({code(QStringLiteral("4006381333931"), 120), code(QStringLiteral("4012345678901"), 300)});
    ASSERT_EQ(delegate.told.size(), 2);
    EXPECT_EQ(highlight.focusStrokeColor(), QColor(Qt::green));
    const QPointF firstTopLeft = inView({120, 200}, kPortraitView);
    expectNear(outlineCorners(highlight).value(0), firstTopLeft);
    EXPECT_TRUE(highlight.hasCodeHighlightAnimation());

    home.clock().advance(0.3);
    EXPECT_FALSE(highlight.hasCodeHighlightAnimation());
    view->didOutputMetadataObjects({code(QStringLiteral("4012345678901"), 300)});
    const QPointF secondTopLeft = inView({300, 200}, kPortraitView);
    expectNear(outlineCorners(highlight).value(0), secondTopLeft);
    home.clock().advance(0.15);
    const QPainterPath shown = highlight.presentationResultPath();
    EXPECT_NEAR(shown.elementAt(0).x, (firstTopLeft.x() + secondTopLeft.x()) / 2, 0.5) << "half way at half time";
    home.clock().advance(0.15);
    expectNear(QPointF(highlight.presentationResultPath().elementAt(0).x, highlight.presentationResultPath().elementAt(0).y), secondTopLeft);
}

TEST(ScannerCodeHighlightView, DrawsAFlatOutlineTenPointsHigh)
{
    testsupport::TemporaryHome home(true);
    MZRScannerCodeHighlightView highlight(QRectF(0, 0, 375, 352));
    // Top left, top right, bottom left, bottom right: a code found on two neighbouring lines.
    highlight.setFoundMatchWithTopLeftPoint({100, 150}, {300, 150}, {100, 152}, {300, 152});
    const QPainterPath& path = highlight.resultPath();
    EXPECT_EQ(QPointF(path.elementAt(0).x, path.elementAt(0).y), QPointF(100, 146));
    EXPECT_EQ(QPointF(path.elementAt(1).x, path.elementAt(1).y), QPointF(300, 146));
    EXPECT_EQ(QPointF(path.elementAt(2).x, path.elementAt(2).y), QPointF(300, 156));
    EXPECT_EQ(QPointF(path.elementAt(3).x, path.elementAt(3).y), QPointF(100, 156));

    highlight.reset();
    EXPECT_TRUE(highlight.resultPath().isEmpty());
    EXPECT_FALSE(highlight.hasCodeHighlightAnimation());
    EXPECT_EQ(highlight.focusStrokeColor(), QColor(Qt::white));
    // The brackets of a phone held upright: a 100-point band 20 points above the middle.
    EXPECT_EQ(highlight.focusPath().boundingRect(), QRectF(40, 106, 295, 100));
}

TEST_F(ScannerViewTest, KeepsTheVideoOrientationWithPortraitForAnythingElse)
{
    using O = platform::Device::InterfaceOrientation;
    makeView();
    view->updateCameraOrientationWithInterfaceOrientation(O::LandscapeLeft);
    EXPECT_EQ(view->videoOrientation(), O::LandscapeLeft);
    view->updateCameraOrientationWithInterfaceOrientation(O(0));
    EXPECT_EQ(view->videoOrientation(), O::Portrait);
    view->updateCameraOrientationWithInterfaceOrientation(O(7));
    EXPECT_EQ(view->videoOrientation(), O::Portrait);
}
