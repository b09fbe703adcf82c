/*
 * Checks where a vertical column places its views, how collapsing a view takes its height and
 * spacings out of the sum, and how many layout passes a batch of changes costs. The tests of
 * vertical layout build a fresh Column, whose constructor ends with a layout, so its frames can be
 * read at once. After a change, a test has to call layoutIfNeeded() or drain the events before it
 * reads frames again. The last test collapses a view sideways with two constraints and no column.
 */
#include "TestSupport.h"

#include "ui/ColumnView.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A block that wants a fixed height at any width, as a label of one line would.
class Block : public View {
public:
    explicit Block(double height) : m_height(height) {}
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), m_height); }

private:
    double m_height;
};

struct Column {
    ColumnView column{QRectF(0, 0, 320, 0)};
    Block* a = new Block(40);
    Block* b = new Block(30);
    Block* c = new Block(20);

    Column()
    {
        column.setSizesToFitContent(true);
        // Spacing above, spacing below, then the side insets: a becomes 320 - 15 - 15 = 290 wide.
        column.addArrangedView(a, 10, 5, 15, 15);
        column.addArrangedView(b, 8, 8);
        column.addArrangedView(c, 12, 0);
        column.layoutIfNeeded();
    }
};

TEST(ColumnView, StacksViewsWithTheirSpacingsAndFitsItsHeight)
{
    Column f;
    EXPECT_EQ(f.a->frame(), QRectF(15, 10, 290, 40)) << "side insets, spacing above";
    EXPECT_EQ(f.b->frame(), QRectF(0, 63, 320, 30)) << "5 below a, 8 above b";
    EXPECT_EQ(f.c->frame(), QRectF(0, 113, 320, 20));
    // c ends at 113 + 20 and has no spacing below, so the column, made 0 high, grows to 133.
    EXPECT_EQ(f.column.frame().height(), 133);
    EXPECT_EQ(f.column.sizeThatFits(QSizeF(320, 0)).height(), 133);
}

TEST(ColumnView, CollapsingZeroesHeightAndSpacingsAndRestoringBringsBackTheConstants)
{
    Column f;
    // No height is negative, so a -1 left here would show that the signal never came.
    double announced = -1;
    QObject::connect(&f.column, &ColumnView::contentHeightChanged, [&](double h) { announced = h; });

    setCollapsedVertically(*f.b, true);
    f.column.layoutIfNeeded();
    EXPECT_TRUE(f.b->isHidden());
    EXPECT_EQ(f.b->frame().height(), 0);
    // a ends at 10 + 40 = 50, and 50 + 5 + 12 = 67; c's 20 then make the announced 87.
    EXPECT_EQ(f.c->frame().top(), 67) << "only a's bottom spacing and c's top remain between a and c";
    EXPECT_EQ(announced, 87);
    EXPECT_EQ(f.column.spacingAbove(f.b)->constant(), 8) << "the constant is kept";
    EXPECT_EQ(f.column.spacingAbove(f.b)->value(), 0);

    // A constant set while collapsed is what comes back.
    f.column.spacingBelow(f.b)->setConstant(3);
    setCollapsedVertically(*f.b, false);
    f.column.layoutIfNeeded();
    EXPECT_FALSE(f.b->isHidden());
    EXPECT_EQ(f.b->frame(), QRectF(0, 63, 320, 30));
    // b ends at 93 again; the new 3 and c's 12 give 108, where the old 8 would give 113.
    EXPECT_EQ(f.c->frame().top(), 108);
}

TEST(ColumnView, AHeightConstraintWinsOverSizeThatFitsAndCollapsesToo)
{
    Column f;
    LayoutConstraint* height = f.column.heightConstraint(f.b, 100);
    // The second call returns the first constraint and ignores the 7: the height stays 100.
    EXPECT_EQ(f.column.heightConstraint(f.b, 7), height) << "made once";
    f.column.layoutIfNeeded();
    EXPECT_EQ(f.b->frame().height(), 100);
    setCollapsedVertically(*f.b, true);
    f.column.layoutIfNeeded();
    EXPECT_EQ(f.b->frame().height(), 0);
    EXPECT_EQ(height->constant(), 100);
}

TEST(ColumnView, ManyChangesInOneTurnCostOneLayoutPass)
{
    Column f;
    // The constructor has laid out already, so only the difference counts.
    const int before = f.column.layoutPassCount();
    setCollapsedVertically(*f.a, true);
    setCollapsedVertically(*f.c, true);
    f.column.spacingAbove(f.b)->setConstant(1);
    testsupport::drainEvents();
    EXPECT_EQ(f.column.layoutPassCount(), before + 1);
}

TEST(ColumnView, HorizontalCollapseZeroesWidthAndLeadingSpacing)
{
    View row(QRectF(0, 0, 200, 30));
    auto* button = new View(QRectF(170, 0, 30, 30));
    row.addSubview(button);
    // Declared after row, which they are handed, so both are destroyed before it.
    LayoutConstraint width(QStringLiteral("graphButtonWidth"), 30, &row);
    LayoutConstraint leading(QStringLiteral("graphButtonSpacing"), 10, &row);

    setCollapsedHorizontally(*button, &width, &leading, true);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(width.value() + leading.value(), 0);
    setCollapsedHorizontally(*button, &width, &leading, false);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(width.value(), 30);
    EXPECT_EQ(leading.value(), 10);
}

} // namespace
