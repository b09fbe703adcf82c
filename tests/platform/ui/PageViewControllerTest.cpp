/*
 * Drives a pager over a row of four pages and checks layout, paging by key and by drag, appearance
 * calls and keyboard focus. One object serves as both data source and delegate: the pager asks it
 * for neighbours and reports transitions back to it, and the tests read what it recorded. The
 * pages belong to that object and the pager to the window, so the pages outlive the pager. Each
 * test calls show() first, which wires these together and puts the window on screen.
 */
#include "ui/PageViewController.h"
#include "ui/PopoverPresentationController.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QScroller>
#include <QCoreApplication>

#include <gtest/gtest.h>

using platform::ui::PageViewController;
using platform::ui::PageViewControllerDataSource;
using platform::ui::PageViewControllerDelegate;
using platform::ui::ScrollView;
using platform::ui::ViewController;

namespace {

// Counts how often a page has fully appeared and disappeared, and notes its parent at the moment
// of the two "will" calls. The parent is stored because it can differ by the time a test looks: a
// page that has been paged away has none.
class Page : public ViewController {
public:
    void viewWillAppear(bool) override { parentWhenComing = parentViewController(); }
    void viewDidAppear(bool) override { ++appeared; }
    void viewWillDisappear(bool) override { parentWhenLeaving = parentViewController(); }
    void viewDidDisappear(bool) override { ++disappeared; }
    int appeared = 0;
    int disappeared = 0;
    // Where the page stood as it heard it would appear or disappear.
    ViewController* parentWhenComing = nullptr;
    ViewController* parentWhenLeaving = nullptr;
};

// Pages in a row; `count` of them are offered as neighbours.
struct Row : PageViewControllerDataSource, PageViewControllerDelegate {
    // Owned here; the pager only gets plain pointers to them.
    std::vector<std::unique_ptr<Page>> pages;
    // May be lower than the number of pages, which hides the later ones from the pager, and may
    // change during a test. With 1, page 0 has no page after it although three more exist.
    int count = 0;
    QList<ViewController*> pending;
    QList<bool> finished;

    explicit Row(int n)
    {
        for (int i = 0; i < n; ++i)
            pages.push_back(std::make_unique<Page>());
        count = n;
    }
    int indexOf(ViewController* page) const
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                return int(i);
        // A page that is not in the row gives -1, which the lookup of the page before treats like
        // the first page and answers with null.
        return -1;
    }
    ViewController* viewControllerBeforeViewController(PageViewController&, ViewController* page) override
    {
        const int i = indexOf(page);
        return i > 0 ? pages[size_t(i - 1)].get() : nullptr;
    }
    ViewController* viewControllerAfterViewController(PageViewController&, ViewController* page) override
    {
        const int i = indexOf(page);
        return i + 1 < count ? pages[size_t(i + 1)].get() : nullptr;
    }
    // Collects across transitions, so a test that wants a single transition on its own has to
    // clear the list first.
    void willTransitionToViewControllers(PageViewController&, const QList<ViewController*>& next) override { pending += next; }
    void didFinishAnimating(PageViewController&, bool, const QList<ViewController*>&, bool completed) override
    {
        // One entry for each transition that ended: true if the page changed, false if it went
        // back. The size of the list thus tells a waiting test that a transition is over.
        finished.append(completed);
    }
};

class PageViewControllerTest : public ::testing::Test {
protected:
    // Sets the data source before the first page, so neighbours can be asked for as soon as there
    // is a page to have them. Layout is then forced and events drained, so frames and appearance
    // counts are settled before the test looks at them.
    void show(int first, double spacing = 0)
    {
        pager.setInterPageSpacing(spacing);
        pager.setDataSource(&row);
        pager.setDelegate(&row);
        pager.setViewControllers({row.pages[size_t(first)].get()}, PageViewController::NavigationDirection::Forward, false);
        window.setRootViewController(&pager);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        testsupport::drainEvents();
    }
    // Sends the key straight to the pager's view, whichever widget has the focus. The event is
    // handled before the call returns, so results can be checked on the next line.
    void pressKey(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(pager.view(), &event);
    }

    testsupport::TemporaryHome home{false};
    // Declared before the window because members are destroyed in reverse order: the window takes
    // the pager down while the pages and the data source still exist.
    Row row{4};
    platform::ui::Window window{QRectF(0, 0, 320, 480)};
    // The window's.
    PageViewController& pager = *new PageViewController;
};

} // namespace

TEST_F(PageViewControllerTest, SpacingSeparatesThePagesByOneScrollStepEach)
{
    show(1, 20);
    ScrollView* scrollView = pager.scrollView();
    // The scroll view is wider than a page by the spacing, 320 + 20 = 340, so that one scroll step
    // of its own width lands on the next page. With page 1 shown and one neighbour on each side,
    // the pages start at 0, 340 and 680.
    EXPECT_DOUBLE_EQ(scrollView->frame().width(), 340);
    EXPECT_EQ(row.pages[0]->view()->frame(), QRectF(0, 0, 320, 480));
    EXPECT_EQ(row.pages[1]->view()->frame(), QRectF(340, 0, 320, 480));
    EXPECT_EQ(row.pages[2]->view()->frame(), QRectF(680, 0, 320, 480));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().x(), 340);
    EXPECT_DOUBLE_EQ(scrollView->contentSize().width(), 3 * 340);
}

TEST_F(PageViewControllerTest, SettingTheDataSourceAgainAsksForTheNeighboursAgain)
{
    row.count = 1;
    show(0);
    EXPECT_DOUBLE_EQ(pager.scrollView()->contentSize().width(), 320) << "no page after the only one";
    row.count = 3;
    // The same object as before, so the pager must not skip the call as a change to nothing. Page
    // 1 is now found as a neighbour and the content grows to 2 * 320 = 640; page 2 is offered too
    // but is no neighbour of page 0.
    pager.setDataSource(&row);
    EXPECT_DOUBLE_EQ(pager.scrollView()->contentSize().width(), 640);
    EXPECT_EQ(row.pages[1]->view()->superview(), pager.scrollView());
}

TEST_F(PageViewControllerTest, ArrowKeysPageAndOnlyTheShownPageAppears)
{
    show(0);
    EXPECT_EQ(row.pages[0]->appeared, 1);
    pressKey(Qt::Key_Left);
    EXPECT_TRUE(row.finished.isEmpty()) << "nothing before the first page";

    pressKey(Qt::Key_Right);
    // Holds one page only, which also shows that the Left press at the first page announced
    // nothing.
    EXPECT_EQ(row.pending, QList<ViewController*>{row.pages[1].get()});
    EXPECT_EQ(row.finished, QList<bool>{true});
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[1].get()});
    EXPECT_EQ(row.pages[0]->disappeared, 1);
    EXPECT_EQ(row.pages[1]->appeared, 1);
    EXPECT_EQ(row.pages[2]->appeared, 0) << "a neighbour waiting beside the page never appears";
    EXPECT_EQ(row.pages[1]->parentWhenComing, &pager) << "the pager's child before it hears it will appear";
    EXPECT_EQ(row.pages[0]->parentWhenLeaving, &pager);
    // The page let go loses its parent only after it has heard that it will disappear, as the line
    // above checks.
    EXPECT_FALSE(row.pages[0]->parentViewController());
    // Page 0 now lies before the shown page, so the shown one sits one page width in.
    EXPECT_DOUBLE_EQ(pager.scrollView()->contentOffset().x(), 320);

    pressKey(Qt::Key_Left);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[0].get()});
    EXPECT_EQ(row.pages[0]->appeared, 2);
}

TEST_F(PageViewControllerTest, AGivenUpDragAnnouncesItsNeighbourButChangesNothing)
{
    show(1);
    ScrollView* scrollView = pager.scrollView();
    const double start = scrollView->contentOffset().x();
    // A fifth of a page to the left and the finger rests before it lifts: back it goes.
    testsupport::drag(scrollView, QPointF(300, 200), QPointF(236, 200), [&] {
        if (scrollView->contentOffset().x() < start + 60)
            return false;
        // Ends the scroller's motion before the finger lifts, so the distance decides and not the
        // speed of the drag. A flick could otherwise carry the page over.
        QScroller::scroller(scrollView)->stop();
        return true;
    });
    // Settling back runs through the event loop, so the test waits for the delegate to hear of the
    // end; an assertion, because the checks below make sense only after it.
    ASSERT_TRUE(testsupport::runUntil([&] { return !row.finished.isEmpty(); }));
    EXPECT_EQ(row.pending, QList<ViewController*>{row.pages[2].get()}) << "announced once for the drag";
    EXPECT_EQ(row.finished, QList<bool>{false});
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[1].get()});
    EXPECT_EQ(row.pages[2]->appeared, 0);
    EXPECT_EQ(row.pages[1]->disappeared, 0);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().x(), start);

    // Past half a page it moves on.
    row.pending.clear();
    // Here the finger moves 300 - 60 = 240, three quarters of a page, and is released once the
    // content has followed by 230, well past the half at 160.
    testsupport::drag(scrollView, QPointF(300, 200), QPointF(60, 200), [&] {
        if (scrollView->contentOffset().x() < start + 230)
            return false;
        QScroller::scroller(scrollView)->stop();
        return true;
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return row.finished.size() == 2; }));
    EXPECT_EQ(row.finished.last(), true);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[2].get()});
    EXPECT_EQ(row.pending.value(0), row.pages[2].get());
}

// Taking a page out of the scroll view and putting it back re-parents it and shows it
// again, each walking the window's focus chain and the page's widgets: pages that are no
// neighbours wait in the scroll view out of sight instead.
TEST_F(PageViewControllerTest, PagesThatAreNoNeighboursWaitOutOfSightInTheScrollView)
{
    // Counts changes of parent, shows and hides on the widgets it watches. It passes each event on
    // to the base class, so watching does not alter what the pages do.
    struct Moves : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show || event->type() == QEvent::Hide)
                ++count;
            return QObject::eventFilter(watched, event);
        }
        int count = 0;
    } moves;
    show(0);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    ScrollView* scrollView = pager.scrollView();
    platform::ui::View* first = row.pages[0]->view();
    EXPECT_EQ(first->superview(), scrollView);
    EXPECT_FALSE(first->isHidden());
    EXPECT_LE(first->frame().right(), scrollView->minimumContentOffset().x()) << "left of all a scroll can show";

    // Watching starts only now that page 2 is shown: by then each of the four pages has been put
    // in the scroll view, as the shown page or a neighbour, so from here on paging needs changes
    // of position only.
    for (const auto& page : row.pages)
        page->view()->installEventFilter(&moves);
    // Goes from page 2 to 3 and back by way of 2 and 1 to 0, so pages at both ends turn from
    // neighbours into waiting pages or the other way round.
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Left);
    pressKey(Qt::Key_Left);
    pressKey(Qt::Key_Left);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[0].get()});
    EXPECT_EQ(first->frame(), QRectF(0, 0, 320, 480));
    EXPECT_EQ(moves.count, 0) << "pages only moved";
    // Taken off before the root controller is removed, since that does change the parent of the
    // pages.
    for (const auto& page : row.pages)
        page->view()->removeEventFilter(&moves);

    // The pages outlive the controller that showed them, without a parent.
    window.setRootViewController(nullptr);
    for (const auto& page : row.pages)
        EXPECT_EQ(page->view()->superview(), nullptr);
}

// A screen presented over the pager takes the keys: the arrow keys no longer page under it,
// and Tab and Backtab stay within it.
TEST_F(PageViewControllerTest, AScreenPresentedOverThePagerTakesTheKeys)
{
    // An editor on the covered page gives Tab a wrong place to go; without it the check that the
    // focus stays in the sheet would prove little.
    auto* covered = new platform::ui::TextField(QRectF(10, 10, 200, 30));
    row.pages[1]->view()->addSubview(covered);
    show(1);
    pager.view()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(window.focusWidget(), pager.view());

    auto* sheet = new ViewController;
    auto* field = new platform::ui::TextField(QRectF(10, 10, 200, 30));
    sheet->view()->addSubview(field);
    pager.presentViewController(sheet);
    window.layoutIfNeeded();
    testsupport::drainEvents();
    // Unlike pressKey(), this sends the key to whatever has the focus, or to the window if nothing
    // has, as a real keyboard would. Sending to the pager directly would bypass the very thing
    // under test.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &event);
    };
    press(Qt::Key_Right);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[1].get()}) << "no paging under the sheet";

    // The focus lands on the line edit inside a text field, not on the field, so the inner widgets
    // are the ones to compare with.
    const QWidget* coveredEditor = covered->findChild<QLineEdit*>();
    const QWidget* sheetEditor = field->findChild<QLineEdit*>();
    for (const bool forward : {true, false}) {
        QSet<const QWidget*> reached;
        // Collects each stop over eight presses, so that a focus chain that leaves the sheet on a
        // later press, or on wrapping round, is noticed as well.
        for (int presses = 0; presses < 8; ++presses) {
            press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            reached.insert(window.focusWidget());
        }
        EXPECT_TRUE(reached.contains(sheetEditor)) << (forward ? "Tab" : "Backtab");
        EXPECT_FALSE(reached.contains(coveredEditor)) << (forward ? "Tab" : "Backtab");
        EXPECT_FALSE(reached.contains(pager.view())) << (forward ? "Tab" : "Backtab");
    }

    // Gone, the sheet gives the keys back to what had them.
    sheet->dismissViewController();
    testsupport::drainEvents();
    EXPECT_EQ(window.focusWidget(), pager.view());

    // A popover over a page covers the page all the same: only its anchor keeps the keys.
    auto* anchor = new platform::ui::View(QRectF(10, 60, 44, 30));
    row.pages[1]->view()->addSubview(anchor);
    auto* popover = new ViewController;
    popover->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    // The anchor sits on the shown page itself, so the popover's source is part of what it covers.
    popover->popoverPresentationController()->setSourceView(anchor);
    pager.presentViewController(popover);
    window.layoutIfNeeded();
    testsupport::drainEvents();
    press(Qt::Key_Right);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[1].get()}) << "no paging under the popover";
    popover->dismissViewController();
    testsupport::drainEvents();
    // The same key that did nothing a moment ago now pages from 1 to 2, which shows it was the
    // popover that held it back.
    press(Qt::Key_Right);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[2].get()}) << "the keys are back";
}

// The pages beside the shown one and those waiting are in the scroll view, out of sight:
// Tab and Backtab reach the shown page only, and a page leaving sight gives up its focus.
TEST_F(PageViewControllerTest, TabReachesOnlyTheShownPage)
{
    // Filled in page order, so the position of an editor in this list is the number of its page.
    QList<QLineEdit*> fields;
    for (const auto& page : row.pages) {
        auto* field = new platform::ui::TextField(QRectF(10, 10, 200, 30));
        page->view()->addSubview(field);
        fields.append(field->findChild<QLineEdit*>());
        ASSERT_TRUE(fields.back());
    }
    show(0);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    ASSERT_EQ(pager.viewControllers(), QList<ViewController*>{row.pages[2].get()}) << "1 and 3 beside, 0 waiting";
    // Gives the number of the page whose editor has the focus, or -1 when the focus is elsewhere,
    // such as on the pager's own view. The checks below accept -1 as a stop on the way.
    const auto pageOfFocus = [&] { return int(fields.indexOf(window.focusWidget())); };

    for (const bool forward : {true, false}) {
        QSet<int> reached;
        for (int press = 0; press < 8; ++press) {
            QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                          forward ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &tab);
            reached.insert(pageOfFocus());
        }
        EXPECT_TRUE(reached.contains(2)) << (forward ? "Tab" : "Backtab");
        // Covers both neighbours, 1 and 3, and the waiting page 0, which lie in the same scroll
        // view as the shown page.
        for (const int hidden : {0, 1, 3})
            EXPECT_FALSE(reached.contains(hidden)) << (forward ? "Tab" : "Backtab") << " reached page " << hidden;
    }

    fields[2]->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(pageOfFocus(), 2);
    // The editor with the focus leaves sight as page 3 comes in. The focus has to go to the
    // pager's view, or further arrow keys would end in an editor nobody can see.
    pressKey(Qt::Key_Right);
    EXPECT_EQ(window.focusWidget(), pager.view()) << "the arrow keys page on";
    pager.setViewControllers({row.pages[0].get()}, PageViewController::NavigationDirection::Reverse, false);
    fields[0]->setFocus(Qt::MouseFocusReason);
    // The same rule where the page is replaced by a call instead of a key.
    pager.setViewControllers({row.pages[2].get()}, PageViewController::NavigationDirection::Forward, false);
    EXPECT_EQ(window.focusWidget(), pager.view()) << "nor from a page replaced";
}
