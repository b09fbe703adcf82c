#pragma once

#include "MZRUserSettings.h"

#include <QDateTime>

#include <memory>
#include <vector>

class MZRShopArticle;
class MZRStoreInfo;
class MZRUserProfile;

// The settings kept as keyed archives: main store, temporary store (one hour after its
// last reading), the user profile and the scan results. Damaged archives read as absent.
class MZRArchivedUserSettings : public MZRUserSettings {
public:
    using MZRUserSettings::MZRUserSettings;

    std::shared_ptr<MZRStoreInfo> selectedMainStore() const;
    // Also clears a temporary store that is still valid.
    void setSelectedMainStore(const std::shared_ptr<const MZRStoreInfo>& store) const;

    // Each reading extends the hour; a stamp an hour or more away, either way, expires it.
    std::shared_ptr<MZRStoreInfo> selectedTemporaryStore() const;
    void setSelectedTemporaryStore(const std::shared_ptr<const MZRStoreInfo>& store) const;

    // Migrates the profile of older versions ("UserLoginName", "UserID", "UserIsBookseller").
    std::shared_ptr<MZRUserProfile> userProfile() const;
    void setUserProfile(const std::shared_ptr<const MZRUserProfile>& profile) const;

    // The code scanner's articles in list order, each article once (by its id, first
    // place kept); an empty list removes the key.
    std::vector<std::shared_ptr<MZRShopArticle>> scanResults() const;
    void setScanResults(const std::vector<std::shared_ptr<MZRShopArticle>>& articles) const;
    QDateTime scanResultsLastUpdate() const;
    void setScanResultsLastUpdate(const QDateTime& date) const;
};
