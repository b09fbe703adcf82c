/*
 * Holds up to three pages in a row (before, shown, after) inside a scroll view and changes the
 * shown one when a swipe, an arrow key or a caller asks. The scroll view reports through
 * ScrollDelegate; the end of a scroll is rounded to a slot and handed to settle(), which arrow
 * keys reach through showNeighbour(). Both settle() and setViewControllers() swap m_current inside
 * transition(), then ask the data source for the neighbours and lay the row out again. That order
 * matters, as the neighbours and the slots are worked out from m_current.
 */
#include "ui/PageViewController.h"

#include "foundation/Device.h"
#include "foundation/MainQueue.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

#include <QScopedValueRollback>
#include <QKeyEvent>
#include <QScroller>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Pages move by whole pages only: a wheel would leave them half way, so it goes to the
// views around.
class PagingScrollView : public ScrollView {
public:
    PagingScrollView(const QRectF& frame, std::function<const View*()> shownPage)
        : ScrollView(frame), m_shownPage(std::move(shownPage))
    {
    }

    // The pages beside the shown one, and those waiting, are out of sight.
    bool tabReachesSubview(const QWidget& subview) const override { return &subview == m_shownPage(); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    std::function<const View*()> m_shownPage;
};

} // namespace

class PageViewController::RootView : public View {
public:
    // Strong focus lets the pager take the keyboard by Tab or click, without which the arrow keys
    // would not arrive here.
    explicit RootView(PageViewController* owner) : m_owner(owner) { setFocusPolicy(Qt::StrongFocus); }
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (m_owner)
            m_owner->layoutPages();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool left = event->key() == Qt::Key_Left;
        if (m_owner && (left || event->key() == Qt::Key_Right)) {
            // The key counts as handled even when there is no neighbour that way, so an arrow
            // pressed at the last page does not travel on to the views around.
            m_owner->showNeighbour(left ? NavigationDirection::Reverse : NavigationDirection::Forward);
            event->accept();
            return;
        }
        View::keyPressEvent(event);
    }

private:
    QPointer<PageViewController> m_owner;
};

class PageViewController::ScrollDelegate : public ScrollViewDelegate {
public:
    explicit ScrollDelegate(PageViewController* owner) : m_owner(owner) {}
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override
    {
        // A drag released with speed left is settled when the deceleration ends; settling here as
        // well would pick a page while the row still moves.
        if (!willDecelerate)
            m_owner->scrollingEnded();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { m_owner->scrollingEnded(); }
    void scrollViewWillBeginDragging(ScrollView&) override { m_owner->draggingBegan(); }
    void scrollViewDidScroll(ScrollView&) override { m_owner->scrolled(); }

private:
    PageViewController* m_owner;
};

PageViewController::PageViewController(QObject* parent)
    : ViewController(parent), m_scrollDelegate(new ScrollDelegate(this))
{
}

PageViewController::~PageViewController()
{
    // The order counts: detach() still needs the scroll view, and the scroll view must drop its
    // delegate before the delegate is deleted.
    unlinkShownChildViewController(m_linked);
    // The pages' views belong to the pages, not to this scroll view.
    for (const QPointer<ViewController>& page : std::as_const(m_placed))
        detach(page);
    if (m_scrollView)
        m_scrollView->setScrollViewDelegate(nullptr);
    delete m_scrollDelegate;
}

ScrollView* PageViewController::scrollView() const { return m_scrollView; }

void PageViewController::setDataSource(PageViewControllerDataSource* dataSource)
{
    m_dataSource = dataSource;
    if (!m_current)
        return;
    updateNeighbours();
    if (isViewLoaded())
        layoutPages();
}

void PageViewController::setInterPageSpacing(double spacing)
{
    m_interPageSpacing = std::max(0.0, spacing);
    if (isViewLoaded())
        layoutPages();
}

// Forgetting the last announcement lets a new drag towards the same neighbour be announced again.
void PageViewController::draggingBegan() { m_announced = nullptr; }

void PageViewController::scrolled()
{
    // Only a finger's movement is announced: offsets set by layoutPages() and the slide after
    // release pass through here too.
    if (m_replacingPages || !m_current || !m_delegate || !m_scrollView->isDragging())
        return;
    // The shown page rests in slot 1 when a page comes before it, else in slot 0. With a width of
    // 320 and a page before, offset 300 heads for m_before, 340 for m_after, and exactly 320 for
    // neither.
    const double rest = m_before ? m_scrollView->bounds().width() : 0;
    const double offset = m_scrollView->contentOffset().x();
    ViewController* heading = offset < rest ? m_before.data() : offset > rest ? m_after.data() : nullptr;
    // One announcement per heading: further movement the same way is silent, while turning round
    // past the rest position announces the other neighbour.
    if (!heading || heading == m_announced)
        return;
    m_announced = heading;
    m_delegate->willTransitionToViewControllers(*this, {heading});
}

bool PageViewController::showNeighbour(NavigationDirection direction)
{
    ViewController* target = direction == NavigationDirection::Forward ? m_after.data() : m_before.data();
    if (!target || !m_current)
        return false;
    if (m_delegate)
        m_delegate->willTransitionToViewControllers(*this, {target});
    settle(target);
    return true;
}

QList<ViewController*> PageViewController::viewControllers() const
{
    if (!m_current)
        return {};
    return {m_current.data()};
}

QList<ViewController*> PageViewController::shownChildViewControllers() const { return viewControllers(); }

QList<ViewController*> PageViewController::pagesInOrder() const
{
    QList<ViewController*> pages;
    for (const QPointer<ViewController>& page : {m_before, m_current, m_after})
        if (page)
            pages.append(page.data());
    return pages;
}

void PageViewController::detach(ViewController* page)
{
    // The superview check leaves a view alone that its owner has meanwhile put somewhere else.
    if (page && page->isViewLoaded() && m_scrollView && page->view()->superview() == m_scrollView)
        page->view()->removeFromSuperview();
}

void PageViewController::park(ViewController* page)
{
    // Taking a page out of the scroll view re-parents and hides it, and adding it back
    // shows it again: each walks the window's focus chain and the page's every widget.
    // It waits in the scroll view instead, out of reach of the scrolling.
    if (!page || !page->isViewLoaded() || !m_scrollView || page->view()->superview() != m_scrollView)
        return;
    page->view()->setFrame(parkedFrame(page->view()->frame().size()));
}

QRectF PageViewController::parkedFrame(const QSizeF& size) const
{
    // Two steps to the left of the first slot: with a width of 320 and a spacing of 20 the page
    // starts at -680 and ends at -360, so pulling the first page past its edge does not bring it
    // into sight.
    return QRectF(QPointF(-2 * (size.width() + m_interPageSpacing), 0), size);
}

void PageViewController::adopt(ViewController* page)
{
    m_scrollView->addSubview(page->view());
    // Entries of deleted pages have turned null and are dropped here; a page adopted a second time
    // keeps its single entry. The destructor walks this list to release the views.
    m_placed.removeAll(nullptr);
    if (!m_placed.contains(page))
        m_placed.append(page);
}

void PageViewController::placeAhead(ViewController* page)
{
    // Pages already in the row are skipped, as parking one would pull it out of its slot.
    if (!page || !m_scrollView || page == m_current || page == m_before || page == m_after)
        return;
    if (page->view()->superview() != m_scrollView)
        adopt(page);
    page->view()->setFrame(parkedFrame(view()->bounds().size()));
}

void PageViewController::linkCurrent()
{
    // m_linked records which page this pager linked, so that only that one is unlinked later. A
    // page that has another controller as its parent is shown without being linked, and m_linked
    // then stays null.
    if (m_linked == m_current)
        return;
    unlinkShownChildViewController(m_linked);
    m_linked = nullptr;
    if (m_current && (!m_current->parentViewController() || m_current->parentViewController() == this)) {
        linkShownChildViewController(m_current);
        m_linked = m_current;
    }
}

void PageViewController::linkComing(ViewController* page)
{
    // A page coming on screen reads the screens above it (its bars, its insets) as it
    // hears it will appear: it is the pager's child by then, as the leaving one still is.
    if (page && page != m_current && !page->parentViewController())
        linkShownChildViewController(page);
}

void PageViewController::takeFocusFrom(ViewController* page)
{
    // Keys would go on to a page no one sees; from the pager, the arrow keys page on.
    if (!page || page == m_current || !page->isViewLoaded() || !isViewLoaded())
        return;
    const QWidget* focused = view()->window()->focusWidget();
    if (focused && page->view()->isAncestorOf(focused))
        view()->setFocus(Qt::OtherFocusReason);
}

void PageViewController::loadView()
{
    auto* root = new RootView(this);
    root->setFrame(QRectF(0, 0, 320, 480));
    // The shown page is looked up at each question, so Tab follows a page change without the
    // scroll view being told.
    m_scrollView = new PagingScrollView(root->bounds(), [this]() -> const View* {
        return m_current && m_current->isViewLoaded() ? m_current->view() : nullptr;
    });
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(false);
    m_scrollView->setScrollViewDelegate(m_scrollDelegate);
    root->addSubview(m_scrollView);
    setView(root);
}

void PageViewController::setViewControllers(const QList<ViewController*>& viewControllers,
                                            NavigationDirection direction, bool animated,
                                            std::function<void(bool finished)> completion)
{
    Q_UNUSED(direction);
    Q_UNUSED(animated);
    // An empty list yields null here, which clears the shown page; controllers after the first are
    // ignored.
    ViewController* next = viewControllers.value(0);
    QPointer<ViewController> previous = m_current;
    // A swipe under way ends where it is, without settling on a page or telling the
    // delegate: the new page takes its place.
    if (m_scrollView) {
        // While the flag is set, callbacks caused by stop() return early from scrolled() and
        // scrollingEnded(). It falls back at the end of this block, before the new page is laid
        // out.
        const QScopedValueRollback replacing(m_replacingPages, true);
        QScroller::scroller(m_scrollView)->stop();
    }
    linkComing(next);
    // The body captures locals by reference, so transition() has to run it before returning.
    // m_current is set first because linkCurrent() and updateNeighbours() read it.
    transition(previous, next, false, [&] {
        m_current = next;
        linkCurrent();
        updateNeighbours();
        // updateNeighbours() parks only former neighbours; the page shown until now is not among
        // them and is parked here.
        if (previous && previous != m_before && previous != m_after && previous != m_current)
            park(previous);
        if (isViewLoaded())
            layoutPages();
    });
    takeFocusFrom(previous);
    // The completion is queued even when the page stays the same, and it captures nothing of the
    // pager, which may be gone by then.
    if (completion)
        dispatchMainAsync([completion = std::move(completion)] { completion(true); });
}

void PageViewController::updateNeighbours()
{
    // The old neighbours are kept to see which ones dropped out. Going from B to C in A, B, C, D
    // makes B and D the neighbours: of the old pair, C is now shown and A is parked.
    const QList<QPointer<ViewController>> old{m_before, m_after};
    m_before = m_current && m_dataSource ? m_dataSource->viewControllerBeforeViewController(*this, m_current) : nullptr;
    m_after = m_current && m_dataSource ? m_dataSource->viewControllerAfterViewController(*this, m_current) : nullptr;
    for (const QPointer<ViewController>& page : old)
        if (page && page != m_before && page != m_after && page != m_current)
            park(page);
}

void PageViewController::layoutPages()
{
    if (!m_scrollView)
        return;
    const QSizeF size = view()->bounds().size();
    // The scroll view reaches past the right edge by the spacing, so that each page with
    // the gap after it is one scroll step.
    const double step = size.width() + m_interPageSpacing;
    m_scrollView->setFrame(QRectF(0, 0, step, size.height()));
    const QList<ViewController*> pages = pagesInOrder();
    for (qsizetype slot = 0; slot < pages.size(); ++slot) {
        View* page = pages[slot]->view();
        if (page->superview() != m_scrollView)
            adopt(pages[slot]);
        // With a width of 320 and a spacing of 20 the slots start at 0, 340 and 680. A missing
        // page before leaves no hole: the shown page moves up to slot 0.
        page->setFrame(QRectF(double(slot) * step, 0, size.width(), size.height()));
    }
    m_scrollView->setContentSize(QSizeF(double(pages.size()) * step, size.height()));
    m_scrollView->setScrollEnabled(pages.size() > 1);
    // The scroller counts in pixels, the layout in points: a step of 340 at scale 2 snaps every
    // 680 pixels.
    QScroller::scroller(m_scrollView)->setSnapPositionsX(0, step * Device::scale());
    // A running swipe keeps its offset, so a layout in the middle of it does not make the pages
    // jump. After a swipe forward the new page moves from slot 2 to slot 1 and the offset goes
    // back by one step with it, so nothing shifts on screen.
    if (!m_scrollView->isDragging() && !m_scrollView->isDecelerating())
        m_scrollView->setContentOffset(QPointF(m_before ? step : 0, 0));
}

void PageViewController::scrollingEnded()
{
    const double width = m_scrollView->bounds().width();
    // A width of zero would divide by zero below, and with a shown page the list has at least one
    // entry, which the clamp relies on.
    if (m_replacingPages || !m_current || width <= 0)
        return;
    const QList<ViewController*> pages = pagesInOrder();
    // With a step of 340, offset 500 rounds to slot 1 and 520 to slot 2. The clamp catches offsets
    // pulled beyond either end.
    const qsizetype slot = std::clamp<qsizetype>(qRound(m_scrollView->contentOffset().x() / width), 0, pages.size() - 1);
    m_announced = nullptr;
    settle(pages[slot]);
}

void PageViewController::settle(ViewController* target)
{
    // A guarded pointer, since the callbacks during the change may delete the old page; the
    // delegate then gets an empty list.
    QPointer<ViewController> previous = m_current;
    const bool completed = target != previous;
    if (completed) {
        linkComing(target);
        transition(previous, target, true, [&] {
            m_current = target;
            linkCurrent();
            updateNeighbours();
            layoutPages();
        });
        takeFocusFrom(previous);
    } else {
        // The swipe came back to its own page: no appearance calls and no new neighbours, only the
        // resting offset is restored.
        layoutPages();
    }
    if (m_delegate)
        m_delegate->didFinishAnimating(*this, true, previous ? QList<ViewController*>{previous.data()} : QList<ViewController*>{},
                                       completed);
}

} // namespace platform::ui
