/*
 * Checks that a switch and a picker report what the user does but stay silent when code sets their
 * value. The user's part is played on the Qt widgets inside them, a check box and a list, found
 * with findChild(). The picker takes its rows from a data source and reports choices to a
 * delegate; one small class plays both roles.
 */
#include "ui/PickerView.h"
#include "ui/Switch.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::PickerView;
using platform::ui::Switch;

TEST(Switch, TellsOfTheUsersClicksButNotOfValuesSetInCode)
{
    Switch control(QRectF(0, 0, 51, 31));
    QSignalSpy changes(&control, &Switch::valueChanged);
    int actions = 0;
    control.addTarget(&control, [&actions] { ++actions; });

    control.setOn(true);
    EXPECT_TRUE(control.isOn());
    EXPECT_EQ(changes.count(), 0);

    // The inner check box is clicked as a user would. The switch was on, so the click turns it off
    // and the signal carries false.
    control.findChild<QCheckBox*>()->click();
    EXPECT_FALSE(control.isOn());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.at(0).at(0).toBool());
    EXPECT_EQ(actions, 1);
}

namespace {

// Serves one component from a list of titles and keeps each reported choice as a pair of row and
// component. A change to the titles reaches the picker once it reloads.
class Rows : public platform::ui::PickerViewDataSource, public platform::ui::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return int(titles.size()); }
    QString titleForRow(PickerView&, int row, int) override { return titles.at(row); }
    void didSelectRow(PickerView&, int row, int component) override { chosen.append({row, component}); }

    QStringList titles{QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")};
    QList<QPair<int, int>> chosen;
};

} // namespace

TEST(PickerView, ShowsTheRowsOfItsDataSourceAndTellsTheDelegateOnlyOfTheUsersChoice)
{
    Rows rows;
    PickerView picker(QRectF(0, 0, 200, 120));
    picker.setDataSource(&rows);
    picker.setDelegate(&rows);
    auto* list = picker.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(picker.numberOfRowsInComponent(0), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Drei"));
    // -1 stands for no selection: loading rows selects none of them.
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);

    picker.selectRow(1, 0);
    EXPECT_EQ(picker.selectedRowInComponent(0), 1);
    EXPECT_TRUE(rows.chosen.isEmpty());

    // The test never shows the picker, so the list gets its size by hand before the row's place is
    // computed.
    list->resize(200, 120);
    // Item views take mouse events on their viewport, and visualItemRect() is in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(picker.selectedRowInComponent(0), 2);
    ASSERT_EQ(rows.chosen.size(), 1);
    EXPECT_EQ(rows.chosen.first(), qMakePair(2, 0));

    // Reloading keeps the selection while the row exists; a row out of range selects none.
    rows.titles.append(QStringLiteral("Vier"));
    picker.reloadAllComponents();
    EXPECT_EQ(picker.selectedRowInComponent(0), 2);
    // The rows now run from 0 to 3, so 7 is out of range and clears the selection.
    picker.selectRow(7, 0);
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);
    picker.setDelegate(nullptr);
    picker.setDataSource(nullptr);
}
