/*
 * Lets the user pick a store, from a list of stores, from the regions of the tenant's country, or
 * by searching. Normal rows and search results live in two data sources; m_currentDataSource
 * points to the one the table shows, so answers can fill the other one unseen. With a region set,
 * the same class lists just that region's stores, and choosing a region pushes such a picker. A
 * chosen store goes to the delegate, after which the picker is dismissed. Search answers are
 * matched against m_searchNumber, which rises whenever older answers must no longer count.
 */
#include "MZRStoreSelectionTableViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "MZRAppearance.h"
#include "MZRBackendService.h"
#include "MZRFormSheetViewController.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"
#include "MZROptionsBarButtonItem.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRStoreLocatorLoadError.h"
#include "MZRStoreRegionInfo.h"
#include "MZRStoreRegionTableViewCell.h"
#include "MZRStoreSelectionDataSource.h"
#include "MZRStoreSelectionSectionHeaderView.h"
#include "MZRStoreSelectionTableViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

const QString kStoreCellIdentifier = QStringLiteral("MZRStoreSelectionTableViewCell");
const QString kRegionCellIdentifier = QStringLiteral("MZRStoreRegionTableViewCell");
constexpr double kStoreRowHeight = 75.0;
constexpr double kOtherRowHeight = 44.0;
constexpr double kHeaderHeight = 25.0;
// Used for headers and footers that should take no visible room.
constexpr double kNoHeight = 0.01;
constexpr double kSearchBarHeight = 44.0;

std::unique_ptr<MZRStoreSelectionDataSource> makeDataSource(const std::shared_ptr<MZRShopArticle>& article)
{
    auto dataSource = std::make_unique<MZRStoreSelectionDataSource>(article);
    // Identifiers are matched to sections by position: stores first, regions second. The two empty
    // sections give both a place before anything has loaded.
    dataSource->setCellReuseIdentifierForSections({kStoreCellIdentifier, kRegionCellIdentifier});
    dataSource->setDisplayData({QVariant(QVariantList()), QVariant(QVariantList())});
    return dataSource;
}

QVariantList rowsOf(const MZRStoreInfoTableViewController::Stores& stores)
{
    // Each row holds the shared pointer itself, the type that the data source, the cell and
    // didSelectStoreInfo look for when they unpack it.
    QVariantList rows;
    for (const auto& store : stores)
        rows << QVariant::fromValue(store);
    return rows;
}

} // namespace

// The data sources are built from the member because the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so m_referenceArticle must be
// declared before both data sources, and m_storeSelectionDataSource before m_currentDataSource.
MZRStoreSelectionTableViewController::MZRStoreSelectionTableViewController(TableView::Style style,
                                                                           std::shared_ptr<MZRShopArticle> referenceArticle,
                                                                           QObject* parent)
    : MZRStoreInfoGeoLocationTableViewController(style, parent)
    , m_referenceArticle(std::move(referenceArticle))
    , m_storeSelectionDataSource(makeDataSource(m_referenceArticle))
    , m_searchDataSource(makeDataSource(m_referenceArticle))
    , m_currentDataSource(m_storeSelectionDataSource.get())
{
}

MZRStoreSelectionTableViewController::~MZRStoreSelectionTableViewController()
{
    // The field reports to this screen through its delegate, so the link is cut in case the field
    // lives longer.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
    // The table may outlive this screen by a turn; it must not ask the data sources that go now.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

// Opens the picker in a sheet and returns it, or null when the sheet could not be shown. The
// delegate is set before presenting, so no choice can be made without it.
MZRStoreSelectionTableViewController* MZRStoreSelectionTableViewController::presentForArticle(
    platform::ui::ViewController& presenting, const std::shared_ptr<MZRShopArticle>& article,
    MZRStoreSelectionTableViewControllerDelegate* delegate)
{
    auto* picker = new MZRStoreSelectionTableViewController(TableView::Style::Grouped, article);
    picker->setDelegate(delegate);
    // Phone and tablet alike name the article: an empty bar would leave the sheet unexplained.
    picker->setTitle(article ? article->titel() : platform::localizedString(QStringLiteral("store_selector_title")));
    auto* sheet = new MZRFormSheetViewController(picker);
    presenting.presentViewController(sheet);
    // A screen that presents something already refuses the sheet, which nothing would own.
    if (presenting.presentedViewController() != sheet) {
        delete sheet;
        // The picker was handed to the deleted sheet, so the caller gets no pointer to it.
        return nullptr;
    }
    return picker;
}

void MZRStoreSelectionTableViewController::setDelegate(MZRStoreSelectionTableViewControllerDelegate* delegate)
{
    // The inherited delegate is set along with this one; setting only one would leave the two out
    // of step.
    m_delegate = delegate;
    setControllerDelegate(delegate);
}

MZRTableViewDataSource* MZRStoreSelectionTableViewController::tableDataSource()
{
    // Answers with the source of the current mode, so inherited code that asks for it follows a
    // switch to search and back.
    return m_currentDataSource;
}

void MZRStoreSelectionTableViewController::viewDidLoad()
{
    MZRStoreInfoGeoLocationTableViewController::viewDidLoad();
    setNumberOfStoresToLoad(3);
    setNumberOfLoadMoreStores(5);
    TableView* table = tableView();
    table->registerCellClass<MZRStoreSelectionTableViewCell>(kStoreCellIdentifier);
    table->registerCellClass<MZRStoreRegionTableViewCell>(kRegionCellIdentifier);
    table->setRowHeight(kStoreRowHeight);
    setHasLegendInFooter(m_referenceArticle != nullptr);
    // A region's stores come from a single request that carries no count, so there is nothing
    // further to ask for.
    if (m_regionInfo)
        setHasLoadMoreButtonInFooter(false);
}

void MZRStoreSelectionTableViewController::viewWillAppear(bool animated)
{
    MZRStoreInfoGeoLocationTableViewController::viewWillAppear(animated);
    // Each appearance in normal mode makes a new field. During a search that would replace the
    // field in use and lose its text, and a region picker has no field at all.
    if (!m_isSearchResultsController && !m_regionInfo)
        setupHeader();
}

void MZRStoreSelectionTableViewController::setupHeader()
{
    // The search feature may supply its own kind of field through the hook; without it a plain one
    // is used.
    platform::ui::SearchBar* bar = MZRSearchHooks::shared().makeSearchBar ? MZRSearchHooks::shared().makeSearchBar()
                                                                           : new platform::ui::SearchBar;
    bar->setDelegate(this);
    bar->setTintColor(MZRAppearance::sharedInstance().globalTintColor());
    bar->setFrame(QRectF(0, 0, tableView()->bounds().width(), kSearchBarHeight));
    bar->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    // The earlier field must stop reporting here before the member moves on to the new one, since
    // the destructor only cuts the link of the last.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
    m_searchBar = bar;
    // The tenant-aware field of the search feature says this itself when it enters a window.
    searchBarSelectedMandantChanged(*bar, MZRMandant::applicationMandant());
    tableView()->setTableHeaderView(bar);
}

// --- loading

void MZRStoreSelectionTableViewController::showRegionLoadFailure(const platform::Error& error)
{
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (!alerts)
        return;
    // Old alerts go before the error is looked at, so a retry that succeeds also clears the
    // message of the failed attempt.
    alerts->removeAllFloatingAlerts();
    if (!error)
        return;
    // As the locator's own region list says it: an empty region would look like one without stores.
    QPointer<MZRStoreSelectionTableViewController> weakSelf(this);
    // The retry button can outlast this screen, hence the guarded pointer.
    alerts->pushFloatingAlert(mzr_storeLocatorLoadErrorAlert(error, [weakSelf] {
        if (weakSelf)
            weakSelf->reloadData();
    }));
}

// Sends the requests for the current mode and refreshes the table as answers come in. A region
// picker asks for its region's stores; otherwise regions and stores are asked for separately and
// each fills its own section, so they may arrive in either order.
void MZRStoreSelectionTableViewController::reloadData()
{
    if (m_regionInfo) {
        QPointer<MZRStoreSelectionTableViewController> weakSelf(this);
        MZRBackendService::storesInRegionWithId(m_regionInfo->regionIdText(),
                                                [weakSelf](const Stores& stores, const platform::Error& error) {
                                                    if (!weakSelf)
                                                        return;
                                                    // After a failure the rows from an earlier load
                                                    // stay; the table is refreshed and the hook called
                                                    // in both cases.
                                                    if (!error)
                                                        weakSelf->didLoadStoreInfos(stores);
                                                    // The class name matters: a plain reloadData() would
                                                    // run this override again and send another request
                                                    // for each answer.
                                                    weakSelf->MZRBaseTableViewController::reloadData();
                                                    weakSelf->didFinishLoadingRegionStores();
                                                    weakSelf->showRegionLoadFailure(error);
                                                });
        // Refreshes the table without waiting for the answer.
        MZRBaseTableViewController::reloadData();
        return;
    }
    QPointer<MZRStoreSelectionTableViewController> weakSelf(this);
    MZRBackendService::numberOfStoresByRegionWithCompletion(
        [weakSelf](const std::vector<std::shared_ptr<MZRStoreRegionInfo>>& regions, const platform::Error& error) {
            // A failed region request is passed over in silence and leaves the region rows as they
            // are.
            if (!weakSelf || error)
                return;
            weakSelf->didLoadRegions(regions);
            weakSelf->MZRBaseTableViewController::reloadData();
        });
    // The inherited version takes care of the stores.
    MZRStoreInfoGeoLocationTableViewController::reloadData();
}

void MZRStoreSelectionTableViewController::didLoadRegions(const std::vector<std::shared_ptr<MZRStoreRegionInfo>>& regions)
{
    // Keeps the regions of the tenant's country, in the order received: with country "AT", the
    // regions AT, DE, AT leave two rows. Without a tenant the country is empty, and only regions
    // that name no country pass.
    const auto mandant = MZRMandant::applicationMandant();
    const QString country = mandant ? mandant->country() : QString();
    QVariantList rows;
    for (const auto& region : regions)
        if (region && region->countryIdentifier() == country)
            rows << QVariant::fromValue(region);
    // Regions belong to the normal mode, whichever mode shows when they arrive.
    m_storeSelectionDataSource->setRowsOfSection(RegionsSection, rows);
}

void MZRStoreSelectionTableViewController::didLoadStoreInfos(const Stores& stores)
{
    // Goes to the normal rows even during a search, so the answer is there when the search ends.
    // The false asks for the main store at the top, whatever mode is showing.
    setStoresOfDataSource(*m_storeSelectionDataSource, stores, false);
}

// Puts the main store at the top without listing it twice. In normal mode with main store M, the
// answer A, M, B becomes M, A, B, and A, B becomes M, A, B too; a region picker leaves A, B alone.
// Search results keep the order they came in.
MZRStoreInfoTableViewController::Stores MZRStoreSelectionTableViewController::storesWithMainStoreFirst(const Stores& stores,
                                                                                                    bool searchResults) const
{
    Stores shown = stores;
    const auto mainStore = MZRStoreInfo::mainStore();
    if (!searchResults && mainStore) {
        const auto isMain = [&](const std::shared_ptr<MZRStoreInfo>& store) { return store && store->isSameStore(*mainStore); };
        const bool answered = std::any_of(stores.begin(), stores.end(), isMain);
        // A region picker lists only its region's stores: the main store goes first only
        // when it is one of them.
        if (!m_regionInfo || answered) {
            // All matches are removed before the insertion, which keeps the store from appearing
            // twice. The object inserted is the remembered main store, not the one from the
            // answer.
            shown.erase(std::remove_if(shown.begin(), shown.end(), isMain), shown.end());
            shown.insert(shown.begin(), mainStore);
        }
    }
    return shown;
}

MZRStoreInfoTableViewController::Stores MZRStoreSelectionTableViewController::processDisplayData(const Stores& stores) const
{
    return storesWithMainStoreFirst(stores, m_isSearchResultsController);
}

void MZRStoreSelectionTableViewController::setStoresOfDataSource(MZRStoreSelectionDataSource& dataSource,
                                                                 const Stores& stores, bool searchResults)
{
    // Data source and kind of list are passed in rather than read from the current mode, because
    // an answer may belong to the mode that is not showing.
    dataSource.setRowsOfSection(StoresSection, rowsOf(storesWithMainStoreFirst(stores, searchResults)));
}

void MZRStoreSelectionTableViewController::didFinishLoading(const Stores& stores, const platform::Error& error)
{
    // Runs first, since what it may show is taken back below while a search is on.
    MZRStoreInfoGeoLocationTableViewController::didFinishLoading(stores, error);
    if (!m_isSearchResultsController)
        return;
    // The nearby stores went into the normal mode's rows; the search shows neither its
    // failure nor its load-more button.
    hideErrorAlert();
    setHasLoadMoreButtonInFooter(false);
}

// Looks at the normal rows even during a search. Outside a region picker both sections must have
// rows: stores without regions, or regions without stores, do not yet count as data.
bool MZRStoreSelectionTableViewController::hasData() const
{
    const MZRStoreSelectionDataSource& dataSource = *m_storeSelectionDataSource;
    if (m_regionInfo)
        return dataSource.numberOfRowsOfSection(StoresSection) > 0;
    return dataSource.numberOfRowsOfSection(StoresSection) > 0 && dataSource.numberOfRowsOfSection(RegionsSection) > 0;
}

// --- choosing

void MZRStoreSelectionTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The index path refers to the rows on screen, so it must be looked up in the current data
    // source and not in the normal one.
    didSelectStoreInfo(m_currentDataSource->objectForIndexPath(indexPath));
}

void MZRStoreSelectionTableViewController::didSelectStoreInfo(const QVariant& object)
{
    if (const auto store = object.value<std::shared_ptr<MZRStoreInfo>>()) {
        // The delegate may close or delete this picker while handling the choice; the guarded
        // pointer tells whether there is still something to dismiss.
        QPointer<MZRStoreSelectionTableViewController> self(this);
        if (m_delegate)
            m_delegate->didSelectStore(*this, store);
        if (self)
            dismissPicker();
        return;
    }
    // A region does not end the picking, it leads one level deeper. An object that is neither
    // store nor region does nothing.
    if (const auto region = object.value<std::shared_ptr<MZRStoreRegionInfo>>())
        pushStoreSelectorWithRegion(region);
}

void MZRStoreSelectionTableViewController::dismissPicker()
{
    // The sheet that holds the picker goes, with whatever the picker presents meanwhile.
    if (platform::ui::ViewController* presenting = presentingViewController())
        presenting->dismissViewController();
}

void MZRStoreSelectionTableViewController::pushStoreSelectorWithRegion(const std::shared_ptr<MZRStoreRegionInfo>& region)
{
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation || !region)
        return;
    // The next picker gets the same style, article and delegate, so a store chosen there is
    // reported just as from here, only with that picker as the sender.
    auto* picker = new MZRStoreSelectionTableViewController(tableView()->style(), m_referenceArticle);
    picker->setDelegate(m_delegate);
    // Must come before the push: viewDidLoad, viewWillAppear and reloadData all choose their
    // behaviour by whether a region is set.
    picker->setRegionInfo(region);
    picker->setTitle(region->name());
    picker->setHasLoadMoreButtonInFooter(false);
    // The pushed screen gets a button of its own with the same action, so the sheet can be closed
    // from there too. A button made from a system item is copied as such, any other by its title.
    if (platform::ui::BarButtonItem* close = navigationItem()->rightBarButtonItem()) {
        platform::ui::BarButtonItem* copy = close->systemItem()
                                                ? new MZROptionsBarButtonItem(*close->systemItem(), close->action())
                                                : new platform::ui::BarButtonItem(close->title(), close->action());
        picker->navigationItem()->setRightBarButtonItem(copy);
    }
    navigation->pushViewController(picker, true);
}

// --- table

qsizetype MZRStoreSelectionTableViewController::rowsInSection(qsizetype section) const
{
    return m_currentDataSource->numberOfRowsOfSection(section);
}

bool MZRStoreSelectionTableViewController::displaysSectionHeaders() const
{
    // The display data holds sections, so it is not empty even when no section has rows; callers
    // check rowsInSection as well.
    return m_referenceArticle && !m_currentDataSource->displayData().isEmpty();
}

std::optional<double> MZRStoreSelectionTableViewController::heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Store rows use the height set in viewDidLoad, 75; region rows are a single line and get 44.
    return indexPath.section() == StoresSection ? tableView.rowHeight() : kOtherRowHeight;
}

std::optional<double> MZRStoreSelectionTableViewController::heightForHeaderInSection(TableView&, qsizetype section)
{
    // Needs both the article and at least one row, so an empty section leaves no blank band: 25
    // with rows, 0.01 without.
    return displaysSectionHeaders() && rowsInSection(section) > 0 ? kHeaderHeight : kNoHeight;
}

platform::ui::View* MZRStoreSelectionTableViewController::viewForHeaderInSection(TableView&, qsizetype section)
{
    if (!displaysSectionHeaders())
        return nullptr;
    // A new header comes with default texts of its own. Both are overwritten below, with empty
    // texts where no case applies, so that an empty section shows none.
    auto* header = new MZRStoreSelectionSectionHeaderView;
    QString title;
    QString amount;
    if (rowsInSection(section) > 0) {
        const QString stock = platform::localizedString(QStringLiteral("store_selector_stock"));
        // The search is tested first because its results are not bound to the section titles of
        // the normal list.
        if (m_isSearchResultsController) {
            title = platform::localizedString(QStringLiteral("store_selector_found_stores"));
            amount = stock;
        } else if (m_regionInfo) {
            title = mzr_localizedStringWithFormat(QStringLiteral("store_selector_stores_in"), m_regionInfo->name());
            amount = stock;
        } else if (section == StoresSection) {
            title = platform::localizedString(QStringLiteral("store_selector_store"));
        } else {
            // Without a tenant the sentence is still built, with an empty country name.
            const auto mandant = MZRMandant::applicationMandant();
            title = mzr_localizedStringWithFormat(QStringLiteral("store_selector_all_stores_in"),
                                                  mandant ? mandant->countryName() : QString());
        }
    }
    header->storeInfoHeaderLabel()->setText(title);
    header->amountLabel()->setText(amount);
    return header;
}

std::optional<double> MZRStoreSelectionTableViewController::heightForFooterInSection(TableView& tableView, qsizetype section)
{
    // Matches viewForFooterInSection: a section without rows gets neither height nor view. For the
    // others the inherited footer decides.
    if (rowsInSection(section) == 0)
        return kNoHeight;
    return MZRStoreInfoGeoLocationTableViewController::heightForFooterInSection(tableView, section);
}

platform::ui::View* MZRStoreSelectionTableViewController::viewForFooterInSection(TableView& tableView, qsizetype section)
{
    if (rowsInSection(section) == 0)
        return nullptr;
    return MZRStoreInfoGeoLocationTableViewController::viewForFooterInSection(tableView, section);
}

// --- search

void MZRStoreSelectionTableViewController::useDataSource(MZRStoreSelectionDataSource* dataSource)
{
    // Set before the table is told, so that tableDataSource() already gives the new source if it
    // is asked during the switch. Without a loaded view there is no table to tell yet.
    m_currentDataSource = dataSource;
    if (isViewLoaded())
        tableView()->setDataSource(dataSource);
}

bool MZRStoreSelectionTableViewController::searchBarShouldBeginEditing(platform::ui::SearchBar&)
{
    // Search mode begins as soon as the field is tapped, before a term exists, so the list is
    // empty at first.
    startSearching();
    return true;
}

void MZRStoreSelectionTableViewController::startSearching()
{
    // Reached from both the tap into the field and the search button; the second call must not
    // clear results or replace the cancel button.
    if (m_isSearchResultsController)
        return;
    QPointer<MZRStoreSelectionTableViewController> weakSelf(this);
    auto* cancel = new platform::ui::BarButtonItem(platform::localizedString(QStringLiteral("generic_button_title_cancel")),
                                                   [weakSelf] {
                                                       if (weakSelf)
                                                           weakSelf->cancelSearch();
                                                   });
    cancel->setTintColor(gvk_colorWithName(QStringLiteral("CEm")));
    navigationItem()->setLeftBarButtonItem(cancel);
    m_isSearchResultsController = true;
    // Makes answers to searches from an earlier search mode count as outdated.
    ++m_searchNumber;
    // The search source is kept between searches, so results of the previous one are removed
    // before it is shown.
    m_searchDataSource->setDisplayData({QVariant(QVariantList()), QVariant(QVariantList())});
    useDataSource(m_searchDataSource.get());
    setHasLoadMoreButtonInFooter(false);
    // Only refreshes the table; the override would send the region and store requests again.
    MZRBaseTableViewController::reloadData();
}

void MZRStoreSelectionTableViewController::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar)
{
    searchBar.resignFirstResponder();
    if (!m_isSearchResultsController)
        startSearching();
    // Taken after startSearching, which raises the number too. From 4, entering search mode gives
    // 5 and this search 6; its answer is used only while the member is still 6.
    const quint64 searchNumber = ++m_searchNumber;
    QPointer<MZRStoreSelectionTableViewController> weakSelf(this);
    MZRBackendService::storeSearchRequestWithSearchTerm(
        searchBar.text(), [weakSelf, searchNumber](const Stores& stores, const platform::Error& error) {
            // A newer search, an emptied field or the end of the search mode came since.
            if (!weakSelf || searchNumber != weakSelf->m_searchNumber)
                return;
            // A failed search leaves no older search's stores under the new term.
            weakSelf->setStoresOfDataSource(*weakSelf->m_searchDataSource, error ? Stores() : stores, true);
            // The inherited version again, as the results are already in place and nothing needs
            // loading.
            weakSelf->MZRBaseTableViewController::reloadData();
        });
}

void MZRStoreSelectionTableViewController::searchBarTextDidChange(platform::ui::SearchBar&, const QString& text)
{
    // Typing alone sends nothing; a search waits for the search button. Only a field emptied
    // during search mode is handled here.
    if (!text.isEmpty() || !m_isSearchResultsController)
        return;
    // An answer still on its way must not fill the list below an empty field. Search mode itself
    // stays on.
    ++m_searchNumber;
    m_searchDataSource->setDisplayData({QVariant(QVariantList()), QVariant(QVariantList())});
    MZRBaseTableViewController::reloadData();
}

void MZRStoreSelectionTableViewController::searchBarSelectedMandantChanged(platform::ui::SearchBar& searchBar,
                                                                           const std::shared_ptr<MZRMandant>& mandant)
{
    const QString placeholder = platform::localizedString(QStringLiteral("store_locator_regions_search_placeholder"));
    // The country is added in brackets: "Find a store" with Austria becomes "Find a store
    // (Austria)". Only the bracket part goes through arg, so a percent sign in the translated text
    // is left alone.
    searchBar.setPlaceholder(mandant ? placeholder + QStringLiteral(" (%1)").arg(mandant->countryName()) : placeholder);
}

void MZRStoreSelectionTableViewController::searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar)
{
    // The field's own cancel button ends up in the same place as the one in the navigation bar,
    // which calls cancelSearch.
    searchBar.resignFirstResponder();
    endSearching();
}

void MZRStoreSelectionTableViewController::cancelSearch()
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    endSearching();
}

void MZRStoreSelectionTableViewController::endSearching()
{
    // Cancelling outside a search does nothing, which spares a needless reload.
    if (!m_isSearchResultsController)
        return;
    navigationItem()->setLeftBarButtonItem(nullptr);
    if (m_searchBar)
        m_searchBar->setText(QString());
    m_isSearchResultsController = false;
    // Answers to the search just left are dropped from here on.
    ++m_searchNumber;
    useDataSource(m_storeSelectionDataSource.get());
    // Undoes what startSearching hid. A region picker is given no search field by setupHeader, so
    // its missing button is not brought back this way.
    setHasLoadMoreButtonInFooter(true);
    hideFooterActivityIndicator();
    // The full reload, unlike on entering the search: the normal rows show at once and are then
    // fetched anew.
    reloadData();
}
