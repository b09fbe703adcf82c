/*
 * Picks the page-tracking account for the current tenant by matching it against a fixed table of
 * three countries. The match decides the server URL, the account id and the content id prefix, and
 * the backend environment decides whether the last two are replaced by their test forms.
 */
#include "MZRPageTrackingMandantConfig.h"

#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"

#include <array>
#include <utility>

std::shared_ptr<MZRPageTrackingMandantConfig> MZRPageTrackingMandantConfig::currentConfig()
{
    const auto mandant = MZRMandant::applicationMandant();
    if (!mandant)
        return nullptr;
    static const std::array<std::pair<QString, QString>, 3> prefixes{{
        {kMZRMandantDE, QStringLiteral("mzr_gvk_de")},
        {kMZRMandantAT, QStringLiteral("mzr_gvk_at")},
        {kMZRMandantCH, QStringLiteral("mzr_gvk_ch")},
    }};
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    const unsigned environment = MZRTestDebugSettings::sharedInstance().backendEnvironment();
    for (const auto& [country, prefix] : prefixes) {
        if (!mandant->isMandantWithIdentifier(country))
            continue;
        // A new object on each call, so changing a returned configuration does not affect later
        // ones.
        auto config = std::make_shared<MZRPageTrackingMandantConfig>();
        config->setServiceURL(configuration.pageTrackingServerURLForEnvironment(country, environment));
        config->setTrackingId(configuration.pageTrackingAccountIdForCountry(country));
        config->setContentIdPrefix(prefix);
        // Only the live backend's users are counted on the tenants' own accounts.
        if (environment != MZRBackendEnvironmentLive) {
            // Overrides the values set above, while the server URL stays: AT outside the live
            // environment gets the test account and "test_mzr_gvk_at".
            config->setTrackingId(configuration.pageTrackingTestAccountId());
            config->setContentIdPrefix(QStringLiteral("test_") + prefix);
        }
        return config;
    }
    return nullptr;
}
