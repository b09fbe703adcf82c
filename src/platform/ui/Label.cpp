#include "ui/Label.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace platform::ui {

namespace {

// Wider than any screen, for measuring without a width limit.
constexpr double kUnlimitedWidth = 1.0e7;

QString withoutTrailingBreaks(QString text)
{
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
        text.chop(1);
    return text;
}

Qt::TextElideMode elideMode(Label::LineBreakMode mode)
{
    switch (mode) {
    case Label::LineBreakMode::TruncateHead:
        return Qt::ElideLeft;
    case Label::LineBreakMode::TruncateMiddle:
        return Qt::ElideMiddle;
    default:
        return Qt::ElideRight;
    }
}

// What a text's layout depends on.
struct LayoutKey {
    QString text;
    QFont font;
    double width = 0;
    int numberOfLines = 0;
    Label::LineBreakMode mode = Label::LineBreakMode::WordWrap;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool operator==(const LayoutKey& other) const = default;
};

size_t qHash(const LayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.numberOfLines, int(key.mode), int(key.direction));
}

} // namespace

// Rows of a list show the same few texts at the same widths again and again (a reused
// row, the way back, prices and formats), and a row measures its texts before it draws
// them: shaping is the dear part, so layouts are kept while their text, font and width
// are the same. Two generations of at most kGeneration each; a hit in the older one
// moves to the newer, so what is in use stays. Long texts (a review) are not kept: their
// glyphs would hold much memory, and their labels keep their own layout anyway.
class Label::LayoutCache {
public:
    static constexpr qsizetype kGeneration = 256;
    static constexpr qsizetype kLongestText = 200;

    static LayoutCache& shared()
    {
        static LayoutCache* cache = [] {
            auto* made = new LayoutCache;
            // Other fonts installed: the same font may resolve to other glyphs.
            if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [made] { made->clear(); });
            return made;
        }();
        return *cache;
    }

    const Layout* find(const LayoutKey& key)
    {
        if (const auto found = m_newer.constFind(key); found != m_newer.constEnd())
            return &*found;
        const auto older = m_older.find(key);
        if (older == m_older.end())
            return nullptr;
        const Layout* moved = &*insert(key, std::move(*older));
        m_older.remove(key);
        return moved;
    }

    QHash<LayoutKey, Layout>::const_iterator insert(const LayoutKey& key, Layout layout)
    {
        if (m_newer.size() >= kGeneration) {
            m_older = std::move(m_newer);
            m_newer = {};
        }
        return m_newer.insert(key, std::move(layout));
    }

    void clear()
    {
        m_newer.clear();
        m_older.clear();
    }

private:
    QHash<LayoutKey, Layout> m_newer;
    QHash<LayoutKey, Layout> m_older;
};

Label::Label(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(17))
{
    setUserInteractionEnabled(false);
}

QSizeF Label::Layout::size() const
{
    double width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return QSizeF(std::ceil(width), std::ceil(lineHeight * lines.size()));
}

Label::Layout Label::layoutText(const QString& text, const QFont& qfont, double maxWidth, int numberOfLines,
                                LineBreakMode mode)
{
    if (text.size() > LayoutCache::kLongestText)
        return shapeText(text, qfont, maxWidth, numberOfLines, mode);
    const LayoutKey key{text, qfont, maxWidth > 0 ? maxWidth : kUnlimitedWidth, numberOfLines, mode,
                        QGuiApplication::layoutDirection()};
    LayoutCache& cache = LayoutCache::shared();
    if (const Layout* known = cache.find(key))
        return *known;
    Layout made = shapeText(text, qfont, maxWidth, numberOfLines, mode);
    cache.insert(key, made);
    return made;
}

Label::Layout Label::shapeText(const QString& text, const QFont& qfont, double maxWidth, int numberOfLines,
                               LineBreakMode mode)
{
    const QFontMetricsF metrics(qfont);
    Layout result;
    result.lineHeight = metrics.lineSpacing();
    result.ascent = metrics.ascent();
    if (text.isEmpty())
        return result;

    const double width = maxWidth > 0 ? maxWidth : kUnlimitedWidth;
    QString laid = text;
    laid.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);

    result.shaped = std::make_shared<QTextLayout>(laid, qfont);
    QTextLayout& layout = *result.shaped;
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Lines start at the left; drawRect places them. The direction is the one a painter
    // would give the text.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    // Keeps the shaped glyphs for drawing.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(line);
        // One line past the limit tells that the text goes on.
        if (numberOfLines > 0 && lines.size() > numberOfLines)
            break;
    }
    layout.endLayout();

    const bool overflows = numberOfLines > 0 && lines.size() > numberOfLines;
    result.overflows = overflows;
    // The line breaker counts what the last glyph reaches past its advance; spaces and
    // breaks at the end, or a glyph of two code units, are left to a new layout.
    const QChar end = laid.back();
    if (lines.size() == 1 && !overflows && !end.isSpace() && !end.isSurrogate() && !laid.contains(QChar::LineSeparator))
        result.oneLineReach = lines.front().naturalTextWidth() + std::max(0.0, -metrics.rightBearing(end)) + 1.0 / 64;
    const qsizetype kept = overflows ? numberOfLines : lines.size();
    for (qsizetype i = 0; i < kept; ++i) {
        const QTextLine& line = lines.at(i);
        result.lines.append({withoutTrailingBreaks(laid.mid(line.textStart(), line.textLength())),
                             line.naturalTextWidth(), int(i)});
    }
    if (!overflows)
        return result;

    // The last line shows the rest of the text the way the mode says.
    Line& last = result.lines.back();
    const QString rest = laid.mid(lines.at(kept - 1).textStart());
    switch (mode) {
    case LineBreakMode::WordWrap:
    case LineBreakMode::CharWrap:
        break;
    case LineBreakMode::Clip:
        last.text = withoutTrailingBreaks(rest.section(QChar::LineSeparator, 0, 0));
        last.width = metrics.horizontalAdvance(last.text);
        result.runsPastWidth = last.width > width;
        last.width = std::min(width, last.width);
        last.shapedLine = -1;
        break;
    case LineBreakMode::TruncateHead:
    case LineBreakMode::TruncateTail:
    case LineBreakMode::TruncateMiddle: {
        QString flat = rest;
        flat.replace(QChar::LineSeparator, QLatin1Char(' '));
        last.text = metrics.elidedText(flat.simplified(), elideMode(mode), width);
        last.width = metrics.horizontalAdvance(last.text);
        last.shapedLine = -1;
        break;
    }
    }
    return result;
}

QSizeF Label::textSize(const QString& text, const Font& font, double maxWidth, int numberOfLines, LineBreakMode mode)
{
    return layoutText(text, font.toQFont(), maxWidth, numberOfLines, mode).size();
}

QSizeF Label::wrappedTextSize(double maxWidth) const
{
    const double width = maxWidth > 0 ? maxWidth : 0;
    const Layout& own = layoutForWidth(width);
    // Lines that hold the whole text break as word wrapping breaks it, but for characters
    // wrapped over several lines.
    if (!own.overflows && (own.lines.size() <= 1 || m_lineBreakMode != LineBreakMode::CharWrap))
        return own.size();
    return textSize(m_text, m_font, width, 0, LineBreakMode::WordWrap);
}

const Label::Layout& Label::layoutForWidth(double width) const
{
    if (width == m_layoutWidth)
        return m_layout;
    // One line that holds the whole text is the same line at any width it fits in.
    const bool fits = m_layoutWidth >= 0 && m_layout.oneLineReach > 0
                      && (width <= 0 || width >= m_layout.oneLineReach);
    if (!fits)
        m_layout = layoutText(m_text, qfont(), width, m_numberOfLines, m_lineBreakMode);
    m_layoutWidth = width;
    return m_layout;
}

const QFont& Label::qfont() const
{
    if (!m_qfont)
        m_qfont = m_font.toQFont();
    return *m_qfont;
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    return layoutForWidth(size.width() > 0 ? size.width() : 0).size();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSizeToFitWidth = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = std::clamp(factor, 0.0, 1.0);
    update();
}

double Label::fontScaleForWidth(double width) const
{
    if (!m_adjustsFontSizeToFitWidth || m_numberOfLines != 1 || width <= 0 || m_text.isEmpty())
        return 1;
    const double natural = textSize(m_text, m_font, 0, 1, m_lineBreakMode).width();
    if (natural <= width)
        return 1;
    return std::max(m_minimumScaleFactor, width / natural);
}

void Label::drawRect(QPainter& painter, const QRectF&)
{
    QRectF area = bounds();
    if (const double scale = fontScaleForWidth(area.width()); scale < 1) {
        // The whole text drawn smaller about the label's left middle, laid out in the
        // width that holds it at that scale.
        painter.translate(area.left(), area.center().y());
        painter.scale(scale, scale);
        area = QRectF(0, -area.height() / (2 * scale), area.width() / scale, area.height() / scale);
    }
    const Layout& layout = layoutForWidth(area.width());
    if (layout.lines.isEmpty())
        return;
    const Color color = m_highlighted && m_highlightedTextColor.isValid() ? m_highlightedTextColor : m_textColor;
    // Clip, pen and font are left set: the view's painting restores or ends the painter after
    // drawRect(), and a subclass draws with it only before calling here.
    // Text that fits needs no clip of its own: the label's rect clips it, unless the label
    // itself is turned. A clip under a turned painter is a path, and costly; a turned
    // superview leaves its labels to this clip (drawsWithinBounds).
    const QSizeF textSize = layout.size();
    if (layout.runsPastWidth || textSize.width() > area.width() || textSize.height() > area.height()
        || rotation() != 0)
        painter.setClipRect(area);
    painter.setPen(color.toQColor());

    TextAlignment alignment = m_alignment;
    if (alignment == TextAlignment::Natural)
        alignment = m_text.isRightToLeft() ? TextAlignment::Right : TextAlignment::Left;
    double y = area.top() + (area.height() - layout.lineHeight * layout.lines.size()) / 2;
    bool fontSet = false;
    for (const Line& line : layout.lines) {
        double x = area.left();
        if (alignment == TextAlignment::Center)
            x += (area.width() - line.width) / 2;
        else if (alignment == TextAlignment::Right)
            x += area.width() - line.width;
        if (line.shapedLine >= 0) {
            // The baseline lies where the font's ascent puts it, whatever the line's own.
            const QTextLine shaped = layout.shaped->lineAt(line.shapedLine);
            shaped.draw(&painter, QPointF(x, y + layout.ascent - shaped.ascent()));
        } else {
            if (!fontSet) {
                painter.setFont(qfont());
                fontSet = true;
            }
            painter.drawText(QPointF(x, y + layout.ascent), line.text);
        }
        y += layout.lineHeight;
    }
}

bool Label::drawsWithinBounds() const { return typeid(*this) == typeid(Label); }

void Label::textChanged()
{
    m_layoutWidth = -1;
    update();
}

void Label::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
}

void Label::setFont(const Font& font)
{
    noteExplicitlySet(kFontKey);
    const Font wanted = font.isNull() ? Font::systemFontOfSize(17) : font;
    // Rows set their fonts again each time they are filled.
    if (wanted == m_font)
        return;
    m_font = wanted;
    m_qfont.reset();
    textChanged();
}

void Label::setTextColor(const Color& color)
{
    noteExplicitlySet(kTextColorKey);
    m_textColor = color.isValid() ? color : Color::blackColor();
    update();
}

void Label::setHighlightedTextColor(const Color& color)
{
    noteExplicitlySet(kHighlightedTextColorKey);
    m_highlightedTextColor = color;
    update();
}

void Label::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void Label::setNumberOfLines(int lines)
{
    if (std::max(0, lines) == m_numberOfLines)
        return;
    m_numberOfLines = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == m_lineBreakMode)
        return;
    m_lineBreakMode = mode;
    textChanged();
}

bool Label::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == kFontKey) {
        setFont(value.value<Font>());
        return true;
    }
    if (key == kTextColorKey) {
        setTextColor(Color::fromVariant(value));
        return true;
    }
    if (key == kHighlightedTextColorKey) {
        setHighlightedTextColor(Color::fromVariant(value));
        return true;
    }
    return View::applyAppearanceValue(key, value);
}

} // namespace platform::ui
