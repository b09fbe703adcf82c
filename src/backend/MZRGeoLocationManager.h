#pragma once

#include "foundation/Error.h"
#include "location/Coordinate.h"

#include <functional>
#include <memory>

// The one provider of the device's current location. The store locator asks it for one
// fix per request; a failure is an error of kMZRGeoLocationManagerErrorDomain whose code
// is the authorisation state (0 not determined, 1 restricted, 2 denied).
//
// Only what the store services call lives here so far. Until the location provider
// on the platform's position source exists, the shared instance is a stand-in that
// knows no position (code 0); tests and the later provider install theirs.
class MZRGeoLocationManager {
public:
    // (coordinate, none) on the first fix; (invalid coordinate, error) when locating fails
    // or is not allowed; a new request first ends a pending one with (invalid, none).
    using Completion = std::function<void(const platform::location::Coordinate& coordinate, const platform::Error& error)>;

    virtual ~MZRGeoLocationManager() = default;

    static MZRGeoLocationManager& sharedLocationManager();
    // Installs a provider (nullptr: the stand-in); returns the previous one.
    static std::shared_ptr<MZRGeoLocationManager> setSharedLocationManager(std::shared_ptr<MZRGeoLocationManager> manager);

    virtual void requestCurrentGeoLocationWithCompletion(Completion completion) = 0;
};

// Always answers with the same place, or with the same error; on the main queue.
class MZRFixedGeoLocationManager : public MZRGeoLocationManager {
public:
    explicit MZRFixedGeoLocationManager(platform::location::Coordinate coordinate) : m_coordinate(coordinate) {}
    explicit MZRFixedGeoLocationManager(platform::Error error) : m_error(std::move(error)) {}

    void requestCurrentGeoLocationWithCompletion(Completion completion) override;

private:
    platform::location::Coordinate m_coordinate;
    platform::Error m_error;
};
