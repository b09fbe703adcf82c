#include "MZRGeoLocationManager.h"

#include "MZRErrorTypes.h"

#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"

namespace {

std::shared_ptr<MZRGeoLocationManager> makeStandIn()
{
    return std::make_shared<MZRFixedGeoLocationManager>(platform::Error(
        kMZRGeoLocationManagerErrorDomain, 0, {{platform::Error::LocalizedDescriptionKey, QStringLiteral("No position source")}}));
}

} // namespace

MZRGeoLocationManager& MZRGeoLocationManager::sharedLocationManager()
{
    return platform::SharedInstance<MZRGeoLocationManager>::get(&makeStandIn);
}

std::shared_ptr<MZRGeoLocationManager> MZRGeoLocationManager::setSharedLocationManager(std::shared_ptr<MZRGeoLocationManager> manager)
{
    return platform::SharedInstance<MZRGeoLocationManager>::replace(std::move(manager));
}

void MZRFixedGeoLocationManager::requestCurrentGeoLocationWithCompletion(Completion completion)
{
    if (!completion)
        return;
    // The answer carries copies of coordinate and error, so it still arrives if the provider is
    // replaced and destroyed in the meantime.
    platform::dispatchMainAsync([completion = std::move(completion), coordinate = m_coordinate, error = m_error] {
        // An error goes out with a default coordinate, a place only without one.
        completion(error ? platform::location::Coordinate() : coordinate, error);
    });
}
