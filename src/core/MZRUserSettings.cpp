/*
 * Reads and writes the app's persistent preferences, each under a fixed string key in a user
 * defaults store. At launch a table of start values, overlaid with the configuration's entries, is
 * registered with that store, and the running version is written beside it. Flags, layout modes
 * and the tab order go through the store the object wraps, while sort options, the store locator
 * choice and the last search term go to the standard store, so two objects over different stores
 * share those. The setters differ in whether they save at once or leave the change for a later
 * save.
 */
#include "MZRUserSettings.h"

#include "MZRConfiguration.h"
#include "MZRUtils.h"

using platform::UserDefaults;

namespace {

// These literals are the addresses of stored values: after a change of even one letter, what was
// stored under the old spelling is no longer read.
const QString kTransmitAnonymousUsageDataKey = QStringLiteral("MZRUserDefaultsTransmitAnonymousUsageData");
// Only registered here, never read back in this class. Like "AppVersion" and "SearchInputDelay" it
// carries no prefix.
const QString kUserAgentKey = QStringLiteral("UserAgent");
const QString kActiveSortOptionInSearchKey = QStringLiteral("MZRUserDefaultsActiveSortOptionInSearchKey");
const QString kActiveSortOptionInCategoryKey = QStringLiteral("MZRUserDefaultsActiveSortOptionInCategoryKey");
const QString kSidepanelPinnedKey = QStringLiteral("MZRUserDefaultsiPadSettingsSidepanelPinnedKey");
// Spelled so ("iPadl", "Sidepane") in installed apps' settings.
const QString kSidepanelFilterOpenKey = QStringLiteral("MZRUserDefaultsiPadlSettingsSidepaneFilterOpenKey");
const QString kSidepanelSubcategoriesOpenKey = QStringLiteral("MZRUserDefaultsiPadSettingsSidepanelSubcategoriesOpenKey");
const QString kSearchSidepanelPinnedKey = QStringLiteral("MZRUserDefaultsiPadSettingsSearchSidepanelPinnedKey");
const QString kSearchSidepanelFilterOpenKey = QStringLiteral("MZRUserDefaultsiPadSettingsSearchSidepanelFilterOpenKey");
const QString kSearchSidepanelSubcategoriesOpenKey =
    QStringLiteral("MZRUserDefaultsiPadSettingsSearchSidepanelSubcategoriesOpenKey");
const QString kDovavurazuModuleCollapsedKey = QStringLiteral("MZRUserDefaultsDovavurazuModuleCollapsedKey");
const QString kActiveStoreLocatorSelectionKey = QStringLiteral("MZRUserDefaultsiPadActiveStoreLocatorSelectionKey");
const QString kLayoutModeKey = QStringLiteral("MZRUserDefaultsLayoutModeKey");
// The setting's accessors spell it "bokseller"; the stored key does not, and the two need not
// match.
const QString kBooksellerReviewsLayoutModeKey = QStringLiteral("MZRUserDefaultsBooksellerReviewsLayoutModeKey");
const QString kAppVersionKey = QStringLiteral("AppVersion");
const QString kSearchInputDelayKey = QStringLiteral("SearchInputDelay");
const QString kUserTabOrderKey = QStringLiteral("MZRUserDefaultsUserTabOrderKey");
const QString kStoreSelectionInfoDismissedKey = QStringLiteral("MZRUserDefaultsStoreSelectionInfoDismissedKey");
const QString kBooksellerTipsDismissedKey = QStringLiteral("MZRUserDefaultsBooksellerTipsDismissedKey");
const QString kBooksellerProfileDismissedKey = QStringLiteral("MZRUserDefaultsBooksellerProfileDismissedKey");
const QString kInspirationLoginDismissedKey = QStringLiteral("MZRUserDefaultsInspirationLoginDismissedKey");
const QString kInspirationFavouriteDismissedKey = QStringLiteral("MZRUserDefaultsInspirationFavouriteDismissedKey");
const QString kMorvinNextDismissedKey = QStringLiteral("MZRUserDefaultsMorvinNextDismissedKey");
const QString kLastMorvinNextSearchTermKey = QStringLiteral("MZRUserDefaultsLastMorvinNextSearchTermKey");

// A stored tab order may still hold this older name; userTabOrder() swaps it for the one below.
const QString kOldWishlistTab = QStringLiteral("MZRWishlistViewController");
const QString kListsTab = QStringLiteral("MZRMyListsViewController");

} // namespace

void MZRUserSettings::registerDefaultSettings()
{
    registerDefaultSettings(UserDefaults::standardUserDefaults(), MZRConfiguration::readBundleFile());
}

// The order matters: the fixed table is built first, the configuration is laid over it, and only
// the merged result is registered. A second call registers the table again and rewrites the
// version.
void MZRUserSettings::registerDefaultSettings(UserDefaults& defaults, const QVariantMap& configuration)
{
    // The user agent is put together now, as the web view's agent, a blank and the app's own. An
    // agent handed to MZRUtils::setWebViewUserAgent() after this call is therefore not in the
    // registered value.
    QVariantMap registered{
        {kTransmitAnonymousUsageDataKey, true},
        {kUserAgentKey, QStringLiteral("%1 %2").arg(MZRUtils::webViewUserAgent(), MZRUtils::userAgent())},
        {kActiveSortOptionInSearchKey, QStringLiteral("BestesErgebnis_desc")},
        {kActiveSortOptionInCategoryKey, QStringLiteral("Verkaufsrang_asc")},
        {kSidepanelPinnedKey, true},
        {kSidepanelFilterOpenKey, false},
        {kSidepanelSubcategoriesOpenKey, true},
        {kSearchSidepanelPinnedKey, true},
        {kSearchSidepanelFilterOpenKey, false},
        {kSearchSidepanelSubcategoriesOpenKey, true},
        {kDovavurazuModuleCollapsedKey, false},
        {kActiveStoreLocatorSelectionKey, QStringLiteral("MZRNextStoresActionKey")},
        {kLayoutModeKey, quint64(0)},
        {kBooksellerReviewsLayoutModeKey, quint64(1)},
    };
    // insert() replaces the value of an equal key, so a configuration entry beats the fixed one: a
    // layout mode of 1 there replaces the 0 above. Keys the table does not know, such as
    // "SearchInputDelay", are added as well.
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it)
        registered.insert(it.key(), it.value());
    defaults.registerDefaults(registered);
    // Set as a stored value and not as a registered default, so it names the version that last ran
    // this; the save writes it out at launch.
    defaults.setObject(kAppVersionKey, MZRUtils::appVersionString());
    defaults.save();
}

// Can be const although it writes: the member is a reference, and the store behind it is not part
// of this object. With sync false the value is set, but no save is asked for here.
void MZRUserSettings::setBool(const QString& key, bool value, bool sync) const
{
    m_defaults.setBool(key, value);
    if (sync)
        m_defaults.save();
}

// Static because it works on the standard store and never on the wrapped one. The getters of the
// strings it writes read from the same place; moving only one side of such a pair would make a
// setting look lost.
void MZRUserSettings::setStandardString(const QString& key, const QString& value, bool sync)
{
    UserDefaults& standard = UserDefaults::standardUserDefaults();
    // Null means "no choice" and removes the entry. An empty string that is not null counts as a
    // value and is stored.
    if (value.isNull()) {
        standard.removeObjectForKey(key);
        return;
    }
    standard.setObject(key, value);
    if (sync)
        standard.save();
}

bool MZRUserSettings::transmitAnonymousUsageData() const { return m_defaults.boolForKey(kTransmitAnonymousUsageDataKey); }
void MZRUserSettings::setTransmitAnonymousUsageData(bool transmit) { setBool(kTransmitAnonymousUsageDataKey, transmit, false); }

// Reads past m_defaults on purpose of the pair: its setter writes to the standard store too. The
// table registers a start value for this key, so a fresh install has a sort option.
QString MZRUserSettings::activeSortOptionIdentifierSearch() const
{
    return UserDefaults::standardUserDefaults().stringForKey(kActiveSortOptionInSearchKey);
}
void MZRUserSettings::setActiveSortOptionIdentifierSearch(const QString& identifier)
{
    setStandardString(kActiveSortOptionInSearchKey, identifier, true);
}

QString MZRUserSettings::activeSortOptionIdentifierCategory() const
{
    return UserDefaults::standardUserDefaults().stringForKey(kActiveSortOptionInCategoryKey);
}
void MZRUserSettings::setActiveSortOptionIdentifierCategory(const QString& identifier)
{
    setStandardString(kActiveSortOptionInCategoryKey, identifier, true);
}

QString MZRUserSettings::activeStoreLocatorSelection() const
{
    return UserDefaults::standardUserDefaults().stringForKey(kActiveStoreLocatorSelectionKey);
}
void MZRUserSettings::setActiveStoreLocatorSelection(const QString& selection)
{
    setStandardString(kActiveStoreLocatorSelectionKey, selection, true);
}

QString MZRUserSettings::lastMorvinNextSearchTerm() const
{
    return UserDefaults::standardUserDefaults().stringForKey(kLastMorvinNextSearchTermKey);
}
// Unlike the other three strings it is set without a save of its own, and the table has no start
// value for it.
void MZRUserSettings::setLastMorvinNextSearchTerm(const QString& term)
{
    setStandardString(kLastMorvinNextSearchTermKey, term, false);
}

// The side panel flags come in two sets, one for the search and one without that word, each flag
// with a key of its own, so pinning one panel leaves the other as it was. Their setters ask for no
// save.
bool MZRUserSettings::iPadSettingsSidepanelPinned() const { return m_defaults.boolForKey(kSidepanelPinnedKey); }
void MZRUserSettings::setIPadSettingsSidepanelPinned(bool pinned) { setBool(kSidepanelPinnedKey, pinned, false); }
bool MZRUserSettings::iPadSettingsSidepanelFilterOpen() const { return m_defaults.boolForKey(kSidepanelFilterOpenKey); }
void MZRUserSettings::setIPadSettingsSidepanelFilterOpen(bool open) { setBool(kSidepanelFilterOpenKey, open, false); }
bool MZRUserSettings::iPadSettingsSidepanelSubcategoriesOpen() const { return m_defaults.boolForKey(kSidepanelSubcategoriesOpenKey); }
void MZRUserSettings::setIPadSettingsSidepanelSubcategoriesOpen(bool open) { setBool(kSidepanelSubcategoriesOpenKey, open, false); }
bool MZRUserSettings::iPadSettingsSearchSidepanelPinned() const { return m_defaults.boolForKey(kSearchSidepanelPinnedKey); }
void MZRUserSettings::setIPadSettingsSearchSidepanelPinned(bool pinned) { setBool(kSearchSidepanelPinnedKey, pinned, false); }
bool MZRUserSettings::iPadSettingsSearchSidepanelFilterOpen() const { return m_defaults.boolForKey(kSearchSidepanelFilterOpenKey); }
void MZRUserSettings::setIPadSettingsSearchSidepanelFilterOpen(bool open) { setBool(kSearchSidepanelFilterOpenKey, open, false); }
bool MZRUserSettings::iPadSettingsSearchSidepanelSubcategoriesOpen() const
{
    return m_defaults.boolForKey(kSearchSidepanelSubcategoriesOpenKey);
}
void MZRUserSettings::setIPadSettingsSearchSidepanelSubcategoriesOpen(bool open)
{
    setBool(kSearchSidepanelSubcategoriesOpenKey, open, false);
}
bool MZRUserSettings::dovavurazuModuleCollapsed() const { return m_defaults.boolForKey(kDovavurazuModuleCollapsedKey); }
void MZRUserSettings::setDovavurazuModuleCollapsed(bool collapsed) { setBool(kDovavurazuModuleCollapsedKey, collapsed, false); }

// A negative stored number is read as 0. Without the clamp, -1 would turn into
// 18446744073709551615 in the unsigned result.
quint64 MZRUserSettings::layoutMode() const { return quint64(std::max<qint64>(0, m_defaults.integerForKey(kLayoutModeKey))); }
// The store holds signed numbers, so a mode beyond the largest qint64 would come back as 0 through
// the getter's clamp.
void MZRUserSettings::setLayoutMode(quint64 mode)
{
    m_defaults.setInteger(kLayoutModeKey, qint64(mode));
    m_defaults.save();
}

// Clamped like layoutMode(), but its registered start value is 1 and not 0.
quint64 MZRUserSettings::boksellerReviewsLayoutMode() const
{
    return quint64(std::max<qint64>(0, m_defaults.integerForKey(kBooksellerReviewsLayoutModeKey)));
}
void MZRUserSettings::setBoksellerReviewsLayoutMode(quint64 mode)
{
    m_defaults.setInteger(kBooksellerReviewsLayoutModeKey, qint64(mode));
    m_defaults.save();
}

// Has no setter and no entry in the fixed table: the number is expected from the configuration or
// from a value already stored.
double MZRUserSettings::searchInputDelay() const { return m_defaults.doubleForKey(kSearchInputDelayKey); }

// A getter that may write: an order of "A", "MZRWishlistViewController" is returned as "A",
// "MZRMyListsViewController" and put back in that form, so the next read finds nothing to replace.
// Positions are kept, and only the first match is replaced.
QStringList MZRUserSettings::userTabOrder() const
{
    QStringList order = m_defaults.stringArrayForKey(kUserTabOrderKey);
    const qsizetype index = order.indexOf(kOldWishlistTab);
    if (index >= 0) {
        order[index] = kListsTab;
        m_defaults.setObject(kUserTabOrderKey, order);
    }
    return order;
}

// Stored as given; an old tab name in it is replaced by the next userTabOrder().
void MZRUserSettings::setUserTabOrder(const QStringList& order)
{
    m_defaults.setObject(kUserTabOrderKey, order);
}

// The dismissed flags are not in the fixed table, so unless the configuration names them they hold
// no value until a setter runs. Their setters save at once, so a dismissal does not wait for some
// later save.
bool MZRUserSettings::storeSelectionInfoDismissed() const { return m_defaults.boolForKey(kStoreSelectionInfoDismissedKey); }
void MZRUserSettings::setStoreSelectionInfoDismissed(bool dismissed) { setBool(kStoreSelectionInfoDismissedKey, dismissed, true); }
bool MZRUserSettings::booksellerTipsInfoDismissed() const { return m_defaults.boolForKey(kBooksellerTipsDismissedKey); }
void MZRUserSettings::setBooksellerTipsInfoDismissed(bool dismissed) { setBool(kBooksellerTipsDismissedKey, dismissed, true); }
bool MZRUserSettings::booksellerProfileInfoDismissed() const { return m_defaults.boolForKey(kBooksellerProfileDismissedKey); }
void MZRUserSettings::setBooksellerProfileInfoDismissed(bool dismissed) { setBool(kBooksellerProfileDismissedKey, dismissed, true); }
bool MZRUserSettings::inspirationLoginInfoDismissed() const { return m_defaults.boolForKey(kInspirationLoginDismissedKey); }
void MZRUserSettings::setInspirationLoginInfoDismissed(bool dismissed) { setBool(kInspirationLoginDismissedKey, dismissed, true); }
bool MZRUserSettings::inspirationFavouriteInfoDismissed() const { return m_defaults.boolForKey(kInspirationFavouriteDismissedKey); }
void MZRUserSettings::setInspirationFavouriteInfoDismissed(bool dismissed)
{
    setBool(kInspirationFavouriteDismissedKey, dismissed, true);
}
bool MZRUserSettings::morvinNextInfoDismissed() const { return m_defaults.boolForKey(kMorvinNextDismissedKey); }
void MZRUserSettings::setMorvinNextInfoDismissed(bool dismissed) { setBool(kMorvinNextDismissedKey, dismissed, true); }
