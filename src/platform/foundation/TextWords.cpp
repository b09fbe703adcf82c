/*
 * Splits text at word boundaries and reports the stretches that hold a letter or digit; counting
 * runs the same walk, so both agree on what a word is.
 */
#include "foundation/TextWords.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace platform {

namespace {

bool holdsLetterOrDigit(QStringView stretch)
{
    // Tested as whole code points: a letter beyond U+FFFF is two surrogates, neither a letter by
    // itself.
    for (const uint c : stretch.toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            return true;
    }
    return false;
}

} // namespace

void enumerateWords(QStringView text, const std::function<void(qsizetype, qsizetype, bool&)>& block)
{
    const QString copy = text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, copy);
    qsizetype start = 0;
    bool stop = false;
    while (!stop) {
        const qsizetype end = finder.toNextBoundary();
        if (end < 0)
            break;
        // In "Hi, you" the boundaries 2, 3, 4 and 7 yield the words (0, 2) and (4, 3).
        if (end > start && holdsLetterOrDigit(text.sliced(start, end - start)))
            block(start, end - start, stop);
        start = end;
    }
}

qsizetype wordCount(QStringView text)
{
    qsizetype count = 0;
    enumerateWords(text, [&count](qsizetype, qsizetype, bool&) { ++count; });
    return count;
}

} // namespace platform
