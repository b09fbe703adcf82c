/*
 * Builds the app's look in two steps: constructing the object reads the appearance file and
 * installs the shared theme, and setupAppearance() then turns theme colours and fonts into
 * registry values for bars, tables and text controls. The order matters, because the gvk_ lookups
 * need an installed theme. They are resolved at the moment of registration, so a theme installed
 * later reaches the registry only when the setup runs again. Tab titles, icons and logos are
 * instead read on request from the stored dictionary, by dotted key path.
 */
#include "MZRAppearance.h"

#include "GVKTheme.h"
#include "GVKTheming.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/PropertyList.h"
#include "foundation/SharedInstance.h"
#include "ui/AppearanceKeys.h"
#include "ui/AppearanceRegistry.h"
#include "ui/AttributedString.h"
#include "ui/Label.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <QFile>

using platform::ui::AppearanceRegistry;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::TextAttributes;
using platform::ui::View;
namespace appearance = platform::ui::appearance;

namespace {

// Classes of other layers, named as the registry matches them.
const QString kOptionsNavigationBarClass = QStringLiteral("MZROptionsNavigationBar");
const QString kMorvinNextSearchBarClass = QStringLiteral("MZRMorvinNextSearchBar");
const QString kMorvinNextSearchNavigationBarClass = QStringLiteral("MZRMorvinNextSarchNavigationBar");

// The prefix ":/" addresses the Qt resources inside the program: "MZR-Theme" and "plist" give
// ":/MZR-Theme.plist".
QString resourcePath(const QString& name, const QString& type) { return QStringLiteral(":/%1.%2").arg(name, type); }

// A set with the text colour alone; callers that need more, such as a shadow, insert it into the
// result.
TextAttributes foreground(const Color& color)
{
    return {{platform::ui::kForegroundColorAttributeName, color.toVariant()}};
}

// A font class as registry values: what setFontClass() gives a label.
void setFontClassWhenContainedIn(AppearanceRegistry& registry, const QString& container, const QString& className,
                                 const QString& fontClass)
{
    // Font and colour are looked up now and registered as plain values; the name of the font class
    // itself is not kept, unlike with setFontClass().
    registry.setValueWhenContainedIn(container, className, Label::kFontKey, gvk_fontWithName(fontClass).toVariant());
    registry.setValueWhenContainedIn(container, className, Label::kTextColorKey,
                                     gvk_colorOfFontWithName(fontClass).toVariant());
}

} // namespace

MZRAppearance& MZRAppearance::sharedInstance()
{
    return platform::SharedInstance<MZRAppearance>::get(&platform::makeShared<MZRAppearance>);
}

std::shared_ptr<MZRAppearance> MZRAppearance::setSharedInstance(std::shared_ptr<MZRAppearance> appearance)
{
    return platform::SharedInstance<MZRAppearance>::replace(std::move(appearance));
}

// The appearance file is read in the initialiser list, before the theme is set up. Making an
// appearance this way replaces the shared theme for the whole program, not just for this object.
MZRAppearance::MZRAppearance() : m_appAppearance(loadDictionaryNamed(QStringLiteral("AppAppearance")))
{
    const QString themePath = resourcePath(QStringLiteral("MZR-Theme"), QStringLiteral("plist"));
    // Without a theme file the path is null, and a theme is still set up, one without content.
    // Lookups then give invalid colours and null fonts.
    GVKTheme::setupThemeWithFile(QFile::exists(themePath) ? themePath : QString());
}

std::vector<std::shared_ptr<platform::MadeAhead>> MZRAppearance::readFilesAhead()
{
    // These have to stay the same two paths as in the constructor. If a name changes only there,
    // the reading started early is of a file that the constructor does not use.
    return {platform::PropertyList::readFileAhead(resourcePath(QStringLiteral("AppAppearance"), QStringLiteral("plist"))),
            platform::PropertyList::readFileAhead(resourcePath(QStringLiteral("MZR-Theme"), QStringLiteral("plist")))};
}

MZRAppearance::MZRAppearance(const QVariantMap& appAppearance) : m_appAppearance(appAppearance) {}

QVariantMap MZRAppearance::loadDictionaryNamed(const QString& name) const
{
    // A file whose root is not a dictionary becomes an empty map in toMap(), just like a missing
    // one.
    return platform::PropertyList::readFile(resourcePath(name, QStringLiteral("plist"))).toMap();
}

QVariant MZRAppearance::objectForKeyPath(const QString& keyPath, QMetaType type) const
{
    const QVariant value = platform::PropertyList::valueForKeyPath(m_appAppearance, keyPath);
    // The types are compared exactly, without QVariant's conversions: the number 5 requested as
    // QString gives an invalid value, not "5".
    return value.metaType() == type ? value : QVariant();
}

QString MZRAppearance::stringForKeyPath(const QString& keyPath) const
{
    const QVariant value = objectForKeyPath(keyPath, QMetaType::fromType<QString>());
    return value.isValid() ? value.toString() : QString(QLatin1String(""));
}

Image MZRAppearance::imageForKeyPath(const QString& keyPath) const { return Image::imageNamed(stringForKeyPath(keyPath)); }

void MZRAppearance::setAppearanceForTabBarItem(platform::ui::TabBarItem& item, const QString& keyPath) const
{
    // Anything but a dictionary at the path counts as no entry, and the item keeps its title and
    // icons.
    const QVariant entry = objectForKeyPath(keyPath, QMetaType::fromType<QVariantMap>());
    if (!entry.isValid())
        return;
    const QVariantMap tab = entry.toMap();
    const QVariant title = tab.value(QStringLiteral("tabBarItemTitle"));
    const QVariant imageName = tab.value(QStringLiteral("tabBarItemImage"));

    // The entry holds a key for the localized strings, not the text to show. Title and image are
    // tested separately, so one can be set without the other.
    if (title.typeId() == QMetaType::QString)
        item.setTitle(platform::localizedString(title.toString(), QString(QLatin1String(""))));
    if (imageName.typeId() == QMetaType::QString) {
        // Tab icons carry their own colours; the tab bar must not tint them.
        const auto original = [](const QString& name) {
            return Image::imageNamed(name).withRenderingMode(Image::RenderingMode::AlwaysOriginal);
        };
        item.setImage(original(imageName.toString()));
        // With "home" as the image name, the selected icon is looked up as "home_selected"; the
        // file has no entry of its own for it.
        item.setSelectedImage(original(imageName.toString() + QStringLiteral("_selected")));
    }
}

Image MZRAppearance::appLogoForMandant(qint64 mandantId) const
{
    // Id 12 gives the path "mandantBranding.12.logo".
    return imageForKeyPath(QStringLiteral("mandantBranding.%1.logo").arg(mandantId));
}

QSizeF MZRAppearance::recommendationCellSize()
{
    // The size depends on the device alone: the tablet's cell is 10 wider and 12 higher than the
    // phone's.
    return MZRUtils::isDeviceiPad() ? QSizeF(100, 167) : QSizeF(90, 155);
}

Color MZRAppearance::globalTintColor() const
{
    // Gives an invalid colour both when no theme is installed and when the theme has no
    // "globalTintColor", so callers need to check the result.
    const auto theme = GVKTheme::sharedInstance();
    return theme ? theme->colorWithName(QStringLiteral("globalTintColor")) : Color();
}

void MZRAppearance::setupAppearance()
{
    // An instance made from a map loads no theme of its own. The colours registered from here on
    // then come from whichever theme is already installed, and are invalid if there is none.
    setupNavigationBar();
    setupTabBar();
    setupMorvinNext();

    // A desktop window has no status bar to make light.
    AppearanceRegistry& registry = AppearanceRegistry::shared();
    registry.setValue(appearance::kTableViewClass, appearance::kSeparatorColorKey, gvk_colorWithName("CL2").toVariant());
    registry.setValue(appearance::kTableViewClass, View::kBackgroundColorKey, Color::whiteColor().toVariant());
    for (const QString& textClass : {appearance::kTextViewClass, appearance::kTextFieldClass})
        registry.setValue(textClass, View::kTintColorKey, gvk_colorWithName("CEm").toVariant());
}

void MZRAppearance::setupNavigationBar()
{
    AppearanceRegistry& registry = AppearanceRegistry::shared();
    const QString bar = appearance::kNavigationBarClass;
    registry.setValue(bar, appearance::kBackgroundImageKey,
                      Image::imageNamed(QStringLiteral("navigationBarBackgroundPattern")).toVariant());
    registry.setValue(bar, appearance::kBackgroundImageCompactKey,
                      Image::imageNamed(QStringLiteral("navigationBarBackgroundPattern_landscape")).toVariant());

    platform::ui::Shadow shadow;
    shadow.offset = QSizeF(0.0, -1.5);
    shadow.color = gvk_colorWithName("CEm");
    TextAttributes title = foreground(Color::whiteColor());
    // The same set, white with this shadow, is registered for the bar's title and again for its
    // buttons, so a change here shows in both.
    title.insert(platform::ui::kShadowAttributeName, QVariant::fromValue(shadow));
    registry.setValue(bar, appearance::kTitleTextAttributesKey, title);
    registry.setValue(bar, View::kTintColorKey, Color::whiteColor().toVariant());
    registry.setValue(bar, appearance::kBarTintColorKey, Color::whiteColor().toVariant());

    const QString button = appearance::kBarButtonClass;
    // Limited to buttons inside a navigation bar; the registration says nothing about bar buttons
    // in other containers.
    registry.setValueWhenContainedIn(bar, button, appearance::kTitleTextAttributesKey, title);
    registry.setValueWhenContainedIn(bar, button, View::kTintColorKey, Color::whiteColor().toVariant());
    // The option sheets' and form sheets' bar is light: its buttons take the theme's colour
    // instead, the titles too (a screen pushed in a sheet gets a back title), which would
    // otherwise keep the white given to the buttons of the bar class.
    const Color sheetItem = gvk_colorWithName("CB2");
    registry.setValueWhenContainedIn(kOptionsNavigationBarClass, button, View::kTintColorKey, sheetItem.toVariant());
    // This set holds only the colour, without the shadow that the general title set carries.
    registry.setValueWhenContainedIn(kOptionsNavigationBarClass, button, appearance::kTitleTextAttributesKey,
                                     foreground(sheetItem));
    // So is the linked-articles search's bar.
    registry.setValueWhenContainedIn(kMorvinNextSearchNavigationBarClass, button, View::kTintColorKey,
                                     gvk_colorWithName("CB2").toVariant());
}

void MZRAppearance::setupTabBar()
{
    AppearanceRegistry& registry = AppearanceRegistry::shared();
    const Color item = gvk_colorWithName("CMNavIt");
    const Color selected = gvk_colorWithName("CMNavItSel");
    // The opacity is set here and not taken from the theme: at 0.1 the bar's background is one
    // tenth opaque, whatever alpha the file gives the colour.
    const Color background = gvk_colorWithName("CMNavBg").withAlphaComponent(0.1f);
    const QString bar = appearance::kTabBarClass;
    registry.setValue(bar, View::kBackgroundColorKey, background.toVariant());
    // This tint is the unselected colour. Icons from setAppearanceForTabBarItem() do not take it,
    // since they are rendered in their original colours, so selection shows in their second image
    // and in the title colour below.
    registry.setValue(bar, View::kTintColorKey, item.toVariant());
    registry.setValue(bar, appearance::kItemTitleTextAttributesKey, foreground(item));
    registry.setValue(bar, appearance::kSelectedItemTitleTextAttributesKey, foreground(selected));
}

void MZRAppearance::setupMorvinNext()
{
    AppearanceRegistry& registry = AppearanceRegistry::shared();
    // Everything below is registered for this class or for controls contained in it, so text
    // fields and labels elsewhere are not affected.
    const QString searchBar = kMorvinNextSearchBarClass;
    // An image without content: no background at all.
    registry.setValue(searchBar, appearance::kBackgroundImageKey, Image().toVariant());
    registry.setValue(searchBar, appearance::kSearchFieldIconKey,
                      Image::imageNamed(QStringLiteral("sp_zq_spy")).toVariant());

    setFontClassWhenContainedIn(registry, searchBar, appearance::kTextFieldClass, QStringLiteral("FZQAs"));
    // The background is given by a separate colour name, because a font class describes only font,
    // text colour and line spacing.
    registry.setValueWhenContainedIn(searchBar, appearance::kTextFieldClass, View::kBackgroundColorKey,
                                     gvk_colorWithName("CSf7").toVariant());
    registry.setValueWhenContainedIn(searchBar, appearance::kTextFieldClass, appearance::kClearButtonModeKey,
                                     appearance::ClearButtonWhileEditing);
    // The text field's class does not cover the bar's labels, which get their own. "Label" has to
    // match the name under which the registry knows label views.
    setFontClassWhenContainedIn(registry, searchBar, QStringLiteral("Label"), QStringLiteral("FZQGl"));
}
