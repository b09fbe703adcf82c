/*
 * Checks how look data, held in nested maps or in bundled plists, ends up on tab bar items, bar
 * buttons, labels and search fields. Most tests build an MZRAppearance from a small map; the bar
 * and search tests call setupAppearance on it, which fills the shared registry, and then attach
 * views and read the result from them or from settingsFor. Theme, registry and device idiom are
 * process-wide, so the tests swap them in before use and put them back afterwards. The last tests
 * read the app's own resource files and check that names used in one place resolve in another.
 */
#include "GVKTheme.h"
#include "GVKTheming.h"
#include "MZRAppearance.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/PropertyList.h"
#include "ui/AppearanceKeys.h"
#include "ui/AppearanceRegistry.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TabBarItem.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::Device;

// Stand-ins named like the bars the registry entries are meant for.
class NavigationBar : public View {
    Q_OBJECT
};
// Derives from NavigationBar, so a button inside it also sits inside a NavigationBar. That overlap
// is what the bar button test relies on to see which of two matching looks wins. Q_OBJECT gives
// the class its own name in the meta-object; without the macro it would report its base's name.
class MZROptionsNavigationBar : public NavigationBar {
    Q_OBJECT
};
class MZRMorvinNextSearchBar : public View {
    Q_OBJECT
};
class TextField : public View {
    Q_OBJECT
};
class BarButton : public Button {
    Q_OBJECT
public:
    BarButton() : Button(ButtonType::System) {}
};

namespace {

// The app's own theme, as MZRAppearance loads it; put back after each test.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setter hands back the instance it replaces, so one call both clears the theme and
        // saves the old one. previousTheme keeps that one alive until TearDown.
        previousTheme = GVKTheme::setSharedInstance(nullptr);
        GVKTheme::setupThemeWithFile(QStringLiteral(":/MZR-Theme.plist"));
        // The registry is passed as a plain pointer to a fixture member, so it must be taken out
        // again before the fixture is destroyed.
        AppearanceRegistry::setShared(&registry);
    }
    void TearDown() override
    {
        AppearanceRegistry::setShared(nullptr);
        GVKTheme::setSharedInstance(previousTheme);
        // Always Phone, whatever was set before; tests that switch to Pad rely on this even when
        // they stop early.
        Device::setIdiom(Device::Idiom::Phone);
    }

    // GoogleTest builds a new fixture for each test, so entries from one setupAppearance call
    // never reach the next test.
    AppearanceRegistry registry;
    std::shared_ptr<GVKTheme> previousTheme;
};

// The tab entries cover one case each: a title alone, title and image, an image without a selected
// counterpart, and a value that is no map at all. The tenant is keyed by the string "1", as
// QVariantMap has string keys, and count is a number for the type checks.
const QVariantMap kAppearance{
    {"tabBarMenu",
     QVariantMap{
         {"MZRSearchViewController", QVariantMap{{"tabBarItemTitle", "tab_title_search"}}},
         {"MZRWebShopViewController", QVariantMap{{"tabBarItemTitle", "tab_title_webshop"}, {"tabBarItemImage", "tab_shop"}}},
         {"MZRScannerViewController", QVariantMap{{"tabBarItemImage", "tab_scanner_only"}}},
         {"MZRBrokenViewController", "not a dictionary"},
     }},
    {"mandantBranding", QVariantMap{{"1", QVariantMap{{"logo", "branding_logo"}}}}},
    {"count", 3},
};

// Walks a dotted path through the nested maps. The failing paths are a missing middle key, a
// number where text is wanted, text where a map is needed, a step below a number, and an empty
// path. Each must give an empty string that is not null, so callers can't tell them apart.
TEST_F(AppearanceTest, StringLookupsNeverGiveNull)
{
    const MZRAppearance appearance(kAppearance);
    EXPECT_EQ(appearance.stringForKeyPath("tabBarMenu.MZRSearchViewController.tabBarItemTitle"), "tab_title_search");
    for (const char* path : {"tabBarMenu.MZRNowhere.tabBarItemTitle", "count", "tabBarMenu.MZRBrokenViewController.x",
                             "count.deeper", ""}) {
        const QString value = appearance.stringForKeyPath(path);
        EXPECT_TRUE(value.isEmpty() && !value.isNull()) << path;
    }
    // QVariant could convert the number 3 to the text "3", so the lookup has to compare the stored
    // type rather than ask whether a conversion is possible.
    EXPECT_FALSE(appearance.objectForKeyPath("count", QMetaType::fromType<QString>()).isValid()) << "wrong kind";
    EXPECT_EQ(appearance.objectForKeyPath("count", QMetaType::fromType<int>()).toInt(), 3);
    EXPECT_TRUE(appearance.imageForKeyPath("tabBarMenu.MZRNowhere.tabBarItemImage").isNull());
}

TEST_F(AppearanceTest, TabItemsTakeWhatTheirEntryHas)
{
    const MZRAppearance appearance(kAppearance);
    const Image previous = Image::imageNamed("tab_info");

    TabBarItem titleOnly;
    titleOnly.setImage(previous);
    appearance.setAppearanceForTabBarItem(titleOnly, "tabBarMenu.MZRSearchViewController");
    EXPECT_EQ(titleOnly.title(), platform::localizedString("tab_title_search"));
    EXPECT_EQ(titleOnly.image(), previous) << "an entry without image keeps the icons";

    TabBarItem full;
    appearance.setAppearanceForTabBarItem(full, "tabBarMenu.MZRWebShopViewController");
    // Pixels are compared through qimage() because the rendering mode is a separate property,
    // checked on its own below.
    EXPECT_EQ(full.image().qimage(), Image::imageNamed("tab_shop").qimage());
    // The entry names just "tab_shop"; the selected icon's name is derived by appending
    // "_selected".
    EXPECT_EQ(full.selectedImage().qimage(), Image::imageNamed("tab_shop_selected").qimage());
    EXPECT_EQ(full.image().renderingMode(), Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(full.selectedImage().renderingMode(), Image::RenderingMode::AlwaysOriginal);

    TabBarItem noSelected;
    // Starts with a selected icon in place, so the null found afterwards proves that it was
    // overwritten and not merely never set.
    noSelected.setSelectedImage(previous);
    appearance.setAppearanceForTabBarItem(noSelected, "tabBarMenu.MZRScannerViewController");
    EXPECT_TRUE(noSelected.selectedImage().isNull()) << "a missing selected image empties the selected icon";
    EXPECT_TRUE(noSelected.title().isNull()) << "no title in the entry, none set";

    // A path that leads nowhere and one that leads to a non-map both leave the item as it was,
    // including a title set earlier.
    TabBarItem untouched;
    untouched.setTitle("Alt");
    for (const char* path : {"tabBarMenu.MZRNowhere", "tabBarMenu.MZRBrokenViewController"})
        appearance.setAppearanceForTabBarItem(untouched, path);
    EXPECT_EQ(untouched.title(), "Alt");
}

TEST_F(AppearanceTest, TenantLogosAndCellSizes)
{
    const MZRAppearance appearance(kAppearance);
    EXPECT_FALSE(appearance.appLogoForMandant(1).isNull());
    EXPECT_TRUE(appearance.appLogoForMandant(2).isNull()) << "a tenant without branding has no logo";

    // The size is static and follows the idiom at the moment of the call, so a value kept from the
    // first call would fail the second check.
    Device::setIdiom(Device::Idiom::Pad);
    EXPECT_EQ(MZRAppearance::recommendationCellSize(), QSizeF(100, 167));
    Device::setIdiom(Device::Idiom::Phone);
    EXPECT_EQ(MZRAppearance::recommendationCellSize(), QSizeF(90, 155));
    EXPECT_EQ(appearance.globalTintColor(), gvk_colorWithName("globalTintColor"));
    EXPECT_TRUE(appearance.globalTintColor().isValid());
}

TEST_F(AppearanceTest, BarButtonsOfTheOptionSheetsTakeTheThemeColourOthersWhite)
{
    // The temporary is gone after this statement, so what it registers must not depend on it. It
    // runs before the buttons are attached, whose colours are read straight after addSubview.
    MZRAppearance(kAppearance).setupAppearance();

    NavigationBar bar;
    auto* plain = new BarButton;
    bar.addSubview(plain);
    MZROptionsNavigationBar optionsBar;
    auto* option = new BarButton;
    optionsBar.addSubview(option);

    EXPECT_EQ(plain->tintColor(), Color::whiteColor());
    EXPECT_EQ(plain->currentTitleColor(), Color::whiteColor());
    // Both the general bar look and the option sheet look fit this button; the one for the more
    // derived bar has to win over white.
    EXPECT_EQ(option->tintColor(), gvk_colorWithName("CB2"));
    EXPECT_EQ(option->currentTitleColor(), gvk_colorWithName("CB2"));

    // Title attributes are a map nested inside the bar's settings. A missing entry would turn into
    // a default Shadow without any error, so the two checks below are what reveal it.
    const QVariantMap navigation = registry.settingsFor(bar);
    const Shadow shadow = navigation.value(appearance::kTitleTextAttributesKey)
                              .toMap()
                              .value(kShadowAttributeName)
                              .value<Shadow>();
    EXPECT_EQ(shadow.offset, QSizeF(0, -1.5));
    EXPECT_EQ(shadow.color, gvk_colorWithName("CEm"));
    // Titles too, so a button that took the dark bar's white first (a bar's own back button,
    // made before its class is complete) turns to the sheet's colour.
    EXPECT_EQ(Color::fromVariant(registry.settingsFor(*option)
                                     .value(appearance::kTitleTextAttributesKey)
                                     .toMap()
                                     .value(kForegroundColorAttributeName)),
              gvk_colorWithName("CB2"));
}

TEST_F(AppearanceTest, TheGraphSearchBarStylesItsLabelsAndFields)
{
    MZRAppearance(kAppearance).setupAppearance();
    MZRMorvinNextSearchBar searchBar;
    auto* hint = new Label;
    searchBar.addSubview(hint);
    EXPECT_EQ(hint->font(), gvk_fontWithName("FZQGl"));
    EXPECT_EQ(hint->textColor(), gvk_colorOfFontWithName("FZQGl"));

    // A label outside the search bar is the counter-check: the font must be tied to the container
    // and not given to labels in general.
    View elsewhere;
    auto* other = new Label;
    elsewhere.addSubview(other);
    EXPECT_NE(other->font(), gvk_fontWithName("FZQGl"));

    auto* field = new TextField;
    searchBar.addSubview(field);
    // The TextField here is a bare View without a font or clear button of its own, so the look is
    // read from the registry instead of from the field.
    const QVariantMap fieldLook = registry.settingsFor(*field);
    EXPECT_EQ(fieldLook.value(Label::kFontKey).value<Font>(), gvk_fontWithName("FZQAs"));
    EXPECT_EQ(Color::fromVariant(fieldLook.value(View::kBackgroundColorKey)), gvk_colorWithName("CSf7"));
    EXPECT_EQ(fieldLook.value(appearance::kClearButtonModeKey).toInt(), appearance::ClearButtonWhileEditing);
    EXPECT_EQ(Color::fromVariant(fieldLook.value(View::kTintColorKey)), gvk_colorWithName("CEm"));
}

// Uses no fixture, since the fixture would load a theme itself and hide whether sharedInstance
// does. Both shared objects start out empty and are put back at the end.
TEST(AppearanceShared, TheSharedAppearanceLoadsTheAppsFilesOnce)
{
    const auto previousTheme = GVKTheme::setSharedInstance(nullptr);
    const auto previous = MZRAppearance::setSharedInstance(nullptr);
    MZRAppearance& appearance = MZRAppearance::sharedInstance();
    EXPECT_EQ(&appearance, &MZRAppearance::sharedInstance());
    EXPECT_FALSE(appearance.appAppearance().isEmpty());
    // Reads the theme and clears it in the same call. The theme is therefore empty when
    // sharedInstance runs again, and a second load would show up as a non-null result below.
    EXPECT_NE(GVKTheme::setSharedInstance(nullptr), nullptr) << "making it loaded the theme";
    MZRAppearance::sharedInstance();
    EXPECT_EQ(GVKTheme::setSharedInstance(previousTheme), nullptr) << "using it again loads nothing";
    MZRAppearance::setSharedInstance(previous);
}

// --- The app's own files -------------------------------------------------------------------

TEST(AppearanceFiles, EveryColourAndFontClassTheAppNamesResolves)
{
    // A separate theme object, so the shared one is neither needed nor changed.
    const auto theme = std::make_shared<GVKTheme>(QStringLiteral(":/MZR-Theme.plist"));
    const QStringList colors{"CB1",    "CB2", "CBg1", "CBg2", "CBg3", "CEm",  "CL2",  "CL3",     "CMNavBg", "CMNavIt",
                             "CMNavItSel", "CMNavL", "CP", "CPr", "CSf1", "CSf2", "CSf4", "CSf5", "CSf6", "CSf7",
                             "CShadow", "globalTintColor"};
    for (const QString& name : colors)
        EXPECT_TRUE(theme->colorWithName(name).isValid()) << name.toStdString();

    const QStringList fontClasses{
        "FB1",   "FB1a",  "FB3",    "FB4",  "FB5",    "FBhN",  "FBs",   "FCt",    "FEm",      "FF",
        "FFaCt", "FFaH1", "FFaH2",  "FFiAd", "FFiHi", "FFiLi", "FFiNa", "FFiRef", "FGrPr",    "FGrSp",
        "FH1",   "FH3",   "FLa",    "FLi",  "FLiBar", "FLvPr", "FLvSp", "FLvSpAlt", "FPtA",   "FRH1St",
        "FRH2Soft", "FRbLa", "FRbLaDz", "FRePr", "FReSp", "FRef", "FSecF", "FSecH", "FStBh1", "FStBh2",
        "FTab",  "FTabEm", "FTabEnum", "FTo", "FToWa", "FZQAs", "FZQGl", "FH1+CP", MZRInactiveLinkFontClass,
        MZRActiveLinkFontClass};
    // The same theme object is asked under both idioms, so its lookups must work after a switch
    // and not just for the idiom it was loaded under.
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        Device::setIdiom(idiom);
        for (const QString& name : fontClasses) {
            EXPECT_FALSE(theme->fontWithName(name).isNull()) << name.toStdString();
            EXPECT_TRUE(theme->colorForFontClassWithName(name).isValid()) << name.toStdString();
        }
    }
    // No fixture resets the idiom here. The EXPECT checks above don't leave the function on
    // failure, so this line is still reached.
    Device::setIdiom(Device::Idiom::Phone);
}

TEST(AppearanceFiles, EveryTabEntryHasItsTitleAndBothIcons)
{
    const QVariantMap tabs = platform::PropertyList::readFile(":/AppAppearance.plist").toMap().value("tabBarMenu").toMap();
    // An unreadable or empty file would make the loop below pass without checking anything, so the
    // test stops here.
    ASSERT_FALSE(tabs.isEmpty());
    for (auto it = tabs.cbegin(); it != tabs.cend(); ++it) {
        const QVariantMap entry = it.value().toMap();
        const QString title = entry.value("tabBarItemTitle").toString();
        const QString image = entry.value("tabBarItemImage").toString();
        EXPECT_TRUE(platform::LocalizedStrings::mainBundle().contains(title)) << it.key().toStdString();
        EXPECT_FALSE(Image::imageNamed(image).isNull()) << it.key().toStdString();
        // Same suffix rule as in setAppearanceForTabBarItem, where a missing selected image would
        // leave the tab with an empty selected icon.
        EXPECT_FALSE(Image::imageNamed(image + "_selected").isNull()) << it.key().toStdString();
    }
}

} // namespace

#include "AppearanceTest.moc"
