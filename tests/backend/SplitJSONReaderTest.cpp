/*
 * Holds a reader that parses a large JSON document in parts to the result of the one that parses
 * it in one go: same value, same error, same error offset. A generator builds a tree around one
 * large array, and the tests damage its text by hand and at random and send each variant through
 * the same comparison. The number of parts read is checked separately, since reading the text
 * whole would give the right value too.
 */
#include "MZRJSONReader.h"
#include "MZRSplitJSONReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A tree-shaped answer of about `kilobytes` KiB: a few members around one large array.
QByteArray tree(int kilobytes)
{
    QByteArray text = R"({"bezeichnung":"Shop","navigationsId":"1","subElemente":[)";
    for (int i = 0; text.size() < kilobytes * 1024; ++i) {
        // Each element carries an escaped quote, a two-byte letter and nested brackets and commas,
        // so a cut made at just any comma or bracket would fall inside an element.
        text += (i ? ",\n " : "") + QByteArray(R"({"navigationsId":")") + QByteArray::number(i)
                + R"(","bezeichnung":"Kategorie )" + QByteArray::number(i) + R"( \"ä\"","subElemente":[{"a":[1,2.5,-3e2,true,null]}]})";
    }
    return text + R"(],"kennung":"wurzel"})";
}

// Reads the text both ways: the same value and the same error, whatever the text.
void expectReadAsOne(const QByteArray& text, const std::string& name, int* partsRead = nullptr)
{
    // The whole reading sets the expectation, for broken texts too. An error found in a later part
    // must therefore be reported at its offset in the full text, not in the part.
    QJsonParseError whole;
    const QJsonValue expected = MZRJSONReader::valueWithData(text, &whole);
    QJsonParseError split;
    const QJsonValue value = MZRSplitJSONReader::valueWithData(text, &split, 4, partsRead);
    EXPECT_EQ(value, expected) << name;
    EXPECT_EQ(split.error, whole.error) << name;
    EXPECT_EQ(split.offset, whole.offset) << name;
}

} // namespace

TEST(SplitJSONReader, ReadsWhatReadingTheWholeTextReads)
{
    const QByteArray text = tree(200);
    // The first [{ opens the outer array, the first comma with a line break ends its first
    // element, and the last ] closes the outer array.
    const qsizetype array = text.indexOf("[{");
    const qsizetype secondElement = text.indexOf(",\n ") + 1;
    const qsizetype arrayEnd = text.lastIndexOf("]");
    struct Case {
        const char* name;
        QByteArray text;
        bool split;
    };
    const Case cases[] = {
        {"a tree", text, true},
        {"with a byte order mark and blanks around", "\xEF\xBB\xBF \n" + text + "\n ", true},
        {"a stray comma at the array's end", QByteArray(text).insert(arrayEnd, ","), false},
        {"a stray comma at the array's start", QByteArray(text).insert(array + 1, ","), false},
        {"two commas in a row", QByteArray(text).insert(secondElement, ","), false},
        {"blanks where an element belongs", QByteArray(text).insert(secondElement, QByteArray(40000, ' ') + ","), false},
        {"the array's name twice", QByteArray(text).insert(1, R"("subElemente":[],)"), false},
        {"a name written with an escape", QByteArray(text).insert(1, R"("sub\u0045lemente":[],)"), false},
        {"text after the document", text + "x", false},
        {"cut short", text.left(text.size() - 30), false},
        {"a name whose order is kept", QByteArray(text).insert(1, R"("topTitel":{"b":1,"a":2},)"), false},
        {"an array at the top", "[" + text + "," + text + "]", false},
        {"a small document", tree(10), false},
        {"nested deeper than the parser allows", QByteArray(text).insert(secondElement, QByteArray(1100, '[') + QByteArray(1100, ']') + ","),
         false},
    };
    for (const Case& c : cases) {
        int partsRead = 0;
        expectReadAsOne(c.text, c.name, &partsRead);
        EXPECT_EQ(partsRead > 1, c.split) << c.name;
    }
    // Makes sure the comparisons above were not between two empty values.
    EXPECT_TRUE(MZRSplitJSONReader::valueWithData(text).toObject().value("subElemente").toArray().size() > 100);
}

// Damaged copies of a tree (bytes changed, dropped or added at random places, seeded):
// each reads exactly as the whole text does.
TEST(SplitJSONReader, DamagedTextsReadAsTheWholeTextDoes)
{
    const QByteArray text = tree(70);
    const char alphabet[] = "{}[],:\" \\0a-e.tn";
    // The fixed seed gives the same 300 texts on each run, so a failing round can be repeated.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = text;
        for (int change = 0, changes = random.bounded(1, 4); change < changes; ++change) {
            const qsizetype at = random.bounded(damaged.size());
            // The literal holds a backslash and the digit 0, not a zero byte. The minus one leaves
            // out the terminator, so 16 characters remain to choose from.
            const char c = alphabet[random.bounded(int(sizeof(alphabet) - 1))];
            switch (random.bounded(3)) {
            case 0:
                damaged[at] = c;
                break;
            case 1:
                damaged.remove(at, 1);
                break;
            default:
                damaged.insert(at, c);
            }
        }
        expectReadAsOne(damaged, "round " + std::to_string(round));
    }
}
