/*
 * Checks which lifecycle signals follow from the window system's application states, and in what
 * order. Each recorded lifecycle writes its signals to a list, and the tests feed it states by
 * hand and compare the list. The first activation is queued by start() and arrives only when
 * events are drained; later state changes are expected in the list at once. The main distinction
 * under test is between losing focus, which only resigns, and being hidden, which enters the
 * background.
 */
#include "TestSupport.h"

#include "ui/ApplicationLifecycle.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

#include <gtest/gtest.h>

using platform::ui::ApplicationLifecycle;

namespace {

// A lifecycle of its own whose signals are written down in order.
struct RecordedLifecycle {
    // The handlers capture this object's address, so it has to stay where it was built; the tests
    // keep it as a local variable.
    RecordedLifecycle()
    {
        QObject::connect(&lifecycle, &ApplicationLifecycle::didBecomeActive, [this]() { log << "didBecomeActive"; });
        QObject::connect(&lifecycle, &ApplicationLifecycle::willResignActive, [this]() { log << "willResignActive"; });
        QObject::connect(&lifecycle, &ApplicationLifecycle::didEnterBackground, [this]() { log << "didEnterBackground"; });
        QObject::connect(&lifecycle, &ApplicationLifecycle::willEnterForeground, [this]() { log << "willEnterForeground"; });
        QObject::connect(&lifecycle, &ApplicationLifecycle::willTerminate, [this]() { log << "willTerminate"; });
    }

    // Brings the lifecycle to the active state with an empty log. start() only queues the first
    // activation, draining the events delivers it, and clearing drops that entry so that a test
    // sees just the signals it causes itself.
    void launch()
    {
        lifecycle.start();
        testsupport::drainEvents();
        log.clear();
    }

    ApplicationLifecycle lifecycle;
    QStringList log;
};

TEST(ApplicationLifecycle, FirstActivationComesOnALaterTurnWhateverTheWindowSystemSays)
{
    RecordedLifecycle app;
    auto& lifecycle = app.lifecycle;
    auto& log = app.log;
    // An active state reported before start() must leave no trace, otherwise the activation could
    // run before the application has set itself up.
    lifecycle.simulateApplicationState(Qt::ApplicationActive);
    EXPECT_TRUE(log.isEmpty()) << "nothing is announced before the launch set-up ends";

    lifecycle.start();
    // The window loses focus between start() and the next turn of the event loop. The pending
    // activation must survive this, or an app launched behind another window would never become
    // active.
    lifecycle.simulateApplicationState(Qt::ApplicationInactive);
    EXPECT_TRUE(log.isEmpty()) << "the first activation never runs inside start()";
    testsupport::drainEvents();

    EXPECT_EQ(log, QStringList{"didBecomeActive"}) << "an unfocused window at launch is still activated";
    EXPECT_TRUE(lifecycle.isActive());
}

TEST(ApplicationLifecycle, StateChangesMapToTheDelegatesLifecycle)
{
    struct Case {
        const char* name;
        QList<Qt::ApplicationState> states;
        QStringList expected;
    };
    // Every case begins active, after launch(). In the first, each loss of focus resigns but each
    // return is silent, which gives two entries for four states. In the fourth, Suspended resigns
    // and enters the background, Inactive adds nothing, and Active adds the last two signals.
    const QList<Case> cases{
        {"a focus change is neither background nor a new activation",
         {Qt::ApplicationInactive, Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive},
         {"willResignActive", "willResignActive"}},
        {"hiding goes to the background once per stay",
         {Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationHidden},
         {"willResignActive", "didEnterBackground"}},
        {"coming back from the background is a new activation",
         {Qt::ApplicationHidden, Qt::ApplicationActive},
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"}},
        {"an unfocused window does not leave the background",
         {Qt::ApplicationSuspended, Qt::ApplicationInactive, Qt::ApplicationActive},
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"}},
        {"hiding an unfocused window resigns only once",
         {Qt::ApplicationInactive, Qt::ApplicationHidden},
         {"willResignActive", "didEnterBackground"}},
        {"every trip to the background counts",
         {Qt::ApplicationHidden, Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive},
         {"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive", "willResignActive",
          "didEnterBackground", "willEnterForeground", "didBecomeActive"}},
    };
    for (const Case& c : cases) {
        RecordedLifecycle app;
        app.launch();
        // No events are drained between the states, so the signals have to be sent from within
        // each call.
        for (Qt::ApplicationState state : c.states)
            app.lifecycle.simulateApplicationState(state);
        EXPECT_EQ(app.log, c.expected) << c.name;
    }
}

TEST(ApplicationLifecycle, AppHiddenDuringLaunchGoesToTheBackgroundAfterItsFirstActivation)
{
    RecordedLifecycle app;
    auto& lifecycle = app.lifecycle;
    auto& log = app.log;
    lifecycle.start();
    // The app is hidden while its first activation is still queued. The activation is delivered
    // first and the hidden state is applied after it, so that listeners see a resign only after a
    // matching activation.
    lifecycle.simulateApplicationState(Qt::ApplicationHidden);
    testsupport::drainEvents();
    EXPECT_EQ(log, (QStringList{"didBecomeActive", "willResignActive", "didEnterBackground"}));
    EXPECT_TRUE(lifecycle.isInBackground());

    lifecycle.simulateApplicationState(Qt::ApplicationActive);
    // The first three entries belong to the launch, so mid(3) leaves only what the return to the
    // foreground added.
    EXPECT_EQ(log.mid(3), (QStringList{"willEnterForeground", "didBecomeActive"}));
}

TEST(ApplicationLifecycle, QuittingAnnouncesTerminationOnceAndEndsTheLifecycle)
{
    RecordedLifecycle app;
    auto& lifecycle = app.lifecycle;
    auto& log = app.log;
    app.launch();
    // What QCoreApplication emits when its event loop ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    // The direct connection runs the receivers inside this call, so no events need draining. The
    // signal is sent a second time to show that termination is announced once.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    // Once termination has been announced, a hidden window must add neither a resign nor a
    // background entry.
    lifecycle.simulateApplicationState(Qt::ApplicationHidden);
    EXPECT_EQ(log, QStringList{"willTerminate"});
}

TEST(ApplicationLifecycle, TestsCanReplaceTheSharedInstance)
{
    auto replacement = std::make_shared<ApplicationLifecycle>();
    // setShared() returns the instance it replaces. The test keeps it and puts it back, so that
    // other tests in the same process do not work with this replacement.
    auto previous = ApplicationLifecycle::setShared(replacement);
    EXPECT_EQ(&ApplicationLifecycle::shared(), replacement.get());
    ApplicationLifecycle::setShared(previous);
    EXPECT_NE(&ApplicationLifecycle::shared(), replacement.get());
}

} // namespace
