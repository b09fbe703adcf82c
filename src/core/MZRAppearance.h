#pragma once

#include "ui/Color.h"
#include "ui/Image.h"

#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace platform {
class MadeAhead;
}
namespace platform::ui {
class TabBarItem;
}

// The app's look: holds the appearance file "AppAppearance" (tab items and titles per
// screen, tenant logos), loads the theme "MZR-Theme" when it is made, and sets the
// global look of bars and controls in the appearance registry.
class MZRAppearance {
public:
    // Made on first use; that first use loads the theme.
    static MZRAppearance& sharedInstance();
    // For tests: installs an appearance (nullptr: a fresh one, and the theme loaded
    // again, on next use); returns the previous one.
    static std::shared_ptr<MZRAppearance> setSharedInstance(std::shared_ptr<MZRAppearance> appearance);

    MZRAppearance();
    // The reading of its two files, to be started beside the launch
    // (platform::MadeAhead::startInTurn).
    static std::vector<std::shared_ptr<platform::MadeAhead>> readFilesAhead();
    // For tests: an appearance with this content that leaves the theme alone.
    explicit MZRAppearance(const QVariantMap& appAppearance);
    MZRAppearance(const MZRAppearance&) = delete;
    MZRAppearance& operator=(const MZRAppearance&) = delete;

    // Empty when the file is missing or unreadable.
    QVariantMap appAppearance() const { return m_appAppearance; }

    // Bars, tab bar and the graph's search bar first, then tables, text fields and
    // text views. Running it again sets the same again.
    void setupAppearance();
    void setupNavigationBar();
    void setupTabBar();
    void setupMorvinNext();

    // The bundle's property list of that name; empty when there is none.
    QVariantMap loadDictionaryNamed(const QString& name) const;
    // The value at the dotted key path if it has the type; an invalid QVariant otherwise.
    QVariant objectForKeyPath(const QString& keyPath, QMetaType type) const;
    // "" when missing or not text.
    QString stringForKeyPath(const QString& keyPath) const;
    // The bundle image named by stringForKeyPath(); null when there is none.
    platform::ui::Image imageForKeyPath(const QString& keyPath) const;

    // Title (localized) and icons from the entry at the key path ("tabBarMenu." +
    // controller identifier); the selected icon is the image named with "_selected"
    // appended. Parts the entry lacks stay as they were; no entry changes nothing.
    void setAppearanceForTabBarItem(platform::ui::TabBarItem& item, const QString& keyPath) const;
    // The logo of the tenant with that id; null when it has none.
    platform::ui::Image appLogoForMandant(qint64 mandantId) const;

    static QSizeF recommendationCellSize();
    platform::ui::Color globalTintColor() const;

private:
    QVariantMap m_appAppearance;
};
