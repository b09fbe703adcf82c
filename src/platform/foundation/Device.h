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

    static Idiom idiom();
    static void setIdiom(Idiom idiom);
    static bool isPad() { return idiom() == Idiom::Pad; }

    static Orientation orientation();
    static void setOrientation(Orientation orientation);
    static bool isLandscape() { return orientation() == Orientation::Landscape; }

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
