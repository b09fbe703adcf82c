/*
 * Checks that Qt strings, byte arrays, URLs and lists appear as readable, escaped text in test
 * output, both when printed directly and within failure messages.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QStringList>

using ::testing::PrintToString;

TEST(QtPrinters, QtValuesPrintAsTheirText)
{
    EXPECT_EQ(PrintToString(QString("Grüße \"A\"\n\\")), "\"Grüße \\\"A\\\"\\n\\\\\"");
    EXPECT_EQ(PrintToString(QString(QChar(0))), "\"\\x00\"");
    EXPECT_EQ(PrintToString(QString()), "\"\"");
    EXPECT_EQ(PrintToString(QByteArray("a\0\xff\"", 4)), "b\"a\\x00\\xFF\\\"\"");
    EXPECT_EQ(PrintToString(QUrl("https://host/a b?q=ä")), "QUrl(\"https://host/a%20b?q=%C3%A4\")");
    EXPECT_EQ(PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }");
}

TEST(QtPrinters, AFailedComparisonShowsBothTexts)
{
    // Passes only if the inner comparison fails and its message contains the given text.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("Grüße"), QString("Gruesse")), "\"Grüße\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("ab"), QByteArray("ac")), "b\"ac\"");
}
