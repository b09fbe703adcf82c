/*
 * Loads the texts of one language from the app's resources and serves them to the whole process,
 * along with the locale and country names that suit them. bestBundledLanguage picks the language,
 * readTexts loads its file, and parse turns the bytes into a table through Parser. mainBundle
 * takes the reading that mainBundleAhead left in a shared slot, or else reads on the spot, so
 * mainBundleAhead has to come before the first use of mainBundle to help.
 */
#include "foundation/LocalizedStrings.h"

#include "foundation/Log.h"
#include "foundation/MadeAhead.h"
#include "foundation/SharedInstance.h"

#include <QFile>
#include <QStringDecoder>
#include <QLocale>

#include <utility>

namespace platform {

namespace {

const QString kFallbackLanguage = QStringLiteral("de");

QString resourcePath(const QString& language)
{
    return QStringLiteral(":/texts/%1.lproj/Localizable.strings").arg(language);
}

// Walks the text once, with m_pos as its only changing state. At the end peek answers a null
// character, which matches none of those tested for, so callers can compare without a bounds
// check.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    // Entries go into the table as they are read, so a failure leaves the earlier ones there;
    // parse therefore passes a scratch table. An empty text succeeds, and a repeated key keeps its
    // last value.
    bool run(QHash<QString, QString>* table, QString* error)
    {
        while (true) {
            skipBlanksAndComments();
            if (atEnd())
                return true;
            QString key, value;
            if (!token(&key))
                return fail(error, QStringLiteral("expected a key"));
            skipBlanksAndComments();
            if (peek() == u';') { // "key"; stands for "key" = "key";
                ++m_pos;
                table->insert(key, key);
                continue;
            }
            if (peek() != u'=')
                return fail(error, QStringLiteral("expected '=' after \"%1\"").arg(key));
            ++m_pos;
            skipBlanksAndComments();
            if (!token(&value))
                return fail(error, QStringLiteral("expected a value for \"%1\"").arg(key));
            skipBlanksAndComments();
            if (peek() != u';')
                return fail(error, QStringLiteral("expected ';' after \"%1\"").arg(key));
            ++m_pos;
            table->insert(key, value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool startsWith(QStringView text) const { return QStringView(m_text).sliced(m_pos).startsWith(text); }

    bool fail(QString* error, const QString& why) const
    {
        if (error) {
            const int line = int(m_text.left(m_pos).count(u'\n')) + 1;
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        }
        return false;
    }

    void skipBlanksAndComments()
    {
        while (!atEnd()) {
            if (peek().isSpace()) {
                ++m_pos;
            } else if (startsWith(u"/*")) {
                // The search starts behind the opening mark, so its star cannot serve the closing
                // one too. A comment left open takes the rest of the text without an error.
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else if (startsWith(u"//")) {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Leaves m_pos behind the word or closing quote. An empty quoted string is a valid token; an
    // empty word, a missing closing quote or a bad escape is not.
    bool token(QString* out)
    {
        if (peek() != u'"') {
            // An unquoted word of letters, digits and _.-
            const qsizetype start = m_pos;
            while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'_' || peek() == u'.' || peek() == u'-'))
                ++m_pos;
            *out = m_text.mid(start, m_pos - start);
            return m_pos > start;
        }
        ++m_pos;
        QString result;
        while (!atEnd()) {
            // The run up to the next quote or escape goes in at once.
            const qsizetype start = m_pos;
            while (!atEnd() && m_text.at(m_pos) != u'"' && m_text.at(m_pos) != u'\\')
                ++m_pos;
            result += QStringView(m_text).sliced(start, m_pos - start);
            if (atEnd())
                break;
            const QChar c = m_text.at(m_pos++);
            if (c == u'"') {
                *out = result;
                return true;
            }
            if (atEnd())
                return false;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case 'n': result += u'\n'; break;
            case 't': result += u'\t'; break;
            case 'r': result += u'\r'; break;
            case 'U':
            case 'u': {
                bool ok = false;
                // Four hexadecimal digits give one UTF-16 unit: 00e4 is ä. A character beyond 16
                // bits takes two escapes in a row, such as D83D and DE00, whose halves join in the
                // string.
                const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok)
                    return false;
                m_pos += 4;
                result += QChar(char16_t(code));
                break;
            }
            default: result += e; break; // \" \\ \'
            }
        }
        return false;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

bool LocalizedStrings::parse(const QByteArray& text, QHash<QString, QString>* table, QString* error)
{
    // UTF-8, or UTF-16 in the order its byte order mark says.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(text);
    // Without a mark, or with that of another encoding, the text counts as UTF-8. The decoder
    // drops the mark itself, which Parser would otherwise refuse as a key.
    const bool utf16 = marked == QStringConverter::Utf16LE || marked == QStringConverter::Utf16BE;
    QStringDecoder decoder(utf16 ? *marked : QStringConverter::Utf8);
    const QString decoded = decoder.decode(text);
    QHash<QString, QString> parsed;
    if (!Parser(decoded).run(&parsed, error))
        return false;
    *table = std::move(parsed);
    return true;
}

QString LocalizedStrings::bestBundledLanguage()
{
    for (const QString& tag : QLocale().uiLanguages()) {
        // Only the language part counts, so de-AT asks for the texts of de. The first language in
        // the user's order that has a file wins.
        const QString language = tag.section(u'-', 0, 0).toLower();
        if (QFile::exists(resourcePath(language)))
            return language;
    }
    return kFallbackLanguage;
}

namespace {

// The texts, and what to log about them: a worker reads them, the main thread logs.
struct TextsRead {
    std::shared_ptr<LocalizedStrings> strings;
    QString damage;
};

// The strings pointer is set in every case. A file that does not open gives an empty table and no
// language; a damaged one gives an empty table, its language and the damage to log.
TextsRead readTexts(const QString& language)
{
    const QString chosen = language.isEmpty() ? LocalizedStrings::bestBundledLanguage() : language;
    QFile file(resourcePath(chosen));
    QHash<QString, QString> table;
    TextsRead read;
    QString found;
    if (file.open(QIODevice::ReadOnly)) {
        found = chosen;
        QString error;
        if (!LocalizedStrings::parse(file.readAll(), &table, &error))
            read.damage = QStringLiteral("Texts of %1 are damaged: %2").arg(chosen, error);
    }
    read.strings = std::make_shared<LocalizedStrings>(std::move(table), std::move(found));
    return read;
}

void logDamage(const TextsRead& read)
{
    if (!read.damage.isEmpty())
        MZR_LOG_ERROR(read.damage);
}

// Filled by mainBundleAhead and emptied by mainBundle, so a reading is used once; null when none
// waits. There is no lock, so both belong on the same thread.
std::shared_ptr<MadeAheadValue<TextsRead>>& mainBundleAheadSlot()
{
    static std::shared_ptr<MadeAheadValue<TextsRead>> ahead;
    return ahead;
}

} // namespace

std::shared_ptr<LocalizedStrings> LocalizedStrings::fromResources(const QString& language)
{
    TextsRead read = readTexts(language);
    logDamage(read);
    return read.strings;
}

LocalizedStrings& LocalizedStrings::mainBundle()
{
    return SharedInstance<LocalizedStrings>::get([] {
        if (const auto ahead = std::exchange(mainBundleAheadSlot(), nullptr)) {
            TextsRead read = ahead->take();
            logDamage(read);
            return read.strings;
        }
        return fromResources();
    });
}

// Only prepares the reading; the caller starts it. Since the language is passed by name, readTexts
// does not consult the locale on the worker. A second call replaces a reading still waiting.
std::shared_ptr<MadeAhead> LocalizedStrings::mainBundleAhead()
{
    // The language is chosen here: the locale stays with this thread.
    mainBundleAheadSlot() = std::make_shared<MadeAheadValue<TextsRead>>(
        [language = bestBundledLanguage()] { return readTexts(language); });
    return mainBundleAheadSlot();
}

std::shared_ptr<LocalizedStrings> LocalizedStrings::setMainBundle(std::shared_ptr<LocalizedStrings> strings)
{
    return SharedInstance<LocalizedStrings>::replace(std::move(strings));
}

QString LocalizedStrings::localizedString(const QString& key, const QString& value) const
{
    // A key present with an empty text gives that empty text; the fallback is for absent keys
    // alone.
    auto found = m_table.constFind(key);
    if (found != m_table.cend())
        return *found;
    return value.isEmpty() ? key : value;
}

QString localizedString(const QString& key, const QString& value)
{
    return LocalizedStrings::mainBundle().localizedString(key, value);
}

QString appLanguage()
{
    const QString language = LocalizedStrings::mainBundle().language();
    // Texts set in code (tests) name no language: the bundled choice stands in.
    return language.isEmpty() ? LocalizedStrings::bestBundledLanguage() : language;
}

QLocale appLocale()
{
    const QLocale machine;
    const QString language = appLanguage();
    // Compared without the country: with German texts a de_AT machine keeps its Austrian formats,
    // while an en_US one gets the default locale for German.
    if (machine.language() == QLocale::codeToLanguage(language))
        return machine;
    return QLocale(language);
}

QString countryName(const QString& countryCode, const QString& language)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(countryCode);
    if (territory == QLocale::AnyTerritory)
        return {};
    // Qt names a country in another language only through a locale of that language in
    // that country; without one it knows the English name alone.
    const QLocale::Language spoken = QLocale::codeToLanguage(language);
    // QLocale substitutes another locale for a pair it has no data for, so both parts are compared
    // afterwards. German with FR comes back with a different territory, and the answer is the
    // English name France.
    const QLocale local(spoken, territory);
    if (spoken != QLocale::AnyLanguage && local.language() == spoken && local.territory() == territory)
        return local.nativeTerritoryName();
    return QLocale::territoryToString(territory);
}

} // namespace platform
