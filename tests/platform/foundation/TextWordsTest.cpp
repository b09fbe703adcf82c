/*
 * Checks how text is split into words, by count and by the position and length handed to a
 * callback.
 */
#include "foundation/TextWords.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(TextWords, CountsOnlyStretchesWithALetterOrDigit)
{
    const struct {
        QString text;
        qsizetype words;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"a b, c", 3},
        {"... -- !", 0},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x93\x9A"), 0}, // two emoji
        {QString::fromUtf8("Tolkien \xF0\x9F\x93\x9A 1954"), 2},
        {QString::fromUtf8("Der Hobbit: Hin und zur\xC3\xBC" "ck"), 5},
        {"don't stop", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wordCount(c.text), c.words) << c.text.toStdString();
}

TEST(TextWords, GivesPositionsInUtf16AndStopsWhenAsked)
{
    // The emoji takes two UTF-16 units, so alpha starts at 3. Counted in code points it would
    // start at 2, and mid() would cut out " alph".
    const QString text = QString::fromUtf8("\xF0\x9F\x98\x80 alpha beta gamma");
    QStringList seen;
    platform::enumerateWords(text, [&](qsizetype start, qsizetype length, bool& stop) {
        seen.append(text.mid(start, length));
        // Set at the second word, so gamma is not reported.
        stop = seen.size() == 2;
    });
    EXPECT_EQ(seen, QStringList({"alpha", "beta"}));
}
