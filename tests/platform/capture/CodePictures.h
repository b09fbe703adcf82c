#pragma once

#include <ZXing/BarcodeFormat.h>

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace testsupport {

// A code drawn by the barcode library's writer into `where` of a picture, turned by
// `degrees` about its centre (clockwise on screen when positive).
struct DrawnCode {
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::EAN13;
    std::string text;
    QRect where;
    double degrees = 0;
};

// A white picture of `size` with the codes on it.
QImage codePicture(const QSize& size, const std::vector<DrawnCode>& codes);

} // namespace testsupport
