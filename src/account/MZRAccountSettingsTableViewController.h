#pragma once

#include "MZRBaseNavigationItemTableViewController.h"
#include "MZRMandantSelectionTableViewController.h"

#include <QPointer>

#include <memory>

class MZRAlertController;

inline const QString kMZRFALoginIdentifier = QStringLiteral("kMZRFALoginIdentifier");

// The rows of the account tab. Logged out: the login banner and the tenant row, which
// opens the tenant list. Logged in: the user's name and tenant, logout, and the account
// pages, which rows depend on the tenant's country. The last section shows only the app
// version as its footer. Rows are rebuilt when the login state, the stored login name or
// the tenant changes; while nobody is logged in, at every appearance.
class MZRAccountSettingsTableViewController : public MZRBaseNavigationItemTableViewController,
                                              public MZRMandantSelectionTableViewControllerDelegate {
    Q_OBJECT

public:
    enum NavigationState : quint64 { NavigationStateNone = 0, NavigationStateLoggedOut = 1, NavigationStateLoggedIn = 2 };

    explicit MZRAccountSettingsTableViewController(QObject* parent = nullptr);
    ~MZRAccountSettingsTableViewController() override;

    quint64 navigationState() const { return m_navigationState; }
    void setNavigationState(quint64 state);
    void updateNavigationState();
    bool forceUpdateNavigationState() const { return m_forceUpdateNavigationState; }
    void setForceUpdateNavigationState(bool force) { m_forceUpdateNavigationState = force; }
    // The name row of the last logged-in build; kept after a logout.
    const std::shared_ptr<MZRNavigationTableCellItem>& userNameItem() const { return m_userNameItem; }
    std::shared_ptr<MZRAlertController> logoutConfirmationAlert() const { return m_logoutConfirmationAlert; }
    // How many times the rows were built.
    int rebuildCount() const { return m_rebuildCount; }

    // Opens an account page (or the e-reading app for its two identifiers).
    void openCrosslinkFornavigationTableCellItem(const std::shared_ptr<MZRNavigationTableCellItem>& item);
    // The tenant list is done after a switch (or a tap on the current tenant): the rows
    // are rebuilt and the list closes.
    void didChageMandant(MZRMandantSelectionTableViewController& controller,
                         const std::shared_ptr<MZRMandant>& mandant) override;
    // Logs out and clears every list but the favourites.
    void confirmLogout();
    bool isSectionLastOnTableView(qsizetype section, platform::ui::TableView& tableView);

    void viewWillAppear(bool animated) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    void willExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                        const std::shared_ptr<GVKFloatingAlertAction>& action) override;

protected:
    void viewDidLoad() override;

private:
    // Rows for the login state and name as they are now; rebuilt when the name changed.
    void followLoginState();
    void addLoggedInRows();
    void addLoggedOutRows();
    void pushLoginBanner();
    void presentMandantSelection();
    void showLogoutConfirmation();
    void mandantChanged();

    quint64 m_navigationState = NavigationStateNone;
    bool m_forceUpdateNavigationState = false;
    std::shared_ptr<MZRNavigationTableCellItem> m_userNameItem;
    std::shared_ptr<MZRAlertController> m_logoutConfirmationAlert;
    QPointer<platform::ui::ViewController> m_mandantSelectionSheet;
    int m_rebuildCount = 0;
};
