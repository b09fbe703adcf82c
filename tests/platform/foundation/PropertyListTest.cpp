#include "foundation/PropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PropertyList;

TEST(PropertyList, WriteThenReadKeepsEveryType)
{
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
    const QString path = dir.filePath("sub/value.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, value));
    QString error;
    const QVariantMap read = PropertyList::readFile(path, &error).toMap();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read.value("string").toString(), value.value("string").toString());
    EXPECT_EQ(read.value("integer").toLongLong(), -9007199254740993LL);
    EXPECT_EQ(read.value("real").toDouble(), 0.1);
    EXPECT_EQ(read.value("yes").typeId(), QMetaType::Bool);
    EXPECT_TRUE(read.value("yes").toBool());
    EXPECT_FALSE(read.value("no").toBool());
    EXPECT_EQ(read.value("date").toDateTime(), value.value("date").toDateTime());
    EXPECT_EQ(read.value("data").toByteArray(), QByteArray("\x00\x10\xff", 3));
    EXPECT_EQ(read.value("array").toList().value(1).toMap().value("inner").toLongLong(), 1);
    EXPECT_EQ(read.value("empty").typeId(), QMetaType::QVariantMap);
}

TEST(PropertyList, MalformedDocumentsAreRefusedWithAReason)
{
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
        QString error;
        EXPECT_FALSE(PropertyList::read(xml, &error).isValid()) << xml.constData();
        EXPECT_FALSE(error.isEmpty()) << xml.constData();
    }
}

TEST(PropertyList, BundledConfigurationIsReadable)
{
    QString error;
    const QVariantMap config = PropertyList::readFile(":/MZR-Configuration.plist", &error).toMap();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(config.value("DefaultTabOrder").toList().isEmpty());
}

TEST(PropertyList, KeyPathsDescendOnlyThroughDictionaries)
{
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
    EXPECT_FALSE(PropertyList::valueForKeyPath(QStringLiteral("not a dictionary"), "a").isValid());
}
