/*
 * Loads the stores around the current position into a table and decides what the user sees when
 * that fails. Appearing, a press on load-more, a retry from an alert and an activation with an
 * empty list lead to reloadData, which numbers the request and locks scrolling. The answer with
 * the latest number goes to didFinishLoading, which unlocks the list and either replaces the rows
 * or picks an alert or a toast. Whether rows are already there decides between the page's spinner
 * and the footer's, and between alert and toast.
 */
#include "MZRStoreInfoGeoLocationTableViewController.h"

#include "GVKFloatingAlertActionMZRAddition.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRBackendService.h"
#include "MZRErrorTypes.h"
#include "MZRFooterView.h"
#include "MZRStoreInfo.h"
#include "MZRToastView.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/ApplicationLifecycle.h"

using platform::Error;

namespace {

// Location failures reach the list wrapped by the facade.
bool isLocationNotAllowed(const Error& error)
{
    // Looks at the error itself and then one level down, at the error it wraps; a refusal nested
    // deeper is not recognised.
    return mzr_isLocationNotAllowedError(error)
           || mzr_isLocationNotAllowedError(error.userInfo().value(Error::UnderlyingErrorKey).value<Error>());
}

// The search went out and failed, for want of an answer or through the server's fault;
// a search that no location preceded is the location's failure.
bool isFailedStoreSearch(const Error& error)
{
    // A connection failure counts as a failed search whatever else the error says. A null error
    // that is no connection failure does not count as one.
    return mzr_isConnectionFailure(error) || (error && !MZRBackendService::isNoLocationError(error));
}

} // namespace

MZRStoreInfoGeoLocationTableViewController::MZRStoreInfoGeoLocationTableViewController(platform::ui::TableView::Style style,
                                                                                       QObject* parent)
    : MZRStoreInfoTableViewController(style, parent)
{
}

MZRStoreInfoGeoLocationTableViewController::~MZRStoreInfoGeoLocationTableViewController()
{
    // Ends the connection while this class's members still exist; QObject's own cleanup would come
    // only after they are gone.
    QObject::disconnect(m_activation);
}

void MZRStoreInfoGeoLocationTableViewController::viewDidLoad()
{
    MZRStoreInfoTableViewController::viewDidLoad();
    // Both counts go to three when the view loads, so a caller that wants other numbers sets them
    // after that.
    m_numberOfStoresToLoad = 3;
    m_numberOfLoadMoreStores = 3;
}

void MZRStoreInfoGeoLocationTableViewController::viewWillAppear(bool animated)
{
    MZRStoreInfoTableViewController::viewWillAppear(animated);
    // Dropping the old connection first keeps it to one if the view appears twice without
    // disappearing; otherwise an activation would call didBecomeActive twice.
    QObject::disconnect(m_activation);
    m_activation = QObject::connect(&platform::ui::ApplicationLifecycle::shared(),
                                    &platform::ui::ApplicationLifecycle::didBecomeActive, this, [this] { didBecomeActive(); });
}

void MZRStoreInfoGeoLocationTableViewController::viewWillDisappear(bool animated)
{
    MZRStoreInfoTableViewController::viewWillDisappear(animated);
    QObject::disconnect(m_activation);
}

bool MZRStoreInfoGeoLocationTableViewController::hasData() const
{
    // The cast is needed because dataSource() is not const: it creates the data source on first
    // use.
    return !const_cast<MZRStoreInfoGeoLocationTableViewController*>(this)->dataSource()->displayData().isEmpty();
}

// This is also the way back from a refused location: the user allows it in the settings, returns
// to the application, and the empty list loads again without a button.
void MZRStoreInfoGeoLocationTableViewController::didBecomeActive()
{
    // A desktop activates on every focus change: only an empty, idle list tries again.
    if (!hasData() && !m_loading)
        reloadData();
}

void MZRStoreInfoGeoLocationTableViewController::reloadData()
{
    if (hasData()) {
        showFooterActivityIndicator();
    } else {
        setFooterHidden(true);
        mzr_showActivityIndicator(*this);
    }
    tableView()->setScrollEnabled(false);
    // Set before the request goes out, so that even an answer delivered at once finds the flag to
    // clear.
    m_loading = true;
    // With load 4 under way a second call takes number 5; the answer to 4 then differs from
    // m_loadNumber and is dropped, and m_loading stays true until 5 is answered.
    const quint64 loadNumber = ++m_loadNumber;
    QPointer<MZRStoreInfoGeoLocationTableViewController> weakSelf(this);
    MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(
        static_cast<int>(m_numberOfStoresToLoad), [weakSelf, loadNumber](const Stores& stores, const Error& error) {
            // A newer load of this list owns the screen; its own answer will come. A request
            // of another screen (the picker over an article) ends this one too, and nothing
            // else will: that end is handled like a failure, so the list can be retried.
            if (!weakSelf || loadNumber != weakSelf->m_loadNumber)
                return;
            weakSelf->didFinishLoading(stores, error);
        });
    // Calls the base class by name to redraw the table. The override here would start another
    // load, and so would not end.
    MZRBaseTableViewController::reloadData();
}

void MZRStoreInfoGeoLocationTableViewController::didFinishLoading(const Stores& stores, const Error& error)
{
    m_loading = false;
    // Rows left from an earlier load stay in place on a failure, so that case gets a toast; an
    // empty list has room for an alert.
    const bool hadData = hasData();
    mzr_hideActivityIndicator(*this);
    hideFooterActivityIndicator();
    setFooterHidden(false);
    tableView()->setScrollEnabled(true);
    hideErrorAlert();

    bool showLoadMore = false;
    if (!stores.empty()) {
        didLoadStoreInfos(stores);
        // A full answer suggests there is more: 6 asked and 6 received keeps the button, 6 asked
        // and 4 received removes it.
        showLoadMore = static_cast<qint64>(stores.size()) >= m_numberOfStoresToLoad;
    } else if (!hadData) {
        if (isFailedStoreSearch(error))
            showServiceNotAvailableAlertAsToast(false, error);
        else if (isLocationNotAllowed(error))
            showLocationNotAllowedAlert();
        else
            showLocationNotAvailableAlert();
        // Undoes the showing of the footer above: with no rows there is nothing for it to stand
        // under.
        setFooterHidden(true);
    } else if (isFailedStoreSearch(error)) {
        showServiceNotAvailableAlertAsToast(true, error);
        showLoadMore = true;
    } else if (MZRBackendService::isCancelledLocationRequestError(error)) {
        // Nothing failed: the button stays for another try.
        showLoadMore = true;
    }
    // The flag is set before the table reloads, so that the footer is measured with the right
    // parts.
    setHasLoadMoreButtonInFooter(showLoadMore);
    MZRBaseTableViewController::reloadData();
}

void MZRStoreInfoGeoLocationTableViewController::forgetStores()
{
    dataSource()->setDisplayData({});
    invalidateRowHeights();
    setHasLoadMoreButtonInFooter(false);
    MZRBaseTableViewController::reloadData();
}

void MZRStoreInfoGeoLocationTableViewController::loadMore()
{
    // The count is a total, not a page: the requests ask for 3, 6, then 9 stores, and
    // didLoadStoreInfos replaces the rows with the whole answer.
    m_numberOfStoresToLoad += m_numberOfLoadMoreStores;
    reloadData();
}

void MZRStoreInfoGeoLocationTableViewController::didLoadStoreInfos(const Stores& stores)
{
    QVariantList rows;
    for (const auto& store : stores)
        rows << QVariant::fromValue(store);
    dataSource()->setDisplayData(rows);
    invalidateRowHeights();
}

void MZRStoreInfoGeoLocationTableViewController::showServiceNotAvailableAlertAsToast(bool asToast, const Error& error)
{
    const bool offline = mzr_isConnectionFailure(error);
    if (asToast) {
        // A toast carries no retry; didFinishLoading leaves the load-more button in the footer for
        // that.
        MZRToastView::presentAlertToastWithTitle(
            platform::localizedString(offline ? QStringLiteral("offline_toast_title") : QStringLiteral("offline_no_service_title")));
        return;
    }
    // The alert may outlive the list, so its action holds a weak pointer. The completion is called
    // even when the list is gone.
    QPointer<MZRStoreInfoGeoLocationTableViewController> weakSelf(this);
    floatingAlertsViewController()->pushFloatingAlert(
        mzr_floatingAlertForLoadError(error, [weakSelf](GVKFloatingAlertAction::Completion completion) {
            if (weakSelf)
                weakSelf->reloadData();
            if (completion)
                completion();
        }));
}

void MZRStoreInfoGeoLocationTableViewController::showLocationNotAvailableAlert()
{
    QPointer<MZRStoreInfoGeoLocationTableViewController> weakSelf(this);
    floatingAlertsViewController()->pushFloatingAlert(mzr_errorFloatingAlertWithTitle(
        QString(), platform::localizedString(QStringLiteral("location_not_available_message")),
        [weakSelf](GVKFloatingAlertAction::Completion completion) {
            if (weakSelf)
                weakSelf->reloadData();
            if (completion)
                completion();
        }));
}

void MZRStoreInfoGeoLocationTableViewController::showLocationNotAllowedAlert()
{
    // Only where the desktop has a settings page to open is there a button for it.
    const bool hasSettings = platform::ui::Application::canOpenURL(QUrl(platform::ui::Application::openSettingsURLString()));
    // No retry is offered, since asking again would not lift the refusal.
    floatingAlertsViewController()->pushFloatingAlert(
        mzr_errorFloatingAlertWithTitle(platform::localizedString(QStringLiteral("location_service_not_allowed_title")),
                                        platform::localizedString(QStringLiteral("location_service_not_allowed_message")),
                                        hasSettings ? mzr_appSettingsAction() : std::shared_ptr<GVKFloatingAlertAction>()));
}

void MZRStoreInfoGeoLocationTableViewController::hideErrorAlert()
{
    if (auto* alerts = floatingAlertsViewController())
        alerts->removeAllFloatingAlerts();
}
