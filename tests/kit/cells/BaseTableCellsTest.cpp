/*
 * Checks the common table row and a dummy row: theme look, accessory, texts taken from a list,
 * layout and taps. The fixture installs the theme before each test body, so the fonts and colours
 * looked up by name can be found. Table-driven tests build a new cell for each case, so nothing
 * carries over between cases. Where the change from one state to another matters, the case itself
 * holds the sequence of calls.
 */
#include "MZRAppearance.h"
#include "MZRBaseTableViewCell.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRTableCellDummy.h"

#include "InstalledTheme.h"
#include "GVKTheming.h"

#include "ui/DisclosureIndicatorView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::ui::Color;
using platform::ui::DisclosureIndicatorView;
using platform::ui::TableViewCell;
using platform::ui::View;

namespace {

class BaseTableCells : public ::testing::Test {
protected:
    InstalledTheme theme;
};

// findChildren searches the whole tree below the cell, so an arrow that is no longer the accessory
// view but still a child is counted too.
qsizetype arrowCount(const TableViewCell& cell)
{
    return cell.findChildren<DisclosureIndicatorView*>().size();
}

} // namespace

TEST_F(BaseTableCells, RowsTakeTheThemeLookAndTheirClassNameAsReuseIdentifier)
{
    MZRBaseTableViewCell cell(TableViewCell::Style::Value1);
    EXPECT_EQ(fontClass(*cell.textLabel()), QStringLiteral("FTab"));
    EXPECT_EQ(fontClass(*cell.detailTextLabel()), QStringLiteral("FTabEnum"));
    ASSERT_NE(cell.selectedBackgroundView(), nullptr);
    // Checked first, because two failed lookups could compare equal and let the next line pass
    // without proving anything.
    EXPECT_TRUE(gvk_colorWithName(QStringLiteral("CSf4")).isValid());
    EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), gvk_colorWithName(QStringLiteral("CSf4")));
    EXPECT_EQ(cell.backgroundColor(), Color::clearColor());
    EXPECT_EQ(cell.indentationLevel(), 1);
    EXPECT_EQ(cell.indentationWidth(), 20);
    EXPECT_EQ(cell.separatorInset(), QMarginsF());
    EXPECT_EQ(cell.selectionStyle(), TableViewCell::SelectionStyle::Default);
    EXPECT_EQ(cell.cellAccessory(), 0u);

    // The default style has no detail label to style.
    MZRBaseTableViewCell plain;
    EXPECT_EQ(fontClass(*plain.textLabel()), QStringLiteral("FTab"));

    EXPECT_EQ(mzr_defaultReuseIdentifier<MZRBaseTableViewCell>(), QStringLiteral("MZRBaseTableViewCell"));
    EXPECT_EQ(mzr_defaultReuseIdentifier<MZRTableCellDummy>(), QStringLiteral("MZRTableCellDummy"));
}

struct AccessoryCase {
    const char* name;
    // Set one after another on the same cell; the other fields describe the state after the last
    // one.
    std::vector<uint> kinds;
    bool arrow;
    TableViewCell::AccessoryType type;
};

// Kind 1 puts an arrow in the accessory view and leaves the accessory type at None; kind 2 sets
// the checkmark type and has no view. The other kinds tried, 0 and 7, show nothing and clear what
// was there before. The cell still reports the number it was given, so after {1, 7}
// cellAccessory() is 7 although nothing is visible.
TEST_F(BaseTableCells, AccessoryKindsShowOneArrowACheckmarkOrNothing)
{
    using Type = TableViewCell::AccessoryType;
    const AccessoryCase cases[] = {
        {"arrow", {1}, true, Type::None},
        {"arrow twice", {1, 1}, true, Type::None},
        {"arrow then none", {1, 0}, false, Type::None},
        // An arrow left behind would hide the checkmark.
        {"arrow straight to checkmark", {1, 2}, false, Type::Checkmark},
        {"checkmark then none", {2, 0}, false, Type::None},
        {"unknown kind", {7}, false, Type::None},
        {"arrow then unknown kind", {1, 7}, false, Type::None},
        {"checkmark then unknown kind", {2, 7}, false, Type::None},
    };
    for (const AccessoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        MZRBaseTableViewCell cell;
        for (uint kind : c.kinds)
            cell.setCellAccessory(kind);
        EXPECT_EQ(cell.cellAccessory(), c.kinds.back());
        // Counting the arrows catches what accessoryView() alone would miss: a second one added by
        // {1, 1}, or an old one left in the cell by {1, 2}.
        EXPECT_EQ(arrowCount(cell), c.arrow ? 1 : 0);
        EXPECT_EQ(cell.accessoryView() != nullptr, c.arrow);
        EXPECT_EQ(cell.accessoryType(), c.type);
    }
}

TEST_F(BaseTableCells, TheArrowIsDrawnInTheAppTintAndKeptWhenTheKindRepeats)
{
    MZRBaseTableViewCell cell;
    cell.setCellAccessory(1);
    View* arrow = cell.accessoryView();
    ASSERT_NE(qobject_cast<DisclosureIndicatorView*>(arrow), nullptr);
    EXPECT_EQ(arrow->tintColor(), MZRAppearance::sharedInstance().globalTintColor());
    cell.setCellAccessory(1);
    // The pointers are compared, so a new arrow that merely looks the same would fail.
    EXPECT_EQ(cell.accessoryView(), arrow);
}

struct PrepareCase {
    const char* name;
    QVariant object;
    QString title;
    QString detail;
};

// The first element becomes the title and the last the detail, so T, M, D gives T and D. The
// detail is written only from two elements up: one element changes the title alone, and an empty
// list clears the title but keeps the detail. An object that is not a list is ignored, even a
// plain string.
TEST_F(BaseTableCells, PrepareWithObjectTakesTitleAndDetailFromAList)
{
    const QString oldTitle = QStringLiteral("old title");
    const QString oldDetail = QStringLiteral("old detail");
    const QVariantList titleAndDetail{QStringLiteral("T"), QStringLiteral("D")};
    const PrepareCase cases[] = {
        {"title and detail", titleAndDetail, QStringLiteral("T"), QStringLiteral("D")},
        {"string list", QStringList{QStringLiteral("T"), QStringLiteral("D")}, QStringLiteral("T"),
         QStringLiteral("D")},
        {"three elements: the last is the detail",
         QVariantList{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("D")}, QStringLiteral("T"),
         QStringLiteral("D")},
        {"title only keeps the detail", QVariantList{QStringLiteral("T")}, QStringLiteral("T"), oldDetail},
        {"empty list clears the title only", QVariantList{}, QString(), oldDetail},
        {"a string changes nothing", QStringLiteral("T"), oldTitle, oldDetail},
        {"nothing changes nothing", QVariant(), oldTitle, oldDetail},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        MZRBaseTableViewCell cell(TableViewCell::Style::Subtitle);
        // Both labels start with a text, so that a label left alone can be told from one that was
        // cleared.
        cell.textLabel()->setText(oldTitle);
        cell.detailTextLabel()->setText(oldDetail);
        cell.prepareWithObject(c.object);
        EXPECT_EQ(cell.textLabel()->text(), c.title);
        EXPECT_EQ(cell.detailTextLabel()->text(), c.detail);
    }

    // A style without detail label takes the title and ignores the detail.
    MZRBaseTableViewCell plain;
    plain.prepareWithObject(titleAndDetail);
    EXPECT_EQ(plain.textLabel()->text(), QStringLiteral("T"));
}

struct DummyCase {
    const char* name;
    QMarginsF insets; // left, top, right, bottom
    uint accessory;
    double contentWidth;
    double titleX;
};

// The content width is the row's width less the right inset and the accessory's place: 320 - 12 =
// 308 without insets, 298 with a right inset of 10. The left inset moves only the title, which
// keeps the full content width; with 15 it runs from 15 to 313, past the content's right edge at
// 298.
TEST_F(BaseTableCells, DummyLaysOutAccessoryContentAndTitleAgainstItsInsets)
{
    const DummyCase cases[] = {
        {"insets with arrow", QMarginsF(15, 0, 10, 0), 1, 298, 15},
        {"no insets with arrow", QMarginsF(), 1, 308, 0},
        // The accessory's place stays free without an arrow.
        {"insets without arrow", QMarginsF(15, 0, 10, 0), 0, 298, 15},
    };
    for (const DummyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MZRTableCellDummy dummy;
        dummy.setFrame(QRectF(0, 0, 320, 44));
        dummy.setCellAccessory(c.accessory);
        dummy.setInsets(c.insets);
        dummy.textLabel()->setText(QStringLiteral("Title"));
        // The frames checked below come from this pass, so the row's size, accessory and insets
        // are all set before it.
        dummy.layoutIfNeeded();

        if (View* arrow = dummy.accessoryView()) {
            // The arrow keeps the height and centring the row gave it.
            const QRectF frame = arrow->frame();
            // The arrow begins exactly where the content ends.
            EXPECT_EQ(frame.x(), c.contentWidth);
            EXPECT_EQ(frame.width(), MZRTableCellDummy::kAccessoryWidth);
            EXPECT_EQ(frame.height(), DisclosureIndicatorView::kSize.height());
            EXPECT_EQ(frame.center().y(), 22);
        }
        // Makes sure that the block above was skipped only in the case without an arrow.
        EXPECT_EQ(dummy.accessoryView() != nullptr, c.accessory == 1);
        EXPECT_EQ(dummy.contentView()->frame(), QRectF(0, 0, c.contentWidth, 44));
        EXPECT_EQ(dummy.textLabel()->frame().x(), c.titleX);
        EXPECT_EQ(dummy.textLabel()->frame().width(), c.contentWidth);
    }
}

// The dummy answers false from pointInside, so the hit test falls through to the host although the
// dummy lies on top. The arrow is tried as well, since a subview could otherwise take the touch
// for itself.
TEST_F(BaseTableCells, TapsPassThroughTheDummyToTheViewUnderneath)
{
    View host(QRectF(0, 0, 320, 44));
    auto* dummy = new MZRTableCellDummy;
    dummy->setFrame(host.bounds());
    dummy->setCellAccessory(1);
    host.addSubview(dummy);
    host.layoutIfNeeded();
    dummy->layoutIfNeeded();

    EXPECT_FALSE(dummy->pointInside(QPointF(100, 20)));
    EXPECT_EQ(host.hitTest(QPointF(100, 20)), &host);
    // The arrow's frame is in the dummy's coordinates; it can be used as a point of the host
    // because the dummy sits at the host's origin.
    EXPECT_EQ(host.hitTest(dummy->accessoryView()->frame().center()), &host); // on the arrow

    // A plain row in the same place takes the tap.
    auto* row = new MZRBaseTableViewCell;
    row->setFrame(host.bounds());
    host.addSubview(row);
    // Only the host is ruled out, as the hit may be the row itself or one of its subviews.
    EXPECT_NE(host.hitTest(QPointF(100, 20)), &host);
}
