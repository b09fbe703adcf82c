/*
 * Checks property lists in both directions: values written as XML and read back, documents from
 * elsewhere, and lookups by dotted key path. Reading reports through two channels that must agree,
 * an invalid QVariant for a refused document and an error text that is empty on success, so the
 * tests look at both. The last test reads a file on the thread pool first and checks that the
 * following readFile() of that path uses up the result, after which the disk counts again.
 */
#include "foundation/PropertyList.h"

#include "foundation/MadeAhead.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using platform::PropertyList;

TEST(PropertyList, WriteThenReadKeepsEveryType)
{
    // The integer is -(2^53 + 1), which a double cannot hold, so it would come back changed if it
    // passed through floating point. The data holds a zero byte and needs its explicit length of
    // 3.
    const QVariantMap value{
        {"string", QStringLiteral("Bücher & <Hörbücher>")},
        {"integer", qint64(-9007199254740993LL)},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC)},
        {"data", QByteArray("\x00\x10\xff", 3)},
        {"array", QVariantList{QStringLiteral("a"), QVariantMap{{"inner", qint64(1)}}}},
        {"empty", QVariantMap()},
    };
    QTemporaryDir dir;
    // The folder sub does not exist yet, so writeFile() has to create it for the write to succeed.
    const QString path = dir.filePath("sub/value.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, value));
    QString error;
    const QVariantMap read = PropertyList::readFile(path, &error).toMap();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read.value("string").toString(), value.value("string").toString());
    EXPECT_EQ(read.value("integer").toLongLong(), -9007199254740993LL);
    EXPECT_EQ(read.value("real").toDouble(), 0.1);
    // The type is checked as well as the value, because toBool() would also turn a number or a
    // text into true.
    EXPECT_EQ(read.value("yes").typeId(), QMetaType::Bool);
    EXPECT_TRUE(read.value("yes").toBool());
    EXPECT_FALSE(read.value("no").toBool());
    EXPECT_EQ(read.value("date").toDateTime(), value.value("date").toDateTime());
    EXPECT_EQ(read.value("data").toByteArray(), QByteArray("\x00\x10\xff", 3));
    EXPECT_EQ(read.value("array").toList().value(1).toMap().value("inner").toLongLong(), 1);
    EXPECT_EQ(read.value("empty").typeId(), QMetaType::QVariantMap);
}

TEST(PropertyList, TextReadsBackAsStorableTextGivesIt)
{
    // Characters that XML 1.0 cannot carry each become one U+FFFD: the six characters a, 0x01, b,
    // 0x1d, c, 0 come back as six, three of them replaced. That literal is split so that the b is
    // not read as another digit of the hex escape.
    const struct {
        const char* name;
        QString text;
        QString read;
    } cases[] = {
        {"a carriage return, which a reader would make a line feed", "a\rb\r", "a\rb\r"},
        {"tab and line feed", "a\tb\nc", "a\tb\nc"},
        {"control characters", QString::fromUtf8("a\x01" "b\x1d" "c\0", 6), "a\uFFFDb\uFFFDc\uFFFD"},
        {"U+FFFE", QString(QChar(0xFFFE)), "\uFFFD"},
        {"a surrogate pair", "\U0001F4DA", "\U0001F4DA"},
        {"an unpaired surrogate, on which the document used to break", QString(QChar(0xD800)) + "x", "\uFFFDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyList::storableText(c.text), c.read);
        QString error;
        // The text serves as a key and as a list element, so both places must treat it alike. The
        // element after it shows that reading goes on correctly past the special characters.
        const QVariantMap read
            = PropertyList::read(PropertyList::write(QVariantMap{{c.text, QVariantList{c.text, QStringLiteral("next")}}}), &error).toMap();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(read.keys(), QStringList{c.read});
        EXPECT_EQ(read.value(c.read).toStringList(), QStringList({c.read, QStringLiteral("next")}));
    }
}

TEST(PropertyList, MalformedDocumentsAreRefusedWithAReason)
{
    // Each document breaks one rule: empty input, no plist root, a key without a value, a value
    // without a key, text that does not parse as its element's type, an unknown element, and tags
    // that do not match.
    const QList<QByteArray> cases{
        "",
        "<dict><key>a</key><string>b</string></dict>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>b</string></dict></plist>",
        "<plist><integer>twelve</integer></plist>",
        "<plist><real>1.2.3</real></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>***</data></plist>",
        "<plist><unknown/></plist>",
        "<plist><array><string>unclosed</array></plist>",
    };
    for (const QByteArray& xml : cases) {
        // Declared inside the loop so that a reason left by one document cannot pass for that of
        // the next.
        QString error;
        EXPECT_FALSE(PropertyList::read(xml, &error).isValid()) << xml.constData();
        EXPECT_FALSE(error.isEmpty()) << xml.constData();
    }
}

TEST(PropertyList, BundledConfigurationIsReadable)
{
    QString error;
    // A path starting with ":/" names a Qt resource, so the file must be built into the test
    // program for this to pass.
    const QVariantMap config = PropertyList::readFile(":/MZR-Configuration.plist", &error).toMap();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(config.value("DefaultTabOrder").toList().isEmpty());
}

TEST(PropertyList, KeyPathsDescendOnlyThroughDictionaries)
{
    // The empty key nested in an empty key belongs to the path ".", which splits into two empty
    // steps and so arrives at 7.
    const QVariantMap root{
        {"tabBarMenu", QVariantMap{{"Home", QVariantMap{{"tabBarItemTitle", QStringLiteral("tab.home")}}}}},
        {"list", QVariantList{QVariantMap{{"0", QStringLiteral("in an array")}}}},
        {"text", QStringLiteral("leaf")},
        {"", QVariantMap{{"", qint64(7)}}},
    };
    const struct {
        const char* keyPath;
        QVariant expected;
    } cases[] = {
        {"tabBarMenu.Home.tabBarItemTitle", QStringLiteral("tab.home")},
        {"tabBarMenu.Home", QVariantMap{{"tabBarItemTitle", QStringLiteral("tab.home")}}},
        {"text", QStringLiteral("leaf")},
        {"text.length", QVariant()},              // a leaf has no keys
        {"list.0", QVariant()},                   // arrays are not indexed
        {"tabBarMenu.Shop.title", QVariant()},    // a missing step ends the walk
        {"tabBarMenu.Home.tabBarItemTitle.", QVariant()},
        {".", qint64(7)},                         // empty keys are keys like any other
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropertyList::valueForKeyPath(root, c.keyPath), c.expected) << c.keyPath;
    // A root that is no dictionary gives an invalid value too, even for a path of one step.
    EXPECT_FALSE(PropertyList::valueForKeyPath(QStringLiteral("not a dictionary"), "a").isValid());
}

// Documents a hand-written or generated file may hold: each is read the same whichever
// road the reader takes (plain documents are read by a faster path than the rest).
TEST(PropertyList, DocumentsOfEveryFormReadAsXmlDefinesThem)
{
    const QByteArray doctype = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    // An invalid expected value means that the document must be refused. Among the accepted ones,
    // a repeated key keeps its last value, stray text between dictionary entries is skipped, and
    // both "\r\n" and a lone "\r" become "\n". The byte 0xfc is ü where the document declares
    // ISO-8859-1, and is refused without that declaration because it is not valid UTF-8.
    const struct {
        QByteArray xml;
        QVariant expected;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n<plist version=\"1.0\">\n<dict>\n"
         "\t<!-- a comment -->\n\t<key>a</key>\n\t<string>x</string>\n</dict>\n</plist>\n",
         QVariantMap{{"a", QStringLiteral("x")}}},
        {"<plist><string>  two  spaces\n\tand a tab </string></plist>", QStringLiteral("  two  spaces\n\tand a tab ")},
        {"<plist><string>&lt;b&gt; &amp; &quot;q&quot; &apos;s&apos; ></string></plist>", QStringLiteral("<b> & \"q\" 's' >")},
        {"<plist><string>B\xc3\xbc" "cher</string></plist>", QStringLiteral("B\u00fccher")},
        {"<plist><string>&#65;&#x42;</string></plist>", QStringLiteral("AB")},
        {"<plist><string><![CDATA[<raw> & ]]>text</string></plist>", QStringLiteral("<raw> & text")},
        {"<plist><string>a<!-- inside -->b</string></plist>", QStringLiteral("ab")},
        {"<plist><string>line\r\nend\rx</string></plist>", QStringLiteral("line\nend\nx")},
        {"<plist><array><string/><dict/><array/><true/><false /><integer> 7 </integer></array></plist>",
         QVariantList{QString(), QVariantMap(), QVariantList(), true, false, qint64(7)}},
        {"<plist><dict><key>k</key><string>1</string><key>k</key><string>2</string></dict></plist>",
         QVariantMap{{"k", QStringLiteral("2")}}},
        {"<plist><dict>stray<key>k</key><real>2.5</real></dict></plist>", QVariantMap{{"k", 2.5}}},
        {"<plist><true>ignored</true></plist>", true},
        {"\xef\xbb\xbf<plist><integer>-3</integer></plist>", qint64(-3)},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><plist><string>B\xfc" "cher</string></plist>", QStringLiteral("B\u00fccher")},
        // Refused: what XML itself does not allow.
        {"<?xml nonsense?><plist><true/></plist>", QVariant()},
        {"<?xml version=\"1.4\"?><plist><true/></plist>", QVariant()},
        {"<plist 1a=\"1\"><true/></plist>", QVariant()},
        {"<!DOCTYPE<plist><true/></plist>", QVariant()},
        {"<!DOCTYPE plist PUBLIC \"a{b}\" \"c\"><plist><true/></plist>", QVariant()},
        {"<!DOCTYPE plist SYSTEM \"http://a&b\"><plist><true/></plist>", QVariant()},
        {"<plist><string>B\xfc" "cher</string></plist>", QVariant()},
        {"<plist><string>a ]]> b</string></plist>", QVariant()},
        {"<plist><string>&unknown;</string></plist>", QVariant()},
        {"<plist a=\"1\" a=\"2\"><true/></plist>", QVariant()},
        {"<plist><string>x</strin></plist>", QVariant()},
        {"<plist><!-- a -- b --><true/></plist>", QVariant()},
    };
    for (const auto& c : cases) {
        QString error;
        const QVariant read = PropertyList::read(c.xml, &error);
        EXPECT_EQ(read, c.expected) << c.xml.constData();
        // The error must be empty exactly when a value is expected, which catches a refusal
        // without a reason as well as an accepted document that leaves one.
        EXPECT_EQ(error.isEmpty(), c.expected.isValid()) << c.xml.constData() << ": " << error.toStdString();
    }
}

// A file read ahead gives what reading it then gives, error included, to the next reader
// only: a later one reads the file again.
TEST(PropertyList, AFileReadAheadGivesTheNextReadWhatReadingItGives)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content; // none: no file
    } cases[] = {
        {"good", PropertyList::write(QVariantMap{{"key", "value"}, {"number", 7}})},
        {"damaged", "<plist version=\"1.0\"><dict><key>key</key>"},
        {"missing", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString path = dir.filePath(QString::fromLatin1(each.name));
        // A null content stands for a file that is not there; an empty but non-null one would
        // still create the file.
        if (!each.content.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(each.content);
        }
        QString plainError;
        // This ordinary read comes first and sets the standard: value and error of the read-ahead
        // result are compared with it.
        const QVariant plain = PropertyList::readFile(path, &plainError);

        platform::MadeAhead::startInTurn({PropertyList::readFileAhead(path)});
        // The worker must be done with the file before it is removed below, or the good case would
        // be read ahead as missing.
        QThreadPool::globalInstance()->waitForDone();
        QFile::remove(path); // what was read ahead no longer needs the file
        // Starts with some text so that a successful read has to clear it, rather than merely
        // leave it alone.
        QString aheadError = QStringLiteral("left over");
        EXPECT_EQ(PropertyList::readFile(path, &aheadError), plain);
        EXPECT_EQ(aheadError, plainError);
        EXPECT_EQ(plain.isValid(), QString::fromLatin1(each.name) == "good");

        QString againError;
        // The result made ahead was used up by the read before this one and the file is gone, so
        // even the good case fails now.
        EXPECT_FALSE(PropertyList::readFile(path, &againError).isValid()) << "read again, from the disk";
        EXPECT_FALSE(againError.isEmpty());
    }
}
