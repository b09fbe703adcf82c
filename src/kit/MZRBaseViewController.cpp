/*
 * Gives a screen its tab item and title, looked up in the appearance settings under an identifier
 * made from its class name. The lookup runs once, when the tab item is first asked for or when the
 * view loads, whichever comes first. After that each appearance refreshes the navigation items and
 * content insets, and each disappearance closes open popovers. Tab selection is handed down to the
 * child screens.
 */
#include "MZRBaseViewController.h"

#include "MZRAppearance.h"
#include "MZRNavigationBarItems.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Color.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

MZRBaseViewController::MZRBaseViewController(QObject* parent) : ViewController(parent) {}

QString MZRBaseViewController::viewControllerIdentifierForClassName(const QString& className)
{
    return QString(className).remove(QStringLiteral("_iPad"));
}

QString MZRBaseViewController::viewControllerIdentifier() const
{
    return viewControllerIdentifierForClassName(className());
}

QString MZRBaseViewController::className() const { return QString::fromLatin1(metaObject()->className()); }

platform::ui::TabBarItem* MZRBaseViewController::tabBarItem()
{
    // A tab bar can ask for the item before the view is loaded, so viewDidLoad alone would prepare
    // it too late.
    prepareIfNeeded();
    return ViewController::tabBarItem();
}

void MZRBaseViewController::prepareIfNeeded()
{
    if (m_prepared)
        return;
    // Set before the work starts, so that a tabBarItem() call made during the setup returns at the
    // check above instead of recursing.
    m_prepared = true;
    setupTabBarItem();
    setLocalizedTitleByControllerIdentifier();
}

void MZRBaseViewController::setupTabBarItem()
{
    // Takes the item from the base class directly, since the override would go through
    // prepareIfNeeded again.
    MZRAppearance::sharedInstance().setAppearanceForTabBarItem(*ViewController::tabBarItem(),
                                                               QStringLiteral("tabBarMenu.") + viewControllerIdentifier());
}

void MZRBaseViewController::setLocalizedTitleByControllerIdentifier()
{
    const QString keyPath = QStringLiteral("tabBarMenu.%1.tabBarItemTitle").arg(viewControllerIdentifier());
    const QString key = MZRAppearance::sharedInstance().objectForKeyPath(keyPath, QMetaType::fromType<QString>()).toString();
    setTitle(platform::localizedString(key, QString(QLatin1String(""))));
}

void MZRBaseViewController::didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                                              platform::ui::ViewController* previous)
{
    // A child that is itself a base screen repeats this loop, so the call travels down the tree
    // until a level without the hook stops it. The hook is a plain class outside the QObject
    // hierarchy, hence dynamic_cast.
    for (ViewController* child : childViewControllers()) {
        if (auto* hook = dynamic_cast<MZRTabSelectionHook*>(child))
            hook->didSelectViewControllerWithPreviousViewController(tabBarController, previous);
    }
}

void MZRBaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    prepareIfNeeded();
    view()->setBackgroundColor(platform::ui::Color::whiteColor());
    mzr_setupNavigationBarItems(*this);
}

void MZRBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    mzr_updateNavigationItemStates(*this);
    // Insets are worked out anew at each appearance, because the room the bars take depends on
    // where the screen is shown. Screens without the hook are left alone.
    if (auto* hook = dynamic_cast<MZRContentInsetsHook*>(this))
        hook->setViewContentInsetWithProposedInsets(mzr_proposedViewContentInsets(this));
}

void MZRBaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    mzr_dismissAllPopovers(*this);
}

QMarginsF mzr_proposedViewContentInsets(const platform::ui::ViewController* controller)
{
    return MZRUtils::viewInsetsForViewController(controller);
}

QString mzr_classNameOfViewController(const platform::ui::ViewController* controller)
{
    if (!controller)
        return {};
    // className() is virtual and may differ from the meta-object's name, so base screens are asked
    // first; other controllers only have the meta-object's name.
    if (const auto* base = qobject_cast<const MZRBaseViewController*>(controller))
        return base->className();
    return QString::fromLatin1(controller->metaObject()->className());
}
