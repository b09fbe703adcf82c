#pragma once

#include "capture/BarcodeResult.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// One code as the camera delivered it: its text and its corners, P0 top left, P1 bottom
// left, P2 bottom right, P3 top right, in the coordinates of the capture (frame pixels of
// a frame of `captureSize`) or, once transformed by the scanner view, in view points.
class MZRMachineReadableCodeObject {
public:
    MZRMachineReadableCodeObject() = default;
    MZRMachineReadableCodeObject(QString stringValue, platform::capture::BarcodeFormat type, QList<QPointF> corners,
                                 QSizeF captureSize)
        : m_stringValue(std::move(stringValue)), m_type(type), m_corners(std::move(corners)), m_captureSize(captureSize)
    {
    }

    // From the reader's order (top left, top right, bottom right, bottom left).
    static MZRMachineReadableCodeObject fromBarcodeResult(const platform::capture::BarcodeResult& result, const QSizeF& frameSize)
    {
        const auto& c = result.corners;
        return MZRMachineReadableCodeObject(result.text, result.format, {c[0], c[3], c[2], c[1]}, frameSize);
    }

    const QString& stringValue() const { return m_stringValue; }
    platform::capture::BarcodeFormat type() const { return m_type; }
    const QList<QPointF>& corners() const { return m_corners; }
    QSizeF captureSize() const { return m_captureSize; }

private:
    QString m_stringValue;
    platform::capture::BarcodeFormat m_type = platform::capture::BarcodeFormat::Other;
    QList<QPointF> m_corners;
    QSizeF m_captureSize;
};
