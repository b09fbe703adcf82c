/*
 * Exercises the side menu's table: sections that open and close, the reset footer, the buttons and
 * hit count in the table header, row selection and the row animation. The fixture shows a menu
 * with filters in section 0 and subcategories in section 1, and as its delegate turns each report
 * into a short string in one list, so a test can check content and order together. Closing a
 * section moves its rows out of the table into the menu's hidden rows, and opening it brings them
 * back. Row counts change at once, but frames only follow as the virtual clock advances and the
 * layout runs.
 */
#include "InstalledTheme.h"
#include "SideMenuFixture.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRScopeButton.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRUserSettings.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using platform::ui::IndexPath;
using platform::ui::TableView;
using Filters = QHash<QString, QString>;
using Menu = MZRSideMenuTableViewController_iPad;

namespace {

// A side menu in a tablet window with two filters (one with a chosen value) and three
// subcategories, on the virtual clock; it records what it tells its delegate.
class SideMenuTable : public ::testing::Test, public MZRWebShopSideMenuTableViewControllerDelegate {
protected:
    SideMenuTable()
    {
        // The layout mode is stored before the window becomes visible, because the menu takes it
        // over as it appears.
        MZRUserSettings().setLayoutMode(1);
        // The delegate is set first, so anything the menu told during the setup would show up in
        // the list.
        menu->setDelegate(this);
        menu->setFilters({store.filter("Format", "FORMAT", {{"Taschenbuch", 3, true}, {"E-Book", 2}}),
                          store.filter("Sprache", "SPRACHE", {{"Deutsch", 5}})});
        menu->setSubcategories({"Krimi", "Roman", "Lyrik"});
        menu->setSortOptions({sidemenutest::sortOption("relevance", "Relevanz")});
        menu->m_active = menu->sortOptions().front();
        menu->setTotalNumberOfArticles(120);
        window.setRootViewController(menu);
        window.makeKeyAndVisible();
        menu->reloadData();
        layOut();
    }
    // The list of reports is declared after the window and so destroyed before it. Without
    // clearing the delegate, a report sent while the window is torn down would write to a dead
    // list.
    ~SideMenuTable() override
    {
        menu->setDelegate(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void didChangeSortOption(Menu&, const QString& option) override { said << "sort " + option; }
    void pinnedStateChanged(Menu&, bool pinned) override { said << QStringLiteral("pinned %1").arg(pinned); }
    void layoutButtonModeDidChange(Menu&, uint state) override { said << QStringLiteral("layout %1").arg(state); }
    // A missing optional means a reset and is recorded apart from an empty set, which would read
    // "filters 0".
    void didChangeFilterOptions(Menu&, const std::optional<Filters>& options) override
    {
        said << (options ? QStringLiteral("filters %1").arg(options->size()) : QStringLiteral("filters reset"));
    }
    void didSelectSubcategory(Menu&, const QVariant& row) override { said << "subcategory " + row.toString(); }
    void tableViewControllerDidReloadData(MZRBaseTableViewController&) override { said << "reloaded"; }

    // Events are drained first, so whatever they change is laid out within the same call.
    void layOut()
    {
        testsupport::drainEvents();
        window.layoutIfNeeded();
    }
    qsizetype rows(qsizetype section) { return menu->tableView()->numberOfRowsInSection(section); }
    // The header the table shows for the section now.
    MZRWebShopSideMenuTableViewSectionHeaderView* header(uint section)
    {
        layOut();
        // Only the holder's visibility is checked, not the header's own, because an empty section
        // has a hidden header that tests still need to find. Ask again after a tap or reload
        // instead of keeping the pointer, as the table may then show another header.
        for (auto* candidate : menu->tableView()->findChildren<MZRWebShopSideMenuTableViewSectionHeaderView*>()) {
            if (candidate->section() == section && candidate->superview() && !candidate->superview()->isHidden())
                return candidate;
        }
        return nullptr;
    }
    double footerHeight(qsizetype section)
    {
        // The -1 stands for the menu giving no height for the footer.
        return menu->heightForFooterInSection(*menu->tableView(), section).value_or(-1);
    }

    testsupport::TemporaryHome home{true};
    testsupport::IdiomScope pad{platform::Device::Idiom::Pad};
    InstalledTheme theme;
    sidemenutest::FilterStore store;
    platform::ui::Window window{QRectF(0, 0, 250, 768)};
    sidemenutest::TestSideMenu* menu = new sidemenutest::TestSideMenu;
    QStringList said;
};

// A row is either in the table or in the hidden rows of its section. Section 0 starts with 0 rows
// shown and 2 set aside, and a tap on its header turns that round.
TEST_F(SideMenuTable, AClosedSectionKeepsItsRowsAsideUntilOpened)
{
    EXPECT_EQ(rows(0), 0) << "the filters start closed";
    EXPECT_EQ(menu->hiddenRows().value(0).size(), 2);
    EXPECT_EQ(rows(1), 3);
    EXPECT_EQ(menu->currentFilterOptions(), (Filters{{"FORMAT", "vTaschenbuch"}}));
    EXPECT_TRUE(menu->childViewControllers().isEmpty()) << "no floating alerts in a side menu";
    EXPECT_FALSE(said.contains("reloaded"));

    ASSERT_NE(header(0), nullptr);
    testsupport::tap(header(0));
    EXPECT_EQ(rows(0), 2);
    EXPECT_FALSE(menu->hiddenRows().contains(0));
    EXPECT_TRUE(menu->sectionExpandedStates().value(0));
    EXPECT_TRUE(header(0)->sectionPresented());

    testsupport::tap(header(1));
    EXPECT_EQ(rows(1), 0);
    EXPECT_EQ(menu->hiddenRows().value(1), QVariantList({"Krimi", "Roman", "Lyrik"}));

    // The states alone move no rows; the next reload does.
    menu->setSectionExpandedStates({{0, false}, {1, true}});
    EXPECT_EQ(rows(0), 2);
    EXPECT_EQ(rows(1), 0);
    menu->reloadData();
    EXPECT_EQ(rows(0), 0);
    EXPECT_EQ(rows(1), 3);
    // The value is an empty list whether the entry was removed or merely emptied, so this checks
    // only that no rows are left aside.
    EXPECT_EQ(menu->hiddenRows().value(1), QVariantList());
}

TEST_F(SideMenuTable, AnEmptySectionHasAHiddenDisabledHeader)
{
    menu->setSubcategories({});
    // Section 1 is enabled here but has no rows, neither shown nor set aside, and that alone hides
    // and disables its header. Section 0 also shows no rows, but has two set aside, so it keeps a
    // visible header.
    menu->setSectionEnabledStates({{0, false}, {1, true}});
    menu->reloadData();
    ASSERT_NE(header(1), nullptr);
    EXPECT_TRUE(header(1)->isHidden());
    EXPECT_FALSE(header(1)->isEnabled());
    EXPECT_FALSE(header(0)->isHidden()) << "closed, but its rows are set aside";
    EXPECT_FALSE(header(0)->isEnabled()) << "switched off by the subclass";
    // A tap on a disabled header must not open the section.
    testsupport::tap(header(0));
    EXPECT_EQ(rows(0), 0);
}

TEST_F(SideMenuTable, TheResetFooterShowsWhileFilterRowsDo)
{
    EXPECT_DOUBLE_EQ(footerHeight(0), Menu::kNoFooterHeight);
    EXPECT_DOUBLE_EQ(footerHeight(1), Menu::kNoFooterHeight);
    // The height asked for changes with the tap itself; the button's frame reaches it only once
    // the row animation is over, hence the clock step before the frame is checked.
    testsupport::tap(header(0));
    EXPECT_DOUBLE_EQ(footerHeight(0), Menu::kResetFooterHeight);
    // The footer grows with the rows sliding in.
    home.clock().advance(platform::ui::TableView::rowAnimationDuration);
    layOut();
    ASSERT_NE(menu->resetButton(), nullptr);
    EXPECT_FALSE(menu->resetButton()->isHidden());
    EXPECT_TRUE(menu->resetButton()->isEnabled()) << "a filter has a chosen value";
    EXPECT_EQ(menu->resetButton()->frame().height(), Menu::kResetFooterHeight);

    // The two results do not depend on each other. The button is hidden unless there are filters
    // and their section is open; it is enabled when a choice other than "any" exists. The fourth
    // case has no filters but a choice, so it is hidden and still enabled.
    struct Case {
        Filters options;
        bool filters, open, hidden, enabled;
    } const cases[] = {
        {{{"FORMAT", "vTaschenbuch"}}, true, true, false, true},
        {{{"FORMAT", "any"}}, true, true, false, false},
        {{}, true, true, false, false},
        {{{"FORMAT", "vTaschenbuch"}}, false, true, true, true},
        {{{"FORMAT", "vTaschenbuch"}}, true, false, true, true},
    };
    // A copy, since the fourth case empties the menu's filters and the fifth needs them back.
    const auto filters = menu->filters();
    for (const Case& c : cases) {
        menu->setFilters(c.filters ? filters : std::vector<std::shared_ptr<MZRFilter>>());
        menu->setSectionExpandedStates({{0, c.open}, {1, true}});
        // The options go in after the filters, because the fixture's filters give the menu a
        // FORMAT choice of their own, which would spoil the case without options.
        menu->setCurrentFilterOptions(c.options);
        menu->updateResetButton();
        EXPECT_EQ(menu->resetButton()->isHidden(), c.hidden) << c.filters << c.open;
        EXPECT_EQ(menu->resetButton()->isEnabled(), c.enabled) << c.filters << c.open;
    }
}

// Counts up to and including 10000 are written out; 10001 is the first to read "> 10000". A total
// of 0 hides the label, so its text is not checked.
TEST_F(SideMenuTable, TheHitCountReadsUpTo10000)
{
    const QString hits = platform::localizedString("sidemenu_hits");
    const struct {
        qint64 total;
        QString text;
        bool hidden;
    } cases[] = {{0, {}, true}, {1, "1 " + hits, false}, {10000, "10000 " + hits, false},
                 {10001, "> 10000 " + hits, false}};
    for (const auto& c : cases) {
        menu->setTotalNumberOfArticles(c.total);
        menu->reloadData();
        EXPECT_EQ(menu->hitsLabel()->isHidden(), c.hidden) << c.total;
        if (!c.hidden) {
            EXPECT_EQ(menu->hitsLabel()->text(), c.text);
        }
    }
    EXPECT_EQ(menu->hitsLabel()->frame().y(), 49);
    EXPECT_EQ(menu->tableView()->tableHeaderView()->frame(), QRectF(0, 0, 250, 88));
    // The header is as wide as the window, 250: the pin button takes the last 44 from x 206, and
    // the sort button the 162 between x 44 and there.
    EXPECT_EQ(menu->pinButton()->frame(), QRectF(206, 0, 44, 44));
    EXPECT_EQ(menu->sortOptionsButton()->frame(), QRectF(44, 0, 162, 44));
}

TEST_F(SideMenuTable, HeaderButtonsTellTheDelegate)
{
    EXPECT_EQ(menu->layoutToggleButtonState(), 1u) << "the stored layout, set as the menu appeared";
    EXPECT_TRUE(menu->layoutToggleButton()->isSelected());
    EXPECT_TRUE(said.isEmpty()) << said.join(", ").toStdString();

    // Setting the state in code tells the delegate nothing; only the tap that flips 0 to 1 does,
    // so "layout 1" is the first report.
    menu->setLayoutToggleButtonState(0);
    testsupport::tap(menu->layoutToggleButton());
    testsupport::tap(menu->pinButton());
    testsupport::tap(menu->pinButton());
    EXPECT_EQ(said, QStringList({"layout 1", "pinned 1", "pinned 0"}));
    EXPECT_TRUE(menu->layoutToggleButton()->isSelected());
    EXPECT_EQ(menu->sortOptionsButton()->titleForState(platform::ui::Button::Normal), "Relevanz ▾");
}

TEST_F(SideMenuTable, ResetForgetsTheChoicesButTheRowsKeepTheirValues)
{
    // The filter section must be open, as the reset button is hidden while it is closed.
    testsupport::tap(header(0));
    layOut();
    testsupport::tap(menu->resetButton());
    EXPECT_EQ(said, QStringList{"filters reset"});
    EXPECT_TRUE(menu->currentFilterOptions().isEmpty());
    layOut();
    auto* row = qobject_cast<MZRWebShopSideMenuFilterCell*>(menu->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(row, nullptr);
    // The label shows the value chosen in the filter, which a reset leaves alone; only the menu's
    // current options are emptied.
    EXPECT_EQ(row->filterValueLabel()->text(), "Taschenbuch ▾");
}

TEST_F(SideMenuTable, RowsOpenTheFilterPickerOrNameTheSubcategory)
{
    testsupport::tap(header(0));
    layOut();
    menu->tableView()->layoutIfNeeded();
    // Rows count from 0, so row 2 of section 1 is the third subcategory.
    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(2, 1));
    EXPECT_EQ(said, QStringList{"subcategory Lyrik"});

    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(1, 0));
    MZRSimpleOptionsTableViewController* picker = menu->presentedPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->headerTitle(), "Sprache");
    // Row 0 of the picker is any, so row 1 is Deutsch. The report holds 2 filters: the new SPRACHE
    // and the FORMAT choice the menu had from the start.
    picker->didSelectRowAtIndexPath(*picker->tableView(), IndexPath::forRow(1, 0));
    EXPECT_EQ(said.last(), "filters 2");
    EXPECT_FALSE(menu->tableView()->isUserInteractionEnabled());
    // Lets the picker close before the reload. The menu stays disabled until that reload, and is
    // checked 0.3 seconds after it for full opacity.
    home.clock().advance(0.5);
    layOut();

    // The subclass reloads after the page came, which enables the menu again.
    menu->reloadData();
    home.clock().advance(0.3);
    layOut();
    EXPECT_TRUE(menu->tableView()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(menu->tableView()->alpha(), 1.0);
}

} // namespace

// Taps the filter header twice and looks at the frames halfway through and at the end of each
// animation. The closing step relies on the opening one having left the section open.
TEST_F(SideMenuTable, OpeningAndClosingASectionSlidesItsRowsFromAndToTheTop)
{
    using platform::ui::IndexPath;
    using platform::ui::TableView;
    TableView* table = menu->tableView();
    // Reads the frame of the view that holds the header, which is what the table moves.
    const auto subcategoryHeaderY = [&] { return header(1)->superview()->frame().y(); };
    const auto filterRows = [&] {
        QList<platform::ui::TableViewCell*> cells;
        // Takes just the table's direct, visible children and sorts them by y, as the order of
        // children need not be the order of rows.
        for (auto* cell : table->findChildren<MZRWebShopSideMenuFilterCell*>(Qt::FindDirectChildrenOnly))
            if (!cell->isHidden())
                cells << cell;
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->frame().y() < b->frame().y(); });
        return cells;
    };
    struct Step {
        const char* name;
        qsizetype rows; // of section 0 once tapped
    };
    for (const Step step : {Step{"opening", 2}, Step{"closing", 0}}) {
        const double headerBefore = subcategoryHeaderY();
        const QList<platform::ui::TableViewCell*> before = filterRows();
        // Collects the resting places of the two rows. When closing they must be read before the
        // tap, since the table has no such rows afterwards; when opening the list is still empty
        // here and is filled from the new rows below.
        QList<QRectF> places;
        for (auto* cell : before)
            places << cell->frame();
        testsupport::tap(header(0));
        ASSERT_EQ(rows(0), step.rows) << step.name << ": the rows are the new ones at once";
        for (qsizetype row = 0; row < step.rows; ++row)
            places << table->rectForRowAtIndexPath(IndexPath::forRow(row, 0));

        home.clock().advance(TableView::rowAnimationDuration / 2);
        layOut();
        EXPECT_TRUE(table->isAnimatingRows()) << step.name;
        const QList<platform::ui::TableViewCell*> moving = filterRows();
        ASSERT_EQ(moving.size(), 2) << step.name << ": coming or going, the two filters show";
        // They slide as one block, above their places and below the table header.
        EXPECT_EQ(moving[1]->frame().y() - moving[0]->frame().y(), 44) << step.name;
        EXPECT_LT(moving[0]->frame().y(), places[0].y()) << step.name;
        // The rows slide at full opacity rather than fading.
        EXPECT_DOUBLE_EQ(moving[0]->alpha(), 1.0) << step.name;
        const double headerNow = subcategoryHeaderY();
        EXPECT_NE(headerNow, headerBefore) << step.name << ": the section below moves along";

        home.clock().advance(TableView::rowAnimationDuration / 2);
        layOut();
        EXPECT_FALSE(table->isAnimatingRows()) << step.name;
        const QList<platform::ui::TableViewCell*> after = filterRows();
        ASSERT_EQ(after.size(), step.rows) << step.name;
        for (qsizetype row = 0; row < step.rows; ++row)
            EXPECT_EQ(after[row]->frame(), table->rectForRowAtIndexPath(IndexPath::forRow(row, 0))) << step.name;
        const double headerEnd = subcategoryHeaderY();
        // Distances are compared without sign, because the header below moves down on opening and
        // up on closing. It must end farther from its start than it was halfway, which rules out a
        // jump to the end.
        EXPECT_GT(std::abs(headerEnd - headerBefore), std::abs(headerNow - headerBefore)) << step.name;
    }
}
