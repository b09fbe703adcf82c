// Shortening article titles to a cell's width: our grapheme-safe truncation against Qt's
// own elision of the same titles to the same width, in one run.
#include "BenchSupport.h"
#include "MZRTruncateToWidth.h"

#include "ui/Font.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <random>

namespace {

constexpr int kTitleCount = 1000;
constexpr double kWidth = 150;

// 1,000 titles of 40 to 200 code units from German and English words; every fourth one
// has emoji in it (two units each, some joined into one character).
QStringList titles()
{
    const QStringList words{QStringLiteral("Der"),      QStringLiteral("kleine"),   QStringLiteral("Prinz"),
                            QStringLiteral("Geschichte"), QStringLiteral("of"),     QStringLiteral("the"),
                            QStringLiteral("Welt"),     QStringLiteral("Kochbuch"), QStringLiteral("für"),
                            QStringLiteral("Anfänger"), QStringLiteral("Band"),     QStringLiteral("3:"),
                            QStringLiteral("Abenteuer"), QStringLiteral("Sommer"),  QStringLiteral("Reise"),
                            QStringLiteral("Mörder"),   QStringLiteral("Night"),    QStringLiteral("Stories")};
    const QStringList emoji{QStringLiteral("\U0001F600"), QStringLiteral("\U0001F4DA"),
                            QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
                            QStringLiteral("\U0001F1E9\U0001F1EA")};
    std::mt19937 random(16);
    QStringList result;
    for (int i = 0; i < kTitleCount; ++i) {
        const qsizetype length = std::uniform_int_distribution<qsizetype>(40, 200)(random);
        QString title;
        while (title.size() < length) {
            if (!title.isEmpty())
                title += QLatin1Char(' ');
            if (i % 4 == 0 && random() % 5 == 0)
                title += emoji.at(random() % emoji.size());
            else
                title += words.at(random() % words.size());
        }
        result.append(title.left(length));
    }
    return result;
}

// Both truncations of all titles per iteration; the counters give each one's time for
// the 1,000 titles and our time over Qt's.
void BM_TruncateTitlesToWidth(benchmark::State& state)
{
    const QStringList list = titles();
    const platform::ui::Font font = platform::ui::Font::systemFontOfSize(15);
    const QFont qfont = font.toQFont();
    bench::Stopwatch ours;
    bench::Stopwatch qt;
    for (auto _ : state) {
        ours.start();
        for (const QString& title : list) {
            QString shortened = mzr_stringByTruncatingToWidth(title, kWidth, font);
            benchmark::DoNotOptimize(shortened);
        }
        ours.stop();
        qt.start();
        const QFontMetricsF metrics(qfont);
        for (const QString& title : list) {
            QString elided = metrics.elidedText(title, Qt::ElideRight, kWidth);
            benchmark::DoNotOptimize(elided);
        }
        qt.stop();
    }
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours.microseconds() / iterations / 1000.0;
    state.counters["qt_elided_ms"] = qt.microseconds() / iterations / 1000.0;
    state.counters["ours_per_qt"] = ours.microseconds() / qt.microseconds();
}
BENCHMARK(BM_TruncateTitlesToWidth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
