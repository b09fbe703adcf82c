/*
 * Checks how a component view collapses inside a column and comes back. Hiding it through
 * setComponentViewHidden also sets the two wired spacing constraints to 0, and showing it restores
 * the constants kept at the hide. The tests read both the constraint constants and the frames, so
 * layoutIfNeeded has to run before a frame is compared.
 */
#include "MZRArticleDetailComponentView.h"
#include "MZRShopArticle.h"

#include "ui/ColumnView.h"

#include <gtest/gtest.h>

using platform::ui::ColumnView;
using platform::ui::LayoutConstraint;
using platform::ui::View;

namespace {

class FixedComponent : public MZRArticleDetailComponentView {
public:
    // A fixed height of 50 at whatever width is offered lets the tests state exact frames.
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), 50); }
};

// A column of two components; the first hides the spacing below it and the second's
// spacing above, as the page wires its outlets.
struct ComponentColumn {
    ColumnView column{QRectF(0, 0, 320, 0)};
    FixedComponent* first = new FixedComponent;
    FixedComponent* second = new FixedComponent;

    ComponentColumn()
    {
        column.addArrangedView(first, 10, 6);
        column.addArrangedView(second, 12, 0);
        first->setLayoutConstraintToRemoveWhenHidden(column.spacingBelow(first));
        first->setLayoutConstraint2ToRemoveWhenHidden(column.spacingAbove(second));
        column.layoutIfNeeded();
    }
};

TEST(ArticleDetailComponentView, HidingTwiceThenShowingBringsBackTheFirstConstants)
{
    ComponentColumn f;
    f.first->setComponentViewHidden(true);
    // The second hide finds both constants already at 0. If it kept those, the show below would
    // restore 0 and 0 instead of 6 and 12.
    f.first->setComponentViewHidden(true);
    EXPECT_TRUE(f.first->componentViewHidden());
    EXPECT_EQ(f.column.spacingBelow(f.first)->constant(), 0);
    EXPECT_EQ(f.column.spacingAbove(f.second)->constant(), 0);
    f.column.layoutIfNeeded();
    // Top 0 also means that the 10 above the hidden first view no longer counts.
    EXPECT_EQ(f.second->frame().top(), 0) << "the gap closes";

    f.first->setComponentViewHidden(false);
    EXPECT_FALSE(f.first->componentViewHidden());
    EXPECT_EQ(f.column.spacingBelow(f.first)->constant(), 6);
    EXPECT_EQ(f.column.spacingAbove(f.second)->constant(), 12);
    f.column.layoutIfNeeded();
    EXPECT_EQ(f.first->frame(), QRectF(0, 10, 320, 50));
    // 10 above the first, its height 50, then 6 below it and 12 above the second: 78.
    EXPECT_EQ(f.second->frame().top(), 78);
}

TEST(ArticleDetailComponentView, UnderAHiddenSuperviewNothingChanges)
{
    ComponentColumn f;
    f.column.setHidden(true);
    // The request is dropped, not remembered: the flag, the view and the constant 6 all stay as
    // they were.
    f.first->setComponentViewHidden(true);
    EXPECT_FALSE(f.first->componentViewHidden());
    EXPECT_FALSE(f.first->isHidden());
    EXPECT_EQ(f.column.spacingBelow(f.first)->constant(), 6);
}

TEST(ArticleDetailComponentView, HiddenAnotherWayShowsWithSpacingsZero)
{
    ComponentColumn f;
    f.first->setHidden(true);
    f.first->setComponentViewHidden(false);
    EXPECT_FALSE(f.first->isHidden());
    EXPECT_EQ(f.column.spacingBelow(f.first)->constant(), 0) << "never hidden this way: kept constants are 0";
    EXPECT_EQ(f.column.spacingAbove(f.second)->constant(), 0);
}

TEST(ArticleDetailComponentView, WithoutConstraintsOrColumnItOnlyCollapses)
{
    ColumnView column(QRectF(0, 0, 320, 0));
    auto* inColumn = new FixedComponent;
    column.addArrangedView(inColumn, 10, 10);
    inColumn->setComponentViewHidden(true);
    column.layoutIfNeeded();
    EXPECT_EQ(inColumn->frame().height(), 0);
    EXPECT_EQ(column.sizeThatFits(QSizeF(320, 0)).height(), 0);

    FixedComponent alone;
    // Without a superview the hide still takes effect, unlike under a hidden one.
    alone.setComponentViewHidden(true);
    EXPECT_TRUE(alone.isHidden());
    EXPECT_TRUE(alone.componentViewHidden());
    alone.setComponentViewHidden(false);
    EXPECT_FALSE(alone.isHidden());
}

TEST(ArticleDetailComponentView, SetupKeepsTheArticle)
{
    MZRArticleDetailComponentView component;
    auto article = std::make_shared<MZRShopArticle>();
    component.setupWithArticle(article);
    EXPECT_EQ(component.article(), article);
}

} // namespace
