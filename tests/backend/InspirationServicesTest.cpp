/*
 * Loads the inspiration configurations through the backend service and checks three results: the
 * completion's arguments, the loading-finished notification, and the configurations found in the
 * current bootstrap document. load() runs the event loop until the completion has come and gathers
 * the notifications posted meanwhile; identifiers() then reads the document. The failing and the
 * empty answer are both tried after a good load, so that the tests show what a later answer does
 * to configurations already in place.
 */
#include "BackendServiceFixture.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRFavorites.h"
#include "MZRInspirationConfiguration.h"

#include "foundation/NotificationCenter.h"

using platform::Error;

namespace {

class InspirationServicesTest : public BackendServiceFixture {
protected:
    // Appends to the caller's list without clearing it, so a list reused for a second load must be
    // cleared in between. If the completion doesn't come, the test fails and the result is {false,
    // no error}.
    std::pair<bool, Error> load(QList<QVariantMap>* notifications)
    {
        int owner = 0;
        // The address of the local `owner` is the key of this observer. The callback holds a
        // pointer to the caller's list, so the observer has to be removed before load() returns.
        platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRInspirationLoadingFinishedNotification,
                                                                  [notifications](const platform::Notification& n) { *notifications << n.userInfo; });
        std::optional<std::pair<bool, Error>> result;
        MZRBackendService::initInspirationWithCompletion([&result](bool success, const Error& error) { result = {success, error}; });
        EXPECT_TRUE(testsupport::runUntil([&result] { return result.has_value(); }));
        platform::NotificationCenter::defaultCenter().removeObserver(&owner);
        return result.value_or(std::make_pair(false, Error()));
    }

    QStringList identifiers()
    {
        QStringList result;
        // ADD_FAILURE with a return stands in for ASSERT_TRUE, which can't be used in a function
        // that returns a value.
        if (!MZRBootstrap::applicationBootstrap()) {
            ADD_FAILURE() << "no bootstrap document";
            return result;
        }
        for (const QVariant& configuration : MZRBootstrap::applicationBootstrap()->inspirationConfigurations())
            result << configuration.value<std::shared_ptr<MZRInspirationConfiguration>>()->identifier();
        return result;
    }
};

TEST_F(InspirationServicesTest, LoadBuildsTheConfigurationsAndSeedsDefaultFavorites)
{
    QList<QVariantMap> notifications;
    const auto [success, error] = load(&notifications);
    EXPECT_TRUE(success);
    EXPECT_FALSE(error);
    // One notification with an empty map: a success is announced without an error entry.
    EXPECT_EQ(notifications, (QList<QVariantMap>{QVariantMap()}));
    EXPECT_EQ(identifiers(), (QStringList{"inspiration_buch", "inspiration_ebook"}));
    MZRFavorites favorites;
    EXPECT_EQ(favorites.mzr_favoritesOfType(1).size(), 5u);
    EXPECT_FALSE(favorites.mzr_userChangedFavorites());
}

TEST_F(InspirationServicesTest, FailedReloadKeepsTheShownConfigurationsAndReportsCode1)
{
    const struct {
        const char* name;
        bool bootstrapFetchedBetween;
    } cases[] = {
        {"a reload", false},
        // The first activation a day after the last fetch replaces the document first.
        {"a reload after the daily bootstrap fetch", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QVariantMap> notifications;
        ASSERT_TRUE(load(&notifications).first);
        if (c.bootstrapFetchedBetween) {
            const auto shown = MZRBootstrap::applicationBootstrap();
            // Two days back makes the last fetch older than a day, so the next call fetches the
            // document anew. Without this the second case would be the same as the first.
            MZRBootstrap::setLastBootstrapUpdate(MZRBootstrap::lastBootstrapUpdate().addDays(-2));
            std::optional<int> state;
            MZRBootstrap::loadApplicationBootstrapCompletion([&state](int s, const Error&) { state = s; });
            ASSERT_TRUE(testsupport::runUntil([&state] { return state.has_value(); }));
            ASSERT_EQ(*state, 2) << "fetched anew";
            ASSERT_NE(MZRBootstrap::applicationBootstrap(), shown);
            MZRMandant::loadMandantFromDefaults();
        }
        // Two 503 answers are set up, so a second attempt at the request fails like the first.
        backend.addFault({.path = "/rest/de/inspiration", .count = 2, .status = 503});
        // The list still holds the first load's notification, and the size check below counts the
        // failed reload's alone.
        notifications.clear();
        const auto [success, error] = load(&notifications);
        EXPECT_FALSE(success);
        EXPECT_EQ(error.domain(), kMZRBackendServiceErrorDomain);
        EXPECT_EQ(error.code(), 1);
        EXPECT_TRUE(error.userInfo().contains(Error::UnderlyingErrorKey));
        ASSERT_EQ(notifications.size(), 1);
        EXPECT_EQ(notifications[0].value(MZRNotificationErrorKey).value<Error>(), error);
        // In the second case the document was replaced after the good load, so the identifiers
        // must have been carried over to the new one.
        EXPECT_EQ(identifiers(), (QStringList{"inspiration_buch", "inspiration_ebook"}));
    }
}

TEST_F(InspirationServicesTest, EmptyAnswerIsASuccessWithNoConfigurations)
{
    QList<QVariantMap> notifications;
    ASSERT_TRUE(load(&notifications).first);
    // A 200 with an empty object counts as an answer, unlike the 503 above: it replaces the
    // configurations with none.
    backend.addFault({.path = "/rest/de/inspiration", .status = 200, .body = "{}"});
    EXPECT_TRUE(load(&notifications).first);
    EXPECT_TRUE(identifiers().isEmpty());
}

} // namespace
