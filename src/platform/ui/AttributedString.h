#pragma once

#include "foundation/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"

#include <QMetaType>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QPainter;

namespace platform::ui {

struct ParagraphStyle {
    // Extra space between the lines of a paragraph, in points (not after the last).
    double lineSpacing = 0;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct Shadow {
    QSizeF offset;
    double blurRadius = 0;
    Color color;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// Attributed text is platform::AttributedString, shared with the model; here are the
// attribute values the views understand and the text's measuring with the font engine.
using AttributedString = platform::AttributedString;
using TextAttributes = QVariantMap;
inline const QString& kFontAttributeName = platform::AttributedString::FontAttributeName;                       // Font
inline const QString& kForegroundColorAttributeName = platform::AttributedString::ForegroundColorAttributeName; // Color
inline const QString& kParagraphStyleAttributeName = platform::AttributedString::ParagraphStyleAttributeName;   // ParagraphStyle
inline const QString& kShadowAttributeName = platform::AttributedString::ShadowAttributeName;                   // Shadow
inline const QString& kStrikethroughStyleAttributeName = platform::AttributedString::StrikethroughStyleAttributeName; // 1: single line
inline const QString& kBaselineOffsetAttributeName = platform::AttributedString::BaselineOffsetAttributeName; // points, up

// The size the text takes laid out in lines no wider than maxWidth (0 or less: no
// limit), each side rounded up to whole points. Text without a font is measured in the
// 12-point system font.
QSizeF boundingSize(const AttributedString& text, double maxWidth);

// Draws the text laid out as boundingSize() measures it, its first line at the top of the
// rectangle and wrapped at its width: each run in its font and colour (black when it has
// none), struck through where it says so, raised by its baseline offset.
void drawAttributedString(QPainter& painter, const AttributedString& text, const QRectF& rect);

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::ParagraphStyle)
Q_DECLARE_METATYPE(platform::ui::Shadow)
Q_DECLARE_METATYPE(platform::AttributedString)
