#pragma once

#include "ui/AttributedString.h"
#include "ui/Label.h"

// A label that shows attributed text (fonts, colours, a struck-through run) in place of
// its plain text while it has some; setting plain text drops it.
class MZRAttributedTextLabel : public platform::ui::Label {
    Q_OBJECT

public:
    explicit MZRAttributedTextLabel(const QRectF& frame = QRectF());

    platform::ui::AttributedString attributedText() const override { return m_attributedText; }
    // Also sets the plain text to the attributed text's string.
    void setAttributedText(const platform::ui::AttributedString& text);
    void setText(const QString& text) override;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    // What the text would take in this label on one line, in its font and colour.
    QSizeF sizeForAttributedText(const platform::ui::AttributedString& text) const;
    // Whether the attributed text needs more room than the frame has: wider on one line,
    // or taller when wrapped.
    bool isTruncated() const;
    // The attributed text as drawn: with more lines than the label has room for and a tail
    // truncating line break mode, its last line cut where "…" still fits.
    platform::ui::AttributedString displayedAttributedText() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    platform::ui::AttributedString m_attributedText;
};
