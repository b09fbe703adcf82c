/*
 * Checks that the vendor identifier is a valid UUID which survives a relaunch, and that the screen
 * size follows the idiom and orientation set before it is read.
 */
#include "TestSupport.h"

#include "foundation/Device.h"

#include <QUuid>

#include <gtest/gtest.h>

TEST(Device, IdentifierIsMadeOnceAndKeptAcrossLaunches)
{
    testsupport::TemporaryHome home;
    const QString identifier = platform::Device::identifierForVendor();
    EXPECT_FALSE(QUuid::fromString(identifier).isNull());
    EXPECT_EQ(platform::Device::identifierForVendor(), identifier);
    home.relaunch();
    EXPECT_EQ(platform::Device::identifierForVendor(), identifier);
}

TEST(Device, ScreenSizeFollowsIdiomAndOrientation)
{
    using platform::Device;
    // Both settings belong to the class and not to an object, so each case sets both and does not
    // rely on what ran earlier.
    Device::setIdiom(Device::Idiom::Pad);
    Device::setOrientation(Device::Orientation::Landscape);
    EXPECT_EQ(Device::screenSize(), QSizeF(1024, 768));
    Device::setIdiom(Device::Idiom::Phone);
    Device::setOrientation(Device::Orientation::Portrait);
    EXPECT_EQ(Device::screenSize(), QSizeF(375, 667));
}
