// Opening the tablet's modal search, offscreen, against the local backend's bootstrap and
// category tree. 50 times: a tap on the wrapper's search field presents the modal search
// (without animation), the search bar takes the focus, the history column, the side menu
// and the mirrored tab bar are laid out and drawn once (grab()), and Cancel closes it. The
// first opening, which builds the search, is given apart. Against it, 50 times: a plain
// full-window QWidget with a QLineEdit, two QListWidgets with the same history and category
// rows and a QTabBar with the same tab titles, shown, its line edit focused, drawn once and
// hidden. Counters: both means, the first opening and the ratio reopening / plain window.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBackendService.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRModalSearchContainerViewController_iPad.h"
#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRNavigationController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRShopCategory.h"

#include "foundation/Device.h"
#include "ui/SearchBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Timed rounds per side. The search loop runs one round more, 51 in all, because round 0 is its
// first opening and is kept out of the mean.
constexpr int kOpenings = 50;
const QStringList kHistory{QStringLiteral("Sommer"), QStringLiteral("Krimi"), QStringLiteral("Kochbuch"),
                           QStringLiteral("Reise"), QStringLiteral("Garten")};

// Runs pending events for at most 5 ms. It is called with no stopwatch running, so work left over
// from one round isn't charged to the next.
void drain() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

void BM_TabletModalSearchOpening(benchmark::State& state)
{
    bench::sharedFixture<bench::LocalShopEnvironment>();
    // The idiom is process-wide, so the old one is kept and put back at the end. It is switched
    // before any screen is made.
    const platform::Device::Idiom previousIdiom = platform::Device::idiom();
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    bool treeLoaded = false;
    // The completion ignores its own result and only ends the wait; a load that failed shows up as
    // a missing root category. It writes to a local by reference, which holds because the wait
    // below either sees the flag set or ends the process.
    MZRBackendService::initCategoryTreeWithCompletion([&treeLoaded](bool, const platform::Error&) { treeLoaded = true; });
    if (!bench::runUntil([&treeLoaded] { return treeLoaded; }) || !MZRShopCategory::rootCategory())
        qFatal("the local category tree did not load");
    // The history file lives in a directory that is deleted with this object, so the run leaves no
    // search terms behind. Declared before the provider, it is destroyed after the local reference
    // to it.
    const QTemporaryDir cache;
    auto history = std::make_shared<MZRSearchHistoryDataProvider>(cache.filePath(QStringLiteral("searchTermHistory.cache")));
    for (const QString& term : kHistory)
        history->addSearchTermToHistory(term, nullptr);
    MZRSearchHistoryDataProvider::setSharedProvider(history);
    MZRModalSearchNavigationController_iPad::installHook();
    // Cleared so that round 0 has to build the search, and first_open_ms includes that cost.
    MZRBaseSearchViewController_iPad::setModalSearch(nullptr);

    auto* wrapper = new MZRBaseSearchViewController_iPad(new MZRBaseViewController);
    // Seven tabs, of which only the first is used; the placeholders fill the tab bar, and its
    // titles are copied to the plain window later.
    QList<platform::ui::ViewController*> tabs{new MZRNavigationController(wrapper)};
    for (const char* name : {"MZRWebShopViewController", "MZRMyListsViewController", "MZRShoppingCartViewController",
                             "MZRCodeScannerViewController", "MZRStoreLocatorViewController", "MZRAccountViewController"})
        tabs << new MZRNavigationController(new MZRPlaceholderViewController(QString::fromLatin1(name)));
    auto* tabBar = new platform::ui::TabBarController;
    tabBar->setViewControllers(tabs);
    platform::ui::Window window(QRectF(0, 0, 1024, 768));
    window.setRootViewController(tabBar);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    drain();

    // The top-level widget, not just the root view, so that a search presented over that view is
    // in the grab too.
    QWidget* root = window.rootViewController()->view()->window();
    double first = 0;
    double reopen = 0;
    int reopenings = 0;
    for (auto _ : state) {
        for (int round = 0; round <= kOpenings; ++round) {
            bench::Stopwatch watch;
            watch.start();
            // Called directly in place of a tap. No events run before the next line, so the search
            // must be presented by the time this call returns.
            wrapper->searchBarShouldBeginEditing(*wrapper->searchBar());
            auto* modal = qobject_cast<MZRModalSearchNavigationController_iPad*>(MZRBaseSearchViewController_iPad::modalSearch());
            if (!modal || !modal->presentingViewController())
                qFatal("the modal search did not open");
            window.layoutIfNeeded();
            const QPixmap drawn = root->grab();
            watch.stop();
            // Checked after the watch has stopped, so the checks cost no measured time.
            if (!modal->rootSearchDisplayViewController()->searchBar()->isEditing() || drawn.isNull())
                qFatal("the opened search has no focus or was not drawn");
            if (round == 0)
                first = watch.microseconds();
            else {
                reopen += watch.microseconds();
                ++reopenings;
            }
            // Each round must end closed, or the next would time a search that is already up.
            modal->sideMenuContainerController()->cancelSearch();
            drain();
        }
    }

    // The plain window with the same rows.
    QStringList categoryRows;
    if (const auto rootCategory = MZRShopCategory::rootCategory())
        for (const auto& category : rootCategory->subCategories())
            categoryRows << category->name();
    QStringList tabTitles;
    for (const auto* item : tabBar->tabBar()->items())
        tabTitles << item->title();
    QWidget plain;
    plain.resize(1024, 768);
    auto* layout = new QVBoxLayout(&plain);
    auto* edit = new QLineEdit;
    auto* lists = new QHBoxLayout;
    auto* historyList = new QListWidget;
    historyList->addItems(kHistory);
    auto* categoryList = new QListWidget;
    categoryList->addItems(categoryRows);
    // The lists have no parent yet; they become children of the plain window when addLayout
    // attaches this row, and are destroyed with it.
    lists->addWidget(categoryList);
    lists->addWidget(historyList);
    auto* bar = new QTabBar;
    for (const QString& title : tabTitles)
        bar->addTab(title);
    layout->addWidget(edit);
    layout->addLayout(lists);
    layout->addWidget(bar);
    double plainTotal = 0;
    for (int round = 0; round < kOpenings; ++round) {
        bench::Stopwatch watch;
        watch.start();
        plain.show();
        edit->setFocus();
        const QPixmap drawn = plain.grab();
        watch.stop();
        // Hidden outside the timing, so that each round times a full show.
        plain.hide();
        drain();
        plainTotal += watch.microseconds();
        if (drawn.isNull())
            qFatal("the plain window was not drawn");
    }
    // Microseconds to mean milliseconds: 250,000 over 50 reopenings gives 5. The max avoids
    // dividing by zero when nothing was counted.
    const double reopenMean = reopen / std::max(1, reopenings) / 1000.0;
    const double plainMean = plainTotal / kOpenings / 1000.0;
    state.counters["first_open_ms"] = first / 1000.0;
    state.counters["reopen_ms"] = reopenMean;
    state.counters["plain_window_ms"] = plainMean;
    state.counters["reopen_per_plain"] = reopenMean / plainMean;

    // The screens are detached before the shared search, history and idiom they ran with are
    // reset.
    window.setRootViewController(nullptr);
    MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
    MZRSearchHistoryDataProvider::setSharedProvider(nullptr);
    platform::Device::setIdiom(previousIdiom);
}
// One iteration, as the body repeats the openings itself. The benchmark's own time therefore
// covers all 51 rounds with their closing; the counters hold the per-opening figures.
BENCHMARK(BM_TabletModalSearchOpening)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
