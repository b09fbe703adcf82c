/*
 * Runs a table of store rows with one footer, filled either by region through reloadDataWithRegion
 * or by a subclass that overrides reloadData. Stores pass through the data source to the cells,
 * and row heights come from an offscreen view and are cached. The footer can be replaced while the
 * list lives, so its flags are kept in the controller and footerView() builds a new one from them.
 * Reloading and loading more are virtual, so calls made here reach the subclass.
 */
#include "MZRStoreInfoTableViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRBackendService.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRFooterView.h"
#include "MZRNotImplemented.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoTableViewCell.h"
#include "MZRStoreInfoTableViewFooterView.h"
#include "MZRStoreInfoView.h"
#include "MZRStoreLocatorLoadError.h"
#include "MZRStoreRegionInfo.h"
#include "MZRViewControllerActivityIndicator.h"

#include "ui/ActivityIndicatorView.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"

#include <limits>

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

const QString kStoreCellIdentifier = QStringLiteral("MZRStoreInfoTableViewCell");
// Practically invisible but above zero; it is also the least height of a footer whose parts are
// both hidden, which measures 0.
constexpr double kNoHeight = 0.01;

} // namespace

MZRStoreInfoTableViewController::MZRStoreInfoTableViewController(TableView::Style style, QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
}

MZRStoreInfoTableViewController::~MZRStoreInfoTableViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The measuring view is never added to another view here, so no parent would free it.
    delete m_measuringView;
    // A footer made for a height or a flag, that no table placed yet, has no parent to free it.
    if (m_footerView && !m_footerView->superview())
        delete m_footerView.data();
}

MZRArrayTableViewDataSource* MZRStoreInfoTableViewController::dataSource()
{
    if (!m_dataSource) {
        m_dataSource = std::make_unique<MZRArrayTableViewDataSource>();
        m_dataSource->setCellReuseIdentifier(kStoreCellIdentifier);
    }
    return m_dataSource.get();
}

MZRTableViewDataSource* MZRStoreInfoTableViewController::tableDataSource()
{
    return dataSource();
}

void MZRStoreInfoTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    TableView* table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setAlwaysBounceVertical(false);
    table->setScrollsToTop(true);
    setClearsSelectionOnViewWillAppear(true);
    table->registerCellClass<MZRStoreInfoTableViewCell>(kStoreCellIdentifier);
}

void MZRStoreInfoTableViewController::viewWillAppear(bool animated)
{
    MZRBaseTableViewController::viewWillAppear(animated);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The check keeps one observer if the view appears twice in a row; disappearing removes it.
    if (!center.hasObserver(this, MZRMainStoreChangeNotification))
        center.addObserver(this, MZRMainStoreChangeNotification, [this](const platform::Notification&) { storeToggleButtonPressed(); });
    // In a subclass that overrides reloadData to fetch, this is what starts a fresh load on
    // appearing.
    reloadData();
}

void MZRStoreInfoTableViewController::viewWillDisappear(bool animated)
{
    MZRBaseTableViewController::viewWillDisappear(animated);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRStoreInfoTableViewController::reloadDataWithRegion(const std::shared_ptr<MZRStoreRegionInfo>& region)
{
    if (!region)
        return;
    mzr_showActivityIndicator(*this);
    setFooterHidden(true);
    QPointer<MZRStoreInfoTableViewController> weakSelf(this);
    MZRBackendService::storesInRegionWithId(
        region->regionIdText(), [weakSelf, region](const Stores& stores, const platform::Error& error) {
            if (!weakSelf)
                return;
            MZRStoreInfoTableViewController* self = weakSelf.data();
            mzr_hideActivityIndicator(*self);
            if (auto* alerts = self->floatingAlertsViewController())
                alerts->removeAllFloatingAlerts();
            self->setFooterHidden(false);
            // A failure empties the list, so that the stores of the region before do not stand
            // under the alert. The alert's retry asks for the same region again.
            self->setStoreInfoData(error ? Stores() : stores);
            self->didFinishLoadingRegion(error);
            if (!error)
                return;
            if (auto* alerts = self->floatingAlertsViewController()) {
                alerts->pushFloatingAlert(mzr_storeLocatorLoadErrorAlert(error, [weakSelf, region] {
                    if (weakSelf)
                        weakSelf->reloadDataWithRegion(region);
                }));
            }
        });
    // Redraws at once while the request is still running; its answer reloads through
    // setStoreInfoData if the stores differ.
    reloadData();
}

void MZRStoreInfoTableViewController::setStoreInfoData(const Stores& stores)
{
    // Fresh records of the same stores change nothing; one whose hours or number changed
    // is taken.
    const auto sameContent = [](const auto& a, const auto& b) {
        if (a == b)
            return true;
        if (!a || !b || !a->isSameStore(*b))
            return false;
        for (const QString& key : MZRStoreInfo::serializationKeys())
            if (a->valueForKey(key) != b->valueForKey(key))
                return false;
        return true;
    };
    // Length and order count too: the same three stores in another order are a change, and so is
    // one null against a store. Two empty lists are equal, so nothing is reloaded.
    const bool equal = std::equal(stores.begin(), stores.end(), m_storeInfoData.begin(), m_storeInfoData.end(), sameContent);
    if (equal)
        return;
    m_storeInfoData = stores;
    QVariantList rows;
    for (const auto& store : stores)
        rows << QVariant::fromValue(store);
    dataSource()->setDisplayData(rows);
    // Cached heights are keyed by the store's address. Once the old stores are freed a new one can
    // get the same address, and would then be given a stale height.
    invalidateRowHeights();
    reloadData();
}

void MZRStoreInfoTableViewController::setHasLoadMoreButtonInFooter(bool has)
{
    // The flag is remembered even when there is no footer yet; footerView() applies it when it
    // makes one.
    m_hasLoadMoreButtonInFooter = has;
    if (m_footerView)
        m_footerView->setShowLoadMoreButton(has);
    if (isViewLoaded())
        tableView()->setNeedsLayout();
}

void MZRStoreInfoTableViewController::setHasLegendInFooter(bool has)
{
    m_hasLegendInFooter = has;
    if (m_footerView)
        m_footerView->setShowLegend(has);
    if (isViewLoaded())
        tableView()->setNeedsLayout();
}

void MZRStoreInfoTableViewController::showFooterActivityIndicator()
{
    // Set before footerView() is called, since that may create the footer and reads the flag to
    // start its spinner.
    m_footerSpinning = true;
    footerView()->showActivityIndicator();
}

void MZRStoreInfoTableViewController::hideFooterActivityIndicator()
{
    m_footerSpinning = false;
    footerView()->hideActivityIndicator();
}

void MZRStoreInfoTableViewController::setFooterHidden(bool hidden)
{
    // heightForFooterInSection reads this flag, so a hidden footer gives up its room as well as
    // its look.
    m_footerHidden = hidden;
    footerView()->setHidden(hidden);
}

MZRFooterView* MZRStoreInfoTableViewController::footerView()
{
    // The pointer becomes null by itself when the footer is deleted along with its container, and
    // the next call then makes another in the same state.
    if (!m_footerView) {
        m_footerView = MZRFooterView::footerView();
        m_footerView->setDelegate(this);
        m_footerView->setShowLegend(m_hasLegendInFooter);
        m_footerView->setShowLoadMoreButton(m_hasLoadMoreButtonInFooter);
        m_footerView->setHidden(m_footerHidden);
        if (m_footerSpinning)
            m_footerView->showActivityIndicator();
    }
    return m_footerView;
}

void MZRStoreInfoTableViewController::loadMore()
{
    // The plain list has no way to load more and just announces that; a subclass that can
    // overrides this.
    platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                       {{QStringLiteral("title"), QStringLiteral("weitere Filialen laden")}});
}

void MZRStoreInfoTableViewController::didSelectStoreInfo(const QVariant& object)
{
    Q_UNUSED(object);
}

void MZRStoreInfoTableViewController::didLoadMoreButtonInFooterView(MZRFooterView&)
{
    loadMore();
}

void MZRStoreInfoTableViewController::storeToggleButtonPressed()
{
    // Redraws the table directly and not through the virtual reloadData, so a change of the main
    // store does not start a new search.
    if (isViewLoaded())
        tableView()->reloadData();
}

// Measures a store once per width and then answers from the cache. The width is rounded for both
// key and measurement, so 320.3 and 319.8 share the entry for 320; a rotated or resized table
// measures anew.
std::optional<double> MZRStoreInfoTableViewController::heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const auto store = dataSource()->objectForIndexPath(indexPath).value<std::shared_ptr<MZRStoreInfo>>();
    const int width = qRound(tableView.bounds().width());
    const auto key = qMakePair(store.get(), width);
    if (const auto hit = m_rowHeights.constFind(key); hit != m_rowHeights.constEnd())
        return *hit;
    if (!m_measuringView)
        m_measuringView = MZRStoreInfoView::storeInfoView();
    m_measuringView->setStoreInfo(store);
    // The separator line under the row takes one more point.
    const double height = m_measuringView->heightThatFits(width) + 1.0;
    // Lets go of the store, so that the measuring view does not hold on to the last one measured.
    m_measuringView->setStoreInfo(nullptr);
    // Counts real measurements; answers from the cache return earlier.
    ++m_rowMeasurementCount;
    m_rowHeights.insert(key, height);
    return height;
}

std::optional<double> MZRStoreInfoTableViewController::heightForHeaderInSection(TableView&, qsizetype)
{
    return kNoHeight;
}

std::optional<double> MZRStoreInfoTableViewController::heightForFooterInSection(TableView& tableView, qsizetype section)
{
    if (section != 0 || m_footerHidden)
        return kNoHeight;
    // The footer ignores the height passed in and goes by the width: at 320 with the load-more
    // button alone it asks for 70.
    return std::max(kNoHeight, footerView()->sizeThatFits(QSizeF(tableView.bounds().width(), std::numeric_limits<double>::max())).height());
}

platform::ui::View* MZRStoreInfoTableViewController::viewForFooterInSection(TableView&, qsizetype section)
{
    if (section != 0)
        return nullptr;
    // The table makes a new container whenever it wants one: it gets a new footer with the
    // flags and a running spinner of the old one, which stays with its old container.
    if (m_footerView && !m_footerView->superview())
        delete m_footerView.data();
    m_footerView.clear();
    auto* container = new MZRStoreInfoTableViewFooterView;
    container->setContent(footerView());
    return container;
}

void MZRStoreInfoTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // The row is deselected at once, so that no selection stays behind; the subclass hook then
    // gets the row's object.
    tableView.deselectRowAtIndexPath(indexPath, true);
    didSelectStoreInfo(dataSource()->objectForIndexPath(indexPath));
}
