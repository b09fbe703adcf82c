#pragma once

#include <QPointF>
#include <QString>

#include <array>

namespace platform::capture {

enum class BarcodeFormat { EAN13, EAN8, UPCE, Other };

// One code of a frame. The corners are in frame pixels, in the reader's order: top left,
// top right, bottom right, bottom left of the code as it reads.
struct BarcodeResult {
    QString text;
    BarcodeFormat format = BarcodeFormat::Other;
    std::array<QPointF, 4> corners;
};

} // namespace platform::capture
