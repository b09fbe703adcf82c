/*
 * Turns a list of class names into navigation controllers, one per tab, and keeps those tabs in
 * step with login, mandant and list-count changes. viewDidLoad builds the tabs first, since the
 * bookseller check, the customizable list and the badges all look among the tabs already set.
 * Login and logout both end in loginStateChanged, which settles the bookseller tab before a logout
 * pops the stacks. Tabs are looked up by identifier, while a stored order holds class names;
 * didEndCustomizingViewControllers writes that order and arrangedTabViewControllers reads it at
 * the next start.
 */
#include "MZRViewController.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRBaseViewController.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRNavigationBarItems.h"
#include "MZRNavigationController.h"
#include "MZRPageTracking.h"
#include "MZRScreenRegistry.h"
#include "MZRTabBarItemAdditions.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace {

// The debug and bookseller strings serve twice: as class names to create a tab from and as
// identifiers compared with its root screen. The tablet creates the "_iPad" variants, whose
// screens must still report the name without the suffix, or the bookseller menu would not be found
// and would be added again.
const QString kTestDebugIdentifier = QStringLiteral("MZRTestDebugViewController");
const QString kBooksellerMenuIdentifier = QStringLiteral("MZRBooksellerMenuViewController");
const QString kHelpIdentifier = QStringLiteral("MZRHelpViewController");
const QString kAccountSettingsIdentifier = QStringLiteral("MZRAccountSettingsViewController");
const QString kMyListsIdentifier = QStringLiteral("MZRMyListsViewController");
const QString kShoppingCartIdentifier = QStringLiteral("MZRShoppingCartViewController");

// Empty when the controller is no MZRNavigationController or its root has no identifier. Callers
// compare with non-empty names, so such a tab matches none of them.
QString rootIdentifier(const platform::ui::ViewController* controller)
{
    const auto* navigationController = qobject_cast<const MZRNavigationController*>(controller);
    if (!navigationController)
        return {};
    const auto* root = dynamic_cast<const MZRBaseViewControllerProtocol*>(navigationController->rootViewController());
    return root ? root->viewControllerIdentifier() : QString();
}

// A navigation controller whose first screen is a base screen stands for that screen.
platform::ui::ViewController* selectionTarget(platform::ui::ViewController* controller)
{
    if (auto* navigationController = qobject_cast<platform::ui::NavigationController*>(controller)) {
        if (auto* root = qobject_cast<MZRBaseViewController*>(mzr_rootViewController(navigationController)))
            return root;
    }
    // Null comes back as null, and a navigation controller with another kind of root comes back as
    // itself.
    return controller;
}

} // namespace

const QStringList& MZRViewController::customizableIdentifiers()
{
    // viewDidLoad uses this list just as a filter over the existing tabs, so its order does not
    // move a tab. A name added here also becomes a known class name below.
    static const QStringList identifiers{
        QStringLiteral("MZRInspirationViewController"),   QStringLiteral("MZRCodeScannerViewController"),
        QStringLiteral("MZRWebShopViewController"),       kAccountSettingsIdentifier,
        QStringLiteral("MZRSearchViewController"),        QStringLiteral("MZRStoreLocatorViewController"),
        kShoppingCartIdentifier,                          kMyListsIdentifier,
        kHelpIdentifier,                                  QStringLiteral("MZRImprintViewController"),
        QStringLiteral("MZRPrivacyPolicyViewController"), QStringLiteral("MZRAGBViewController"),
    };
    return identifiers;
}

QStringList MZRViewController::knownRootClassNames()
{
    QStringList names = customizableIdentifiers();
    names.append(kBooksellerMenuIdentifier);
#ifdef MZR_DEVELOPER_BUILD
    names.append(kTestDebugIdentifier);
#endif
    // The loop appends to names, which would invalidate iterators over it, so it walks a copy. The
    // 12 customizable names and the bookseller menu make 13, or 26 with their tablet variants; a
    // developer build has 14 and 28.
    const QStringList phoneNames = names;
    for (const QString& name : phoneNames)
        names.append(name + QStringLiteral("_iPad"));
    return names;
}

MZRViewController::MZRViewController(QObject* parent) : TabBarController(parent) {}

MZRViewController::~MZRViewController()
{
    // The count observations end with this object, their context.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRViewController::installAsNavigationTarget()
{
    MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
        [](platform::ui::TabBarController& tabBarController, const QString& identifier, const QVariantMap& values) {
            auto* root = qobject_cast<MZRViewController*>(&tabBarController);
            if (root)
                root->moveToViewControllerWithIdentifier(identifier, values);
            // True means the tab bar is of this class, not that a tab with the identifier was
            // found.
            return root != nullptr;
        };
}

MZRViewController* MZRViewController::mainTabBarController()
{
    // Looked up at each call, so the result is null until a key window has this class as its root.
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    return window ? qobject_cast<MZRViewController*>(window->rootViewController()) : nullptr;
}

void MZRViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    tabBar()->setAccessibilityIdentifier(QStringLiteral("sectionNavigation"));
    setViewControllers(arrangedTabViewControllers());
    // A stored order from before may name the bookseller menu; only a logged-in
    // bookseller keeps it. At a cold start nobody counts as logged in yet: the set-up
    // reads the credential, and its end brings the menu back (below).
    addOrRemoveBooksellerMenuIfNeeded();
    // Taken from the tabs that exist by now: an identifier without a tab adds nothing. The call is
    // virtual, so the tablet subclass passes on an empty list instead.
    setCustomizableViewControllers(viewControllersWithIdentifier(customizableIdentifiers()));

    // Connected after the tabs are set, so a selection change made while setting them reaches no
    // hook.
    connect(this, &TabBarController::selectedViewControllerChanged, this,
            &MZRViewController::selectedViewControllerDidChange);
    // The shown tab chosen again tells its root so too, with itself as the one before.
    connect(this, &TabBarController::selectedViewControllerTappedAgain, this,
            [this](platform::ui::ViewController* current) { selectedViewControllerDidChange(current, current); });

    // Registered with this object as the observer, the key its destructor removes them by. The
    // lambdas hold a bare this and must not outlive it.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, MZRApplicationMandantChangedNotification,
                       [this](const platform::Notification& notification) { selectedMandantChanged(notification); });
    center.addObserver(this, MZRUserLoggedInNotification,
                       [this](const platform::Notification& notification) { userDidLoggedIn(notification); });
    center.addObserver(this, MZRUserLoggedOutNotification,
                       [this](const platform::Notification& notification) { userDidLoggedOut(notification); });

    const auto observeCount = [this](MZRArticleList& list, const QString& identifier) {
        // The identifier is captured by value because the connection outlives this call. The tab
        // is looked up at each change, so the badge still finds it after a rearrangement.
        connect(&list, &MZRArticleList::contentCountChanged, this,
                [this, identifier](quint64 count) { updateTabItemBadgeForIdentifier(identifier, count); });
        // The signal tells of later changes only, so the present count is put on the tab here.
        updateTabItemBadgeForIdentifier(identifier, list.contentCount());
    };
    observeCount(MZRArticleList::defaultWishlist(), kMyListsIdentifier);
    observeCount(MZRArticleList::defaultShoppingCart(), kShoppingCartIdentifier);

    // Being its own delegate brings this object the customizing callbacks below, which hold the
    // rotation and store the new order.
    setDelegate(this);

    // With the bootstrap document already loaded, the tabs stay enabled and there is no loading to
    // wait for.
    if (!MZRBootstrap::applicationBootstrap()) {
        setTabBarEnabled(false);
        center.addObserver(this, MZRBackendLoadingFinishedNotification,
                           [this](const platform::Notification& notification) { backendLoadingFinishedAction(notification); });
    }
}

// Creates new controllers at each call; it does not return the tabs already shown.
QList<platform::ui::ViewController*> MZRViewController::arrangedTabViewControllers()
{
    // The tablet offers no rearranging: an order stored is the phone's (both share one
    // settings file here), whose screens are not the tablet's.
    QStringList names = MZRUtils::isDeviceiPad() ? QStringList() : MZRUserSettings().userTabOrder();
    if (names.isEmpty())
        names = MZRConfiguration::defaultConfiguration().defaultTabOrder();
    // Without any order there are no tabs at all, not even the developer tab.
    if (names.isEmpty())
        return {};
#ifdef MZR_DEVELOPER_BUILD
    // didEndCustomizingViewControllers strips this name before saving, so an order stored there
    // does not bring the tab in twice.
    names.append(kTestDebugIdentifier);
#endif
    QList<platform::ui::ViewController*> controllers;
    for (const QString& name : std::as_const(names)) {
        // A name without a registered screen is skipped: of three names with the second
        // unregistered, the first and third become tabs, in that order.
        if (MZRNavigationController* controller = navigationControllerWithRootViewControllerClassName(name))
            controllers.append(controller);
    }
    return controllers;
}

// Reached through virtual calls from arrangedTabViewControllers and
// addOrRemoveBooksellerMenuIfNeeded, so the tablet subclass can put its own variants in for both.
MZRNavigationController* MZRViewController::navigationControllerWithRootViewControllerClassName(const QString& className)
{
    platform::ui::ViewController* root = MZRScreenRegistry::create(className);
    if (!root)
        return nullptr;
    return new MZRNavigationController(root);
}

void MZRViewController::setCustomizableViewControllers(const QList<platform::ui::ViewController*>& controllers)
{
    QList<platform::ui::ViewController*> customizable;
    for (platform::ui::ViewController* controller : controllers) {
        const QString identifier = rootIdentifier(controller);
        // A tab without an identifier gives an empty string here, matches neither name and stays
        // customizable.
        if (identifier != kBooksellerMenuIdentifier && identifier != kTestDebugIdentifier)
            customizable.append(controller);
    }
    // Qualified with the base class, since the plain name would call this override again without
    // end.
    TabBarController::setCustomizableViewControllers(customizable);
}

// The flag is set from the start of customizing to its end, so the screen does not turn while the
// user arranges tabs.
bool MZRViewController::shouldAutorotate() const { return !m_isCustomizingTabItems; }

int MZRViewController::supportedInterfaceOrientations() const { return 30; }

platform::ui::ViewController* MZRViewController::viewControllerForIdentifier(const QString& identifier) const
{
    for (platform::ui::ViewController* controller : viewControllers()) {
        // Asks the tab's own controller, not its root screen as rootIdentifier does, so a tab is
        // found only if its controller class implements the protocol. The first match wins.
        const auto* base = dynamic_cast<const MZRBaseViewControllerProtocol*>(controller);
        if (base && base->viewControllerIdentifier() == identifier)
            return controller;
    }
    return nullptr;
}

QList<platform::ui::ViewController*> MZRViewController::viewControllersWithIdentifier(const QStringList& identifiers) const
{
    QList<platform::ui::ViewController*> found;
    for (platform::ui::ViewController* controller : viewControllers()) {
        if (identifiers.contains(rootIdentifier(controller)))
            found.append(controller);
    }
    return found;
}

void MZRViewController::updateTabItemBadgeForIdentifier(const QString& identifier, quint64 value)
{
    if (platform::ui::ViewController* controller = viewControllerForIdentifier(identifier))
        mzr_updateBadgeForTabBarItem(*controller->tabBarItem(), qint64(qMin<quint64>(value, quint64(INT64_MAX))));
}

void MZRViewController::setTabBarEnabled(bool enabled)
{
    // Reaches the items in the bar at the time of the call, so viewDidLoad calls it after setting
    // the tabs.
    for (platform::ui::TabBarItem* item : tabBar()->items())
        item->setEnabled(enabled);
}

MZRNavigationController* MZRViewController::moveToViewControllerWithIdentifier(const QString& identifier,
                                                                                const QVariantMap& values)
{
    auto* target = qobject_cast<MZRNavigationController*>(viewControllerForIdentifier(identifier));
    if (!target)
        return nullptr;
    // Read before the selection below, after which the target would count as shown in either case.
    const bool shown = selectedViewController() == target;
    target->popToRootViewController(false);
    // Set before the tab is selected, so that the screen's selection hook already finds the
    // values.
    if (!values.isEmpty())
        target->setValuesForKeysWithDictionary(values);
    setSelectedViewController(target);
    // The tab shown already changes no selection, yet its root is told as at a tap on it.
    if (shown)
        selectedViewControllerDidChange(target, target);
    return target;
}

void MZRViewController::selectedViewControllerDidChange(platform::ui::ViewController* previous,
                                                        platform::ui::ViewController* current)
{
    platform::ui::ViewController* newRoot = selectionTarget(current);
    // Hooks get root screens, not their navigation controllers. When the shown tab is chosen
    // again, previous and current are the same screen, which lets a hook tell this from a switch.
    // A root without the hook is passed over.
    if (auto* hook = dynamic_cast<MZRTabSelectionHook*>(newRoot))
        hook->didSelectViewControllerWithPreviousViewController(*this, selectionTarget(previous));
}

void MZRViewController::backendLoadingFinishedAction(const platform::Notification&)
{
    // Enabled whatever the outcome of the load. The observer stays until a bootstrap document
    // exists, so a failed load followed by a good one runs this method twice.
    setTabBarEnabled(true);
    // A set-up that loaded the bootstrap document has read the stored login: a bookseller
    // logged in before the start gets the menu again. One that could not load it read no
    // login, and the tab bar waits for the next.
    if (MZRBootstrap::applicationBootstrap())
        platform::NotificationCenter::defaultCenter().removeObserver(this, MZRBackendLoadingFinishedNotification);
    addOrRemoveBooksellerMenuIfNeeded();
}

void MZRViewController::selectedMandantChanged(const platform::Notification&)
{
    resetAllViewControllers();
    MZRPageTracking::startTracking();
}

void MZRViewController::resetAllViewControllers()
{
    for (platform::ui::ViewController* controller : viewControllers()) {
        if (auto* navigationController = qobject_cast<platform::ui::NavigationController*>(controller))
            navigationController->popToRootViewController(false);
    }
    platform::ui::NavigationController* more = moreNavigationController();
    const QList<platform::ui::ViewController*> moreStack = more->viewControllers();
    // Index 0 is the More list itself, index 1 the screen opened from it. With the account
    // settings at index 1 the stack stays whole, including what was pushed above them; with
    // another screen there it goes back to the list. A stack of one has nothing to pop.
    if (moreStack.size() >= 2) {
        const auto* second = dynamic_cast<const MZRBaseViewControllerProtocol*>(moreStack.at(1));
        if (!second || second->viewControllerIdentifier() != kAccountSettingsIdentifier)
            more->popToRootViewController(false);
    }
}

void MZRViewController::userDidLoggedIn(const platform::Notification& notification)
{
    // Another user over the one logged in: the screens opened for that one (a bookseller's
    // menu greeting them, their lists pushed) go, as a logout would take them.
    if (notification.object.toMap().contains(MZRUserLoggedInReplacedUserProfileKey)) {
        QList<platform::ui::ViewController*> controllers = viewControllers();
        // Without this removal loginStateChanged would find the menu present and keep the old
        // user's screen. If the new user is a bookseller too, it now creates a fresh one. The tabs
        // are set again only if something was removed.
        if (controllers.removeIf([](platform::ui::ViewController* controller) {
                return rootIdentifier(controller) == kBooksellerMenuIdentifier;
            }) > 0)
            setViewControllers(controllers);
        // Needed here because loginStateChanged pops the stacks only when nobody is logged in.
        resetAllViewControllers();
    }
    loginStateChanged();
}

void MZRViewController::userDidLoggedOut(const platform::Notification&) { loginStateChanged(); }

void MZRViewController::loginStateChanged()
{
    addOrRemoveBooksellerMenuIfNeeded();
    // A plain login leaves the open screens where they are; only a logout pops them.
    if (!MZRBackendService::isUserAuthenticated())
        resetAllViewControllers();
}

void MZRViewController::addOrRemoveBooksellerMenuIfNeeded()
{
    QList<platform::ui::ViewController*> controllers = viewControllers();
    QStringList identifiers;
    // One entry per tab, empty ones included, so an index found in identifiers is valid in
    // controllers too.
    for (platform::ui::ViewController* controller : std::as_const(controllers))
        identifiers.append(rootIdentifier(controller));
    const bool authenticated = MZRBackendService::isUserAuthenticated();
    const std::shared_ptr<MZRUserProfile> profile = MZRArchivedUserSettings().userProfile();
    // A missing profile counts as no bookseller. The stored profile alone is not enough: the menu
    // is added only if the user is authenticated as well.
    const bool bookseller = profile && profile->isBookseller();
    const int present = identifiers.indexOf(kBooksellerMenuIdentifier);

    // The menu goes when nobody is logged in or the user is no bookseller. A bookseller whose menu
    // is present matches neither branch, so repeated calls add no second one.
    if (!authenticated || (present >= 0 && !bookseller)) {
        if (present >= 0)
            controllers.removeAt(present);
        // Also reached without a login when no menu was there; the same tabs are then set again.
        setViewControllers(controllers);
    } else if (authenticated && bookseller && present < 0) {
        if (MZRNavigationController* menu = navigationControllerWithRootViewControllerClassName(kBooksellerMenuIdentifier)) {
            const int help = identifiers.indexOf(kHelpIdentifier);
            // Inserted before Help: with Help at index 2 the menu takes 2 and Help moves to 3.
            // Without a Help tab it goes last.
            controllers.insert(help >= 0 ? help : controllers.size(), menu);
            setViewControllers(controllers);
        }
    }
}

void MZRViewController::willBeginCustomizingViewControllers(platform::ui::TabBarController&,
                                                            const QList<platform::ui::ViewController*>&)
{
    m_isCustomizingTabItems = true;
}

void MZRViewController::willEndCustomizingViewControllers(platform::ui::TabBarController&,
                                                          const QList<platform::ui::ViewController*>&, bool)
{
    // Cleared whether or not the order changed; saving is left to
    // didEndCustomizingViewControllers.
    m_isCustomizingTabItems = false;
}

void MZRViewController::didEndCustomizingViewControllers(platform::ui::TabBarController&,
                                                         const QList<platform::ui::ViewController*>& controllers,
                                                         bool changed)
{
    // Nothing is written for an unchanged order, so a user who never rearranged keeps following
    // the configured default.
    if (!changed)
        return;
    QStringList names;
    for (platform::ui::ViewController* controller : controllers) {
        const auto* navigationController = qobject_cast<const MZRNavigationController*>(controller);
        // Stores the root screen's class name, because the next start creates the tabs by class
        // name.
        names.append(mzr_classNameOfViewController(navigationController ? navigationController->rootViewController()
                                                                         : controller));
    }
    // Neither the developer tab nor the bookseller menu belongs to what the user
    // arranged: the one is added at every start, the other follows the login.
    names.removeAll(kTestDebugIdentifier);
    names.removeAll(kBooksellerMenuIdentifier);
    // An order left empty counts as none when read, and the configured order applies again.
    MZRUserSettings().setUserTabOrder(names);
}
