#pragma once

#include "MZRGeoLocationManager.h"

#include "foundation/Clock.h"
#include "location/PositionSource.h"

#include <QString>

#include <functional>
#include <memory>

class MZRAlertController;

// Position errors that say "no fix", not "not allowed": a time-out, a closed or missing
// source. Code 0 (location unknown) is the only one used.
inline const QString kMZRLocationUnknownErrorDomain = QStringLiteral("kMZRLocationUnknownErrorDomain");

// The current-location provider on the platform's position source. One request is one
// `requestUpdate` plus a deadline on the platform clock; the first fix, an error or the
// deadline ends it. The desktop has no permission prompt: the state is "not determined"
// until an access error says "denied" or a fix says "authorised". Denied still asks the
// source each time; a refusal again brings the settings alert, a fix means access came back.
class MZRSystemGeoLocationManager : public MZRGeoLocationManager {
public:
    using SourceFactory = std::function<std::unique_ptr<platform::location::PositionSource>()>;

    enum AuthStatus { NotDetermined = 0, Restricted = 1, Denied = 2, AuthorizedAlways = 3, AuthorizedWhenInUse = 4 };

    // The factory runs on the first request; it may return null (no position source).
    // A time-out that is not positive means 10 s.
    explicit MZRSystemGeoLocationManager(SourceFactory factory, double timeoutSeconds = 10.0);
    ~MZRSystemGeoLocationManager() override;

    void requestCurrentGeoLocationWithCompletion(Completion completion) override;

    void finishGeoLocationRequestWithLocation(const platform::location::Coordinate& coordinate, const platform::Error& error);
    // Shows the settings alert unless one is up, and ends the pending request with the status error.
    void requestGrantLocationServiceUsage();
    platform::Error errorWithCurrentAuthStatus() const;

    int currentAuthStatus() const { return m_currentAuthStatus; }
    bool hasPendingRequest() const { return static_cast<bool>(m_locationCompletionBlock); }
    const std::shared_ptr<MZRAlertController>& alertController() const { return m_alertController; }

private:
    void didUpdatePosition(const platform::location::Coordinate& coordinate);
    void didFail(platform::location::PositionError error);
    void cancelDeadline();
    static platform::Error locationUnknownError();

    SourceFactory m_factory;
    double m_timeoutSeconds;
    bool m_sourceCreated = false;
    std::unique_ptr<platform::location::PositionSource> m_source;
    Completion m_locationCompletionBlock;
    int m_currentAuthStatus = NotDetermined;
    platform::Clock::TimerId m_deadline = 0;
    std::shared_ptr<MZRAlertController> m_alertController;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
