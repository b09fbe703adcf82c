// The category list screen over the local backend's category of 2,000 subcategories,
// from its creation until its first page is laid out and its scope bar rebuilt with the
// subcategories, against the same two backend calls without a screen (the subcategories
// and page 1 of the articles), in one run. Each round takes a fresh category object, so
// no subcategories are cached. The counters give both times and the screen's over the
// calls'. It talks to the local backend, so it needs a developer build
// (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBackendService.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRShopCategory.h"
#include "MZRWebShopCategoryDetailViewController.h"

#include "NavigationRoutes.h"

#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"


#include <memory>

namespace {

double screenRound()
{
    auto* root = new platform::ui::ViewController;
    auto* navigation = new platform::ui::NavigationController(root);
    platform::ui::Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();

    bench::Stopwatch watch;
    watch.start();
    auto* screen = new MZRWebShopCategoryDetailViewController(bench::freshManySubcategoriesCategory());
    navigation->pushViewController(screen, false);
    const bool done = bench::runUntil([screen] {
        return !screen->isLoadingFirstContent()
            && screen->subcategories().size() == size_t(samplebackend::kManySubcategoriesCount);
    });
    window.layoutIfNeeded();
    watch.stop();
    if (!done)
        qFatal("the screen did not finish its first page");
    return watch.microseconds();
}

double bareRound()
{
    bench::Stopwatch watch;
    watch.start();
    const auto category = bench::freshManySubcategoriesCategory();
    bool subcategories = false;
    bool page = false;
    MZRBackendService::subcategoriesOfCategory(category, [&subcategories](const auto&, const platform::Error&) { subcategories = true; });
    MZRBackendService::nextShopArticlesOfCategory(category, {}, QStringLiteral("Verkaufsrang_asc"), 1,
                                                  [&page](const auto&, const auto&, const platform::Error&) { page = true; });
    const bool done = bench::runUntil([&] { return subcategories && page; });
    watch.stop();
    if (!done)
        qFatal("the backend calls did not end");
    return watch.microseconds();
}

void BM_CategoryListScreenAgainstItsBackendCalls(benchmark::State& state)
{
    bench::sharedFixture<bench::LocalShopEnvironment>();
    // Both warm: connections open, fixtures read.
    bareRound();
    screenRound();
    double screen = 0;
    double bare = 0;
    for (auto _ : state) {
        screen += screenRound();
        bare += bareRound();
    }
    const double iterations = double(state.iterations());
    state.counters["screen_ms"] = screen / iterations / 1000.0;
    state.counters["calls_ms"] = bare / iterations / 1000.0;
    state.counters["screen_per_calls"] = screen / bare;
}
BENCHMARK(BM_CategoryListScreenAgainstItsBackendCalls)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
