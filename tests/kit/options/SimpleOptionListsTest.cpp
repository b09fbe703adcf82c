/*
 * Exercises the simple option list both inside a semi-modal sheet and on its own, with time
 * advanced by hand. The fixture builds lists over four sort orders, records every set of keys the
 * list reports, and can wrap a list in a navigation controller and present it. Tests choose rows
 * by calling the list's selection method directly, then compare the reported keys, the row
 * accessories and whether the sheet is still up. The later cases need no sheet: they ask the list
 * itself for heights, header views and cells.
 */
#include "InstalledTheme.h"

#include "GVKTheming.h"
#include "MZROptionsNavigationBar.h"
#include "MZRSimpleOptionsTableViewCell.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "QVSemiModal.h"

#include "TestSupport.h"

#include "ui/BarButton.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::IndexPath;
using platform::ui::NavigationController;
using platform::ui::ViewController;
using platform::ui::Window;
using Options = MZRBaseOptionsTableViewController::Options;

namespace {

// Order matters: tests address rows by position, so row 0 is relevance, 1 price, 2 date and 3
// title. Selections and reports use the keys, not the labels.
const Options kSortOrders{{"relevance", "Relevance"}, {"price", "Price"}, {"date", "Newest"}, {"title", "Title"}};

// A phone window whose root screen shows option lists in a sheet, on the virtual clock.
class SimpleOptionList : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>(QRectF(0, 0, 375, 667));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // Each report is appended, so a test can check the number and order of reports as well as the
    // last one. The final argument is the number of lines the height is computed from, not the
    // number of options.
    MZRSimpleOptionsTableViewController* list(const QSet<QString>& selected = {}, bool multiple = false)
    {
        auto* made = new MZRSimpleOptionsTableViewController(kSortOrders, selected, {}, 3, 7);
        made->setAllowsMultipleSelection(multiple);
        made->setOptionsChangedBlock([this](const QSet<QString>& keys) { changes.append(keys); });
        return made;
    }
    // In a sheet of its own, as the options controller shows it; up after the call.
    void show(MZRSimpleOptionsTableViewController* shown)
    {
        navigation = new NavigationController(NavigationController::navigationBarClass<MZROptionsNavigationBar>(), shown);
        // The list's content height plus 44 for the navigation bar; with seven lines and no title
        // that is 328 + 44 = 372.
        navigation->view()->setFrame(QRectF(0, 0, 375, shown->heightForCurrentContent() + 44));
        presentSemiViewController(*root, navigation, {}, {}, [this] { ++dismissed; });
        // The default slide takes half a second, so the list is at rest when the test goes on.
        advance(0.5);
    }
    bool sheetUp() const { return root->view()->viewWithTag(kQVSemiModalSheetBackgroundTag) != nullptr; }
    // Goes straight to the list's handler, without a touch and without the table marking the row
    // as selected.
    static void choose(MZRSimpleOptionsTableViewController* list, qsizetype row)
    {
        list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(row, 0));
    }
    static uint accessory(MZRSimpleOptionsTableViewController* list, qsizetype row)
    {
        // A cell asked for outside a table is the asker's.
        platform::ui::TableViewCell* made = list->cellForRowAtIndexPath(*list->tableView(), IndexPath::forRow(row, 0));
        auto* cell = dynamic_cast<MZRBaseTableViewCell*>(made);
        // 99 is none of the expected kinds, so a null or foreign cell fails the comparison instead
        // of passing for a row without a mark. The kind is copied before the cell may be deleted.
        const uint kind = cell ? cell->cellAccessory() : 99;
        if (made && !made->parent())
            delete made;
        return kind;
    }
    static QList<uint> accessories(MZRSimpleOptionsTableViewController* list)
    {
        QList<uint> kinds;
        for (qsizetype row = 0; row < kSortOrders.count(); ++row)
            kinds << accessory(list, row);
        return kinds;
    }

    InstalledTheme theme;
    testsupport::TemporaryHome home{true};
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    QList<QSet<QString>> changes;
    int dismissed = 0;
};

// The checked row again or another one: the block hears the one key, the checkmark
// moves, and the sheet starts to close half a second later.
TEST_F(SimpleOptionList, ASingleChoiceReportsItAndClosesAfterHalfASecond)
{
    // Row 1 is already checked and row 2 is not; both must report and close, so choosing the
    // current option again is not ignored.
    for (qsizetype chosen : {1, 2}) {
        SCOPED_TRACE(chosen);
        changes.clear();
        dismissed = 0;
        MZRSimpleOptionsTableViewController* shown = list({"price", "unknown"});
        shown->setCloseDelay(0.5);
        show(shown);
        EXPECT_EQ(accessories(shown), QList<uint>({0, 2, 0, 0})) << "an unknown key marks nothing";

        choose(shown, chosen);
        // The report holds the chosen key alone. The earlier selection is replaced, and the
        // unknown key is gone with it.
        EXPECT_EQ(changes, QList<QSet<QString>>{{kSortOrders.keyAtIndex(chosen)}});
        QList<uint> expected{0, 0, 0, 0};
        expected[chosen] = 2;
        EXPECT_EQ(accessories(shown), expected);
        advance(0.49);
        EXPECT_TRUE(sheetUp());
        // The remaining 0.01 seconds use up the delay and the next 0.5 are the slide out, so the
        // sheet is gone one second after the choice.
        advance(0.01 + 0.5);
        EXPECT_FALSE(sheetUp());
        EXPECT_EQ(dismissed, 1);
        // The presenter gave the navigation controller back when the sheet closed, so the test has
        // to delete it before the next pass makes another.
        delete navigation;
    }
}

TEST_F(SimpleOptionList, AMultipleChoiceTogglesRowsAndStaysOpen)
{
    MZRSimpleOptionsTableViewController* shown = list({"price"}, true);
    show(shown);
    choose(shown, 3);
    choose(shown, 1);
    choose(shown, 3);
    // Each report is the whole selection after the toggle: price plus title, then title once price
    // is switched off, then nothing. The empty set is reported too.
    EXPECT_EQ(changes, (QList<QSet<QString>>{{"price", "title"}, {"title"}, {}}));
    EXPECT_EQ(accessories(shown), QList<uint>({0, 0, 0, 0}));
    advance(2);
    EXPECT_TRUE(sheetUp());
    EXPECT_EQ(dismissed, 0);
}

TEST_F(SimpleOptionList, TheNavigationModeShowsArrowsOnly)
{
    // Two keys are selected, yet no row shows a checkmark (2); each shows the arrow (1).
    MZRSimpleOptionsTableViewController* shown = list({"price", "date"});
    shown->setNavigationMode(true);
    EXPECT_EQ(accessories(shown), QList<uint>({1, 1, 1, 1}));
}

// Pushed by a two-level list it pops back at once; in a popover it stays.
TEST_F(SimpleOptionList, OutsideItsOwnSheetAChoiceDoesNotCloseASheet)
{
    auto* first = new ViewController;
    MZRSimpleOptionsTableViewController* pushed = list({"price"});
    // Not being modal makes the choice pop the navigation stack instead of dismissing a sheet. The
    // pop is checked without advancing the clock, so no delay may come before it.
    pushed->setModal(false);
    auto* stack = new NavigationController(first);
    root->addChildViewController(stack);
    stack->pushViewController(pushed, true);
    choose(pushed, 0);
    EXPECT_EQ(stack->topViewController(), first) << "popped without waiting";

    MZRSimpleOptionsTableViewController* inPopover = list();
    inPopover->setInPopover(true);
    stack->pushViewController(inPopover, true);
    choose(inPopover, 2);
    advance(1);
    EXPECT_EQ(stack->topViewController(), inPopover);
    // The block heard both choices: staying open or popping affects the closing only, not the
    // report.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(SimpleOptionList, TheCrossClosesAtOnceWhateverTheDelay)
{
    MZRSimpleOptionsTableViewController* shown = list();
    // A delay that would be noticed: if the cross waited for it, the sheet would still be there
    // half a second after the action.
    shown->setCloseDelay(0.5);
    show(shown);
    platform::ui::BarButtonItem* cross = shown->navigationItem()->rightBarButtonItem();
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->tintColor(), gvk_colorWithName(QStringLiteral("CEm")));
    // A list pushed above it shows a back button in the same colour.
    MZRSimpleOptionsTableViewController* above = list();
    navigation->pushViewController(above, false);
    navigation->view()->layoutIfNeeded();
    EXPECT_FALSE(navigation->navigationBar()->backButton()->isHidden());
    EXPECT_EQ(navigation->navigationBar()->backButton()->tintColor(), gvk_colorWithName(QStringLiteral("CEm")));
    EXPECT_TRUE(navigation->navigationBar()->backButton()->currentTitle().isEmpty()) << "the arrow alone";
    EXPECT_FALSE(navigation->navigationBar()->backButton()->imageForState(platform::ui::Button::Normal).isNull());
    // Back to the first list without animation, so the cross is used while its own list is on top.
    navigation->popViewController(false);
    cross->action()();
    // Handles pending events without letting time pass; the close has begun but the slide has not
    // moved on.
    advance(0);
    EXPECT_TRUE(sheetUp()) << "sliding out";
    advance(0.5);
    EXPECT_FALSE(sheetUp());
    // The cross clears the delay on the list itself, and closing this way reports no choice.
    EXPECT_EQ(shown->closeDelay(), 0);
    EXPECT_TRUE(changes.isEmpty());
}

// Seven rows of 44 points and 20 below them; a title adds its header row.
TEST_F(SimpleOptionList, HeightsFollowTheLinesAndTheTitle)
{
    const struct {
        qsizetype lines;
        QString title;
        // Lines times 44 plus 20: 7 x 44 + 20 = 328, and 372 with the title's 44. Four options
        // with seven lines still give 328, and zero lines leave the 20 alone.
        double height;
    } cases[] = {{7, {}, 328}, {7, "Sort by", 372}, {4, {}, 196}, {0, {}, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        MZRSimpleOptionsTableViewController shown(kSortOrders, {}, {}, 1, c.lines);
        // Set before the table is first asked for, because the last check expects the loaded table
        // to have the title's height included.
        shown.setHeaderTitle(c.title);
        EXPECT_EQ(shown.heightForCurrentContent(), c.height);
        // The fallback of -1 keeps a missing height apart from a height of zero, which is the
        // expected answer without a title.
        EXPECT_EQ(shown.heightForHeaderInSection(*shown.tableView(), 0).value_or(-1), c.title.isEmpty() ? 0 : 44);
        EXPECT_EQ(shown.tableView()->frame().height(), c.height) << "sized when the view loads";
    }
}

// A choice reloads the chosen row and the one it unchecks, each of which may come back in
// the other's cell: a row without a detail shows none, whatever its cell showed before.
TEST_F(SimpleOptionList, AReusedRowWithoutADetailShowsNone)
{
    auto* shown = new MZRSimpleOptionsTableViewController(kSortOrders, {"price"}, {{"price", "(12)"}}, 3, 7);
    show(shown);
    platform::ui::TableView* table = shown->tableView();
    // Layout comes first so that rows reloaded by a choice have their cells again. A missing cell
    // or label yields a text of its own, which cannot be mistaken for an empty detail.
    const auto details = [table] {
        table->layoutIfNeeded();
        QStringList texts;
        for (qsizetype row = 0; row < kSortOrders.count(); ++row) {
            platform::ui::TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            texts << (cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QStringLiteral("no row"));
        }
        return texts;
    };
    const QStringList expected{"", "(12)", "", ""};
    EXPECT_EQ(details(), expected);
    // Moves the checkmark from row 1 to row 0, which reloads both; the detail must stay with price
    // in row 1.
    choose(shown, 0);
    EXPECT_EQ(details(), expected);
}

// Whoever shows the list makes its title row; without a maker the table's plain header
// shows the title. The list frames the row either way.
TEST_F(SimpleOptionList, TheTitleRowComesFromItsMakerFramedAsARow)
{
    MZRSimpleOptionsTableViewController shown(kSortOrders, {}, {{"price", "(12)"}}, 1, 4);
    shown.view()->setFrame(QRectF(0, 0, 375, 300));
    shown.setHeaderTitle(QStringLiteral("Sort by"));
    // The header is asked for directly and never put into the table, so the test owns it and has
    // to free it.
    std::unique_ptr<platform::ui::View> plain(shown.viewForHeaderInSection(*shown.tableView(), 0));
    auto* plainHeader = dynamic_cast<platform::ui::TableViewHeaderFooterView*>(plain.get());
    ASSERT_NE(plainHeader, nullptr);
    EXPECT_EQ(plainHeader->textLabel()->text(), QStringLiteral("Sort by"));
    EXPECT_EQ(plainHeader->frame(), QRectF(0, 0, 375, 44));

    QStringList asked;
    // The maker returns a view without a frame, so the 375 by 44 found below can only have been
    // set by the list.
    shown.setHeaderViewMaker([&asked](const QString& title) {
        asked.append(title);
        return new platform::ui::View;
    });
    std::unique_ptr<platform::ui::View> made(shown.viewForHeaderInSection(*shown.tableView(), 0));
    EXPECT_EQ(asked, QStringList{"Sort by"});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->frame(), QRectF(0, 0, 375, 44));
    EXPECT_EQ(shown.viewForHeaderInSection(*shown.tableView(), 1), nullptr) << "only the first section has one";
    shown.setHeaderTitle({});
    EXPECT_EQ(shown.viewForHeaderInSection(*shown.tableView(), 0), nullptr) << "no title, no row";
    // Still one call: the maker is asked neither for the second section nor when the title is
    // empty.
    EXPECT_EQ(asked.size(), 1);

    // The detail text follows the title.
    auto* cell = shown.cellForRowAtIndexPath(*shown.tableView(), IndexPath::forRow(1, 0));
    // The cell is outside a table, so it needs a size and a layout pass before the label positions
    // mean anything. The detail then starts 8 points after the title's right edge.
    cell->setFrame(QRectF(0, 0, 375, 44));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("(12)"));
    EXPECT_DOUBLE_EQ(cell->detailTextLabel()->frame().left(), cell->textLabel()->frame().right() + 8);
}

} // namespace
