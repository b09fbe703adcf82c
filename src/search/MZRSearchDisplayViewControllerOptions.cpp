// The options bar of the search area: main category and sort before a search; after
// one, the result list's subcategories, sorts, filters and layout.
#include "MZRSearchDisplayViewController.h"

#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRConfiguration.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRLocalizedFormat.h"
#include "MZRModelEnvironment.h"
#include "MZROptionsController.h"
#include "MZRScopeBar.h"
#include "MZRScopeButton.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchConstants.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRSearchViewController.h"
#include "MZRSearchDisplayController.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopCategory.h"
#include "MZRSortOption.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

#include "foundation/MutableOrderedDictionary.h"

#include <QJsonArray>

namespace {

// Delay handed to performBlockAfterDelay between the choice of a subcategory and the push of its
// screen.
constexpr double kSubcategoryPushDelay = 0.5;

// Sets the category groups apart from the other filters: they feed the subcategory sheet, stay out
// of the filter sheet, never mark the filter scope as active and survive removeChosenFilters.
bool isCategoryFilter(const QString& name) { return name.startsWith(kMZRCategoryFilterPrefix); }

template <typename Value>
using Ordered = platform::MutableOrderedDictionary<QString, Value>;

// Wraps setObject, which takes the value before the key, and converts explicitly, so that one call
// form serves both the QVariant scopes and the plain QString option lists. The dictionary is
// ordered, so callers put entries in the order they want them listed.
template <typename Value, typename Given>
void put(Ordered<Value>& dictionary, const QString& key, const Given& value)
{
    dictionary.setObject(Value(value), key);
}

} // namespace

// Drops only the cached lists, which the next searchOptions() builds again from the category tree
// and the configuration. What the user has selected stays as it is, and so does the map from
// filter ids to category ids.
void MZRSearchDisplayViewController::invalidateSearchOptions() { m_searchOptionsCache.reset(); }

// Gives the choices offered before a search: a list of category filter ids and a list of sort
// keys, each under its scope. Building the list also fills m_mainCategoryFilterIdsToCategoryIds as
// a side effect, which mainCategoryFilterIdsToCategoryIds() relies on.
QVariantMap MZRSearchDisplayViewController::searchOptions()
{
    if (m_searchOptionsCache)
        return *m_searchOptionsCache;
    // "Any" is put in unconditionally and first. A list of length 1 therefore means that the tree
    // gave no category, which is the test made further down before the cache is kept.
    QVariantList categories{kMZRSearchOptionAny};
    if (const auto root = MZRShopCategory::rootCategory()) {
        for (const auto& category : root->subCategories()) {
            // The filter id is both the option key and the value searched with, so a category
            // without one can't be offered.
            if (!category || category->filterId().isEmpty())
                continue;
            categories.append(category->filterId());
            m_mainCategoryFilterIdsToCategoryIds.insert(category->filterId(), category->categoryId());
        }
    }
    // The configured order is kept because the first sort serves as the default wherever nothing
    // has been selected.
    QVariantList sorts;
    for (const QString& sort : MZRConfiguration::defaultConfiguration().sortOptions())
        sorts.append(sort);
    m_searchOptionsCache = QVariantMap{{kMZRSearchScopeCategories, categories}, {kMZRSearchScopeSorting, sorts}};
    // The tree may still be loading: a list without categories is not kept.
    if (categories.size() == 1)
        return *std::exchange(m_searchOptionsCache, std::nullopt);
    // Returned by value, so callers may hold on to it while the cache is reset.
    return *m_searchOptionsCache;
}

const QHash<QString, QString>& MZRSearchDisplayViewController::mainCategoryFilterIdsToCategoryIds()
{
    // Called for its side effect alone: it fills the map if no list is cached yet. Without it, a
    // lookup made before the first use of the options would find no category id.
    searchOptions();
    return m_mainCategoryFilterIdsToCategoryIds;
}

// The selection is filled with defaults on first use and then handed out by reference, so callers
// change the stored map directly. A caller that needs a variant of its own, as subcategoryChosen
// does, has to copy it.
QVariantMap& MZRSearchDisplayViewController::selectedSearchOptions()
{
    if (!m_hasSelectedSearchOptions) {
        // The flag, not the content, tells whether the defaults were set. A map emptied later on
        // purpose stays empty instead of getting them back.
        m_hasSelectedSearchOptions = true;
        // value(0) yields an invalid QVariant when no sort is configured, so the sort may be empty
        // here and readers have to cope with that.
        m_selectedSearchOptions = {{kMZRSearchScopeCategories, kMZRSearchOptionAny},
                                   {kMZRSearchScopeSorting, searchOptions().value(kMZRSearchScopeSorting).toList().value(0)}};
    }
    return m_selectedSearchOptions;
}

// The bar reports taps to this object through didSelectScope. The other methods test
// m_searchOptionsBar before using it, because a subclass may override this method and create no
// bar.
void MZRSearchDisplayViewController::setupSearchOptionsBar()
{
    m_searchOptionsBar = new MZRScopeBar(QRectF(0, 0, view()->bounds().width(), MZRScopeBar::kHeight));
    m_searchOptionsBar->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    m_searchOptionsBar->setDelegate(this);
    view()->addSubview(m_searchOptionsBar);
}

// Looks only at the direct children of the root, the same level searchOptions() offers. An unknown
// id, or a tree that isn't there yet, gives the title for "any" rather than an empty one.
QString MZRSearchDisplayViewController::nameOfCatalogWithFilterId(const QString& filterId)
{
    if (filterId != kMZRSearchOptionAny) {
        if (const auto root = MZRShopCategory::rootCategory())
            for (const auto& category : root->subCategories())
                if (category && category->filterId() == filterId)
                    return category->name();
    }
    return platform::localizedString(QStringLiteral("search_option_ANY"));
}

QString MZRSearchDisplayViewController::localizedStringForSearchOptionKey(const QString& key)
{
    // The key becomes part of the lookup name: a sort key "price" would be looked up as
    // "search_option_price".
    return platform::localizedString(QStringLiteral("search_option_") + key);
}

QString MZRSearchDisplayViewController::titleForScope(const QString& scope)
{
    if (scope == kMZRSearchScopeCategories)
        return platform::localizedString(QStringLiteral("search_option_categories_title")) + QStringLiteral(" …");
    if (scope == kMZRSearchScopeSorting)
        return platform::localizedString(QStringLiteral("search_option_sorting_title"));
    // Other scopes have no title of their own here, and an empty string comes back.
    return {};
}

// Takes the first category group of the current answer and returns its elements without an active
// value, so what is already applied isn't offered again. Later category groups are not looked at.
// The result is empty when there is no such group or all its elements are active, and
// updateSearchOptions then leaves the category button out.
std::vector<std::shared_ptr<MZRFilterElement>> MZRSearchDisplayViewController::subcategoriesFilterOptions()
{
    const auto paging = searchResultsViewController()->searchDataSource()->pagingController();
    for (const auto& filter : paging->availableFilterOptions()) {
        if (!filter || !isCategoryFilter(filter->parameterName()))
            continue;
        std::vector<std::shared_ptr<MZRFilterElement>> inactive;
        for (const auto& element : filter->elements())
            if (element && !element->activeValue())
                inactive.push_back(element);
        return inactive;
    }
    return {};
}

// Layout 1 gets the grid image and every other value the list image. Template rendering makes the
// bar's tint colour the picture instead of its own pixels.
platform::ui::Image MZRSearchDisplayViewController::layoutImageForContentViewLayout(quint64 layout)
{
    return platform::ui::Image::imageNamed(layout == 1 ? QStringLiteral("nb_gridview") : QStringLiteral("nb_listview"))
        .withRenderingMode(platform::ui::Image::RenderingMode::AlwaysTemplate);
}

// Flips between 0 and 1; any state other than 0 goes back to 0.
void MZRSearchDisplayViewController::toggleLayout() { setLayoutToggleButtonState(m_layoutToggleButtonState == 0 ? 1 : 0); }

void MZRSearchDisplayViewController::setLayoutToggleButtonState(quint64 state)
{
    // Without this, setting the same state again would hand the result list its layout once more
    // for nothing.
    if (state == m_layoutToggleButtonState)
        return;
    m_layoutToggleButtonState = state;
    if (m_searchOptionsBar)
        m_searchOptionsBar->setImage(layoutImageForContentViewLayout(state), kMZRScopeLayout, false);
    // Button and list must change together, as the image is derived from the state and not from
    // the list. The list is told even when there is no bar.
    searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController()->setLayoutMode(state);
}

// Rebuilds the scopes from scratch on each call, in one of two forms. Before a search the bar
// shows the selected main category and sort as text; after one it shows what the paging
// controller's answer makes possible. It has to run again whenever the answer, the selection or
// m_isInAfterSearchNavigation changes.
void MZRSearchDisplayViewController::updateSearchOptions()
{
    if (!m_searchOptionsBar)
        return;
    Ordered<QVariant> scopes;
    if (!m_isInAfterSearchNavigation) {
        QString category = selectedSearchOptions().value(kMZRSearchScopeCategories, kMZRSearchOptionAny).toString();
        // The lookup already yields the "any" title for an id the tree doesn't know, so the title
        // still fits when the category falls back below.
        QString title = nameOfCatalogWithFilterId(category);
        // A main category that left the tree falls back to "any", and so does the option.
        if (category != kMZRSearchOptionAny && !searchOptions().value(kMZRSearchScopeCategories).toList().contains(category)
            && MZRShopCategory::rootCategory()) {
            // Reached only when a tree is present. While it is null the chosen id is kept, since
            // its absence from the list then says nothing about the category.
            category = kMZRSearchOptionAny;
            selectedSearchOptions().insert(kMZRSearchScopeCategories, kMZRSearchOptionAny);
        }
        QString sort = selectedSearchOptions().value(kMZRSearchScopeSorting).toString();
        // A selection without a sort shows the first configured one, which is also what
        // showSearchOptionsForScope ticks when the scope has no entry.
        if (sort.isEmpty())
            sort = searchOptions().value(kMZRSearchScopeSorting).toList().value(0).toString();
        put(scopes, kMZRSearchScopeCategories, title);
        put(scopes, kMZRSearchScopeSorting, localizedStringForSearchOptionKey(sort));
        m_searchOptionsBar->setScopes(scopes);
        return;
    }
    bool filterActive = false;
    const auto paging = searchResultsViewController()->searchDataSource()->pagingController();
    // With no hits, subcategories, sorts and filters are all left out and only the layout button
    // can remain.
    if (paging->totalNumberOfArticles() > 0) {
        if (!subcategoriesFilterOptions().empty())
            put(scopes, kMZRSearchScopeCategories,
                             QVariant::fromValue(platform::ui::Image::imageNamed(QStringLiteral("subcategories"))
                                                     .withRenderingMode(platform::ui::Image::RenderingMode::AlwaysTemplate)));
        // activeSortOption() may name a sort the answer doesn't offer. The button still appears as
        // long as the answer offers some sort to switch to.
        const auto activeSort = activeSortOption();
        if (!paging->availableSortOptions().empty() && activeSort)
            put(scopes, kMZRSearchScopeSorting, activeSort->name());
        if (!paging->availableFilterOptions().empty()) {
            put(scopes, kMZRSearchScopeFilter, platform::localizedString(QStringLiteral("filter_scope_name")));
            // A search for any main category goes without the key: the one before must not
            // keep hiding its filters.
            if (paging->searchOptions())
                m_selectedMainCategoryFilterId =
                    paging->searchOptions()->value(kMZRSearchScopeCategories, kMZRSearchOptionAny).toString();
            QJsonArray blacklist;
            const auto bootstrap = MZRBootstrap::applicationBootstrap();
            // Without bootstrap settings the list stays empty and no filter is hidden. The chosen
            // filter id has to be translated first, because the blacklist is kept per category id;
            // an unknown id gives an empty category id.
            if (bootstrap && bootstrap->applicationSettings())
                blacklist = bootstrap->applicationSettings()
                                ->filterBlacklistForCategoryId(mainCategoryFilterIdsToCategoryIds().value(m_selectedMainCategoryFilterId))
                                .toArray();
            MZRSearchPagingController::Filters kept;
            for (const auto& filter : paging->availableFilterOptions()) {
                if (!filter)
                    continue;
                // Looked at before the blacklist is applied, so an active value marks the filter
                // button even if its group is then hidden. Category values don't count: choosing a
                // subcategory alone leaves the button unmarked.
                for (const auto& element : filter->activeElements())
                    if (element && !isCategoryFilter(element->parameterName()))
                        filterActive = true;
                if (!blacklist.contains(QJsonValue(filter->parameterName())))
                    kept.push_back(filter);
            }
            // Written back to the paging controller, because showAfterSearchFilterOptions reads
            // its groups from there and must not list the hidden ones. Running this again on the
            // same answer removes nothing further while the category is unchanged.
            paging->setAvailableFilterOptions(std::move(kept));
        }
    }
    const platform::ui::Image layoutImage = layoutImageForContentViewLayout(m_layoutToggleButtonState);
    if (!layoutImage.isNull())
        put(scopes, kMZRScopeLayout, QVariant::fromValue(layoutImage));
    m_searchOptionsBar->setScopes(scopes);
    // Follows setScopes because it marks a button of the new set. filterActive can be true only in
    // the branch that also put the filter scope in.
    m_searchOptionsBar->setSelectedForScope(filterActive, kMZRSearchScopeFilter);
}

// --- choices

void MZRSearchDisplayViewController::didSelectScope(MZRScopeBar&, const QString& identifier)
{
    // The keyboard goes and the typed text is saved before a sheet opens, so the search started
    // from that sheet can use the text.
    hideKeyboardAndSaveSearchText();
    showSearchOptionsForScope(identifier);
}

// Before a search, each scope opens the same kind of simple list. After one, each scope has its
// own sheet, except the layout, which switches at once. showMainCategories borrows the first form
// by clearing the flag for the length of the call.
void MZRSearchDisplayViewController::showSearchOptionsForScope(const QString& scope)
{
    if (!m_isInAfterSearchNavigation) {
        const QVariantList options = searchOptions().value(scope).toList();
        Ordered<QString> titled;
        for (const QVariant& option : options)
            put(titled, option.toString(), scope == kMZRSearchScopeCategories
                                                    ? nameOfCatalogWithFilterId(option.toString())
                                                    : localizedStringForSearchOptionKey(option.toString()));
        // A scope without a selected value ticks its first option, so the sheet agrees with the
        // default in use.
        const QString active = selectedSearchOptions().value(scope, options.value(0)).toString();
        showSimpleOptions(titled, scope, active);
        return;
    }
    if (scope == kMZRSearchScopeCategories)
        showAfterSearchSubcategories();
    else if (scope == kMZRSearchScopeSorting)
        showAfterSearchSortOptions();
    else if (scope == kMZRSearchScopeFilter)
        showAfterSearchFilterOptions();
    else if (scope == kMZRScopeLayout)
        toggleLayout();
}

// The bottom margin is the negated height of the tab bar: a bar 50 high gives -50. Without a tab
// bar controller all four margins are zero.
static QMarginsF sheetInsets(platform::ui::ViewController& controller)
{
    double bottom = 0;
    if (auto* tabs = controller.tabBarController())
        bottom = tabs->tabBar()->frame().height();
    return QMarginsF(0, 0, 0, -bottom);
}

void MZRSearchDisplayViewController::showSimpleOptions(const platform::OrderedDictionary<QString, QString>& options,
                                                       const QString& scope, const QString& activeKey)
{
    // The sheet's callback may run after this controller is gone; the QPointer then reads null and
    // the choice is dropped. The options are captured as a copy, because the caller's dictionary
    // is a local that ends before the user chooses.
    QPointer<MZRSearchDisplayViewController> self(this);
    MZROptionsController::showSimpleOptions(
        options, titleForScope(scope), 3, 7, {activeKey}, false, sheetInsets(*this),
        [self, scope, options](const QSet<QString>& ticked) {
            if (!self || ticked.isEmpty())
                return;
            // One key goes in as active and one is read back. The title is looked up again from
            // the copied options, as the sheet returns keys only.
            const QString key = *ticked.begin();
            self->simpleOptionChosen(scope, key, options.objectForKey(key).value_or(QString()));
        },
        {});
}

// Common end of the simple sheets: stores the choice, renames its button and searches again. Only
// a main category chosen through showMainCategories takes another way, by
// didChangeMainCategoryFilter.
void MZRSearchDisplayViewController::simpleOptionChosen(const QString& scope, const QString& key, const QString& title)
{
    // The option already active changes nothing and searches nothing.
    QString active;
    // After a search the sort in force may come from the answer and not from the selection, so it
    // is asked of activeSortOption(), the same source the sheet used for its tick.
    if (m_isInAfterSearchNavigation && scope == kMZRSearchScopeSorting) {
        const auto sort = activeSortOption();
        active = sort ? sort->parameterValue() : QString();
    } else {
        active = selectedSearchOptions().value(scope, searchOptions().value(scope).toList().value(0)).toString();
    }
    if (key.isEmpty() || key == active)
        return;
    if (scope == kMZRSearchScopeCategories) {
        // Names the subcategory sheet; only a subcategory screen takes it as its title.
        m_currentCategoryName = title;
        // Stored before didChangeMainCategoryFilter runs, since that method takes the new category
        // from the selection.
        selectedSearchOptions().insert(scope, key);
        if (m_resetSearchOnSelection) {
            didChangeMainCategoryFilter();
            return;
        }
    } else {
        selectedSearchOptions().insert(scope, key);
    }
    if (m_searchOptionsBar)
        m_searchOptionsBar->setTitle(title, scope, true);
    beginSearchWithSearchText(searchText(), false);
}

// Finds the sort to show as current in four steps: the selected one among those offered, the
// selected one as the settings know it, the one the answer marks active, and last the general
// search default. If "price" is selected while the answer marks "name" as active, "price" wins if
// the answer or the settings know it. Callers treat the result as possibly null.
std::shared_ptr<MZRSortOption> MZRSearchDisplayViewController::activeSortOption()
{
    const auto& offered = searchResultsViewController()->searchDataSource()->pagingController()->availableSortOptions();
    if (const QString chosen = selectedSearchOptions().value(kMZRSearchScopeSorting).toString(); !chosen.isEmpty()) {
        for (const auto& sort : offered)
            if (sort && sort->parameterValue() == chosen)
                return sort;
        if (const auto settings = MZRModelEnvironment::applicationSettings())
            if (auto configured = settings->sortOptionForParameterValue(chosen))
                return configured;
    }
    for (const auto& sort : offered)
        if (sort && sort->active())
            return sort;
    return MZRSortOption::activeSortOptionSearch();
}

void MZRSearchDisplayViewController::showAfterSearchSortOptions()
{
    Ordered<QString> options;
    for (const auto& sort : searchResultsViewController()->searchDataSource()->pagingController()->availableSortOptions())
        if (sort)
            put(options, sort->parameterValue(), sort->name());
    const auto active = activeSortOption();
    // The key given as active is compared again in simpleOptionChosen, so tapping the ticked sort
    // starts no search.
    showSimpleOptions(options, kMZRSearchScopeSorting, active ? active->parameterValue() : QString());
}

// Builds four parallel structures keyed by the group's parameter name: group titles, the values of
// each group, the hit counts and the ticked value. They must use the same keys, as the sheet gets
// them side by side. For a group with "red" (12 hits) and an active "blue" (3 hits), the values
// are any, red, blue, the details "(12)" and "(3)", and "blue" is ticked.
void MZRSearchDisplayViewController::showAfterSearchFilterOptions()
{
    Ordered<QString> groups;
    MZRComplexOptionsTableViewController::SubOptions values;
    MZRComplexOptionsTableViewController::SubOptionsDetailTexts details;
    MZRComplexOptionsTableViewController::SelectedOptions ticked;
    for (const auto& filter : searchResultsViewController()->searchDataSource()->pagingController()->availableFilterOptions()) {
        if (!filter || isCategoryFilter(filter->parameterName()))
            continue;
        const QString group = filter->parameterName();
        put(groups, group, filter->name());
        Ordered<QString> groupValues;
        // "Any" is listed first in each group and stays ticked unless an element is active. It is
        // how the user clears a group, and filterOptionsChosen drops it.
        put(groupValues, MZRFilterOptionAny, platform::localizedString(QStringLiteral("filter_options_any")));
        QString active = MZRFilterOptionAny;
        for (const auto& element : filter->elements()) {
            if (!element)
                continue;
            put(groupValues, element->parameterValue(), element->name());
            details[group].insert(element->parameterValue(), QStringLiteral("(%1)").arg(element->hits().toString()));
            // One value can be ticked per group; with several active elements the last one stands.
            if (element->activeValue())
                active = element->parameterValue();
        }
        values.insert(group, groupValues);
        ticked.insert(group, active);
    }
    QPointer<MZRSearchDisplayViewController> self(this);
    MZROptionsController::showComplexOptions(
        groups, values, details, platform::localizedString(QStringLiteral("filter_options_title")), 5, 7, ticked,
        sheetInsets(*this),
        [self](const MZRComplexOptionsTableViewController::SelectedOptions& chosen) {
            if (!self)
                return;
            QVariantMap map;
            for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
                map.insert(it.key(), it.value());
            self->filterOptionsChosen(map);
        },
        {});
}

// Clears the filters but leaves the main category, the subcategory and the sort. keys() returns a
// list of its own, so removing entries doesn't disturb the loop.
void MZRSearchDisplayViewController::removeChosenFilters()
{
    QVariantMap& selected = selectedSearchOptions();
    for (const QString& key : selected.keys())
        if (key.startsWith(kMZRFilterPrefix) && !isCategoryFilter(key))
            selected.remove(key);
}

void MZRSearchDisplayViewController::filterOptionsChosen(const QVariantMap& valuesByGroup)
{
    // The old filters go first because a group set to "any" is simply not inserted. With colour
    // red selected, a choice of colour any and size 40 leaves size 40 alone; without the removal,
    // red would stay in force.
    removeChosenFilters();
    QVariantMap& selected = selectedSearchOptions();
    for (auto it = valuesByGroup.cbegin(); it != valuesByGroup.cend(); ++it)
        if (it.value().toString() != MZRFilterOptionAny)
            selected.insert(it.key(), it.value());
    beginSearchWithSearchText(searchText(), false);
}

void MZRSearchDisplayViewController::showAfterSearchSubcategories()
{
    Ordered<QString> entries;
    QHash<QString, QString> details;
    for (const auto& element : subcategoriesFilterOptions()) {
        put(entries, element->parameterValue(), element->name());
        // An entry without hits is still offered, just without a number behind its name.
        if (element->hits().toLongLong() > 0)
            details.insert(element->parameterValue(), QStringLiteral("(%1)").arg(element->hits().toString()));
    }
    // The two-argument arg() fills both places in one pass, so a category name that itself
    // contains something like "%1" is not replaced again.
    const QString title = m_currentCategoryName.isEmpty()
                              ? titleForScope(kMZRSearchScopeCategories)
                              : mzr_qtFormatFromLocalizedFormat(QStringLiteral("%@ „%@“…"))
                                    .arg(platform::localizedString(QStringLiteral("filter_subcategories_title")),
                                         m_currentCategoryName);
    QPointer<MZRSearchDisplayViewController> self(this);
    // Back to the main categories, once one is chosen.
    platform::ui::BarButtonItem* back = nullptr;
    if (selectedSearchOptions().value(kMZRSearchScopeCategories, kMZRSearchOptionAny).toString() != kMZRSearchOptionAny) {
        const auto showMain = [self] {
            if (self)
                self->showMainCategories();
        };
        const platform::ui::Image arrow = platform::ui::Image::imageNamed(QStringLiteral("arrow_left"));
        // If the arrow image can't be loaded, a text button takes its place, so the way back to
        // the main categories remains.
        back = arrow.isNull() ? new platform::ui::BarButtonItem(QStringLiteral("‹"), showMain)
                              : new platform::ui::BarButtonItem(arrow, platform::ui::BarButtonItem::Style::Plain, showMain);
    }
    MZROptionsController::showNavigationOptions(entries, title, details, 3, 7, sheetInsets(*this), back,
                                                [self](const QSet<QString>& chosen) {
                                                    if (self && !chosen.isEmpty())
                                                        self->subcategoryChosen(*chosen.begin());
                                                },
                                                {});
}

// Opens the subcategory as a further search screen instead of changing this one. This screen keeps
// its own selection, so going back shows the search as it was.
void MZRSearchDisplayViewController::subcategoryChosen(const QString& parameterValue)
{
    std::shared_ptr<MZRFilterElement> chosen;
    // Looked up afresh by value, because the answer may have changed while the sheet was open. A
    // value no longer offered does nothing.
    for (const auto& element : subcategoriesFilterOptions())
        if (element->parameterValue() == parameterValue) {
            chosen = element;
            break;
        }
    if (!chosen)
        return;
    // A copy on purpose: the subcategory belongs to the new screen's options only. The main
    // category, sort and filters chosen here go along with it.
    QVariantMap options = selectedSearchOptions();
    options.insert(chosen->parameterName(), chosen->parameterValue());
    auto* screen = new MZRSearchViewController;
    screen->setInitialSearchOptions(options);
    screen->setInitialCategoryName(chosen->name());
    screen->setInitialSearchTerm(searchText());
    QPointer<platform::ui::ViewController> self(this);
    QPointer<MZRSearchViewController> pushed(screen);
    // Until it is pushed, the new screen has no owner. If this controller or its navigation is
    // gone when the delay ends, the screen is deleted here, as nothing else would free it.
    MZRUtils::performBlockAfterDelay([self, pushed] {
        if (!pushed)
            return;
        auto* navigation = self ? self->navigationController() : nullptr;
        if (navigation)
            navigation->pushViewController(pushed, true);
        else
            delete pushed.data();
    }, kSubcategoryPushDelay);
}

void MZRSearchDisplayViewController::showMainCategories()
{
    // Sends the category chosen next through didChangeMainCategoryFilter, which restarts from the
    // root level, instead of searching within this one.
    m_resetSearchOnSelection = true;
    // With the flag cleared, showSearchOptionsForScope lists main categories rather than
    // subcategories. The old value is put back right after, so the rest of the screen keeps its
    // after-search form.
    const bool after = std::exchange(m_isInAfterSearchNavigation, false);
    showSearchOptionsForScope(kMZRSearchScopeCategories);
    m_isInAfterSearchNavigation = after;
}

// Restarts the search at the root of the navigation with the newly chosen main category. Either
// this display is the root's own, or there is none to be found, and it resets itself; otherwise
// the state is handed to the root's display, which searches, and the levels above it are popped.
void MZRSearchDisplayViewController::didChangeMainCategoryFilter()
{
    auto* navigation = navigationController();
    auto* root = navigation ? dynamic_cast<MZRSearchViewController*>(navigation->viewControllers().value(0)) : nullptr;
    MZRSearchDisplayViewController* rootDisplay =
        root && root->articleSearchDisplayController() ? root->articleSearchDisplayController()->searchDisplayViewController()
                                                       : nullptr;
    QVariantMap options = selectedSearchOptions();
    // Goes further than removeChosenFilters: subcategory values are dropped too, since they belong
    // to the main category before. The main category itself and the sort are kept.
    for (const QString& key : options.keys())
        if (key.startsWith(kMZRFilterPrefix) && key != kMZRSearchScopeCategories)
            options.remove(key);
    if (!rootDisplay || rootDisplay == this) {
        setSelectedSearchOptions(options);
        // The state is reset before the search begins, so that whatever the search updates already
        // sees the preselection form.
        m_isInAfterSearchNavigation = false;
        m_resetSearchOnSelection = false;
        m_currentCategoryName.clear();
        beginSearchWithSearchText(searchText(), false);
        // Already in the preselection form (the field emptied), nothing else rebuilds the
        // scopes: the bar would name the category before while the search asks this one.
        updateSearchOptions();
        return;
    }
    // The root's display gets options, text and flags before its search starts, because it
    // searches with its own stored state. The pop comes last, as it takes this screen off the
    // stack.
    rootDisplay->setSelectedSearchOptions(options);
    rootDisplay->setSearchText(searchText());
    rootDisplay->setIsInAfterSearchNavigation(false);
    rootDisplay->setResetSearchOnSelection(false);
    rootDisplay->setCurrentCategoryName(QString());
    rootDisplay->beginSearchWithSearchText(rootDisplay->searchText(), false);
    navigation->popToRootViewController(true);
}
