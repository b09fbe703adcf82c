#pragma once

#include <QString>

// Appearance registry names for the bars and controls that are still to come. The
// registry matches classes by name, so the app sets their look at launch before they
// exist; each class takes its names and keys over when it is built, and the views
// built so far keep theirs (View::kTintColorKey, Label::kFontKey …).
namespace platform::ui::appearance {

// Class names.
inline const QString kNavigationBarClass = QStringLiteral("NavigationBar");
// The views that show a bar's buttons: Buttons of the system type.
inline const QString kBarButtonClass = QStringLiteral("BarButton");
inline const QString kTabBarClass = QStringLiteral("TabBar");
inline const QString kSearchBarClass = QStringLiteral("SearchBar");
inline const QString kTextFieldClass = QStringLiteral("TextField");
inline const QString kTextViewClass = QStringLiteral("TextView");
inline const QString kTableViewClass = QStringLiteral("TableView");

// Bars: Image, for the regular height and for the compact one (a phone in landscape).
inline const QString kBackgroundImageKey = QStringLiteral("backgroundImage");
inline const QString kBackgroundImageCompactKey = QStringLiteral("backgroundImageCompact");
// Bars: Color behind the bar's content.
inline const QString kBarTintColorKey = QStringLiteral("barTintColor");
// Navigation bars and bar buttons: TextAttributes of the title (normal state).
inline const QString kTitleTextAttributesKey = QStringLiteral("titleTextAttributes");
// Tab bars: TextAttributes of the items' titles, normal and selected.
inline const QString kItemTitleTextAttributesKey = QStringLiteral("itemTitleTextAttributes");
inline const QString kSelectedItemTitleTextAttributesKey = QStringLiteral("selectedItemTitleTextAttributes");
// Search bars: Image of the magnifier in the search field (normal state).
inline const QString kSearchFieldIconKey = QStringLiteral("searchFieldIcon");
// Text fields: int, when the clear button shows.
inline const QString kClearButtonModeKey = QStringLiteral("clearButtonMode");
enum ClearButtonMode { ClearButtonNever = 0, ClearButtonWhileEditing = 1, ClearButtonUnlessEditing = 2, ClearButtonAlways = 3 };
// Table views: Color of the lines between rows.
inline const QString kSeparatorColorKey = QStringLiteral("separatorColor");

} // namespace platform::ui::appearance
