/*
 * Shows the article's pictures as pages to swipe through. The page view controller gets the first
 * page and then asks here for the neighbours, which are made on demand around m_selectedIndex; a
 * completed swipe moves that index and has the neighbours asked for again. Pages made on the way
 * collect in m_pages until releaseUnusedPages drops those that are neither shown nor the latest
 * neighbours.
 */
#include "MZRArticleImagesViewController.h"

#include "MZRArticleImageViewController.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

using platform::ui::PageViewController;
using platform::ui::ViewController;

MZRArticleImagesViewController::MZRArticleImagesViewController(const QList<QUrl>& urls, const QSizeF& minimumImageSize,
                                                               QObject* parent)
    : MZRBaseViewController(parent), m_urls(urls), m_minimumImageSize(minimumImageSize)
{
}

// The page view controller holds this object as delegate and data source and may outlive this
// destructor, so both links are cut before it could call back.
MZRArticleImagesViewController::~MZRArticleImagesViewController()
{
    if (m_pageViewController) {
        m_pageViewController->setDelegate(nullptr);
        m_pageViewController->setDataSource(nullptr);
    }
}

void MZRArticleImagesViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(
        new platform::ui::BarButtonItem(platform::ui::BarButtonItem::SystemItem::Stop, [this] { close(); }, this));

    m_pageViewController = new PageViewController;
    m_pageViewController->setInterPageSpacing(kInterPageSpacing);
    addChildViewController(m_pageViewController);
    platform::ui::View* pages = m_pageViewController->view();
    pages->setFrame(view()->bounds());
    pages->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(pages);
    m_pageViewController->setDataSource(this);
    m_pageViewController->setDelegate(this);

    // An empty list still shows one page, without picture.
    MZRArticleImageViewController* first = articleImageViewControllerWithURL(m_urls.value(0), 0);
    m_pageViewController->setViewControllers({first}, PageViewController::NavigationDirection::Forward, false);
    // Has to follow setViewControllers: the shown page is read from the page view controller, and
    // before that call the first page would count as unused.
    releaseUnusedPages();
}

QList<ViewController*> MZRArticleImagesViewController::shownChildViewControllers() const
{
    // Null until viewDidLoad has run, and an empty list is the answer then.
    if (!m_pageViewController)
        return {};
    return {m_pageViewController};
}

void MZRArticleImagesViewController::close() { dismissViewController(); }

// Each call makes a new page, even for an index that already has one. The viewer becomes its
// parent, so a page not released earlier goes with the viewer.
MZRArticleImageViewController* MZRArticleImagesViewController::articleImageViewControllerWithURL(const QUrl& url, qsizetype index)
{
    auto* page = MZRArticleImageViewController::articleImageViewControllerWithURL(url, m_minimumImageSize, index);
    page->setParent(this);
    m_pages.append(page);
    return page;
}

// Goes by m_selectedIndex and not by the page passed in. With three pictures and index 1 this
// gives page 0 and its counterpart page 2; at index 0 the null ends the swiping. A neighbour
// replaced here stays in m_pages until the next release.
ViewController* MZRArticleImagesViewController::viewControllerBeforeViewController(PageViewController&, ViewController*)
{
    m_before = m_selectedIndex > 0 ? articleImageViewControllerWithURL(m_urls.value(m_selectedIndex - 1), m_selectedIndex - 1)
                                   : nullptr;
    return m_before;
}

ViewController* MZRArticleImagesViewController::viewControllerAfterViewController(PageViewController&, ViewController*)
{
    // The sizes are signed, so an empty list compares 1 < 0 and gives no page.
    m_after = m_selectedIndex + 1 < m_urls.size()
                  ? articleImageViewControllerWithURL(m_urls.value(m_selectedIndex + 1), m_selectedIndex + 1)
                  : nullptr;
    return m_after;
}

void MZRArticleImagesViewController::didFinishAnimating(PageViewController& pageViewController, bool,
                                                        const QList<ViewController*>&, bool transitionCompleted)
{
    // A swipe that was given up leaves the same page shown, so the index and the neighbours still
    // hold.
    if (!transitionCompleted)
        return;
    // The page says where it stands: the same address twice is two places.
    if (auto* shown = qobject_cast<MZRArticleImageViewController*>(pageViewController.viewControllers().value(0)))
        m_selectedIndex = shown->pageIndex();
    // The neighbours were asked for before the index moved: ask again from here.
    pageViewController.setDataSource(this);
    // Comes last, so that pages are judged by m_before and m_after as they stand after the asking
    // above.
    releaseUnusedPages();
}

void MZRArticleImagesViewController::releaseUnusedPages()
{
    ViewController* shown = m_pageViewController ? m_pageViewController->viewControllers().value(0) : nullptr;
    QList<QPointer<MZRArticleImageViewController>> kept;
    for (const QPointer<MZRArticleImageViewController>& page : std::as_const(m_pages)) {
        // The pointer clears itself when a page was deleted elsewhere; such entries drop out of
        // the list here.
        if (!page)
            continue;
        if (page == shown || page == m_before || page == m_after) {
            // A page the page view controller let go of comes back to the viewer.
            if (!page->parent())
                page->setParent(this);
            kept.append(page);
        } else
            page->deleteLater();
    }
    // The list is replaced after the loop, so it does not change while being walked.
    m_pages = kept;
}
