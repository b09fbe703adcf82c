/*
 * Runs the search display without an options bar: categories, sorts and filters go to a side menu,
 * whose changes come back through sortOptionChanged and filterOptionsChanged. updateSearchOptions
 * is the centre; it fills the menu from the paging controller's answer and rewrites the answer's
 * category group so that it lists main categories, while the subcategories are handed over
 * separately. The filter entities made or unlinked on the way are held in members and deleted
 * here, so their order of release matters. A change of main category isn't searched here but
 * passed to the modal navigation controller, and m_currentCategoryFilterID tells whether there is
 * such a change.
 */
#include "MZRSearchDisplayViewController_iPad.h"

#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchConstants.h"
#include "MZRSearchDisplayView.h"
#include "MZRSearchPagingController.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopCategory.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"

#include "foundation/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QJsonArray>

using platform::ui::View;

namespace {

// Recognises the answer's group of subcategories by the start of its parameter name.
// updateSearchOptions works with the first group that matches.
const QString kCategoryFilterPrefix = QStringLiteral("filterKATEGORIEN_");

} // namespace

// Starting with "any" matters, as filterOptionsChanged compares incoming ids with this one and
// would otherwise take the first filter change for a change of category. Of the insets,
// updateInsets uses the bottom one.
MZRSearchDisplayViewController_iPad::MZRSearchDisplayViewController_iPad(platform::ui::SearchBar* searchBar,
                                                                         const QMarginsF& contentInsets, QObject* parent)
    : MZRSearchDisplayViewController(searchBar, parent), m_currentCategoryFilterID(kMZRSearchOptionAny),
      m_contentInsets(contentInsets)
{
}

namespace {

// Deleted ones stay valid while the side menu still shows them.
void deleteElements(std::vector<std::shared_ptr<MZRFilterElement>>& elements)
{
    for (const auto& element : elements)
        if (element)
            element->mzr_deleteEntity();
    // Emptied after the deletion, so a second call finds nothing to delete.
    elements.clear();
}

} // namespace

MZRSearchDisplayViewController_iPad::~MZRSearchDisplayViewController_iPad()
{
    deleteMadeEntities();
    deleteElements(m_preselectionCategories);
}

// Releases what updateSearchOptions took out of an answer or made for it. The unlinked
// subcategories no longer belong to their group, so deleting that group wouldn't reach them. The
// preselection categories are not touched here; they have their own cycle in
// setupPreselectionCategories.
void MZRSearchDisplayViewController_iPad::deleteMadeEntities()
{
    deleteElements(m_unlinkedSubcategories);
    if (m_onlyCategoriesFilter)
        m_onlyCategoriesFilter->mzr_deleteEntity();
    m_onlyCategoriesFilter.reset();
}

MZRModalSearchSideMenuTableViewController_iPad* MZRSearchDisplayViewController_iPad::sideMenuTableViewController() const
{
    // Null when no menu is set or it has been destroyed, so callers test the result each time.
    return qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(m_sideMenuTableViewController.data());
}

void MZRSearchDisplayViewController_iPad::setSideMenuTableViewController(MZRModalSearchSideMenuTableViewController_iPad* sideMenu)
{
    m_sideMenuTableViewController = sideMenu;
}

void MZRSearchDisplayViewController_iPad::viewDidLoad()
{
    // The base class goes first, because the history view and its container are laid out from what
    // it has set up.
    MZRSearchDisplayViewController::viewDidLoad();
    View* history = searchHistoryTableViewController()->view();
    const QRectF area = contentView()->historyViewContainer()->frame();
    history->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleHeight);
    // Centres a column of fixed width by taking half of it from the container's centre: with the
    // centre at 500 and a width of 400, the column starts at 300. The flexible side margins keep
    // it centred when the width changes, and only the height stretches.
    history->setFrame(QRectF(area.center().x() - kHistoryColumnWidth / 2, 0, kHistoryColumnWidth, history->frame().height()));
    updateInsets();
}

// Deliberately empty: the side menu takes the bar's place, and the base class skips its bar
// updates when there is none.
void MZRSearchDisplayViewController_iPad::setupSearchOptionsBar() {}

void MZRSearchDisplayViewController_iPad::updateInsets()
{
    // The list adds it to the insets it proposes for itself on every pass, so rotations
    // never add up; an unchanged value asks for no pass.
    searchResultsViewController()->setAdditionalBottomInset(m_contentInsets.bottom());
}

void MZRSearchDisplayViewController_iPad::viewWillAppear(bool animated)
{
    MZRSearchDisplayViewController::viewWillAppear(animated);
    // Read again on each appearance, so the sort that updateSearchOptions preselects follows
    // changes made in the meantime.
    setupPreselectionSortOptions();
}

void MZRSearchDisplayViewController_iPad::setupPreselectionSortOptions()
{
    m_preselectionSortOptions = MZRSortOption::preselectionSearchSortOptions();
}

void MZRSearchDisplayViewController_iPad::viewDidAppear(bool animated)
{
    MZRSearchDisplayViewController::viewDidAppear(animated);
    if (!m_searchBarShouldBecomeFirstResponder)
        return;
    // Cleared before the focus is set, so the request holds for one appearance and coming back to
    // this screen doesn't raise the keyboard again.
    m_searchBarShouldBecomeFirstResponder = false;
    if (platform::ui::SearchBar* bar = searchBar())
        bar->becomeFirstResponder();
}

// Puts a subcategory level straight into its after-search form, with the results on top. Once it
// is in that form, further calls change nothing.
void MZRSearchDisplayViewController_iPad::didDisplaySearchSubcategory()
{
    // The level's title is the subcategory's name, set by the modal search.
    if (isInAfterSearchNavigation())
        return;
    setIsInAfterSearchNavigation(true);
    contentView()->bringSubviewToFront(contentView()->searchResultsContainer());
}

// Makes one filter element per main category, so the side menu can show main categories with the
// same type as real filter values. The previous set is deleted first, so pointers taken from it
// must not be used afterwards.
void MZRSearchDisplayViewController_iPad::setupPreselectionCategories()
{
    deleteElements(m_preselectionCategories);
    platform::store::ManagedObjectContext* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
    const auto make = [context](const QString& name, const QString& value) {
        auto element = MZRFilterElement::insertInManagedObjectContext(context);
        element->setName(name);
        element->setParameterName(kMZRSearchScopeCategories);
        element->setParameterValue(value);
        return element;
    };
    // The "any" element comes first and doesn't depend on the tree, so the list is never empty
    // after this method. updateSearchOptions relies on that when it takes front().
    m_preselectionCategories.push_back(make(nameOfCatalogWithFilterId(kMZRSearchOptionAny), kMZRSearchOptionAny));
    if (const auto root = MZRShopCategory::rootCategory())
        for (const auto& category : root->subCategories())
            if (category && !category->filterId().isEmpty())
                m_preselectionCategories.push_back(make(category->name(), category->filterId()));
}

// Works in two stages: first it decides which entities can be kept, then it fills the menu for the
// state before or after a search. It may run several times for one answer and must give the same
// menu each time. The category group is rewritten even when there is no menu.
void MZRSearchDisplayViewController_iPad::updateSearchOptions()
{
    MZRModalSearchSideMenuTableViewController_iPad* menu = sideMenuTableViewController();
    if (menu)
        menu->setIsInAfterSearchNavigation(isInAfterSearchNavigation());
    const auto paging = searchResultsViewController()->searchDataSource()->pagingController();
    // The same answer updated again (a further page that failed, another main category
    // asked for) keeps its rewritten group: made anew, its subcategories would be gone.
    std::shared_ptr<MZRFilter> categoryGroup;
    for (const auto& filter : paging->availableFilterOptions())
        if (filter && filter->parameterName().startsWith(kCategoryFilterPrefix)) {
            categoryGroup = filter;
            break;
        }
    // The group is remembered by a weak pointer, so an old answer isn't kept alive by it. A new
    // answer brings another group, the comparison fails and everything is made anew.
    const bool rewritten = isInAfterSearchNavigation() && categoryGroup && categoryGroup == m_rewrittenCategoryGroup.lock();
    if (!rewritten) {
        setupPreselectionCategories();
        deleteMadeEntities();
    } else if (m_onlyCategoriesFilter) {
        // The group without hits borrowed the rewritten group's main categories, and a
        // deleted group takes its elements with it: they go back first.
        auto elements = categoryGroup->elementsSet();
        for (const auto& category : m_preselectionCategories)
            elements.addObject(category);
        m_onlyCategoriesFilter->mzr_deleteEntity();
        m_onlyCategoriesFilter.reset();
    }
    if (isInAfterSearchNavigation()) {
        // A search for any main category goes without the key: the one before must not keep
        // hiding its filters.
        if (paging->searchOptions())
            setSelectedMainCategoryFilterId(
                paging->searchOptions()->value(kMZRSearchScopeCategories, kMZRSearchOptionAny).toString());
        QJsonArray blacklist;
        const auto bootstrap = MZRBootstrap::applicationBootstrap();
        if (bootstrap && bootstrap->applicationSettings())
            blacklist = bootstrap->applicationSettings()
                            ->filterBlacklistForCategoryId(mainCategoryFilterIdsToCategoryIds().value(selectedMainCategoryFilterId()))
                            .toArray();
        // The blacklist shapes only the list given to the menu; the paging controller keeps its
        // full set, so the group comparison above still finds the category group next time.
        MZRSearchPagingController::Filters filters;
        for (const auto& filter : paging->availableFilterOptions())
            if (filter && !blacklist.contains(QJsonValue(filter->parameterName())))
                filters.push_back(filter);
        QVariantList subcategories;
        for (const auto& filter : filters) {
            if (!filter->parameterName().startsWith(kCategoryFilterPrefix))
                continue;
            if (rewritten) {
                // On a repeated update the group already holds main categories, so the
                // subcategories come from the list saved when it was first rewritten.
                for (const auto& element : m_unlinkedSubcategories)
                    if (element && !element->activeValue())
                        subcategories.append(QVariant::fromValue(element));
                // Marked again because the current category may have changed since the last run,
                // although the answer is the same.
                for (const auto& category : m_preselectionCategories)
                    category->setActiveValue(category->parameterValue() == m_currentCategoryFilterID);
                break;
            }
            m_rewrittenCategoryGroup = filter;
            filter->setName(platform::localizedString(QStringLiteral("search_option_categories_title")));
            for (const auto& element : filter->elements())
                if (element) {
                    // Every element is saved, active or not, because all of them leave the group
                    // below and have to be deleted later. Only the inactive ones are offered as
                    // subcategories.
                    m_unlinkedSubcategories.push_back(element);
                    if (!element->activeValue())
                        subcategories.append(QVariant::fromValue(element));
                }
            auto elements = filter->elementsSet();
            // Taken off from the end until nothing is left, and only after the elements were
            // saved. The main categories then fill the same group, so the menu shows them in its
            // place.
            while (!elements.isEmpty())
                elements.removeObjectAtIndex(elements.count() - 1);
            for (const auto& category : m_preselectionCategories) {
                category->setActiveValue(category->parameterValue() == m_currentCategoryFilterID);
                elements.addObject(category);
            }
            break;
        }
        if (menu) {
            menu->setSortOptions(paging->availableSortOptions());
            menu->setFilters(filters);
            menu->setSubcategories(subcategories);
            menu->setTotalNumberOfArticles(paging->totalNumberOfArticles());
        }
        if (paging->totalNumberOfArticles() == 0 && menu) {
            // With no hits the menu offers only another main category.
            auto only = MZRFilter::insertInManagedObjectContext(MZRCoreDataController::defaultController().defaultManagedObjectContext());
            m_onlyCategoriesFilter = only;
            only->setName(platform::localizedString(QStringLiteral("search_option_categories_title")));
            only->setParameterName(kMZRSearchScopeCategories);
            bool marked = false;
            for (const auto& category : m_preselectionCategories) {
                // One category at most is marked: if two share the current filter id, the first
                // gets the mark.
                const bool current = !marked && category->parameterValue() == m_currentCategoryFilterID;
                category->setActiveValue(current);
                marked = marked || current;
                only->elementsSet().addObject(category);
            }
            // Replaces the filters and subcategories given to the menu just before. The sort
            // options and the total of 0 stay as set.
            menu->setFilters({only});
            menu->setSubcategories({});
        }
    } else {
        // Before a search everything starts over: no category, no title, no filters. Emptying the
        // selection leaves the category key out altogether, which readers take as "any".
        m_currentCategoryFilterID = kMZRSearchOptionAny;
        setCurrentCategoryName(QString());
        selectedSearchOptions().clear();
        if (!m_preselectionSortOptions.empty() && m_preselectionSortOptions.front()
            && !m_preselectionSortOptions.front()->parameterValue().isEmpty())
            selectedSearchOptions().insert(kMZRSearchScopeSorting, m_preselectionSortOptions.front()->parameterValue());
        if (menu) {
            menu->setFilters({});
            menu->setSubcategories({});
            // front() is valid here: outside the after-search form the group never counts as
            // rewritten, so setupPreselectionCategories has just run.
            menu->setActivePreselectionCategory(m_preselectionCategories.front());
            menu->setPreselectionCategories(m_preselectionCategories);
        }
    }
    // Comes after all the setters, so the menu redraws once with a consistent set.
    if (menu)
        menu->reloadData();
}

void MZRSearchDisplayViewController_iPad::performSearchWithTerm(const QString& term, const QVariantMap& options)
{
    if (platform::ui::NavigationController* navigation = navigationController())
        if (platform::ui::ViewController* top = navigation->topViewController()) {
            // Set on the top screen's own item, as the back button shown by a screen pushed above
            // it takes its title from there. An existing button is renamed instead of replaced.
            const QString title = platform::localizedString(QStringLiteral("menu_search"));
            if (platform::ui::BarButtonItem* back = top->navigationItem()->backBarButtonItem())
                back->setTitle(title);
            else
                top->navigationItem()->setBackBarButtonItem(new platform::ui::BarButtonItem(title));
        }
    MZRSearchDisplayViewController::performSearchWithTerm(term, options);
    // After the base class, so that the results end up above whatever it brought forward.
    contentView()->bringSubviewToFront(contentView()->searchResultsContainer());
}

void MZRSearchDisplayViewController_iPad::sortOptionChanged(const QString& parameterValue)
{
    selectedSearchOptions().insert(kMZRSearchScopeSorting, parameterValue);
    // Besides the current selection, the sort is stored in the user settings. Both are written
    // before the menu reloads and the search starts.
    MZRUserSettings().setActiveSortOptionIdentifierSearch(parameterValue);
    if (MZRModalSearchSideMenuTableViewController_iPad* menu = sideMenuTableViewController())
        menu->reloadData();
    beginSearchWithSearchText(searchText(), false);
}

// Tells a change of main category from a change of filters. With "A" current, options naming "B"
// go to the modal controller and end here, while options naming "A" and a colour update the
// selection and search again. No options, or none with a category, count as "any".
void MZRSearchDisplayViewController_iPad::filterOptionsChanged(const std::optional<QHash<QString, QString>>& options)
{
    QString id;
    if (options && options->contains(kMZRSearchScopeCategories)) {
        id = options->value(kMZRSearchScopeCategories);
    } else {
        if (MZRModalSearchSideMenuTableViewController_iPad* menu = sideMenuTableViewController())
            menu->setSubcategories({});
        id = kMZRSearchOptionAny;
    }
    if (id != m_currentCategoryFilterID) {
        auto* modal = qobject_cast<MZRModalSearchNavigationController_iPad*>(navigationController());
        // Without a modal search around it, a change of category is dropped, and the selection
        // stays as it was.
        if (!modal)
            return;
        modal->didChangeMainCategoryFilter(id);
        // Moves the mark in the menu to the current category without waiting for a new answer.
        if (isInAfterSearchNavigation())
            updateSearchOptions();
        return;
    }
    QVariantMap& selected = selectedSearchOptions();
    if (isInAfterSearchNavigation()) {
        // The old filters are removed before the new ones go in, because a filter set to "any" is
        // skipped below and would otherwise keep its former value.
        removeChosenFilters();
        if (options)
            for (auto it = options->cbegin(); it != options->cend(); ++it)
                if (it.value() != kMZRSearchOptionAny)
                    selected.insert(it.key(), it.value());
    } else {
        // Before a search only the category counts, and other options are ignored. Without one the
        // key is removed rather than set to "any".
        if (options && options->contains(kMZRSearchScopeCategories))
            selected.insert(kMZRSearchScopeCategories, options->value(kMZRSearchScopeCategories));
        else
            selected.remove(kMZRSearchScopeCategories);
    }
    beginSearchWithSearchText(searchText(), false);
}
