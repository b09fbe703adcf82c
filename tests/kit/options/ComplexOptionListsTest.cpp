/*
 * Drives a two-level options list, groups on the first screen and one group's values on a second,
 * inside a real navigation stack and window. Most steps call the table's selection handler
 * directly; a choice on the second screen changes the first list's selection, which reaches the
 * test through a block that appends to changes. Transitions run on a virtual clock, so a slide
 * moves on only when advance() is called, and a test that reads the stack or the frames decides
 * how far it has got. Painted colours are read from the table's own cells after a layout pass.
 */
#include "InstalledTheme.h"

#include "GVKTheming.h"
#include "MZRBaseTableViewCell.h"
#include "MZRComplexOptionsPushTransition.h"
#include "MZRComplexOptionsTableViewController.h"
#include "MZROptionsNavigationBar.h"
#include "MZRSimpleOptionsTableViewController.h"

#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::NavigationController;
using platform::ui::TableViewCell;
using platform::ui::Window;
using List = MZRComplexOptionsTableViewController;

namespace {

// The order here is the row order: "format" is row 0 and "price" row 1, with the spacer at 2 and
// the reset row at 3. The tests use these row numbers directly.
const List::Options kGroups{{"format", "Format"}, {"price", "Price"}};
// Each group starts with "any", so the selection any/any that SetUp passes is also the state the
// reset row restores.
const List::SubOptions kValues{
    {"format", {{"any", "Any"}, {"ebook", "eBook"}, {"book", "Book"}}},
    {"price", {{"any", "Any"}, {"low", "Under 10"}, {"high", "Over 10"}}},
};
const List::SubOptionsDetailTexts kCounts{{"format", {{"ebook", "(12)"}, {"book", "(30)"}}}};

// The two-level list as the root of a stack in a phone window, on the virtual clock.
class ComplexOptionList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = new List(kGroups, kValues, kCounts, {{"format", "any"}, {"price", "any"}}, 3, 4);
        // One report adds one entry, so the size of changes counts the reports and an empty list
        // proves silence.
        list->setOptionsChangedBlock([this](List::SelectedOptions current) { changes.append(current); });
        navigation = new NavigationController(NavigationController::navigationBarClass<MZROptionsNavigationBar>(), list);
        window = std::make_unique<Window>(QRectF(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->show();
        navigation->view()->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The window goes first, then the deletions it may have queued are carried out by hand,
        // while the theme and the temporary home still exist.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // A cell asked for outside a table is the asker's: the fixture keeps it until the end.
    std::vector<std::unique_ptr<TableViewCell>> madeCells;
    TableViewCell* cell(qsizetype row)
    {
        TableViewCell* made = list->cellForRowAtIndexPath(*list->tableView(), IndexPath::forRow(row, 0));
        // A cell with a parent is already deleted by that parent, so a second owner here would
        // delete it twice. A null result is handed on as it is.
        if (made && !made->parent())
            madeCells.emplace_back(made);
        return made;
    }
    // Calls the handler without asking shouldHighlightRowAtIndexPath first, so a tap on a disabled
    // row tests the handler's own guard.
    void tapRow(qsizetype row) { list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(row, 0)); }
    // Opens the group's values and lets the slide end.
    MZRSimpleOptionsTableViewController* open(qsizetype group)
    {
        tapRow(group);
        advance(0.6);
        // Null when the screen on top is no value list. choose() dereferences its argument, so
        // tests that read from the result assert on it first.
        return qobject_cast<MZRSimpleOptionsTableViewController*>(navigation->topViewController());
    }
    // Lets no time pass: the tests look at the stack right afterwards and expect the value list to
    // be gone already.
    static void choose(MZRSimpleOptionsTableViewController* values, qsizetype row)
    {
        values->didSelectRowAtIndexPath(*values->tableView(), IndexPath::forRow(row, 0));
    }

    InstalledTheme theme;
    testsupport::TemporaryHome home{true};
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    List* list = nullptr;
    QList<List::SelectedOptions> changes;
};

TEST_F(ComplexOptionList, RowsShowEachGroupsChoiceThenASpacerAndTheResetRow)
{
    // Two groups, the spacer and the reset row.
    ASSERT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 4);
    TableViewCell* format = cell(0);
    EXPECT_EQ(format->textLabel()->text(), QStringLiteral("Format"));
    EXPECT_EQ(format->detailTextLabel()->text(), QStringLiteral("Any"));
    EXPECT_EQ(dynamic_cast<MZRBaseTableViewCell*>(format)->cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);
    EXPECT_EQ(cell(2)->reuseIdentifier(), MZREmptyCellIdentifier);
    EXPECT_EQ(cell(3)->textLabel()->text(), platform::localizedString(QStringLiteral("filter_options_reset")));
}

// Every group on its first value: the reset row is grey and does nothing. After a
// change it is live and puts every group back with one report.
TEST_F(ComplexOptionList, TheResetRowWorksOnlyAfterAChange)
{
    TableViewCell* reset = cell(3);
    EXPECT_EQ(reset->textLabel()->textColor(), Color::fromWhite(0.3f, 0.8f));
    EXPECT_EQ(reset->selectionStyle(), TableViewCell::SelectionStyle::None);
    tapRow(3);
    EXPECT_TRUE(changes.isEmpty());

    // Row 2 of "format" is "book" and row 1 of "price" is "low": two changes, two reports. The
    // reset below raises the count from 2 to 3, not to 4, although it changes both groups.
    choose(open(0), 2);
    choose(open(1), 1);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(cell(3)->textLabel()->textColor(), gvk_colorWithName(QStringLiteral("globalTintColor")));
    EXPECT_EQ(cell(3)->selectionStyle(), TableViewCell::SelectionStyle::Default);

    tapRow(3);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.last(), (List::SelectedOptions{{"format", "any"}, {"price", "any"}}));
    EXPECT_FALSE(list->resetEnabled());
}

// The caller keeps what it got; the list's later changes do not reach into it.
TEST_F(ComplexOptionList, ASecondLevelChoiceReportsACopyAndPopsAtOnce)
{
    MZRSimpleOptionsTableViewController* values = open(0);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->navigationItem()->title(), QStringLiteral("Format"));
    EXPECT_EQ(values->currentSelectedOptions(), QSet<QString>{"any"});
    EXPECT_EQ(values->detailTexts().value("book"), QStringLiteral("(30)"));

    // Row 0 is "any", which is already chosen.
    choose(values, 0);
    EXPECT_EQ(navigation->topViewController(), list) << "the same value pops without a report";
    EXPECT_TRUE(changes.isEmpty());

    choose(open(0), 1);
    EXPECT_EQ(navigation->topViewController(), list);
    ASSERT_EQ(changes.size(), 1);
    const List::SelectedOptions kept = changes.first();
    EXPECT_EQ(kept, (List::SelectedOptions{{"format", "ebook"}, {"price", "any"}}));
    EXPECT_EQ(cell(0)->detailTextLabel()->text(), QStringLiteral("eBook"));

    // Sets "price" to "high" in the list. The map kept from the earlier report must still say
    // "any".
    choose(open(1), 2);
    EXPECT_EQ(kept.value("price"), QStringLiteral("any"));
    EXPECT_EQ(list->currentOptions().value("price"), QStringLiteral("high"));
}

TEST_F(ComplexOptionList, ADisabledListTakesNoChoiceUntilItIsRefilled)
{
    list->setEnabled(false);
    EXPECT_FALSE(list->shouldHighlightRowAtIndexPath(*list->tableView(), IndexPath::forRow(0, 0)));
    EXPECT_EQ(cell(0)->textLabel()->textColor(), Color::darkGrayColor());
    tapRow(0);
    // Long enough for a whole slide, so a push that had wrongly begun would show up in the next
    // check.
    advance(0.6);
    EXPECT_EQ(navigation->topViewController(), list);

    // One group gives 1 + 2 = 3 rows. "audio" is not the group's first value, so the reset row is
    // live straight after the refill.
    list->updateWithOptions({{"format", "Format"}}, {{"format", {{"any", "Any"}, {"audio", "Audio"}}}},
                            {{"format", {{"audio", "(3)"}}}}, {{"format", "audio"}});
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 3);
    EXPECT_EQ(cell(0)->detailTextLabel()->text(), QStringLiteral("Audio"));
    EXPECT_TRUE(list->resetEnabled());
    MZRSimpleOptionsTableViewController* values = open(0);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->detailTexts().value("audio"), QStringLiteral("(3)"));
}

// The rows on screen are the cells the grey pass painted: an enabled list gives their
// titles the colour of their font class back, however it was enabled again.
TEST_F(ComplexOptionList, GroupTitlesLeaveTheirGreyWhenTheListIsEnabledAgain)
{
    const struct {
        const char* name;
        std::function<void(List*)> enable;
    } cases[] = {
        {"refilled", [](List* l) { l->updateWithOptions(kGroups, kValues, kCounts, {{"format", "ebook"}, {"price", "any"}}); }},
        {"enabled", [](List* l) { l->setEnabled(true); }},
    };
    platform::ui::TableView* table = list->tableView();
    const Color normal = gvk_colorOfFontWithName(QStringLiteral("FTab"));
    // Both checks keep the comparisons below meaningful: a missing cell is recorded as an invalid
    // Color, which an invalid normal colour would match, and a normal colour equal to the grey
    // would hide a title that was never repainted.
    ASSERT_TRUE(normal.isValid());
    ASSERT_NE(normal, Color::darkGrayColor());
    // Asks the table for the cells it is showing. The list's own cellForRowAtIndexPath, as cell()
    // uses it, could hand out a newly filled cell and miss a stale one on screen.
    const auto titleColours = [table] {
        QList<Color> colours;
        for (qsizetype row = 0; row < kGroups.count(); ++row) {
            TableViewCell* shown = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            colours.append(shown ? shown->textLabel()->textColor() : Color());
        }
        return colours;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setEnabled(false);
        table->layoutIfNeeded();
        EXPECT_EQ(titleColours(), QList<Color>(kGroups.count(), Color::darkGrayColor()));
        c.enable(list);
        table->layoutIfNeeded();
        EXPECT_EQ(titleColours(), QList<Color>(kGroups.count(), normal));
    }
}

// The second level comes in from the right over 0.6 s; the way back is the plain pop.
// The first level stays under the finger while the values slide in: a second tap on the
// group opens nothing more (a second copy would show the old choice under the new one).
TEST_F(ComplexOptionList, ASecondTapDuringTheSlideOpensNothingMore)
{
    tapRow(1);
    // The second tap falls 0.1 s into the 0.6 s slide. After 0.7 s in all, the stack must hold
    // just the list and one value list.
    advance(0.1);
    tapRow(1);
    advance(0.6);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

TEST_F(ComplexOptionList, ThePushSlidesForSixTenthsOfASecond)
{
    EXPECT_EQ(navigation->delegate(), list);
    EXPECT_EQ(MZRComplexOptionsPushTransition().transitionDuration(nullptr), 0.6);
    // Taken before the push as the reference: the container, the value list at the end and the
    // first level after the pop must all have this frame.
    const QRectF content = list->view()->frame();
    tapRow(1);
    auto* values = qobject_cast<MZRSimpleOptionsTableViewController*>(navigation->topViewController());
    ASSERT_NE(values, nullptr);
    ASSERT_NE(navigation->runningTransition(), nullptr);
    EXPECT_EQ(navigation->delegate(), nullptr) << "the first level is no delegate while it is covered";
    // A QPointer turns null when its object is deleted, which is how the end of the test can tell
    // that the container was freed.
    QPointer<platform::ui::View> container = navigation->runningTransition()->containerView();
    EXPECT_EQ(container->frame(), content);

    advance(0.3);
    EXPECT_LT(list->view()->frame().left(), 0) << "the first level is on its way out to the left";
    EXPECT_GT(list->view()->frame().left(), -375);
    EXPECT_NE(values->view()->superview(), navigation->view()) << "a picture of it slides in";
    // 0.3 + 0.29 = 0.59 s, just short of the end. The two small steps after it bring the total to
    // 0.64 s.
    advance(0.29);
    EXPECT_NE(values->view()->superview(), navigation->view()) << "still sliding";
    advance(0.03); // within a few frames of the end
    advance(0.02);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(navigation->runningTransition(), nullptr);
    EXPECT_EQ(values->view()->superview(), navigation->view());
    EXPECT_EQ(values->view()->frame(), content);
    EXPECT_TRUE(container.isNull()) << "the transition's container is gone";

    // Asked for with animation, yet no transition may be running afterwards: the first level is
    // back in place without the clock moving.
    navigation->popViewController(true);
    EXPECT_EQ(navigation->runningTransition(), nullptr);
    EXPECT_EQ(list->view()->superview(), navigation->view());
    EXPECT_EQ(list->view()->frame(), content);
    EXPECT_EQ(navigation->delegate(), list) << "the delegate again once it shows";
}

} // namespace
