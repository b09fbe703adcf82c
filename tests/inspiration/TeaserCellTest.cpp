// The linked-works teaser cell shows the state it is given, and only that.

#include "MZRMorvinNextTeaserCollectionViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/SearchBar.h"

#include <gtest/gtest.h>

using platform::ui::Image;

namespace {

// The cell starts expanded, and its button carries the image of the opposite move: sp_zq_expand
// while collapsed, sp_zq_collapse while expanded.
TEST(TeaserCell, EachStateShowsItsViewAndTheButtonTheOtherWay)
{
    MZRMorvinNextTeaserCollectionViewCell cell(QRectF(0, 0, 375, MZRMorvinNextTeaserCollectionViewCell::kExpandedHeight));
    EXPECT_FALSE(cell.isCollapsed());
    EXPECT_EQ(cell.searchBar()->placeholder(), platform::localizedString(QStringLiteral("morvin_next_search_placeholder")));
    // Both states are set twice in a row, true, true, false, false, so that setting the state
    // already in force is shown to change nothing.
    const struct {
        bool collapsed;
        const char* image;
    } steps[] = {{true, "sp_zq_expand"}, {true, "sp_zq_expand"}, {false, "sp_zq_collapse"}, {false, "sp_zq_collapse"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.image);
        cell.setCollapsed(step.collapsed);
        EXPECT_EQ(cell.isCollapsed(), step.collapsed);
        EXPECT_EQ(cell.collapsedView()->isHidden(), !step.collapsed);
        EXPECT_EQ(cell.expandedView()->isHidden(), step.collapsed);
        const Image expected = Image::imageNamed(QString::fromLatin1(step.image));
        // An image missing from the resources would be null, and two null images might pass as
        // equal in the next check.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(cell.collapseButton()->imageForState(platform::ui::Button::Normal), expected);
    }
}

} // namespace
