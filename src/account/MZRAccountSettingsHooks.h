#pragma once

#include <QString>

#include <functional>

namespace platform::ui {
class ViewController;
}

// Where the account tab meets the tenant list, which the login feature builds.
struct MZRAccountSettingsHooks {
    // The tenant list opened from the logged-out tab's tenant row. The list calls
    // `didFinish` when it is done (a tenant was switched to, or the current one tapped);
    // the tab then rebuilds and closes it. By default the screen registered under
    // kMandantSelectionScreenName, which is closed by its own close button; the tab hears
    // a tenant change by notification either way. nullptr: nothing opens.
    std::function<platform::ui::ViewController*(std::function<void()> didFinish)> makeMandantSelection;

    static inline const QString kMandantSelectionScreenName = QStringLiteral("MZRMandantSelectionTableViewController");

    static MZRAccountSettingsHooks& shared();
};
