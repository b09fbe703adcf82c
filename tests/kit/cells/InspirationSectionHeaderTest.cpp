// The inspiration page's section header: what each kind of module makes of it.

#include "InstalledTheme.h"
#include "MZRInspirationModule.h"
#include "MZRInspirationSectionHeaderView.h"

#include "GVKTheming.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Device;

namespace {

// Builds a module with just the fields the header tests vary. Without the last argument the module
// has no sub-elements at all.
std::shared_ptr<MZRInspirationModule> module(quint64 type, const QString& identifier, const QString& title,
                                             const QString& firstSubElementTitle = {})
{
    auto made = std::make_shared<MZRInspirationModule>();
    made->setType(type);
    made->setIdentifier(identifier);
    made->setTitle(title);
    // The test is for null, not for empty: an empty string that is not null would still add a
    // sub-element, with an empty title.
    if (!firstSubElementTitle.isNull()) {
        auto element = std::make_shared<MZRInspirationModuleSubElement>();
        element->setTitle(firstSubElementTitle);
        made->setSubElements({element});
    }
    return made;
}

class InspirationSectionHeader : public ::testing::Test {
protected:
    // Installed before each test body, as the names expected below are those of theme fonts and
    // colours.
    InstalledTheme theme;
};

// The look depends on the identifier as well as the type: both group headers have the same type,
// but the booksellers' one has its own background, fonts and lines, while the favourite
// categories' one differs from the plain look only in its button tint. The title is the module's
// own except for articles, where the first sub-element's title wins: "Krimis & Thriller" is shown,
// not "Neuheiten". Category collections, the Sortiment and the group headers hide the button.
TEST_F(InspirationSectionHeader, EachKindOfModuleHasItsTitleButtonAndLook)
{
    const struct {
        std::shared_ptr<MZRInspirationModule> module;
        QString title;
        bool buttonHidden;
        // Theme names, with lines used for both borders. An empty background means the clear
        // colour; an empty tint means that the tint is not checked.
        QString background, titleFont, buttonFont, lines, tint;
    } cases[] = {
        {module(MZRInspirationModuleTypeTitleOnly, "modul_bestseller", "Bestseller"), "Bestseller", false, "CSf5",
         "FRbLa", "FB3", "CL2", ""},
        {module(MZRInspirationModuleTypeCategoryCollection, "kategorien", "Kategorien"), "Kategorien", true, "CSf5",
         "FRbLa", "FB3", "CL2", ""},
        {module(MZRInspirationModuleTypeSortiment, "sortiment", "Sortiment"), "Sortiment", true, "CSf5", "FRbLa", "FB3",
         "CL2", ""},
        {module(MZRInspirationModuleTypeArticles, "neu", "Neuheiten", "Krimis & Thriller"), "Krimis & Thriller", false,
         "CSf5", "FRbLa", "FB3", "CL2", ""},
        {module(MZRInspirationModuleTypeGroupHeader, kMZRInspirationModuleIdentifierBooksellerGroup, "Buchhändler"),
         "Buchhändler", true, "CSf6", "FRH1St", "FB1", "CL3", "CB1"},
        {module(MZRInspirationModuleTypeGroupHeader, kMZRInspirationModuleIdentifierFavoriteCategoriesGroup, "Kategorien"),
         "Kategorien", true, "CSf5", "FRbLa", "FB3", "CL2", "CB2"},
        // Clear, and the lines keep the colours of the look before (the default one here).
        {module(MZRInspirationModuleTypeTitleOnly, kMZRInspirationModuleIdentifierFavoriteSearch, "Meine Suche"),
         "Meine Suche", false, "", "FRbLa", "FB3", "CL2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module->identifier().toStdString());
        MZRInspirationSectionHeaderView header(QRectF(0, 0, 320, 44));
        // Reuse comes before the module, as it empties the title and hides the button; called
        // afterwards it would undo what the module set.
        header.prepareForReuse();
        header.prepareWithModule(c.module);
        EXPECT_EQ(header.titleLabel()->text(), c.title);
        EXPECT_EQ(header.actionButton()->isHidden(), c.buttonHidden);
        EXPECT_EQ(backgroundColorName(header), c.background);
        EXPECT_EQ(fontClass(*header.titleLabel()), c.titleFont);
        EXPECT_EQ(fontClass(*header.actionButton()), c.buttonFont);
        EXPECT_EQ(backgroundColorName(*header.borderTop()), c.lines);
        EXPECT_EQ(backgroundColorName(*header.borderBottom()), c.lines);
        if (!c.tint.isEmpty()) {
            EXPECT_EQ(header.actionButton()->tintColor(), gvk_colorWithName(c.tint));
        }
        if (c.background.isEmpty()) {
            EXPECT_EQ(header.backgroundColor(), platform::ui::Color::clearColor());
        }
    }
}

// A favourites module clears the background but does not set the line colours, so the header keeps
// CL3 from the group before it. On a new header the favourite search in the table above gets CL2
// instead: the result depends on what the header showed last.
TEST_F(InspirationSectionHeader, AFavouritesModuleAfterAGroupKeepsTheGroupsLinesAndReuseResets)
{
    MZRInspirationSectionHeaderView header(QRectF(0, 0, 320, 44));
    header.prepareWithModule(module(MZRInspirationModuleTypeGroupHeader, kMZRInspirationModuleIdentifierBooksellerGroup, "B"));
    header.prepareWithModule(module(MZRInspirationModuleTypeTitleOnly, kMZRInspirationModuleIdentifierFavoriteBookseller, "F"));
    EXPECT_EQ(backgroundColorName(*header.borderTop()), "CL3");
    EXPECT_EQ(header.backgroundColor(), platform::ui::Color::clearColor());

    // Hidden by hand, so that the check further down passes only if prepareForReuse shows the line
    // again.
    header.borderBottom()->setHidden(true);
    header.prepareForReuse();
    EXPECT_TRUE(header.titleLabel()->text().isEmpty());
    EXPECT_TRUE(header.actionButton()->isHidden());
    // The button gets its general text back although it is hidden, so a later module only has to
    // show it.
    EXPECT_EQ(header.actionButton()->titleForState(platform::ui::Button::Normal),
              platform::localizedString(QStringLiteral("generic_more_text")));
    EXPECT_FALSE(header.borderBottom()->isHidden());
    EXPECT_TRUE(header.imageView()->isHidden());
}

// The favourite categories' group, once the user changed the favourites, shows the bundled
// heart its configuration names.
TEST_F(InspirationSectionHeader, TheChangedFavouriteCategoriesGroupShowsTheBundledHeart)
{
    MZRInspirationSectionHeaderView header(QRectF(0, 0, 320, 44));
    auto group = module(MZRInspirationModuleTypeGroupHeader, kMZRInspirationModuleIdentifierFavoriteCategoriesGroup,
                        platform::localizedString(QStringLiteral("inspiration_my_favorite_categories")));
    // The module carries only a name; the header has to find the picture for it.
    group->setImage(QStringLiteral("fav_heart"));
    header.prepareWithModule(group);
    header.layoutIfNeeded();
    EXPECT_FALSE(header.imageView()->isHidden());
    // Checked apart from the hidden flag, as an image view can be visible and still have no
    // picture.
    EXPECT_FALSE(header.imageView()->image().isNull());
}

// The margin is 10 on a phone and 20 on a pad, so the button in a 400 wide header ends at 390 or
// 380. Without a picture its width and gap are both 0 and the title starts at the margin. With
// one, the title starts at margin + picture width + 8, for example 10 + 16 + 8 = 34 for a picture
// 16 wide on a phone.
TEST_F(InspirationSectionHeader, MarginsFollowTheDeviceAndAPictureOpensItsGap)
{
    const struct {
        Device::Idiom idiom;
        double margin;
    } cases[] = {{Device::Idiom::Phone, 10}, {Device::Idiom::Pad, 20}};
    for (const auto& c : cases) {
        // Declared before the header and inside the loop, so the header is built, laid out and
        // destroyed under this one device kind.
        testsupport::IdiomScope idiom(c.idiom);
        MZRInspirationSectionHeaderView header(QRectF(0, 0, 400, 44));
        header.prepareWithModule(module(MZRInspirationModuleTypeTitleOnly, "modul_bestseller", "Bestseller"));
        header.layoutIfNeeded();
        EXPECT_DOUBLE_EQ(header.titleLabel()->frame().x(), c.margin);
        EXPECT_DOUBLE_EQ(header.actionButton()->frame().right(), 400 - c.margin);
        EXPECT_DOUBLE_EQ(header.imageViewWidth(), 0);
        EXPECT_DOUBLE_EQ(header.imageViewHorizontalSpacing(), 0);

        auto withPicture = module(MZRInspirationModuleTypeTitleOnly, "modul_bestseller", "Bestseller");
        withPicture->setImage(QStringLiteral("favicon"));
        // The same header is prepared a second time, so width and gap have to grow from the 0 just
        // checked.
        header.prepareWithModule(withPicture);
        header.layoutIfNeeded();
        const QSizeF picture = platform::ui::Image::imageNamed(QStringLiteral("favicon")).size();
        // A picture that was not found would have no size, and the width check below could then
        // pass as 0 equal to 0.
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_FALSE(header.imageView()->isHidden());
        EXPECT_DOUBLE_EQ(header.imageViewWidth(), picture.width());
        EXPECT_DOUBLE_EQ(header.imageViewHorizontalSpacing(), 8);
        EXPECT_DOUBLE_EQ(header.imageView()->frame().x(), c.margin);
        EXPECT_DOUBLE_EQ(header.titleLabel()->frame().x(), header.imageView()->frame().right() + 8);
    }
}

} // namespace
