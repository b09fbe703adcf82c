#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseTableViewControllerDelegate.h"
#include "MZRNavigationBarItems.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"

#include <QPointer>

#include <memory>

class MZRMandant;
class MZRShopArticle;
class MZRStoreRegionInfo;
class MZRStoreSelectionDataSource;
class MZRStoreSelectionTableViewController;

namespace platform::ui {
class SearchBar;
}

// Hears which store the user chose in a store picker.
class MZRStoreSelectionTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    virtual void didSelectStore(MZRStoreSelectionTableViewController& controller,
                                const std::shared_ptr<MZRStoreInfo>& store) = 0;
};

// The store picker: the main store and the nearest stores, then the regions of the
// tenant's country (each opening a picker of its stores), and a store search on top. With
// a reference article every store row shows the article's availability there. Choosing a
// store tells the delegate and closes the picker.
class MZRStoreSelectionTableViewController : public MZRStoreInfoGeoLocationTableViewController,
                                             public MZRSearchBarDelegate,
                                             public MZRNavigationBarItemsMask {
    Q_OBJECT

public:
    enum Section : qsizetype { StoresSection = 0, RegionsSection = 1 };

    explicit MZRStoreSelectionTableViewController(platform::ui::TableView::Style style,
                                                  std::shared_ptr<MZRShopArticle> referenceArticle,
                                                  QObject* parent = nullptr);
    ~MZRStoreSelectionTableViewController() override;

    // Presents a picker for the article (none: a plain store choice, titled as such and
    // without legend) in a form sheet on `presenting`, as the article page and the wish
    // list open it. The delegate is not owned and must outlive the picker or be cleared.
    static MZRStoreSelectionTableViewController* presentForArticle(platform::ui::ViewController& presenting,
                                                                   const std::shared_ptr<MZRShopArticle>& article,
                                                                   MZRStoreSelectionTableViewControllerDelegate* delegate);

    MZRStoreSelectionTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRStoreSelectionTableViewControllerDelegate* delegate);

    const std::shared_ptr<MZRShopArticle>& referenceArticle() const { return m_referenceArticle; }
    const std::shared_ptr<MZRStoreRegionInfo>& regionInfo() const { return m_regionInfo; }
    // Set before the view loads: a picker of this region's stores.
    void setRegionInfo(const std::shared_ptr<MZRStoreRegionInfo>& region) { m_regionInfo = region; }
    platform::ui::SearchBar* searchBar() const { return m_searchBar; }
    bool isSearchResultsController() const { return m_isSearchResultsController; }
    MZRStoreSelectionDataSource* storeSelectionDataSource() const { return m_storeSelectionDataSource.get(); }
    MZRStoreSelectionDataSource* searchDataSource() const { return m_searchDataSource.get(); }
    // The data source of the mode shown: one of the two above.
    MZRStoreSelectionDataSource* currentDataSource() const { return m_currentDataSource; }
    MZRTableViewDataSource* tableDataSource() override;

    void reloadData() override;
    bool hasData() const override;
    // Stores of the normal mode (nearby, or the region's); the main store goes first.
    void didLoadStoreInfos(const Stores& stores) override;
    void didLoadRegions(const std::vector<std::shared_ptr<MZRStoreRegionInfo>>& regions);
    // The main store first, once, outside search mode; in a region picker only when the
    // answer holds it.
    Stores processDisplayData(const Stores& stores) const;
    void didSelectStoreInfo(const QVariant& object) override;
    void pushStoreSelectorWithRegion(const std::shared_ptr<MZRStoreRegionInfo>& region);
    bool displaysSectionHeaders() const;

    void setupHeader();
    void startSearching();
    void endSearching();
    void cancelSearch();

    // The search field.
    bool searchBarShouldBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text) override;
    void searchBarSelectedMandantChanged(platform::ui::SearchBar& searchBar,
                                         const std::shared_ptr<MZRMandant>& mandant) override;
    void searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar) override;

    // The right bar item stays free for the form sheet's close button.
    quint32 mzr_navigationBarItems() const override { return 0; }

    void viewWillAppear(bool animated) override;

    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void didFinishLoading(const Stores& stores, const platform::Error& error) override;
    // After a region picker's stores arrived (or did not).
    virtual void didFinishLoadingRegionStores() {}
    // The load error's alert with its retry, or none after a load that came.
    void showRegionLoadFailure(const platform::Error& error);

private:
    Stores storesWithMainStoreFirst(const Stores& stores, bool searchResults) const;
    void setStoresOfDataSource(MZRStoreSelectionDataSource& dataSource, const Stores& stores, bool searchResults);
    void useDataSource(MZRStoreSelectionDataSource* dataSource);
    qsizetype rowsInSection(qsizetype section) const;
    void dismissPicker();

    MZRStoreSelectionTableViewControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRShopArticle> m_referenceArticle;
    std::shared_ptr<MZRStoreRegionInfo> m_regionInfo;
    QPointer<platform::ui::SearchBar> m_searchBar;
    bool m_isSearchResultsController = false;
    std::unique_ptr<MZRStoreSelectionDataSource> m_storeSelectionDataSource;
    std::unique_ptr<MZRStoreSelectionDataSource> m_searchDataSource;
    MZRStoreSelectionDataSource* m_currentDataSource = nullptr;
    // Answers of an older search, or of one made before the search mode changed, are dropped.
    quint64 m_searchNumber = 0;
};
