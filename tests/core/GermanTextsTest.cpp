#include "foundation/LocalizedStrings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Keys whose German wording is fixed from outside the app and kept word for word, whatever
// name or form of address it uses. None at present.
const QSet<QString> kKeysWithFixedWording{};

QHash<QString, QString> texts(const QString& language)
{
    QFile file(QStringLiteral(":/texts/%1.lproj/Localizable.strings").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> table;
    QString error;
    if (!platform::LocalizedStrings::parse(file.readAll(), &table, &error))
        ADD_FAILURE() << error.toStdString();
    return table;
}

QHash<QString, QString> germanTexts() { return texts(QStringLiteral("de")); }

} // namespace

// The tab, the toasts and the list page say "Wunschliste": the article page and the notices
// must not call the same list "Merkzettel". The app addresses the customer as "Sie", as most
// of its texts do; a "du" here and there reads like two apps.
TEST(GermanTexts, OneNameForTheWishListAndOneFormOfAddress)
{
    const QHash<QString, QString> texts = germanTexts();
    ASSERT_GT(texts.size(), 100);

    static const QRegularExpression otherName(QStringLiteral("merkzettel"), QRegularExpression::CaseInsensitiveOption);
    // The pronouns of "du", and the imperatives of that form the texts would use.
    static const QRegularExpression duForm(
        QStringLiteral("\\b(du|dich|dir|dein|deine|deinem|deinen|deiner|deines|prüfe|versuche|erlaube|melde|wähle|"
                       "tippe|merke|öffne|schließe|halte|lege|gib|sieh)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    int sieTexts = 0;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (kKeysWithFixedWording.contains(it.key()))
            continue;
        const QString& text = it.value();
        EXPECT_FALSE(otherName.match(text).hasMatch()) << it.key().toStdString() << ": " << text.toStdString();
        const QRegularExpressionMatch du = duForm.match(text);
        EXPECT_FALSE(du.hasMatch()) << it.key().toStdString() << ": \"" << du.captured().toStdString() << "\" in "
                                    << text.toStdString();
        if (text.contains(QRegularExpression(QStringLiteral("\\b(Sie|Ihr|Ihre|Ihren|Ihrem|Ihrer)\\b"))))
            ++sieTexts;
    }
    EXPECT_EQ(texts.value(QStringLiteral("wishlist_title")), QStringLiteral("Wunschliste"));
    EXPECT_EQ(texts.value(QStringLiteral("article_detail_button_wishlist")), QStringLiteral("Wunschliste"));
    EXPECT_GT(sieTexts, 30);
}

// A key the code names without a text in a language shows as the key itself.
TEST(GermanTexts, EveryKeyTheCodeNamesHasATextInEachLanguage)
{
    static const QRegularExpression named(QStringLiteral("localizedString\\((?:QStringLiteral\\()?\"([A-Za-z0-9_]+)\""));
    QSet<QString> keys;
    QDirIterator sources(QStringLiteral(MZR_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile file(sources.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString code = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : named.globalMatch(code)) {
            // A key's beginning, its end made at run time ("search_option_%1").
            if (!match.captured(1).endsWith(u'_'))
                keys.insert(match.captured(1));
        }
    }
    ASSERT_GT(keys.size(), 100);
    for (const char* language : {"de", "en"}) {
        const QHash<QString, QString> table = texts(QString::fromLatin1(language));
        for (const QString& key : keys)
            EXPECT_TRUE(table.contains(key)) << language << ": " << key.toStdString();
    }
}
