#include "MZRTruncateToWidth.h"

#include "ui/Font.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

const QChar kEllipsis(0x2026);

std::vector<qsizetype> graphemeBoundaries(const QString& text)
{
    std::vector<qsizetype> boundaries;
    boundaries.reserve(static_cast<size_t>(text.size()) + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype position = 0; position >= 0; position = finder.toNextBoundary())
        boundaries.push_back(position);
    return boundaries;
}

} // namespace

qsizetype mzr_graphemeBoundaryAtOrBefore(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == 0 || position == text.size())
        return position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

QString mzr_stringByTruncatingToLength(const QString& text, qsizetype length, qsizetype maxAllowedLength)
{
    if (text.size() <= maxAllowedLength)
        return text;
    return text.left(mzr_graphemeBoundaryAtOrBefore(text, length)) + kEllipsis;
}

QString mzr_stringByTruncatingToWidth(const QString& text, double width, const platform::ui::Font& font)
{
    const QFontMetricsF metrics(font.toQFont());
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    const double room = width - metrics.horizontalAdvance(kEllipsis);

    // Prefix widths grow with their length: the longest prefix that fits is found by
    // halving over the grapheme boundaries, measuring each candidate prefix whole.
    const std::vector<qsizetype> boundaries = graphemeBoundaries(text);
    size_t fits = 0; // boundaries[0] is 0: the empty prefix always fits
    size_t tooLong = boundaries.size() - 1; // the whole text does not fit
    while (tooLong - fits > 1) {
        const size_t middle = fits + (tooLong - fits) / 2;
        if (metrics.horizontalAdvance(QStringView(text).left(boundaries[middle]).toString()) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    // The last character of the fitting prefix gives way to the ellipsis.
    const size_t kept = fits > 0 ? fits - 1 : 0;
    return text.left(boundaries[kept]) + kEllipsis;
}
