#pragma once

#include "MZRBaseNavigationItemTableViewController.h"
#include "MZRBaseTableViewControllerDelegate.h"
#include "MZRFormSheetRootViewController.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRNavigationBarItems.h"
#include "MZRRegisterAccountViewController.h"

#include "ui/TextField.h"

#include <QPointer>

#include <functional>
#include <memory>

class MZRAlertController;
class MZRLoginTableViewController;
class MZRMandant;

inline const QString kMZRLostPasswordNavigationItem = QStringLiteral("kMZRLostPasswordNavigationItem");
inline const QString kMZRRegisterAccountNavigationItem = QStringLiteral("kMZRRegisterAccountNavigationItem");

class MZRLoginTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    // The tenant was changed from the form.
    virtual void didChangeMandant(MZRLoginTableViewController& controller, const std::shared_ptr<MZRMandant>& mandant) = 0;
};

// The app's one login form: tenant, user name and password, the password grant, and the
// shop's lost-password and registration pages. Whoever asked for the login hears once:
// true after a password or code login, false when closed by its close button or, on the
// next turn, when the form goes any other way.
//
// The password lives only in its row while the form is open: it goes to the backend
// facade and nowhere else, and is wiped when the form closes or goes.
class MZRLoginTableViewController : public MZRBaseNavigationItemTableViewController,
                                    public MZRNavigationBarItemsMask,
                                    public MZRMandantSelectionTableViewControllerDelegate,
                                    public MZRFormSheetRootViewControllerWillDismiss,
                                    public MZRRegisterAccountViewControllerDelegate,
                                    public platform::ui::TextFieldDelegate {
    Q_OBJECT

public:
    using AuthenticationCompletion = std::function<void(bool loggedIn)>;
    static constexpr int kUsernameTextFieldTag = 60000;
    static constexpr int kPasswordTextFieldTag = 60001;

    explicit MZRLoginTableViewController(platform::ui::TableView::Style style = platform::ui::TableView::Style::Grouped,
                                         QObject* parent = nullptr);
    ~MZRLoginTableViewController() override;

    // A new form in a form sheet, full screen, on the topmost presented screen. Forms may
    // stack. When none can be shown the block hears false on the next turn and the
    // answer is null.
    static MZRLoginTableViewController* presentModalLoginViewControllerWithAuthenticationCompleteBlock(
        AuthenticationCompletion block);
    // Makes this form the one the authentication manager shows (forced login and
    // performAuthenticatedBlock).
    static void installAsLoginFormPresenter();

    // Not owned; the base's controller delegate, seen with this screen's type.
    MZRLoginTableViewControllerDelegate* delegate() const;
    void setDelegate(MZRLoginTableViewControllerDelegate* delegate) { setControllerDelegate(delegate); }

    AuthenticationCompletion authenticationCompletionBlock() const { return m_authenticationCompletionBlock; }
    void setAuthenticationCompletionBlock(AuthenticationCompletion block) { m_authenticationCompletionBlock = std::move(block); }
    const std::shared_ptr<MZRNavigationTableCellItem>& mandantItem() const { return m_mandantItem; }
    const std::shared_ptr<MZRNavigationTableCellItem>& usernameItem() const { return m_usernameItem; }
    // The alert of the last failed login; null before one.
    MZRAlertController* loginErrorAlertController() const { return m_loginErrorAlertController.get(); }

    void loginWithUserNamePassword(const QString& userName, const QString& password);
    void showVUVITemplateForNavigationItem(const std::shared_ptr<MZRNavigationTableCellItem>& item);
    void closeViewControllerWithLoginSuccess(bool success);
    // What the registration page reports: true closes the form with success.
    void didRegisterUser(MZRRegisterAccountViewController& page, bool success) override;
    // Set while a login request runs.
    bool isLoggingIn() const { return m_loggingIn; }

    void didChageMandant(MZRMandantSelectionTableViewController& controller, const std::shared_ptr<MZRMandant>& mandant) override;
    void formSheetViewControllerWillDismiss(MZRFormSheetViewController& formSheetViewController) override;
    // "Next" on the user name goes on to the password.
    bool textFieldShouldReturn(platform::ui::TextField* field) override;

    quint32 mzr_navigationBarItems() const override { return 0; }
    void viewWillAppear(bool animated) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRNavigationTableCellItem> firstItemWithType(quint64 type) const;
    // Out of the rows and off the screen.
    void forgetPassword();

    AuthenticationCompletion m_authenticationCompletionBlock;
    std::shared_ptr<MZRNavigationTableCellItem> m_mandantItem;
    std::shared_ptr<MZRNavigationTableCellItem> m_usernameItem;
    std::shared_ptr<MZRAlertController> m_loginErrorAlertController;
    bool m_loggingIn = false;
    // A login was announced while this form's own was under way: a form beneath, closing
    // for it, takes this one along, which then answers yes as it goes.
    bool m_loginAnnouncedMeanwhile = false;
    // Dismissed or popped: the form answers once.
    bool m_closed = false;
    QPointer<MZRRegisterAccountViewController> m_registerAccountPage;
};
