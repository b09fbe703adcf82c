#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// Text in runs, each with its own attributes (colour, font, strikethrough). Values are
// whatever the layer that draws them understands; a run without attributes is plain text.
class AttributedString {
public:
    static inline const QString ForegroundColorAttributeName = QStringLiteral("ForegroundColor");
    static inline const QString FontAttributeName = QStringLiteral("Font");
    // The theme's font class of a run, for views that resolve fonts themselves.
    static inline const QString FontClassAttributeName = QStringLiteral("FontClass");
    // An integer: 0 none, 1 a single line.
    static inline const QString StrikethroughStyleAttributeName = QStringLiteral("StrikethroughStyle");
    // Line spacing and shadow, as the views understand them.
    static inline const QString ParagraphStyleAttributeName = QStringLiteral("ParagraphStyle");
    static inline const QString ShadowAttributeName = QStringLiteral("Shadow");
    // A number of points the run is drawn above the baseline (below when negative).
    static inline const QString BaselineOffsetAttributeName = QStringLiteral("BaselineOffset");

    struct Run {
        QString text;
        QVariantMap attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const QVariantMap& attributes = {});

    void append(const QString& text, const QVariantMap& attributes = {});
    void append(const AttributedString& other);

    // Adds (or replaces) attributes within the range; the rest of each run stays.
    void addAttributes(const QVariantMap& attributes, qsizetype start, qsizetype length);

    QString string() const;
    qsizetype length() const;
    const QList<Run>& runs() const { return m_runs; }
    bool isEmpty() const { return m_runs.isEmpty(); }
    // The attributes of the character at `index`; none outside the text. `runEnd`, when
    // given, gets the end of their run (the text's length outside it).
    QVariantMap attributesAtIndex(qsizetype index, qsizetype* runEnd = nullptr) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void mergeEqualRuns();

    QList<Run> m_runs;
};

} // namespace platform
