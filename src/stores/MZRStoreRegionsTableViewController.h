#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseTableViewController.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

class MZRMandant;
class MZRNestedArrayTableViewDataSource;
class MZRStoreInfoTableViewController;
class MZRStoreRegionInfo;

namespace platform {
struct Notification;
}
namespace platform::ui {
class SearchController;
}

// All store regions, one section per country in the order the countries first arrive,
// each region with its number of stores; a region opens its stores. The search field
// above the list searches stores by text, the results laid over the list while the field
// holds text. A failed load hides the field and offers a retry.
class MZRStoreRegionsTableViewController : public MZRBaseTableViewController, public MZRSearchBarDelegate {
    Q_OBJECT

public:
    using Regions = std::vector<std::shared_ptr<MZRStoreRegionInfo>>;
    struct Sections {
        QStringList titles;
        QList<QVariantList> rows;
    };

    explicit MZRStoreRegionsTableViewController(platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
                                                QObject* parent = nullptr);
    ~MZRStoreRegionsTableViewController() override;

    // One section per country code, in order of first appearance, the regions in the
    // server's order. Titles name the countries in the app's language; a code that names
    // no country is its own title.
    static Sections sectionsForRegions(const Regions& regions);
    static QString titleForCountryCode(const QString& countryCode);

    MZRNestedArrayTableViewDataSource* dataSource();
    MZRTableViewDataSource* tableDataSource() override;
    MZRStoreInfoTableViewController* storeInfoSearchResultsTableViewController() const { return m_searchResults; }
    platform::ui::SearchController* searchController() const { return m_searchController; }
    // Made when the view loads.
    platform::ui::SearchBar* searchBar() const;
    bool isLoading() const { return m_loading; }

    void reloadData() override;
    void didBecomeActive();
    void storeToggleButtonPressed();
    void appMandantDidChange(const platform::Notification& notification);
    void setSearchbarPlaceholderWithMandant(const std::shared_ptr<MZRMandant>& mandant);

    // MZRSearchBarDelegate
    void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;
    // After the regions arrived (or did not); for screens that wait for the content.
    virtual void didFinishLoadingRegions(bool success) { Q_UNUSED(success); }
    // After the results of the latest search are shown.
    virtual void didFinishSearch(bool success) { Q_UNUSED(success); }

private:
    void setSearchBarShown(bool shown);

    std::unique_ptr<MZRNestedArrayTableViewDataSource> m_dataSource;
    MZRStoreInfoTableViewController* m_searchResults = nullptr;
    platform::ui::SearchController* m_searchController = nullptr;
    quint64 m_searchNumber = 0;
    quint64 m_loadNumber = 0;
    bool m_loading = false;
    bool m_searchBarShown = true;
    QMetaObject::Connection m_activation;
};
