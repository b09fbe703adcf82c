#pragma once

#include "MZRBaseTableViewController.h"
#include "MZRStoreLocatorHeaderViewDelegate.h"

#include <QMarginsF>

class MZRStoreLocatorHeaderView;

namespace platform {
struct Notification;
}

// The store locator's start list: the main store (or a prompt to choose one) on top,
// then one row for the stores near the current location and one for the regions. It
// shows every change of the main store while on screen and asks for a fresh record of it
// when the last one is over a minute old.
class MZRStoreLocatorTableViewController : public MZRBaseTableViewController, public MZRStoreLocatorHeaderViewDelegate {
    Q_OBJECT

public:
    // Rows of the one section.
    enum NavigationItem : qsizetype { NearbyStores = 0, Regions = 1 };
    static constexpr double kMainStoreRefreshInterval = 60.0;

    explicit MZRStoreLocatorTableViewController(platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
                                                QObject* parent = nullptr);
    ~MZRStoreLocatorTableViewController() override;

    // Made when the view loads; the table owns it.
    MZRStoreLocatorHeaderView* headerView() const { return m_headerView; }

    // Reloads the rows keeping the selected one, shows the stored main store and sizes the header.
    void updateMainStoreInfo();
    void mainStoreChangedNotification(const platform::Notification& notification);
    void updateTableHeaderLayout();
    void configureCellForNavigationItem(platform::ui::TableViewCell& cell, qsizetype item);

    // The proposal as it stands.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    void storeLocatorHeaderViewTapedMainStoreSelector(MZRStoreLocatorHeaderView& headerView) override;

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;

private:
    MZRStoreLocatorHeaderView* m_headerView = nullptr;
};
