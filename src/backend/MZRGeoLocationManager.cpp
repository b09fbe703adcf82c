#include "MZRGeoLocationManager.h"

#include "MZRErrorTypes.h"

#include "foundation/MainQueue.h"

namespace {

std::shared_ptr<MZRGeoLocationManager> makeStandIn()
{
    return std::make_shared<MZRFixedGeoLocationManager>(platform::Error(
        kMZRGeoLocationManagerErrorDomain, 0, {{platform::Error::LocalizedDescriptionKey, QStringLiteral("No position source")}}));
}

std::shared_ptr<MZRGeoLocationManager>& sharedSlot()
{
    static std::shared_ptr<MZRGeoLocationManager> manager = makeStandIn();
    return manager;
}

} // namespace

MZRGeoLocationManager& MZRGeoLocationManager::sharedLocationManager() { return *sharedSlot(); }

std::shared_ptr<MZRGeoLocationManager> MZRGeoLocationManager::setSharedLocationManager(std::shared_ptr<MZRGeoLocationManager> manager)
{
    auto previous = sharedSlot();
    sharedSlot() = manager ? std::move(manager) : makeStandIn();
    return previous;
}

void MZRFixedGeoLocationManager::requestCurrentGeoLocationWithCompletion(Completion completion)
{
    if (!completion)
        return;
    platform::dispatchMainAsync([completion = std::move(completion), coordinate = m_coordinate, error = m_error] {
        completion(error ? QGeoCoordinate() : coordinate, error);
    });
}
