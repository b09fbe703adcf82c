#include "MZRModalSearchContainerViewController_iPad.h"

#include "MZRUserSettings.h"

#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRSearchBar.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/TransitionCoordinator.h"

using platform::ui::BarButtonItem;
using platform::ui::View;

MZRModalSearchContainerViewController_iPad::MZRModalSearchContainerViewController_iPad(
    platform::ui::SearchBar* searchBar, MZRModalSearchSideMenuTableViewController_iPad* sideMenu, QObject* parent)
    : MZRBaseViewController(parent), m_searchBar(searchBar), m_sideMenu(sideMenu)
{
}

MZRModalSearchContainerViewController_iPad::~MZRModalSearchContainerViewController_iPad() = default;

MZRModalSearchSideMenuTableViewController_iPad* MZRModalSearchContainerViewController_iPad::sideMenuController() const
{
    return qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(m_sideMenu.data());
}

void MZRModalSearchContainerViewController_iPad::setInitialSearchTerm(const QString& term)
{
    m_initialSearchTerm = term;
    m_initialSearchPending = !term.isEmpty();
}

QString MZRModalSearchContainerViewController_iPad::currentSearchTerm() const
{
    return m_searchBar ? m_searchBar->text() : QString();
}

MZRSearchDisplayViewController_iPad* MZRModalSearchContainerViewController_iPad::searchDisplayViewController()
{
    if (!isViewLoaded())
        view();
    return m_searchDisplayViewController;
}

void MZRModalSearchContainerViewController_iPad::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_searchDisplayViewController =
        new MZRSearchDisplayViewController_iPad(m_searchBar, QMarginsF(0, 0, 0, kTabBarRoom), this);
    addChildViewController(m_searchDisplayViewController);
    View* display = m_searchDisplayViewController->view();
    display->setFrame(view()->bounds());
    display->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(display);
}

QList<platform::ui::ViewController*> MZRModalSearchContainerViewController_iPad::shownChildViewControllers() const
{
    if (m_searchDisplayViewController && m_searchDisplayViewController->parentViewController() == this)
        return {m_searchDisplayViewController.data()};
    return {};
}

void MZRModalSearchContainerViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // Only at the opening: coming back from a pushed level keeps what the user did since.
    if (!std::exchange(m_initialSearchPending, false) || m_initialSearchTerm.isEmpty())
        return;
    MZRSearchDisplayViewController_iPad* display = searchDisplayViewController();
    // A term from outside is a new search: the main category and filters of the search
    // before, kept by the search kept open, would narrow it out of sight.
    display->beginSearchWithSearchText(QString(), false);
    if (m_searchBar)
        m_searchBar->setText(m_initialSearchTerm);
    display->cancelPendingSuggestions();
    display->beginSearchWithSearchText(m_initialSearchTerm, true);
    display->saveSearchTextToHistory();
}

// --- level

MZRModalSearchSideMenuContainerViewController_iPad::MZRModalSearchSideMenuContainerViewController_iPad(QObject* parent)
    : MZRSideMenuContainerViewController_iPad(parent)
{
}

MZRModalSearchSideMenuContainerViewController_iPad::~MZRModalSearchSideMenuContainerViewController_iPad()
{
    // A subcategory level's field is made but never placed in a bar, which would own it.
    if (m_searchBar && !m_searchBar->parent())
        delete m_searchBar.data();
}

MZRModalSearchContainerViewControllerDelegate* MZRModalSearchSideMenuContainerViewController_iPad::modalDelegate() const
{
    return dynamic_cast<MZRModalSearchContainerViewControllerDelegate*>(delegate());
}

platform::ui::SearchBar* MZRModalSearchSideMenuContainerViewController_iPad::searchBar()
{
    if (!m_searchBar) {
        m_searchBar = new MZRSearchBar;
        updateSearchBarFrame();
    }
    return m_searchBar;
}

void MZRModalSearchSideMenuContainerViewController_iPad::updateSearchBarFrame()
{
    platform::ui::SearchBar* bar = searchBar();
    const QSizeF size = mzr_searchBarSizeForTraitCollection(platform::Device::isLandscape(), false);
    if (bar->frame().size() == size)
        return;
    bar->setFrame(QRectF(bar->frame().topLeft(), size));
    // A turn lays the navigation bar out before this step: kept at that origin, the wider
    // field would reach past the right edge and the narrower one end mid-bar.
    if (platform::ui::View* navigationBar = bar->superview())
        navigationBar->setNeedsLayout();
}

void MZRModalSearchSideMenuContainerViewController_iPad::viewWillTransitionToSize(const QSizeF& size,
                                                                                  platform::ui::TransitionCoordinator& coordinator)
{
    MZRSideMenuContainerViewController_iPad::viewWillTransitionToSize(size, coordinator);
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->updateSearchBarFrame();
    });
}

// The modal search is kept while closed, and a level under another hears of no turn either.
void MZRModalSearchSideMenuContainerViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewWillAppear(animated);
    updateSearchBarFrame();
    // The menu's pin button is read from the setting at every appearance (a list opened
    // inside the search may have changed it meanwhile): the panel follows, or the two disagree.
    if (!isSliderPanelDisabled())
        setSideMenuPinned(MZRUserSettings().iPadSettingsSearchSidepanelPinned());
}

void MZRModalSearchSideMenuContainerViewController_iPad::viewDidLoad()
{
    MZRSideMenuContainerViewController_iPad::viewDidLoad();
    platform::ui::NavigationItem* item = navigationItem();
    if (!m_isDisplayingSearchSubcategory) {
        item->setLeftBarButtonItem(new BarButtonItem(BarButtonItem::SystemItem::Cancel, [this] { cancelSearch(); }, this));
        item->setRightBarButtonItems({new BarButtonItem(searchBar(), this)});
        return;
    }
    View* separator = MZRViewElements::separatorViewWithHeight(20);
    separator->setBackgroundColor(platform::ui::Color::whiteColor());
    item->setRightBarButtonItems(
        {new BarButtonItem(platform::ui::Image::imageNamed(QStringLiteral("nb_close")), BarButtonItem::Style::Plain,
                           [this] { cancelSearch(); }, this),
         new BarButtonItem(separator, this),
         new BarButtonItem(platform::ui::Image::imageNamed(QStringLiteral("nb_b_search")), BarButtonItem::Style::Plain,
                           [this] { initiateNewSearch(); }, this)});
}

void MZRModalSearchSideMenuContainerViewController_iPad::cancelSearch()
{
    if (MZRModalSearchContainerViewControllerDelegate* listener = modalDelegate())
        listener->modalSearchContainerViewControllerDidCancel(*this);
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->dismissViewController();
}

void MZRModalSearchSideMenuContainerViewController_iPad::initiateNewSearch()
{
    if (auto* modal = qobject_cast<MZRModalSearchNavigationController_iPad*>(navigationController()))
        modal->initiateNewSearch();
}
