/*
 * Exercises three parts of a side menu: a section header that opens and closes on a tap, a filter
 * cell that shows a name with its chosen value, and a title header that makes room for a toggle
 * button. The section tests share a fixture that acts as the header's delegate and logs the state
 * found at each callback, while the other tests build their views locally. Each test has the theme
 * in place before it makes a view, and layout is forced before child frames are read.
 */
#include "InstalledTheme.h"
#include "SideMenuFixture.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRSideMenuTitleTableHeader.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderViewDelegate.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

using platform::ui::Image;
using sidemenutest::Element;

namespace {

class SectionHeader : public ::testing::Test, public MZRWebShopSideMenuTableViewSectionHeaderViewDelegate {
protected:
    SectionHeader()
    {
        // The layout test depends on this size: 44 puts the vertical centre at 22 and the bottom
        // separator at 43.
        header.setFrame(QRectF(0, 0, 250, 44));
        header.setDelegate(this);
    }
    void sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& tapped) override
    {
        // The state is read during the callback, not after the tap, so the log shows whether the
        // flip came before the notification.
        statesSeen.push_back(tapped.sectionPresented());
    }

    // Declared ahead of the header, so the theme is built before it and destroyed after it.
    InstalledTheme theme;
    MZRWebShopSideMenuTableViewSectionHeaderView header;
    std::vector<bool> statesSeen;
};

TEST_F(SectionHeader, ATapFlipsTheStateBeforeTellingTheDelegateOnce)
{
    // Stops here if the image can't be found, since two missing images might compare as equal
    // below.
    ASSERT_FALSE(Image::imageNamed("ic_section_expand").isNull());
    EXPECT_EQ(header.sectionIndicatorView()->image(), Image::imageNamed("ic_section_expand"));
    testsupport::tap(&header);
    EXPECT_EQ(statesSeen, std::vector<bool>{true});
    EXPECT_EQ(header.sectionIndicatorView()->image(), Image::imageNamed("ic_section_collapse"));
    testsupport::tap(&header);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
}

TEST_F(SectionHeader, ADisabledHeaderHidesItsIndicatorAndIgnoresTaps)
{
    header.setEnabled(false);
    EXPECT_TRUE(header.sectionIndicatorView()->isHidden());
    testsupport::tap(&header);
    EXPECT_TRUE(statesSeen.empty());
    EXPECT_FALSE(header.sectionPresented());
    header.setEnabled(true);
    EXPECT_FALSE(header.sectionIndicatorView()->isHidden());
}

TEST_F(SectionHeader, SettingTheCurrentStateLeavesTheIndicatorImageAlone)
{
    // A marker that belongs to neither state: if setting the unchanged state redrew the indicator,
    // the marker would be gone.
    const Image marker = Image::imageNamed("ic_sidepanel_show");
    header.sectionIndicatorView()->setImage(marker);
    header.setSectionPresented(false);
    EXPECT_EQ(header.sectionIndicatorView()->image(), marker);
    header.setSectionPresented(true);
    EXPECT_EQ(header.sectionIndicatorView()->image(), Image::imageNamed("ic_section_collapse"));
}

TEST_F(SectionHeader, LaysOutTitleIndicatorAndSeparators)
{
    header.textLabel()->setText(QStringLiteral("Filter"));
    header.layoutIfNeeded();
    const QRectF indicator = header.sectionIndicatorView()->frame();
    EXPECT_EQ(indicator.size(), Image::imageNamed("ic_section_expand").size());
    EXPECT_DOUBLE_EQ(indicator.right(), 250 - 20);
    EXPECT_DOUBLE_EQ(indicator.center().y(), 22);
    EXPECT_DOUBLE_EQ(header.textLabel()->frame().x(), 20);
    EXPECT_DOUBLE_EQ(header.textLabel()->frame().center().y(), 22);
    EXPECT_EQ(header.topSeparator()->frame(), QRectF(0, 0, 250, 1));
    EXPECT_EQ(header.bottomSeparator()->frame(), QRectF(0, 43, 250, 1));
}

TEST(SideMenuFilterCell, ShowsTheChosenValueOrTheRightWordForAny)
{
    InstalledTheme theme;
    sidemenutest::FilterStore store;
    const QString any = platform::localizedString("filter_options_any");
    const QString anyCategory = platform::localizedString("search_option_ANY");
    struct Case {
        std::shared_ptr<MZRFilter> filter;
        QString name, value;
    };
    // Two languages are flagged as chosen and the first one is shown. With nothing flagged the
    // word for any appears, and KATEGORIEN has its own word.
    const Case cases[] = {
        {store.filter("Sprache", "SPRACHE", {{"Deutsch"}, {"Englisch", 4, true}, {"Latein", 1, true}}), "Sprache",
         "Englisch ▾"},
        {store.filter("Format", "FORMAT", {{"Taschenbuch", 3}}), "Format", any + " ▾"},
        {store.filter("Kategorie", "KATEGORIEN", {{"Krimi", 3}}), "Kategorie", anyCategory + " ▾"},
        // The price group is found by "P2" here; the request calls it "PREIS".
        {store.filter("Preis", "P2", {{"bis 10", 3, false, "PREIS"}}), "Preis", any + " ▾"},
    };
    for (const Case& c : cases) {
        MZRWebShopSideMenuFilterCell cell;
        cell.prepareWithObject(QVariant::fromValue(c.filter));
        EXPECT_EQ(cell.filterNameLabel()->text(), c.name);
        EXPECT_EQ(cell.filterValueLabel()->text(), c.value);
        EXPECT_EQ(cell.scopeIdentifier(), c.filter->parameterName());
    }
    // If both words were the same, the category case above would prove nothing.
    EXPECT_NE(any, anyCategory);
}

TEST(SideMenuFilterCell, AnotherObjectKeepsTheCellAndSelectionNeverShows)
{
    InstalledTheme theme;
    sidemenutest::FilterStore store;
    MZRWebShopSideMenuFilterCell cell;
    cell.prepareWithObject(QVariant::fromValue(store.filter("Format", "FORMAT", {{"Taschenbuch", 3, true}})));
    // Three objects the cell can't use: a string, a list and a null filter pointer of the right
    // type. The cell must keep the filter it had instead of going blank.
    for (const QVariant& other : {QVariant(QStringLiteral("Format")), QVariant(QStringList{"a", "b"}),
                                  QVariant::fromValue(std::shared_ptr<MZRFilter>())}) {
        cell.prepareWithObject(other);
        EXPECT_EQ(cell.filterValueLabel()->text(), "Taschenbuch ▾");
        EXPECT_EQ(cell.filterNameLabel()->text(), "Format");
        EXPECT_EQ(cell.scopeIdentifier(), "FORMAT");
    }
    cell.setSelected(true);
    EXPECT_FALSE(cell.isSelected());
}

TEST(SideMenuTitleHeader, IsAtLeast44HighAndMovesTheTitleWithTheToggle)
{
    InstalledTheme theme;
    MZRSideMenuTitleTableHeader header(QRectF(0, 0, 250, 30));
    EXPECT_DOUBLE_EQ(header.frame().height(), 44);
    header.titleLabel()->setText(QStringLiteral("Bestseller"));
    header.layoutIfNeeded();
    EXPECT_TRUE(header.layoutToggleButton()->isHidden());
    EXPECT_DOUBLE_EQ(header.titleLabel()->frame().x(), 10);
    EXPECT_DOUBLE_EQ(header.titleLabel()->frame().y(), 13);
    // The title ends 4 short of the 44 wide pin button: 250 - 44 - 4 = 202.
    EXPECT_DOUBLE_EQ(header.titleLabel()->frame().right(), 250 - 44 - 4);
    EXPECT_EQ(header.pinButton()->frame(), QRectF(206, 0, 44, 44));

    header.setShowsLayoutToggleButton(true);
    header.layoutIfNeeded();
    EXPECT_FALSE(header.layoutToggleButton()->isHidden());
    EXPECT_EQ(header.layoutToggleButton()->frame(), QRectF(0, 0, 44, 44));
    // The title now starts after the toggle button and the same gap: 44 + 4 = 48 instead of 10.
    EXPECT_DOUBLE_EQ(header.titleLabel()->frame().x(), 48);

    // 44 is a minimum, so a taller frame is left as it is.
    EXPECT_DOUBLE_EQ(MZRSideMenuTitleTableHeader(QRectF(0, 0, 250, 60)).frame().height(), 60);
}

} // namespace
