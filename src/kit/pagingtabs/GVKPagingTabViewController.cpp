/*
 * Keeps a tab bar and a page view controller on the same page. Taps and calls go through
 * setSelectedIndex, which moves the bar and the pages; a finished swipe arrives in
 * didFinishAnimating, which moves only the bar because the page is already there. Both end in
 * setSelectedIndexValue, the one place that changes the index and emits the signal. Pages are held
 * as guarded pointers, so one deleted elsewhere reads as null.
 */
#include "GVKPagingTabViewController.h"

#include "GVKPagingTabBar.h"

#include "ui/View.h"

using platform::ui::PageViewController;
using platform::ui::View;
using platform::ui::ViewController;

GVKPagingTabViewController::GVKPagingTabViewController(QObject* parent)
    : ViewController(parent), m_tabBar(new GVKPagingTabBar(QRectF(0, 0, 320, kTabBarHeight))),
      m_pageViewController(new PageViewController)
{
    // The bar exists before the view loads, so pages and selection can be set early; its width of
    // 320 lasts until viewDidLoad gives it the real one.
    m_tabBar->setDelegate(this);
    m_pageViewController->setDelegate(this);
    m_pageViewController->setDataSource(this);
    addChildViewController(m_pageViewController);
}

GVKPagingTabViewController::~GVKPagingTabViewController()
{
    // The page view controller keeps pointers to this object as delegate and data source; they are
    // cleared first so that it can't call into an object being destroyed.
    m_pageViewController->setDelegate(nullptr);
    m_pageViewController->setDataSource(nullptr);
    // Not yet in the view tree when the view never loaded.
    if (m_tabBar && !m_tabBar->superview())
        delete m_tabBar;
}

void GVKPagingTabViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    // The bar keeps its height at the top while the pages absorb height changes. In a view 400 by
    // 600 the bar gets 400 by 44 and the pages start at 44 with a height of 556.
    m_tabBar->setFrame(QRectF(0, 0, bounds.width(), kTabBarHeight));
    m_tabBar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleBottomMargin);
    view()->addSubview(m_tabBar);
    View* pages = m_pageViewController->view();
    pages->setFrame(QRectF(0, kTabBarHeight, bounds.width(), bounds.height() - kTabBarHeight));
    pages->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(pages);
}

QList<ViewController*> GVKPagingTabViewController::shownChildViewControllers() const { return {m_pageViewController}; }

QList<ViewController*> GVKPagingTabViewController::viewControllers() const
{
    QList<ViewController*> pages;
    for (const QPointer<ViewController>& page : m_viewControllers)
        if (page)
            pages.append(page.data());
    return pages;
}

void GVKPagingTabViewController::setViewControllers(const QList<ViewController*>& viewControllers)
{
    // Taken before the list is cleared, as the old pages are needed at the end to find those that
    // were dropped.
    const QList<ViewController*> old = this->viewControllers();
    m_viewControllers.clear();
    for (ViewController* page : viewControllers) {
        addChildViewController(page);
        m_viewControllers.append(page);
    }
    // A second set of pages starts on its first page, and the bar says so.
    m_pageViewController->setViewControllers(viewControllers.mid(0, 1), PageViewController::NavigationDirection::Forward,
                                             false);
    m_tabBar->setupWithViewControllers(viewControllers);
    m_tabBar->setSelectedIndex(0);
    // Emits only when the index changes: new pages set while page 2 was selected report 0, but set
    // while page 0 was selected they report nothing.
    setSelectedIndexValue(0);
    for (ViewController* page : old) {
        // Old pages go last, once the page view controller and the bar have been given the new
        // set. A page present in both sets stays a child, and deleteLater lets a dropped page
        // finish code that is still running.
        if (!viewControllers.contains(page)) {
            page->removeFromParentViewController();
            page->deleteLater();
        }
    }
}

void GVKPagingTabViewController::setSelectedIndex(unsigned index)
{
    if (index >= unsigned(m_viewControllers.size()) || !m_viewControllers[index])
        return;
    m_tabBar->selectButtonAtIndex(index);
    // Compares with the index still stored, so it must run before setSelectedIndexValue: from 0 to
    // 2 is Forward, from 2 to 1 is Reverse.
    const auto direction = index > m_selectedIndex ? PageViewController::NavigationDirection::Forward
                                                   : PageViewController::NavigationDirection::Reverse;
    m_pageViewController->setViewControllers({m_viewControllers[index].data()}, direction, false);
    setSelectedIndexValue(index);
}

void GVKPagingTabViewController::setSelectedIndexValue(unsigned index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(index);
}

void GVKPagingTabViewController::setSelectedViewController(ViewController* viewController)
{
    // Null is never found either, because viewControllers() leaves out deleted pages.
    const qsizetype index = viewControllers().indexOf(viewController);
    if (index >= 0)
        setSelectedIndex(unsigned(index));
}

ViewController* GVKPagingTabViewController::viewControllerBeforeViewController(PageViewController&,
                                                                               ViewController* viewController)
{
    const QList<ViewController*> pages = viewControllers();
    const qsizetype index = pages.indexOf(viewController);
    // The one test covers both the first page (0) and a controller that isn't a page (-1).
    return index > 0 ? pages[index - 1] : nullptr;
}

ViewController* GVKPagingTabViewController::viewControllerAfterViewController(PageViewController&,
                                                                              ViewController* viewController)
{
    const QList<ViewController*> pages = viewControllers();
    const qsizetype index = pages.indexOf(viewController);
    // The lower bound matters: for an unknown controller -1 + 1 is 0, which would otherwise return
    // the first page. With three pages, index 2 gives 3 < 3 and so null.
    return index >= 0 && index + 1 < pages.size() ? pages[index + 1] : nullptr;
}

void GVKPagingTabViewController::didFinishAnimating(PageViewController& pageViewController, bool,
                                                    const QList<ViewController*>&, bool)
{
    // Asks which page is shown now instead of using the flags, so a swipe that fell back finds the
    // old page and emits no signal.
    const QList<ViewController*> shown = pageViewController.viewControllers();
    const qsizetype index = shown.isEmpty() ? -1 : viewControllers().indexOf(shown.first());
    if (index < 0)
        return;
    m_tabBar->selectButtonAtIndex(unsigned(index));
    setSelectedIndexValue(unsigned(index));
}

void GVKPagingTabViewController::didSelectButtonAtIndex(GVKPagingTabBar&, unsigned index)
{
    setSelectedIndex(index);
}
