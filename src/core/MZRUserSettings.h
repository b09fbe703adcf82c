#pragma once

#include "foundation/UserDefaults.h"

#include <QStringList>

// Typed settings over the user defaults, under their stored keys. The archived ones
// (stores, profile, scan results) are in the model layer (MZRArchivedUserSettings.h).
class MZRUserSettings {
public:
    // Settings of the standard user defaults.
    MZRUserSettings() : m_defaults(platform::UserDefaults::standardUserDefaults()) {}
    explicit MZRUserSettings(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    // Once at launch, before anything reads a setting: the fixed defaults, the
    // configuration file's entries over them, then "AppVersion".
    static void registerDefaultSettings();
    static void registerDefaultSettings(platform::UserDefaults& defaults, const QVariantMap& configuration);

    platform::UserDefaults& defaults() const { return m_defaults; }

    // Usage tracking allowed.
    bool transmitAnonymousUsageData() const;
    void setTransmitAnonymousUsageData(bool transmit);

    // These three address the standard user defaults whatever this object wraps.
    QString activeSortOptionIdentifierSearch() const;
    void setActiveSortOptionIdentifierSearch(const QString& identifier);
    QString activeSortOptionIdentifierCategory() const;
    void setActiveSortOptionIdentifierCategory(const QString& identifier);
    QString activeStoreLocatorSelection() const;
    void setActiveStoreLocatorSelection(const QString& selection);
    QString lastMorvinNextSearchTerm() const;
    void setLastMorvinNextSearchTerm(const QString& term);

    bool iPadSettingsSidepanelPinned() const;
    void setIPadSettingsSidepanelPinned(bool pinned);
    bool iPadSettingsSidepanelFilterOpen() const;
    void setIPadSettingsSidepanelFilterOpen(bool open);
    bool iPadSettingsSidepanelSubcategoriesOpen() const;
    void setIPadSettingsSidepanelSubcategoriesOpen(bool open);
    bool iPadSettingsSearchSidepanelPinned() const;
    void setIPadSettingsSearchSidepanelPinned(bool pinned);
    bool iPadSettingsSearchSidepanelFilterOpen() const;
    void setIPadSettingsSearchSidepanelFilterOpen(bool open);
    bool iPadSettingsSearchSidepanelSubcategoriesOpen() const;
    void setIPadSettingsSearchSidepanelSubcategoriesOpen(bool open);
    bool dovavurazuModuleCollapsed() const;
    void setDovavurazuModuleCollapsed(bool collapsed);

    quint64 layoutMode() const;
    void setLayoutMode(quint64 mode);
    quint64 boksellerReviewsLayoutMode() const;
    void setBoksellerReviewsLayoutMode(quint64 mode);

    double searchInputDelay() const;

    // A stored order naming the old wish-list tab is rewritten to the lists tab and saved.
    QStringList userTabOrder() const;
    void setUserTabOrder(const QStringList& order);

    bool storeSelectionInfoDismissed() const;
    void setStoreSelectionInfoDismissed(bool dismissed);
    bool booksellerTipsInfoDismissed() const;
    void setBooksellerTipsInfoDismissed(bool dismissed);
    bool booksellerProfileInfoDismissed() const;
    void setBooksellerProfileInfoDismissed(bool dismissed);
    bool inspirationLoginInfoDismissed() const;
    void setInspirationLoginInfoDismissed(bool dismissed);
    bool inspirationFavouriteInfoDismissed() const;
    void setInspirationFavouriteInfoDismissed(bool dismissed);
    bool morvinNextInfoDismissed() const;
    void setMorvinNextInfoDismissed(bool dismissed);

private:
    void setBool(const QString& key, bool value, bool sync) const;
    static void setStandardString(const QString& key, const QString& value, bool sync);

    platform::UserDefaults& m_defaults;
};
