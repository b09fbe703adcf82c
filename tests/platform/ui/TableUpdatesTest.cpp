#include "TestSupport.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewHeaderFooterView.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

struct Counts : TableViewDataSource {
    QList<qsizetype> rows{2, 3};
    qsizetype numberOfSectionsInTableView(TableView&) override { return rows.size(); }
    qsizetype numberOfRowsInSection(TableView&, qsizetype section) override { return rows.at(section); }
    TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) override { return new TableViewCell; }
};

class TableUpdates : public ::testing::Test {
protected:
    TableUpdates()
    {
        table.setDataSource(&counts);
        table.layoutIfNeeded();
        previousSink = platform::log::setSink([this](const QString& line) { logged << line; });
    }
    ~TableUpdates() override { platform::log::setSink(previousSink); }

    QList<IndexPath> rows(qsizetype section, qsizetype from, qsizetype count)
    {
        QList<IndexPath> paths;
        for (qsizetype row = from; row < from + count; ++row)
            paths << IndexPath::forRow(row, section);
        return paths;
    }

    Counts counts;
    TableView table{QRectF(0, 0, 320, 480)};
    QStringList logged;
    platform::log::Sink previousSink;
};

TEST_F(TableUpdates, ChangesBetweenBeginAndEndApplyTogetherAtTheEnd)
{
    table.beginUpdates();
    counts.rows = {0, 5};
    table.deleteRowsAtIndexPaths(rows(0, 0, 2), TableView::RowAnimation::Top);
    table.beginUpdates();
    table.insertRowsAtIndexPaths(rows(1, 3, 2), TableView::RowAnimation::Top);
    table.reloadSections({0}, TableView::RowAnimation::Fade);
    table.endUpdates();
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfRowsInSection(1), 3) << "the inner end applies nothing";
    table.endUpdates();
    table.layoutIfNeeded();
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_EQ(table.numberOfRowsInSection(1), 5);
    EXPECT_EQ(table.visibleCells().size(), 5);
    EXPECT_TRUE(logged.isEmpty()) << logged.join("\n").toStdString();

    // Outside updates a change applies at once; counts that do not add up are reported.
    counts.rows = {1, 5};
    table.insertRowsAtIndexPaths(rows(0, 0, 1), TableView::RowAnimation::Top);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    table.beginUpdates();
    counts.rows = {4, 5};
    table.insertRowsAtIndexPaths(rows(0, 1, 1), TableView::RowAnimation::Top);
    table.endUpdates();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("section 0 has 4 rows after the updates, 2 expected")) << logged[0].toStdString();
}

TEST(HeaderFooterView, AReplacedCustomViewGoesOnTheNextTurnUnlessPlacedAgain)
{
    TableViewHeaderFooterView wrapper;
    TableViewHeaderFooterView other;
    QPointer<View> first = new View;
    QPointer<View> kept = new View;
    wrapper.setCustomView(first);
    wrapper.setCustomView(kept);
    EXPECT_FALSE(first.isNull()) << "still alive within the turn that replaced it";
    EXPECT_EQ(first->superview(), nullptr);
    wrapper.setCustomView(nullptr);
    other.setCustomView(kept);
    testsupport::drainEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->superview(), &other);
}

TEST(ButtonAlignment, ContentSitsAtTheChosenEdgeWithinTheInsets)
{
    Button button(Button::ButtonType::System, QRectF(0, 0, 250, 66));
    button.setTitle(QStringLiteral("Reset"));
    button.setContentEdgeInsets(QMarginsF(20, -22, 0, 0));
    const struct {
        Button::ContentHorizontalAlignment alignment;
        double expectedLeft; // negative: measured from the right edge
    } cases[] = {{Button::ContentHorizontalAlignment::Left, 20}, {Button::ContentHorizontalAlignment::Right, -250}};
    for (const auto& c : cases) {
        button.setContentHorizontalAlignment(c.alignment);
        button.layoutIfNeeded();
        const QRectF title = button.titleLabel()->frame();
        if (c.expectedLeft >= 0)
            EXPECT_DOUBLE_EQ(title.left(), c.expectedLeft);
        else
            EXPECT_DOUBLE_EQ(title.right(), -c.expectedLeft);
        EXPECT_DOUBLE_EQ(title.center().y(), 22) << "a negative top inset lifts the title";
    }
}

} // namespace
