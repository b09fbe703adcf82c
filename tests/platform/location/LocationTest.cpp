#include "TestSupport.h"

#include "location/Coordinate.h"
#include "location/SystemPositionSource.h"

#include <gtest/gtest.h>

#include <limits>

using platform::location::Coordinate;

TEST(Coordinate, IsAPlaceOnlyWithinTheEarthsRangesAndMadeWithoutValuesIsNone)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double latitude;
        double longitude;
        bool valid;
    } cases[] = {
        {51.96, 7.63, true}, {0, 0, true}, {90, 180, true}, {-90, -180, true},
        {90.000001, 0, false}, {0, -180.5, false}, {nan, 7.63, false}, {51.96, nan, false}, {infinity, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Coordinate(c.latitude, c.longitude).isValid(), c.valid) << c.latitude << "," << c.longitude;

    EXPECT_FALSE(Coordinate().isValid());
    EXPECT_TRUE(Coordinate() == Coordinate()) << "no place equals no place";
    EXPECT_TRUE(Coordinate(51.96, 7.63) == Coordinate(51.96, 7.63));
    EXPECT_FALSE(Coordinate(51.96, 7.63) == Coordinate(51.96, 7.64));
    EXPECT_FALSE(Coordinate(51.96, 7.63) == Coordinate());
}

// Qt Positioning comes with the position source's module, when the first system source
// is made: a program that never asks for a position never maps it.
TEST(SystemPositionSource, ThePositioningLibraryIsLoadedWithItsModuleWhenTheFirstSourceIsMade)
{
    ASSERT_FALSE(testsupport::libraryLoaded("libQt6Positioning")) << "this program must not link it";
    ASSERT_FALSE(testsupport::libraryLoaded("mzr_position"));
    // Null where Qt finds no position plugin; either way the module was loaded for it.
    const auto source = platform::location::makeSystemPositionSource();
    EXPECT_TRUE(testsupport::libraryLoaded("mzr_position"));
    EXPECT_TRUE(testsupport::libraryLoaded("libQt6Positioning"));
    const auto another = platform::location::makeSystemPositionSource();
    EXPECT_EQ(another != nullptr, source != nullptr) << "the same module makes every source";
}
