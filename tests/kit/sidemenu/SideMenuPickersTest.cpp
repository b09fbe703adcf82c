/*
 * Exercises the popover pickers that the tablet side menu opens for a filter or for the sort
 * order, and what the menu tells its delegate when a row is picked. The fixture is itself that
 * delegate and stores the reports in lists, which the tests read by index. A test sets filters or
 * sort options, opens a picker, picks a row through the picker's selection handler and moves the
 * virtual clock. A change is told with the pick itself, while the picker stays up for another half
 * second, so the tests let that time run out before they open the next one.
 */
#include "InstalledTheme.h"
#include "SideMenuFixture.h"
#include "TestSupport.h"

#include "MZRModelEnvironment.h"
#include "MZRScopeButton.h"
#include "MZRSideMenuTableViewController_iPad.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRSortOption.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/LocalizedStrings.h"
#include "ui/PopoverPresentationController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

using platform::ui::IndexPath;
using platform::ui::PopoverPresentationController;
using Filters = QHash<QString, QString>;

namespace {

// A picker's title row is the menu's section header without its top line.
void expectSectionHeaderTitleRow(MZRSimpleOptionsTableViewController* picker, const QString& title)
{
    // The unique_ptr takes over the returned view and deletes it at the end; header only borrows
    // it. A failed ASSERT returns from this helper alone, and the calling test goes on.
    std::unique_ptr<platform::ui::View> row(picker->viewForHeaderInSection(*picker->tableView(), 0));
    auto* header = dynamic_cast<MZRWebShopSideMenuTableViewSectionHeaderView*>(row.get());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->topSeparator()->isHidden());
    EXPECT_EQ(header->textLabel()->text(), title);
    EXPECT_EQ(header->frame().height(), 44);
}

// The menu as the root of a tablet window, on the virtual clock, with one filter row.
class SideMenuPickers : public ::testing::Test, public MZRWebShopSideMenuTableViewControllerDelegate {
protected:
    SideMenuPickers()
    {
        menu->setDelegate(this);
        window.setRootViewController(menu);
        window.makeKeyAndVisible();
        // The cell goes straight into the menu's view instead of being a table row, so a picker
        // can be anchored to it without opening the filter section. One cell serves every filter,
        // as openFilter prepares it anew.
        cell = new MZRWebShopSideMenuFilterCell;
        cell->setFrame(QRectF(0, 100, 250, 44));
        menu->view()->addSubview(cell);
        menu->view()->layoutIfNeeded();
    }
    // The body runs before the members are destroyed, so objects waiting for deferred deletion go
    // while the clock, the theme and the window still exist.
    ~SideMenuPickers() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void didChangeSortOption(MZRSideMenuTableViewController_iPad&, const QString& option) override
    {
        sortChanges << option;
    }
    void pinnedStateChanged(MZRSideMenuTableViewController_iPad&, bool) override {}
    void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad&, uint) override {}
    // Keeps the optional as it came, so a report without options stays distinct from one with an
    // empty map.
    void didChangeFilterOptions(MZRSideMenuTableViewController_iPad&, const std::optional<Filters>& options) override
    {
        filterChanges.push_back(options);
    }

    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // Opens the picker of the filter and picks the row.
    MZRSimpleOptionsTableViewController* openFilter(const std::shared_ptr<MZRFilter>& filter)
    {
        cell->prepareWithObject(QVariant::fromValue(filter));
        menu->showFilterOptionsForScopeCell(*cell);
        return menu->presentedPicker();
    }
    // Calls the handler directly instead of tapping. The row counts the any row where there is
    // one: row 1 is then the value with key "0".
    static void pick(MZRSimpleOptionsTableViewController* picker, qsizetype row)
    {
        picker->didSelectRowAtIndexPath(*picker->tableView(), IndexPath::forRow(row, 0));
    }

    // Members are built in this order and destroyed in reverse, so the clock, the tablet idiom and
    // the theme are in place before the window and the menu exist, and outlast the window.
    testsupport::TemporaryHome home{true};
    testsupport::IdiomScope pad{platform::Device::Idiom::Pad};
    InstalledTheme theme;
    sidemenutest::FilterStore store;
    platform::ui::Window window{QRectF(0, 0, 1024, 768)};
    sidemenutest::TestSideMenu* menu = new sidemenutest::TestSideMenu;
    MZRWebShopSideMenuFilterCell* cell = nullptr;
    QStringList sortChanges;
    std::vector<std::optional<Filters>> filterChanges;
};

// A value's key is its index in the filter, with any put in front. Only values with hits get a
// detail text: A shows (12), while B with 0 hits has no entry.
TEST_F(SideMenuPickers, AFilterPickerOffersAnyAndTheValuesWithTheirHits)
{
    const auto format = store.filter("Format", "FORMAT", {{"A", 12}, {"B", 0}, {"C", 3}});
    menu->setFilters({store.filter("Sprache", "SPRACHE", {{"Deutsch", 5, true}}), format});
    menu->setCurrentFilterOptions({{"SPRACHE", "vDeutsch"}});

    MZRSimpleOptionsTableViewController* picker = openFilter(format);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->options().allKeys(), QStringList({"any", "0", "1", "2"}));
    EXPECT_EQ(picker->options().allValues(),
              QStringList({platform::localizedString("filter_options_any"), "A", "B", "C"}));
    // Format has no chosen value, so any is marked, although the current options already hold a
    // choice for SPRACHE.
    EXPECT_EQ(picker->currentSelectedOptions(), QSet<QString>{"any"});
    EXPECT_EQ(picker->detailTexts(), (QHash<QString, QString>{{"0", "(12)"}, {"2", "(3)"}}));
    EXPECT_EQ(picker->headerTitle(), "Format");
    expectSectionHeaderTitleRow(picker, "Format");
    EXPECT_TRUE(picker->isInPopover());

    PopoverPresentationController* popover = picker->popoverPresentationController();
    EXPECT_EQ(popover->sourceView(), cell);
    // The rectangle is in the cell's own coordinates: its 250 by 44 size moved 10 to the left,
    // without the cell's y of 100.
    EXPECT_EQ(popover->sourceRect(), QRectF(-10, 0, 250, 44));
    EXPECT_EQ(popover->permittedArrowDirections(), PopoverPresentationController::ArrowLeft);
    EXPECT_EQ(popover->arrowDirection(), PopoverPresentationController::ArrowLeft);
    testsupport::screenshot(&window, testsupport::screenshotPath("side-menu-filter-picker.png"));

    // Row 3 is key "2", the value C, told as "vC". The delegate gets the whole set of choices and
    // not just the change, so SPRACHE comes along.
    pick(picker, 3);
    ASSERT_EQ(filterChanges.size(), 1u);
    EXPECT_EQ(filterChanges[0], (Filters{{"SPRACHE", "vDeutsch"}, {"FORMAT", "vC"}}));
    EXPECT_FALSE(menu->tableView()->isUserInteractionEnabled()) << "disabled until the next reload";
    // Checks both sides of the half second: at 0.49 the picker is still up, at 0.50 it is gone.
    advance(0.49);
    EXPECT_EQ(menu->presentedPicker(), picker);
    advance(0.01);
    EXPECT_EQ(menu->presentedPicker(), nullptr);
    EXPECT_DOUBLE_EQ(menu->tableView()->alpha(), 0.5);
}

TEST_F(SideMenuPickers, AnyRemovesOnlyThatFilterAndTheSameChoiceOnlyCloses)
{
    const auto format = store.filter("Format", "FORMAT", {{"A", 12, true}, {"B", 2}});
    menu->setFilters({format});
    menu->setCurrentFilterOptions({{"SPRACHE", "vDeutsch"}, {"FORMAT", "vA"}});

    MZRSimpleOptionsTableViewController* picker = openFilter(format);
    EXPECT_EQ(picker->currentSelectedOptions(), QSet<QString>{"0"});
    // Row 1 is A, the value already marked, so nothing is told and the picker merely closes.
    pick(picker, 1);
    EXPECT_TRUE(filterChanges.empty());
    advance(0.5);
    EXPECT_EQ(menu->presentedPicker(), nullptr);

    pick(openFilter(format), 0);
    ASSERT_EQ(filterChanges.size(), 1u);
    EXPECT_EQ(filterChanges[0], (Filters{{"SPRACHE", "vDeutsch"}}));
    EXPECT_EQ(menu->currentFilterOptions(), (Filters{{"SPRACHE", "vDeutsch"}}));
    advance(0.5);

    // A value taken back to the one the picker opened with, before it closes, is told too.
    picker = openFilter(format);
    // The mark follows the value chosen in the filter itself: FORMAT has just left the current
    // options, yet A is still marked.
    ASSERT_EQ(picker->currentSelectedOptions(), QSet<QString>{"0"});
    pick(picker, 2);
    advance(0.1);
    // After only 0.1 seconds the picker is still open. A now differs from the last pick, B, and
    // must be told; comparing it with the mark from the opening would leave the delegate at B.
    pick(picker, 1);
    ASSERT_EQ(filterChanges.size(), 3u);
    EXPECT_EQ(filterChanges[1], (Filters{{"SPRACHE", "vDeutsch"}, {"FORMAT", "vB"}}));
    EXPECT_EQ(filterChanges[2], (Filters{{"SPRACHE", "vDeutsch"}, {"FORMAT", "vA"}}));
    advance(0.5);
}

TEST_F(SideMenuPickers, CategoryAndPriceFiltersKeepTheirOwnKeys)
{
    const auto category = store.filter("Kategorie", "filterKATEGORIEN_2", {{"Krimi", 3}, {"Roman", 4}});
    // The row finds the price group by "P2"; the request parameter is the element's "PREIS".
    const auto price = store.filter("Preis", "P2", {{"bis 10", 3, false, "PREIS"}});
    menu->setFilters({category, price});

    MZRSimpleOptionsTableViewController* picker = openFilter(category);
    EXPECT_EQ(picker->options().allKeys(), QStringList({"0", "1"})) << "no any for a category filter";
    EXPECT_EQ(picker->currentSelectedOptions(), QSet<QString>());
    // Without an any row the row number equals the key, so row 1 is Roman. In the price filter
    // below, which has any, row 1 is the first value.
    pick(picker, 1);
    advance(0.5);

    pick(openFilter(price), 1);
    ASSERT_EQ(filterChanges.size(), 2u);
    EXPECT_EQ(filterChanges[1], (Filters{{"filterKATEGORIEN_2", "vRoman"}, {"PREIS", "vbis 10"}}));
    advance(0.5);
}

// The option keys serve as picker keys, and there is no any row, so row 0 is the active
// "relevance" and row 1 is "price".
TEST_F(SideMenuPickers, TheSortPickerTellsOnlyAChangeAndClosesHalfASecondLater)
{
    menu->setSortOptions({sidemenutest::sortOption("relevance", "Relevanz"), sidemenutest::sortOption("price", "Preis")});
    menu->m_active = menu->sortOptions().front();
    menu->updateSortOptionsButton();
    EXPECT_FALSE(menu->sortOptionsButton()->isHidden());
    // Puts the button into the window's view tree, as the popover takes it for its source view.
    menu->view()->addSubview(menu->sortOptionsButton());

    menu->showSortOptions();
    MZRSimpleOptionsTableViewController* picker = menu->presentedPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->options().allKeys(), QStringList({"relevance", "price"}));
    EXPECT_EQ(picker->currentSelectedOptions(), QSet<QString>{"relevance"});
    EXPECT_EQ(picker->headerTitle(), platform::localizedString("search_option_sorting_title") + ":");
    expectSectionHeaderTitleRow(picker, platform::localizedString("search_option_sorting_title") + ":");
    EXPECT_EQ(picker->popoverPresentationController()->sourceView(), menu->sortOptionsButton());
    EXPECT_EQ(picker->popoverPresentationController()->permittedArrowDirections(),
              PopoverPresentationController::ArrowAny);
    pick(picker, 0);
    EXPECT_TRUE(sortChanges.isEmpty());
    advance(0.5);
    EXPECT_EQ(menu->presentedPicker(), nullptr);

    menu->showSortOptions();
    pick(menu->presentedPicker(), 1);
    EXPECT_EQ(sortChanges, QStringList{"price"});
    EXPECT_EQ(menu->sortOptionsButton()->titleForState(platform::ui::Button::Normal), "Preis ▾");
    advance(0.5);
    EXPECT_EQ(menu->presentedPicker(), nullptr);

    // Both the menu's own list and the bootstrap list are emptied before the button is expected to
    // hide.
    menu->setSortOptions({});
    const auto previous = MZRModelEnvironment::setBootstrapSortOptionsProvider([] {
        return std::vector<std::shared_ptr<MZRSortOption>>();
    });
    menu->updateSortOptionsButton();
    EXPECT_TRUE(menu->sortOptionsButton()->isHidden());
    // The provider is set on the class and would outlast this test, so the previous one is put
    // back. The check before is an EXPECT, so a failure there still reaches this line.
    MZRModelEnvironment::setBootstrapSortOptionsProvider(previous);
}

} // namespace
