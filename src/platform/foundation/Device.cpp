/*
 * Keeps idiom, orientation and scale in unlocked process-wide globals, works out the screen size
 * from them on each call, and stores the identifier in the user defaults.
 */
#include "foundation/Device.h"

#include "foundation/UserDefaults.h"

#include <QUuid>

namespace platform {

namespace {
Device::Idiom gIdiom = Device::Idiom::Phone;
Device::Orientation gOrientation = Device::Orientation::Portrait;
double gScale = 1.0;
} // namespace

Device::Idiom Device::idiom() { return gIdiom; }
void Device::setIdiom(Idiom idiom) { gIdiom = idiom; }
Device::Orientation Device::orientation() { return gOrientation; }
void Device::setOrientation(Orientation orientation) { gOrientation = orientation; }

QSizeF Device::screenSize()
{
    const QSizeF portrait = isPad() ? QSizeF(768, 1024) : QSizeF(375, 667);
    return isLandscape() ? portrait.transposed() : portrait;
}

double Device::scale() { return gScale; }
// Zero, negative and NaN scales all become 1.
void Device::setScale(double scale) { gScale = scale > 0 ? scale : 1.0; }

QString Device::identifierForVendor()
{
    static const QString key = QStringLiteral("MZRDeviceIdentifierForVendor");
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QString identifier = defaults.stringForKey(key);
    // Missing or malformed text parses to the null UUID, so both lead to a new identifier, saved
    // at once so that later launches read the same one.
    if (QUuid::fromString(identifier).isNull()) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        defaults.setObject(key, identifier);
        defaults.save();
    }
    return identifier;
}

} // namespace platform
