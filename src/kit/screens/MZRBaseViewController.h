#pragma once

#include "ui/ViewController.h"

#include <QMarginsF>
#include <QString>

#include <memory>

class GVKFloatingAlertsViewController;
class MZRAlertController;

namespace platform {
struct Notification;
}
namespace platform::ui {
class TabBarController;
class TabBarItem;
class View;
} // namespace platform::ui

// What every base screen answers, the plain one and the tab containers alike: the
// identifier by which the app finds its tab, tab item, title and web page, and the
// user's text size.
class MZRBaseViewControllerProtocol {
public:
    virtual ~MZRBaseViewControllerProtocol() = default;
    virtual QString viewControllerIdentifier() const = 0;
    // The user's text size is now this category.
    virtual void contentSizeDidChangeToSizeCategory(const QString& category) = 0;
};

// Screens that can set their title from their identifier.
class MZRLocalizedTitleHook {
public:
    virtual ~MZRLocalizedTitleHook() = default;
    virtual void setLocalizedTitleByControllerIdentifier() = 0;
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

// Screens that propose other insets than the default (the collection base).
class MZRProposedContentInsetsProvider {
public:
    virtual ~MZRProposedContentInsetsProvider() = default;
    virtual QMarginsF mzr_proposedViewContentInsets() = 0;
};

// The screen's own proposal when it makes one; else room for the tab bar at the bottom:
// its height inside a tab bar controller, 49 in the tablet's modal search, else nothing.
QMarginsF mzr_proposedViewContentInsets(platform::ui::ViewController* controller);

// The base of every plain screen: takes its tab item and title from the appearance
// entry "tabBarMenu.<identifier>".
class MZRBaseViewController : public platform::ui::ViewController,
                              public MZRBaseViewControllerProtocol,
                              public MZRLocalizedTitleHook,
                              public MZRTabSelectionHook {
    Q_OBJECT

public:
    // Follows the user's text size from here on, even before the view is loaded.
    explicit MZRBaseViewController(QObject* parent = nullptr);
    ~MZRBaseViewController() override;

    // The class name with every "_iPad" removed, so a tablet screen and its phone twin
    // share one identifier.
    QString viewControllerIdentifier() const override;
    static QString viewControllerIdentifierForClassName(const QString& className);
    // The name the screen was created by; a stand-in screen answers the name it stands for.
    virtual QString className() const;

    platform::ui::TabBarItem* tabBarItem() override;
    void setupTabBarItem();
    void setLocalizedTitleByControllerIdentifier() override;

    // Called once when the view loads, with the current category, and on every change.
    void contentSizeDidChangeToSizeCategory(const QString& category) override;
    void contentSizeCategoryDidChange(const platform::Notification& notification);

    // The alert or action sheet the screen shows at the moment, kept here while it is up.
    std::shared_ptr<MZRAlertController> alertController() const { return m_alertController; }
    void setAlertController(std::shared_ptr<MZRAlertController> alertController);

    // A floating-alerts area as a child screen in one of this screen's views: as wide as
    // the parent from its top; as high as the parent with `alignBottomEdges`, else as
    // high as its alerts. The app's two looks are installed; the caller keeps the
    // controller and becomes its delegate if it wants the notices.
    GVKFloatingAlertsViewController* setupFloatingAlertsWithParentView(platform::ui::View* parentView,
                                                                       bool alignBottomEdges);

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // Passes the call on to each child screen that listens for it, in order.
    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The identifier comes from the most derived class, which a constructor cannot see
    // yet; so tab item and title are prepared on first use, keeping a title the screen
    // set itself.
    void prepareIfNeeded();
    // Hands the proposed insets to a screen that takes them.
    void applyProposedContentInsets();

    bool m_prepared = false;
    std::shared_ptr<MZRAlertController> m_alertController;
};

// Whether the screen is shown modally, or inside something shown modally.
bool mzr_isPresented(const platform::ui::ViewController* controller);

// The class name a screen was created by: what tab orders store.
QString mzr_classNameOfViewController(const platform::ui::ViewController* controller);
