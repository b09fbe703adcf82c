// The category tree of a start-up (a navigation answer of depth 3, about 2,000
// categories) and the queries the shop screens make of it; and the price of persisting
// the wish list on every single addition.
#include "BenchSupport.h"
#include "MZRArticleList.h"
#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRShopCategory.h"
#include "SampleBackend.h"

#include "foundation/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Builds a navigation answer in memory, imports it as shop categories and times the import and
// queries on the result; a second group times additions to a wish list. The category benchmarks
// each hold a Home, which swaps in fresh settings and a fresh object store and puts the previous
// ones back when the benchmark returns. The wish list benchmarks swap the settings alone, once per
// iteration, backed by a file in a temporary folder. Recorded answers come from the sample
// backend's data folder, and a file that cannot be opened ends the program.
QJsonObject fixture(const QString& name)
{
    // The data folder by its absolute path: __FILE__ is relative to the build folder.
    const QString path = QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory()) + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Leaves out the child key altogether when there are no children, so a leaf differs from a parent
// by the missing key and not by an empty array. Callers add further keys to the returned object.
QJsonObject node(int id, const QString& name, bool category, QJsonArray children = {})
{
    QJsonObject n{{"navigationsId", QString::number(id)}, {"bezeichnung", name}, {"kategorie", category}};
    if (!children.isEmpty())
        n.insert("subElemente", children);
    return n;
}

// 20 main categories, each with a categories node of 40 subcategories and 10 editorial
// categories of 5 each, and a bestseller tree of 20: 2,041 categories.
QJsonObject navigationAnswer()
{
    // Counts up before each use, so the first subcategory is 1001. A main category uses 40 + 10 ×
    // 6 + 1 = 101 of these ids: the first takes 1001 to 1101, the second starts at 1102. The
    // benchmarks below look categories up by these ids, so a change to the order or the counts
    // here moves what they find.
    int id = 1000;
    QJsonArray mains;
    for (int m = 0; m < 20; ++m) {
        QJsonArray subs, editorials;
        for (int s = 0; s < 40; ++s) {
            const int n = ++id;
            subs.append(node(n, QStringLiteral("Kategorie %1").arg(n), true));
        }
        for (int e = 0; e < 10; ++e) {
            QJsonArray leaves;
            for (int l = 0; l < 5; ++l) {
                const int n = ++id;
                leaves.append(node(n, QStringLiteral("Empfehlung %1").arg(n), false));
            }
            // Taken after the leaves, so a parent has a higher id than its children: leaves 1041
            // to 1045 belong to 1046.
            const int n = ++id;
            editorials.append(node(n, QStringLiteral("Thema %1").arg(n), false, leaves));
        }
        ++id;
        QJsonObject categoriesNode = node(id, "Kategorien", true, subs);
        categoriesNode.insert("kennung", QStringLiteral("main-kategorien-%1").arg(id));
        editorials.append(categoriesNode);
        // Main categories get 100 to 119, below the running ids, so the two ranges cannot collide;
        // 900 and 1 further down keep clear in the same way.
        QJsonObject main = node(100 + m, QStringLiteral("Hauptkategorie %1").arg(m), true, editorials);
        main.insert("header", true);
        mains.append(main);
    }
    QJsonArray bestsellers;
    for (int b = 0; b < 20; ++b) {
        const int n = ++id;
        bestsellers.append(node(n, QStringLiteral("Bestseller %1").arg(n), true));
    }
    ++id;
    QJsonObject bestsellerNode = node(id, "Kategorien", true, bestsellers);
    bestsellerNode.insert("kennung", "bestseller-kategorien-1");
    QJsonObject bestseller = node(900, "Bestseller", true, {bestsellerNode});
    bestseller.insert("kennung", "bestseller-app-gesamt");
    mains.append(bestseller);
    // The total given above leaves out this root and the 21 nodes named Kategorien: 20 × (1 + 40 +
    // 10 + 50) + 1 + 20 = 2,041.
    return node(1, "Shop", true, mains);
}

// An object store and settings of the benchmark's own.
struct Home {
    Home()
    {
        previousDefaults = platform::UserDefaults::setStandardUserDefaults(std::make_shared<platform::UserDefaults>());
        // The new controller must be the default before the next line, which sets up the stack of
        // whichever controller is the default at that moment.
        previousController = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    }
    ~Home()
    {
        MZRCoreDataController::setDefaultController(previousController);
        platform::UserDefaults::setStandardUserDefaults(previousDefaults);
    }
    std::shared_ptr<platform::UserDefaults> previousDefaults;
    std::shared_ptr<MZRCoreDataController> previousController;
};

void BM_CategoryTreeBuild(benchmark::State& state)
{
    Home home;
    const QJsonObject answer = navigationAnswer();
    for (auto _ : state)
        MZRShopCategory::createShopCategoriesWithDictionary(answer); // each run replaces the last tree
    // Counted after the last run. As a run replaces the tree, the figure stays that of one tree
    // however many iterations there were.
    state.counters["categories"] = double(MZRCoreDataController::defaultController()
                                              .defaultManagedObjectContext()
                                              ->countForEntityForName(MZRShopCategory::entityName()));
}
BENCHMARK(BM_CategoryTreeBuild)->Unit(benchmark::kMillisecond);

void BM_MainCategoryChildren(benchmark::State& state)
{
    Home home;
    MZRShopCategory::createShopCategoriesWithDictionary(navigationAnswer());
    // Main category number 10, from 100 + 10. Its children are ten editorial nodes and one
    // Kategorien node holding 40 subcategories.
    const auto main = MZRShopCategory::findCategoryWithID(QStringLiteral("110"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(main->subCategories());
        benchmark::DoNotOptimize(main->editorialCategories());
    }
}
BENCHMARK(BM_MainCategoryChildren)->Unit(benchmark::kMicrosecond);

void BM_CategoryShopType(benchmark::State& state)
{
    Home home;
    MZRShopCategory::createShopCategoriesWithDictionary(navigationAnswer());
    // The 40 subcategories of main category 100 use up 1001 to 1040, which makes this the first
    // leaf under 1046.
    const auto leaf = MZRShopCategory::findCategoryWithID(QStringLiteral("1041")); // an editorial leaf, 3 levels down
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->shopType());
}
BENCHMARK(BM_CategoryShopType)->Unit(benchmark::kMicrosecond);

void BM_CategoryFilters(benchmark::State& state)
{
    Home home;
    MZRShopCategory::createShopCategoriesWithDictionary(navigationAnswer());
    const auto category = MZRShopCategory::findCategoryWithID(QStringLiteral("1001"));
    // Loaded once before the loop, so the loop times reading the filters and their elements, not
    // parsing.
    category->updateWithFiltersJSON(fixture(QStringLiteral("navigation-articles.json")).value("asn").toObject());
    for (auto _ : state) {
        for (const auto& filter : category->filters())
            benchmark::DoNotOptimize(filter->elements());
    }
}
BENCHMARK(BM_CategoryFilters)->Unit(benchmark::kMicrosecond);

void BM_CategoryFiltersReplaced(benchmark::State& state)
{
    Home home;
    MZRShopCategory::createShopCategoriesWithDictionary(navigationAnswer());
    const auto category = MZRShopCategory::findCategoryWithID(QStringLiteral("1001"));
    // Read and parsed outside the loop to keep file access out of the time. From the second pass
    // on, the category already carries the result of the same answer.
    const QJsonObject asn = fixture(QStringLiteral("navigation-articles.json")).value("asn").toObject();
    for (auto _ : state)
        category->updateWithFiltersJSON(asn); // one article-list page
}
BENCHMARK(BM_CategoryFiltersReplaced)->Unit(benchmark::kMicrosecond);

// Adds 1,000 articles to the wish list one by one; every addition archives the whole
// list into the settings. With `synchronizeEach` the settings file is also written after
// every addition; otherwise it is written once per event-loop turn, as in the app.
void wishlistAdds(benchmark::State& state, bool synchronizeEach)
{
    // Must hold at least one article, since the index below is taken modulo the number of records.
    const QJsonArray records = fixture(QStringLiteral("navigation-articles.json")).value("artikelliste").toArray();
    MZRShopArticleList articles;
    for (int i = 0; i < 1000; ++i) {
        QJsonObject record = records.at(i % records.size()).toObject();
        // Records repeat once the file runs out, so each copy gets an id of its own, 100000 to
        // 100999. With 30 records, article 30 is record 0 again under id 100030.
        record.insert(QStringLiteral("artikelId"), 100000 + i);
        articles.push_back(MZRShopArticle::mzr_objectWithJSONDictionary(record));
    }
    qsizetype archiveSize = 0;
    bench::Stopwatch adding;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto previous = platform::UserDefaults::setStandardUserDefaults(
            std::make_shared<platform::UserDefaults>(dir.filePath(QStringLiteral("UserDefaults.cbor"))));
        // Created after the swap, so that the list works on this iteration's settings, which begin
        // with an empty folder.
        MZRArticleList list(MZRWishlistStorage);
        state.ResumeTiming();
        adding.start();
        for (const auto& article : articles) {
            list.addArticle(article);
            if (synchronizeEach)
                platform::UserDefaults::standardUserDefaults().synchronize();
        }
        // Inside the time for both variants, so each ends with its settings written. Synchronizing
        // each addition therefore makes 1,001 calls against one.
        platform::UserDefaults::standardUserDefaults().synchronize();
        adding.stop();
        state.PauseTiming();
        // Has to be read before the previous settings return, because the archive lies in this
        // iteration's.
        archiveSize = platform::UserDefaults::standardUserDefaults().dataForKey(MZRWishlistStorage).size();
        platform::UserDefaults::setStandardUserDefaults(previous);
        state.ResumeTiming();
    }
    // The watch adds up over the iterations, hence the division by both counts: 600,000 µs over 3
    // iterations is 200 µs per addition. The maximum keeps the divisor above zero.
    state.counters["per_add_us"] = adding.microseconds() / (1000.0 * double(std::max<benchmark::IterationCount>(1, state.iterations())));
    state.counters["archive_kB"] = double(archiveSize) / 1024.0;
}

void BM_WishlistAdd1000(benchmark::State& state) { wishlistAdds(state, false); }
BENCHMARK(BM_WishlistAdd1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WishlistAdd1000SynchronizingEach(benchmark::State& state) { wishlistAdds(state, true); }
BENCHMARK(BM_WishlistAdd1000SynchronizingEach)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
