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

} // namespace

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes) : m_text(text)
{
    if (!text.isEmpty())
        m_runs.append({text.size(), attributes});
}

TextAttributes AttributedString::attributesAtIndex(qsizetype index, qsizetype* runEnd) const
{
    qsizetype start = 0;
    for (const Run& run : m_runs) {
        if (index < start + run.length) {
            if (runEnd)
                *runEnd = start + run.length;
            return run.attributes;
        }
        start += run.length;
    }
    if (runEnd)
        *runEnd = m_text.size();
    return {};
}

void AttributedString::splitAt(qsizetype index)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        if (index <= start)
            return;
        const qsizetype end = start + m_runs[i].length;
        if (index < end) {
            m_runs.insert(i + 1, Run{end - index, m_runs[i].attributes});
            m_runs[i].length = index - start;
            return;
        }
        start = end;
    }
}

void AttributedString::mergeEqualRuns()
{
    for (qsizetype i = m_runs.size() - 1; i > 0; --i) {
        if (m_runs[i].attributes == m_runs[i - 1].attributes) {
            m_runs[i - 1].length += m_runs[i].length;
            m_runs.removeAt(i);
        }
    }
}

void AttributedString::addAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype end = std::clamp<qsizetype>(start + std::max<qsizetype>(0, length), start, m_text.size());
    if (start == end || attributes.isEmpty())
        return;
    splitAt(start);
    splitAt(end);
    qsizetype position = 0;
    for (Run& run : m_runs) {
        if (position >= start && position < end)
            run.attributes.insert(attributes);
        position += run.length;
    }
    mergeEqualRuns();
}

void AttributedString::append(const AttributedString& other)
{
    m_text += other.m_text;
    m_runs += other.m_runs;
    mergeEqualRuns();
}

double AttributedString::lineHeight(qsizetype start, qsizetype end) const
{
    // The tallest font of the line, measured as a label measures its one font.
    double height = 0;
    qsizetype runStart = 0;
    for (const Run& run : m_runs) {
        const qsizetype runEnd = runStart + run.length;
        if (runEnd > start && runStart < std::max(end, start + 1))
            height = std::max(height, QFontMetricsF(fontOf(run.attributes).toQFont()).lineSpacing());
        runStart = runEnd;
    }
    return height;
}

QSizeF AttributedString::boundingSize(double maxWidth) const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);

    QString laid = m_text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QList<QTextLayout::FormatRange> formats;
    qsizetype start = 0;
    for (const Run& run : m_runs) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(run.length);
        range.format.setFont(fontOf(run.attributes).toQFont());
        formats.append(range);
        start += run.length;
    }

    QTextLayout layout(laid, fontOf(attributesAtIndex(0)).toQFont());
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
            height += attributesAtIndex(line.textStart())
                          .value(kParagraphStyleAttributeName)
                          .value<ParagraphStyle>()
                          .lineSpacing;
        first = false;
        width = std::max(width, line.naturalTextWidth());
        height += lineHeight(line.textStart(), line.textStart() + line.textLength());
    }
    layout.endLayout();
    return QSizeF(std::ceil(width), std::ceil(height));
}

} // namespace platform::ui
