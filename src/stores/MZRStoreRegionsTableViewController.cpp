/*
 * Shows the regions grouped by country, with a store search above them. Each appearance calls
 * reloadData, which asks the backend, groups the answer by country code and hands titles and rows
 * to the nested data source before the table is reloaded. Typing in the field only uncovers the
 * results list; the request goes out when the search button is pressed. m_loadNumber and
 * m_searchNumber tell the current answer from an outdated one.
 */
#include "MZRStoreRegionsTableViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendService.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRMandant.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoTableViewController.h"
#include "MZRStoreLocatorLoadError.h"
#include "MZRStoreLocatorRegionTableHeaderView.h"
#include "MZRStoreRegionInfo.h"
#include "MZRStoreRegionTableViewCell.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

// The data source and the table's registration both take the identifier from here, as they must
// name the same one.
QString cellIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRStoreRegionTableViewCell>();
}

} // namespace

MZRStoreRegionsTableViewController::MZRStoreRegionsTableViewController(TableView::Style style, QObject* parent)
    : MZRBaseTableViewController(style, parent)
{
    setTitle(platform::localizedString(QStringLiteral("store_locator_regions_title")));
}

MZRStoreRegionsTableViewController::~MZRStoreRegionsTableViewController()
{
    // The observers capture this as a bare pointer, so they must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    QObject::disconnect(m_activation);
    // The bar holds this controller as its delegate. There is no bar if the view never loaded.
    if (platform::ui::SearchBar* bar = searchBar())
        bar->setDelegate(nullptr);
}

QString MZRStoreRegionsTableViewController::titleForCountryCode(const QString& countryCode)
{
    // In the app's language, like the texts around it, not the machine's.
    const QString name = platform::countryName(countryCode, platform::appLanguage());
    // A code without a known name serves as its own title.
    return name.isEmpty() ? countryCode : name;
}

MZRStoreRegionsTableViewController::Sections MZRStoreRegionsTableViewController::sectionsForRegions(const Regions& regions)
{
    // Keyed by code: two codes with one name stay two sections.
    QStringList codes;
    // A QHash has no fixed order, so codes keeps the countries in the order they first appear.
    // Regions coded DE, AT, DE give the sections DE with two rows and AT with one.
    QHash<QString, QVariantList> rowsByCode;
    for (const auto& region : regions) {
        // Null entries are dropped here, as the next step dereferences the region.
        if (!region)
            continue;
        const QString code = region->countryIdentifier();
        if (!rowsByCode.contains(code))
            codes << code;
        rowsByCode[code] << QVariant::fromValue(region);
    }
    // Titles and rows are filled in the same loop, so an index means the same section in both.
    Sections sections;
    for (const QString& code : std::as_const(codes)) {
        sections.titles << titleForCountryCode(code);
        sections.rows << rowsByCode.value(code);
    }
    return sections;
}

MZRNestedArrayTableViewDataSource* MZRStoreRegionsTableViewController::dataSource()
{
    // Made on first use, so it can be asked for before the view has loaded.
    if (!m_dataSource) {
        m_dataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
        m_dataSource->setCellReuseIdentifier(cellIdentifier());
    }
    return m_dataSource.get();
}

MZRTableViewDataSource* MZRStoreRegionsTableViewController::tableDataSource()
{
    return dataSource();
}

platform::ui::SearchBar* MZRStoreRegionsTableViewController::searchBar() const
{
    // Null until viewDidLoad; callers that can run earlier have to check.
    return m_searchController ? m_searchController->searchBar() : nullptr;
}

void MZRStoreRegionsTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    TableView* table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setScrollsToTop(true);

    m_searchResults = new MZRStoreInfoTableViewController(TableView::Style::Plain);
    m_searchController = new platform::ui::SearchController(m_searchResults, this);
    platform::ui::SearchBar* bar = m_searchController->searchBar();
    bar->setDelegate(this);
    // The white field needs a band to stand on above white rows.
    bar->setBackgroundColor(platform::ui::Color::fromWhite(0.9f));
    bar->setFrame(QRectF(0, 0, table->bounds().width(), 44));
    table->setTableHeaderView(bar);

    table->registerCellClass<MZRStoreRegionTableViewCell>(cellIdentifier());
    // The notification observed below reports later changes only, so the current mandant is
    // applied once here.
    setSearchbarPlaceholderWithMandant(MZRMandant::applicationMandant());

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, MZRMainStoreChangeNotification, [this](const platform::Notification&) { storeToggleButtonPressed(); });
    center.addObserver(this, MZRApplicationMandantChangedNotification,
                       [this](const platform::Notification& notification) { appMandantDidChange(notification); });
    m_activation = QObject::connect(&platform::ui::ApplicationLifecycle::shared(),
                                    &platform::ui::ApplicationLifecycle::didBecomeActive, this, [this] { didBecomeActive(); });
}

void MZRStoreRegionsTableViewController::viewWillAppear(bool animated)
{
    MZRBaseTableViewController::viewWillAppear(animated);
    reloadData();
}

void MZRStoreRegionsTableViewController::viewDidLayoutSubviews()
{
    MZRBaseTableViewController::viewDidLayoutSubviews();
    TableView* table = tableView();
    // A hidden field keeps the zero height from setSearchBarShown; resizing it here would bring
    // its 44 points back.
    if (platform::ui::SearchBar* bar = searchBar(); bar && m_searchBarShown)
        bar->setFrame(QRectF(0, 0, table->bounds().width(), 44));
    // The results lie over the rows, below the field.
    const QRectF visible = table->bounds();
    // With bounds from 0 to 600 and a field ending at 44, the results start at 44 and are 556
    // high. With bounds from 100 to 700 the field is out of sight, so they start at 100 and are
    // 600 high.
    const double top = std::max(visible.top(), searchBar() ? searchBar()->frame().bottom() : 0.0);
    m_searchController->setResultsFrame(QRectF(0, top, visible.width(), std::max(0.0, visible.bottom() - top)));
}

QList<platform::ui::ViewController*> MZRStoreRegionsTableViewController::shownChildViewControllers() const
{
    if (m_searchController && m_searchController->isActive())
        return {m_searchResults};
    return {};
}

// A failed load hides the field and stops scrolling; the next successful one brings both back.
// Needs the loaded view, since the bar is used unchecked.
void MZRStoreRegionsTableViewController::setSearchBarShown(bool shown)
{
    m_searchBarShown = shown;
    platform::ui::SearchBar* bar = searchBar();
    TableView* table = tableView();
    bar->setHidden(!shown);
    bar->setFrame(QRectF(0, 0, table->bounds().width(), shown ? 44 : 0));
    // Handed to the table again after the frame has changed, as the header's height switches
    // between 44 and 0.
    table->setTableHeaderView(bar);
    // The same rule as in searchBarTextDidChange: rows scroll only with the field shown and no
    // search active.
    table->setScrollEnabled(shown && !m_searchController->isActive());
}

void MZRStoreRegionsTableViewController::reloadData()
{
    mzr_showActivityIndicator(*this);
    // An alert left by an earlier failure goes before the new attempt.
    if (auto* alerts = floatingAlertsViewController())
        alerts->removeAllFloatingAlerts();
    // Keeps didBecomeActive from starting a second request while this one runs.
    m_loading = true;
    // If load 2 starts before load 1 has answered, answer 1 finds the number at 2 and returns
    // early, so the activity indicator stays until answer 2.
    const quint64 number = ++m_loadNumber;
    QPointer<MZRStoreRegionsTableViewController> weakSelf(this);
    MZRBackendService::numberOfStoresByRegionWithCompletion([weakSelf, number](const Regions& regions, const platform::Error& error) {
        // Every appearance loads again: only the latest load's answer shows and ends the loading.
        if (!weakSelf || weakSelf->m_loadNumber != number)
            return;
        MZRStoreRegionsTableViewController* self = weakSelf.data();
        self->m_loading = false;
        mzr_hideActivityIndicator(*self);
        if (!error) {
            self->setSearchBarShown(true);
            const Sections sections = sectionsForRegions(regions);
            QVariantList rows;
            // Wrapped so that each section stays one entry. Appending the bare list would join its
            // rows to the outer one: sections of two and one rows would give three entries, not
            // two.
            for (const QVariantList& section : sections.rows)
                rows << QVariant(section);
            self->dataSource()->setTitlesForSections(sections.titles);
            self->dataSource()->setDisplayData(rows);
            // The base's reload is named on purpose: this class's own reloadData would send
            // another request.
            self->MZRBaseTableViewController::reloadData();
            self->didFinishLoadingRegions(true);
            return;
        }
        self->setSearchBarShown(false);
        // The emptied list also lets didBecomeActive ask again by itself, besides the alert's
        // retry.
        self->dataSource()->setTitlesForSections({});
        self->dataSource()->setDisplayData({});
        self->MZRBaseTableViewController::reloadData();
        if (auto* alerts = self->floatingAlertsViewController()) {
            alerts->pushFloatingAlert(mzr_storeLocatorLoadErrorAlert(error, [weakSelf] {
                if (weakSelf)
                    weakSelf->reloadData();
            }));
        }
        // A failure ends the load too, so it is reported as well; otherwise anyone waiting for the
        // end of a load would go on waiting.
        self->didFinishLoadingRegions(false);
    });
    // The previous regions stay while the request runs.
    MZRBaseTableViewController::reloadData();
}

void MZRStoreRegionsTableViewController::didBecomeActive()
{
    // A desktop activates on every focus change: only an empty list that is not loading asks again.
    if (dataSource()->displayData().isEmpty() && !m_loading)
        reloadData();
}

void MZRStoreRegionsTableViewController::storeToggleButtonPressed()
{
    // The region rows show only a name and a count, so a new main store matters to the search
    // results alone.
    if (m_searchResults)
        m_searchResults->storeToggleButtonPressed();
}

void MZRStoreRegionsTableViewController::appMandantDidChange(const platform::Notification& notification)
{
    // A missing entry, or one of another type, arrives as null and clears the placeholder.
    setSearchbarPlaceholderWithMandant(notification.userInfo.value(QStringLiteral("mandant")).value<std::shared_ptr<MZRMandant>>());
}

void MZRStoreRegionsTableViewController::setSearchbarPlaceholderWithMandant(const std::shared_ptr<MZRMandant>& mandant)
{
    platform::ui::SearchBar* bar = searchBar();
    if (!bar)
        return;
    if (!mandant) {
        bar->setPlaceholder(QString());
        return;
    }
    // With a country name of Austria, the localized text is followed by " (Austria)".
    bar->setPlaceholder(platform::localizedString(QStringLiteral("store_locator_regions_search_placeholder"))
                        + QStringLiteral(" (%1)").arg(mandant->countryName()));
}

// Sends no request: any text uncovers the results list, which keeps the last search's stores until
// a new answer comes. Also called directly with an empty text to reset the search.
void MZRStoreRegionsTableViewController::searchBarTextDidChange(platform::ui::SearchBar&, const QString& text)
{
    const bool active = !text.isEmpty();
    // A cleared field takes its term's stores along, and drops an answer still on its way:
    // typing again would show them under the new text.
    if (!active) {
        ++m_searchNumber;
        if (m_searchResults)
            m_searchResults->setStoreInfoData({});
    }
    m_searchController->setActive(active);
    TableView* table = tableView();
    // Back to the top, where the field is, before scrolling is locked below. A top inset of 20
    // gives an offset of -20.
    if (active)
        table->setContentOffset(QPointF(0, -table->contentInset().top()));
    table->setScrollEnabled(m_searchBarShown && !active);
    // The results' frame depends on the scroll position, so viewDidLayoutSubviews has to work it
    // out anew.
    table->setNeedsLayout();
}

void MZRStoreRegionsTableViewController::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar)
{
    // Clearing the field raises the same counter: if search 4 is under way and the field is
    // emptied, the counter reads 5 and answer 4 is dropped.
    const quint64 number = ++m_searchNumber;
    QPointer<MZRStoreRegionsTableViewController> weakSelf(this);
    // The term as entered; the matching is the backend's, the order too.
    MZRBackendService::storeSearchRequestWithSearchTerm(
        searchBar.text(), [weakSelf, number](const MZRStoreInfoTableViewController::Stores& stores, const platform::Error& error) {
            // A newer search decides what shows.
            if (!weakSelf || weakSelf->m_searchNumber != number || !weakSelf->m_searchResults)
                return;
            // A search's stores show from the top, not where the last term's were scrolled to.
            if (weakSelf->m_searchResults->isViewLoaded()) {
                TableView* results = weakSelf->m_searchResults->tableView();
                results->setContentOffset(QPointF(results->contentOffset().x(), -results->contentInset().top()));
            }
            // An error empties the list, so the previous term's stores do not pass for this one's.
            weakSelf->m_searchResults->setStoreInfoData(error ? MZRStoreInfoTableViewController::Stores() : stores);
            weakSelf->didFinishSearch(!error);
        });
}

void MZRStoreRegionsTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const auto region = dataSource()->objectForIndexPath(indexPath).value<std::shared_ptr<MZRStoreRegionInfo>>();
    // Done before the check below, so the row does not stay marked when nothing opens.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!region || !navigationController())
        return;
    auto* stores = new MZRStoreInfoTableViewController(TableView::Style::Plain);
    stores->setTitle(region->name());
    stores->setHasLegendInFooter(false);
    stores->setHasLoadMoreButtonInFooter(false);
    // The region's stores are requested before the push, so the load is already started when the
    // screen slides in.
    stores->reloadDataWithRegion(region);
    navigationController()->pushViewController(stores, true);
}

// Makes a new header on each call. The title comes from those reloadData gave the data source, so
// it matches the rows of the same section.
platform::ui::View* MZRStoreRegionsTableViewController::viewForHeaderInSection(TableView& tableView, qsizetype section)
{
    auto* header = new MZRStoreLocatorRegionTableHeaderView(MZRStoreLocatorRegionTableHeaderView::mzr_defaultReuseidentifier());
    header->textLabel()->setText(dataSource()->titleForHeaderInSection(tableView, section));
    return header;
}
