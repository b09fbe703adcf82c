/*
 * Runs the screen of one shop category: its article list, the scope bar and the sheets for
 * sorting, filtering and subcategories. The screen and the list share one data source; a sort or
 * filter choice changes it, empties the list and loads again, and the finished load rebuilds the
 * scopes. A category known only by its id starts without a name, so title, favourite and page view
 * wait for the service's answer. Opened subcategories are screens of this same kind that report
 * layout changes back through the delegate, so the screens below follow.
 */
#include "MZRWebShopCategoryDetailViewController.h"

#include "MZRAlertController.h"
#include "MZRAppURLTargets.h"
#include "MZRBackendService.h"
#include "MZRBootstrapSettings.h"
#include "MZRFavorite.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRModelEnvironment.h"
#include "MZRNavigationBarItems.h"
#include "MZROptionsController.h"
#include "MZRPageTracking.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRWebShopCategoryAndSubcategoriesCollectionViewController.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MutableOrderedDictionary.h"
#include "net/URLError.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

using platform::localizedString;

// The null check only lets a missing category reach the assertion in the constructor called here;
// the category must not be null.
MZRWebShopCategoryDetailViewController::MZRWebShopCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category,
                                                                               QObject* parent)
    : MZRWebShopCategoryDetailViewController(category, category ? category->shopType() : MZRShopTypeNone, parent)
{
}

MZRWebShopCategoryDetailViewController::MZRWebShopCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category,
                                                                               MZRShopType shopType, QObject* parent)
    : MZRShopArticleDisplayViewController(shopType, parent), m_category(category)
{
    Q_ASSERT_X(category, "MZRWebShopCategoryDetailViewController", "a category list needs its category");
    // The category's name, not an appearance entry.
    setTitle(category->name());
    setup();
}

// A null data source is allowed: setup then makes one for the category. One passed in still gets
// the shared sort, if there is one, and the cell identifier there, so a caller with a sort of its
// own has to set it after construction.
MZRWebShopCategoryDetailViewController::MZRWebShopCategoryDetailViewController(
    const std::shared_ptr<MZRShopCategory>& category, MZRShopType shopType,
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleDisplayViewController(shopType, parent), m_category(category)
{
    Q_ASSERT_X(category, "MZRWebShopCategoryDetailViewController", "a category list needs its category");
    setTitle(category->name());
    setup(std::move(dataSource));
}

MZRWebShopCategoryDetailViewController::~MZRWebShopCategoryDetailViewController() = default;

void MZRWebShopCategoryDetailViewController::installAppURLTarget()
{
    // The handler captures nothing, so it does not depend on a living category screen; it works on
    // the controller it is given and does nothing when that has no navigation controller.
    MZRAppURLTargets::shared().showCategory = [](platform::ui::ViewController& inspirationRoot, qint64 categoryId,
                                                 int shopType) {
        platform::ui::NavigationController* navigation = inspirationRoot.navigationController();
        if (!navigation)
            return;
        navigation->pushViewController(makeScreenForCategoryWithID(QString::number(categoryId), MZRShopType(shopType)), true);
    };
}

platform::ui::ViewController* MZRWebShopCategoryDetailViewController::makeScreenForCategoryWithID(const QString& categoryId,
                                                                                                  MZRShopType shopType)
{
    std::shared_ptr<MZRShopCategory> category = MZRShopCategory::findCategoryWithID(categoryId);
    // The shop type counts only for an id that is not found: that category is made without a name,
    // which setup then asks the service for. A found category keeps the type it has.
    if (!category) {
        category = MZRShopCategory::categoryWithIdAndName(categoryId, QString());
        category->setForcedShopType(shopType);
    }
    if (platform::Device::isPad())
        return new MZRWebShopCategoryDetailContainerViewController_iPad(category);
    return new MZRWebShopCategoryDetailViewController(category);
}

// The data source has to be set before the layout mode: the list controller is built around it,
// and a change of mode runs updateNavigationItem, which reads it.
void MZRWebShopCategoryDetailViewController::setup(std::shared_ptr<MZRShopCategoryCollectionViewDataSource> dataSource)
{
    setTitle(m_category->name());
    const quint64 mode = MZRUserSettings().layoutMode();

    m_categoryDataSource = dataSource ? std::move(dataSource) : std::make_shared<MZRShopCategoryCollectionViewDataSource>(m_category);
    if (const auto sort = MZRSortOption::activeSortOptionCategory())
        m_categoryDataSource->setSortOption(sort->parameterValue());
    // Set directly, since setCollectionViewLayoutMode below returns early when the list already
    // has the stored mode. The identifier has to fit the cell class of that mode.
    m_categoryDataSource->setCellReuseIdentifier(
        MZRShopArticleCollectionViewController::defaultCellClassForLayoutMode(mode).reuseIdentifier);
    setDataSource(m_categoryDataSource);

    setCollectionViewLayoutMode(mode);
    setTitle(m_category->name());

    // A category opened with its name (a module's link, a stored start page) asks for no
    // name, whose "not found" would tell that it is gone: its articles' answer does.
    m_categoryDataSource->setCategoryGoneHandler([self = QPointer(this)] {
        if (!self)
            return;
        // Without a name the name's own answer tells, unless it failed otherwise.
        self->m_articlesSayGone = true;
        if (!self->m_category->name().isEmpty() || self->m_nameFailed)
            self->showCategoryDoesNotExistError();
    });
    if (!m_category->name().isEmpty())
        return;
    const std::shared_ptr<MZRShopCategory> asked = m_category;
    // The two answers can come in either order. If the articles report the category gone first,
    // the alert waits until the name request fails, with whatever error. If the name fails first
    // for another reason than 404, only that is noted, and the articles' report then brings up the
    // alert.
    MZRBackendService::updateNameOfCategory(asked, [self = QPointer(this), asked](const auto&, const platform::Error& error) {
        if (!self || self->m_category != asked)
            return;
        // Before this favoriteItem returned null, so the bar items are updated with the name. If
        // the screen has already appeared, its page view was held back and is sent here; otherwise
        // viewDidAppear sends it.
        if (!error) {
            self->setTitle(asked->name());
            mzr_updateNavigationItemStates(*self);
            if (std::exchange(self->m_pageViewWaitsForName, false))
                self->trackPage();
            return;
        }
        // Only "not found" closes the screen: an offline user keeps it.
        if (error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404 || self->m_articlesSayGone)
            self->showCategoryDoesNotExistError();
        else
            self->m_nameFailed = true;
    });
}

MZRShopArticleCollectionViewController* MZRWebShopCategoryDetailViewController::makeArticleCollectionViewController()
{
    return new MZRWebShopCategoryAndSubcategoriesCollectionViewController(m_categoryDataSource, shopType());
}

MZRWebShopCategoryAndSubcategoriesCollectionViewController* MZRWebShopCategoryDetailViewController::categoryCollectionViewController()
{
    return static_cast<MZRWebShopCategoryAndSubcategoriesCollectionViewController*>(articleCollectionViewController());
}

MZRWebShopCategoryDetailViewController* MZRWebShopCategoryDetailViewController::makeSubcategoryScreen(
    const std::shared_ptr<MZRShopCategory>& category)
{
    return new MZRWebShopCategoryDetailViewController(category);
}

quint32 MZRWebShopCategoryDetailViewController::mzr_navigationBarItems() const
{
    return MZRNavigationRightBarItemFavorite | MZRNavigationRightBarItemShoppingCart;
}

std::shared_ptr<MZRFavorite> MZRWebShopCategoryDetailViewController::favoriteItem() const
{
    const std::shared_ptr<MZRShopCategory>& category = m_categoryDataSource->category();
    // A favourite is stored with its title: none before the name has come.
    if (!category || category->name().isEmpty())
        return nullptr;
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, category->name(), quint64(category->shopType()),
                                         category->categoryId());
}

void MZRWebShopCategoryDetailViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    updateNavigationItem();
}

void MZRWebShopCategoryDetailViewController::viewDidAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewDidAppear(animated);
    // The flag is cleared before the call, which may set it again if the alert still has to wait.
    if (std::exchange(m_categoryGoneAlertWaits, false))
        showCategoryDoesNotExistError();
    // The name is part of the tracking id, so a nameless page is not tracked yet. The flag holds
    // one pending view, however often the screen appears before the answer.
    if (m_category->name().isEmpty())
        m_pageViewWaitsForName = true;
    else
        trackPage();
}

void MZRWebShopCategoryDetailViewController::trackPage()
{
    // A category named Schuhe with id 12 gives sortiment.schuhe.12.
    MZRPageTracking::trackPageWithTackingId(
        QStringList{QStringLiteral("sortiment"), m_category->name().toLower(), m_category->categoryId()}.join(u'.'));
}

quint64 MZRWebShopCategoryDetailViewController::collectionViewLayoutMode()
{
    return articleCollectionViewController()->layoutMode();
}

// Equal modes end the call, which spares the list a needless change and stops reports between
// screens from going on. Otherwise the list, the scope bar and the delegate follow in that order;
// a delegate without the category interface is not told.
void MZRWebShopCategoryDetailViewController::setCollectionViewLayoutMode(quint64 mode)
{
    if (mode == collectionViewLayoutMode())
        return;
    articleCollectionViewController()->setLayoutMode(mode);
    updateNavigationItem();
    if (auto* listener = dynamic_cast<MZRWebShopCategoryDetailViewControllerDelegate*>(delegate()))
        listener->didChangeCollectionViewLayoutMode(*this, mode);
}

bool MZRWebShopCategoryDetailViewController::exclusiveLayoutMode()
{
    return articleCollectionViewController()->exclusiveLayoutMode();
}

void MZRWebShopCategoryDetailViewController::setExclusiveLayoutMode(bool exclusive)
{
    articleCollectionViewController()->setExclusiveLayoutMode(exclusive);
}

void MZRWebShopCategoryDetailViewController::setHidesLayoutSwitch(bool hides)
{
    if (hides == m_hidesLayoutSwitch)
        return;
    m_hidesLayoutSwitch = hides;
    updateNavigationItem();
}

void MZRWebShopCategoryDetailViewController::updateNavigationItem()
{
    contentView()->scopeView()->setImage(layoutImageForContentViewLayout(collectionViewLayoutMode()), kMZRScopeLayout, false);
    if (const auto& category = m_categoryDataSource->category())
        updateScopesWithCategory(category);
}

platform::ui::Image MZRWebShopCategoryDetailViewController::layoutImageForContentViewLayout(quint64 mode) const
{
    if (m_hidesLayoutSwitch)
        return {};
    return MZRUtils::iconForLayoutMode(int(mode));
}

void MZRWebShopCategoryDetailViewController::toggleContentLayoutAction()
{
    const quint64 mode = collectionViewLayoutMode();
    // Only modes 0 and 1 swap: 0 becomes 1 and 1 becomes 0, while another value stays as it is.
    if (mode == 0 || mode == 1)
        setCollectionViewLayoutMode(mode == 0 ? 1 : 0);
}

std::shared_ptr<MZRSortOption> MZRWebShopCategoryDetailViewController::activeSortOption() const
{
    // The sort the list asks for: one opened with a sort of its own (an inspiration's
    // module), or left before the sort of every list changed, keeps its own.
    const auto shared = MZRSortOption::activeSortOptionCategory();
    const QString own = m_categoryDataSource ? m_categoryDataSource->sortOption() : QString();
    // With a shared sort of price and an own value of name, the settings are searched for name and
    // that option is returned. An own value the settings do not list falls back to the shared
    // option, which can be null, so callers check the result.
    if (own.isEmpty() || (shared && shared->parameterValue() == own))
        return shared;
    const auto settings = MZRModelEnvironment::applicationSettings();
    const auto listed = settings ? settings->sortOptionForParameterValue(own) : nullptr;
    return listed ? listed : shared;
}

void MZRWebShopCategoryDetailViewController::updateScopesWithCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    platform::MutableOrderedDictionary<QString, QVariant> scopes;
    scopes.setObject(QVariant::fromValue(platform::ui::Image::imageNamed(QStringLiteral("subcategories"))
                                             .withRenderingMode(platform::ui::Image::RenderingMode::AlwaysTemplate)),
                     kMZRScopeSubcategories);
    if (const auto sort = activeSortOption())
        scopes.setObject(sort->name(), kMZRScopeSorting);
    scopes.setObject(localizedString(QStringLiteral("filter_scope_name")), kMZRScopeFilter);
    if (!m_hidesLayoutSwitch)
        scopes.setObject(QVariant::fromValue(layoutImageForContentViewLayout(collectionViewLayoutMode())), kMZRScopeLayout);
    setScopes(scopes);

    MZRScopeBar* bar = contentView()->scopeView();
    // Subcategories start disabled and are enabled only when a list that is not empty is at hand.
    // The states are set after setScopes, as they apply to the scopes it has just put in the bar.
    bar->setEnabledForScope(false, kMZRScopeSubcategories);
    const auto& filters = m_categoryDataSource->filterOptions();
    // Marked when at least one filter is set; an empty map, as left by choosing any in all groups,
    // counts as none.
    bar->setSelectedForScope(filters && !filters->isEmpty(), kMZRScopeFilter);
    bar->setEnabledForScope(category && !category->filters().empty(), kMZRScopeFilter);
    bar->setEnabledForScope(!m_category->sortOptions().empty(), kMZRScopeSorting);

    if (m_subcategoriesKept) {
        bar->setEnabledForScope(true, kMZRScopeSubcategories);
        return;
    }
    // Reached until a list with entries has come, so after a failed or empty answer the next
    // update asks again. An answer is dropped if the data source holds another category by then.
    MZRBackendService::subcategoriesOfCategory(
        category, [self = QPointer(this), category](const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories,
                                                    const platform::Error&) {
            if (self && self->m_categoryDataSource->category() == category)
                self->takeSubcategories(subcategories);
        });
}

void MZRWebShopCategoryDetailViewController::takeSubcategories(const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories)
{
    m_subcategories = subcategories;
    m_subcategoriesKept = !subcategories.empty();
    contentView()->scopeView()->setEnabledForScope(!subcategories.empty(), kMZRScopeSubcategories);
}

// The identifiers are the keys updateScopesWithCategory puts in the bar; another one is ignored.
void MZRWebShopCategoryDetailViewController::didSelectScope(MZRScopeBar& scopeBar, const QString& identifier)
{
    Q_UNUSED(scopeBar);
    if (identifier == kMZRScopeSorting)
        showSortOptions();
    else if (identifier == kMZRScopeFilter)
        showFilterOptions();
    else if (identifier == kMZRScopeSubcategories)
        showSubcategories(m_subcategories);
    else if (identifier == kMZRScopeLayout)
        toggleContentLayoutAction();
}

void MZRWebShopCategoryDetailViewController::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    Q_UNUSED(controller);
    // Later loads run this too: the filters of the category and the ones set may differ after a
    // load, so the scopes are rebuilt before the first-load check.
    if (const auto& category = m_categoryDataSource->category())
        updateScopesWithCategory(category);
    if (!m_loadingFirstContent)
        return;
    m_loadingFirstContent = false;
    // The list reloads right after this notice: the screen is finished one turn later.
    firstLoadDidFinishNextTurn();
}

// Called by a subcategory's screen opened from here. If screen A opened B and B opened C, a change
// in C sets B, whose own report then sets A.
void MZRWebShopCategoryDetailViewController::didChangeCollectionViewLayoutMode(MZRWebShopCategoryDetailViewController& controller,
                                                                               quint64 mode)
{
    Q_UNUSED(controller);
    setCollectionViewLayoutMode(mode);
}

QMarginsF MZRWebShopCategoryDetailViewController::optionSheetInsets()
{
    // The sheet ends above the tab bar.
    double tabBarHeight = 0;
    if (platform::ui::TabBarController* tabs = tabBarController())
        tabBarHeight = tabs->tabBar()->frame().height();
    // A tab bar 50 high gives a bottom inset of -50; without a tab bar controller it is 0.
    return QMarginsF(0, 0, 0, -tabBarHeight);
}

void MZRWebShopCategoryDetailViewController::showSortOptions()
{
    platform::MutableOrderedDictionary<QString, QString> options;
    // Keyed by parameter value with the name as the text, so the handler gets back the value the
    // data source needs; two options with one value would share a single entry.
    for (const auto& option : m_category->sortOptions())
        options.setObject(option->name(), option->parameterValue());
    QSet<QString> checked;
    if (const auto active = activeSortOption())
        checked.insert(active->parameterValue());
    MZROptionsController::showSimpleOptions(
        options, localizedString(QStringLiteral("sort_options_title")), 3, 7, checked, false, optionSheetInsets(),
        [self = QPointer(this)](const QSet<QString>& values) {
            if (!self || values.isEmpty())
                return;
            const QString value = *values.cbegin();
            const auto active = self->activeSortOption();
            // Choosing the sort already in use leaves the loaded articles alone.
            if (active && active->parameterValue() == value)
                return;
            // The choice is stored for lists opened later, whose setup reads it, and set on this
            // list's own data source. Both come before the reset, so the new load already asks for
            // the new order, and before activeSortOption is read for the scope's title.
            MZRSortOption::setActiveSortOptionInCategoryWithIdentifier(value);
            self->m_categoryDataSource->setSortOption(value);
            MZRShopArticleCollectionViewController* list = self->articleCollectionViewController();
            list->resetContent();
            list->loadContentWithCompletion(nullptr);
            if (const auto now = self->activeSortOption())
                self->contentView()->scopeView()->setTitle(now->name(), kMZRScopeSorting, true);
        },
        nullptr);
}

MZRWebShopCategoryDetailViewController::FilterData
MZRWebShopCategoryDetailViewController::filterDataForCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    // The three inner maps are keyed by the filter's parameter name. A filter color with red (12
    // hits, active) and blue (0 hits) gives the values any, red and blue, the detail (12) for red
    // alone, and red as the checked value. Were red not active, any would be checked. A null
    // category gives empty data.
    FilterData data;
    if (!category)
        return data;
    platform::MutableOrderedDictionary<QString, QString> groups;
    for (const auto& filter : category->filters()) {
        const QString key = filter->parameterName();
        groups.setObject(filter->name(), key);
        platform::MutableOrderedDictionary<QString, QString> values;
        values.setObject(localizedString(QStringLiteral("filter_options_any")), MZRFilterOptionAny);
        QHash<QString, QString> details;
        const auto elements = filter->elements();
        for (const auto& element : elements) {
            values.setObject(element->name(), element->parameterValue());
            if (element->hitsValue() > 0)
                details.insert(element->parameterValue(), QStringLiteral("(%1)").arg(element->hitsValue()));
        }
        data.subOptions.insert(key, values);
        data.subOptionsDetailTexts.insert(key, details);
        // Active values come first in a group.
        const bool firstActive = !elements.empty() && elements.front()->activeValue();
        data.checkedOptions.insert(key, firstActive ? elements.front()->parameterValue() : MZRFilterOptionAny);
    }
    data.options = groups;
    return data;
}

void MZRWebShopCategoryDetailViewController::showFilterOptions()
{
    const FilterData data = filterDataForCategory(m_categoryDataSource->category());
    // Three groups give 3 and 5 lines, eight groups give 5 and 7.
    const qsizetype minLines = std::min<qsizetype>(data.options.count(), 5);
    // The controller is kept so that updateFilters can refresh the sheet in place; the last
    // handler clears the pointer, after which a load that finishes late finds nothing to update.
    m_filtersTableViewController = MZROptionsController::showComplexOptions(
        data.options, data.subOptions, data.subOptionsDetailTexts, localizedString(QStringLiteral("filter_options_title")),
        minLines, minLines + 2, data.checkedOptions, optionSheetInsets(),
        [self = QPointer(this)](MZRComplexOptionsTableViewController::SelectedOptions selected) {
            if (self)
                self->updateFilters(selected);
        },
        [self = QPointer(this)] {
            if (self)
                self->m_filtersTableViewController = nullptr;
        });
}

void MZRWebShopCategoryDetailViewController::updateFilters(const MZRComplexOptionsTableViewController::SelectedOptions& selected)
{
    // The sheet is disabled for the load, so that no second choice is made on options about to be
    // replaced.
    if (m_filtersTableViewController)
        m_filtersTableViewController->setEnabled(false);
    QVariantMap filters;
    // The any value means no restriction and is left out: color=red with size=any gives a map with
    // color=red alone.
    for (auto it = selected.cbegin(); it != selected.cend(); ++it)
        if (it.value() != MZRFilterOptionAny)
            filters.insert(it.key(), it.value());
    m_categoryDataSource->setFilterOptions(filters);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->resetContent();
    // The result flag is not used: after a failed load too, the groups are rebuilt from the
    // category the data source holds. The sheet or the screen may be gone by then, so both are
    // checked.
    list->loadContentWithCompletion([self = QPointer(this)](bool) {
        if (!self || !self->m_filtersTableViewController)
            return;
        const FilterData data = filterDataForCategory(self->m_categoryDataSource->category());
        self->m_filtersTableViewController->updateWithOptions(data.options, data.subOptions, data.subOptionsDetailTexts,
                                                              data.checkedOptions);
    });
}

void MZRWebShopCategoryDetailViewController::showSubcategories(const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories)
{
    platform::MutableOrderedDictionary<QString, QString> options;
    for (const auto& subcategory : subcategories)
        options.setObject(subcategory->name(), subcategory->categoryId());
    // The choice is handled in two steps: one handler only stores the chosen id, and the last one
    // opens it. The exchange empties the stored id, so a choice is opened once, and when nothing
    // was chosen openSubcategoryWithID gets an empty id and returns.
    MZROptionsController::showNavigationOptions(
        options, localizedString(QStringLiteral("subcategories_title")), {}, 3, 7, optionSheetInsets(), nullptr,
        [self = QPointer(this)](const QSet<QString>& selected) {
            if (self && !selected.isEmpty())
                self->m_selectedSubcategoryID = *selected.cbegin();
        },
        [self = QPointer(this)] {
            if (self)
                self->openSubcategoryWithID(std::exchange(self->m_selectedSubcategoryID, QString()));
        });
}

void MZRWebShopCategoryDetailViewController::openSubcategoryWithID(const QString& categoryId)
{
    if (categoryId.isEmpty())
        return;
    // The delivered list first: a category opened by id alone keeps its subcategories
    // outside the stored tree.
    std::shared_ptr<MZRShopCategory> category;
    for (const auto& subcategory : m_subcategories)
        if (subcategory->categoryId() == categoryId)
            category = subcategory;
    if (!category)
        category = MZRShopCategory::findCategoryWithID(categoryId);
    if (!category)
        return;
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    MZRWebShopCategoryDetailViewController* screen = makeSubcategoryScreen(category);
    // The new screen starts with the stored layout mode, which can differ from the one shown here.
    // It takes over this mode before the delegate is set, so only later changes are reported back.
    screen->setCollectionViewLayoutMode(collectionViewLayoutMode());
    screen->setDelegate(this);
    navigation->pushViewController(screen, true);
}

void MZRWebShopCategoryDetailViewController::showCategoryDoesNotExistError()
{
    // In a tab the user left, the alert would show over another tab and its OK pop a stack
    // out of sight: it waits for this screen to show again.
    if (platform::ui::NavigationController* navigation = navigationController(); navigation && !navigation->isAppearing()) {
        // viewDidAppear takes up this flag and calls here again.
        m_categoryGoneAlertWaits = true;
        return;
    }
    auto alert = MZRAlertController::controllerWithTitle(
        localizedString(QStringLiteral("webshop_detail_category_does_not_exist_title")), QString());
    alert->addActionWithTitleWithSyle(
        [self = QPointer(this)](const QString&) {
            if (!self)
                return;
            // Back to the screen below this one, whatever was pushed over it meanwhile. Inside
            // another screen (a tablet's frame), that screen stands on the stack.
            platform::ui::NavigationController* navigation = self->navigationController();
            if (!navigation)
                return;
            const QList<platform::ui::ViewController*> stack = navigation->viewControllers();
            platform::ui::ViewController* stacked = self.data();
            while (stacked && !stack.contains(stacked))
                stacked = stacked->parentViewController();
            // With a start page, a list, this screen and an article on the stack, the index is 2
            // and both upper screens go, leaving the list on top. At index 0 there is nothing
            // below to return to, and -1 means no stacked screen was found; both leave the stack
            // as it is.
            const qsizetype index = stack.indexOf(stacked);
            if (index > 0)
                navigation->popToViewController(stack.at(index - 1), true);
        },
        localizedString(QStringLiteral("generic_button_title_ok")), 0);
    setAlertController(alert);
    alert->showOnViewController(this);
}
