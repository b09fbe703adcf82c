/*
 * Joins the article list and its side menu on the tablet and carries changes between them. The
 * menu's sort and layout choices go straight to the list through the delegate methods. In the
 * other direction, the end of a page load makes updateSideMenu() copy the hit count and sorts from
 * the list's data source. That notification is observed only between appearing and disappearing,
 * so appearing also copies whatever has been loaded by then.
 */
#include "MZRAuthorArticlesSideMenuContainerViewController_iPad.h"

#include "MZRAuthorArticlesCollectionViewDataSource.h"
#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRAuthorArticlesSideMenuTableViewController_iPad.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"

#include "foundation/NotificationCenter.h"

#include <algorithm>

MZRAuthorArticlesSideMenuContainerViewController_iPad::MZRAuthorArticlesSideMenuContainerViewController_iPad(
    const QString& authorName, quint64 searchType, QObject* parent)
    : MZRSideMenuContainerViewController_iPad(parent)
{
    setTitle(authorName);
    m_articlesController = new MZRAuthorArticlesDisplayViewController(authorName, searchType, this);
    m_sideMenu = new MZRAuthorArticlesSideMenuTableViewController_iPad(platform::ui::TableView::Style::Plain, this);
    m_sideMenu->setDelegate(this);
    // Taken from the list once, at creation. Later changes travel the other way, through
    // layoutButtonModeDidChange().
    m_sideMenu->setLayoutToggleButtonState(uint(m_articlesController->collectionViewLayoutMode()));
}

MZRAuthorArticlesSideMenuContainerViewController_iPad::~MZRAuthorArticlesSideMenuContainerViewController_iPad()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // As a child object the menu can outlive this destructor's body, so it must not keep a
    // delegate that is being destroyed.
    if (m_sideMenu)
        m_sideMenu->setDelegate(nullptr);
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::viewDidLoad()
{
    MZRSideMenuContainerViewController_iPad::viewDidLoad();
    setContentViewController(m_articlesController);
    setSideMenuViewController(m_sideMenu);
    // The framework leaves the start to the screen: the setting, pinned by default.
    const bool pinned = MZRUserSettings().iPadSettingsSearchSidepanelPinned();
    setSideMenuPinned(pinned);
    // Read back from the panel instead of copied from the setting, so the button shows the state
    // the panel really took.
    if (platform::ui::Button* pin = m_sideMenu->pinButton())
        pin->setSelected(isSideMenuPinned());
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewWillAppear(animated);
    // A page that came while the screen was away was not heard: the menu catches up.
    if (!m_articlesController->authorArticlesDataSource()->displayData().isEmpty())
        updateSideMenu();
    // The sender is matched as a bare address. The cast to the base class comes before the one to
    // void because a base part can lie at another address than the whole object; it must be the
    // pointer the notification is posted with.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification& notification) { loadMoreFinished(notification); },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(
            m_articlesController->authorArticlesDataSource().get())));
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::viewWillDisappear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewWillDisappear(animated);
    // Pairs with the registration in viewWillAppear(); without it, each return to the screen would
    // register once more.
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::loadMoreFinished(const platform::Notification& notification)
{
    Q_UNUSED(notification);
    updateSideMenu();
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::updateSideMenu()
{
    const auto& source = m_articlesController->authorArticlesDataSource();
    m_sideMenu->setTotalNumberOfArticles(qint64(source->totalNumberOfItems()));
    const auto active = m_articlesController->activeSortOption();
    // An unresolved sort is passed as an empty string. The values are all set before reloadData(),
    // so the menu redraws from one consistent state.
    m_sideMenu->setActiveSortOptionParameterValue(active ? active->parameterValue() : QString());
    m_sideMenu->setSortOptions(source->pagingController()->availableSortOptions());
    m_sideMenu->reloadData();
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::didChangeSortOption(MZRSideMenuTableViewController_iPad& controller,
                                                                                const QString& sortOption)
{
    Q_UNUSED(controller);
    // The menu's own copy of the active sort follows later, when the reloaded page ends and
    // updateSideMenu() runs.
    m_articlesController->setSortOption(sortOption);
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller,
                                                                               bool pinned)
{
    Q_UNUSED(controller);
    // Unpinning also slides the panel out. The panel may refuse a pin while it slides
    // out: setting and button follow the panel.
    setSideMenuPinned(pinned);
    const bool actual = isSideMenuPinned();
    if (platform::ui::Button* pin = m_sideMenu->pinButton())
        pin->setSelected(actual);
    // Stores what the panel did, not what was asked: if a pin is refused, the button is deselected
    // and false is saved.
    MZRUserSettings().setIPadSettingsSearchSidepanelPinned(actual);
    m_articlesController->articleCollectionViewController()->invalidateLayout();
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller,
                                                                                      uint state)
{
    Q_UNUSED(controller);
    // The button state is used directly as the layout mode, as in the constructor, so both must
    // keep the same numbering.
    m_articlesController->setCollectionViewLayoutMode(state);
}

void MZRAuthorArticlesSideMenuContainerViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // In a tab the panel leaves room only for what the bar covers, or it stops a bar short.
    QMarginsF panel = insets;
    // The smaller value wins: with a bottom inset of 80 and 50 covered the panel gets 50, with 30
    // and 50 it gets 30. Without a covered height the proposed inset stays.
    if (const std::optional<double> covered = heightCoveredByTabBar())
        panel.setBottom(std::min(insets.bottom(), *covered));
    contentView()->setOptionSliderViewInset(panel);
}
