#pragma once

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertLayout.h"
#include "GVKFloatingAlertViewDelegate.h"
#include "GVKFloatingAlertsViewControllerDelegate.h"

#include "ui/ViewController.h"

#include <QHash>
#include <QList>
#include <QMarginsF>

#include <memory>

class GVKFloatingAlertView;

// A child screen that shows its parent's floating alerts as a stack of banners at the
// top of the parent's content: the newest on top, at most one per identifier. The parent
// places the controller's view by frame; after every layout pass the view is as high as
// the stack (insets, banners and the spacing between them), and 0 without banners.
// Banners appear and vanish at once; actions that have no button of their own are
// offered in an action sheet.
class GVKFloatingAlertsViewController : public platform::ui::ViewController, public GVKFloatingAlertViewDelegate {
    Q_OBJECT

public:
    explicit GVKFloatingAlertsViewController(QObject* parent = nullptr);
    ~GVKFloatingAlertsViewController() override;

    GVKFloatingAlertsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GVKFloatingAlertsViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Space around the stack inside the view; 10 on every side.
    QMarginsF contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QMarginsF& insets);
    // The gap between neighbouring banners; 8.
    double interItemSpacing() const { return m_interItemSpacing; }
    void setInterItemSpacing(double spacing);
    // On by default: each layout pass makes the view as high as the stack. Off when the
    // parent gives the view its height; the stack then starts at the view's top.
    bool sizesViewToStack() const { return m_sizesViewToStack; }
    void setSizesViewToStack(bool sizes);

    // The shown alerts (copies of the pushed ones), newest first.
    QList<GVKFloatingAlert> floatingAlerts() const { return m_floatingAlerts; }
    // The look per style; the component's default (0) and warning (1) looks at first.
    QHash<qint64, std::shared_ptr<GVKFloatingAlertLayout>> alertLayouts() const;
    // Banners already shown keep their look.
    void setLayoutForFloatingAlertState(const std::shared_ptr<GVKFloatingAlertLayout>& layout, qint64 style);

    // On top of the stack, unless an alert of that identifier is shown: then nothing
    // changes, not even the shown banner's content.
    void pushFloatingAlert(const GVKFloatingAlert& alert);
    // Removes the newest banner; on an empty stack the delegate hears of a removal of nothing.
    void popFloatingAlert();
    void removeFloatingAlertWithIdentifier(const QString& identifier);
    // One removal notice per alert, newest first.
    void removeAllFloatingAlerts();
    bool containsFloatingAlertWithIdentifier(const QString& identifier) const;
    // The stored alert, or null.
    const GVKFloatingAlert* floatingAlertWithIdentifier(const QString& identifier) const;

    // Above 548 points of view width 80 % of it, else the width inside the insets.
    double floatingAlertWidth();
    // The banners, newest first; other views placed in the controller's view are not
    // among them.
    const QList<GVKFloatingAlertView*>& floatingAlertViews() const { return m_floatingAlertViews; }
    const GVKFloatingAlert* floatingAlertOfFloatingAlertView(const GVKFloatingAlertView* floatingAlertView);
    void removeFloatingAlertView(GVKFloatingAlertView* floatingAlertView, bool andUpdateConstraints = true);
    void performFloatingAlertAction(const std::shared_ptr<GVKFloatingAlertAction>& action);
    void presentOverflowActionsForFloatingAlertView(GVKFloatingAlertView* floatingAlertView);

    void didSelectActionButtonAtIndex(GVKFloatingAlertView& floatingAlertView, qint64 index) override;

    // Places the banners and sizes the view to the stack; runs in the view's layout pass.
    void viewDidLayoutSubviews();

protected:
    void loadView() override;
    // A new, empty banner for one alert.
    virtual GVKFloatingAlertView* loadFloatingAlertView() const;

private:
    // The stack changed: lay it out again in the next pass.
    void updateViewConstraints();

    GVKFloatingAlertsViewControllerDelegate* m_delegate = nullptr;
    QMarginsF m_contentInsets{10, 10, 10, 10};
    double m_interItemSpacing = 8.0;
    bool m_sizesViewToStack = true;
    QList<GVKFloatingAlert> m_floatingAlerts;
    // Banner i shows alert i.
    QList<GVKFloatingAlertView*> m_floatingAlertViews;
    mutable QHash<qint64, std::shared_ptr<GVKFloatingAlertLayout>> m_alertLayouts;
};
