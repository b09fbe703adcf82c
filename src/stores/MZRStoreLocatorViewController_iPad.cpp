#include "MZRStoreLocatorViewController_iPad.h"

#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreLocatorTableViewController_iPad.h"
#include "MZRStoreRegionsTableViewController.h"
#include "MZRUserSettings.h"

#include "MZRMandant.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SplitViewController.h"
#include "ui/View.h"

namespace {

// The search field's screen around a pane's list; the list appears and disappears with it.
class PaneSearchWrapper : public MZRBaseSearchViewController_iPad {
public:
    using MZRBaseSearchViewController_iPad::MZRBaseSearchViewController_iPad;

protected:
    QList<platform::ui::ViewController*> shownChildViewControllers() const override { return childViewControllers(); }
};

// Puts the list into the wrapper's view, filling it, and gives the wrapper's bar the title.
void embedInWrapper(platform::ui::ViewController* list, MZRBaseSearchViewController_iPad* wrapper, const QString& title)
{
    using platform::ui::View;
    wrapper->addChildViewController(list);
    View* listView = list->view();
    listView->setFrame(wrapper->view()->bounds());
    listView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    wrapper->view()->addSubview(listView);
    wrapper->setTitle(title);
}

// The stores nearby, telling when a load has ended.
class NearbyStoresList : public MZRStoreInfoGeoLocationTableViewController {
public:
    using MZRStoreInfoGeoLocationTableViewController::MZRStoreInfoGeoLocationTableViewController;
    std::function<void()> didFinish;

protected:
    void didFinishLoading(const Stores& stores, const platform::Error& error) override
    {
        MZRStoreInfoGeoLocationTableViewController::didFinishLoading(stores, error);
        if (didFinish)
            didFinish();
    }
};

// The regions, telling when a load has ended.
class RegionsList : public MZRStoreRegionsTableViewController {
public:
    using MZRStoreRegionsTableViewController::MZRStoreRegionsTableViewController;
    std::function<void()> didFinish;

protected:
    void didFinishLoadingRegions(bool success) override
    {
        MZRStoreRegionsTableViewController::didFinishLoadingRegions(success);
        if (didFinish)
            didFinish();
    }
};

} // namespace

MZRStoreLocatorViewController_iPad::MZRStoreLocatorViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(parent)
{
}

MZRStoreLocatorViewController_iPad::~MZRStoreLocatorViewController_iPad()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_menu)
        m_menu->setDelegate(nullptr);
}

void MZRStoreLocatorViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    // The panes show their own bars; this screen's field stays out of sight with its bar.
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);

    using platform::ui::NavigationController;
    using platform::ui::TableView;
    using platform::ui::View;

    m_menu = new MZRStoreLocatorTableViewController_iPad(TableView::Style::Plain);
    m_menu->navigationItem()->setTitle(platform::localizedString(QStringLiteral("store_info_stores")));
    m_menu->setDelegate(this);
    m_masterViewController = new NavigationController(m_menu);

    m_nextStoresArticleSearchViewController = new PaneSearchWrapper;
    auto* nearby = new NearbyStoresList(TableView::Style::Plain);
    nearby->didFinish = [this] { paneDidLoad(0); };
    m_nearby = nearby;
    m_nearby->setTitle(platform::localizedString(QStringLiteral("menu_storelocator")));
    m_nearby->setHasLegendInFooter(false);
    m_nearby->setHasLoadMoreButtonInFooter(true);
    embedInWrapper(m_nearby, m_nextStoresArticleSearchViewController, m_nearby->title());
    m_nextStoresDetailViewController = new NavigationController(m_nextStoresArticleSearchViewController);

    // The regions stand under the same bar as the stores nearby, titled like the menu's row:
    // a bare region list would leave the pane's bar empty. The list itself keeps no title.
    m_allStoresArticleSearchViewController = new PaneSearchWrapper;
    auto* regions = new RegionsList(TableView::Style::Plain);
    regions->didFinish = [this] { paneDidLoad(1); };
    m_regions = regions;
    m_regions->setTitle(QString());
    embedInWrapper(m_regions, m_allStoresArticleSearchViewController,
                   platform::localizedString(QStringLiteral("store_locator_regions_title")));
    m_allStoresDetailViewController = new NavigationController(m_allStoresArticleSearchViewController);

    m_splitViewController = new platform::ui::SplitViewController;
    addChildViewController(m_splitViewController);
    View* split = m_splitViewController->view();
    split->setFrame(view()->bounds());
    split->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(split);
    // The pane not shown belongs to this screen meanwhile.
    m_allStoresDetailViewController->setParent(this);

    m_menu->setSelectedNavigationItem(0);
    didSelectNavigationItem(nullptr, 0);
    // The panes live as long as the tab, which a shop switch only returns to its root: a
    // region's stores, a store search or the stores nearby would stay the shop left's, and
    // a store picked there that shop's.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRApplicationMandantChangedNotification, [self = QPointer(this)](const platform::Notification&) {
            if (self)
                self->mandantDidChange();
        });
}

void MZRStoreLocatorViewController_iPad::mandantDidChange()
{
    // The regions load at each appearance: those shown already, not uncovered by the pop,
    // load here.
    const bool regionsShown = m_regions && m_regions->isViewLoaded() && m_regions->isAppearing();
    for (platform::ui::NavigationController* pane : {m_nextStoresDetailViewController.data(), m_allStoresDetailViewController.data()})
        if (pane)
            pane->popToRootViewController(false);
    if (m_regions) {
        if (platform::ui::SearchBar* bar = m_regions->searchBar(); bar && !bar->text().isEmpty()) {
            bar->setText(QString());
            m_regions->searchBarTextDidChange(*bar, QString());
        }
        if (regionsShown)
            m_regions->reloadData();
    }
    if (m_nearby && m_nearby->isViewLoaded()) {
        m_nearby->forgetStores();
        m_nearby->reloadData();
    }
}

QList<platform::ui::ViewController*> MZRStoreLocatorViewController_iPad::shownChildViewControllers() const
{
    if (m_splitViewController)
        return {m_splitViewController.data()};
    return {};
}

void MZRStoreLocatorViewController_iPad::didSelectNavigationItem(MZRStoreLocatorTableViewController_iPad*, qsizetype item)
{
    platform::ui::NavigationController* pane = nullptr;
    if (item == 0) {
        pane = m_nextStoresDetailViewController;
        MZRUserSettings().setActiveStoreLocatorSelection(MZRNextStoresActionKey);
    } else if (item == 1) {
        pane = m_allStoresDetailViewController;
        MZRUserSettings().setActiveStoreLocatorSelection(MZRAllStoresActionKey);
    }
    if (!pane || !m_splitViewController)
        return;
    m_shownItem = item;
    m_splitViewController->setViewControllers({m_masterViewController.data(), pane});
    if (m_loadedItems.contains(item))
        paneDidLoad(item);
}

void MZRStoreLocatorViewController_iPad::paneDidLoad(qsizetype item)
{
    m_loadedItems.insert(item);
    if (!m_loadingFirstContent || item != m_shownItem)
        return;
    m_loadingFirstContent = false;
    shownPaneDidFinishFirstLoad();
}

void MZRStoreLocatorViewController_iPad::shownPaneDidFinishFirstLoad() { firstLoadDidFinish(); }

void MZRStoreLocatorViewController_iPad::updateSearchBarWithTerm(const QString& term)
{
    for (MZRBaseSearchViewController_iPad* wrapper : {m_nextStoresArticleSearchViewController.data(),
                                                      m_allStoresArticleSearchViewController.data()})
        if (wrapper)
            wrapper->updateSearchBarWithTerm(term);
}
