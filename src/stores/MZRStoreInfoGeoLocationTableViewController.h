#pragma once

#include "MZRStoreInfoTableViewController.h"

#include <QMetaObject>

namespace platform {
class Error;
}

// The stores nearest to the device, nearest first, starting with three and growing by
// three with each load-more. Every appearance loads afresh; without a position it says
// why (not allowed, not available, offline, the service failed) and offers a retry where one can help.
class MZRStoreInfoGeoLocationTableViewController : public MZRStoreInfoTableViewController {
    Q_OBJECT

public:
    explicit MZRStoreInfoGeoLocationTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);
    ~MZRStoreInfoGeoLocationTableViewController() override;

    qint64 numberOfStoresToLoad() const { return m_numberOfStoresToLoad; }
    void setNumberOfStoresToLoad(qint64 number) { m_numberOfStoresToLoad = number; }
    qint64 numberOfLoadMoreStores() const { return m_numberOfLoadMoreStores; }
    void setNumberOfLoadMoreStores(qint64 number) { m_numberOfLoadMoreStores = number; }

    // Starts a location-based load; a load still running is superseded.
    void reloadData() override;
    void loadMore() override;
    virtual void didLoadStoreInfos(const Stores& stores);
    virtual bool hasData() const;
    bool isLoading() const { return m_loading; }
    // Reloads an empty list that is not loading.
    void didBecomeActive();
    // Drops the stores shown (another shop's): the next load starts as the first one did,
    // and a failure of it says so instead of leaving them.
    void forgetStores();

    // The store search failed: offline, or the server's fault (the load-error texts).
    void showServiceNotAvailableAlertAsToast(bool asToast, const platform::Error& error);
    void showLocationNotAvailableAlert();
    void showLocationNotAllowedAlert();
    void hideErrorAlert();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    // The answer of the load with this number; answers of superseded loads never arrive here.
    virtual void didFinishLoading(const Stores& stores, const platform::Error& error);

private:
    qint64 m_numberOfStoresToLoad = 3;
    qint64 m_numberOfLoadMoreStores = 3;
    quint64 m_loadNumber = 0;
    bool m_loading = false;
    QMetaObject::Connection m_activation;
};
