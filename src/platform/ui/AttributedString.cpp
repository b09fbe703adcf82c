#include "ui/AttributedString.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

} // namespace

QSizeF boundingSize(const AttributedString& text, double maxWidth)
{
    if (text.isEmpty())
        return QSizeF(0, 0);

    QString laid = text.string();
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QList<QTextLayout::FormatRange> formats;
    qsizetype start = 0;
    for (const auto& run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(run.text.size());
        range.format.setFont(fontOf(run.attributes).toQFont());
        formats.append(range);
        start += run.text.size();
    }

    QTextLayout layout(laid, fontOf(text.attributesAtIndex(0)).toQFont());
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
        width = std::max(width, line.naturalTextWidth());
        height += lineHeight(text, line.textStart(), line.textStart() + line.textLength());
    }
    layout.endLayout();
    return QSizeF(std::ceil(width), std::ceil(height));
}

} // namespace platform::ui
