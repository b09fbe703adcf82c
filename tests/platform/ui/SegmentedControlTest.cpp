/*
 * Drives a segmented control by synthetic taps and by calls from code, and checks its selection,
 * change signal, actions, layout and tint. Each test gets a fresh control with three segments
 * whose action records the index it reads back. The segment views are looked up among the
 * control's direct children and ordered by position, so a test has to lay the control out before
 * it asks for one.
 */
#include "SyntheticTap.h"

#include "ui/Button.h"
#include "ui/SegmentedControl.h"

#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::SegmentedControl;

namespace {

class SegmentedControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The action asks the control for the index instead of being handed it, so a recorded
        // value also shows that the selection was already up to date when the action ran.
        control.addTarget(&control, [this] { indexesSeenByActions << control.selectedSegmentIndex(); });
    }

    // The segment views from left to right, after a layout.
    Button* segment(qsizetype index)
    {
        auto buttons = control.findChildren<Button*>(Qt::FindDirectChildrenOnly);
        // findChildren() knows nothing of positions, and segments may be inserted anywhere, so the
        // x of each frame decides the order. Before a layout these frames tell nothing reliable.
        std::sort(buttons.begin(), buttons.end(),
                  [](const Button* a, const Button* b) { return a->frame().x() < b->frame().x(); });
        // value() gives a null pointer for an index without a button, where at() would assert.
        return buttons.value(index);
    }

    QStringList titles() const
    {
        QStringList all;
        for (qsizetype i = 0; i < control.numberOfSegments(); ++i)
            all << control.titleForSegmentAtIndex(i);
        return all;
    }

    SegmentedControl control{{QStringLiteral("Alle"), QStringLiteral("Neu"), QStringLiteral("Top")},
                             QRectF(0, 0, 300, 29)};
    QList<qsizetype> indexesSeenByActions;
};

TEST_F(SegmentedControlTest, ATapOnAnotherSegmentSelectsItAndFiresOnce)
{
    QSignalSpy changes(&control, &SegmentedControl::valueChanged);
    control.setSelectedSegmentIndex(0);
    control.layoutIfNeeded();

    testsupport::tap(segment(2));
    // The second tap lands on the segment just selected and must add neither a signal nor an
    // action.
    testsupport::tap(segment(2));

    EXPECT_EQ(control.selectedSegmentIndex(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<qsizetype>(), 2);
    EXPECT_EQ(indexesSeenByActions, QList<qsizetype>({2}));
}

TEST_F(SegmentedControlTest, ChoosingInCodeTellsNoOneAndOutOfRangeClears)
{
    QSignalSpy changes(&control, &SegmentedControl::valueChanged);
    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);
    // Three segments have the indexes 0 to 2, so 3 is the first one out of range.
    control.setSelectedSegmentIndex(3);
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::NoSegment);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SegmentedControlTest, TheSelectionStaysWithItsSegmentWhileOthersComeAndGo)
{
    control.setSelectedSegmentIndex(1);
    control.insertSegmentWithTitle(QStringLiteral("Erst"), 0);
    // An index past the end appends: "Ende" lands last, not at 99. Only the insertion at 0 lies
    // before the selected "Neu", which moves from 1 to 2.
    control.insertSegmentWithTitle(QStringLiteral("Ende"), 99);
    EXPECT_EQ(titles(), QStringList({"Erst", "Alle", "Neu", "Top", "Ende"}));
    EXPECT_EQ(control.selectedSegmentIndex(), 2);

    control.removeSegmentAtIndex(0);
    // Four segments are left by now, so 7 names none and nothing is removed.
    control.removeSegmentAtIndex(7);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);

    // This takes away the selected "Neu" itself. "Top" moves up to index 1 but does not inherit
    // the selection.
    control.removeSegmentAtIndex(1);
    EXPECT_EQ(titles(), QStringList({"Alle", "Top", "Ende"}));
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::NoSegment);
}

TEST_F(SegmentedControlTest, ARebuildLaysOutTheNewSegmentsAcrossTheWidth)
{
    control.setSelectedSegmentIndex(0);
    control.removeAllSegments();
    EXPECT_EQ(control.selectedSegmentIndex(), SegmentedControl::NoSegment);
    for (const char* title : {"A", "B", "C", "D"})
        control.insertSegmentWithTitle(QString::fromLatin1(title), control.numberOfSegments());
    control.setSelectedSegmentIndex(3);
    control.layoutIfNeeded();

    // Counting the direct children also shows that the three removed buttons are no longer among
    // them. The four new ones share 300 points, 75 each.
    ASSERT_EQ(control.findChildren<Button*>(Qt::FindDirectChildrenOnly).size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(segment(i)->frame(), QRectF(75.0 * double(i), 0, 75, 29));
        EXPECT_EQ(segment(i)->currentTitle(), titles().at(i));
    }
    EXPECT_TRUE(segment(3)->isSelected());
    testsupport::tap(segment(1));
    // Selecting index 3 in code ran no action, so the tap is the only entry.
    EXPECT_EQ(indexesSeenByActions, QList<qsizetype>({1}));
}

TEST_F(SegmentedControlTest, TheSelectedSegmentIsFilledWithTheTint)
{
    control.setSelectedSegmentIndex(1);
    // The tint comes after the selection, so the colours have to be renewed for a segment already
    // selected.
    control.setTintColor(Color::redColor());
    control.layoutIfNeeded();
    Button* selected = segment(1);
    Button* other = segment(0);
    EXPECT_EQ(selected->backgroundColor(), Color::redColor());
    EXPECT_EQ(selected->currentTitleColor(), Color::whiteColor());
    EXPECT_EQ(other->backgroundColor(), Color::clearColor());
    EXPECT_EQ(other->currentTitleColor(), Color::redColor());
}

} // namespace
