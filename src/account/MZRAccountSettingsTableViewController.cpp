/*
 * Builds the account table from the login state and the tenant, and acts on taps in it.
 * Appearances, login and tenant notifications, the banner and the logout all end in
 * updateNavigationState, which reads the login state and passes it to setNavigationState. That
 * method rebuilds the table only when the state differs from the last build or
 * m_forceUpdateNavigationState is set, so a change within the same state, such as another tenant,
 * has to set the flag first. Each row carries a type that decides what a tap does and, for account
 * pages, an identifier that decides which page opens.
 */
#include "MZRAccountSettingsTableViewController.h"

#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRAccountSettingsTableViewCell.h"
#include "MZRBonuscardViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRFormSheetViewController.h"
#include "MZRLoginFormPresenter.h"
#include "MZRMandant.h"
#include "MZRScreenRegistry.h"
#include "MZRUserProfile.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using platform::ui::IndexPath;

namespace {

// Row types of the navigation-item table.
constexpr quint64 kDisclosureRow = 0;
constexpr quint64 kActionRow = 4;
// Value rows and the fixed tenant row have no case in didSelectRowAtIndexPath, so a tap on them
// only deselects.
constexpr quint64 kValueRow = 5;
constexpr quint64 kTenantRowWithDisclosure = 7;
constexpr quint64 kFixedTenantRow = 8;

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

// False without a tenant, so rows tied to a country are then left out and the general ones stay.
bool isMandant(const std::shared_ptr<MZRMandant>& mandant, const QString& country)
{
    return mandant && mandant->isMandantWithIdentifier(country);
}

} // namespace

MZRAccountSettingsTableViewController::MZRAccountSettingsTableViewController(QObject* parent)
    : MZRBaseNavigationItemTableViewController(platform::ui::TableView::Style::Grouped, parent)
{
}

MZRAccountSettingsTableViewController::~MZRAccountSettingsTableViewController()
{
    // The observers registered in viewDidLoad capture a bare `this`, so they must be gone before
    // the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRAccountSettingsTableViewController::viewDidLoad()
{
    MZRBaseNavigationItemTableViewController::viewDidLoad();
    // A tenant switched from the login form or the tenant list: new rows and logo.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRApplicationMandantChangedNotification, [this](const platform::Notification&) { mandantChanged(); });
    // A login that ends after its form was closed (or a logout from elsewhere) comes while
    // the tab shows, with no appearance to follow it.
    for (const QString& name : {MZRUserLoggedInNotification, MZRUserLoggedOutNotification})
        platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification&) {
            // While the tab is hidden the notification can be passed over, since viewWillAppear
            // makes the same check later.
            if (isAppearing())
                followLoginState();
        });
}

void MZRAccountSettingsTableViewController::viewWillAppear(bool animated)
{
    MZRBaseNavigationItemTableViewController::viewWillAppear(animated);
    followLoginState();
}

// Forces a rebuild unless the name row still shows the profile's login name. If the row says
// "reader1" and the profile now says "reader2", the state is logged in both times, and without the
// flag setNavigationState would keep the old name. A missing row, a null name or a missing profile
// also counts as a difference.
void MZRAccountSettingsTableViewController::followLoginState()
{
    const auto profile = MZRBackendService::userProfile();
    const bool sameName = m_userNameItem && !m_userNameItem->text().isNull() && profile
                          && m_userNameItem->text() == profile->loginName();
    if (!sameName)
        m_forceUpdateNavigationState = true;
    updateNavigationState();
}

void MZRAccountSettingsTableViewController::updateNavigationState()
{
    setNavigationState(MZRBackendService::isUserAuthenticated() ? NavigationStateLoggedIn : NavigationStateLoggedOut);
}

void MZRAccountSettingsTableViewController::setNavigationState(quint64 state)
{
    // Keeps repeated calls cheap: the same state without the flag leaves the rows, the banner and
    // the rebuild count alone.
    if (state == m_navigationState && !m_forceUpdateNavigationState)
        return;
    MZRNavigationTableViewDataSource* source = navigationDataSource();
    // Returns before the state is stored and the flag cleared, so a call made once there is a data
    // source still does the build.
    if (!source)
        return;
    m_navigationState = state;
    m_forceUpdateNavigationState = false;
    ++m_rebuildCount;
    // The add methods only append, so the old rows must go first or they would show twice.
    source->clearNavigation();
    if (state == NavigationStateLoggedIn) {
        // The login banner is set up as not closable, so the logged-in build has to take it down
        // itself.
        if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
            alerts->popFloatingAlert();
        addLoggedInRows();
    } else {
        pushLoginBanner();
        addLoggedOutRows();
    }
    // The version: the last section's footer over one row that never shows.
    const qsizetype versionSection = source->numberOfSectionsInTableView(*tableView());
    // Sections count from 0, so the number of sections so far is the index of the new one: 1 after
    // the logged-out rows, 4 after the logged-in ones. This has to stay the last section added,
    // because isSectionLastOnTableView picks the row to hide by position alone.
    source->addNavigationItemWithTitle(MZRUtils::appVersionString(), kValueRow, versionSection);
    source->setFooterTextForSection(MZRUtils::appVersionString(), versionSection);
    reloadData();
}

// Fills sections 0 to 3: user, orders, settings and shop. The tenant's country changes the rows
// but not the sections. For kMZRMandantCH they hold 3, 1, 5 and 3 rows, for kMZRMandantDE and
// kMZRMandantAT 3, 2, 4 and 4, and for another tenant 3, 2, 4 and 3.
void MZRAccountSettingsTableViewController::addLoggedInRows()
{
    MZRNavigationTableViewDataSource& source = *navigationDataSource();
    const auto mandant = MZRMandant::applicationMandant();
    const platform::ui::Image logo = MZRAccountSettingsTableViewCell::mandantImage(mandant);
    const bool ch = isMandant(mandant, kMZRMandantCH);
    // Rows that open no account page leave the identifier empty. The item is returned so that the
    // caller can still add a text or an image.
    const auto add = [&source](const char* key, quint64 type, qsizetype section, const QString& identifier = {}) {
        auto item = source.addNavigationItemWithTitle(text(key), type, section);
        item->setIdentifier(identifier);
        return item;
    };

    source.setTitleForSection(text("account_settings_user_info_section_title"), 0);
    // Kept beyond this build, because followLoginState compares its text with the profile at later
    // appearances.
    m_userNameItem = add("account_settings_user_info_name_title", kValueRow, 0);
    const auto profile = MZRBackendService::userProfile();
    // Without a profile the text is null, which followLoginState treats as a changed name, so the
    // next appearance tries again.
    m_userNameItem->setText(profile ? profile->loginName() : QString());
    add("account_settings_mandant_title", kFixedTenantRow, 0)->setImage(logo);
    add("account_login_button_logout_title", kActionRow, 0);

    source.setTitleForSection(text("account_settings_user_orders_section_title"), 1);
    add("account_settings_user_orders_order_state", kDisclosureRow, 1, kMZRAccountSettingsCrossLinkOrderState);
    if (!ch)
        add("account_settings_user_retoure", kDisclosureRow, 1, kMZRAccountSettingsCrossLinkRetoure);

    source.setTitleForSection(text("account_settings_user_settings_section_title"), 2);
    add("account_settings_user_settings_invoice_address", kDisclosureRow, 2, kMZRAccountSettingsCrossLinkInvoiceAddress);
    add("account_settings_user_settings_shipping_address", kDisclosureRow, 2, kMZRAccountSettingsCrossLinkShippingAddress);
    add(ch ? "account_settings_user_settings_username_password" : "account_settings_user_settings_email_password",
        kDisclosureRow, 2, kMZRAccountSettingsCrossLinkUserNamePassword);
    add("account_settings_user_settings_payment", kDisclosureRow, 2, kMZRAccountSettingsCrossLinkPayment);
    if (ch)
        add("account_settings_bonuscard_CH", kDisclosureRow, 2, kMZRAccountSettingsCrossLinkBonuscard);

    source.setTitleForSection(text("account_settings_shop_section_title"), 3);
    add("account_settings_shop_reviewerprofile", kDisclosureRow, 3, kMZRAccountSettingsCrossLinkReviewerProfile);
    add("account_settings_shop_newsletter", kDisclosureRow, 3, kMZRAccountSettingsCrossLinkNewsletter);
    // The two cards exclude each other here. The bonus card row for kMZRMandantCH is already in
    // section 2, and other tenants get neither.
    if (isMandant(mandant, kMZRMandantDE))
        add("account_settings_shop_payback", kDisclosureRow, 3, kMZRAccountSettingsCrossLinkPayback);
    else if (isMandant(mandant, kMZRMandantAT))
        add("account_settings_bonuscard_AT", kDisclosureRow, 3, kMZRAccountSettingsCrossLinkBonuscard);
    add("account_settings_shop_customer_service", kDisclosureRow, 3, kMZRAccountSettingsCrossLinkCustomerService);
}

void MZRAccountSettingsTableViewController::addLoggedOutRows()
{
    MZRNavigationTableViewDataSource& source = *navigationDataSource();
    const auto mandant = MZRMandant::applicationMandant();
    source.setTitleForSection(text("account_settings_mandant_section_title"), 0);
    // This row type opens the tenant list, while the logged-in table uses kFixedTenantRow for the
    // same title and logo, so there the tenant is shown but a tap does not change it.
    auto row = source.addNavigationItemWithTitle(text("account_settings_mandant_title"), kTenantRowWithDisclosure, 0);
    row->setImage(MZRAccountSettingsTableViewCell::mandantImage(mandant));
}

void MZRAccountSettingsTableViewController::pushLoginBanner()
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    // Without an alerts controller the logged-out rows are still built, just with no banner above
    // them.
    if (!alerts)
        return;
    GVKFloatingAlert banner(kMZRFALoginIdentifier);
    banner.setTitle(text("account_settings_login_alert_title"));
    banner.setMessage(text("account_settings_login_alert_message"));
    banner.setClosable(false);
    // The login form can finish after this controller is gone. The guarded pointer turns null
    // then, where a captured `this` would dangle.
    QPointer<MZRAccountSettingsTableViewController> self(this);
    banner.setActions({GVKFloatingAlertAction::create(
        text("account_settings_login_alert_action_title"), [self](const GVKFloatingAlertAction::Completion& completion) {
            MZRLoginFormPresenter::shared().presentModalLoginViewControllerWithAuthenticationCompleteBlock(
                [self, completion](bool success) {
                    // The rows follow at once, not only at the next appearance.
                    if (self && success)
                        self->updateNavigationState();
                    // Called after a failed login too, and even when the tab no longer exists, so
                    // that the alert's action is always reported as finished once the form ends.
                    if (completion)
                        completion();
                });
        })});
    // The stack refuses a second banner with this identifier.
    alerts->pushFloatingAlert(banner);
}

void MZRAccountSettingsTableViewController::didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                    const IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A missing data source and a path without an item both end here with nothing opened.
    const auto item = navigationDataSource() ? navigationDataSource()->navigationItemForIndexPath(indexPath) : nullptr;
    if (!item)
        return;
    switch (item->type()) {
    case kActionRow:
        if (m_navigationState == NavigationStateLoggedIn)
            showLogoutConfirmation();
        break;
    case kTenantRowWithDisclosure:
        presentMandantSelection();
        break;
    case kDisclosureRow: {
        // Both card identifiers prefer the registered bonus card screen, provided the bootstrap
        // lists its service address. Without that address they open as ordinary account pages
        // through openCrosslinkFornavigationTableCellItem.
        const bool card = item->identifier() == kMZRAccountSettingsCrossLinkBonuscard
                          || item->identifier() == kMZRAccountSettingsCrossLinkPayback;
        const auto bootstrap = MZRBootstrap::applicationBootstrap();
        if (card && bootstrap && bootstrap->isServiceURLAvailable(QStringLiteral("restBonuscardServiceURL"))) {
            platform::ui::ViewController* screen = MZRScreenRegistry::contains(MZRBonuscardViewController::kSceneIdentifier)
                                                       ? MZRScreenRegistry::create(MZRBonuscardViewController::kSceneIdentifier)
                                                       : nullptr;
            // A pushed screen belongs to the navigation from here on. One that could not be pushed
            // has no owner and is deleted; for a null screen the delete does nothing.
            if (screen && navigationController())
                navigationController()->pushViewController(screen, true);
            else
                delete screen;
        } else {
            openCrosslinkFornavigationTableCellItem(item);
        }
        break;
    }
    default:
        break;
    }
}

void MZRAccountSettingsTableViewController::openCrosslinkFornavigationTableCellItem(
    const std::shared_ptr<MZRNavigationTableCellItem>& item)
{
    if (!item)
        return;
    const QString identifier = item->identifier();
    // The two app identifiers are dealt with before a page is made, because they lead out to the
    // e-reading app and need neither authentication options nor a navigation controller.
    if (identifier == kMZRAccountSettingsCrossLinkEBookApp) {
        MZRUtils::openEBookAppWithParameter(QStringLiteral("eBookLibrary"));
        return;
    }
    if (identifier == kMZRAccountSettingsCrossLinkAudioBookApp) {
        MZRUtils::openEBookAppWithParameter(QStringLiteral("audioBookLibrary"));
        return;
    }
    auto* page = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(identifier);
    // Set before the push, so that the page already knows its authentication when it comes on
    // screen.
    page->setSupportedAuthenticationOptions(MZRAccountSettingsCrossLinkViewController::authenticationOptionsForIdentifier(identifier));
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void MZRAccountSettingsTableViewController::showLogoutConfirmation()
{
    // Held as a member so that the alert outlives this call; asking again replaces the earlier
    // one.
    m_logoutConfirmationAlert = MZRAlertController::controllerWithTitle(text("account_settings_logout_confirmation_title"),
                                                                        text("account_settings_logout_confirmation_message"));
    m_logoutConfirmationAlert->addCancelAction();
    // The alert is shared through logoutConfirmationAlert() and may outlive the tab, hence the
    // check before confirmLogout.
    QPointer<MZRAccountSettingsTableViewController> self(this);
    m_logoutConfirmationAlert->addActionWithTitleWithSyle(
        [self](const QString&) {
            if (self)
                self->confirmLogout();
        },
        text("account_login_button_logout_title"), 0);
    m_logoutConfirmationAlert->showOnViewController(this);
}

void MZRAccountSettingsTableViewController::confirmLogout()
{
    mzr_showActivityIndicatorWithTransparentBackground(*this);
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    // Has to follow the logout, since it asks the backend for the login state anew. If a logout
    // notification has already rebuilt the rows, the state matches and this call does nothing.
    updateNavigationState();
    mzr_hideActivityIndicator(*this);
}

void MZRAccountSettingsTableViewController::presentMandantSelection()
{
    auto* list = new MZRMandantSelectionTableViewController;
    list->setDelegate(this);
    auto* sheet = new MZRFormSheetViewController(list);
    // A guarded pointer: it turns null by itself once the sheet is deleted, so didChageMandant
    // never compares with a dead object.
    m_mandantSelectionSheet = sheet;
    presentViewController(sheet);
}

void MZRAccountSettingsTableViewController::didChageMandant(MZRMandantSelectionTableViewController& controller,
                                                            const std::shared_ptr<MZRMandant>& mandant)
{
    Q_UNUSED(controller);
    Q_UNUSED(mandant);
    // The tenant list is opened from the logged-out table, so the state is usually the same before
    // and after. Without the flag the rows would keep the previous tenant's logo.
    m_forceUpdateNavigationState = true;
    updateNavigationState();
    // Closes only the sheet opened by presentMandantSelection. If it is already gone, or something
    // else is presented by now, that is left alone.
    if (m_mandantSelectionSheet && presentedViewController() == m_mandantSelectionSheet)
        dismissViewController();
}

void MZRAccountSettingsTableViewController::mandantChanged()
{
    // One switch may arrive both here and through didChageMandant. Each then forces its own build,
    // and the second simply replaces the first.
    m_forceUpdateNavigationState = true;
    updateNavigationState();
}

// Compares with the count less one: with the five sections of the logged-in table, section 4 is
// the last. Without a data source the answer is false, and the base class's sizes apply.
bool MZRAccountSettingsTableViewController::isSectionLastOnTableView(qsizetype section, platform::ui::TableView& tableView)
{
    return navigationDataSource() && section == navigationDataSource()->numberOfSectionsInTableView(tableView) - 1;
}

void MZRAccountSettingsTableViewController::willDisplayCell(platform::ui::TableView& tableView,
                                                            platform::ui::TableViewCell& cell, const IndexPath& indexPath)
{
    MZRBaseNavigationItemTableViewController::willDisplayCell(tableView, cell, indexPath);
    // Set both ways on purpose: a cell hidden for the version row may be reused for an ordinary
    // row and must become visible again.
    cell.setHidden(isSectionLastOnTableView(indexPath.section(), tableView));
}

std::optional<double> MZRAccountSettingsTableViewController::heightForHeaderInSection(platform::ui::TableView& tableView,
                                                                                      qsizetype section)
{
    // Next to no header, so the version footer follows closely on the rows above.
    if (isSectionLastOnTableView(section, tableView))
        return 0.01;
    return MZRBaseNavigationItemTableViewController::heightForHeaderInSection(tableView, section);
}

std::optional<double> MZRAccountSettingsTableViewController::heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                                     const IndexPath& indexPath)
{
    // The version row exists only to carry its section and footer, so it takes no height;
    // willDisplayCell hides its cell as well.
    if (isSectionLastOnTableView(indexPath.section(), tableView))
        return 0.0;
    return MZRBaseNavigationItemTableViewController::heightForRowAtIndexPath(tableView, indexPath);
}

void MZRAccountSettingsTableViewController::willExecuteFloatingAlertAction(
    GVKFloatingAlertsViewController& controller, const std::shared_ptr<GVKFloatingAlertAction>& action)
{
    MZRBaseNavigationItemTableViewController::willExecuteFloatingAlertAction(controller, action);
    // Looks at the login state again in case it changed while the banner was up. If it did not and
    // no rebuild is pending, the table stays untouched.
    updateNavigationState();
}
