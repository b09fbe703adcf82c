/*
 * Shows one person's articles as a list and builds the screen that is pushed for them on phone or
 * tablet. The constructor's setup() creates the data source that the other methods rely on. After
 * that the chosen sort lives in the data source and the layout mode in the collection view
 * controller, and the scope bar is filled from these two. A tapped scope leads to the sort choice
 * or the layout toggle; a new sort reloads the list, and loaded articles refresh the scopes.
 */
#include "MZRAuthorArticlesDisplayViewController.h"

#include "MZRAuthorArticlesCollectionViewDataSource.h"
#include "MZRAuthorArticlesSideMenuContainerViewController_iPad.h"
#include "MZRBootstrapSettings.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRModelEnvironment.h"
#include "MZROptionsController.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MutableOrderedDictionary.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

MZRAuthorArticlesDisplayViewController::MZRAuthorArticlesDisplayViewController(const QString& authorName,
                                                                               quint64 searchType, QObject* parent)
    : MZRShopArticleDisplayViewController(kShopType, parent), m_authorName(authorName), m_searchType(searchType)
{
    setTitle(authorName);
    // Reads the name and search type from the members, so both must be set by now.
    setup();
}

MZRAuthorArticlesDisplayViewController::~MZRAuthorArticlesDisplayViewController() = default;

// Neither branch passes a parent for the new screen, so its ownership is left to the caller.
platform::ui::ViewController* MZRAuthorArticlesDisplayViewController::authorArticlesScreen(const QString& authorName,
                                                                                           quint64 searchType,
                                                                                           const platform::ui::ViewController* pushingScreen)
{
    if (!MZRUtils::isDeviceiPad())
        return new MZRAuthorArticlesDisplayViewController(authorName, searchType);
    auto* wrapper = new MZRBaseSearchViewController_iPad(
        new MZRAuthorArticlesSideMenuContainerViewController_iPad(authorName, searchType));
    wrapper->setTitle(authorName);
    // Without a pushing screen the test stops at the null pointer and the buttons stay off.
    wrapper->setShowSearchBarButtonItems(pushingScreen && MZRUtils::isViewControllerInSearch(pushingScreen));
    return wrapper;
}

void MZRAuthorArticlesDisplayViewController::setup()
{
    const quint64 mode = MZRUserSettings().layoutMode();
    // The source gets its name, type, sort and cell identifier before setDataSource() hands it
    // over, so the list does not see it half set up.
    m_authorArticlesDataSource = std::make_shared<MZRAuthorArticlesCollectionViewDataSource>();
    m_authorArticlesDataSource->setAuthorName(m_authorName);
    m_authorArticlesDataSource->setSearchType(m_searchType);
    m_authorArticlesDataSource->setSortOption(kFirstSortOption);
    // The cell identifier comes from the same stored mode that is applied to the list below; the
    // two must agree.
    m_authorArticlesDataSource->setCellReuseIdentifier(
        MZRShopArticleCollectionViewController::defaultCellClassForLayoutMode(mode).reuseIdentifier);
    setDataSource(m_authorArticlesDataSource);
    setCollectionViewLayoutMode(mode);
}

quint64 MZRAuthorArticlesDisplayViewController::collectionViewLayoutMode()
{
    return articleCollectionViewController()->layoutMode();
}

void MZRAuthorArticlesDisplayViewController::setCollectionViewLayoutMode(quint64 mode)
{
    // A repeated mode ends here, without a new layout or button update.
    if (mode == collectionViewLayoutMode())
        return;
    articleCollectionViewController()->setLayoutMode(mode);
    // Has to follow setLayoutMode(), because the icon is chosen from the mode read back from the
    // list.
    updateLayoutButton();
}

void MZRAuthorArticlesDisplayViewController::toggleContentLayoutAction()
{
    const quint64 mode = collectionViewLayoutMode();
    // Only 0 and 1 are swapped: 0 becomes 1 and 1 becomes 0, while a mode such as 2 stays as it
    // is.
    if (mode == 0 || mode == 1)
        setCollectionViewLayoutMode(mode == 0 ? 1 : 0);
}

// The data source holds just the parameter value; the full option is looked up on each call. The
// result is null without application settings too, so callers check it before use.
std::shared_ptr<MZRSortOption> MZRAuthorArticlesDisplayViewController::activeSortOption() const
{
    const auto settings = MZRModelEnvironment::applicationSettings();
    return settings ? settings->sortOptionForParameterValue(m_authorArticlesDataSource->sortOption()) : nullptr;
}

void MZRAuthorArticlesDisplayViewController::setSortOption(const QString& parameterValue)
{
    // Compares with the resolved option, not with the raw value in the data source. If the current
    // sort can't be resolved, even the same value goes on and reloads the list.
    if (const auto active = activeSortOption(); active && active->parameterValue() == parameterValue)
        return;
    // The sort must be in the data source before the load starts, or the first page would be
    // requested in the old order. Resetting in between keeps articles of two orders from mixing.
    m_authorArticlesDataSource->setSortOption(parameterValue);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->resetContent();
    list->loadContentWithCompletion(nullptr);
    // Looked up again because the sort has just changed; a value that can't be resolved leaves the
    // title as it was.
    if (const auto now = activeSortOption())
        contentView()->scopeView()->setTitle(now->name(), kMZRAuthorScopeSorting, true);
}

void MZRAuthorArticlesDisplayViewController::updateScopes()
{
    // The dictionary keeps insertion order, so the sort comes before the layout. Either scope is
    // left out when its option or icon is missing. The keys are the identifiers that
    // didSelectScope() compares.
    platform::MutableOrderedDictionary<QString, QVariant> scopes;
    if (const auto sort = activeSortOption())
        scopes.setObject(sort->name(), kMZRAuthorScopeSorting);
    const platform::ui::Image layout = MZRUtils::iconForLayoutMode(int(collectionViewLayoutMode()));
    if (!layout.isNull())
        scopes.setObject(QVariant::fromValue(layout), kMZRScopeLayout);
    setScopes(scopes);
}

void MZRAuthorArticlesDisplayViewController::updateLayoutButton()
{
    contentView()->scopeView()->setImage(MZRUtils::iconForLayoutMode(int(collectionViewLayoutMode())), kMZRScopeLayout,
                                         false);
}

void MZRAuthorArticlesDisplayViewController::showSortOptions()
{
    // Names are stored under their parameter values, in the order the paging controller gives
    // them. The checked set below holds the same kind of value, and so must the set that comes
    // back for setSortOption().
    platform::MutableOrderedDictionary<QString, QString> options;
    for (const auto& option : m_authorArticlesDataSource->pagingController()->availableSortOptions())
        if (option)
            options.setObject(option->name(), option->parameterValue());
    QSet<QString> checked;
    if (const auto active = activeSortOption())
        checked.insert(active->parameterValue());
    // The height becomes a negative bottom margin: a bar 49 high gives -49, and no tab bar gives
    // 0.
    double tabBarHeight = 0;
    if (platform::ui::TabBarController* tabs = tabBarController())
        tabBarHeight = tabs->tabBar()->frame().height();
    MZROptionsController::showSimpleOptions(
        options, platform::localizedString(QStringLiteral("sort_options_title")), 3, 7, checked, false,
        QMarginsF(0, 0, 0, -tabBarHeight),
        [self = QPointer(this)](const QSet<QString>& values) {
            // The choice may arrive after this screen is gone, hence the guarded pointer. An empty
            // choice keeps the current sort.
            if (self && !values.isEmpty())
                self->setSortOption(*values.cbegin());
        },
        nullptr);
}

void MZRAuthorArticlesDisplayViewController::didSelectScope(MZRScopeBar& scopeBar, const QString& identifier)
{
    Q_UNUSED(scopeBar);
    if (identifier == kMZRAuthorScopeSorting)
        showSortOptions();
    else if (identifier == kMZRScopeLayout)
        toggleContentLayoutAction();
}

void MZRAuthorArticlesDisplayViewController::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    Q_UNUSED(controller);
    updateScopes();
}

void MZRAuthorArticlesDisplayViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    MZRShopArticleDisplayViewController::setViewContentInsetWithProposedInsets(insets);
    if (!MZRUtils::isDeviceiPad() || tabBarController())
        return;
    // Reached only on the tablet without a tab bar. Just the bottom of the list's offset is
    // replaced; its other three sides keep their values.
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    QMarginsF offset = list->collectionViewContentInsetOffset();
    offset.setBottom(56);
    list->setCollectionViewContentInsetOffset(offset);
}

void MZRAuthorArticlesDisplayViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    // A first page that came while the screen was away was not heard: its scopes now.
    if (!m_authorArticlesDataSource->displayData().isEmpty())
        updateScopes();
    // Also runs while the list is still empty and updateScopes() is skipped, so the icon follows
    // the mode at each appearance.
    updateLayoutButton();
}
