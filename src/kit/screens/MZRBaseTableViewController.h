#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "MZRBaseTableViewControllerDelegate.h"
#include "MZRBaseViewController.h"

#include "ui/TableViewController.h"

#include <QMarginsF>
#include <QPointer>

class GVKFloatingAlertsViewController;
class MZRTableViewDataSource;

// The base of the app's table screens. Its floating alerts show in a strip just above
// the first row, inside the table's top inset, and its insets keep the strip, the bars
// and the tab bar off the rows; they are computed again on every layout pass, before
// every appearance, on size changes and a main-queue turn after each alert added or
// removed. Tab item, title and text size are not its business.
class MZRBaseTableViewController : public platform::ui::TableViewController,
                                   public MZRBaseViewControllerProtocol,
                                   public MZRContentInsetsHook,
                                   public GVKFloatingAlertsViewControllerDelegate {
    Q_OBJECT

public:
    explicit MZRBaseTableViewController(platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
                                        QObject* parent = nullptr);

    // The data source handed to the table when the view loads. Subclasses answer theirs
    // (often made on first use) and own it; the base has none, and the screen itself
    // stays the table's data source.
    virtual MZRTableViewDataSource* tableDataSource();
    // Told about reloads; not owned.
    MZRBaseTableViewControllerDelegate* controllerDelegate() const { return m_controllerDelegate; }
    void setControllerDelegate(MZRBaseTableViewControllerDelegate* delegate) { m_controllerDelegate = delegate; }

    // Made when the view loads.
    GVKFloatingAlertsViewController* floatingAlertsViewController() const;

    // Extra room that subclasses ask for (the keyboard), added to the computed insets.
    QMarginsF insetOffsets() const { return m_insetOffsets; }
    void setInsetOffsets(const QMarginsF& offsets);

    // The plain class name, "_iPad" kept.
    QString viewControllerIdentifier() const override;
    void contentSizeDidChangeToSizeCategory(const QString& category) override { Q_UNUSED(category); }

    // The proposal is not used: the top bars and the strip, with as much room at the
    // bottom as the strip takes; the next layout pass puts the full insets in place.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    // The navigation bar and the status bar when the screen is shown modally under a
    // translucent bar; 0 otherwise.
    double topBarHeight();

    // Reloads the table and tells the delegate.
    virtual void reloadData();

    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // Rows show edge to edge on a clear background.
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;

    void didAddFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert& alert) override;
    void didRemoveFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    virtual void setupFloatingAlerts();

private:
    void applyContentInsets();
    // After the current main-queue turn, when the strip has its new height.
    void applyContentInsetsLater();

    MZRBaseTableViewControllerDelegate* m_controllerDelegate = nullptr;
    QPointer<GVKFloatingAlertsViewController> m_floatingAlertsViewController;
    QMarginsF m_insetOffsets;
};
