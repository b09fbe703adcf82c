#include "capture/BarcodeReader.h"
#include "capture/CameraAccess.h"
#include "capture/CaptureBackend.h"
#include "capture/ImageFrameSource.h"
#include "capture/SharedVideoFrameSource.h"

#include "CodePictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include <optional>

using namespace platform::capture;
using testsupport::DrawnCode;

namespace {

const QSize kFrameSize(640, 480);
const QRect kCodePlace(170, 160, 300, 120);

QImage eanPicture(const std::string& text = "4006381333931") { return testsupport::codePicture(kFrameSize, {{ZXing::BarcodeFormat::EAN13, text, kCodePlace}}); }

VideoFrame frameOf(const QImage& picture, FramePixelFormat format)
{
    CaptureBackend* backend = captureBackend();
    return backend ? backend->frameFromImage(picture, format) : VideoFrame();
}

} // namespace

// Qt Multimedia comes with the capture module, at the first use (the barcode library too,
// but this program links it to draw codes).
TEST(CaptureModule, TheMediaLibraryComesWithTheFirstFrame)
{
    ASSERT_FALSE(testsupport::libraryLoaded("libQt6Multimedia")) << "this program must not link it";
    ImageFrameSource source({eanPicture()});
    EXPECT_TRUE(testsupport::libraryLoaded("mzr_capture"));
    EXPECT_TRUE(testsupport::libraryLoaded("libQt6Multimedia"));
    ASSERT_EQ(source.frames().size(), 1u);
    EXPECT_EQ(source.frames()[0].size(), kFrameSize);
}

// Every layout a camera may deliver is read: the luminance in place where it lies, the
// rest through a picture. The corners come in the reader's order and in frame pixels.
TEST(BarcodeReader, ReadsTheCodeOfEveryFrameLayoutWithItsCornersInFramePixels)
{
    const QImage picture = eanPicture();
    for (FramePixelFormat format : {FramePixelFormat::NV12, FramePixelFormat::NV21, FramePixelFormat::YUV420P, FramePixelFormat::YV12,
                                    FramePixelFormat::YUYV, FramePixelFormat::UYVY, FramePixelFormat::Y8, FramePixelFormat::RGBX8888,
                                    FramePixelFormat::BGRA8888, FramePixelFormat::BGRA8888Premultiplied}) {
        SCOPED_TRACE(int(format));
        const VideoFrame frame = frameOf(picture, format);
        ASSERT_TRUE(frame.isValid());
        const std::vector<BarcodeResult> results = BarcodeReader::readNow(frame);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].text, QStringLiteral("4006381333931"));
        EXPECT_EQ(results[0].format, BarcodeFormat::EAN13);
        const auto& [topLeft, topRight, bottomRight, bottomLeft] = results[0].corners;
        EXPECT_NEAR(topLeft.x(), kCodePlace.left(), 6);
        EXPECT_NEAR(bottomLeft.x(), kCodePlace.left(), 6);
        EXPECT_NEAR(topRight.x(), kCodePlace.right(), 6);
        EXPECT_NEAR(bottomRight.x(), kCodePlace.right(), 6);
        for (const QPointF& corner : results[0].corners)
            EXPECT_TRUE(QRectF(kCodePlace).adjusted(-6, -6, 6, 6).contains(corner)) << corner.x() << "," << corner.y();
        EXPECT_LE(topLeft.y(), bottomLeft.y());
    }
}

TEST(BarcodeReader, ReadsOnlyTheRetailCodes)
{
    const struct {
        ZXing::BarcodeFormat format;
        std::string text;
        QString expected;
    } cases[] = {
        {ZXing::BarcodeFormat::EAN8, "96385074", QStringLiteral("96385074")},
        {ZXing::BarcodeFormat::UPCE, "01234565", QStringLiteral("01234565")},
        {ZXing::BarcodeFormat::QRCode, "4006381333931", QString()},
        {ZXing::BarcodeFormat::Code128, "4006381333931", QString()},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.text + " " + ZXing::ToString(example.format));
        const QRect place = example.format == ZXing::BarcodeFormat::QRCode ? QRect(220, 140, 200, 200) : kCodePlace;
        const auto results = BarcodeReader::readNow(frameOf(testsupport::codePicture(kFrameSize, {{example.format, example.text, place}}),
                                                            FramePixelFormat::NV12));
        if (example.expected.isEmpty()) {
            EXPECT_TRUE(results.empty());
        } else {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].text, example.expected);
        }
    }
}

// Codes turned a quarter are looked for only in a frame without an upright one; their
// corners come as the library's own turned pass gives them.
TEST(BarcodeReader, ReadsEveryUprightCodeOrElseACodeTurnedAQuarter)
{
    const QRect left(30, 60, 260, 110);
    const QRect right(350, 300, 260, 110);
    {
        SCOPED_TRACE("two upright");
        const auto results = BarcodeReader::readNow(frameOf(
            testsupport::codePicture(kFrameSize, {{ZXing::BarcodeFormat::EAN13, "4006381333931", left},
                                                  {ZXing::BarcodeFormat::EAN13, "4000000041016", right}}),
            FramePixelFormat::NV12));
        QStringList texts;
        for (const BarcodeResult& result : results)
            texts << result.text;
        texts.sort();
        EXPECT_EQ(texts, QStringList({"4000000041016", "4006381333931"}));
    }
    for (const int degrees : {90, -90}) {
        SCOPED_TRACE(degrees);
        // Turned pixel by pixel: a smoothed turn blurs modules this narrow beyond reading.
        const QImage upright = testsupport::codePicture(QSize(300, 120), {{ZXing::BarcodeFormat::EAN13, "4006381333931", QRect(0, 0, 300, 120)}});
        QImage picture(kFrameSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(QPointF(260, 90), upright.transformed(QTransform().rotate(degrees))); // 260..380 wide, 90..390 high
        const auto results = BarcodeReader::readNow(frameOf(picture, FramePixelFormat::NV12));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].text, QStringLiteral("4006381333931"));
        const auto& [topLeft, topRight, bottomRight, bottomLeft] = results[0].corners;
        const bool clockwise = degrees > 0;
        // The library's turned pass reads columns bottom up: its top edge is the right one.
        EXPECT_NEAR(topLeft.y(), clockwise ? 90 : 390, 8);
        EXPECT_NEAR(bottomLeft.y(), clockwise ? 90 : 390, 8);
        EXPECT_NEAR(topRight.y(), clockwise ? 390 : 90, 8);
        EXPECT_NEAR(topLeft.x(), 380, 8);
        EXPECT_NEAR(topRight.x(), 380, 8);
        EXPECT_NEAR(bottomLeft.x(), 260, 8);
        EXPECT_NEAR(bottomRight.x(), 260, 8);
    }
}

// One frame in flight: frames handed over meanwhile do not queue up, the newest waits in
// place of the older one, and the answers come on the main thread, never inside read().
TEST(BarcodeReader, ReadsOneFrameAtATimeAndOnlyTheNewestOfThoseThatWaited)
{
    const VideoFrame first = frameOf(eanPicture("4006381333931"), FramePixelFormat::NV12);
    const VideoFrame skipped = frameOf(eanPicture("9783161484100"), FramePixelFormat::NV12);
    const VideoFrame newest = frameOf(eanPicture("4012345678901"), FramePixelFormat::NV12);
    BarcodeReader reader;
    QStringList read;
    reader.setResultsHandler([&](const std::vector<BarcodeResult>& results, const QSize& size) {
        EXPECT_EQ(size, kFrameSize);
        for (const auto& result : results)
            read.append(result.text);
    });
    reader.read(first);
    reader.read(skipped);
    reader.read(newest);
    EXPECT_TRUE(reader.isReading());
    EXPECT_EQ(reader.framesRead(), 1u);
    EXPECT_TRUE(read.isEmpty());
    ASSERT_TRUE(testsupport::runUntil([&] { return read.size() == 2 && !reader.isReading(); }));
    EXPECT_EQ(read, QStringList({QStringLiteral("4006381333931"), QStringLiteral("4012345678901")}));
    EXPECT_EQ(reader.framesRead(), 2u);
}

TEST(BarcodeReader, ForgetsTheFrameInItsHandsAndTheWaitingOneWhenCancelled)
{
    BarcodeReader reader;
    int answers = 0;
    reader.setResultsHandler([&](const std::vector<BarcodeResult>&, const QSize&) { ++answers; });
    reader.read(frameOf(eanPicture(), FramePixelFormat::NV12));
    reader.read(frameOf(eanPicture(), FramePixelFormat::NV12));
    reader.cancel();
    ASSERT_TRUE(testsupport::runUntil([&] { return !reader.isReading(); }));
    testsupport::drainEvents();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(reader.framesRead(), 1u);
}

// Pictures play on the platform clock while the source runs, to every handler there is.
TEST(ImageFrameSource, PlaysItsPicturesRoundOnTheClockWhileRunning)
{
    testsupport::TemporaryHome home(true);
    ImageFrameSource source({eanPicture("4006381333931"), eanPicture("4012345678901")});
    QList<QSize> seen;
    const auto id = source.addFrameHandler([&](const VideoFrame& frame) { seen.append(frame.size()); });
    source.start();
    EXPECT_TRUE(seen.isEmpty()) << "no frame inside start()";
    home.clock().advance(3 * ImageFrameSource::kDefaultFrameInterval + 0.001);
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(source.framesDelivered(), 3);
    source.stop();
    home.clock().advance(1.0);
    EXPECT_EQ(seen.size(), 3);
    source.removeFrameHandler(id);
    source.deliverNextFrame();
    EXPECT_EQ(seen.size(), 3) << "a removed handler hears nothing";
}

// The desktop asks nobody: granted, but never inside the call, and no when the camera
// refused to open.
TEST(CameraAccess, AnswersOnTheMainQueueAfterTheCall)
{
    struct RefusedCamera final : ImageFrameSource {
        bool hasAccessError() const override { return true; }
    };
    for (const bool refused : {false, true}) {
        const auto previous = replaceSharedVideoFrameSource(refused ? std::make_shared<RefusedCamera>() : std::make_shared<ImageFrameSource>());
        std::optional<bool> answer;
        CameraAccess::requestAccess([&](bool granted) { answer = granted; });
        EXPECT_FALSE(answer.has_value());
        ASSERT_TRUE(testsupport::runUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, !refused);
        replaceSharedVideoFrameSource(previous);
    }
}

// A machine without a listed camera gets the stand-in, and no camera object is made.
TEST(SharedVideoFrameSource, IsAStandInWithoutCameraWhereNoneIsListed)
{
    CaptureBackend* backend = captureBackend();
    ASSERT_TRUE(backend);
    if (backend->hasVideoInput())
        GTEST_SKIP() << "this machine has a camera";
    replaceSharedVideoFrameSource(nullptr);
    const auto source = sharedVideoFrameSource();
    EXPECT_FALSE(source->isCameraPresent());
    EXPECT_FALSE(source->isTorchAvailable());
    EXPECT_EQ(backend->createCameraSource(nullptr), nullptr);
    // Looking again finds none: the stand-in stays; pictures put in its place stay too.
    EXPECT_EQ(sharedVideoFrameSourceLookingForCamera(), source);
    const auto pictures = std::make_shared<ImageFrameSource>();
    replaceSharedVideoFrameSource(pictures);
    EXPECT_EQ(sharedVideoFrameSourceLookingForCamera(), pictures);
    replaceSharedVideoFrameSource(nullptr);
}
