// An article page from bytes to MZRShopArticle objects: how much the mapping adds to the
// JSON parse of the same bytes.
#include "BenchSupport.h"
#include "MZRShopArticle.h"
#include "SampleBackend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The category page fixture of the local backend, its records repeated under new ids up
// to `count` articles, as compact JSON like the backend sends it.
QByteArray articleListAnswer(int count)
{
    // The data folder by its absolute path: __FILE__ is relative to the build folder.
    const QString path = QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory())
                         + QStringLiteral("/navigation-articles.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray records = answer.value(QStringLiteral("artikelliste")).toArray();
    QJsonArray articles;
    for (int i = 0; i < count; ++i) {
        QJsonObject record = records.at(i % records.size()).toObject();
        record.insert(QStringLiteral("artikelId"), 100000 + i);
        record.insert(QStringLiteral("werkId"), 50000 + i / 3);
        articles.append(record);
    }
    answer.insert(QStringLiteral("artikelliste"), articles);
    answer.insert(QStringLiteral("gesamtanzahlArtikel"), count);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

MZRShopArticleList mapAnswer(const QJsonDocument& document)
{
    return MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(
        document.object().value(QStringLiteral("artikelliste")).toArray());
}

void setThroughput(benchmark::State& state, const QByteArray& bytes)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["json_KiB"] = double(bytes.size()) / 1024.0;
}

void BM_ArticleListParseOnly(benchmark::State& state)
{
    const QByteArray bytes = articleListAnswer(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    setThroughput(state, bytes);
}
BENCHMARK(BM_ArticleListParseOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ArticleListBytesToArticles(benchmark::State& state)
{
    const QByteArray bytes = articleListAnswer(int(state.range(0)));
    for (auto _ : state) {
        MZRShopArticleList articles = mapAnswer(QJsonDocument::fromJson(bytes));
        benchmark::DoNotOptimize(articles);
    }
    setThroughput(state, bytes);
}
BENCHMARK(BM_ArticleListBytesToArticles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The mapping alone on a parsed answer. "mapping_per_parse" is its mean time over the mean
// time of parsing the same bytes, both taken in this run in alternating blocks (a block of
// parses before every block of mappings) and both with the destruction of what they made,
// so a change of machine load hits both alike. The benchmark's own time is the mappings'.
// The first mapping of a block runs on the heap the parses left and is counted; the
// first parse after the mappings is not, so that heap does not weigh on the baseline.
void BM_ArticleListMappingOnly(benchmark::State& state)
{
    constexpr int kBlock = 5;
    const QByteArray bytes = articleListAnswer(int(state.range(0)));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    bench::Stopwatch parse;
    bench::Stopwatch mapping;
    qint64 parses = 0;
    int inBlock = 0;
    for (auto _ : state) {
        if (inBlock == 0) {
            state.PauseTiming();
            {
                // Untimed: the first parse after mappings starts on the heap they left;
                // the timed ones parse in a row as BM_ArticleListParseOnly does.
                const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
                benchmark::DoNotOptimize(parsed);
            }
            parse.start();
            for (int round = 0; round < kBlock; ++round) {
                const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
                benchmark::DoNotOptimize(parsed);
            }
            parse.stop();
            parses += kBlock;
            state.ResumeTiming();
        }
        inBlock = (inBlock + 1) % kBlock;
        mapping.start();
        {
            MZRShopArticleList articles = mapAnswer(document);
            benchmark::DoNotOptimize(articles);
        }
        mapping.stop();
    }
    setThroughput(state, bytes);
    const double parseMean = parse.microseconds() / double(parses);
    const double mappingMean = mapping.microseconds() / double(state.iterations());
    state.counters["parse_ms"] = parseMean / 1000.0;
    state.counters["mapping_ms"] = mappingMean / 1000.0;
    state.counters["mapping_per_parse"] = mappingMean / parseMean;
}
BENCHMARK(BM_ArticleListMappingOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same ratio taken in turns: each round parses the bytes and maps the parsed answer,
// both timed with the destruction of what they made, so a change of machine load hits
// both alike. Parse and mapping follow each other singly here, so each starts on a heap
// and caches the other has just left.
void BM_ArticleListMappingInTurns(benchmark::State& state)
{
    const QByteArray bytes = articleListAnswer(int(state.range(0)));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    bench::Stopwatch parse;
    bench::Stopwatch mapping;
    for (auto _ : state) {
        parse.start();
        {
            const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
            benchmark::DoNotOptimize(parsed);
        }
        parse.stop();
        mapping.start();
        {
            MZRShopArticleList articles = mapAnswer(document);
            benchmark::DoNotOptimize(articles);
        }
        mapping.stop();
    }
    setThroughput(state, bytes);
    state.counters["parse_ms"] = parse.microseconds() / 1000.0 / double(state.iterations());
    state.counters["mapping_ms"] = mapping.microseconds() / 1000.0 / double(state.iterations());
    state.counters["mapping_per_parse"] = mapping.microseconds() / parse.microseconds();
}
BENCHMARK(BM_ArticleListMappingInTurns)->Arg(1000)->Unit(benchmark::kMillisecond);


// What the mapping adds to the parse, as the app pays it: bytes to articles against the
// parse of the same bytes alone, in turns, each timed with the destruction of what it made.
// "added_per_parse" is (bytes to articles - parse) / parse.
void BM_ArticleListMappingAddedToParse(benchmark::State& state)
{
    const QByteArray bytes = articleListAnswer(int(state.range(0)));
    bench::Stopwatch parse;
    bench::Stopwatch toArticles;
    for (auto _ : state) {
        parse.start();
        {
            const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
            benchmark::DoNotOptimize(parsed);
        }
        parse.stop();
        toArticles.start();
        {
            MZRShopArticleList articles = mapAnswer(QJsonDocument::fromJson(bytes));
            benchmark::DoNotOptimize(articles);
        }
        toArticles.stop();
    }
    setThroughput(state, bytes);
    const double iterations = double(state.iterations());
    state.counters["parse_ms"] = parse.microseconds() / 1000.0 / iterations;
    state.counters["bytes_to_articles_ms"] = toArticles.microseconds() / 1000.0 / iterations;
    state.counters["added_per_parse"] = (toArticles.microseconds() - parse.microseconds()) / parse.microseconds();
}
BENCHMARK(BM_ArticleListMappingAddedToParse)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
