#include "MZRArticleDetailPageViewController.h"

#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"

#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/IndexPath.h"
#include "ui/View.h"

#include <algorithm>
#include <iterator>
#include <utility>

using platform::ui::PageViewController;
using platform::ui::ViewController;

MZRArticleDetailPageViewController::MZRArticleDetailPageViewController(PageFactory pageFactory, QObject* parent)
    : ViewController(parent), m_pageFactory(std::move(pageFactory))
{
    connect(&platform::net::Reachability::shared(), &platform::net::Reachability::statusChanged, this,
            &MZRArticleDetailPageViewController::updatePreloadingWithNetworkStatus);
    // The first move, often made before the pager appears, fills the window this wide.
    updatePreloadingWithNetworkStatus(platform::net::Reachability::shared().status());
}

MZRArticleDetailPageViewController::~MZRArticleDetailPageViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_pageViewController) {
        m_pageViewController->setDelegate(nullptr);
        m_pageViewController->setDataSource(nullptr);
        // Lets go of the shown page's view, which the page deletes below.
        delete m_pageViewController.data();
    }
    for (const QPointer<ViewController>& page : std::as_const(m_madePages))
        delete page.data();
}

PageViewController* MZRArticleDetailPageViewController::pageViewController()
{
    if (!m_pageViewController) {
        m_pageViewController = new PageViewController;
        m_pageViewController->setDataSource(this);
        m_pageViewController->setDelegate(this);
    }
    return m_pageViewController;
}

qsizetype MZRArticleDetailPageViewController::pageCount() const
{
    qsizetype count = 0;
    for (const QPointer<ViewController>& page : m_madePages)
        count += page ? 1 : 0;
    return count;
}

void MZRArticleDetailPageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    PageViewController* pages = pageViewController();
    addChildViewController(pages);
    pages->view()->setFrame(view()->bounds());
    pages->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(pages->view());
}

QList<ViewController*> MZRArticleDetailPageViewController::shownChildViewControllers() const
{
    if (m_pageViewController && m_pageViewController->parentViewController() == this)
        return {m_pageViewController.data()};
    return {};
}

void MZRArticleDetailPageViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    updatePreloadingWithNetworkStatus(platform::net::Reachability::shared().status());
    if (pageViewController()->viewControllers().isEmpty())
        presentViewControllerForIndex(m_selectedArticleIndex, false);
}

void MZRArticleDetailPageViewController::updatePreloadingWithNetworkStatus(platform::net::Reachability::Status status)
{
    m_numberOfControllersToPreload = status == platform::net::Reachability::Status::ReachableViaWiFi ? 3 : 1;
}

void MZRArticleDetailPageViewController::setSelectedArticleIndex(qsizetype index, bool animated)
{
    poolPagesOfOtherWorks();
    presentViewControllerForIndex(index, animated);
}

void MZRArticleDetailPageViewController::poolPagesOfOtherWorks()
{
    const auto source = m_dataSource.lock();
    if (!source)
        return;
    // By work: a page showing another format of its item, picked by the user, stays.
    const auto sameWork = [](const MZRShopArticle& shown, const MZRShopArticle& listed) {
        if (shown.werkId().isValid() && listed.werkId().isValid())
            return shown.werkId().toLongLong() == listed.werkId().toLongLong();
        return shown.isEqualToShopArticle(&listed);
    };
    for (auto it = m_currentArticleControllers.begin(); it != m_currentArticleControllers.end();) {
        const std::shared_ptr<MZRShopArticle> shown = it.value()->article();
        const auto listed = source->objectForIndexPath(platform::ui::IndexPath::forItem(it.key(), 0))
                                .value<std::shared_ptr<MZRShopArticle>>();
        it = !shown || (listed && sameWork(*shown, *listed)) ? std::next(it) : poolPage(it);
    }
}

QMap<qsizetype, MZRArticleDetailPageViewController::Page*>::iterator
MZRArticleDetailPageViewController::poolPage(QMap<qsizetype, Page*>::iterator kept)
{
    // Emptying a page lays its column out anew: it waits for the frame too.
    m_pagesToEmpty.append(kept.value());
    m_reusableArticleControllers.append(kept.value());
    return m_currentArticleControllers.erase(kept);
}

MZRArticleDetailPageViewController::Page* MZRArticleDetailPageViewController::pageOf(ViewController* controller)
{
    return dynamic_cast<Page*>(controller);
}

MZRArticleDetailPageViewController::Page* MZRArticleDetailPageViewController::currentPage() const
{
    return m_pageViewController ? pageOf(m_pageViewController->viewControllers().value(0)) : nullptr;
}

MZRArticleDetailPageViewController::Page* MZRArticleDetailPageViewController::displayedArticleViewController() const
{
    Page* page = currentPage();
    return page && page->pageIndex() == m_selectedArticleIndex ? page : nullptr;
}

quint64 MZRArticleDetailPageViewController::numberOfArticles() const
{
    const auto source = m_dataSource.lock();
    if (!source)
        return 0;
    // A list holds at least what it has loaded: one handed over before its first page (an
    // inspiration module's articles) has no total yet. A list with nothing more to load ends
    // at what it has, whatever total its server gave: pages past it would wait for good.
    const auto loaded = quint64(source->displayData().size());
    return source->isMoreDataAvailable() ? std::max<quint64>(source->totalNumberOfItems(), loaded) : loaded;
}

qsizetype MZRArticleDetailPageViewController::lastIndex() const
{
    const quint64 total = numberOfArticles();
    return total > 0 ? qsizetype(total) - 1 : 0;
}

MZRArticleDetailPageViewController::Page* MZRArticleDetailPageViewController::viewControllerForIndex(qsizetype index)
{
    const auto source = m_dataSource.lock();
    if (!source)
        return nullptr;
    const qsizetype last = lastIndex();
    if (index < 0 || index > last + 1)
        return nullptr;
    if (index == last + 1 && !source->isMoreDataAvailable())
        return nullptr;
    Q_ASSERT_X(bool(m_pageFactory), "MZRArticleDetailPageViewController", "No class registered for detailViewController");
    if (!m_pageFactory)
        return nullptr;
    const auto article = index == last + 1
        ? nullptr
        : source->objectForIndexPath(platform::ui::IndexPath::forItem(index, 0)).value<std::shared_ptr<MZRShopArticle>>();
    return articleViewControllerForArticle(article, index);
}

MZRArticleDetailPageViewController::Page* MZRArticleDetailPageViewController::articleViewControllerForArticle(
    const std::shared_ptr<MZRShopArticle>& article, qsizetype index)
{
    Page* page = m_currentArticleControllers.value(index);
    if (!page) {
        if (!m_reusableArticleControllers.isEmpty()) {
            page = m_reusableArticleControllers.takeLast();
            if (m_pagesToEmpty.removeOne(page))
                page->prepareForReuse();
            page->setArticle(article);
            if (article)
                page->reloadArticle();
        } else {
            page = m_pageFactory(article, index);
            if (!page)
                return nullptr;
            m_madePages.append(&page->pageViewController());
            // A new page starts loading its full record at once.
            page->pageViewController().view();
            page->didDisplay();
            if (m_pageViewController)
                m_pageViewController->placeAhead(&page->pageViewController());
        }
        page->setDataSource(m_dataSource.lock());
        // A page waiting for its article is kept too, so asking again for the neighbour
        // past the loaded end reuses it instead of making one more.
        m_currentArticleControllers.insert(index, page);
    }
    page->setPageIndex(index);
    return page;
}

void MZRArticleDetailPageViewController::presentViewControllerForIndex(qsizetype index, bool animated)
{
    Page* page = viewControllerForIndex(index);
    if (!page)
        return;
    if (m_delegate)
        m_delegate->willMoveToViewController(*this, page, currentPage());
    const auto direction = index <= m_selectedArticleIndex ? PageViewController::NavigationDirection::Reverse
                                                           : PageViewController::NavigationDirection::Forward;
    QPointer<MZRArticleDetailPageViewController> self(this);
    QPointer<ViewController> shown(&page->pageViewController());
    // Without animation the move is done at once below; it is not done a second time.
    pageViewController()->setViewControllers({shown.data()}, direction, animated, [self, shown, index, animated](bool finished) {
        if (animated && finished && self && shown)
            self->didMoveToArticleDetailViewController(pageOf(shown), index);
    });
    if (!animated)
        didMoveToArticleDetailViewController(page, index);
}

// The neighbours are those of the page asked about: the page view controller asks while it
// settles on a page, before the pager has heard of the move.
ViewController* MZRArticleDetailPageViewController::viewControllerBeforeViewController(PageViewController&,
                                                                                      ViewController* viewController)
{
    const Page* shown = pageOf(viewController);
    // Only the window makes pages; before the shown one there is what it left there.
    Page* page = m_currentArticleControllers.value((shown ? shown->pageIndex() : m_selectedArticleIndex) - 1);
    return page ? &page->pageViewController() : nullptr;
}

ViewController* MZRArticleDetailPageViewController::viewControllerAfterViewController(PageViewController&,
                                                                                     ViewController* viewController)
{
    const Page* shown = pageOf(viewController);
    // The kept page too, but only within the list's end: one made to wait past the loaded
    // end is not offered once the list ended shorter than its total said.
    Page* page = viewControllerForIndex((shown ? shown->pageIndex() : m_selectedArticleIndex) + 1);
    return page ? &page->pageViewController() : nullptr;
}

void MZRArticleDetailPageViewController::willTransitionToViewControllers(PageViewController&,
                                                                         const QList<ViewController*>& pending)
{
    if (m_delegate && !pending.isEmpty())
        m_delegate->willMoveToViewController(*this, pageOf(pending.first()), currentPage());
}

void MZRArticleDetailPageViewController::didFinishAnimating(PageViewController&, bool, const QList<ViewController*>&,
                                                            bool transitionCompleted)
{
    if (!transitionCompleted)
        return;
    if (Page* page = currentPage())
        didMoveToArticleDetailViewController(page, page->pageIndex());
}

void MZRArticleDetailPageViewController::didMoveToArticleDetailViewController(Page* page, qsizetype index)
{
    QPointer<MZRArticleDetailPageViewController> self(this);
    setCurrentArticleIndex(index);
    if (page && !page->article()) {
        if (!m_observingLoadMore) {
            m_observingLoadMore = true;
            // The pager's own list only: other lists load too (a leaving page's
            // recommendations), and taken for this one they ended the wait before its answer.
            platform::NotificationCenter::defaultCenter().addObserver(
                this, MZRLoadMoreFinishedNotification, [this](const platform::Notification&) { loadMoreFinished(); },
                m_dataSource.lock().get());
        }
        // The page's helper asks the list for the page of items it waits for (once, the
        // list keeps one request out) and takes its article when it arrives.
        page->reloadArticle();
    }
    if (self && m_delegate) {
        m_delegate->didMoveToViewController(*this, page);
        if (self && m_delegate)
            m_delegate->didDisplayArticleAtIndex(*this, index);
    }
}

void MZRArticleDetailPageViewController::setCurrentArticleIndex(qsizetype index)
{
    const qsizetype first = std::max<qsizetype>(0, index - m_numberOfControllersToPreload);
    // Not past the list's end: pages made to wait there go when the list ended shorter
    // (the one shown stays).
    const auto source = m_dataSource.lock();
    const qsizetype end = lastIndex() + (source && source->isMoreDataAvailable() ? 1 : 0);
    const qsizetype last = std::max(index, std::min(index + m_numberOfControllersToPreload, end));
    for (auto it = m_currentArticleControllers.begin(); it != m_currentArticleControllers.end();)
        it = it.key() < first || it.key() > last ? poolPage(it) : std::next(it);
    m_selectedArticleIndex = index;
    m_windowReach = m_numberOfControllersToPreload;
    // The neighbours slide in with the next swipe; the rest of the window is built after
    // this move's frame is drawn, so a swipe never waits for a page three ahead to load.
    fillWindow(1);
    if (!m_fillingWindowLater && (m_windowReach > 1 || !m_pagesToEmpty.isEmpty())) {
        m_fillingWindowLater = true;
        QPointer<MZRArticleDetailPageViewController> self(this);
        platform::dispatchMainAfterDrawing([self] {
            if (!self)
                return;
            self->m_fillingWindowLater = false;
            for (Page* page : std::exchange(self->m_pagesToEmpty, {}))
                page->prepareForReuse();
            self->fillWindow(self->m_windowReach);
        });
    }
}

void MZRArticleDetailPageViewController::fillWindow(qsizetype reach)
{
    const qsizetype index = m_selectedArticleIndex;
    const qsizetype lastItem = lastIndex();
    const bool hadBefore = m_currentArticleControllers.contains(index - 1);
    for (qsizetype i = std::max<qsizetype>(0, index - reach); i <= index + reach; ++i) {
        if (i == index || i > lastItem)
            continue;
        viewControllerForIndex(i); // makes or keeps the page in the window
    }
    // The page view controller asked for the page before while it settled, before the
    // window had made it: asked again, it can go back.
    if (!hadBefore && m_currentArticleControllers.contains(index - 1) && m_pageViewController)
        m_pageViewController->setDataSource(this);
}

void MZRArticleDetailPageViewController::loadMoreFinished()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
    m_observingLoadMore = false;
    PageViewController* pages = pageViewController();
    pages->setDataSource(nullptr);
    pages->setDataSource(this);
    if (m_delegate) {
        if (Page* page = currentPage())
            m_delegate->didDisplayArticleAtIndex(*this, page->pageIndex());
    }
}
