#pragma once

#include "ui/Color.h"
#include "ui/Font.h"

#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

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

// The look of a run of text, by attribute name (the names the model's attributed
// texts use as well).
using TextAttributes = QVariantMap;
inline const QString kFontAttributeName = QStringLiteral("Font");                       // Font
inline const QString kForegroundColorAttributeName = QStringLiteral("ForegroundColor"); // Color
inline const QString kParagraphStyleAttributeName = QStringLiteral("ParagraphStyle");   // ParagraphStyle
inline const QString kShadowAttributeName = QStringLiteral("Shadow");                   // Shadow
inline const QString kStrikethroughStyleAttributeName = QStringLiteral("StrikethroughStyle"); // int, 1 single line

// Text whose runs carry their own attributes.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    QString string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The attributes at a position; `runEnd`, when given, gets the end of their run.
    TextAttributes attributesAtIndex(qsizetype index, qsizetype* runEnd = nullptr) const;
    // Adds (or replaces) the attributes within the range; the rest of each run stays.
    void addAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length);
    void append(const AttributedString& other);

    // The size the text takes laid out in lines no wider than maxWidth (0 or less:
    // no limit), each side rounded up to whole points. Text without a font is
    // measured in the 12-point system font.
    QSizeF boundingSize(double maxWidth) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    struct Run {
        qsizetype length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    // Splits the run holding `index` so that a run starts there.
    void splitAt(qsizetype index);
    void mergeEqualRuns();
    double lineHeight(qsizetype start, qsizetype end) const;

    QString m_text;
    QList<Run> m_runs;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::ParagraphStyle)
Q_DECLARE_METATYPE(platform::ui::Shadow)
Q_DECLARE_METATYPE(platform::ui::AttributedString)
