/*
 * Runs the login form: a table of rows for the shop, the user name, the password and the login
 * action, with a second section for the lost-password and registration pages. Row taps are
 * dispatched by item type; the login row passes the texts held by the items to the backend
 * service, and the outcome either closes the form or shows an alert. Whoever opened the form waits
 * on one completion block, which each closing path takes out of the member before calling it, so
 * it is answered once. Two flags tie the paths together: one marks a login request in flight, the
 * other a login announced during that request. The password is wiped on each of those closing
 * paths.
 */
#include "MZRLoginTableViewController.h"

#include "MZRAlertController.h"
#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRFormSheetViewController.h"
#include "MZRLoginFormPresenter.h"
#include "MZRMandant.h"
#include "MZRNUTSCallBackManager.h"
#include "MZRShopWebPages.h"
#include "MZRTextFieldNavigationTableViewCell.h"
#include "MZRUserProfile.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "net/URLError.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"

#include <QPointer>

using platform::localizedString;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::ViewController;

namespace {

// These types are stored on the items when the table is built and tested again when a cell is
// displayed, a row is tapped or an item is looked up. Adding a kind of row means handling it in
// those places too.
constexpr quint64 kDisclosureType = 0;
constexpr quint64 kEmailType = 2;
constexpr quint64 kPasswordType = 3;
constexpr quint64 kActionType = 4;
constexpr quint64 kMandantType = 7;

class LoginFormPresenter : public MZRLoginFormPresenter {
public:
    void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool)> completion) override
    {
        MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::move(completion));
    }
};

// The status of the HTTP answer behind a failure, looked for through its underlying errors.
int httpStatusCode(const platform::Error& error)
{
    // Walks from the outer error inwards and returns the first status found: if the outer error
    // has none and the one beneath carries 400, the second pass returns 400. The walk ends at an
    // error that tests false, or after 8 levels, so a chain that loops back on itself cannot hang
    // it. 0 means that no status was found.
    platform::Error current = error;
    for (int depth = 0; current && depth < 8; ++depth) {
        const QVariant status = current.userInfo().value(platform::net::HTTPStatusCodeErrorKey);
        if (status.isValid())
            return status.toInt();
        current = current.userInfo().value(platform::Error::UnderlyingErrorKey).value<platform::Error>();
    }
    return 0;
}

} // namespace

MZRLoginTableViewController::MZRLoginTableViewController(TableView::Style style, QObject* parent)
    : MZRBaseNavigationItemTableViewController(style, parent)
{
}

MZRLoginTableViewController::~MZRLoginTableViewController()
{
    // The observers registered in viewDidLoad capture this, so they go first, before the rest of
    // the teardown.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    forgetPassword();
    // Gone without a word (a shop page's "closeWebview" closes the whole sheet, a sheet
    // beneath goes with this one): whoever waits for the login must not wait for good. A
    // form taken along by one beneath that closed for this form's login says yes.
    if (AuthenticationCompletion block = std::exchange(m_authenticationCompletionBlock, nullptr)) {
        // Copied into a local because the queued lambda runs after this object is gone and must
        // not reach for its members.
        const bool loggedIn = m_loginAnnouncedMeanwhile;
        platform::dispatchMainAsync([block, loggedIn] { block(loggedIn); });
    }
    // The page holds its delegate weakly and can outlive the form by a turn.
    if (m_registerAccountPage)
        m_registerAccountPage->setDelegate(nullptr);
    if (m_loginErrorAlertController)
        m_loginErrorAlertController->dismiss();
}

// Presents the form full screen on the topmost presented controller and returns it, or returns
// null if it could not be shown. The block is called in both cases: by the form when it closes, or
// with false from the main queue when nothing was presented, so a caller never gets its answer
// before this call has returned.
MZRLoginTableViewController*
MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock(AuthenticationCompletion block)
{
    ViewController* presenter = MZRUtils::currentViewController();
    while (presenter && presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    auto* form = new MZRLoginTableViewController(TableView::Style::Grouped);
    form->setAuthenticationCompletionBlock(block);
    auto* container = new MZRFormSheetViewController(form);
    container->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    if (presenter)
        presenter->presentViewController(container);
    // The presentation is checked by its result: only if the container now names this presenter is
    // the form on screen.
    if (presenter && container->presentingViewController() == presenter)
        return form;
    // Nothing to show it on, or a screen that is busy presenting: a waiting request
    // must not wait for a form nobody sees.
    form->m_authenticationCompletionBlock = nullptr;
    // The form's block was cleared just before, so a destructor run by this delete finds nothing
    // to answer and the false queued below is the only reply.
    delete container;
    platform::dispatchMainAsync([block] {
        if (block)
            block(false);
    });
    return nullptr;
}

void MZRLoginTableViewController::installAsLoginFormPresenter()
{
    MZRLoginFormPresenter::setShared(std::make_shared<LoginFormPresenter>());
}

MZRLoginTableViewControllerDelegate* MZRLoginTableViewController::delegate() const
{
    // Null when no delegate is set or when it does not implement this interface, so callers test
    // the result.
    return dynamic_cast<MZRLoginTableViewControllerDelegate*>(controllerDelegate());
}

void MZRLoginTableViewController::viewDidLoad()
{
    MZRBaseNavigationItemTableViewController::viewDidLoad();
    setTitle(localizedString(QStringLiteral("account_login_title")));
    MZRNavigationTableViewDataSource& source = *navigationDataSource();
    // This item and the user name's are kept as members because later code changes them: the image
    // when the shop changes, the placeholder and text on each appearance.
    m_mandantItem = source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_settings_mandant_title")), kMandantType, 0);
    if (const auto mandant = MZRMandant::applicationMandant())
        m_mandantItem->setImage(mandant->mandantImage());
    m_usernameItem = source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_login_username_textfield_title")), kEmailType, 0);
    source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_login_secure_textfield_title")), kPasswordType, 0)
        ->setPlaceholder(localizedString(QStringLiteral("account_login_secure_textfield_placeholder")));
    source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_login_button_login_title")), kActionType, 0);
    source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_login_lost_password_button_title")), kDisclosureType, 1)
        ->setIdentifier(kMZRLostPasswordNavigationItem);
    source.addNavigationItemWithTitle(localizedString(QStringLiteral("account_login_register_new_account_button_title")), kDisclosureType, 1)
        ->setIdentifier(kMZRRegisterAccountNavigationItem);
    tableView()->reloadData();
    // The tenant may change while the form shows (its list left during a switch, a switch
    // rolled back): the row names the shop the login goes to.
    platform::NotificationCenter::defaultCenter().addObserver(this, MZRApplicationMandantChangedNotification,
                                                              [this](const platform::Notification&) {
                                                                  if (const auto current = MZRMandant::applicationMandant())
                                                                      m_mandantItem->setImage(current->mandantImage());
                                                                  navigationDataSource()->updateTableItem(m_mandantItem);
                                                                  tableView()->reloadData();
                                                              });
    // A login made on a page of the form that was left before it ended (the registration
    // page's code login) closes the form as the page would have.
    platform::NotificationCenter::defaultCenter().addObserver(this, MZRUserLoggedInNotification,
                                                              [this](const platform::Notification&) {
                                                                  // While the form's own request is running, its
                                                                  // callback does the closing, so the announcement is
                                                                  // only remembered. If the form is closed or
                                                                  // destroyed before that callback, the remembered
                                                                  // flag turns the answer into true.
                                                                  if (!m_loggingIn)
                                                                      closeViewControllerWithLoginSuccess(true);
                                                                  else
                                                                      m_loginAnnouncedMeanwhile = true;
                                                              });
}

void MZRLoginTableViewController::viewWillAppear(bool animated)
{
    MZRBaseNavigationItemTableViewController::viewWillAppear(animated);
    // Looked up on each appearance, not once at load, because the shop can change while its list
    // lies over the form, and the placeholder depends on it.
    const auto mandant = MZRMandant::applicationMandant();
    const bool swiss = mandant && mandant->isMandantWithIdentifier(kMZRMandantCH);
    m_usernameItem->setPlaceholder(localizedString(swiss ? QStringLiteral("account_login_username_textfield_placeholder_ch")
                                                         : QStringLiteral("account_login_username_textfield_placeholder")));
    // Only into an empty field: back from a page of the form, a name typed stays.
    if (const auto profile = MZRArchivedUserSettings().userProfile();
        profile && !profile->loginName().isEmpty() && m_usernameItem->text().isEmpty())
        m_usernameItem->setText(profile->loginName());
    tableView()->reloadRowsAtIndexPaths({m_usernameItem->indexPath()});
}

std::optional<double> MZRLoginTableViewController::heightForHeaderInSection(TableView& tableView, qsizetype section)
{
    // Collapses the header above the first section to almost nothing; the other sections keep the
    // table's own height.
    return section == 0 ? 0.01 : tableView.sectionHeaderHeight();
}

void MZRLoginTableViewController::willDisplayCell(TableView& tableView, platform::ui::TableViewCell& cell,
                                                  const IndexPath& indexPath)
{
    MZRBaseNavigationItemTableViewController::willDisplayCell(tableView, cell, indexPath);
    auto* textCell = qobject_cast<MZRTextFieldNavigationTableViewCell*>(&cell);
    const auto item = navigationDataSource()->navigationItemForIndexPath(indexPath);
    if (!textCell || !item)
        return;
    // The tags set here are how textFieldShouldReturn and forgetPassword find the fields again
    // through the table, so they must be set whenever a cell is displayed. Only the user name
    // field gets the form as its delegate, for the step to the password on return.
    platform::ui::TextField* field = textCell->textInputLabel();
    if (item->type() == kEmailType) {
        field->setTag(kUsernameTextFieldTag);
        field->setDelegate(this);
    } else if (item->type() == kPasswordType) {
        field->setTag(kPasswordTextFieldTag);
    }
}

bool MZRLoginTableViewController::textFieldShouldReturn(platform::ui::TextField* field)
{
    if (field && field->tag() == kUsernameTextFieldTag) {
        // If the lookup yields no password field, the cast gives null and the focus stays where it
        // is.
        if (auto* password = qobject_cast<platform::ui::TextField*>(tableView()->viewWithTag(kPasswordTextFieldTag)))
            password->becomeFirstResponder();
    }
    return true;
}

std::shared_ptr<MZRNavigationTableCellItem> MZRLoginTableViewController::firstItemWithType(quint64 type) const
{
    // Null if the table has no item of this type; the login row then sends an empty string in its
    // place.
    const auto items = navigationDataSource()->navigationItemsWithType(type);
    return items.isEmpty() ? nullptr : items.first();
}

void MZRLoginTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    const auto item = navigationDataSource()->navigationItemForIndexPath(indexPath);
    if (!item)
        return;
    switch (item->type()) {
    case kDisclosureType:
        showVUVITemplateForNavigationItem(item);
        break;
    case kActionType: {
        // No checks of our own: the server's answer decides, empty fields included.
        const auto username = firstItemWithType(kEmailType);
        const auto password = firstItemWithType(kPasswordType);
        loginWithUserNamePassword(username ? username->text() : QString(), password ? password->text() : QString());
        break;
    }
    case kMandantType: {
        // Without a navigation controller nothing would take the list over, so it is deleted again
        // below.
        auto* list = new MZRMandantSelectionTableViewController(TableView::Style::Grouped);
        list->setDelegate(this);
        list->setShowFooterText(true);
        if (navigationController())
            navigationController()->pushViewController(list, true);
        else
            delete list;
        break;
    }
    default:
        break;
    }
}

void MZRLoginTableViewController::showVUVITemplateForNavigationItem(const std::shared_ptr<MZRNavigationTableCellItem>& item)
{
    if (!item || !navigationController())
        return;
    // Stays null for an identifier that matches neither row, and then nothing is pushed.
    ViewController* page = nullptr;
    if (item->identifier() == kMZRLostPasswordNavigationItem)
        page = new MZRRestorePasswordViewController;
    else if (item->identifier() == kMZRRegisterAccountNavigationItem)
    {
        // The page reports back through didRegisterUser. It is also remembered, so that the
        // destructor can detach the form from it.
        auto* registration = new MZRRegisterAccountViewController;
        registration->setDelegate(this);
        m_registerAccountPage = registration;
        page = registration;
    }
    if (page)
        navigationController()->pushViewController(page, true);
}

void MZRLoginTableViewController::loginWithUserNamePassword(const QString& userName, const QString& password)
{
    // A second tap during a request is ignored. The flag also tells the login observer to leave
    // the closing to the callback below.
    if (m_loggingIn)
        return;
    m_loggingIn = true;
    mzr_showActivityIndicatorWithTransparentBackground(*this);
    // The answer can arrive after the form has been closed and destroyed; the guarded pointer is
    // then null and the callback does nothing.
    QPointer<MZRLoginTableViewController> self(this);
    MZRBackendService::authenticateWithUsernamePassword(userName, password, [self](bool success, const platform::Error& error) {
        if (!self)
            return;
        // Reset on success and failure alike, before anything else, so that a failed attempt can
        // be repeated.
        self->m_loggingIn = false;
        mzr_hideActivityIndicator(*self);
        if (success) {
            self->closeViewControllerWithLoginSuccess(true);
            return;
        }
        // Only a 400 is shown as wrong credentials. Any other failure, say a 500 or a 0 for an
        // error without a status, gets the message that the service is unavailable.
        const bool wrongCredentials = httpStatusCode(error) == 400;
        const QString title = wrongCredentials ? QStringLiteral("account_login_wrong_credentials_alert_title")
                                               : QStringLiteral("offline_no_service_title");
        const QString message = wrongCredentials ? QStringLiteral("account_login_wrong_credentials_alert_message")
                                                 : QStringLiteral("offline_no_service_message");
        // An alert left from an earlier attempt is dismissed first, so that they do not pile up.
        if (self->m_loginErrorAlertController)
            self->m_loginErrorAlertController->dismiss();
        self->m_loginErrorAlertController = MZRAlertController::controllerWithTitle(localizedString(title), localizedString(message));
        self->m_loginErrorAlertController->addOKAction();
        self->m_loginErrorAlertController->showOnViewController(self);
    });
}

// Closes the form in one of two ways: a presented one is dismissed and answers once the dismissal
// has ended, a pushed one is popped and answers right after. If neither applies, for instance when
// another page lies on top of a pushed form, nothing happens and the block stays in place for a
// later call.
void MZRLoginTableViewController::closeViewControllerWithLoginSuccess(bool success)
{
    // Several sources can ask for the same closing, such as the login observer, the request's
    // callback and the registration page; the first to succeed wins.
    if (m_closed)
        return;
    platform::ui::NavigationController* navigation = navigationController();
    if (navigation && navigation->presentingViewController()) {
        m_closed = true;
        forgetPassword();
        // Taken now: the form is gone by the time the dismissal has ended. Its presenter
        // dismisses the form's sheet with whatever it presents (a second form stacked on
        // it): asked of the sheet itself, only that second form would go.
        AuthenticationCompletion block = std::exchange(m_authenticationCompletionBlock, nullptr);
        navigation->presentingViewController()->dismissViewController([block, success] {
            if (block)
                block(success);
        });
    } else if (navigation && navigation->topViewController() == this) {
        m_closed = true;
        forgetPassword();
        // Taken before the pop, which may release the form. From there on only locals are used,
        // and the destructor finds no block to answer a second time.
        AuthenticationCompletion block = std::exchange(m_authenticationCompletionBlock, nullptr);
        navigation->popViewController(true);
        if (block)
            block(success);
    }
}

void MZRLoginTableViewController::didRegisterUser(MZRRegisterAccountViewController& page, bool success)
{
    Q_UNUSED(page);
    // A registration that did not succeed leaves the form open.
    if (success)
        closeViewControllerWithLoginSuccess(true);
}

void MZRLoginTableViewController::formSheetViewControllerWillDismiss(MZRFormSheetViewController& formSheetViewController)
{
    Q_UNUSED(formSheetViewController);
    forgetPassword();
    // Closed while the lists of its own login still sync, the user is logged in: yes.
    if (AuthenticationCompletion block = std::exchange(m_authenticationCompletionBlock, nullptr))
        block(m_loginAnnouncedMeanwhile);
}

void MZRLoginTableViewController::didChageMandant(MZRMandantSelectionTableViewController& controller,
                                                  const std::shared_ptr<MZRMandant>& mandant)
{
    Q_UNUSED(controller);
    // The row shows the application's current shop, not the one passed in; the argument is only
    // handed on to the delegate.
    if (const auto current = MZRMandant::applicationMandant())
        m_mandantItem->setImage(current->mandantImage());
    navigationDataSource()->updateTableItem(m_mandantItem);
    tableView()->reloadData();
    // Brings the form back to the top of the stack before the delegate hears of the change.
    if (navigationController())
        navigationController()->popToViewController(this, true);
    if (auto* listener = delegate())
        listener->didChangeMandant(*this, mandant);
}

void MZRLoginTableViewController::forgetPassword()
{
    // The destructor also comes here for a form whose view was never loaded, such as one that
    // could not be presented; there is nothing to wipe then.
    if (!isViewLoaded() || !navigationDataSource())
        return;
    // The password exists twice: in the item, whose text the login reads, and in the field on
    // screen. Clearing only one would leave the other copy behind.
    for (const auto& item : navigationDataSource()->navigationItemsWithType(kPasswordType))
        item->clearText();
    if (auto* field = qobject_cast<platform::ui::TextField*>(tableView()->viewWithTag(kPasswordTextFieldTag)))
        field->setText(QString());
}
