#pragma once

#include "MZRBaseTableViewController.h"
#include "MZRFooterViewDelegate.h"

#include "foundation/Error.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class MZRArrayTableViewDataSource;
class MZRFooterView;
class MZRStoreInfo;
class MZRStoreInfoView;
class MZRStoreRegionInfo;

// A plain list of stores, one store detail view per row, sized to its content, with a
// footer (legend, load-more button, spinner). It lists a region's stores or search
// results; the nearby list and the store picker build on it. Rows follow the main store
// while the list is on screen.
class MZRStoreInfoTableViewController : public MZRBaseTableViewController, public MZRFooterViewDelegate {
    Q_OBJECT

public:
    using Stores = std::vector<std::shared_ptr<MZRStoreInfo>>;

    explicit MZRStoreInfoTableViewController(platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
                                             QObject* parent = nullptr);
    ~MZRStoreInfoTableViewController() override;

    MZRArrayTableViewDataSource* dataSource();
    MZRTableViewDataSource* tableDataSource() override;

    void reloadDataWithRegion(const std::shared_ptr<MZRStoreRegionInfo>& region);

    const Stores& storeInfoData() const { return m_storeInfoData; }
    // An equal array (same stores in the same order) changes nothing.
    void setStoreInfoData(const Stores& stores);

    bool hasLoadMoreButtonInFooter() const { return m_hasLoadMoreButtonInFooter; }
    void setHasLoadMoreButtonInFooter(bool has);
    bool hasLegendInFooter() const { return m_hasLegendInFooter; }
    void setHasLegendInFooter(bool has);
    void showFooterActivityIndicator();
    void hideFooterActivityIndicator();
    // The current footer; made on first use.
    MZRFooterView* footerView();

    virtual void loadMore();
    virtual void didSelectStoreInfo(const QVariant& object);
    void didLoadMoreButtonInFooterView(MZRFooterView& footerView) override;
    void storeToggleButtonPressed();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    // How often rows were measured (a row is measured once per store and width).
    int rowMeasurementCount() const { return m_rowMeasurementCount; }

protected:
    void viewDidLoad() override;
    // After a region's stores arrived (or did not); for screens that wait for the content.
    virtual void didFinishLoadingRegion(const platform::Error& error) { Q_UNUSED(error); }
    // Forgets measured row heights (new stores).
    void invalidateRowHeights() { m_rowHeights.clear(); }
    void setFooterHidden(bool hidden);

private:
    std::unique_ptr<MZRArrayTableViewDataSource> m_dataSource;
    Stores m_storeInfoData;
    QPointer<MZRFooterView> m_footerView;
    bool m_footerHidden = false;
    bool m_footerSpinning = false;
    bool m_hasLoadMoreButtonInFooter = false;
    bool m_hasLegendInFooter = false;
    MZRStoreInfoView* m_measuringView = nullptr;
    QHash<QPair<const MZRStoreInfo*, int>, double> m_rowHeights;
    int m_rowMeasurementCount = 0;
};
