#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>

#include <memory>

namespace platform {

class MadeAhead;

// The texts of one language, read from a Localizable.strings file:
//   /* comment */ "key" = "value";
class LocalizedStrings {
public:
    explicit LocalizedStrings(QHash<QString, QString> table = {}, QString language = {})
        : m_table(std::move(table)), m_language(std::move(language))
    {
    }

    // The bundled texts of the first of the user's languages that the app has
    // (":/texts/<language>.lproj/Localizable.strings"), German when none matches.
    static std::shared_ptr<LocalizedStrings> fromResources(const QString& language = {});
    static QString bestBundledLanguage();

    static LocalizedStrings& mainBundle();
    // The main bundle's reading, to be started (MadeAhead::startInTurn); its first use takes
    // what it read, unless a main bundle was set before.
    static std::shared_ptr<MadeAhead> mainBundleAhead();
    static std::shared_ptr<LocalizedStrings> setMainBundle(std::shared_ptr<LocalizedStrings> strings);

    // False (and `error` set) when the text is not in the strings format.
    static bool parse(const QByteArray& text, QHash<QString, QString>* table, QString* error = nullptr);

    // The translation; for a missing key `value`, or the key itself when `value` is empty.
    QString localizedString(const QString& key, const QString& value = {}) const;
    bool contains(const QString& key) const { return m_table.contains(key); }
    qsizetype count() const { return m_table.size(); }
    // The language tag of bundled texts ("de"); empty for texts made otherwise.
    QString language() const { return m_language; }

private:
    QHash<QString, QString> m_table;
    QString m_language;
};

// The main bundle's translation of `key` (see LocalizedStrings::localizedString).
QString localizedString(const QString& key, const QString& value = {});

// The language the app speaks, as a language tag ("de"): that of the main bundle's texts,
// whatever the machine's locale names. Names the app shows and the language it asks
// servers for follow it, so that they match the texts around them.
QString appLanguage();
// The locale of that language for dates and sorting: a German sentence gets a German date,
// and German names sort as in German, also on a machine whose locale is C or English. A
// machine that speaks the language keeps its country's ways.
QLocale appLocale();

// The name of the country with the ISO 3166 code in the language, as spoken in that
// country where the language is (Austria in German: "Österreich"); elsewhere the English
// name, the only other one at hand. Empty for a code that names no country.
QString countryName(const QString& countryCode, const QString& language);

} // namespace platform
