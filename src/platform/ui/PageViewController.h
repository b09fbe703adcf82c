#pragma once

#include "ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform::ui {

class PageViewController;
class ScrollView;

// Answers the neighbours of a page; null where there is none (no page before the first).
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual ViewController* viewControllerBeforeViewController(PageViewController& pageViewController,
                                                               ViewController* viewController) = 0;
    virtual ViewController* viewControllerAfterViewController(PageViewController& pageViewController,
                                                              ViewController* viewController) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    // A swipe (or an arrow key) heads for these pages; the swipe may still be given up.
    virtual void willTransitionToViewControllers(PageViewController& pageViewController,
                                                 const QList<ViewController*>& pendingViewControllers)
    {
        (void)pageViewController;
        (void)pendingViewControllers;
    }
    // After every swipe once the pages came to rest: `completed` when another page is
    // shown now, false when the swipe went back to the page it started on.
    virtual void didFinishAnimating(PageViewController& pageViewController, bool finished,
                                    const QList<ViewController*>& previousViewControllers, bool transitionCompleted)
    {
        (void)pageViewController;
        (void)finished;
        (void)previousViewControllers;
        (void)transitionCompleted;
    }
};

// Shows one page at a time, side by side with its neighbours in a horizontal scroll view
// that the user swipes; the scroller snaps to whole pages, so a drag or flick past half a
// page moves on and a shorter one springs back. The left and right arrow keys page too.
// Only the scroll transition style exists, horizontally.
//
// The pages stay owned by whoever hands them over (the data source); only the shown page
// gets the appearance calls, and its neighbours' views wait beside it. A page that is no
// neighbour any more stays in the scroll view out of sight until it is one again, its
// owner takes its view elsewhere, or this controller goes. Tab reaches the shown page only.
class PageViewController : public ViewController {
    Q_OBJECT

public:
    enum class NavigationDirection { Forward, Reverse };

    explicit PageViewController(QObject* parent = nullptr);
    ~PageViewController() override;

    PageViewControllerDataSource* dataSource() const { return m_dataSource; }
    // Asks the new source for the neighbours of the shown page at once.
    void setDataSource(PageViewControllerDataSource* dataSource);
    PageViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageViewControllerDelegate* delegate) { m_delegate = delegate; }

    // The shown page (one, or none).
    QList<ViewController*> viewControllers() const;
    // Shows the first of the controllers (an empty list shows nothing) and asks the data
    // source for its neighbours again. The direction and `animated` are kept for callers:
    // the page changes at once. The completion runs on the main queue.
    void setViewControllers(const QList<ViewController*>& viewControllers, NavigationDirection direction, bool animated,
                            std::function<void(bool finished)> completion = {});

    // Points of gap between neighbouring pages while they slide; 0 by default.
    double interPageSpacing() const { return m_interPageSpacing; }
    void setInterPageSpacing(double spacing);

    // Moves to the neighbour before or after, as a completed swipe does (the delegate
    // hears of it); nothing without that neighbour.
    bool showNeighbour(NavigationDirection direction);

    // The paging scroll view; made with the view.
    ScrollView* scrollView() const;

    // Takes a page that may come next into the scroll view now, out of sight and at the
    // pages' size: added only when it becomes a neighbour, its every widget would be shown
    // and laid out inside the swipe that makes it one. Nothing before the view is loaded.
    void placeAhead(ViewController* page);

protected:
    void loadView() override;
    QList<ViewController*> shownChildViewControllers() const override;

private:
    class RootView;
    class ScrollDelegate;
    friend class RootView;
    friend class ScrollDelegate;

    void layoutPages();
    void updateNeighbours();
    void scrollingEnded();
    void draggingBegan();
    void scrolled();
    // Makes the page the shown one and tells the delegate, as the end of a swipe.
    void settle(ViewController* target);
    // Before, shown and after, those that exist, in their order in the scroll view.
    QList<ViewController*> pagesInOrder() const;
    void detach(ViewController* page);
    // Moves a page that is no neighbour any more out of sight, still in the scroll view.
    void park(ViewController* page);
    // Where a page of the size waits out of sight in the scroll view.
    QRectF parkedFrame(const QSizeF& size) const;
    // Puts the page's view into the scroll view, which lets go of it when it goes.
    void adopt(ViewController* page);
    // The page left sight: a focus inside it goes to the pager.
    void takeFocusFrom(ViewController* page);
    // The shown page is the pager's child, as its navigation and tab bar are found
    // through it; its owner stays whoever made it.
    void linkCurrent();
    // The page about to be shown becomes the pager's child before its appearance begins.
    void linkComing(ViewController* page);

    PageViewControllerDataSource* m_dataSource = nullptr;
    PageViewControllerDelegate* m_delegate = nullptr;
    QPointer<ViewController> m_current;
    QPointer<ViewController> m_before;
    QPointer<ViewController> m_after;
    // Every page whose view this scroll view took, shown or parked.
    QList<QPointer<ViewController>> m_placed;
    QPointer<ScrollView> m_scrollView;
    ScrollDelegate* m_scrollDelegate = nullptr;
    bool m_replacingPages = false;
    double m_interPageSpacing = 0;
    // The neighbour the running drag was last announced to head for.
    QPointer<ViewController> m_announced;
    QPointer<ViewController> m_linked;
};

} // namespace platform::ui
