#pragma once

#include <cmath>
#include <limits>

namespace platform::location {

// A place on the earth, latitude and longitude in degrees. Made without values it is no
// place at all. Its own type, so that the layers that pass places around do not link
// the positioning library: only the position source's module does.
class Coordinate {
public:
    Coordinate() = default;
    Coordinate(double latitude, double longitude) : m_latitude(latitude), m_longitude(longitude) {}

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    // Within -90...90 and -180...180 (the edges included); never a NaN.
    bool isValid() const { return std::fabs(m_latitude) <= 90 && std::fabs(m_longitude) <= 180; }

    // Two places that are none are equal.
    friend bool operator==(const Coordinate& a, const Coordinate& b)
    {
        const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        return same(a.m_latitude, b.m_latitude) && same(a.m_longitude, b.m_longitude);
    }

private:
    double m_latitude = std::numeric_limits<double>::quiet_NaN();
    double m_longitude = std::numeric_limits<double>::quiet_NaN();
};

} // namespace platform::location
