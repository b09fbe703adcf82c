#include "foundation/LocalizedStrings.h"

#include <gtest/gtest.h>

using platform::LocalizedStrings;

TEST(LocalizedStrings, ParsesCommentsEscapesAndUnquotedKeys)
{
    const QByteArray text = R"(/* A comment
   over lines */
"greeting" = "Hallo \"Welt\"\n";
// a line comment
plain_key = "Wert";
"unicode" = "\U00e4";
"semi;colon" = "a = b; c";
)";
    QHash<QString, QString> table;
    QString error;
    ASSERT_TRUE(LocalizedStrings::parse(text, &table, &error)) << error.toStdString();
    EXPECT_EQ(table.value("greeting"), "Hallo \"Welt\"\n");
    EXPECT_EQ(table.value("plain_key"), "Wert");
    EXPECT_EQ(table.value("unicode"), QString::fromUtf8("ä"));
    EXPECT_EQ(table.value("semi;colon"), "a = b; c");
}

TEST(LocalizedStrings, BrokenFilesAreRefusedWithTheLine)
{
    for (const QByteArray& text : QList<QByteArray>{"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = \"unclosed;", "= \"b\";"}) {
        QHash<QString, QString> table;
        QString error;
        EXPECT_FALSE(LocalizedStrings::parse(text, &table, &error)) << text.constData();
        EXPECT_TRUE(error.startsWith("line ")) << error.toStdString();
    }
}

TEST(LocalizedStrings, MissingKeyAnswersTheDefaultOrElseTheKey)
{
    const LocalizedStrings strings({{"known", "Bekannt"}, {"empty", ""}});
    EXPECT_EQ(strings.localizedString("known"), "Bekannt");
    EXPECT_EQ(strings.localizedString("unknown"), "unknown");
    EXPECT_EQ(strings.localizedString("unknown", ""), "unknown") << "an empty default still answers the key";
    EXPECT_EQ(strings.localizedString("unknown", "Ersatz"), "Ersatz");
    EXPECT_EQ(strings.localizedString("empty", "Ersatz"), "") << "a translation that is empty is still a translation";
}

TEST(LocalizedStrings, BundledLanguagesLoad)
{
    for (const char* language : {"de", "en"}) {
        const auto strings = LocalizedStrings::fromResources(language);
        EXPECT_TRUE(strings->contains("generic_no_connection")) << language;
    }
    EXPECT_EQ(LocalizedStrings::fromResources("xx")->count(), 0);
}
