/*
 * Checks how MZRSystemGeoLocationManager ends a location request: with a fix, an error, an alert
 * beside the error, or no call at all. A test makes a request through the provider, plays the
 * position source's part through the fixture's `source` pointer, and reads what the completion
 * recorded. Completions arrive later on the event queue, so events are drained between the fix or
 * error and the check. Deadlines run on the clock in `home`, which the tests advance by hand. The
 * provider owns the source, so `source` can be used only while the provider that made it lives.
 */
#include "MZRSystemGeoLocationManager.h"

#include "MZRAlertController.h"
#include "MZRErrorTypes.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "location/FakePositionSource.h"
#include "ui/Button.h"
#include "ui/AlertController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

using platform::Error;
using platform::location::Coordinate;
using platform::location::FakePositionSource;
using platform::location::PositionError;

namespace {

// One call of a completion, kept whole so that a test can check the number of calls as well as
// their content. An error that tests false means that none was reported.
struct Answer {
    Coordinate coordinate;
    Error error;
};

class LocationProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    MZRSystemGeoLocationManager::Completion recordInto(std::vector<Answer>& answers)
    {
        // The vector is held by reference: it must still exist whenever a waiting completion may
        // run.
        return [&answers](const Coordinate& coordinate, const Error& error) { answers.push_back({coordinate, error}); };
    }

    // The timeout is in seconds. The factory counts its runs, so a test can tell a source that is
    // reused from one made anew.
    std::unique_ptr<MZRSystemGeoLocationManager> providerWithFakeSource(double timeout = 10.0)
    {
        return std::make_unique<MZRSystemGeoLocationManager>(
            [this] {
                auto made = std::make_unique<FakePositionSource>();
                // The plain pointer is taken before the provider receives ownership. It dangles
                // once that provider is destroyed, until the next provider's factory sets it
                // again.
                source = made.get();
                ++sourcesMade;
                return made;
            },
            timeout);
    }

    platform::ui::AlertController* shownAlert() const
    {
        // Null both when nothing is presented and when the presented controller is not an alert;
        // the busy screen test depends on the second case.
        return qobject_cast<platform::ui::AlertController*>(root->presentedViewController());
    }

    testsupport::TemporaryHome home{true};
    platform::ui::Window window;
    platform::ui::ViewController* root = nullptr;
    FakePositionSource* source = nullptr;
    int sourcesMade = 0;
    const Coordinate munich{48.14, 11.58};
};

TEST_F(LocationProvider, TheFirstFixEndsTheRequestAndLaterFixesReachNobody)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> answers;
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    ASSERT_EQ(sourcesMade, 1);
    EXPECT_EQ(source->requestCount(), 1);
    // The source counts in milliseconds: the default 10.0 seconds arrive as 10000.
    EXPECT_EQ(source->lastTimeout(), 10000);
    EXPECT_TRUE(source->isUpdating());

    source->sendFix(munich);
    EXPECT_FALSE(source->isUpdating());
    EXPECT_TRUE(answers.empty()) << "never inside the source's call";
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].coordinate, munich);
    EXPECT_FALSE(answers[0].error);
    EXPECT_EQ(provider->currentAuthStatus(), MZRSystemGeoLocationManager::AuthorizedWhenInUse);

    // With no request open, a second fix has no completion to go to. The 60 seconds that follow
    // are far past the 10 second deadline, so a deadline left running would show up as a second
    // answer.
    source->sendFix(Coordinate(52.5, 13.4));
    home.clock().advance(60);
    testsupport::drainEvents();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(home.clock().pendingCount(), 0u) << "the deadline went with the fix";

    // The source is made once for the life of the provider.
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    EXPECT_EQ(sourcesMade, 1);
    EXPECT_EQ(source->requestCount(), 2);
}

TEST_F(LocationProvider, NoFixMeansCannotDetermineNeverNotAllowed)
{
    const struct {
        const char* name;
        std::function<void(FakePositionSource&, platform::VirtualClock&)> happen;
    } cases[] = {
        {"deadline passes in silence", [](FakePositionSource&, platform::VirtualClock& clock) { clock.advance(10.0); }},
        {"source times out", [](FakePositionSource& s, platform::VirtualClock&) { s.sendError(PositionError::TimeoutError); }},
        {"source closed", [](FakePositionSource& s, platform::VirtualClock&) { s.sendError(PositionError::ClosedError); }},
        {"unknown failure", [](FakePositionSource& s, platform::VirtualClock&) { s.sendError(PositionError::UnknownError); }},
    };
    for (const auto& c : cases) {
        auto provider = providerWithFakeSource();
        std::vector<Answer> answers;
        provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
        // 9.9 is just short of the 10 second deadline, so nothing may have come yet. The silent
        // case then adds 10.0, which makes 19.9 and passes it.
        home.clock().advance(9.9);
        testsupport::drainEvents();
        ASSERT_TRUE(answers.empty()) << c.name;
        c.happen(*source, home.clock());
        testsupport::drainEvents();
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_FALSE(answers[0].coordinate.isValid()) << c.name;
        EXPECT_EQ(answers[0].error.domain(), kMZRLocationUnknownErrorDomain) << c.name;
        EXPECT_FALSE(mzr_isLocationNotAllowedError(answers[0].error)) << c.name;
        EXPECT_FALSE(source->isUpdating()) << c.name;
        EXPECT_FALSE(shownAlert()) << c.name;
        // A source error must also cancel the deadline: if it did not, the timeout would answer
        // the same request a second time here.
        home.clock().advance(30);
        testsupport::drainEvents();
        EXPECT_EQ(answers.size(), 1u) << c.name;
    }

    // No position source at all: every request ends the same way, nothing waits.
    MZRSystemGeoLocationManager without([] { return std::unique_ptr<platform::location::PositionSource>(); });
    std::vector<Answer> answers;
    without.requestCurrentGeoLocationWithCompletion(recordInto(answers));
    without.requestCurrentGeoLocationWithCompletion(recordInto(answers));
    testsupport::drainEvents();
    // Both answers carry the unknown location error. The first request was therefore ended by the
    // lack of a source and not replaced by the second, which would have left it without an error.
    ASSERT_EQ(answers.size(), 2u);
    for (const Answer& answer : answers)
        EXPECT_EQ(answer.error.domain(), kMZRLocationUnknownErrorDomain);
    EXPECT_EQ(home.clock().pendingCount(), 0u);
}

TEST_F(LocationProvider, AnAccessErrorDeniesAndLaterRequestsShowOneAlert)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> answers;
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, Error(kMZRGeoLocationManagerErrorDomain, 2));
    EXPECT_TRUE(mzr_isLocationNotAllowedError(answers[0].error));
    EXPECT_FALSE(shownAlert()) << "a refusal while waiting shows no alert";

    // Denied: the source is still asked; refused again, the alert shows, once while it is up.
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    EXPECT_EQ(source->requestCount(), 2);
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].error, Error(kMZRGeoLocationManagerErrorDomain, 2));
    platform::ui::AlertController* alert = shownAlert();
    ASSERT_TRUE(alert);
    // Kept to compare identity, since a replacement alert would carry the same title and message.
    const MZRAlertController* shown = provider->alertController().get();
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].error, Error(kMZRGeoLocationManagerErrorDomain, 2));
    EXPECT_EQ(provider->alertController().get(), shown) << "no second alert while one is up";
    EXPECT_EQ(shownAlert(), alert);
    EXPECT_EQ(alert, provider->alertController()->alertController());
    EXPECT_EQ(alert->title(), platform::localizedString(QStringLiteral("location_service_grant_privileges_in_settings")));
    EXPECT_FALSE(alert->message().isEmpty());
    // No settings page to open on a desktop: only the button that closes.
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions()[0].style, platform::ui::AlertController::ActionStyle::Cancel);

    // Closing it lets the next refused request show it again.
    testsupport::tap(alert->buttonForAction(0));
    // Closing may take several events, so wait until both the screen and the provider have let go
    // of the alert before refusing again.
    ASSERT_TRUE(testsupport::runUntil([&] { return !root->presentedViewController() && !provider->alertController(); }));
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_TRUE(shownAlert());
}

// An alert that a busy screen refused to show is not taken for one that is up: the next
// refusal, once the screen is free, shows it.
TEST_F(LocationProvider, AnAlertABusyScreenRefusedIsShownAtTheNextRefusal)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> answers;
    const auto refuse = [&] {
        provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
        source->sendError(PositionError::AccessError);
        testsupport::drainEvents();
    };
    // The first refusal only turns the status to denied. An alert can come from the second one on,
    // which is why the screen is made busy between the two.
    refuse();
    root->presentViewController(new platform::ui::ViewController);
    refuse();
    EXPECT_FALSE(shownAlert());

    root->dismissViewController();
    testsupport::drainEvents();
    refuse();
    EXPECT_TRUE(shownAlert());
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(LocationProvider, AccessGrantedAfterARefusalIsFoundByTheNextRequest)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> answers;
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    // From here a refusal would show the alert, so the missing alert at the end of this test
    // proves that the fix cleared the denied state.
    ASSERT_EQ(provider->currentAuthStatus(), MZRSystemGeoLocationManager::Denied);

    // Granted in the location service meanwhile: only asking the source again can tell.
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    EXPECT_EQ(source->requestCount(), 2);
    source->sendFix(munich);
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].coordinate, munich);
    EXPECT_FALSE(answers[1].error);
    EXPECT_EQ(provider->currentAuthStatus(), MZRSystemGeoLocationManager::AuthorizedWhenInUse);
    EXPECT_FALSE(shownAlert());

    // Taken back later: a first refusal again, so no alert.
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    source->sendError(PositionError::AccessError);
    testsupport::drainEvents();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].error, Error(kMZRGeoLocationManagerErrorDomain, 2));
    EXPECT_FALSE(shownAlert());
}

TEST_F(LocationProvider, ANewerRequestEndsTheOlderWithNeitherPlaceNorError)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> first;
    std::vector<Answer> second;
    provider->requestCurrentGeoLocationWithCompletion(recordInto(first));
    // The first request would expire at 10 seconds. The second starts at 6 and may wait until 16.
    home.clock().advance(6);
    provider->requestCurrentGeoLocationWithCompletion(recordInto(second));
    EXPECT_EQ(source->requestCount(), 2);
    testsupport::drainEvents();
    ASSERT_EQ(first.size(), 1u);
    // Superseded is told apart from failed by the missing error: the coordinate is invalid and the
    // error tests false, so a caller must look at both.
    EXPECT_FALSE(first[0].coordinate.isValid());
    EXPECT_FALSE(first[0].error);

    // The first request's deadline went with it: the second has its own full time.
    home.clock().advance(6);
    // The clock now stands at 12: past the first deadline, before the second. A deadline kept from
    // the first request would have ended the second one by now.
    testsupport::drainEvents();
    EXPECT_TRUE(second.empty());
    source->sendFix(munich);
    testsupport::drainEvents();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].coordinate, munich);
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(LocationProvider, AProviderThatGoesAwayCallsNobody)
{
    auto provider = providerWithFakeSource();
    std::vector<Answer> answers;
    provider->requestCurrentGeoLocationWithCompletion(recordInto(answers));
    provider.reset();
    // 20 seconds would fire a deadline of 10 if it outlived the provider. `source` went with the
    // provider and must not be used any more.
    home.clock().advance(20);
    testsupport::drainEvents();
    EXPECT_TRUE(answers.empty());
}

} // namespace
