#pragma once

#include <QSizeF>
#include <QString>

namespace platform {

// The device the app runs as. A desktop has no device idiom, so it is chosen once at
// start-up (command line) and stays fixed for the process.
class Device {
public:
    enum class Idiom { Phone = 0, Pad = 1 };
    enum class Orientation { Portrait, Landscape };
    // How the interface is turned, and how the device is held, in the phone
    // platform's numbering.
    enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3,
                                      LandscapeLeft = 4 };
    enum class DeviceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
                                   LandscapeRight = 4, FaceUp = 5, FaceDown = 6 };

    static Idiom idiom();
    static void setIdiom(Idiom idiom);
    static bool isPad() { return idiom() == Idiom::Pad; }

    static Orientation orientation();
    static void setOrientation(Orientation orientation);
    static bool isLandscape() { return orientation() == Orientation::Landscape; }
    // A desktop window is never upside down: portrait, or landscape right.
    static InterfaceOrientation interfaceOrientation()
    {
        return isLandscape() ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait;
    }

    // The screen in points for the idiom and orientation (a phone is 375 x 667, a tablet 768 x 1024).
    static QSizeF screenSize();
    // Device pixels per point.
    static double scale();
    static void setScale(double scale);

    // Identifies this installation to the backend: made on first use, kept in the
    // standard user defaults, the same text on every read.
    static QString identifierForVendor();
};

} // namespace platform
