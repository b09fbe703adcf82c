// The code scanner's reading road against the same work done by the bare barcode library.
// 40 camera frames of 640 x 480 in NV12, with EAN-13 codes of 280 to 400 pixels turned up to
// 12 degrees either way (every fifth frame without a code), go through the image frame
// source, the barcode reader off the main thread and the scanner view's corner mapping and
// four-corner test; in the same loop the bare library reads the same luminance planes with
// the same hints and the same two passes, looking for every code of a frame with ReadBarcodes
// upright and, only when none is found, turned a quarter, as the reader does.
// "reader_per_bare" is the figure to watch (aim: at most 1.25): what the road adds to the
// reading itself.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRScannerView.h"
#include "MZRScannerViewDelegate.h"
#include "capture/CaptureBackend.h"
#include "capture/ImageFrameSource.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QVideoFrame>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using platform::capture::FramePixelFormat;
using platform::capture::VideoFrame;

constexpr int kFrames = 40;
const QSize kFrameSize(640, 480);

// The reader's hints: no turned pass of the library's own, which would scan every column of
// every frame besides its rows.
const ZXing::DecodeHints& hints()
{
    static const ZXing::DecodeHints made = ZXing::DecodeHints()
                                               .setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCE)
                                               .setTryHarder(true)
                                               .setTryRotate(false);
    return made;
}

// The codes of a frame read as the reader reads them: upright, and turned a quarter only
// when no valid code stands upright.
ZXing::Results readAsTheReaderDoes(const ZXing::ImageView& image)
{
    const auto anyValid = [](const ZXing::Results& results) {
        return std::any_of(results.begin(), results.end(), [](const ZXing::Result& result) { return result.isValid(); });
    };
    ZXing::Results results = ZXing::ReadBarcodes(image, hints());
    if (!anyValid(results))
        results = ZXing::ReadBarcodes(image.rotated(270), hints());
    return results;
}

QImage framePicture(QRandomGenerator& random, bool withCode)
{
    QImage picture(kFrameSize, QImage::Format_RGB32);
    picture.fill(QColor(235, 232, 225));
    if (!withCode)
        return picture;
    std::string digits;
    for (int i = 0; i < 12; ++i)
        digits += char('0' + random.bounded(10));
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(10).encode(digits, 0, 0);
    QImage modules(matrix.width(), 1, QImage::Format_Grayscale8);
    for (int x = 0; x < matrix.width(); ++x)
        modules.scanLine(0)[x] = matrix.get(x, 0) ? 20 : 250;
    const double width = 280 + random.bounded(121);
    const double height = width * 0.45;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(320 + random.bounded(41) - 20, 240 + random.bounded(81) - 40);
    painter.rotate(random.bounded(25) - 12);
    painter.drawImage(QRectF(-width / 2, -height / 2, width, height), modules);
    return picture;
}

class TakenCodes final : public MZRScannerViewDelegate {
public:
    void didReadCode(MZRScannerView&, const MZRMachineReadableCodeObject&) override { ++taken; }
    int taken = 0;
};

struct Frames {
    Frames()
    {
        QRandomGenerator random(49);
        platform::capture::CaptureBackend* backend = platform::capture::captureBackend();
        for (int i = 0; backend && i < kFrames; ++i) {
            frames.push_back(backend->frameFromImage(framePicture(random, i % 5 != 4), FramePixelFormat::NV12));
            QVideoFrame video = frames.back().data()->videoFrame();
            video.map(QVideoFrame::ReadOnly);
            lumaStride.push_back(video.bytesPerLine(0));
            luma.emplace_back(video.bits(0), video.bits(0) + video.bytesPerLine(0) * video.height());
            video.unmap();
        }
    }
    std::vector<VideoFrame> frames;
    std::vector<std::vector<uint8_t>> luma;
    std::vector<int> lumaStride;
};

void BM_ScannerReadingAgainstBareReads(benchmark::State& state)
{
    Frames& frames = bench::sharedFixture<Frames>();
    if (frames.frames.empty()) {
        state.SkipWithError("no capture module");
        return;
    }
    auto source = std::make_shared<platform::capture::ImageFrameSource>();
    source->setFrames(frames.frames);
    MZRScannerView view(source, QRectF(0, 0, 375, 352));
    view.layoutIfNeeded();
    TakenCodes delegate;
    view.setDelegate(&delegate);

    bench::Stopwatch reader;
    bench::Stopwatch bare;
    int bareFound = 0;
    for (auto _ : state) {
        delegate.taken = 0;
        reader.start();
        for (int i = 0; i < kFrames; ++i) {
            view.start();
            source->deliverNextFrame();
            bench::runUntil([&] { return !view.barcodeReader().isReading(); });
        }
        reader.stop();

        bareFound = 0;
        bare.start();
        for (int i = 0; i < kFrames; ++i) {
            const ZXing::ImageView image(frames.luma[i].data(), kFrameSize.width(), kFrameSize.height(), ZXing::ImageFormat::Lum,
                                         frames.lumaStride[i]);
            const ZXing::Results results = readAsTheReaderDoes(image);
            bareFound += results.empty() ? 0 : 1;
        }
        bare.stop();
    }
    view.stop();
    const double passes = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["reader_fps"] = kFrames * passes / (reader.microseconds() / 1e6);
    state.counters["bare_fps"] = kFrames * passes / (bare.microseconds() / 1e6);
    state.counters["reader_per_bare"] = reader.microseconds() / bare.microseconds();
    state.counters["codes_taken"] = delegate.taken;
    state.counters["codes_bare"] = bareFound;
}
BENCHMARK(BM_ScannerReadingAgainstBareReads)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
