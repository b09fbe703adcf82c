/*
 * Checks the ready-made floating alerts for offline, general and load errors: their titles,
 * identifiers and buttons, and what a button does when run. The fixture swaps in a small string
 * table and clears the application tenant, both process-wide, and puts the earlier ones back
 * afterwards. A test sets a tenant or makes an error, builds an alert and reads it back. Buttons
 * are run through executeWithCompletion(), whose callback shows whether the action reported its
 * end.
 */
#include "GVKFloatingAlertActionMZRAddition.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "MZRErrorTypes.h"
#include "MZRMandant.h"

#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "net/URLError.h"
#include "ui/Application.h"

#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the place of the platform's URL handling: it accepts whatever it is given and notes it in
// order, so nothing is really opened.
class RecordingOpener : public platform::ui::URLOpener {
public:
    bool canOpenURL(const QUrl&) override { return true; }
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

class StandardFloatingAlerts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setMainBundle() hands back the bundle it replaces, which TearDown() needs. The texts
        // expected below are the values of this table, so a change here has to be made there too.
        m_previousStrings = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(
            QHash<QString, QString>{{"offline_no_connection_title", "Offline"},
                                    {"offline_no_connection_title_mandant", "%@ is offline"},
                                    {"offline_no_connection_message", "No connection"},
                                    {"offline_retry_button", "Retry"},
                                    {"offline_no_service_title", "Service failed"},
                                    {"offline_no_service_message", "Try later"},
                                    {"generic_button_title_open_settings", "Settings"}}));
        m_previousMandant = MZRMandant::applicationMandant();
        // Without a tenant the plain offline title applies; one left over from elsewhere would
        // select the title with %@.
        MZRMandant::setApplicationMandant(nullptr);
    }
    void TearDown() override
    {
        MZRMandant::setApplicationMandant(m_previousMandant);
        platform::LocalizedStrings::setMainBundle(m_previousStrings);
    }
    static std::shared_ptr<MZRMandant> mandant(const QString& text)
    {
        return MZRMandant::mzr_objectWithJSONDictionary(QJsonObject{{"mandantId", 1}, {"text", text}, {"country", "DE"}});
    }

private:
    testsupport::TemporaryHome m_home;
    std::shared_ptr<platform::LocalizedStrings> m_previousStrings;
    std::shared_ptr<MZRMandant> m_previousMandant;
};

} // namespace

TEST_F(StandardFloatingAlerts, OfflineAlertIsTitledForTheCurrentTenant)
{
    const GVKFloatingAlert withoutTenant = mzr_offlineFloatingAlertWithRetryActionBlock({});
    EXPECT_EQ(withoutTenant.identifier(), "kMZRFAGenericErrorOffline");
    EXPECT_EQ(withoutTenant.message(), "No connection");

    MZRMandant::setApplicationMandant(mandant("Deutschland (Buchhaus)"));
    const GVKFloatingAlert withTenant = mzr_offlineFloatingAlertWithRetryActionBlock({});
    EXPECT_EQ(withTenant.title(), "Buchhaus is offline");
    // The identifier is the prefix kMZRFAGenericError followed by the title: "Offline" without a
    // tenant, "Buchhaus is offline" with this one. The name in the title is the part of the
    // tenant's text in brackets.
    EXPECT_EQ(withTenant.identifier(), "kMZRFAGenericErrorBuchhaus is offline");
    EXPECT_EQ(withTenant.style(), GVKFloatingAlert::kWarningStyle);
    EXPECT_FALSE(withTenant.isClosable());
    ASSERT_EQ(withTenant.actions().size(), 1);
    EXPECT_EQ(withTenant.actions().first()->title(), "Retry");

    // One offline alert per tenant, whatever its message.
    EXPECT_EQ(mzr_offlineFloatingAlertWithMessage("other message", {}), withTenant);

    // The backend's name fills the format and is never read as one.
    MZRMandant::setApplicationMandant(mandant("Deutschland (%1%@)"));
    // The bracketed %1%@ must come out untouched: it goes in for the table's %@, and another pass
    // of formatting over the result would eat its own placeholders.
    EXPECT_EQ(mzr_offlineFloatingAlertWithRetryActionBlock({}).title(), "%1%@ is offline");
}

TEST_F(StandardFloatingAlerts, ErrorAlertsKeepOnlyTheButtonTheyAreGiven)
{
    const GVKFloatingAlert noButton = mzr_errorFloatingAlertWithTitle("Error", "Message", std::shared_ptr<GVKFloatingAlertAction>());
    EXPECT_TRUE(noButton.actions().isEmpty());

    // The type of the third argument picks the overload: a null action gives no button, an empty
    // block still gives one.
    const GVKFloatingAlert nilRetry = mzr_errorFloatingAlertWithTitle("Error", "Message", GVKFloatingAlertAction::ActionBlock());
    ASSERT_EQ(nilRetry.actions().size(), 1);
    bool completed = false;
    nilRetry.actions().first()->executeWithCompletion([&] { completed = true; });
    EXPECT_FALSE(completed) << "a retry button without work never completes";

    bool retried = false;
    const GVKFloatingAlert retry =
        mzr_errorFloatingAlertWithTitle("Error", "Message", [&](GVKFloatingAlertAction::Completion done) {
            retried = true;
            done();
        });
    // The flag is still false from the run without a block, so it can serve again; it turns true
    // through the done() that the block calls.
    retry.actions().first()->executeWithCompletion([&] { completed = true; });
    EXPECT_TRUE(retried);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(mzr_errorFloatingAlertWithTitle("Other error", "Message", std::shared_ptr<GVKFloatingAlertAction>()) == retry);
}

TEST_F(StandardFloatingAlerts, SettingsButtonOpensTheSettingsAndCompletesAtOnce)
{
    const auto opener = std::make_shared<RecordingOpener>();
    // The opener is process-wide, so the earlier one is put back before the expectations.
    const auto previous = platform::ui::Application::setURLOpener(opener);
    const auto action = mzr_appSettingsAction();
    bool completed = false;
    // No events are drained after this, so the completion has to come within the call itself.
    action->executeWithCompletion([&] { completed = true; });
    platform::ui::Application::setURLOpener(previous);

    EXPECT_EQ(action->title(), "Settings");
    EXPECT_EQ(opener->opened, QList<QUrl>({QUrl(platform::ui::Application::openSettingsURLString())}));
    EXPECT_TRUE(completed);
}

// The errors as the HTTP client and the backend facade make them.
TEST_F(StandardFloatingAlerts, ALoadFailsOfflineOnlyWhenNoAnswerCame)
{
    using platform::Error;
    const auto transport = [](int code) { return Error(kMZRURLErrorDomain, code); };
    const auto status = [](int httpStatus) {
        return Error(kMZRURLErrorDomain, platform::net::URLErrorBadServerResponse,
                     {{platform::net::HTTPStatusCodeErrorKey, httpStatus}});
    };
    // Puts the real cause under UnderlyingErrorKey. The outer domain and code are the same for
    // offline and HTTP failures, so such an error can be judged by its cause alone.
    const auto wrapped = [](const Error& underlying) {
        return Error(kMZRBackendServiceErrorDomain, 1, {{Error::UnderlyingErrorKey, QVariant::fromValue(underlying)}});
    };
    struct Case {
        const char* what;
        Error error;
        bool offline;
    };
    // The domain alone does not decide. The wrapped -1003 is offline because of its cause; the
    // wrapped 414 is not, since a server answered. The content type row shares its domain with the
    // -1009 row and still is not offline.
    const Case cases[] = {
        {"not connected", transport(-1009), true},
        {"timed out", transport(-1001), true},
        {"connection lost", transport(-1005), true},
        {"host not found, wrapped by the facade", wrapped(transport(-1003)), true},
        {"HTTP 500", status(500), false},
        {"HTTP 404", status(404), false},
        {"HTTP 414, wrapped by the facade", wrapped(status(414)), false},
        {"an answer that is no JSON", Error(QStringLiteral("NSCocoaErrorDomain"), 3840), false},
        {"an answer of another content type", transport(platform::net::URLErrorCannotDecodeContentData), false},
        {"a facade error without cause", Error(kMZRBackendServiceErrorDomain, 1), false},
    };
    MZRMandant::setApplicationMandant(mandant("Deutschland (Buchhaus)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mzr_isConnectionFailure(c.error), c.offline);
        const GVKFloatingAlert alert = mzr_floatingAlertForLoadError(c.error, {});
        EXPECT_EQ(alert.title(), c.offline ? "Buchhaus is offline" : "Service failed");
        EXPECT_EQ(alert.message(), c.offline ? "No connection" : "Try later");
        // A caller's own message replaces the offline text alone; a service failure keeps "Try
        // later".
        EXPECT_EQ(mzr_floatingAlertForLoadError(c.error, "Stores need a connection", {}).message(),
                  c.offline ? "Stores need a connection" : "Try later");
        ASSERT_EQ(alert.actions().size(), 1);
        EXPECT_EQ(alert.actions().first()->title(), "Retry");
        EXPECT_EQ(alert.style(), GVKFloatingAlert::kWarningStyle);
    }
}
