/*
 * Reports page views through one shared client, using the current tenant's account and the user's
 * stored consent. Starting fills a shared configuration slot that later page views read for their
 * content id prefix, and stopping empties it again. Consent lives in the user settings and is
 * mirrored to the client as an opt-out.
 */
#include "MZRPageTracking.h"

#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "analytics/PageTrackingClient.h"

namespace {

// Sampling is left to the server; the client sends every view.
constexpr int kSamplingRate = 0;
constexpr double kSendDelaySeconds = 1.0;
const QString kVersionParameterName = QStringLiteral("cp5");
const QString kContentGroupParameter = QStringLiteral("cg1");
const QString kContentGroup = QStringLiteral("mz-app");

std::shared_ptr<MZRPageTrackingMandantConfig>& currentSlot()
{
    static std::shared_ptr<MZRPageTrackingMandantConfig> config;
    return config;
}

platform::analytics::PageTrackingClient& client() { return platform::analytics::PageTrackingClient::shared(); }

} // namespace

void MZRPageTracking::startTracking()
{
    currentSlot() = MZRPageTrackingMandantConfig::currentConfig();
    // Writes the stored consent back unchanged; the point is the opt-out it sets on the client
    // before the client starts.
    setIsDenied(!MZRUserSettings().transmitAnonymousUsageData());
    const auto& config = currentSlot();
    // Without a configuration the client is still started, with an empty URL and account id.
    client().start(config ? config->serviceURL() : QUrl(), config ? config->trackingId() : QString(), kSamplingRate,
                   kSendDelaySeconds, kVersionParameterName, MZRUtils::appVersion());
}

void MZRPageTracking::stopTracking()
{
    client().stop();
    currentSlot().reset();
}

void MZRPageTracking::resumeTracking() {}

bool MZRPageTracking::isDenied() { return !MZRUserSettings().transmitAnonymousUsageData(); }

void MZRPageTracking::setIsDenied(bool denied)
{
    MZRUserSettings().setTransmitAnonymousUsageData(!denied);
    client().setOptedOut(denied);
}

void MZRPageTracking::trackPageWithTackingId(const QString& pageId, const QVariantMap& parameters)
{
    QVariantMap pageParameters{{kContentGroupParameter, kContentGroup}};
    // Inserted second so that a caller's "cg1" replaces the default.
    pageParameters.insert(parameters);
    const auto& config = currentSlot();
    // Without a configuration the prefix is empty and the id begins with the dot, as in ".home".
    const QString contentId = (config ? config->contentIdPrefix() : QString()) + u'.' + pageId;
    client().trackPage(contentId, pageParameters);
}

std::shared_ptr<const MZRPageTrackingMandantConfig> MZRPageTracking::currentConfiguration() { return currentSlot(); }
