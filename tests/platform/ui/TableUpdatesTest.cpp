/*
 * Drives table views through batched row changes, row animations and reloads, and compares counts,
 * frames, alpha and log lines with the expected ones. The data source is a plain list of row
 * counts, so a change is first written there and then told to the table; when the two do not add
 * up, a line is logged. Animations run on a clock moved by hand, so a slide can be stopped halfway
 * and measured. The end state is held against a second table loaded fresh. Two shorter tests cover
 * replaced header views and button alignment.
 */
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

// The list is the whole model: one entry per section, holding its number of rows. Writing to it
// tells the table nothing, so an update call or a reload has to follow.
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
        // The sink goes in after the first layout, so lines logged while the table loads do not
        // count. It captures the fixture, and the sink it replaces is kept to be put back.
        previousSink = platform::log::setSink([this](const QString& line) { logged << line; });
    }
    // The body runs before the members go. That matters because `logged` is destroyed before
    // `table`: a line logged while the table goes down would otherwise reach a dead list.
    ~TableUpdates() override { platform::log::setSink(previousSink); }

    // Paths of neighbouring rows: rows(1, 3, 2) gives rows 3 and 4 of section 1, and a count of 0
    // gives an empty list.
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
    // The counts already show the state after the outer end: section 0 goes from 2 to 2 - 2 = 0,
    // section 1 from 3 to 3 + 2 = 5.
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
    // One insert is told while the data source went from 1 to 4 rows: 1 + 1 = 2 is expected, 4 is
    // found, and the mismatch is logged when the updates end.
    table.insertRowsAtIndexPaths(rows(0, 1, 1), TableView::RowAnimation::Top);
    table.endUpdates();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("section 0 has 4 rows after the updates, 2 expected")) << logged[0].toStdString();
}

// A table of 44-point rows on the virtual clock: section 0 with `rows.first` rows,
// section 1 with two.
class RowAnimations : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TemporaryHome>(true);
        makeTable();
    }
    void makeTable()
    {
        counts.rows = {0, 2};
        table = std::make_unique<TableView>(QRectF(0, 0, 320, 480));
        table->setDataSource(&counts);
        table->layoutIfNeeded();
    }
    void advance(double seconds)
    {
        // The clock moves first and the events are drained after it, so that animation steps due
        // by the new time have run when the caller looks at the cells.
        home->clock().advance(seconds);
        testsupport::drainEvents();
    }
    // Cells shown that are no row any more: the deleted rows on their way out.
    QList<TableViewCell*> leaving() const
    {
        QList<TableViewCell*> cells;
        const QList<TableViewCell*> rows = table->visibleCells();
        // A deleted row drops out of visibleCells() at once, but its cell stays a shown child of
        // the table while it animates, so the difference between the two is what is leaving.
        for (TableViewCell* cell : table->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly))
            if (!cell->isHidden() && !rows.contains(cell))
                cells << cell;
        // Top to bottom, so that entry n can be compared with the old place of row n. The deleted
        // rows shift by the same distance, which keeps their order.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->frame().y() < b->frame().y(); });
        return cells;
    }
    // Every shown row where a plain reload of the same rows puts it.
    void expectAsAfterAReload(const char* name)
    {
        // The second table gets its own copy of the counts and the same frame, and it has never
        // animated, so its layout is the reference.
        Counts same;
        same.rows = counts.rows;
        TableView reloaded(table->frame());
        reloaded.setDataSource(&same);
        reloaded.layoutIfNeeded();
        table->layoutIfNeeded();
        EXPECT_FALSE(table->isAnimatingRows()) << name;
        EXPECT_TRUE(leaving().isEmpty()) << name;
        EXPECT_EQ(table->indexPathsForVisibleRows().size(), reloaded.indexPathsForVisibleRows().size()) << name;
        for (const IndexPath& indexPath : reloaded.indexPathsForVisibleRows()) {
            TableViewCell* cell = table->cellForRowAtIndexPath(indexPath);
            ASSERT_TRUE(cell) << name;
            EXPECT_EQ(cell->frame(), reloaded.cellForRowAtIndexPath(indexPath)->frame()) << name;
            EXPECT_EQ(cell->alpha(), 1.0) << name;
        }
    }
    QList<IndexPath> section0(qsizetype count)
    {
        QList<IndexPath> paths;
        for (qsizetype row = 0; row < count; ++row)
            paths << IndexPath::forRow(row, 0);
        return paths;
    }

    std::unique_ptr<testsupport::TemporaryHome> home;
    Counts counts;
    std::unique_ptr<TableView> table;
};

TEST_F(RowAnimations, InsertedAndDeletedRowsMoveAsTheirAnimationSays)
{
    using Animation = TableView::RowAnimation;
    constexpr double block = 3 * 44; // the three rows of section 0
    struct Case {
        const char* name;
        Animation animation;
        // Where a row of section 0 is (dx, dy from its place, alpha) when the rows below
        // have gone the share p of their way.
        std::function<std::tuple<double, double, double>(double p)> coming;
        // Empty when deleted rows go at once and leave no cell to measure.
        std::function<std::tuple<double, double, double>(double p)> going;
    };
    const auto still = [](double) { return std::tuple(0.0, 0.0, 1.0); };
    // Worked at p = 0.5 with the block of 132: top puts a coming row 66 above its place and bottom
    // 66 below, fade shows it at alpha 0.5, and left has it 160 to the left, half the table's
    // width of 320.
    const std::vector<Case> cases{
        {"top: with the rows below, as one block", Animation::Top,
         [=](double p) { return std::tuple(0.0, -block * (1 - p), 1.0); },
         [=](double p) { return std::tuple(0.0, -block * p, 1.0); }},
        {"bottom: against them", Animation::Bottom, [=](double p) { return std::tuple(0.0, block * (1 - p), 1.0); },
         [=](double p) { return std::tuple(0.0, block * p, 1.0); }},
        {"fade: in place", Animation::Fade, [](double p) { return std::tuple(0.0, 0.0, p); },
         [](double p) { return std::tuple(0.0, 0.0, 1 - p); }},
        {"automatic is fade", Animation::Automatic, [](double p) { return std::tuple(0.0, 0.0, p); },
         [](double p) { return std::tuple(0.0, 0.0, 1 - p); }},
        {"left: from the side", Animation::Left, [](double p) { return std::tuple(-320 * (1 - p), 0.0, 1.0); },
         [](double p) { return std::tuple(-320 * p, 0.0, 1.0); }},
        {"none: at once", Animation::None, still, nullptr},
    };
    for (const Case& c : cases) {
        makeTable();
        // Section 0 is empty, so the first row of section 1 sits at 0. Its way is then exactly one
        // block, which the shares measured below depend on.
        const QRectF below = table->rectForRowAtIndexPath(IndexPath::forRow(0, 1));
        ASSERT_EQ(below.y(), 0) << c.name;

        // Opening: three rows come above the two of section 1.
        counts.rows = {3, 2};
        table->beginUpdates();
        table->insertRowsAtIndexPaths(section0(3), c.animation);
        table->endUpdates();
        EXPECT_EQ(table->numberOfRowsInSection(0), 3) << c.name << ": the rows are there at once";
        EXPECT_TRUE(table->isAnimatingRows()) << c.name;
        advance(TableView::rowAnimationDuration / 2);
        // The share is read from a row that moves and not worked out from the time, so the test
        // need not know the easing curve: a y of 66 gives 66 / 132 = 0.5. The bounds make sure the
        // slide is well under way.
        const double p = table->cellForRowAtIndexPath(IndexPath::forRow(0, 1))->frame().y() / block;
        EXPECT_GT(p, 0.3) << c.name;
        EXPECT_LT(p, 0.7) << c.name;
        for (qsizetype row = 0; row < 3; ++row) {
            // This is the final place even during the slide, while the cell's frame is where it
            // stands now; their difference is the offset to check.
            const QRectF place = table->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
            TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            ASSERT_TRUE(cell) << c.name;
            const auto [dx, dy, alpha] = c.coming(p);
            EXPECT_NEAR(cell->frame().x() - place.x(), dx, 0.01) << c.name << " row " << row;
            EXPECT_NEAR(cell->frame().y() - place.y(), dy, 0.01) << c.name << " row " << row;
            EXPECT_NEAR(cell->alpha(), alpha, 0.01) << c.name << " row " << row;
        }
        advance(TableView::rowAnimationDuration / 2);
        expectAsAfterAReload(c.name);

        // Closing: the three go, the two below move up.
        QList<QRectF> were;
        for (qsizetype row = 0; row < 3; ++row)
            were << table->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
        counts.rows = {0, 2};
        table->deleteRowsAtIndexPaths(section0(3), c.animation);
        EXPECT_EQ(table->numberOfRowsInSection(0), 0) << c.name;
        if (!c.going) {
            EXPECT_TRUE(leaving().isEmpty()) << c.name;
        } else {
            advance(TableView::rowAnimationDuration / 2);
            // The rows below now travel from 132 to 0, so the share counts the other way: a y of
            // 44 gives 1 - 44 / 132, about 0.67.
            const double q = 1 - table->cellForRowAtIndexPath(IndexPath::forRow(0, 1))->frame().y() / block;
            EXPECT_GT(q, 0.3) << c.name;
            EXPECT_LT(q, 0.7) << c.name;
            const QList<TableViewCell*> going = leaving();
            ASSERT_EQ(going.size(), 3) << c.name;
            for (qsizetype row = 0; row < 3; ++row) {
                const auto [dx, dy, alpha] = c.going(q);
                EXPECT_NEAR(going[row]->frame().x() - were[row].x(), dx, 0.01) << c.name << " row " << row;
                EXPECT_NEAR(going[row]->frame().y() - were[row].y(), dy, 0.01) << c.name << " row " << row;
                EXPECT_NEAR(going[row]->alpha(), alpha, 0.01) << c.name << " row " << row;
            }
        }
        // A whole duration, because the branch for rows that go at once has not moved the clock
        // yet.
        advance(TableView::rowAnimationDuration);
        expectAsAfterAReload(c.name);
    }
}

TEST_F(RowAnimations, AReloadEndsARunningAnimation)
{
    struct Case {
        const char* name;
        QList<qsizetype> rows;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"inserting", {3, 2}, [this] { table->insertRowsAtIndexPaths(section0(3), TableView::RowAnimation::Top); }},
        {"deleting", {0, 2}, [this] { table->deleteRowsAtIndexPaths(section0(3), TableView::RowAnimation::Top); }},
    };
    counts.rows = {3, 2};
    table->reloadData();
    table->layoutIfNeeded();
    for (const Case& c : cases) {
        counts.rows = c.rows;
        c.change();
        advance(TableView::rowAnimationDuration / 3);
        ASSERT_TRUE(table->isAnimatingRows()) << c.name;
        table->reloadData();
        EXPECT_FALSE(table->isAnimatingRows()) << c.name;
        expectAsAfterAReload(c.name);
        // The animation's steps are gone with it.
        advance(TableView::rowAnimationDuration);
        expectAsAfterAReload(c.name);
        counts.rows = {3, 2};
        table->reloadData();
        table->layoutIfNeeded();
    }

    // A section reload while its rows slide in lets them slide on.
    counts.rows = {0, 2};
    table->reloadData();
    table->layoutIfNeeded();
    counts.rows = {3, 2};
    table->insertRowsAtIndexPaths(section0(3), TableView::RowAnimation::Top);
    advance(TableView::rowAnimationDuration / 3);
    const double y = table->cellForRowAtIndexPath(IndexPath::forRow(0, 1))->frame().y();
    table->reloadSections({0}, TableView::RowAnimation::Fade);
    table->layoutIfNeeded();
    EXPECT_TRUE(table->isAnimatingRows());
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(0, 1))->frame().y(), y);
    // Rows coming in with Top keep alpha 1; a lower value would mean that the Fade of the section
    // reload had been applied to them.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->alpha(), 1.0);
    advance(TableView::rowAnimationDuration);
    expectAsAfterAReload("section reload");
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
    // `kept` gets a new wrapper in the same turn in which the first one dropped it, and that must
    // save it from deletion on the next turn, which drainEvents stands for.
    other.setCustomView(kept);
    testsupport::drainEvents();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->superview(), &other);

    // A header that goes within the turn takes the view it replaced along.
    QPointer<View> replaced = new View;
    {
        // No events are drained before the scope ends, so the view has to go with the wrapper
        // itself and cannot wait for the next turn.
        TableViewHeaderFooterView gone;
        gone.setCustomView(replaced);
        gone.setCustomView(nullptr);
    }
    EXPECT_TRUE(replaced.isNull());
}

TEST(ButtonAlignment, ContentSitsAtTheChosenEdgeWithinTheInsets)
{
    Button button(Button::ButtonType::System, QRectF(0, 0, 250, 66));
    button.setTitle(QStringLiteral("Reset"));
    // Left 20, top -22: the content area runs from -22 to 66, so its middle is (-22 + 66) / 2 = 22
    // instead of 33. With no right inset the right edge stays at 250.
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
