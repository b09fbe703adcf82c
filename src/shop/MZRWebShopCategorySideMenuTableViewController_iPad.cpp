/*
 * Fills the side menu from a shop category and keeps it current while the category changes.
 * Filters and sort options are copied when the view loads, and subcategories are requested from
 * the backend until a list with entries arrives. Later changes come through an observer, are
 * gathered in flags and applied together in one pass on the main queue. The open sections and the
 * pin button are read from the user settings at each appearance.
 */
#include "MZRWebShopCategorySideMenuTableViewController_iPad.h"

#include "MZRBackendService.h"
#include "MZRBootstrapSettings.h"
#include "MZRModelEnvironment.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "foundation/MainQueue.h"

MZRWebShopCategorySideMenuTableViewController_iPad::MZRWebShopCategorySideMenuTableViewController_iPad(
    const std::shared_ptr<MZRShopCategory>& category, QObject* parent)
    : MZRSideMenuTableViewController_iPad(platform::ui::TableView::Style::Plain, parent), m_category(category)
{
    if (const auto active = MZRSortOption::activeSortOptionCategory())
        m_activeSortOptionParameterValue = active->parameterValue();
}

MZRWebShopCategorySideMenuTableViewController_iPad::~MZRWebShopCategorySideMenuTableViewController_iPad()
{
    // The observer registered in viewDidLoad captures this menu by plain pointer, and the shared
    // category can live longer, so it has to be removed here.
    if (m_category)
        m_category->removeChangeObservers(this);
}

// Only the parameter value is stored; the option is looked up at each call and is null while there
// are no application settings.
std::shared_ptr<MZRSortOption> MZRWebShopCategorySideMenuTableViewController_iPad::activeSortOption() const
{
    const auto settings = MZRModelEnvironment::applicationSettings();
    return settings ? settings->sortOptionForParameterValue(m_activeSortOptionParameterValue) : nullptr;
}

void MZRWebShopCategorySideMenuTableViewController_iPad::activeSortOptionChanged(const QString& parameterValue)
{
    m_activeSortOptionParameterValue = parameterValue;
    MZRSortOption::setActiveSortOptionInCategoryWithIdentifier(parameterValue);
    // The base runs last, when both the member and the stored option already hold the new value.
    MZRSideMenuTableViewController_iPad::activeSortOptionChanged(parameterValue);
}

void MZRWebShopCategorySideMenuTableViewController_iPad::sectionHeaderViewTapped(
    MZRWebShopSideMenuTableViewSectionHeaderView& header)
{
    // The base handles the tap first; the open state saved below is read from the header after
    // that.
    MZRSideMenuTableViewController_iPad::sectionHeaderViewTapped(header);
    if (header.section() == FilterSection) {
        tableView()->reloadSections({qsizetype(FilterSection)}, platform::ui::TableView::RowAnimation::Fade);
        MZRUserSettings().setIPadSettingsSidepanelFilterOpen(header.sectionPresented());
    } else {
        MZRUserSettings().setIPadSettingsSidepanelSubcategoriesOpen(header.sectionPresented());
    }
}

void MZRWebShopCategorySideMenuTableViewController_iPad::viewDidLoad()
{
    MZRSideMenuTableViewController_iPad::viewDidLoad();
    // The panel ends above the tab bar.
    setInsetOffsets(QMarginsF(0, 0, 0, -49.0));
    if (!m_category)
        return;
    setFilters(m_category->filters());
    setSortOptions(m_category->sortOptions());

    askForSubcategories();

    m_category->addChangeObserver(this, [this](MZRShopCategory::ObservedKey key) { categoryDidChange(key); });
}

// Called on load, on appearance and after category changes, so it must bear repetition: nothing is
// sent while a request is open or once subcategories are there. An empty or failed answer leaves
// the menu free to ask again next time.
void MZRWebShopCategorySideMenuTableViewController_iPad::askForSubcategories()
{
    if (!m_category || m_hasSubcategories || m_askingForSubcategories)
        return;
    m_askingForSubcategories = true;
    const std::shared_ptr<MZRShopCategory> asked = m_category;
    MZRBackendService::subcategoriesOfCategory(
        asked, [self = QPointer(this), asked](const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories,
                                              const platform::Error&) {
            if (!self || self->m_category != asked)
                return;
            // Reset before the empty check, or one empty answer would block later requests.
            self->m_askingForSubcategories = false;
            if (subcategories.empty())
                return;
            self->m_hasSubcategories = true;
            // Each row wraps the shared pointer itself, the very type the category list unpacks
            // when a row is chosen.
            QVariantList rows;
            rows.reserve(qsizetype(subcategories.size()));
            for (const auto& subcategory : subcategories)
                rows.append(QVariant::fromValue(subcategory));
            self->setSubcategories(rows);
            self->reloadData();
        });
}

void MZRWebShopCategorySideMenuTableViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuTableViewController_iPad::viewWillAppear(animated);
    askForSubcategories();
    const MZRUserSettings settings;
    setSectionExpandedStates({{FilterSection, settings.iPadSettingsSidepanelFilterOpen()},
                              {SubcategorySection, settings.iPadSettingsSidepanelSubcategoriesOpen()}});
    if (platform::ui::Button* pin = pinButton())
        pin->setSelected(settings.iPadSettingsSidepanelPinned());
    reloadData();
}

// If filters, sort options and total change in one go, three calls come in but only the first
// schedules a pass; the others just leave their flag.
void MZRWebShopCategorySideMenuTableViewController_iPad::categoryDidChange(MZRShopCategory::ObservedKey key)
{
    if (key == MZRShopCategory::ObservedKey::TotalNumberOfArticles)
        m_totalChanged = true;
    else
        m_filtersOrSortOptionsChanged = true;
    if (std::exchange(m_applyScheduled, true))
        return;
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self)
            self->applyCategoryChanges();
    });
}

void MZRWebShopCategorySideMenuTableViewController_iPad::applyCategoryChanges()
{
    // Each flag is cleared before its work starts, so a change that arrives during the pass is
    // noted and schedules another one.
    m_applyScheduled = false;
    if (std::exchange(m_filtersOrSortOptionsChanged, false)) {
        setFilters(m_category->filters());
        setSortOptions(m_category->sortOptions());
        updateSortOptionsButton();
    }
    if (std::exchange(m_totalChanged, false))
        setTotalNumberOfArticles(m_category->totalNumberOfArticlesValue());
    reloadData();
    // A category change is also a chance to repeat a subcategory request that brought nothing
    // before.
    askForSubcategories();
}
