#include "ui/AttributedString.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::ui {

namespace {

// Wider than any screen, for measuring without a width limit.
constexpr double kUnlimitedWidth = 1.0e7;

Font fontOf(const TextAttributes& attributes)
{
    const Font font = attributes.value(kFontAttributeName).value<Font>();
    return font.isNull() ? Font::systemFontOfSize(12) : font;
}

// The tallest font of the line, measured as a label measures its one font.
double lineHeight(const AttributedString& text, qsizetype start, qsizetype end)
{
    double height = 0;
    qsizetype runStart = 0;
    for (const auto& run : text.runs()) {
        const qsizetype runEnd = runStart + run.text.size();
        if (runEnd > start && runStart < std::max(end, start + 1))
            height = std::max(height, QFontMetricsF(fontOf(run.attributes).toQFont()).lineSpacing());
        runStart = runEnd;
    }
    return height;
}

// The text in lines no wider than maxWidth, each placed below the one before it: the
// tallest font of a line sets its height, the paragraph's spacing comes between lines.
struct LaidText {
    std::unique_ptr<QTextLayout> layout;
    QSizeF size;
};

double baselineOffsetOf(const TextAttributes& attributes)
{
    return attributes.value(kBaselineOffsetAttributeName).toDouble();
}

// Which runs a drawing shows: all of them, or only those raised by one offset, the
// others drawn transparent, so that one layout gives every run the same place.
struct Showing {
    bool all = true;
    double offset = 0;
    bool shows(const TextAttributes& attributes) const { return all || baselineOffsetOf(attributes) == offset; }
};

LaidText layOut(const AttributedString& text, double maxWidth, bool withColours, Showing showing = {})
{
    QString laid = text.string();
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QList<QTextLayout::FormatRange> formats;
    qsizetype start = 0;
    for (const auto& run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(run.text.size());
        range.format.setFont(fontOf(run.attributes).toQFont());
        if (withColours) {
            const Color color = Color::fromVariant(run.attributes.value(kForegroundColorAttributeName));
            range.format.setForeground(!showing.shows(run.attributes) ? QColor(Qt::transparent)
                                       : color.isValid()               ? color.toQColor()
                                                                       : QColor(Qt::black));
            range.format.setFontStrikeOut(run.attributes.value(kStrikethroughStyleAttributeName).toInt() != 0);
        }
        formats.append(range);
        start += run.text.size();
    }

    LaidText result;
    result.layout = std::make_unique<QTextLayout>(laid, fontOf(text.attributesAtIndex(0)).toQFont());
    QTextLayout& layout = *result.layout;
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    double width = 0;
    double height = 0;
    bool first = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth > 0 ? maxWidth : kUnlimitedWidth);
        if (!first)
            height += text.attributesAtIndex(line.textStart())
                          .value(kParagraphStyleAttributeName)
                          .value<ParagraphStyle>()
                          .lineSpacing;
        first = false;
        const double lineTall = lineHeight(text, line.textStart(), line.textStart() + line.textLength());
        line.setPosition(QPointF(0, height));
        width = std::max(width, line.naturalTextWidth());
        height += lineTall;
    }
    layout.endLayout();
    result.size = QSizeF(std::ceil(width), std::ceil(height));
    return result;
}

} // namespace

QSizeF boundingSize(const AttributedString& text, double maxWidth)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    return layOut(text, maxWidth, false).size;
}

void drawAttributedString(QPainter& painter, const AttributedString& text, const QRectF& rect)
{
    if (text.isEmpty())
        return;
    QList<double> offsets;
    for (const auto& run : text.runs()) {
        const double offset = baselineOffsetOf(run.attributes);
        if (!offsets.contains(offset))
            offsets.append(offset);
    }
    painter.save();
    painter.setPen(Qt::black);
    if (offsets.size() == 1 && offsets.first() == 0) {
        layOut(text, rect.width(), true).layout->draw(&painter, rect.topLeft());
    } else {
        // The text engine knows no baseline offset: each offset's runs are drawn from the
        // same layout, moved by their offset.
        for (double offset : offsets)
            layOut(text, rect.width(), true, Showing{false, offset})
                .layout->draw(&painter, rect.topLeft() - QPointF(0, offset));
    }
    painter.restore();
}

} // namespace platform::ui
