#pragma once

#include "capture/BarcodeResult.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <algorithm>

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
    // The number an article is looked up by: a UPC-E code's UPC-A (the eight digits of its
    // short form are no EAN-8, and may be another article's), every other code as read.
    QString lookupValue() const
    {
        return m_type == platform::capture::BarcodeFormat::UPCE ? upcAFromUpcE(m_stringValue) : m_stringValue;
    }
    // The twelve digits of the UPC-A that an eight-digit UPC-E (number system 0 or 1, six
    // digits, check digit) stands for; anything else as it is.
    static QString upcAFromUpcE(const QString& upcE)
    {
        const bool form = upcE.size() == 8 && (upcE.at(0) == u'0' || upcE.at(0) == u'1')
                       && std::all_of(upcE.cbegin(), upcE.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!form)
            return upcE;
        const QString d = upcE.mid(1, 6);
        QString middle;
        switch (d.at(5).digitValue()) {
        case 0:
        case 1:
        case 2:
            middle = d.left(2) + d.at(5) + QStringLiteral("0000") + d.mid(2, 3);
            break;
        case 3:
            middle = d.left(3) + QStringLiteral("00000") + d.mid(3, 2);
            break;
        case 4:
            middle = d.left(4) + QStringLiteral("00000") + d.at(4);
            break;
        default:
            middle = d.left(5) + QStringLiteral("0000") + d.at(5);
            break;
        }
        return upcE.at(0) + middle + upcE.at(7);
    }
    platform::capture::BarcodeFormat type() const { return m_type; }
    const QList<QPointF>& corners() const { return m_corners; }
    QSizeF captureSize() const { return m_captureSize; }

private:
    QString m_stringValue;
    platform::capture::BarcodeFormat m_type = platform::capture::BarcodeFormat::Other;
    QList<QPointF> m_corners;
    QSizeF m_captureSize;
};
