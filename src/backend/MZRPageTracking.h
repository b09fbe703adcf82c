#pragma once

#include "MZRPageTrackingMandantConfig.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// Page views of the screens, reported to the page-tracking client under the current
// tenant's account. The root tab bar calls startTracking() on every tenant change.
class MZRPageTracking {
public:
    MZRPageTracking() = delete;

    // Takes the current tenant's configuration, applies the user's consent and (re)starts
    // the client with it.
    static void startTracking();
    // Stops the client and drops the configuration.
    static void stopTracking();
    // No effect.
    static void resumeTracking();

    // True when the user does not allow usage data to be sent.
    static bool isDenied();
    // Stores the consent as its inverse (written with the next save, not at once) and
    // opts the client out or in.
    static void setIsDenied(bool denied);

    // One page view: content id "<prefix>.<pageId>", parameters {"cg1": "mz-app"} with
    // the given ones over them.
    static void trackPageWithTackingId(const QString& pageId, const QVariantMap& parameters = {});

    // The configuration between startTracking() and stopTracking(); nullptr otherwise.
    static std::shared_ptr<const MZRPageTrackingMandantConfig> currentConfiguration();
};
