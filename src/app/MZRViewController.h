#pragma once

#include "ui/TabBarController.h"
#include "ui/TabBarControllerDelegate.h"

#include "foundation/NotificationCenter.h"

#include <QStringList>
#include <QVariantMap>

class MZRNavigationController;

// The root of the window: the tabs built from class names (the user's order or the
// configured one), rearranged in the More list, with the badges of the cart and the
// wish list, disabled until the backend has loaded, the bookseller menu tab for a
// logged-in bookseller, and the one go-to-tab operation every screen uses.
class MZRViewController : public platform::ui::TabBarController, public platform::ui::TabBarControllerDelegate {
    Q_OBJECT

public:
    // The customisable tabs, in their order.
    static const QStringList& customizableIdentifiers();

    // Every name a tab order may hold: the tabs' root screens, phone and tablet.
    static QStringList knownRootClassNames();

    explicit MZRViewController(QObject* parent = nullptr);
    ~MZRViewController() override;

    // The key window's root screen, when it is the tab bar.
    static MZRViewController* mainTabBarController();
    // Lets the kit's bar items and add-to-list flow go to tabs (MZRNavigationBarItemTargets).
    static void installAsNavigationTarget();

    bool isCustomizingTabItems() const { return m_isCustomizingTabItems; }

    // Pops the tab to its root screen, sets the values on that screen, and selects the
    // tab; nullptr when no tab has the identifier.
    MZRNavigationController* moveToViewControllerWithIdentifier(const QString& identifier, const QVariantMap& values = {});
    platform::ui::ViewController* viewControllerForIdentifier(const QString& identifier) const;
    // The tabs whose root screen has one of the identifiers, in tab order.
    QList<platform::ui::ViewController*> viewControllersWithIdentifier(const QStringList& identifiers) const;
    void updateTabItemBadgeForIdentifier(const QString& identifier, quint64 value);
    // Every item of the bar, the More item included.
    void setTabBarEnabled(bool enabled);
    // Every tab back to its root screen; an account screen open in the More list stays.
    void resetAllViewControllers();
    QList<platform::ui::ViewController*> arrangedTabViewControllers();
    // nullptr when no screen has the name.
    virtual MZRNavigationController* navigationControllerWithRootViewControllerClassName(const QString& className);
    void addOrRemoveBooksellerMenuIfNeeded();

    // Leaves out the bookseller menu and the developer tab, whoever sets the list.
    void setCustomizableViewControllers(const QList<platform::ui::ViewController*>& controllers) override;
    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;

    void willBeginCustomizingViewControllers(platform::ui::TabBarController& tabBarController,
                                             const QList<platform::ui::ViewController*>& controllers) override;
    void willEndCustomizingViewControllers(platform::ui::TabBarController& tabBarController,
                                           const QList<platform::ui::ViewController*>& controllers, bool changed) override;
    void didEndCustomizingViewControllers(platform::ui::TabBarController& tabBarController,
                                          const QList<platform::ui::ViewController*>& controllers, bool changed) override;

    void backendLoadingFinishedAction(const platform::Notification& notification);
    void selectedMandantChanged(const platform::Notification& notification);
    void userDidLoggedIn(const platform::Notification& notification);
    void userDidLoggedOut(const platform::Notification& notification);

protected:
    void viewDidLoad() override;

private:
    void selectedViewControllerDidChange(platform::ui::ViewController* previous, platform::ui::ViewController* current);
    void loginStateChanged();

    bool m_isCustomizingTabItems = false;
};
