/*
 * Gives plain screens their tab item, title, text-size notices, navigation items and insets, all
 * steered by the screen's class name. Tab item and title are prepared once, at the first call of
 * tabBarItem() or when the view loads, whichever comes first. Text-size notices are followed from
 * construction, login and logout only from viewDidLoad() on. Each appearance hands insets to
 * screens that implement the hook and refreshes the navigation items. The free functions at the
 * end serve other screen classes too, so they find out at run time what a controller supports.
 */
#include "MZRBaseViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRAppearance.h"
#include "MZRFloatingAlertLayout.h"
#include "MZRNavigationBarItems.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Color.h"
#include "ui/TabBarItem.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"

#include <QPointer>

using platform::ui::Application;

MZRBaseViewController::MZRBaseViewController(QObject* parent) : ViewController(parent)
{
    // The callback captures this, so it must not outlive the screen; the destructor removes the
    // observer.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Application::kContentSizeCategoryDidChangeNotification,
        [this](const platform::Notification& notification) { contentSizeCategoryDidChange(notification); });
}

MZRBaseViewController::~MZRBaseViewController()
{
    // Dropped in the body, while the screen's other members still exist, in case this is the last
    // reference and the alert is destroyed here.
    m_alertController.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QString MZRBaseViewController::viewControllerIdentifierForClassName(const QString& className)
{
    // Works on a copy, since remove() changes the string in place. "MZRExample_iPad" becomes
    // "MZRExample"; a name without the suffix comes back as it was.
    return QString(className).remove(QStringLiteral("_iPad"));
}

QString MZRBaseViewController::viewControllerIdentifier() const
{
    // className() is virtual, so a subclass that answers another name also changes the appearance
    // entry and title it gets.
    return viewControllerIdentifierForClassName(className());
}

QString MZRBaseViewController::className() const { return QString::fromLatin1(metaObject()->className()); }

platform::ui::TabBarItem* MZRBaseViewController::tabBarItem()
{
    prepareIfNeeded();
    return ViewController::tabBarItem();
}

void MZRBaseViewController::prepareIfNeeded()
{
    if (m_prepared)
        return;
    // Set before the work starts: should a step below ask for tabBarItem() again, the call returns
    // at once instead of recursing.
    m_prepared = true;
    // A title the screen gave itself before (in its constructor) wins over the entry's.
    const QString explicitTitle = title();
    setupTabBarItem();
    if (explicitTitle.isEmpty())
        setLocalizedTitleByControllerIdentifier();
    else
        setTitle(explicitTitle);
}

void MZRBaseViewController::setupTabBarItem()
{
    // The qualified call goes past this class's own tabBarItem(), which would lead back into
    // prepareIfNeeded().
    MZRAppearance::sharedInstance().setAppearanceForTabBarItem(*ViewController::tabBarItem(),
                                                               QStringLiteral("tabBarMenu.") + viewControllerIdentifier());
}

void MZRBaseViewController::setLocalizedTitleByControllerIdentifier()
{
    // Two lookups lead to the title. For the identifier "MZRExample" the path is
    // "tabBarMenu.MZRExample.tabBarItemTitle"; the string found there is itself a key, which is
    // then looked up in the localized strings.
    const QString keyPath = QStringLiteral("tabBarMenu.%1.tabBarItemTitle").arg(viewControllerIdentifier());
    const QString key = MZRAppearance::sharedInstance().objectForKeyPath(keyPath, QMetaType::fromType<QString>()).toString();
    setTitle(platform::localizedString(key, QString(QLatin1String(""))));
}

void MZRBaseViewController::contentSizeCategoryDidChange(const platform::Notification& notification)
{
    // Overrides can be reached from here before the view is loaded, so they must not count on
    // their subviews being there.
    contentSizeDidChangeToSizeCategory(notification.userInfo.value(Application::kContentSizeCategoryNewValueKey).toString());
}

void MZRBaseViewController::contentSizeDidChangeToSizeCategory(const QString& category) { Q_UNUSED(category); }

void MZRBaseViewController::setAlertController(std::shared_ptr<MZRAlertController> alertController)
{
    // Replaces the screen's reference to an earlier alert; passing null lets go of it.
    m_alertController = std::move(alertController);
}

void MZRBaseViewController::didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                                              platform::ui::ViewController* previous)
{
    // Only direct children are asked, but a child built on this class passes the call on to its
    // own children. An override that does not call the base cuts them off.
    for (ViewController* child : childViewControllers()) {
        if (auto* hook = dynamic_cast<MZRTabSelectionHook*>(child))
            hook->didSelectViewControllerWithPreviousViewController(tabBarController, previous);
    }
}

void MZRBaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Covers a screen whose tab item was never asked for, which would otherwise have no title.
    prepareIfNeeded();
    // Screens set their insets themselves (MZRContentInsetsHook); nothing adjusts them.
    view()->setFrame(QRectF(QPointF(), platform::Device::screenSize()));
    view()->setBackgroundColor(platform::ui::Color::whiteColor());
    // Runs inside the base's viewDidLoad(): a subclass that builds its views after calling the
    // base gets this call before they exist, and has to apply the category to them itself.
    contentSizeDidChangeToSizeCategory(Application::preferredContentSizeCategory());
    mzr_setupNavigationBarItems(*this);
    // A login or logout made on a form presented over the screen brings it no appearance:
    // its items (the bookseller's) follow at once.
    for (const QString& name : {MZRUserLoggedInNotification, MZRUserLoggedOutNotification})
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const platform::Notification&) { mzr_updateNavigationItemStates(*this); });
}

void MZRBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    applyProposedContentInsets();
    mzr_updateNavigationItemStates(*this);
}

void MZRBaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Keeps popovers from staying up after the screen they belong to has gone.
    mzr_dismissAllPopovers(*this);
}

void MZRBaseViewController::viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    ViewController::viewWillTransitionToSize(size, coordinator);
    // Computed for the new size, once the views are laid out at it.
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->applyProposedContentInsets();
    });
}

void MZRBaseViewController::applyProposedContentInsets()
{
    // This class does not implement the hook itself; for a subclass that does not either, no
    // insets are computed at all.
    if (auto* hook = dynamic_cast<MZRContentInsetsHook*>(this))
        hook->setViewContentInsetWithProposedInsets(mzr_proposedViewContentInsets(this));
}

GVKFloatingAlertsViewController* MZRBaseViewController::setupFloatingAlertsWithParentView(platform::ui::View* parentView,
                                                                                          bool alignBottomEdges)
{
    auto* alerts = new GVKFloatingAlertsViewController;
    addChildViewController(alerts);
    platform::ui::View* alertsView = alerts->view();
    // Pinned left, right and top; the bottom too, or the height follows the alerts.
    const QRectF area = parentView ? parentView->bounds() : QRectF();
    // In a parent of 320 by 480 the area starts as 320 by 480 with aligned bottoms, else as 320 by
    // 0. Without a parent view it is empty and is added nowhere, so placing it is left to the
    // caller.
    alertsView->setFrame(QRectF(0, 0, area.width(), alignBottomEdges ? area.height() : 0));
    alertsView->setAutoresizingMask(alignBottomEdges ? platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight
                                                     : platform::ui::View::FlexibleWidth);
    // The opposite of the flag, because the height can follow either the parent or the alerts, not
    // both.
    alerts->setSizesViewToStack(!alignBottomEdges);
    if (parentView)
        parentView->addSubview(alertsView);
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::defaultLayout(), GVKFloatingAlert::kDefaultStyle);
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::warningLayout(), GVKFloatingAlert::kWarningStyle);
    return alerts;
}

QMarginsF mzr_proposedViewContentInsets(platform::ui::ViewController* controller)
{
    // The collection base answers here with its bars and strip; controllers that are no provider
    // get the general value below.
    if (auto* provider = dynamic_cast<MZRProposedContentInsetsProvider*>(controller))
        return provider->mzr_proposedViewContentInsets();
    return MZRUtils::viewInsetsForViewController(controller);
}

bool mzr_isPresented(const platform::ui::ViewController* controller)
{
    // Starts at the screen itself and climbs, so a screen inside a modally shown container counts
    // as presented. A null controller gives false.
    for (; controller; controller = controller->parentViewController()) {
        if (controller->presentingViewController())
            return true;
    }
    return false;
}

QString mzr_classNameOfViewController(const platform::ui::ViewController* controller)
{
    if (!controller)
        return {};
    // Plain screens answer through the virtual className(), which may differ from the real class.
    // The collection and table bases do not derive from MZRBaseViewController, so they get the
    // meta-object's name below.
    if (const auto* base = qobject_cast<const MZRBaseViewController*>(controller))
        return base->className();
    return QString::fromLatin1(controller->metaObject()->className());
}
