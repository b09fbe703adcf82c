/*
 * Tests reading .strings tables, looking up texts with their fallbacks, and choosing the language
 * and main bundle the app uses. Parsing is tried on text built here, while other tests load the
 * bundled German and English files. The main bundle and Qt's default locale are shared by the
 * whole process, so a test that changes them saves the old value first and puts it back at the
 * end. Setting the main bundle to null makes the next use choose one afresh.
 */
#include "foundation/LocalizedStrings.h"

#include "foundation/MadeAhead.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

using platform::LocalizedStrings;

TEST(LocalizedStrings, ParsesCommentsEscapesAndUnquotedKeys)
{
    // The literal is raw, so the parser sees the backslashes themselves and has to resolve \", \n
    // and \U00e4. The last entry has a semicolon and an equals sign inside quotes, where they must
    // not end the key or the value.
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

TEST(LocalizedStrings, AFileReadsTheSameInEachEncodingItMayComeIn)
{
    // The doubled backslash leaves an escape for the parser to resolve, while the single ones are
    // real line breaks. The two letters beyond ASCII make a wrong byte order visible: U+20AC is
    // stored as AC 20 with the little end first and as 20 AC with the big end first.
    const QString text = QStringLiteral("/* Zeichen */\n\"a\" = \"b\\n\";\n\"umlaut\" = \"\u00e4 \u20ac\";\n");
    // Both byte arrays begin with the byte order mark, which is what tells the two UTF-16 forms
    // apart.
    QByteArray littleEndian("\xff\xfe", 2);
    QByteArray bigEndian("\xfe\xff", 2);
    for (const QChar c : text) {
        littleEndian.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + text.toUtf8()},
        {"UTF-16, little end first", littleEndian},
        {"UTF-16, big end first", bigEndian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QHash<QString, QString> table;
        QString error;
        ASSERT_TRUE(LocalizedStrings::parse(c.bytes, &table, &error)) << error.toStdString();
        EXPECT_EQ(table, (QHash<QString, QString>{{"a", "b\n"}, {"umlaut", QStringLiteral("\u00e4 \u20ac")}}));
    }
}

TEST(LocalizedStrings, BrokenFilesAreRefusedWithTheLine)
{
    // In turn: no closing semicolon, no equals sign, a quote left open, and no key.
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
    // An unknown language gives an empty table and not a null pointer, so callers may use the
    // result directly.
    EXPECT_EQ(LocalizedStrings::fromResources("xx")->count(), 0);
}

// Texts come from several hands: a key written twice keeps only one of its texts, and a key
// one language lacks shows as its bare key.
TEST(LocalizedStrings, BundledLanguagesDefineTheSameKeysEachOnce)
{
    QMap<QString, QSet<QString>> keysOf;
    for (const char* language : {"de", "en"}) {
        // Reads the file's text instead of the parsed table, because a hash keeps one entry per
        // key and would hide a key written twice.
        QFile file(QStringLiteral(":/texts/%1.lproj/Localizable.strings").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
        static const QRegularExpression keyAtLineStart(QStringLiteral("^\"([^\"]+)\"\\s*="),
                                                        QRegularExpression::MultilineOption);
        QSet<QString>& keys = keysOf[language];
        for (const QRegularExpressionMatch& match : keyAtLineStart.globalMatch(QString::fromUtf8(file.readAll()))) {
            EXPECT_FALSE(keys.contains(match.captured(1))) << language << ": " << match.captured(1).toStdString();
            keys.insert(match.captured(1));
        }
        // Guards the comparisons below: if the pattern matched nothing, both sets would be empty
        // and would count as equal.
        EXPECT_GT(keys.size(), 100) << language;
    }
    // Subtracting in both directions names the missing keys in the failure message and catches a
    // gap on either side.
    EXPECT_EQ(keysOf.value("de") - keysOf.value("en"), QSet<QString>());
    EXPECT_EQ(keysOf.value("en") - keysOf.value("de"), QSet<QString>());
}

// The main bundle read ahead is the one its first use would read; one set before that use
// stays, as tests rely on.
TEST(LocalizedStrings, TheMainBundleReadAheadIsTheBundledOneUnlessOneWasSetBefore)
{
    const auto previous = LocalizedStrings::setMainBundle(nullptr);
    for (const bool setBefore : {false, true}) {
        SCOPED_TRACE(setBefore ? "set before" : "read ahead");
        LocalizedStrings::setMainBundle(nullptr);
        platform::MadeAhead::startInTurn({LocalizedStrings::mainBundleAhead()});
        // The job must be finished before the bundle is set or used. Otherwise the result would
        // depend on which thread came first, and the test would not show that a set bundle wins
        // over one already read.
        QThreadPool::globalInstance()->waitForDone();
        if (setBefore)
            LocalizedStrings::setMainBundle(std::make_shared<LocalizedStrings>(QHash<QString, QString>{{"own", "Eigen"}}));
        const LocalizedStrings& main = LocalizedStrings::mainBundle();
        const auto bundled = LocalizedStrings::fromResources();
        EXPECT_EQ(main.count(), setBefore ? 1 : bundled->count());
        // The bundle set here holds only "own", so the bundled key comes back as itself. That
        // shows the two tables are not merged.
        EXPECT_EQ(main.localizedString("generic_no_connection"),
                  setBefore ? "generic_no_connection" : bundled->localizedString("generic_no_connection"));
        EXPECT_EQ(platform::localizedString("own"), setBefore ? "Eigen" : "own");
    }
    LocalizedStrings::setMainBundle(previous);
}

// The app speaks the language of its texts, whatever the machine's locale: one it has texts
// for, else German; a locale such as "C" names no language at all.
TEST(LocalizedStrings, TheAppsLanguageIsThatOfItsTextsOnAnyMachineLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be
    // restored below.
    const QLocale machine;
    const auto previous = LocalizedStrings::setMainBundle(nullptr);
    const struct {
        QLocale locale;
        const char* language;
    } cases[] = {
        {QLocale::c(), "de"},
        {QLocale(QStringLiteral("en_US")), "en"},
        {QLocale(QStringLiteral("de_AT")), "de"},
        {QLocale(QStringLiteral("fr_FR")), "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Cleared after the locale is changed, so that the bundle is chosen under this case's
        // locale and not carried over from the previous one.
        LocalizedStrings::setMainBundle(nullptr);
        EXPECT_EQ(platform::appLanguage(), c.language);
        EXPECT_EQ(LocalizedStrings::mainBundle().language(), c.language) << "the texts shown are in it";
    }
    // Texts made in code name no language: the bundled choice stands in.
    QLocale::setDefault(QLocale::c());
    LocalizedStrings::setMainBundle(std::make_shared<LocalizedStrings>(QHash<QString, QString>{{"own", "Eigen"}}));
    EXPECT_EQ(platform::appLanguage(), "de");
    QLocale::setDefault(machine);
    LocalizedStrings::setMainBundle(previous);
}

TEST(LocalizedStrings, CountriesAreNamedInTheLanguageAsked)
{
    const struct {
        const char* code;
        const char* language;
        QString name;
    } cases[] = {
        {"DE", "de", QStringLiteral("Deutschland")},
        {"AT", "de", QStringLiteral("Österreich")},
        {"CH", "de", QStringLiteral("Schweiz")},
        {"AT", "en", QStringLiteral("Austria")},
        {"DE", "en", QStringLiteral("Germany")},
        // No German is spoken there as Qt knows it: the English name.
        {"FR", "de", QStringLiteral("France")},
        // Codes that name no country.
        {"ZZ", "de", QString()},
        {"", "de", QString()},
    };
    // Comparing a QString with a null one also accepts an empty one, so the last two cases ask
    // only for no name.
    for (const auto& c : cases)
        EXPECT_EQ(platform::countryName(c.code, c.language), c.name) << c.code << " " << c.language;
}
