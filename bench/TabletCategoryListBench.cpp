// The tablet's category list over the local backend's category of 2,000 subcategories,
// its side menu pinned open with both sections (filters and subcategories) open: one
// further page, timed from its request to the menu's last reload with the window laid
// out after it; against the same page through nextShopArticlesOfCategory alone (on a
// fresh category object, so no menu hears its writes), alternating in one run. The list
// keeps its pages and starts again at page 1 (untimed) when the category has no further
// page. Both are stopped where they end (in the turn after the menu's reload, in the
// call's completion), not when the wait on events next looks. The counters give both
// times and the list's over the call's. It talks to the local backend, so it needs a
// developer build (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBackendService.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"
#include "MZRWebShopCategorySideMenuTableViewController_iPad.h"

#include "NavigationRoutes.h"

#include "foundation/Device.h"
#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {

using List = MZRWebShopCategoryDetailViewController_iPad;
using Menu = MZRWebShopCategorySideMenuTableViewController_iPad;

// The local shop with the side panel's settings as the user left them: pinned, both
// sections open.
struct TabletCategoryListEnvironment : bench::LocalShopEnvironment {
    TabletCategoryListEnvironment()
    {
        MZRUserSettings::registerDefaultSettings(platform::UserDefaults::standardUserDefaults(), {});
        MZRUserSettings settings;
        settings.setIPadSettingsSidepanelPinned(true);
        settings.setIPadSettingsSidepanelFilterOpen(true);
        settings.setIPadSettingsSidepanelSubcategoriesOpen(true);
    }
};

// The list's container pushed in a landscape tablet window, its first page and the
// menu's subcategories there.
class TabletCategoryListScreen {
public:
    TabletCategoryListScreen()
    {
        m_window.setRootViewController(new platform::ui::NavigationController(new platform::ui::ViewController));
        m_window.makeKeyAndVisible();
        m_window.layoutIfNeeded();
        auto* container = new MZRWebShopCategoryDetailContainerViewController_iPad(bench::freshManySubcategoriesCategory());
        m_list = container->categoryDetailViewController();
        static_cast<platform::ui::NavigationController*>(m_window.rootViewController())->pushViewController(container, false);
        m_window.layoutIfNeeded();
        Menu* menu = m_list->sideMenuTableViewController();
        if (!menu->isViewLoaded())
            qFatal("the side menu did not load with the list");
        // Observed after the menu: the turn queued on the last write of an answer comes
        // after the menu's one reload of that answer, which the menu queued on the first.
        // The list has the page by then: the writes and the list's update are one call.
        m_list->dataSource()->category()->addChangeObserver(&m_context, [this](MZRShopCategory::ObservedKey) {
            ++m_turnsOut;
            platform::dispatchMainAsync([this] {
                if (--m_turnsOut == 0 && m_timedPage && dataSource().pagingController()->lastLoadedPage == *m_timedPage) {
                    m_window.layoutIfNeeded();
                    m_watch.stop();
                    m_timedPage.reset();
                }
            });
        });
        if (!bench::runUntil([menu] { return menu->subcategories().size() == samplebackend::kManySubcategoriesCount; }))
            qFatal("the side menu did not get its subcategories");
        settle();
        const qsizetype filterRows = menu->tableView()->numberOfRowsInSection(Menu::FilterSection);
        if (!m_list->isSideMenuPinned() || m_list->contentView()->isOptionSliderViewHidden() || filterRows == 0
            || menu->tableView()->numberOfRowsInSection(Menu::SubcategorySection) != samplebackend::kManySubcategoriesCount)
            qFatal("the side menu is not open on both sections");
    }
    ~TabletCategoryListScreen()
    {
        m_window.setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MZRShopCategoryCollectionViewDataSource& dataSource() { return *m_list->dataSource(); }
    qint64 nextPage() { return dataSource().pagingController()->lastLoadedPage + 1; }

    // Starts again at page 1 when the category has no further page.
    void makeRoomForAPage()
    {
        if (dataSource().isMoreDataAvailable())
            return;
        MZRShopArticleCollectionViewController* articles = m_list->articleCollectionViewController();
        articles->resetContent();
        articles->loadContentWithCompletion(nullptr);
        settle();
    }

    double pageRound()
    {
        const qint64 page = nextPage();
        m_timedPage = page;
        m_watch = {};
        m_watch.start();
        dataSource().loadMore();
        // Stopped in the turn after the menu's reload: the wait may run on for a while.
        if (!bench::runUntil([this] { return !m_timedPage; }))
            qFatal("the list did not show page %lld", page);
        settle();
        return m_watch.microseconds();
    }

private:
    // Nothing out and nothing queued; laying out may show the last cell, which asks for
    // another page. Drawn here, so neither round draws what the last one changed.
    void settle()
    {
        do {
            if (!bench::runUntil([this] {
                    return !dataSource().isLoadingMore() && m_turnsOut == 0 && MZRWebService::networkActivityCount() == 0;
                }))
                qFatal("the list did not settle");
            m_window.layoutIfNeeded();
        } while (dataSource().isLoadingMore());
        m_window.repaint();
    }

    platform::ui::Window m_window{QRectF(0, 0, 1024, 768)};
    List* m_list = nullptr;
    QObject m_context;
    int m_turnsOut = 0;
    std::optional<qint64> m_timedPage;
    bench::Stopwatch m_watch;
};

double callRound(const MZRShopCategoryCollectionViewDataSource& like, qint64 page)
{
    const auto category = bench::freshManySubcategoriesCategory();
    bool answered = false;
    bool listed = false;
    bench::Stopwatch watch;
    watch.start();
    MZRBackendService::nextShopArticlesOfCategory(
        category, like.filterOptions().value_or(QVariantMap()), like.sortOption(), int(page),
        [&watch, &answered, &listed](const auto& articles, const auto&, const platform::Error&) {
            watch.stop();
            answered = true;
            listed = articles.has_value();
        });
    const bool done = bench::runUntil([&answered] { return answered; });
    if (!done || !listed)
        qFatal("the call did not bring page %lld", page);
    return watch.microseconds();
}

void BM_TabletCategoryListPageAgainstItsBackendCall(benchmark::State& state)
{
    bench::sharedFixture<TabletCategoryListEnvironment>();
    TabletCategoryListScreen screen;
    // Both warm: connections open, fixtures read, cells made once.
    callRound(screen.dataSource(), screen.nextPage());
    screen.makeRoomForAPage();
    screen.pageRound();
    double list = 0;
    double call = 0;
    for (auto _ : state) {
        screen.makeRoomForAPage();
        const qint64 page = screen.nextPage();
        list += screen.pageRound();
        call += callRound(screen.dataSource(), page);
    }
    const double iterations = double(state.iterations());
    state.counters["list_page_ms"] = list / iterations / 1000.0;
    state.counters["call_ms"] = call / iterations / 1000.0;
    state.counters["list_page_per_call"] = list / call;
}
BENCHMARK(BM_TabletCategoryListPageAgainstItsBackendCall)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    return bench::runScreenBenchmarks(argc, argv);
}
