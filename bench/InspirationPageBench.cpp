// The inspiration page on a phone, offscreen, over the local backend's full books
// configuration: from the backend-finished notification (the configuration loaded just
// before it, as the set-up does) until every module's load has ended and the page is laid
// out, against the same backend calls without a screen: the configuration, then one
// request per module, all in flight together. The counters give both times and the
// page's over the calls'. It talks to the local backend, so it needs a developer build
// (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRCarouselCollectionViewCell.h"
#include "MZRConfiguration.h"
#include "MZRCoverWheelView.h"
#include "MZRInspirationCollectionViewController.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationModuleCarousel.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRInspirationViewController.h"
#include "MZRShopArticleGridCollectionViewCell.h"

#include "foundation/NotificationCenter.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

struct InspirationEnvironment {
    InspirationEnvironment()
    {
        MZRBackendService::installModelProviders();
        MZRBackendService::installArticleMetaDataProvider();
        MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
    }
    bench::LocalShopEnvironment shop;
};

const QSizeF kPhone(375, 667);

void loadConfiguration()
{
    bool done = false;
    MZRBackendService::initInspirationWithCompletion([&done](bool, const platform::Error&) { done = true; });
    if (!bench::runUntil([&done] { return done; }))
        qFatal("the configuration did not load");
}

MZRInspirationCollectionViewController::ModuleList bookModules()
{
    for (const QVariant& value : MZRBootstrap::applicationBootstrap()->inspirationConfigurations()) {
        const auto configuration = value.value<std::shared_ptr<MZRInspirationConfiguration>>();
        if (configuration && configuration->identifier() == MZRInspirationConfigurationIndentifier)
            return configuration->modules();
    }
    return {};
}

// The carousel at the top has its covers (the page counts a carousel not yet placed as done).
bool carouselFilled(MZRInspirationCollectionViewController& page)
{
    const auto modules = page.bookInspirationModules();
    for (qsizetype section = 0; section < qsizetype(modules.size()); ++section) {
        if (modules[std::size_t(section)]->type() != MZRInspirationModuleTypeCarousel)
            continue;
        auto* cell = qobject_cast<MZRCarouselCollectionViewCell*>(
            page.collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(0, section)));
        if (!cell || cell->coverWheelView()->itemCount() == 0)
            return false;
    }
    return true;
}

double screenRound()
{
    auto* root = new MZRInspirationViewController;
    platform::ui::Window window(QRectF(QPointF(), kPhone));
    window.setRootViewController(new platform::ui::NavigationController(root));
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    MZRInspirationCollectionViewController* page = root->inspirationViewController();

    bench::Stopwatch watch;
    watch.start();
    loadConfiguration();
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, {});
    const bool done = bench::runUntil([page] { return page->isSettled() && carouselFilled(*page); });
    window.layoutIfNeeded();
    watch.stop();
    if (!done)
        qFatal("the page did not settle");
    return watch.microseconds();
}

double bareRound()
{
    bench::Stopwatch watch;
    watch.start();
    loadConfiguration();
    // The page asks for one row of the window's longer side.
    const double cellWidth = MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeBooks).width();
    const int k = std::max(1, int(std::floor((kPhone.height() - 20) / cellWidth)));
    int pending = 0;
    for (const auto& module : bookModules()) {
        switch (module->type()) {
        case MZRInspirationModuleTypeCarousel:
            if (const auto carousel = std::dynamic_pointer_cast<MZRInspirationModuleCarousel>(module)) {
                ++pending;
                MZRBackendService::shopArticlesOfCategoryWithId(
                    carousel->carouselItemsNavigationsId().toString(), MZRCarouselCollectionViewCell::kMaximumNumberOfItems,
                    QString(), QVariantMap(), [&pending](const auto&, const platform::Error&) { --pending; });
            }
            break;
        case MZRInspirationModuleTypeReviews:
            if (const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module)) {
                ++pending;
                MZRBackendService::booksellerReviewsWithURL(reviews->url(), 0,
                                                            [&pending](const auto&, const auto&, const platform::Error&) { --pending; });
            }
            break;
        case MZRInspirationModuleTypeFavoriteBookseller:
            if (const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module)) {
                ++pending;
                reviews->loadReviewerWithCompletion([&pending](const auto&, const auto&, const auto&) { --pending; });
            }
            break;
        case MZRInspirationModuleTypeArticles:
            if (!module->subElements().empty()) {
                ++pending;
                MZRBackendService::shopArticlesOfCategoryWithId(
                    module->subElements().front()->navigationsId().toString(), k,
                    MZRInspirationCollectionViewController::sortOptionForModule(module), {},
                    [&pending](const auto&, const platform::Error&) { --pending; });
            }
            break;
        default:
            break;
        }
    }
    const bool done = bench::runUntil([&pending] { return pending == 0; });
    watch.stop();
    if (!done)
        qFatal("the backend calls did not end");
    return watch.microseconds();
}

void BM_InspirationPageAgainstItsBackendCalls(benchmark::State& state)
{
    // A Release build trusts no backend on this machine; this one is ours.
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    bench::sharedFixture<InspirationEnvironment>();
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
    state.counters["page_ms"] = screen / iterations / 1000.0;
    state.counters["calls_ms"] = bare / iterations / 1000.0;
    state.counters["page_per_calls"] = screen / bare;
}
BENCHMARK(BM_InspirationPageAgainstItsBackendCalls)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
