/*
 * Checks the alert and action sheet wrappers through the platform alert controller they build. A
 * test adds actions to a wrapper, shows it, then reads the actions, taps a button or looks at what
 * the root controller presents. The fixture supplies the key window and its root, which is where
 * an alert shown with a null controller ends up. Showing and closing share that one root, so a
 * test that shows a second alert first waits until the root is free.
 */
#include "MZRActionSheetController.h"
#include "MZRAlertController.h"
#include "MZRServiceAlert.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/PopoverPresentationController.h"
#include "ui/Window.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::ui::AlertController;

// The temporary home is declared before the window, so it exists first and is removed only after
// the window is gone.
class AlertWrapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    testsupport::TemporaryHome home;
    platform::ui::Window window;
    platform::ui::ViewController* root = nullptr;
};

TEST_F(AlertWrapper, StylesOutsideTheKnownThreeActAsDefault)
{
    // The numbers 3 and 7 belong to no known style and must come out as Default. Each number also
    // serves as its button's title.
    const QList<QPair<unsigned, AlertController::ActionStyle>> cases{
        {0, AlertController::ActionStyle::Default},
        {1, AlertController::ActionStyle::Cancel},
        {2, AlertController::ActionStyle::Destructive},
        {3, AlertController::ActionStyle::Default},
        {7, AlertController::ActionStyle::Default},
    };
    auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Titel"), QStringLiteral("Text"));
    for (const auto& [style, expected] : cases)
        alert->addActionWithTitleWithSyle({}, QString::number(style), style);
    const QList<AlertController::Action> actions = alert->alertController()->actions();
    ASSERT_EQ(actions.size(), cases.size());
    // Actions come back in the order they were added, so action i belongs to case i. The size
    // check before this must stop the test, or a missing action would be read out of range.
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(actions[i].style, cases[i].second) << "style " << cases[i].first;
    EXPECT_EQ(alert->alertController()->preferredStyle(), AlertController::Style::Alert);
}

TEST_F(AlertWrapper, OKIsTheCancelStyleButtonAndOnlyCloses)
{
    auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Gespeichert"), QString());
    alert->addCancelAction();
    alert->addOKAction();
    const QList<AlertController::Action> actions = alert->alertController()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].title, platform::localizedString(QStringLiteral("generic_button_title_cancel")));
    EXPECT_EQ(actions[1].title, platform::localizedString(QStringLiteral("generic_button_title_ok")));
    // The comparison with localizedString would also hold if the lookup just handed back the key
    // on both sides. This line rules that out.
    EXPECT_NE(actions[1].title, QStringLiteral("generic_button_title_ok")) << "a text, not its key";
    // Neither button has a handler, so there is nothing for a tap to run besides closing the
    // alert.
    for (const AlertController::Action& action : actions) {
        EXPECT_EQ(action.style, AlertController::ActionStyle::Cancel);
        EXPECT_FALSE(action.handler);
    }

    alert->showOnViewController(nullptr);
    QPointer<AlertController> shown = alert->alertController();
    testsupport::tap(shown->buttonForAction(1));
    // The alert may still be closing when the tap returns, so its end is awaited rather than
    // checked at once.
    EXPECT_TRUE(testsupport::runUntil([&] { return !root->presentedViewController(); }));
}

TEST_F(AlertWrapper, ABlockReceivesTheTitleOfItsButton)
{
    for (const bool sheet : {false, true}) {
        std::shared_ptr<MZRAlertController> alert =
            sheet ? MZRActionSheetController::controllerWithTitle(QStringLiteral("Merkliste"), QString())
                  : MZRAlertController::controllerWithTitle(QStringLiteral("Löschen?"), QString());
        // A new list for each round, filled by reference from the handler. The round ends only
        // after the alert has closed.
        QStringList chosen;
        const auto record = [&chosen](const QString& title) { chosen << title; };
        alert->addActionWithTitleWithSyle(record, QStringLiteral("Entfernen"), 2);
        alert->addActionWithTitleWithSyle(record, QStringLiteral("Teilen"), 0);
        alert->addCancelAction();
        alert->showOnViewController(nullptr);
        // The index counts actions in the order they were added, so 1 is "Teilen", whatever order
        // a sheet shows its buttons in.
        testsupport::tap(alert->alertController()->buttonForAction(1));
        EXPECT_TRUE(testsupport::runUntil([&] { return !chosen.isEmpty(); })) << sheet;
        EXPECT_EQ(chosen, QStringList{QStringLiteral("Teilen")}) << sheet;
        // The next round presents on the same root, which therefore has to be free again.
        EXPECT_TRUE(testsupport::runUntil([&] { return !root->presentedViewController(); })) << sheet;
    }
}

TEST_F(AlertWrapper, WithoutAControllerItShowsOnTheKeyWindowsRoot)
{
    auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Hinweis"), QString());
    alert->addOKAction();
    alert->showOnViewController(nullptr);
    EXPECT_EQ(root->presentedViewController(), alert->alertController());

    // A given controller wins over the root.
    alert->dismiss();
    // The root must have let go of the first alert, or the second half would start with an alert
    // still showing.
    ASSERT_TRUE(testsupport::runUntil([&] { return !root->presentedViewController(); }));
    auto other = MZRAlertController::controllerWithTitle(QStringLiteral("Noch einmal"), QString());
    auto* child = new platform::ui::ViewController;
    root->addChildViewController(child);
    // The alert must hang on the child itself, although the root is still there as the fallback.
    other->showOnViewController(child);
    EXPECT_EQ(child->presentedViewController(), other->alertController());
}

// An alert a service raises on its own (a vanished main store) is shown on the key window's
// root with its one closing button, once the app has installed the wrapper for it.
TEST_F(AlertWrapper, AServiceAlertIsShownOnTheKeyWindowsRoot)
{
    MZRAlertController::installAsServiceAlertPresenter();
    // The first string becomes the title and the third the label of the only button. The message
    // in between is empty.
    MZRServiceAlert::show({QStringLiteral("Ihre Filiale gibt es nicht mehr."), QString(), QStringLiteral("OK")});
    // The presenter is a static setting, so it is cleared before the checks. A failing ASSERT
    // leaves the test early and would otherwise carry the presenter into later tests.
    MZRServiceAlert::setPresenter(nullptr);
    auto* shown = qobject_cast<AlertController*>(root->presentedViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), QStringLiteral("Ihre Filiale gibt es nicht mehr."));
    ASSERT_EQ(shown->actions().size(), 1);
    EXPECT_EQ(shown->actions().front().title, QStringLiteral("OK"));
    EXPECT_EQ(shown->actions().front().style, AlertController::ActionStyle::Cancel);
}

TEST_F(AlertWrapper, AnUnshownWrapperTakesItsAlertAlong)
{
    // A QPointer turns null when its object is deleted, which lets the test watch the controller
    // without keeping it alive.
    QPointer<AlertController> controller;
    {
        auto alert = MZRAlertController::controllerWithTitle(QStringLiteral("Nie gezeigt"), QString());
        controller = alert->alertController();
    }
    // No events are run in between, so the controller has to go together with the wrapper and not
    // at some later turn of the event loop.
    EXPECT_TRUE(controller.isNull());

    // A shown one lives on without its wrapper.
    auto shownAlert = MZRAlertController::controllerWithTitle(QStringLiteral("Gezeigt"), QString());
    shownAlert->addOKAction();
    shownAlert->showOnViewController(nullptr);
    controller = shownAlert->alertController();
    // Drops the test's own reference to the wrapper while the alert is still showing.
    shownAlert.reset();
    EXPECT_FALSE(controller.isNull());
    EXPECT_EQ(root->presentedViewController(), controller.data());
}

TEST_F(AlertWrapper, AnActionSheetPointsAtItsAnchorOnTheTablet)
{
    // The idiom is global and is set back to Phone at the end. The checks in between are EXPECTs,
    // which do not leave the test, so a failed one still lets the last line run.
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    auto* anchor = new platform::ui::View(QRectF(600, 20, 44, 44));
    root->view()->addSubview(anchor);
    auto sheet = MZRActionSheetController::controllerWithTitle(QStringLiteral("Buchhandlung"), QStringLiteral("Was möchten Sie tun?"));
    sheet->addActionWithTitleWithSyle({}, QStringLiteral("Anrufen"), 0);
    sheet->addCancelAction();
    sheet->showOnViewControllerAsPopoverFromView(nullptr, anchor);
    AlertController* controller = sheet->alertController();
    EXPECT_EQ(controller->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(controller->modalPresentationStyle(), platform::ui::ViewController::ModalPresentationStyle::Popover);
    EXPECT_EQ(controller->popoverPresentationController()->sourceView(), anchor);
    // The rectangle is asked for in the anchor's own coordinates, so the anchor's place at (600,
    // 20) in the root view plays no part.
    EXPECT_EQ(controller->popoverPresentationController()->anchorRectInView(anchor), anchor->bounds());
    EXPECT_EQ(root->presentedViewController(), controller);
    platform::Device::setIdiom(platform::Device::Idiom::Phone);
}

TEST_F(AlertWrapper, APhoneActionSheetRisesFromTheBottom)
{
    auto sheet = MZRActionSheetController::controllerWithTitle(QStringLiteral("Merkliste"), QString());
    sheet->addActionWithTitleWithSyle({}, QStringLiteral("In den Warenkorb"), 0);
    sheet->addActionWithTitleWithSyle({}, QStringLiteral("Teilen"), 7);
    sheet->addCancelAction();
    sheet->addActionWithTitleWithSyle({}, QStringLiteral("Entfernen"), 2);
    sheet->showOnViewController(nullptr);
    // The numbers are positions in the order of adding. "Entfernen" (3, destructive) moves to the
    // top, "In den Warenkorb" (0) and "Teilen" (1) keep their order, and cancel (2) goes last.
    // Style 7 is treated as default, so "Teilen" stays in the middle group.
    EXPECT_EQ(sheet->alertController()->displayOrder(), (QList<int>{3, 0, 1, 2}));
    // Pending events and layout are worked off first, so that the picture shows the sheet in its
    // place.
    testsupport::drainEvents();
    window.layoutIfNeeded();
    const QString path = testsupport::screenshotPath(QStringLiteral("mzr-action-sheet.png"));
    EXPECT_TRUE(testsupport::screenshot(&window, path));
}

} // namespace
