#include "MZRSearchViewController.h"

#include "MZRModalSearchNavigationController_iPad.h"

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRNavigationBarItems.h"
#include "MZRNavigationController.h"
#include "MZRScopeBar.h"
#include "MZRScreenRegistry.h"
#include "MZRSearchBar.h"
#include "MZRUtils.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"

namespace {

constexpr double kBarMargin = 8;
constexpr double kRightItemWidth = 44;

std::function<platform::ui::TabBarController*()>& tabBarControllerProvider()
{
    static std::function<platform::ui::TabBarController*()> provider;
    return provider;
}

// A tab shown through the More list lends its screens to that list's stack, so its own
// list is empty then: the container's kept root answers.
platform::ui::ViewController* firstScreenOfTab(platform::ui::ViewController* tab)
{
    if (auto* container = qobject_cast<MZRNavigationController*>(tab))
        return container->rootViewController();
    if (auto* navigation = qobject_cast<platform::ui::NavigationController*>(tab))
        return navigation->viewControllers().value(0);
    return tab;
}

platform::ui::ViewController* firstScreenOfSelectedTab(platform::ui::TabBarController& tabs)
{
    return firstScreenOfTab(tabs.selectedViewController());
}

// The selected tab's search field, else the first tab with one, which is selected: the
// modal search opens over a tab on screen.
MZRBaseSearchViewController_iPad* searchFieldScreen(platform::ui::TabBarController& tabs)
{
    if (auto* wrapper = dynamic_cast<MZRBaseSearchViewController_iPad*>(firstScreenOfSelectedTab(tabs)))
        return wrapper;
    for (platform::ui::ViewController* tab : tabs.viewControllers()) {
        if (auto* wrapper = dynamic_cast<MZRBaseSearchViewController_iPad*>(firstScreenOfTab(tab))) {
            tabs.setSelectedViewController(tab);
            return wrapper;
        }
    }
    return nullptr;
}

} // namespace

MZRSearchViewController::MZRSearchViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRSearchViewController::~MZRSearchViewController()
{
    // The area goes before the field it listens to.
    m_articleSearchDisplayController.reset();
}

void MZRSearchViewController::registerScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRSearchViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRSearchViewController; });
    MZRSearchHooks::shared().openSearchWithTerm = &MZRSearchViewController::openSearchWithTerm;
    MZRModalSearchNavigationController_iPad::installHook();
    mzr_installSearchBarHooks();
}

void MZRSearchViewController::setMainTabBarControllerProvider(std::function<platform::ui::TabBarController*()> provider)
{
    tabBarControllerProvider() = std::move(provider);
}

void MZRSearchViewController::openSearchWithTerm(const QString& term)
{
    platform::ui::TabBarController* tabs = tabBarControllerProvider() ? tabBarControllerProvider()() : nullptr;
    if (!tabs)
        return;
    if (MZRUtils::isDeviceiPad()) {
        if (MZRBaseSearchViewController_iPad* wrapper = searchFieldScreen(*tabs))
            wrapper->searchForTerm(term);
        return;
    }
    if (const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier)
        move(*tabs, QStringLiteral("MZRSearchViewController"), {});
    if (auto* search = dynamic_cast<MZRSearchViewController*>(firstScreenOfSelectedTab(*tabs)))
        search->setInitialSearchTerm(term);
}

MZRSearchBar* MZRSearchViewController::searchBar()
{
    if (!m_searchBar)
        m_searchBar = new MZRSearchBar;
    return m_searchBar;
}

void MZRSearchViewController::setInitialSearchTerm(const QString& term)
{
    m_initialSearchTerm = term;
    reset();
}

void MZRSearchViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_articleSearchDisplayController = std::make_unique<MZRSearchDisplayController>(searchBar(), this);
    m_articleSearchDisplayController->setDelegate(this);
    m_articleSearchDisplayController->searchDisplayViewController()->view()->setAutoresizingMask(
        platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    m_articleSearchDisplayController->showSearchController(true);
    // The bar's items hold no title view: the field stands in the left item.
    setSearchBarWidthForBarWidth(view()->bounds().width());
    navigationItem()->setLeftBarButtonItem(new platform::ui::BarButtonItem(searchBar()));
}

void MZRSearchViewController::setSearchBarWidthForBarWidth(double barWidth)
{
    // The bar keeps a margin at each edge; the field ends a margin before the one item on the
    // right (the cart).
    const double width = barWidth - 2 * platform::ui::NavigationBar::kCustomViewMargin - kRightItemWidth - kBarMargin;
    MZRSearchBar* bar = searchBar();
    if (bar->frame().width() == width)
        return;
    bar->setFrame(QRectF(bar->frame().topLeft(), QSizeF(width, 44 - kBarMargin)));
    // The bar places its items' views only when it lays out.
    if (platform::ui::View* navigationBar = bar->superview())
        navigationBar->setNeedsLayout();
}

void MZRSearchViewController::viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseViewController::viewWillTransitionToSize(size, coordinator);
    setSearchBarWidthForBarWidth(size.width());
}

QList<platform::ui::ViewController*> MZRSearchViewController::shownChildViewControllers() const
{
    if (m_articleSearchDisplayController && m_articleSearchDisplayController->searchDisplayViewController())
        return {m_articleSearchDisplayController->searchDisplayViewController()};
    return {};
}

void MZRSearchViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // A turn while another screen was shown did not reach this one.
    if (platform::ui::NavigationController* navigation = navigationController())
        setSearchBarWidthForBarWidth(navigation->view()->bounds().width());
    reset();
}

void MZRSearchViewController::reset()
{
    MZRSearchDisplayViewController* display =
        m_articleSearchDisplayController ? m_articleSearchDisplayController->searchDisplayViewController() : nullptr;
    if (!display || m_initialSearchTerm.isEmpty())
        return;
    // Given with the term only: a later appearance (back from an article) keeps the sort
    // and filters chosen on this screen since, which its bar shows and its list is.
    if (!m_initialSearchOptions.isEmpty())
        display->setSelectedSearchOptions(m_initialSearchOptions);
    else
        // A term handed in from elsewhere starts afresh, as after an emptied field: the
        // filters of the search before would narrow it out of sight.
        display->beginSearchWithSearchText(QString(), false);
    if (!m_initialCategoryName.isEmpty())
        display->setCurrentCategoryName(m_initialCategoryName);
    if (display->searchBar())
        display->searchBar()->setText(m_initialSearchTerm);
    display->saveSearchTextToHistory();
    display->beginSearchWithSearchText(m_initialSearchTerm, false);
    // The area titled itself before the term was in its field.
    if (!display->currentCategoryName().isEmpty())
        display->didDisplaySearchSubcategory();
    setInitialSearchTerm(QString());
}

void MZRSearchViewController::searchDisplayControllerDidSelectBarcodeButton(MZRSearchDisplayController&)
{
    auto* tabs = tabBarController();
    const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier;
    if (tabs && move)
        move(*tabs, QStringLiteral("MZRCodeScannerViewController"), {});
}

void MZRSearchViewController::searchDisplayControllerDidBeginSearch(MZRSearchDisplayController& controller)
{
    if (auto* bar = controller.searchDisplayViewController()->searchOptionsBar())
        bar->setEnabledForScope(false, kMZRScopeLayout);
}

void MZRSearchViewController::searchDisplayControllerDidShowHistory(MZRSearchDisplayController& controller)
{
    searchDisplayControllerDidBeginSearch(controller);
}

void MZRSearchViewController::searchDisplayControllerDidEndSearch(MZRSearchDisplayController& controller)
{
    MZRSearchDisplayViewController* display = controller.searchDisplayViewController();
    if (auto* bar = display->searchOptionsBar())
        bar->setEnabledForScope(!display->isShowingSearchHistory(), kMZRScopeLayout);
}
