// The colour analysis of a cover (background from the left edge, then primary, secondary and
// detail colours) against the least it must do: convert the bitmap to RGBA8888 once and count
// every pixel's colour in a hash. Both run in turns in the same loop, so a busy machine slows
// them alike; "analysis_per_baseline" is the figure to watch.
#include "BenchSupport.h"
#include "MZRImageColors.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A 1000 x 1000 picture with gradients, shapes and grain, through JPEG as covers arrive:
// some two hundred thousand distinct colours.
QImage decodedCover()
{
    constexpr int side = 1000;
    QImage drawn(side, side, QImage::Format_RGB32);
    QRandomGenerator random(19);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int grain = int(random.bounded(6)) - 3;
            const bool inBlock = (x / 125 + y / 125) % 3 == 0;
            const int r = std::clamp(x * 255 / side + grain, 0, 255);
            const int g = std::clamp((inBlock ? 200 : y * 255 / side) + grain, 0, 255);
            const int b = std::clamp(((x * y) >> 10) % 256 + grain, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    writer.write(drawn);
    QBuffer in(&jpeg);
    in.open(QIODevice::ReadOnly);
    return QImageReader(&in, "jpeg").read();
}

const QImage& cover()
{
    static const QImage image = decodedCover();
    return image;
}

MZRCountedColorSet baseline(const QImage& image)
{
    const QImage bitmap = image.convertToFormat(QImage::Format_RGBA8888);
    MZRCountedColorSet colours;
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, row += 4)
            ++colours[qRgba(row[0], row[1], row[2], row[3])];
    }
    return colours;
}

void analysis(const QImage& image)
{
    MZRCountedColorSet colours;
    const std::optional<QColor> background = mzr_findEdgeColorWithImageColors(image, &colours);
    std::optional<QColor> primary, secondary, detail;
    mzr_findTextColors(colours, &primary, &secondary, &detail, background);
    benchmark::DoNotOptimize(detail);
}

void BM_ColourAnalysisAgainstBaseline(benchmark::State& state)
{
    const QImage& image = cover();
    if (image.isNull()) {
        state.SkipWithError("no JPEG codec");
        return;
    }
    bench::Stopwatch counting;
    bench::Stopwatch analysing;
    qsizetype colours = 0;
    for (auto _ : state) {
        counting.start();
        MZRCountedColorSet counted = baseline(image);
        counting.stop();
        colours = counted.size();
        benchmark::DoNotOptimize(counted);
        analysing.start();
        analysis(image);
        analysing.stop();
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["baseline_ms"] = counting.microseconds() / iterations / 1000.0;
    state.counters["analysis_ms"] = analysing.microseconds() / iterations / 1000.0;
    state.counters["analysis_per_baseline"] = analysing.microseconds() / counting.microseconds();
    state.counters["colours"] = double(colours);
    state.counters["megapixels"] = double(image.width()) * image.height() / 1e6;
}
BENCHMARK(BM_ColourAnalysisAgainstBaseline)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
