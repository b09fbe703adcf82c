/*
 * Runs a tablet category list by joining three parts over one shared data source: the article
 * display screen, the side menu and the navigation stack. A choice in the menu arrives as a
 * delegate call, which changes the data source and reloads the articles, or changes the layout or
 * the pinning. A chosen subcategory opens as a further list in its own container, with this list
 * as its delegate, so a later layout change travels back down the stack. The category can turn out
 * to be gone through two separate answers, for its name and for its articles, and three flags
 * decide which of them raises the alert and when.
 */
#include "MZRWebShopCategoryDetailViewController_iPad.h"

#include "MZRAlertController.h"
#include "MZRBackendService.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategorySideMenuTableViewController_iPad.h"

#include "foundation/LocalizedStrings.h"
#include "net/URLError.h"
#include "ui/NavigationController.h"

#include <algorithm>
#include <utility>

using platform::localizedString;

// The order matters: setting the layout mode at once creates the article screen, which takes the
// shop type and the data source as they are at that moment. Sort option and cell identifier are
// therefore put into the data source first.
MZRWebShopCategoryDetailViewController_iPad::MZRWebShopCategoryDetailViewController_iPad(
    const std::shared_ptr<MZRShopCategory>& category, QObject* parent)
    : MZRSideMenuContainerViewController_iPad(parent), m_category(category)
{
    Q_ASSERT_X(category, "MZRWebShopCategoryDetailViewController_iPad", "a category list needs its category");
    // The category's name, not an appearance entry.
    setTitle(category->name());
    m_shopType = category->shopType();
    m_dataSource = std::make_shared<MZRShopCategoryCollectionViewDataSource>(category);
    // The menu's constructor reads the same stored option, so the articles' order and the menu's
    // choice start out equal.
    if (const auto sort = MZRSortOption::activeSortOptionCategory())
        m_dataSource->setSortOption(sort->parameterValue());
    const quint64 mode = MZRUserSettings().layoutMode();
    m_dataSource->setCellReuseIdentifier(
        MZRShopArticleCollectionViewController::defaultCellClassForLayoutMode(mode).reuseIdentifier);
    setCollectionViewLayoutMode(mode);

    setTitle(category->name());
    // A category opened with its name asks for no name, whose "not found" would tell that
    // it is gone: its articles' answer does.
    m_dataSource->setCategoryGoneHandler([self = QPointer(this)] {
        if (!self)
            return;
        // Without a name the name's own answer tells, unless it failed otherwise.
        self->m_articlesSayGone = true;
        if (!self->m_category->name().isEmpty() || self->m_nameFailed)
            self->showCategoryDoesNotExistError();
    });
    if (!category->name().isEmpty())
        return;
    // The copy keeps the category alive until the answer comes, and lets the callback check that
    // it still belongs to this list.
    const std::shared_ptr<MZRShopCategory> asked = category;
    MZRBackendService::updateNameOfCategory(asked, [self = QPointer(this), asked](const auto&, const platform::Error& error) {
        if (!self || self->m_category != asked)
            return;
        if (!error) {
            // This list's own screen, not whatever was pushed over it meanwhile.
            self->setTitle(asked->name());
            // Inside a container it is the container that stands on the stack, so its title and
            // navigation item need the late name too.
            if (platform::ui::ViewController* screen = self->stackedScreen(); screen != self.data()) {
                screen->setTitle(asked->name());
                mzr_updateNavigationItemStates(*screen);
            }
            return;
        }
        // An error without a status code reads as 0 and so does not count as "not found". It only
        // sets the flag, and a "not found" from the articles that comes afterwards then shows the
        // alert.
        if (error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404 || self->m_articlesSayGone)
            self->showCategoryDoesNotExistError();
        else
            self->m_nameFailed = true;
    });
}

MZRWebShopCategoryDetailViewController_iPad::~MZRWebShopCategoryDetailViewController_iPad()
{
    // The menu is a child and is destroyed only in the QObject base's destructor, when this
    // class's part is already gone, so it must lose its delegate now.
    if (m_sideMenuTableViewController)
        m_sideMenuTableViewController->setDelegate(nullptr);
    // A pushed list can outlive this one. Only lists that still name this one as delegate are
    // changed, and lists already deleted read as null.
    for (const auto& list : std::as_const(m_pushedLists))
        if (list && list->delegate() == this)
            list->setDelegate(nullptr);
}

// Created at first use, which can be before the view loads, since the constructor's layout call
// already comes through here. Whoever asks first gets a screen that already has its data source.
MZRShopArticleDisplayViewController* MZRWebShopCategoryDetailViewController_iPad::articleDisplayViewController()
{
    if (!m_articleDisplayViewController) {
        m_articleDisplayViewController = new MZRShopArticleDisplayViewController(m_shopType, this);
        m_articleDisplayViewController->setDataSource(m_dataSource);
    }
    return m_articleDisplayViewController;
}

MZRShopArticleCollectionViewController* MZRWebShopCategoryDetailViewController_iPad::articleCollectionViewController()
{
    return articleDisplayViewController()->articleCollectionViewController();
}

MZRWebShopCategorySideMenuTableViewController_iPad* MZRWebShopCategoryDetailViewController_iPad::sideMenuTableViewController()
{
    if (!m_sideMenuTableViewController) {
        m_sideMenuTableViewController = new MZRWebShopCategorySideMenuTableViewController_iPad(m_dataSource->category(), this);
        m_sideMenuTableViewController->setDelegate(this);
    }
    return m_sideMenuTableViewController;
}

void MZRWebShopCategoryDetailViewController_iPad::viewDidLoad()
{
    MZRSideMenuContainerViewController_iPad::viewDidLoad();
    // Applied before the content and the menu are put in, so the panel has its pinned state by the
    // time they arrive.
    if (!isSliderPanelDisabled())
        setSideMenuPinned(MZRUserSettings().iPadSettingsSidepanelPinned());
    setContentViewController(articleDisplayViewController());
    setSideMenuViewController(sideMenuTableViewController());
}

quint64 MZRWebShopCategoryDetailViewController_iPad::collectionViewLayoutMode()
{
    return articleCollectionViewController()->layoutMode();
}

// With lists A, B and C pushed in that order, a toggle in C sets C, then B through its delegate
// call, then A. The comparison ends the round as soon as a list already has the mode, and the
// list's own mode is set before anyone is told, so a call coming back changes nothing.
void MZRWebShopCategoryDetailViewController_iPad::setCollectionViewLayoutMode(quint64 mode)
{
    if (mode == collectionViewLayoutMode())
        return;
    articleCollectionViewController()->setLayoutMode(mode);
    sideMenuTableViewController()->setLayoutToggleButtonState(uint(mode));
    // The base's delegate type knows nothing of layouts; a delegate without the list interface is
    // passed over.
    if (auto* listener = dynamic_cast<MZRWebShopCategoryDetailViewControllerDelegate_iPad*>(delegate()))
        listener->didChangeLayoutMode(*this, mode);
}

bool MZRWebShopCategoryDetailViewController_iPad::exclusiveLayoutMode()
{
    return articleCollectionViewController()->exclusiveLayoutMode();
}

void MZRWebShopCategoryDetailViewController_iPad::setExclusiveLayoutMode(bool exclusive)
{
    articleCollectionViewController()->setExclusiveLayoutMode(exclusive);
}

bool MZRWebShopCategoryDetailViewController_iPad::showsArticlePosition()
{
    return articleDisplayViewController()->showsArticlePosition();
}

void MZRWebShopCategoryDetailViewController_iPad::setShowsArticlePosition(bool shows)
{
    articleDisplayViewController()->setShowsArticlePosition(shows);
}

void MZRWebShopCategoryDetailViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // The proposal counts the whole tab bar, but a tab's screens end above it: the panel
    // leaves room only for what the bar covers of this view, or it stops a bar short.
    QMarginsF panel = insets;
    // With a proposed bottom of 80 and 49 covered by the bar the panel gets 49; with nothing
    // covered, or no value known, it gets 0. The other three sides pass unchanged.
    panel.setBottom(std::min(insets.bottom(), heightCoveredByTabBar().value_or(0)));
    contentView()->setOptionSliderViewInset(panel);
}

// Stack lookups and pushes go through this: a list inside a container is not itself an entry of
// the navigation stack.
platform::ui::ViewController* MZRWebShopCategoryDetailViewController_iPad::stackedScreen()
{
    if (auto* container = qobject_cast<MZRWebShopCategoryDetailContainerViewController_iPad*>(parentViewController()))
        return container;
    return this;
}

void MZRWebShopCategoryDetailViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewWillAppear(animated);
    // The menu's pin button is read from the setting at every appearance (another list may
    // have changed it meanwhile): the panel follows, or the two disagree.
    if (!isSliderPanelDisabled())
        setSideMenuPinned(MZRUserSettings().iPadSettingsSidepanelPinned());
}

void MZRWebShopCategoryDetailViewController_iPad::viewDidAppear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewDidAppear(animated);
    // The flag is cleared before the call, because the call sets it again when the tab is still
    // not showing; clearing it afterwards would lose the alert.
    if (std::exchange(m_categoryGoneAlertWaits, false))
        showCategoryDoesNotExistError();
}

void MZRWebShopCategoryDetailViewController_iPad::showCategoryDoesNotExistError()
{
    // In a tab the user left, the alert would show over another tab and its OK pop a stack
    // out of sight: it waits for this list to show again.
    if (platform::ui::NavigationController* navigation = stackedScreen()->navigationController();
        navigation && !navigation->isAppearing()) {
        m_categoryGoneAlertWaits = true;
        return;
    }
    auto alert = MZRAlertController::controllerWithTitle(
        localizedString(QStringLiteral("webshop_detail_category_does_not_exist_title")), QString());
    alert->addActionWithTitleWithSyle(
        [self = QPointer(this)](const QString&) {
            if (!self)
                return;
            platform::ui::ViewController* screen = self->stackedScreen();
            platform::ui::NavigationController* navigation = screen->navigationController();
            if (!navigation)
                return;
            // The stack is read when OK is tapped, as it may have changed while the alert was
            // open. In a stack of home, A and this screen the index is 2 and A is shown again,
            // along with the removal of anything pushed above. Index 0 has nothing below and -1
            // means the screen has left the stack, so both do nothing.
            const QList<platform::ui::ViewController*> stack = navigation->viewControllers();
            const qsizetype index = stack.indexOf(screen);
            if (index > 0)
                navigation->popToViewController(stack.at(index - 1), true);
        },
        localizedString(QStringLiteral("generic_button_title_ok")), 0);
    setAlertController(alert);
    alert->showOnViewController(this);
}

// The button is set from the panel's state after the attempt, not from the pushed list's, in case
// this panel refused. The user setting is not written here; the menu's own pin handler does that.
void MZRWebShopCategoryDetailViewController_iPad::sideMenuContainerViewControllerDidChangeSliderPinning(
    MZRSideMenuContainerViewController_iPad& container)
{
    const bool pinned = container.isSideMenuPinned();
    setSideMenuPinned(pinned);
    if (platform::ui::Button* pin = sideMenuTableViewController()->pinButton())
        pin->setSelected(isSideMenuPinned());
}

void MZRWebShopCategoryDetailViewController_iPad::didChangeLayoutMode(MZRWebShopCategoryDetailViewController_iPad& controller,
                                                                      quint64 mode)
{
    Q_UNUSED(controller);
    setCollectionViewLayoutMode(mode);
}

// The data source must already hold the new sort order or filters when this is called, because the
// load starts right after the reset.
void MZRWebShopCategoryDetailViewController_iPad::reloadContent()
{
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->resetContent();
    list->loadContentWithCompletion(nullptr);
}

void MZRWebShopCategoryDetailViewController_iPad::didChangeSortOption(MZRSideMenuTableViewController_iPad& controller,
                                                                      const QString& sortOption)
{
    Q_UNUSED(controller);
    m_dataSource->setSortOption(sortOption);
    reloadContent();
}

void MZRWebShopCategoryDetailViewController_iPad::didChangeFilterOptions(
    MZRSideMenuTableViewController_iPad& controller, const std::optional<QHash<QString, QString>>& filterOptions)
{
    Q_UNUSED(controller);
    // No filter options and an empty set both end as an empty map, so the data source is given a
    // value in either case.
    QVariantMap options;
    if (filterOptions)
        for (auto it = filterOptions->cbegin(); it != filterOptions->cend(); ++it)
            options.insert(it.key(), it.value());
    m_dataSource->setFilterOptions(options);
    reloadContent();
}

void MZRWebShopCategoryDetailViewController_iPad::pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller,
                                                                     bool pinned)
{
    // The panel may refuse (while it slides out): the setting and the button follow the
    // panel, not the wish.
    setSideMenuPinned(pinned);
    const bool actual = isSideMenuPinned();
    MZRUserSettings().setIPadSettingsSidepanelPinned(actual);
    if (platform::ui::Button* pin = controller.pinButton())
        pin->setSelected(actual);
    articleCollectionViewController()->invalidateLayout();
}

void MZRWebShopCategoryDetailViewController_iPad::layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller,
                                                                            uint state)
{
    Q_UNUSED(controller);
    setCollectionViewLayoutMode(state);
}

void MZRWebShopCategoryDetailViewController_iPad::didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller,
                                                                       const QVariant& subcategory)
{
    Q_UNUSED(controller);
    // A variant holding another type gives a null pointer here, and the tap is then ignored.
    const auto category = subcategory.value<std::shared_ptr<MZRShopCategory>>();
    platform::ui::NavigationController* navigation = stackedScreen()->navigationController();
    if (!category || !navigation)
        return;
    auto* container = new MZRWebShopCategoryDetailContainerViewController_iPad(category);
    MZRWebShopCategoryDetailViewController_iPad* list = container->categoryDetailViewController();
    const bool pinned = isSideMenuPinned();
    // Pinning, layout and open sections are copied before this list becomes the delegate, so the
    // copying is not reported back as a change made by the user. The layout comes from this list,
    // which may differ from the setting that the new list read in its constructor.
    list->setSideMenuPinned(pinned);
    list->setCollectionViewLayoutMode(collectionViewLayoutMode());
    list->sideMenuTableViewController()->setSectionExpandedStates(sideMenuTableViewController()->sectionExpandedStates());
    if (platform::ui::Button* pin = list->sideMenuTableViewController()->pinButton())
        pin->setSelected(pinned);
    list->setDelegate(this);
    // Entries of lists closed since the last push are dropped, so the collection does not grow
    // with each visit. The new list has to be recorded, as the destructor relies on this
    // collection to withdraw the delegate.
    m_pushedLists.removeAll(nullptr);
    m_pushedLists.append(list);
    navigation->pushViewController(container, true);
    // A pinned panel stays; the container ignores hiding it.
    if (!contentView()->isOptionSliderViewHidden())
        contentView()->setOptionSliderViewHidden(true, false);
}
