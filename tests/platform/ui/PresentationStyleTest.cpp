/*
 * Presents screens in each style on a simulated phone or tablet and checks where they land, how
 * they close and when their callbacks run. A helper sets the device, builds a window with a root
 * screen and an anchor view, and undoes it all at the end of the scope. Presenting and dismissing
 * change the state at once, while completions and deletions wait for the event loop, so tests
 * force layout for frames and drain events for callbacks. The last tests do the same for action
 * sheets, whose form depends on the device as well as on the style.
 */
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/PopoverPresentationController.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerTransitioningDelegate.h"
#include "ui/Window.h"

#include "SyntheticTap.h"
#include "TestSupport.h"
#include "foundation/Device.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using platform::Device;
using platform::ui::AlertController;
using platform::ui::Button;
using platform::ui::PopoverPresentationController;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;
using Style = platform::ui::ViewController::ModalPresentationStyle;

namespace {

// Delivers the deletions queued so far without running a loop; the null receiver stands for all
// objects.
void deleteDismissed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A window of the device's size with a root screen; the idiom is put back after.
class Presenting {
public:
    // The old idiom is saved in the initialiser, before the body changes it. The new one must be
    // set before the window is built, because the screen size follows it: 375 by 667 on the phone,
    // 768 by 1024 on the tablet.
    explicit Presenting(Device::Idiom idiom) : m_idiom(Device::idiom())
    {
        Device::setIdiom(idiom);
        window = std::make_unique<Window>(QRectF(QPointF(), Device::screenSize()));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        anchor = new View(QRectF(600, 100, 44, 30));
        root->view()->addSubview(anchor);
    }
    ~Presenting()
    {
        // The window goes first, which can queue deletions; these run while the test's idiom still
        // holds, and only then is the old one put back for the next test.
        window.reset();
        deleteDismissed();
        Device::setIdiom(m_idiom);
    }
    // Where the presented screen's view ends up, in window coordinates.
    QRectF frameInWindow(ViewController* presented) const
    {
        // The origin is converted from the view's own coordinates because a presented view may sit
        // inside a backdrop, where its frame alone would not give its place in the window.
        View* view = presented->view();
        return QRectF(view->convertPointToView(QPointF(), window.get()), view->frame().size());
    }

    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    // Its place at x = 600 is near the tablet's right edge, so that a popover centred on it has to
    // be pushed back inside.
    View* anchor = nullptr;

private:
    Device::Idiom m_idiom;
};

} // namespace

TEST(PresentationStyle, PlacesThePresentedScreenByStyleAndDevice)
{
    const auto phone = Device::Idiom::Phone;
    const auto pad = Device::Idiom::Pad;
    // Form sheets are centred: (768 - 540) / 2 = 114 and (1024 - 620) / 2 = 202. The popover
    // starts at 100 + 30 + 13 = 143; centred on x = 622 it would run from 462 to 782, so it is
    // moved left to end at 768 - 10 = 758, which gives 438.
    const struct Case {
        const char* name;
        Device::Idiom idiom;
        Style style;
        QSizeF preferred;
        bool anchored;
        QRectF frame;
    } cases[] = {
        {"full screen, phone", phone, Style::FullScreen, {}, false, QRectF(0, 0, 375, 667)},
        {"over full screen, tablet", pad, Style::OverFullScreen, {}, false, QRectF(0, 0, 768, 1024)},
        {"form sheet, phone", phone, Style::FormSheet, {}, false, QRectF(0, 0, 375, 667)},
        {"form sheet, tablet", pad, Style::FormSheet, {}, false, QRectF(114, 202, 540, 620)},
        {"form sheet of a chosen size", pad, Style::FormSheet, QSizeF(400, 300), false, QRectF(184, 362, 400, 300)},
        {"popover, phone", phone, Style::Popover, {}, true, QRectF(0, 0, 375, 667)},
        {"popover without anchor, tablet", pad, Style::Popover, {}, false, QRectF(0, 0, 768, 1024)},
        // Below the anchor (600,100 44x30), its arrow 13 long, kept 10 from the edge.
        {"popover, tablet", pad, Style::Popover, QSizeF(320, 200), true, QRectF(438, 143, 320, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no presented screen is left over from the case before.
        Presenting p(c.idiom);
        auto* presented = new ViewController;
        presented->setModalPresentationStyle(c.style);
        presented->setPreferredContentSize(c.preferred);
        if (c.anchored)
            presented->popoverPresentationController()->setSourceView(p.anchor);
        p.root->presentViewController(presented);
        p.window->layoutIfNeeded();
        EXPECT_EQ(p.frameInWindow(presented), c.frame);
        // On the phone a form sheet or popover fills the screen, yet the property must still
        // return the style that was asked for.
        EXPECT_EQ(presented->modalPresentationStyle(), c.style) << "the style reads as it was set";
    }
}

TEST(PresentationStyle, APopoverPointsAtItsRectangleFromTheSideWithRoom)
{
    PopoverPresentationController popover;
    const QRectF window(0, 0, 768, 1024);
    const QSizeF content(300, 400);
    // First case: centred on x = 120 the popover would start at -30, so it is held at 10, and its
    // top is 90 + 13 = 103. Second: no room below, so its top is 900 - 13 - 400 = 487. Third:
    // beside the anchor at 50 + 13 = 63, centred on y = 320. Last: there is 577 above and 361
    // below, so it goes above and ends at 600 - 13 = 587.
    const struct {
        QRectF anchor;
        int permitted;
        PopoverPresentationController::ArrowDirection arrow;
        QRectF frame;
    } cases[] = {
        {QRectF(100, 50, 40, 40), PopoverPresentationController::ArrowAny, PopoverPresentationController::ArrowUp,
         QRectF(10, 103, 300, 400)},
        {QRectF(400, 900, 40, 40), PopoverPresentationController::ArrowAny, PopoverPresentationController::ArrowDown,
         QRectF(270, 487, 300, 400)},
        {QRectF(10, 300, 40, 40), PopoverPresentationController::ArrowLeft | PopoverPresentationController::ArrowRight,
         PopoverPresentationController::ArrowLeft, QRectF(63, 120, 300, 400)},
        // Room nowhere for the whole height: the larger side, shortened.
        {QRectF(400, 600, 40, 40), PopoverPresentationController::ArrowUp | PopoverPresentationController::ArrowDown,
         PopoverPresentationController::ArrowDown, QRectF(270, 587 - 400, 300, 400)},
    };
    for (const auto& c : cases) {
        popover.setPermittedArrowDirections(c.permitted);
        // Has to come before the arrow is read, since placing the popover is what picks the side.
        EXPECT_EQ(popover.placePopover(content, c.anchor, window), c.frame);
        EXPECT_EQ(popover.arrowDirection(), c.arrow);
    }
    // Still under the directions of the last case, up and down. Above the anchor there is 500 - 13
    // - 10 = 477, below it 1024 - 540 - 13 - 10 = 461, so the side above wins and the height of
    // 900 is cut to 477.
    const QRectF squeezed = popover.placePopover(QSizeF(300, 900), QRectF(400, 500, 40, 40), window);
    EXPECT_EQ(squeezed.height(), 500 - 13 - 10) << "shortened to the room above";
}

TEST(PresentationStyle, CompletionsComeLaterThroughTheEventLoop)
{
    Presenting p(Device::Idiom::Pad);
    QStringList log;
    auto* sheet = new ViewController;
    sheet->setModalPresentationStyle(Style::FormSheet);
    // Taken outside the callback to compare with inside: a higher level there would mean that
    // presenting had started a nested event loop.
    const int loopLevel = QThread::currentThread()->loopLevel();
    p.root->presentViewController(sheet, [&] {
        log << "shown";
        EXPECT_EQ(QThread::currentThread()->loopLevel(), loopLevel) << "no loop of its own";
    });
    // Logged before "shown" because the completion is only queued by the call, even though nothing
    // is left to animate here.
    log << "present returned";
    testsupport::drainEvents();
    sheet->dismissViewController([&] { log << "dismissed"; });
    log << "dismiss returned";
    // Checked before events are drained: the root forgets the sheet immediately, and only the
    // completion is late.
    EXPECT_EQ(p.root->presentedViewController(), nullptr) << "gone at once";
    testsupport::drainEvents();
    EXPECT_EQ(log, QStringList({"present returned", "shown", "dismiss returned", "dismissed"}));
    EXPECT_EQ(p.window->subviews().size(), 1) << "the sheet's backdrop went with it";
}

// In the app's event loop a dismissed screen's deletion and the dismissal's completion take
// their turns in the order they were queued: the completion (an alert's action handler, a
// picker telling of its closing) comes while the screen still exists, and the screen goes
// after it. The tests' own turns never run such deletions, so this one runs a loop.
TEST(PresentationStyle, ADismissalsCompletionRunsBeforeTheScreenIsDeleted)
{
    Presenting p(Device::Idiom::Phone);
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "a custom presentation" : "an alert");
        // Becomes null when the alert is deleted. The handler captures this pointer by reference
        // and looks at it as it runs, so it records whether the screen was still there at that
        // moment.
        QPointer<AlertController> alert = new AlertController(QStringLiteral("Titel"), QString(), AlertController::Style::Alert);
        bool aliveInTheHandler = false;
        alert->addAction(QStringLiteral("OK"), AlertController::ActionStyle::Default,
                         [&] { aliveInTheHandler = !alert.isNull(); });
        if (custom)
            alert->setModalPresentationStyle(ViewController::ModalPresentationStyle::Custom);
        p.root->presentViewController(alert);
        testsupport::drainEvents();
        QEventLoop loop;
        // The tap is made from inside the running loop. Qt carries out a deferred deletion once
        // control is back in the loop it was requested from, so the deletion can take its turn
        // here as it would in an app.
        QTimer::singleShot(0, &loop, [&] {
            testsupport::tap(alert->buttonForAction(0));
            // Leaves the loop running for a while after the tap, so that both the handler and the
            // deletion have had their turn before the checks.
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        });
        loop.exec();
        EXPECT_TRUE(aliveInTheHandler);
        EXPECT_TRUE(alert.isNull()) << "deleted after its handler";
    }
}

// The custom style without an animator, with or without a delegate: the screen fills the
// window at once and leaves at once.
TEST(PresentationStyle, TheCustomStyleWithoutAnimatorShowsAndLeavesAtOnce)
{
    // Declared outside the loop so that it outlives the screens that point to it. It overrides
    // nothing and so offers no animator.
    platform::ui::ViewControllerTransitioningDelegate silent;
    for (platform::ui::ViewControllerTransitioningDelegate* delegate : {
             // The cast gives both list entries the same type; a bare nullptr beside a pointer
             // would not let the compiler deduce one.
             static_cast<platform::ui::ViewControllerTransitioningDelegate*>(nullptr), &silent}) {
        SCOPED_TRACE(delegate ? "a delegate without animator" : "no delegate");
        Presenting p(Device::Idiom::Pad);
        auto* custom = new ViewController;
        custom->setModalPresentationStyle(Style::Custom);
        custom->setTransitioningDelegate(delegate);
        p.root->presentViewController(custom);
        EXPECT_EQ(p.root->presentedViewController(), custom);
        EXPECT_EQ(p.frameInWindow(custom), p.window->bounds());
        // Counted instead of assumed, and compared without draining events in between: exactly one
        // view must leave the window within the dismiss call itself.
        const qsizetype shown = p.window->subviews().size();
        custom->dismissViewController();
        EXPECT_EQ(p.root->presentedViewController(), nullptr);
        EXPECT_EQ(p.window->subviews().size(), shown - 1);
    }
}

TEST(PresentationStyle, ATapBesideAPopoverClosesItButNotBesideAFormSheet)
{
    Presenting p(Device::Idiom::Pad);
    auto* popover = new ViewController;
    popover->setModalPresentationStyle(Style::Popover);
    popover->setPreferredContentSize(QSizeF(200, 200));
    popover->popoverPresentationController()->setSourceView(p.anchor);
    p.root->presentViewController(popover);
    p.window->layoutIfNeeded();
    // The last subview is the topmost one, the popover's backdrop. The popover covers x from 522
    // to 722 and y from 143 to 343, so a tap at y = 900 is well outside it.
    testsupport::tap(p.window->subviews().last(), QPointF(700, 900));
    EXPECT_EQ(p.root->presentedViewController(), nullptr);
    // Clears the closed popover away before the next screen is presented from the same root.
    deleteDismissed();

    auto* sheet = new ViewController;
    sheet->setModalPresentationStyle(Style::FormSheet);
    p.root->presentViewController(sheet);
    p.window->layoutIfNeeded();
    // Outside the sheet, which begins at 114, 202; the sheet has to stay.
    testsupport::tap(p.window->subviews().last(), QPointF(20, 20));
    EXPECT_EQ(p.root->presentedViewController(), sheet);
}

TEST(PresentationStyle, ASheetDeletedWhilePresentedTakesItsBackdropAlong)
{
    Presenting p(Device::Idiom::Pad);
    auto* sheet = new ViewController;
    sheet->setModalPresentationStyle(Style::FormSheet);
    p.root->presentViewController(sheet);
    // The root's view and the backdrop that holds the sheet.
    EXPECT_EQ(p.window->subviews().size(), 2);
    // Deleted directly, with no dismissal before it, so the clean-up has to come from the deletion
    // itself: the backdrop leaves the window and the root no longer names a presented screen.
    delete sheet;
    EXPECT_EQ(p.window->subviews().size(), 1);
    EXPECT_EQ(p.root->presentedViewController(), nullptr);
}

TEST(ActionSheet, ListsDestructiveFirstAndCancelLast)
{
    AlertController sheet("Artikel", QString(), AlertController::Style::ActionSheet);
    sheet.addAction("A", AlertController::ActionStyle::Default);
    sheet.addAction("Abbrechen", AlertController::ActionStyle::Cancel);
    sheet.addAction("B", AlertController::ActionStyle::Default);
    sheet.addAction("Löschen", AlertController::ActionStyle::Destructive);
    // The numbers are positions in the order of adding. The destructive action 3 comes first, then
    // the default ones 0 and 2 as they were added, and cancel, 1, last.
    EXPECT_EQ(sheet.displayOrder(), QList<int>({3, 0, 2, 1}));

    AlertController alert("Frage", QString());
    alert.addAction("Ja", AlertController::ActionStyle::Default);
    alert.addAction("Nein", AlertController::ActionStyle::Cancel);
    EXPECT_EQ(alert.displayOrder(), QList<int>({1, 0})) << "an alert of two keeps cancel on the left";
}

namespace {

// Builds a sheet whose handlers write to the caller's list, which must therefore outlive the
// sheet. The order of adding fixes the numbers the tests pass to buttonForAction(): share is 0,
// remove is 1 and cancel, if wanted, is 2. The caller presents the sheet.
AlertController* makeSheet(bool withCancel, QStringList& ran)
{
    auto* sheet = new AlertController("Artikel", "Was tun?", AlertController::Style::ActionSheet);
    sheet->addAction("Teilen", AlertController::ActionStyle::Default, [&ran] { ran << "share"; });
    sheet->addAction("Entfernen", AlertController::ActionStyle::Destructive, [&ran] { ran << "remove"; });
    if (withCancel)
        sheet->addAction("Abbrechen", AlertController::ActionStyle::Cancel, [&ran] { ran << "cancel"; });
    return sheet;
}

} // namespace

TEST(ActionSheet, RisesFromTheBottomOnThePhoneWhateverTheStyle)
{
    Presenting p(Device::Idiom::Phone);
    QStringList ran;
    AlertController* sheet = makeSheet(true, ran);
    // A popover with an anchor is asked for on purpose; on the phone the sheet must ignore both
    // and span the window.
    sheet->setModalPresentationStyle(Style::Popover);
    sheet->popoverPresentationController()->setSourceView(p.anchor);
    p.root->presentViewController(sheet);
    p.window->layoutIfNeeded();
    EXPECT_EQ(sheet->view()->frame(), p.window->bounds());
    Button* cancel = sheet->buttonForAction(2);
    const QRectF cancelFrame(cancel->convertPointToView(QPointF(), p.window.get()), cancel->frame().size());
    // The button is 57 high and keeps 8 from the sides and the bottom: its top is 667 - 8 - 57 =
    // 602 and its width 375 - 16 = 359.
    EXPECT_EQ(cancelFrame, QRectF(8, 667 - 8 - 57, 375 - 16, 57));
    // Converted to window coordinates so the three buttons can be compared whatever views hold
    // them. Remove was added second but stands first, as it is destructive.
    const double removeY = sheet->buttonForAction(1)->convertPointToView(QPointF(), p.window.get()).y();
    const double shareY = sheet->buttonForAction(0)->convertPointToView(QPointF(), p.window.get()).y();
    EXPECT_LT(removeY, shareY);
    EXPECT_LT(shareY, cancelFrame.top());

    testsupport::tap(sheet->view(), QPointF(180, 100)); // the dimmed window above the sheet
    testsupport::drainEvents();
    // A tap beside the sheet counts as cancel, so the handler runs as if its button had been
    // pressed.
    EXPECT_EQ(ran, QStringList({"cancel"}));
    EXPECT_EQ(p.root->presentedViewController(), nullptr);
}

TEST(ActionSheet, WithoutCancelATapBesideItDoesNothing)
{
    Presenting p(Device::Idiom::Phone);
    QStringList ran;
    AlertController* sheet = makeSheet(false, ran);
    p.root->presentViewController(sheet);
    p.window->layoutIfNeeded();
    testsupport::tap(sheet->view(), QPointF(180, 100));
    testsupport::drainEvents();
    EXPECT_EQ(p.root->presentedViewController(), sheet);
    testsupport::tap(sheet->buttonForAction(0));
    testsupport::drainEvents();
    // Just the one entry: the tap beside the sheet ran no handler, and the sheet stayed usable
    // after it.
    EXPECT_EQ(ran, QStringList({"share"}));
}

TEST(ActionSheet, OnTheTabletIsAPopoverWithoutCancelOrACentredBox)
{
    {
        Presenting p(Device::Idiom::Pad);
        QStringList ran;
        AlertController* sheet = makeSheet(true, ran);
        sheet->setModalPresentationStyle(Style::Popover);
        sheet->popoverPresentationController()->setSourceView(p.anchor);
        p.root->presentViewController(sheet);
        p.window->layoutIfNeeded();
        const QRectF frame = p.frameInWindow(sheet);
        EXPECT_EQ(frame.width(), 304);
        EXPECT_EQ(frame.top(), 100 + 30 + 13) << "below its anchor";
        // Asks whether the button is hidden relative to the sheet's view, so the answer does not
        // depend on the state of the window.
        EXPECT_FALSE(sheet->buttonForAction(2)->isVisibleTo(sheet->view())) << "no cancel button in a popover";
        const QRectF share = QRectF(sheet->buttonForAction(0)->convertPointToView(QPointF(), sheet->view()),
                                    sheet->buttonForAction(0)->frame().size());
        EXPECT_EQ(share.bottom(), frame.height()) << "the popover fits its rows";

        // Goes to the backdrop, far below and left of the popover. The cancel handler must run
        // even though the popover shows no button for it.
        testsupport::tap(p.window->subviews().last(), QPointF(100, 900));
        testsupport::drainEvents();
        EXPECT_EQ(ran, QStringList({"cancel"})) << "a tap beside the popover cancels";
        EXPECT_EQ(p.root->presentedViewController(), nullptr);
    }
    {
        Presenting p(Device::Idiom::Pad);
        QStringList ran;
        AlertController* sheet = makeSheet(true, ran);
        p.root->presentViewController(sheet); // no anchor: a box in the middle
        p.window->layoutIfNeeded();
        Button* cancel = sheet->buttonForAction(2);
        EXPECT_TRUE(cancel->isVisibleTo(sheet->view()));
        const QPointF origin = sheet->buttonForAction(1)->convertPointToView(QPointF(), p.window.get());
        EXPECT_EQ(origin.x(), (768 - 304) / 2.0);
        // The point at height 57 in the button's own coordinates is its lower edge, and cancel is
        // the lowest row.
        const double bottom = cancel->convertPointToView(QPointF(0, 57), p.window.get()).y();
        // The middle of the window is 1024 / 2 = 512. The measurement starts at the first button
        // and leaves out the header above it, so the middle found lies somewhat lower, and the
        // tolerance of 60 makes room for that.
        EXPECT_NEAR((origin.y() + bottom) / 2, 512, 60) << "centred as a whole with its header";
    }
}
