// The tablet side menu with many rows: 8 filter groups and 2,000 subcategories, reloaded,
// then the subcategory section closed (2,000 rows deleted) and opened again (2,000 rows
// inserted), laid out and drawn after each step; against a plain QListView whose
// QStringListModel is reset three times with the same 2,000 names, drawn after each, in
// one run. The counters give both times and ours over the list view's.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRSideMenuTableViewController_iPad.h"
#include "MZRSortOption.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/Device.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QImage>
#include <QListView>
#include <QStringListModel>

#include <memory>

namespace {

// Times the menu and the list view in turn within each iteration and adds up the microseconds
// their two run functions return. The benchmark first puts an object store of its own in place,
// because the filter objects are inserted into its context, then builds filters and names once and
// hands the same data to every run. A run makes its widgets anew and starts its stopwatch after
// they are shown, so their construction stays out of the counters. Both draw into one shared
// canvas.
constexpr int kFilterGroups = 8;
constexpr int kSubcategories = 2000;
const QSizeF kPanelSize(250, 768);

// Answers null for the active sort option, so the menu runs with none chosen and the benchmark
// need not create one.
class BenchSideMenu : public MZRSideMenuTableViewController_iPad {
public:
    std::shared_ptr<MZRSortOption> activeSortOption() const override { return nullptr; }
};

// Needs the default controller's stack to be set up already, since the objects go into its
// context. Gives 8 groups of 5 values, 40 elements together.
std::vector<std::shared_ptr<MZRFilter>> filterGroups()
{
    auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
    std::vector<std::shared_ptr<MZRFilter>> filters;
    for (int group = 0; group < kFilterGroups; ++group) {
        auto filter = MZRFilter::insertInManagedObjectContext(context);
        filter->setName(QStringLiteral("Filter %1").arg(group));
        filter->setParameterName(QStringLiteral("F%1").arg(group));
        for (int value = 0; value < 5; ++value) {
            auto element = MZRFilterElement::insertInManagedObjectContext(context);
            element->setName(QStringLiteral("Value %1").arg(value));
            element->setParameterName(filter->parameterName());
            element->setParameterValue(QString::number(value));
            element->setHitsValue(10 * value);
            // One value in five is active: group 3 has value 1 of F3 switched on and 0, 2, 3 and 4
            // off.
            element->setActiveValue(value == 1);
            filter->elementsSet().addObject(element);
        }
        filters.push_back(filter);
    }
    return filters;
}

QStringList subcategoryNames()
{
    QStringList names;
    for (int i = 0; i < kSubcategories; ++i)
        names << QStringLiteral("Unterkategorie %1").arg(i);
    return names;
}

double runSideMenu(const std::vector<std::shared_ptr<MZRFilter>>& filters, const QVariantList& rows, QImage& canvas)
{
    bench::Stopwatch watch;
    auto* menu = new BenchSideMenu;
    auto window = std::make_unique<platform::ui::Window>(QRectF(QPointF(), kPanelSize));
    window->setRootViewController(menu);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    platform::ui::TableView* table = menu->tableView();
    menu->setFilters(filters);
    menu->setSubcategories(rows);
    // Both sections start open, so the first timed reload already meets the 2,000 rows of section
    // 1.
    menu->setSectionExpandedStates({{0, true}, {1, true}});
    MZRWebShopSideMenuTableViewSectionHeaderView header;
    header.setSection(1);
    header.setSectionPresented(true);

    watch.start();
    menu->reloadData();
    table->layoutIfNeeded();
    table->render(&canvas);
    // False closes the section, true opens it again. The header gets the new state before the
    // handler is called, and layout is forced afterwards so that its cost falls inside the
    // measured time.
    for (const bool open : {false, true}) {
        header.setSectionPresented(open);
        menu->sectionHeaderViewTapped(header);
        table->layoutIfNeeded();
        table->render(&canvas);
    }
    watch.stop();
    // Checked once the watch has stopped, so it costs nothing in the result. A section left closed
    // after the second tap would make the time meaningless.
    if (table->numberOfRowsInSection(1) != kSubcategories)
        qFatal("the subcategories did not come back");
    window.reset();
    return watch.microseconds();
}

double runListView(const QStringList& names, QImage& canvas)
{
    bench::Stopwatch watch;
    QListView view;
    QStringListModel model;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(kPanelSize.toSize());
    view.show();
    watch.start();
    // Three resets stand against the menu's three steps: reload, close, open.
    for (int reset = 0; reset < 3; ++reset) {
        model.setStringList(names);
        // A model reset leaves the item layout for later; asking for it here counts it in this
        // pass.
        view.doItemsLayout();
        view.render(&canvas);
    }
    watch.stop();
    return watch.microseconds();
}

void BM_SideMenuSectionsAgainstListView(benchmark::State& state)
{
    const auto previous = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    const auto filters = filterGroups();
    const QStringList names = subcategoryNames();
    QVariantList rows;
    for (const QString& name : names)
        rows << name;
    QImage canvas(kPanelSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    double menu = 0;
    double list = 0;
    for (auto _ : state) {
        menu += runSideMenu(filters, rows, canvas);
        list += runListView(names, canvas);
    }
    const double iterations = double(state.iterations());
    state.counters["side_menu_ms"] = menu / iterations / 1000.0;
    state.counters["qlistview_ms"] = list / iterations / 1000.0;
    // The iteration count cancels out: 60,000 µs against 30,000 µs over 20 iterations gives 3 ms,
    // 1.5 ms and a ratio of 2.
    state.counters["side_menu_per_qlistview"] = menu / list;
    MZRCoreDataController::setDefaultController(previous);
}
BENCHMARK(BM_SideMenuSectionsAgainstListView)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application and the menu exist, so the tablet idiom holds from the start.
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    return bench::runScreenBenchmarks(argc, argv);
}
