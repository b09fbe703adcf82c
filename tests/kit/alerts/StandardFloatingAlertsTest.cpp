#include "GVKFloatingAlertActionMZRAddition.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "MZRMandant.h"

#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Application.h"

#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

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
        m_previousStrings = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(
            QHash<QString, QString>{{"offline_no_connection_title", "Offline"},
                                    {"offline_no_connection_title_mandant", "%@ is offline"},
                                    {"offline_no_connection_message", "No connection"},
                                    {"offline_retry_button", "Retry"},
                                    {"generic_button_title_open_settings", "Settings"}}));
        m_previousMandant = MZRMandant::applicationMandant();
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
    EXPECT_EQ(withTenant.identifier(), "kMZRFAGenericErrorBuchhaus is offline");
    EXPECT_EQ(withTenant.style(), GVKFloatingAlert::kWarningStyle);
    EXPECT_FALSE(withTenant.isClosable());
    ASSERT_EQ(withTenant.actions().size(), 1);
    EXPECT_EQ(withTenant.actions().first()->title(), "Retry");

    // One offline alert per tenant, whatever its message.
    EXPECT_EQ(mzr_offlineFloatingAlertWithMessage("other message", {}), withTenant);

    // The backend's name fills the format and is never read as one.
    MZRMandant::setApplicationMandant(mandant("Deutschland (%1%@)"));
    EXPECT_EQ(mzr_offlineFloatingAlertWithRetryActionBlock({}).title(), "%1%@ is offline");
}

TEST_F(StandardFloatingAlerts, ErrorAlertsKeepOnlyTheButtonTheyAreGiven)
{
    const GVKFloatingAlert noButton = mzr_errorFloatingAlertWithTitle("Error", "Message", std::shared_ptr<GVKFloatingAlertAction>());
    EXPECT_TRUE(noButton.actions().isEmpty());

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
    retry.actions().first()->executeWithCompletion([&] { completed = true; });
    EXPECT_TRUE(retried);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(mzr_errorFloatingAlertWithTitle("Other error", "Message", std::shared_ptr<GVKFloatingAlertAction>()) == retry);
}

TEST_F(StandardFloatingAlerts, SettingsButtonOpensTheSettingsAndCompletesAtOnce)
{
    const auto opener = std::make_shared<RecordingOpener>();
    const auto previous = platform::ui::Application::setURLOpener(opener);
    const auto action = mzr_appSettingsAction();
    bool completed = false;
    action->executeWithCompletion([&] { completed = true; });
    platform::ui::Application::setURLOpener(previous);

    EXPECT_EQ(action->title(), "Settings");
    EXPECT_EQ(opener->opened, QList<QUrl>({QUrl(platform::ui::Application::openSettingsURLString())}));
    EXPECT_TRUE(completed);
}
