#include "MZRSystemGeoLocationManager.h"

#include "MZRAlertController.h"
#include "MZRErrorTypes.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"

using platform::Error;
using platform::location::Coordinate;
using platform::location::PositionError;

MZRSystemGeoLocationManager::MZRSystemGeoLocationManager(SourceFactory factory, double timeoutSeconds)
    : m_factory(std::move(factory)), m_timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : 10.0)
{
}

MZRSystemGeoLocationManager::~MZRSystemGeoLocationManager()
{
    // A provider that goes away drops its caller silently, as the platform's did.
    *m_alive = false;
    cancelDeadline();
    if (m_source) {
        m_source->setPositionHandler({});
        m_source->setErrorHandler({});
    }
}

Error MZRSystemGeoLocationManager::locationUnknownError()
{
    return Error(kMZRLocationUnknownErrorDomain, 0,
                 {{Error::LocalizedDescriptionKey, QStringLiteral("The current location cannot be determined")}});
}

void MZRSystemGeoLocationManager::requestCurrentGeoLocationWithCompletion(Completion completion)
{
    if (!m_sourceCreated) {
        m_sourceCreated = true;
        m_source = m_factory ? m_factory() : nullptr;
        if (m_source) {
            m_source->setPositionHandler([this](const Coordinate& coordinate) { didUpdatePosition(coordinate); });
            m_source->setErrorHandler([this](PositionError error) { didFail(error); });
        }
    } else if (m_locationCompletionBlock) {
        finishGeoLocationRequestWithLocation(Coordinate(), Error());
    }
    m_locationCompletionBlock = std::move(completion);

    // Denied still asks the source: without a permission query only its answer tells that
    // access was granted meanwhile.
    if (m_currentAuthStatus == Restricted) {
        requestGrantLocationServiceUsage();
        return;
    }
    if (!m_source) {
        finishGeoLocationRequestWithLocation(Coordinate(), locationUnknownError());
        return;
    }
    cancelDeadline();
    const int timeout = static_cast<int>(m_timeoutSeconds * 1000.0);
    m_source->requestUpdate(timeout);
    // Our own deadline, on the platform clock: a source that never answers still ends the request.
    std::weak_ptr<bool> alive = m_alive;
    m_deadline = platform::dispatchMainAfter(m_timeoutSeconds, [this, alive] {
        if (alive.expired())
            return;
        m_deadline = 0;
        finishGeoLocationRequestWithLocation(Coordinate(), locationUnknownError());
    });
}

void MZRSystemGeoLocationManager::finishGeoLocationRequestWithLocation(const Coordinate& coordinate, const Error& error)
{
    cancelDeadline();
    if (m_source)
        m_source->stopUpdates();
    if (!m_locationCompletionBlock)
        return;
    Completion completion = std::move(m_locationCompletionBlock);
    m_locationCompletionBlock = nullptr;
    // Never inside the call that asked: a refusal known at once still arrives later.
    platform::dispatchMainAsync([completion = std::move(completion), coordinate, error] { completion(coordinate, error); });
}

void MZRSystemGeoLocationManager::requestGrantLocationServiceUsage()
{
    // Up means shown: one that a busy screen refused, or that went without its button, is
    // made again.
    const platform::ui::AlertController* up = m_alertController ? m_alertController->alertController() : nullptr;
    if (!up || !up->presentingViewController()) {
        // A desktop has no settings page to open: the alert says where access is granted.
        m_alertController = MZRAlertController::controllerWithTitle(
            platform::localizedString(QStringLiteral("location_service_grant_privileges_in_settings")),
            platform::localizedString(QStringLiteral("location_service_grant_privileges_desktop_message")));
        std::weak_ptr<bool> alive = m_alive;
        m_alertController->addActionWithTitleWithSyle(
            [this, alive](const QString&) {
                if (!alive.expired())
                    m_alertController.reset();
            },
            platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);
        m_alertController->showOnViewController(nullptr);
    }
    finishGeoLocationRequestWithLocation(Coordinate(), errorWithCurrentAuthStatus());
}

Error MZRSystemGeoLocationManager::errorWithCurrentAuthStatus() const
{
    return Error(kMZRGeoLocationManagerErrorDomain, m_currentAuthStatus);
}

void MZRSystemGeoLocationManager::didUpdatePosition(const Coordinate& coordinate)
{
    // A fix means the service lets us locate.
    m_currentAuthStatus = AuthorizedWhenInUse;
    if (!m_locationCompletionBlock)
        return;
    finishGeoLocationRequestWithLocation(coordinate, Error());
}

void MZRSystemGeoLocationManager::didFail(PositionError error)
{
    if (error == PositionError::AccessError) {
        // A refusal already known when asked calls for the settings alert; the first one, like a
        // refused prompt, does not.
        const bool knownRefusal = m_currentAuthStatus == Denied;
        m_currentAuthStatus = Denied;
        if (knownRefusal && m_locationCompletionBlock)
            requestGrantLocationServiceUsage();
        else
            finishGeoLocationRequestWithLocation(Coordinate(), errorWithCurrentAuthStatus());
        return;
    }
    finishGeoLocationRequestWithLocation(Coordinate(), locationUnknownError());
}

void MZRSystemGeoLocationManager::cancelDeadline()
{
    if (m_deadline) {
        platform::cancelDispatch(m_deadline);
        m_deadline = 0;
    }
}
