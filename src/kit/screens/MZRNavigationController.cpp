/*
 * Forwards the tab item, identifier and keyed values of a tab's container to the root screen it
 * was made with, which it holds weakly. Once that screen is destroyed, the tab item and keyed
 * access fall back to the base class and the identifier is empty. Finding a stack's root prefers
 * the live stack and uses the kept root only when the stack is empty.
 */
#include "MZRNavigationController.h"

#include "foundation/Log.h"

MZRNavigationController::MZRNavigationController(platform::ui::ViewController* rootViewController, QObject* parent)
    : NavigationController(rootViewController, parent), m_rootViewController(rootViewController)
{
}

platform::ui::TabBarItem* MZRNavigationController::tabBarItem()
{
    return m_rootViewController ? m_rootViewController->tabBarItem() : NavigationController::tabBarItem();
}

QString MZRNavigationController::viewControllerIdentifier() const
{
    if (const auto* base = dynamic_cast<const MZRBaseViewControllerProtocol*>(m_rootViewController.data()))
        return base->viewControllerIdentifier();
    MZR_LOG(QStringLiteral("WARNING: ViewController does not conform to MZRBaseViewController protocol!"));
    return QString(QLatin1String(""));
}

bool MZRNavigationController::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    // For a key the container does not know itself, the root's ordinary setter runs and its result
    // is returned, so an unknown key fails or succeeds there.
    if (!m_rootViewController)
        return NavigationController::setValueForUndefinedKey(key, value);
    return m_rootViewController->setValueForKey(key, value);
}

QVariant MZRNavigationController::valueForUndefinedKey(const QString& key) const
{
    if (!m_rootViewController)
        return NavigationController::valueForUndefinedKey(key);
    return m_rootViewController->valueForKey(key);
}

platform::ui::ViewController* mzr_rootViewController(const platform::ui::NavigationController* navigationController)
{
    if (!navigationController)
        return nullptr;
    const QList<platform::ui::ViewController*> controllers = navigationController->viewControllers();
    if (!controllers.isEmpty())
        return controllers.first();
    // A tab in the More list lends its screens to the list's stack and keeps its root.
    const auto* tab = qobject_cast<const MZRNavigationController*>(navigationController);
    return tab ? tab->rootViewController() : nullptr;
}
