#pragma once

#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/View.h"

#include <QFont>
#include <QList>

#include <memory>
#include <optional>

class QTextLayout;

namespace platform::ui {

// Read-only text: one font and colour, wrapped and truncated into its bounds and
// centred vertically in them. Measured with the font engine that paints it, so
// sizeThatFits() is exactly the size the text takes when drawn.
class Label : public View {
    Q_OBJECT

public:
    enum class TextAlignment { Left, Center, Right, Justified, Natural };
    // With several lines, the truncating and clipping modes wrap at words and apply
    // to the last line only.
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    // Appearance keys (Font; Color or QColor).
    static inline const QString kFontKey = QStringLiteral("font");
    static inline const QString kTextColorKey = QStringLiteral("textColor");
    static inline const QString kHighlightedTextColorKey = QStringLiteral("highlightedTextColor");

    explicit Label(const QRectF& frame = QRectF());

    // Virtual, so that a label that shows its text in a form of its own (shortened, or
    // styled in runs) does so also when it is given the text as a plain label.
    virtual QString text() const { return m_text; }
    virtual void setText(const QString& text);
    // The text in runs of their own fonts and colours, for a label that draws one; runs
    // without a font or colour take the label's. Empty for a label that draws plain text.
    virtual AttributedString attributedText() const { return AttributedString(); }
    Font font() const { return m_font; }
    // A null font gives the 17-point system font back.
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    // "No colour" gives the default black back.
    void setTextColor(const Color& color);
    Color highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const Color& color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Justified lines are drawn as left-aligned ones.
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    // A one-line label whose text is wider than it draws the text smaller to fit, down to
    // minimumScaleFactor of its font (below that the text is cut as usual).
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    // The scale the text is drawn at in the given width: 1 unless it shrinks to fit.
    double fontScaleForWidth(double width) const;
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // The text's size within the given width (0 or less: no limit), each side
    // rounded up to whole points; the height is not limited.
    QSizeF sizeThatFits(const QSizeF& size) const override;

    // What sizeThatFits() measures, for any text and font: the size of the text
    // laid out as a label lays it out.
    static QSizeF textSize(const QString& text, const Font& font, double maxWidth, int numberOfLines = 0,
                           LineBreakMode mode = LineBreakMode::WordWrap);
    // textSize() of the label's own text and font, word-wrapped on as many lines as it
    // needs: measured on the text the label has shaped to draw when its own lines at that
    // width hold the whole text.
    QSizeF wrappedTextSize(double maxWidth) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // A label clips text that does not fit by itself; a subclass may draw otherwise.
    bool drawsWithinBounds() const override;
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;

private:
    struct Line {
        QString text;
        double width = 0;
        // The line of the layout's shaped text it shows; -1 for a line made of its own
        // text (a truncated or clipped last line), which is drawn from that text.
        int shapedLine = -1;
    };
    struct Layout {
        QList<Line> lines;
        double lineHeight = 0;
        double ascent = 0;
        // A clipped last line runs past the width it was measured for.
        bool runsPastWidth = false;
        // More lines than the label shows: the last one stands for the rest.
        bool overflows = false;
        // The width that one line holding the whole text needs to stay one line; 0 when
        // the text takes other lines.
        double oneLineReach = 0;
        // The text as it was shaped and broken into lines: drawn as it is, not shaped
        // a second time.
        std::shared_ptr<QTextLayout> shaped;
        QSizeF size() const;
    };
    class LayoutCache;
    static Layout layoutText(const QString& text, const QFont& qfont, double maxWidth, int numberOfLines,
                             LineBreakMode mode);
    static Layout shapeText(const QString& text, const QFont& qfont, double maxWidth, int numberOfLines,
                            LineBreakMode mode);
    const Layout& layoutForWidth(double width) const;
    void textChanged();

    QString m_text;
    Font m_font;
    // Made once per font, when first measured or drawn: a font made afresh looks up its
    // font engine again at each layout.
    const QFont& qfont() const;
    mutable std::optional<QFont> m_qfont;
    Color m_textColor = Color::blackColor();
    Color m_highlightedTextColor;
    bool m_highlighted = false;
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;

    // The last layout, for the width it was made for: drawing and measuring at one
    // width share it.
    mutable double m_layoutWidth = -1;
    mutable Layout m_layout;
};

} // namespace platform::ui
