/*
 * Builds and edits text as a list of runs in which no run is empty and no two neighbours have
 * equal attributes. Everything appended passes through the one overload that keeps this rule,
 * while addAttributes cuts runs at the edges of its range and merges again afterwards. Positions
 * aren't stored: each lookup adds up run lengths from the start, in UTF-16 units.
 */
#include "foundation/AttributedString.h"

#include <algorithm>

namespace platform {

AttributedString::AttributedString(const QString& text, const QVariantMap& attributes) { append(text, attributes); }

void AttributedString::append(const QString& text, const QVariantMap& attributes)
{
    if (text.isEmpty())
        return;
    // Neighbours with equal attributes are one run, as the drawing code expects.
    if (!m_runs.isEmpty() && m_runs.last().attributes == attributes)
        m_runs.last().text += text;
    else
        m_runs.append({text, attributes});
}

void AttributedString::append(const AttributedString& other)
{
    for (const Run& run : other.m_runs)
        append(run.text, run.attributes);
}

QString AttributedString::string() const
{
    QString text;
    for (const Run& run : m_runs)
        text += run.text;
    return text;
}

qsizetype AttributedString::length() const
{
    qsizetype total = 0;
    for (const Run& run : m_runs)
        total += run.text.size();
    return total;
}

QVariantMap AttributedString::attributesAtIndex(qsizetype index, qsizetype* runEnd) const
{
    qsizetype start = 0;
    for (const Run& run : m_runs) {
        // The end is exclusive: with runs of 3 and 2 units, index 3 belongs to the second run,
        // which ends at 5.
        if (index >= start && index < start + run.text.size()) {
            if (runEnd)
                *runEnd = start + run.text.size();
            return run.attributes;
        }
        start += run.text.size();
    }
    if (runEnd)
        *runEnd = start;
    return {};
}

void AttributedString::addAttributes(const QVariantMap& attributes, qsizetype start, qsizetype length)
{
    const qsizetype total = this->length();
    start = std::clamp<qsizetype>(start, 0, total);
    // A negative length counts as zero. A start of -2 has already moved to 0 without shortening
    // the length, so length 5 then covers 0 to 5.
    const qsizetype end = std::clamp<qsizetype>(start + std::max<qsizetype>(0, length), start, total);
    if (start == end || attributes.isEmpty())
        return;
    QList<Run> split;
    qsizetype position = 0;
    for (const Run& run : m_runs) {
        const qsizetype runStart = position;
        const qsizetype runEnd = position + run.text.size();
        position = runEnd;
        // The parts of the run before, inside and after the range.
        const qsizetype from = std::clamp(start, runStart, runEnd);
        // For "Hello" with start 1 and length 3 this gives 1 and 4, so "H", "ell" and "o". A run
        // outside the range gets equal bounds and is copied whole.
        const qsizetype to = std::clamp(end, runStart, runEnd);
        if (from > runStart)
            split.append({run.text.left(from - runStart), run.attributes});
        if (to > from) {
            QVariantMap changed = run.attributes;
            changed.insert(attributes);
            split.append({run.text.mid(from - runStart, to - from), changed});
        }
        if (runEnd > to)
            split.append({run.text.mid(to - runStart), run.attributes});
    }
    m_runs = split;
    // The added attributes may have made a piece equal to its neighbour.
    mergeEqualRuns();
}

void AttributedString::mergeEqualRuns()
{
    // Runs backwards, so a removal shifts only entries already visited.
    for (qsizetype i = m_runs.size() - 1; i > 0; --i) {
        if (m_runs[i].attributes == m_runs[i - 1].attributes) {
            m_runs[i - 1].text += m_runs[i].text;
            m_runs.removeAt(i);
        }
    }
}

} // namespace platform
