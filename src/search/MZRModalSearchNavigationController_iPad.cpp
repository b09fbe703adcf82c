/*
 * Builds the modal search one level at a time and turns what the user does in it into searches,
 * pushes or a close. makeLevel() creates a container, its menu and its search content and links
 * menu and display to each other; wire() then makes this object their delegate. A menu reports
 * with itself as the sender, and displayOf() leads from it to the display of the same level, so a
 * deeper level changes its own results. Actions that concern the whole search pop to the root
 * first and then work on the root display. The mirrored tab bar and m_viewControllerIdentifiers
 * run in parallel: position i in one belongs to position i in the other.
 */
#include "MZRModalSearchNavigationController_iPad.h"

#include "MZRArticleList.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFilterElement.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRNavigationBarItems.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchConstants.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRTabBarItemAdditions.h"
#include "MZRUserSettings.h"

#include "ui/NavigationItem.h"

#include <QEvent>
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

using platform::ui::View;

namespace {

// Compared with what the tab screens return from viewControllerIdentifier(): a badge finds its tab
// by equality with these strings, so they have to match the screens' own identifiers exactly.
const QString kWishListIdentifier = QStringLiteral("MZRMyListsViewController");
const QString kCartIdentifier = QStringLiteral("MZRShoppingCartViewController");
const QString kScannerIdentifier = QStringLiteral("MZRCodeScannerViewController");

// Works on the caller's map itself. Entries whose key lacks the filter prefix stay as they are.
void removeFilterOptions(QVariantMap& options)
{
    // keys() returns a list of its own, so removing entries inside the loop does not disturb the
    // iteration.
    for (const QString& key : options.keys())
        if (key.startsWith(kMZRFilterPrefix))
            options.remove(key);
}

} // namespace

// The hook holds one function, so a repeated call merely sets the same one again. Nothing is built
// here; the modal search is made when the hook is called.
void MZRModalSearchNavigationController_iPad::installHook()
{
    MZRSearchHooks::shared().modalSearchViewControllerWithTabBarController =
        [](platform::ui::TabBarController* tabs) -> MZRModalSearchNavigationController* {
        return modalSearchViewControllerWithTabBarController(tabs);
    };
}

// The container comes first because its search bar goes into the search content's constructor and
// because it is the parent of both other parts. The level has no delegate yet when it is returned;
// wire() has to follow.
MZRModalSearchNavigationController_iPad::Level MZRModalSearchNavigationController_iPad::makeLevel(bool subcategory)
{
    Level level;
    level.container = new MZRModalSearchSideMenuContainerViewController_iPad;
    level.container->setIsDisplayingSearchSubcategory(subcategory);
    level.sideMenu = new MZRModalSearchSideMenuTableViewController_iPad(platform::ui::TableView::Style::Plain, level.container);
    level.searchContainer = new MZRModalSearchContainerViewController_iPad(level.container->searchBar(), level.sideMenu,
                                                                          level.container);
    level.container->setSideMenuViewController(level.sideMenu);
    level.container->setContentViewController(level.searchContainer);
    // The first access loads the search content's view, which creates the display. It is therefore
    // asked for after the container has received both its menu and its content.
    MZRSearchDisplayViewController_iPad* display = level.searchContainer->searchDisplayViewController();
    display->setSideMenuTableViewController(level.sideMenu);
    // The way back from menu to display: displayOf() depends on it, and without it the menu's
    // sort, filter and subcategory reports would be dropped.
    level.sideMenu->setSearchDisplayViewController(display);
    return level;
}

// Kept apart from makeLevel() because the root level is built before this controller exists: the
// constructor needs the root container, and the delegate can be set only afterwards.
void MZRModalSearchNavigationController_iPad::wire(const Level& level)
{
    level.container->setDelegate(this);
    level.sideMenu->setDelegate(this);
    level.searchContainer->searchDisplayViewController()->setDelegate(this);
}

// The order is fixed: root level, then the controller around it, then the members, then the
// delegates. The constructor runs before the three members are set, so code added there finds them
// null.
MZRModalSearchNavigationController_iPad* MZRModalSearchNavigationController_iPad::modalSearchViewControllerWithTabBarController(
    platform::ui::TabBarController* tabBarController)
{
    const Level root = makeLevel(false);
    auto* modal = new MZRModalSearchNavigationController_iPad(root.container, tabBarController);
    modal->m_sideMenuContainerController = root.container;
    modal->m_sideMenuTableViewController = root.sideMenu;
    modal->m_searchContainerViewController = root.searchContainer;
    modal->wire(root);
    // The table base adds the 49 points of the mirrored bar to its insets on every pass
    // (the screen is inside the modal search); the separator insets have no counterpart here.
    return modal;
}

MZRModalSearchNavigationController_iPad::MZRModalSearchNavigationController_iPad(
    MZRModalSearchSideMenuContainerViewController_iPad* root, platform::ui::TabBarController* tabBarController,
    QObject* parent)
    : MZRModalSearchNavigationController(root, parent)
{
    // Comes before the two observers because their callbacks look up a position in the identifier
    // list that is filled here. A count that arrived earlier would find no tab and be lost.
    buildTabBar(tabBarController);
    MZRArticleList::defaultWishlist().observeContentCount(
        this, [this](quint64 count) { updateTabItemBadgeWithIdentifier(kWishListIdentifier, count); });
    MZRArticleList::defaultShoppingCart().observeContentCount(
        this, [this](quint64 count) { updateTabItemBadgeWithIdentifier(kCartIdentifier, count); });
}

MZRModalSearchNavigationController_iPad::~MZRModalSearchNavigationController_iPad()
{
    setModalDelegate(nullptr);
}

// The items are new objects with copied titles and images, so changes here leave the app's bar
// alone. Each main item adds exactly one identifier, even an empty one, which keeps both lists
// aligned. Without a tab bar controller the result is a bar without items.
void MZRModalSearchNavigationController_iPad::buildTabBar(platform::ui::TabBarController* tabBarController)
{
    platform::ui::TabBar* main = tabBarController ? tabBarController->tabBar() : nullptr;
    const QRectF mainFrame = main ? main->frame() : QRectF(0, 0, 0, platform::ui::TabBarController::kTabBarHeight);
    // A main bar that has no height, for example a frame of 768 by 0, would give a copy that
    // cannot be seen; the standard height takes its place. The width may be 0 at this point since
    // viewDidLoad() sets the real frame.
    m_mainTabBarHeight = mainFrame.height() > 0 ? mainFrame.height() : platform::ui::TabBarController::kTabBarHeight;
    // Item positioning, spacing and width have no counterpart in the platform's bar: its
    // items always share the width equally.
    // Placed at each resize of the view (eventFilter); an autoresizing mask would move it a
    // second time by the same change.
    m_tabBar = new platform::ui::TabBar(QRectF(0, 0, mainFrame.width(), m_mainTabBarHeight));
    QList<platform::ui::TabBarItem*> items;
    const QList<platform::ui::ViewController*> controllers = tabBarController ? tabBarController->viewControllers()
                                                                              : QList<platform::ui::ViewController*>();
    const QList<platform::ui::TabBarItem*> mainItems = main ? main->items() : QList<platform::ui::TabBarItem*>();
    // The same index is used for the main bar's items and the tab bar controller's screens, so
    // this relies on both being in the same order.
    for (qsizetype index = 0; index < mainItems.size(); ++index) {
        const platform::ui::TabBarItem* mainItem = mainItems.at(index);
        auto* item = new platform::ui::TabBarItem(m_tabBar);
        // The More entry is the item past the tabs the bar shows (its title is the platform's own).
        const bool more = mainItem->title().isEmpty() || mainItem->title() == platform::ui::TabBarController::kMoreTitle
            || (index == mainItems.size() - 1 && controllers.size() > mainItems.size());
        item->setTitle(mainItem->title());
        item->setImage(mainItem->image());
        // An ordinary tab gets the same image for both states, so it looks the same when selected;
        // the More entry keeps its separate selected image.
        item->setSelectedImage(more ? mainItem->selectedImage() : mainItem->image());
        // With 7 controllers and 5 items, index 4 is More: it is the last item and 7 is greater
        // than 5. The controller at index 4 is an ordinary screen, so its identifier must not be
        // used for this entry.
        if (more) {
            m_viewControllerIdentifiers << kMZRMoreIdentifier;
        } else {
            // A snapshot taken when the bar is built. Afterwards the list observers in the
            // constructor renew the wish-list and cart badges.
            item->setBadgeValue(mainItem->badgeValue());
            // The protocol is a separate base class, hence the dynamic cast. A position past the
            // last controller gives null, as does a screen without the protocol, and both end as
            // an empty identifier that still holds the tab's place.
            const auto* screen = dynamic_cast<const MZRBaseViewControllerProtocol*>(controllers.value(index));
            m_viewControllerIdentifiers << (screen ? screen->viewControllerIdentifier() : QString());
        }
        items << item;
    }
    m_tabBar->setItems(items);
    connect(m_tabBar, &platform::ui::TabBar::itemTapped, this, [this](platform::ui::TabBarItem* item) { tabBarDidSelectItem(item); });
}

// With a view of 1024 by 768 and a bar of 49 the bar starts at y = 719 and is 1024 wide. The event
// filter is installed after the bar has been added, and from then on it repeats this placement.
void MZRModalSearchNavigationController_iPad::viewDidLoad()
{
    MZRModalSearchNavigationController::viewDidLoad();
    View* own = view();
    m_tabBar->setFrame(QRectF(0, own->bounds().height() - m_mainTabBarHeight, own->bounds().width(), m_mainTabBarHeight));
    own->addSubview(m_tabBar);
    own->installEventFilter(this);
}

// isViewLoaded() is asked before view(), because view() would load the view just to compare it. A
// newly added child would lie above the bar, so the bar is raised again as well as resized. The
// event is not consumed: the base class still gets it and decides the result.
bool MZRModalSearchNavigationController_iPad::eventFilter(QObject* watched, QEvent* event)
{
    if (m_tabBar && isViewLoaded() && watched == view()
        && (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize)) {
        View* own = view();
        m_tabBar->setFrame(QRectF(0, own->bounds().height() - m_mainTabBarHeight, own->bounds().width(), m_mainTabBarHeight));
        m_tabBar->raise();
    }
    return MZRModalSearchNavigationController::eventFilter(watched, event);
}

// The setting is read at each appearance, so the root panel and its pin button start from the
// stored state. Deeper levels take theirs from the root panel when they are pushed.
void MZRModalSearchNavigationController_iPad::viewWillAppear(bool animated)
{
    MZRModalSearchNavigationController::viewWillAppear(animated);
    const bool pinned = MZRUserSettings().iPadSettingsSearchSidepanelPinned();
    if (m_sideMenuContainerController) {
        MZRSideMenuContainerView_iPad* area = m_sideMenuContainerController->contentView();
        // The panel is shown before it is pinned; pinnedStateChanged() and didSelectSubcategory()
        // keep the same order.
        area->setOptionSliderViewHidden(!pinned);
        area->setOptionSliderViewPinned(pinned);
    }
    if (MZRModalSearchSideMenuTableViewController_iPad* menu = sideMenuTableViewController())
        if (platform::ui::Button* pin = menu->pinButton())
            pin->setSelected(pinned);
}

// The member has the general view controller type, so it is cast back here. The result is null
// before the factory has set it and after the menu has been destroyed, and callers check for that.
MZRModalSearchSideMenuTableViewController_iPad* MZRModalSearchNavigationController_iPad::sideMenuTableViewController() const
{
    return qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(m_sideMenuTableViewController.data());
}

// Stays the root's display while a deeper level is on top, which is why new searches and category
// changes can use it after popping.
MZRSearchDisplayViewController_iPad* MZRModalSearchNavigationController_iPad::rootSearchDisplayViewController() const
{
    return m_searchContainerViewController ? m_searchContainerViewController->searchDisplayViewController() : nullptr;
}

// Reads the stack instead of the stored member. An empty stack, or a first screen of another
// class, gives null at one of the two casts instead of a wrong pointer.
MZRModalSearchContainerViewController_iPad* MZRModalSearchNavigationController_iPad::modalSearchContainerViewController() const
{
    auto* first = qobject_cast<MZRSideMenuContainerViewController_iPad*>(viewControllers().value(0));
    return first ? qobject_cast<MZRModalSearchContainerViewController_iPad*>(first->contentViewController()) : nullptr;
}

// The term of the root level, even when a subcategory level is showing.
QString MZRModalSearchNavigationController_iPad::currentSearchTerm() const
{
    MZRModalSearchContainerViewController_iPad* container = modalSearchContainerViewController();
    return container ? container->currentSearchTerm() : QString();
}

// Stored in the base and also handed to the root content, which keeps it until it comes on screen.
// Setting it does not itself start a search here.
void MZRModalSearchNavigationController_iPad::setInitialSearchTerm(const QString& term)
{
    MZRModalSearchNavigationController::setInitialSearchTerm(term);
    if (MZRModalSearchContainerViewController_iPad* container = modalSearchContainerViewController())
        container->setInitialSearchTerm(term);
}

void MZRModalSearchNavigationController_iPad::setSearchBarShouldBecomeFirstResponder(bool becomeFirstResponder)
{
    MZRModalSearchNavigationController::setSearchBarShouldBecomeFirstResponder(becomeFirstResponder);
    if (MZRSearchDisplayViewController_iPad* display = rootSearchDisplayViewController())
        display->setSearchBarShouldBecomeFirstResponder(becomeFirstResponder);
}

// Popping comes first, without animation, so the search that follows belongs to the level on
// screen. The options are a reference into the display, so the filters are gone from it before the
// empty search begins.
void MZRModalSearchNavigationController_iPad::initiateNewSearch()
{
    popToRootViewController(false);
    MZRSearchDisplayViewController_iPad* display = rootSearchDisplayViewController();
    if (!display)
        return;
    removeFilterOptions(display->selectedSearchOptions());
    if (platform::ui::SearchBar* bar = display->searchBar())
        bar->setText(QString());
    display->beginSearchWithSearchText(QString(), true);
}

// Unlike initiateNewSearch(), this keeps the search text: someone who typed "lamp" and picks
// another main category searches for "lamp" there.
void MZRModalSearchNavigationController_iPad::didChangeMainCategoryFilter(const QString& filterId)
{
    popToRootViewController(false);
    MZRSearchDisplayViewController_iPad* display = rootSearchDisplayViewController();
    if (!display)
        return;
    QVariantMap& options = display->selectedSearchOptions();
    // The filters go before the new category is entered, so none chosen for the previous category
    // narrows the new search.
    removeFilterOptions(options);
    display->setCurrentCategoryFilterID(filterId);
    if (filterId != kMZRSearchOptionAny)
        options.insert(kMZRSearchScopeCategories, filterId);
    display->beginSearchWithSearchText(display->searchText(), false);
}

// Anything this search presents is closed first, so that the second call concerns the search
// itself and no screen is left standing on top of it.
void MZRModalSearchNavigationController_iPad::dismissWithoutAnimation()
{
    if (presentedViewController())
        presentedViewController()->dismissViewController();
    dismissViewController();
}

bool MZRModalSearchNavigationController_iPad::moveToViewControllerWithIdentifier(const QString& identifier,
                                                                                const QVariantMap& values)
{
    // Looked up while the search is still presented, since the way to the tab bar controller leads
    // through the presenting screen. That may be the tab bar controller itself or a screen inside
    // one.
    platform::ui::ViewController* presenting = presentingViewController();
    platform::ui::TabBarController* tabs = presenting ? qobject_cast<platform::ui::TabBarController*>(presenting) : nullptr;
    if (!tabs && presenting)
        tabs = presenting->tabBarController();
    const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
    if (!tabs || !move)
        return false;
    // Both early returns lie above this line because the search cannot stay open after it. From
    // here on the result is the app's own answer to the move, given with the search already
    // closed.
    dismissWithoutAnimation();
    return move(*tabs, identifier, values);
}

// The position in the identifier list is the position in the bar: with the cart's identifier at
// index 3, its count goes to the fourth item.
void MZRModalSearchNavigationController_iPad::updateTabItemBadgeWithIdentifier(const QString& identifier, quint64 value)
{
    const qsizetype index = m_viewControllerIdentifiers.indexOf(identifier);
    if (index < 0 || !m_tabBar)
        return;
    if (platform::ui::TabBarItem* item = m_tabBar->items().value(index))
        mzr_updateBadgeForTabBarItem(*item, qint64(value));
}

void MZRModalSearchNavigationController_iPad::tabBarDidSelectItem(platform::ui::TabBarItem* item)
{
    const qsizetype index = m_tabBar->items().indexOf(item);
    if (index < 0)
        return;
    // Clears the highlight the tap left: the tabs here act as exits and do not show where the user
    // is.
    m_tabBar->setSelectedItem(nullptr);
    selectTabWithIdentifier(m_viewControllerIdentifiers.value(index));
}

// Uses the scanner's identifier directly, without looking for a tab, so the button does not depend
// on the scanner having a place in the mirrored bar.
void MZRModalSearchNavigationController_iPad::searchDisplayViewControllerDidSelectBarcodeButton(MZRSearchDisplayViewController&)
{
    selectTabWithIdentifier(kScannerIdentifier);
}

// Passes the news on and closes nothing; closing is the part of the container's cancelSearch(),
// which calls this first.
void MZRModalSearchNavigationController_iPad::modalSearchContainerViewControllerDidCancel(platform::ui::ViewController&)
{
    if (MZRModalSearchNavigationControllerDelegate* listener = modalDelegate())
        listener->modalSearchViewControllerDidCancel(*this);
}

// Tells which level a report came from. A menu of another class gives null, and the callers then
// leave the search as it is.
MZRSearchDisplayViewController_iPad* MZRModalSearchNavigationController_iPad::displayOf(MZRSideMenuTableViewController_iPad& sideMenu)
{
    auto* menu = qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(&sideMenu);
    return menu ? menu->searchDisplayViewController() : nullptr;
}

void MZRModalSearchNavigationController_iPad::didChangeSortOption(MZRSideMenuTableViewController_iPad& controller,
                                                                  const QString& sortOption)
{
    if (MZRSearchDisplayViewController_iPad* display = displayOf(controller))
        display->sortOptionChanged(sortOption);
}

// An absent value is passed on as such and not turned into an empty set, so the display can tell
// the two apart.
void MZRModalSearchNavigationController_iPad::didChangeFilterOptions(MZRSideMenuTableViewController_iPad& controller,
                                                                     const std::optional<QHash<QString, QString>>& filterOptions)
{
    if (MZRSearchDisplayViewController_iPad* display = displayOf(controller))
        display->filterOptionsChanged(filterOptions);
}

// Runs in two passes: the first asks the reporting level's panel and takes its answer, the second
// brings each level on the stack to that answer.
void MZRModalSearchNavigationController_iPad::pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned)
{
    // The asking level's panel refuses a pin while it slides out: the buttons, the other
    // levels and the setting follow the panel as it is, not the request.
    for (platform::ui::ViewController* screen : viewControllers()) {
        auto* level = qobject_cast<MZRModalSearchSideMenuContainerViewController_iPad*>(screen);
        if (!level || level->sideMenuViewController() != &controller)
            continue;
        MZRSideMenuContainerView_iPad* area = level->contentView();
        area->setOptionSliderViewHidden(!pinned);
        area->setOptionSliderViewPinned(pinned);
        // If true was asked for and the panel stays unpinned, this turns the value to false; the
        // second pass then hides the panels and clears the pin buttons, and false is stored.
        pinned = area->isOptionSliderViewPinned();
    }
    for (platform::ui::ViewController* screen : viewControllers()) {
        auto* level = qobject_cast<MZRModalSearchSideMenuContainerViewController_iPad*>(screen);
        if (!level)
            continue;
        MZRSideMenuContainerView_iPad* area = level->contentView();
        area->setOptionSliderViewHidden(!pinned);
        area->setOptionSliderViewPinned(pinned);
        if (auto* menu = qobject_cast<MZRSideMenuTableViewController_iPad*>(level->sideMenuViewController()))
            if (platform::ui::Button* pin = menu->pinButton())
                pin->setSelected(pinned);
    }
    // Stored after the answer is known, because this controller and the menus read the setting
    // again when they appear.
    MZRUserSettings().setIPadSettingsSearchSidepanelPinned(pinned);
    // A pinned panel changes the room for the results, so the reporting level's article grid is
    // laid out anew.
    if (MZRSearchDisplayViewController_iPad* display = displayOf(controller))
        display->searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController()->invalidateLayout();
}

void MZRModalSearchNavigationController_iPad::layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state)
{
    if (MZRSearchDisplayViewController_iPad* display = displayOf(controller))
        display->searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController()->setLayoutMode(state);
}

// Builds the new level completely before pushing it: panel state, options, text and data source
// are in place when it comes on screen. An item of another type gives a null element, and nothing
// is pushed.
void MZRModalSearchNavigationController_iPad::didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller,
                                                                   const QVariant& subcategory)
{
    const auto element = subcategory.value<std::shared_ptr<MZRFilterElement>>();
    MZRSearchDisplayViewController_iPad* from = displayOf(controller);
    MZRSearchDisplayViewController_iPad* rootDisplay = rootSearchDisplayViewController();
    if (!element || !from || !rootDisplay || !m_sideMenuContainerController)
        return;
    // The text comes from the level whose menu was used, while the options further down come from
    // the root.
    const QString text = from->searchText();
    const Level level = makeLevel(true);
    level.container->navigationItem()->setLeftBarButtonItem(nullptr);
    level.container->setTitle(element->name());
    wire(level);

    // Loaded first: content and menu go into the level's view, then the panel is pinned
    // around them.
    level.container->view();
    MZRSideMenuContainerView_iPad* rootArea = m_sideMenuContainerController->contentView();
    MZRSideMenuContainerView_iPad* area = level.container->contentView();
    area->setOptionSliderViewHidden(rootArea->isOptionSliderViewHidden());
    area->setOptionSliderViewPinned(rootArea->isOptionSliderViewPinned());
    if (MZRModalSearchSideMenuTableViewController_iPad* rootMenu = sideMenuTableViewController()) {
        // Loads the menu's view before its pin button is asked for.
        level.sideMenu->view();
        if (rootMenu->pinButton() && level.sideMenu->pinButton())
            level.sideMenu->pinButton()->setSelected(rootMenu->pinButton()->isSelected());
        // The new menu has not received any keyboard notification, so it takes over the room the
        // root menu currently leaves for the keyboard.
        level.sideMenu->setInsetOffsets(rootMenu->insetOffsets());
    }

    // Kept as it was decided: a deeper level starts from the root level's options, so
    // filters chosen on an intermediate level are not carried on.
    QVariantMap options = rootDisplay->selectedSearchOptions();
    // options is a copy, so the root keeps its own choice. An entry with the same key is replaced:
    // a root category of "any" becomes the chosen category here.
    options.insert(element->parameterName(), element->parameterValue());
    MZRSearchDisplayViewController_iPad* display = level.searchContainer->searchDisplayViewController();
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        display->selectedSearchOptions().insert(it.key(), it.value());
    display->setSearchText(text);
    // A main category offered as a subcategory (the root searched any) is the level's main
    // category: with the root's "any" the level's menu ticked "any" inside it, and its first
    // filter counted as a change of main category, back to the root without the filter.
    const bool mainCategory = element->parameterName() == kMZRSearchScopeCategories;
    display->setCurrentCategoryFilterID(mainCategory ? element->parameterValue() : rootDisplay->currentCategoryFilterID());
    display->setCurrentCategoryName(element->name());
    display->setSearchBarShouldBecomeFirstResponder(false);
    // The data source gets its own term and options. Its options may lose the "any" category
    // below, while the display's map was filled earlier and keeps it.
    const auto source = display->searchResultsViewController()->searchDataSource();
    source->setSearchTerm(text);
    // "any" is no category the server knows; a search from the bar leaves it out too.
    if (options.value(kMZRSearchScopeCategories).toString() == kMZRSearchOptionAny)
        options.remove(kMZRSearchScopeCategories);
    source->setSearchOptions(options);
    pushViewController(level.container, true);
}
