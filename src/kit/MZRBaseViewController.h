#pragma once

#include "ui/ViewController.h"

#include <QMarginsF>
#include <QString>

namespace platform::ui {
class TabBarController;
class TabBarItem;
} // namespace platform::ui

// What every base screen answers, the plain one and the tab containers alike: the
// identifier by which the app finds its tab, tab item, title and web page.
class MZRBaseViewControllerProtocol {
public:
    virtual ~MZRBaseViewControllerProtocol() = default;
    virtual QString viewControllerIdentifier() const = 0;
};

// Screens that want to hear when their tab becomes the selected one. The root tab bar
// tells the root screen of the new tab, with the previous tab's root screen.
class MZRTabSelectionHook {
public:
    virtual ~MZRTabSelectionHook() = default;
    virtual void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                                   platform::ui::ViewController* previous) = 0;
};

// Screens with scrolling content take the insets the bars leave free, before every
// appearance.
class MZRContentInsetsHook {
public:
    virtual ~MZRContentInsetsHook() = default;
    virtual void setViewContentInsetWithProposedInsets(const QMarginsF& insets) = 0;
};

// Room for the tab bar at the bottom: its height inside a tab bar controller, 49 in the
// tablet's modal search, else nothing.
QMarginsF mzr_proposedViewContentInsets(const platform::ui::ViewController* controller);

// The base of every plain screen: takes its tab item and title from the appearance
// entry "tabBarMenu.<identifier>".
class MZRBaseViewController : public platform::ui::ViewController,
                              public MZRBaseViewControllerProtocol,
                              public MZRTabSelectionHook {
    Q_OBJECT

public:
    explicit MZRBaseViewController(QObject* parent = nullptr);

    // The class name with every "_iPad" removed, so a tablet screen and its phone twin
    // share one identifier.
    QString viewControllerIdentifier() const override;
    static QString viewControllerIdentifierForClassName(const QString& className);
    // The name the screen was created by; a stand-in screen answers the name it stands for.
    virtual QString className() const;

    platform::ui::TabBarItem* tabBarItem() override;
    void setupTabBarItem();
    virtual void setLocalizedTitleByControllerIdentifier();

    // Passes the call on to each child screen that listens for it, in order.
    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The identifier comes from the most derived class, which a constructor cannot see
    // yet; so tab item and title are prepared on first use.
    void prepareIfNeeded();

    bool m_prepared = false;
};

// The class name a screen was created by: what tab orders store.
QString mzr_classNameOfViewController(const platform::ui::ViewController* controller);
