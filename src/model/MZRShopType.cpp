/*
 * Converts shop text to MZRShopType values and back through two constant tables. Text is first
 * compared with the identifiers, whose position in their table gives the value, and then falls
 * through to a list of German names that pairs each name with its value. The way back indexes the
 * identifier table directly, so an identifier it returns converts to the same value again. Both
 * tables are built on first use and never change afterwards.
 */
#include "MZRShopType.h"

#include <array>
#include <utility>

const QString MZRShopTypeIdentfierBooks = QStringLiteral("books");
const QString MZRShopTypeIdentfierEBooks = QStringLiteral("ebooks");
const QString MZRShopTypeIdentfierAudioBooks = QStringLiteral("audioBooks");
const QString MZRShopTypeIdentfierAudioBookDownloads = QStringLiteral("audioBookDownloads");
const QString MZRShopTypeIdentfierMovies = QStringLiteral("movies");
const QString MZRShopTypeIdentfierToys = QStringLiteral("toys");
const QString MZRShopTypeIdentfierGames = QStringLiteral("games");
const QString MZRShopTypeIdentfierSoftware = QStringLiteral("software");
const QString MZRShopTypeIdentfierMusic = QStringLiteral("music");

namespace {

// In the order of the values 1 to 9.
const std::array<const QString*, 9>& identifiers()
{
    // Position carries the meaning: slot 0 is value 1 and slot 8 is value 9. A new shop must take
    // the same place here as in the enum, or both directions give the wrong shop.
    static const std::array<const QString*, 9> table{
        &MZRShopTypeIdentfierBooks,      &MZRShopTypeIdentfierEBooks,
        &MZRShopTypeIdentfierAudioBooks, &MZRShopTypeIdentfierAudioBookDownloads,
        &MZRShopTypeIdentfierMovies,     &MZRShopTypeIdentfierToys,
        &MZRShopTypeIdentfierGames,      &MZRShopTypeIdentfierSoftware,
        &MZRShopTypeIdentfierMusic,
    };
    return table;
}

// Searched in this order; the umlauts are precomposed (U+00FC, U+00F6).
const std::array<std::pair<QString, MZRShopType>, 17>& oldNames()
{
    // Names are compared as whole strings, so "hörbuch-downloads" is not caught by the earlier
    // "hörbuch". Entries must be lower case, because the text is lowered before the comparison.
    static const std::array<std::pair<QString, MZRShopType>, 17> table{{
        {QStringLiteral("b\u00fccher"), MZRShopTypeBooks},
        {QStringLiteral("schulbuch"), MZRShopTypeBooks},
        {QStringLiteral("buch"), MZRShopTypeBooks},
        {QStringLiteral("ebooks"), MZRShopTypeEBooks},
        {QStringLiteral("ebook"), MZRShopTypeEBooks},
        {QStringLiteral("h\u00f6rb\u00fccher"), MZRShopTypeAudioBooks},
        {QStringLiteral("h\u00f6rbuch"), MZRShopTypeAudioBooks},
        {QStringLiteral("film"), MZRShopTypeMovies},
        {QStringLiteral("dvd"), MZRShopTypeMovies},
        {QStringLiteral("blu-ray"), MZRShopTypeMovies},
        {QStringLiteral("spielwaren"), MZRShopTypeToys},
        {QStringLiteral("spezial"), MZRShopTypeToys},
        {QStringLiteral("games"), MZRShopTypeGames},
        {QStringLiteral("software"), MZRShopTypeSoftware},
        {QStringLiteral("musik"), MZRShopTypeMusic},
        {QStringLiteral("h\u00f6rbuch-downloads"), MZRShopTypeAudioBookDownloads},
        {QStringLiteral("h\u00f6rbuch-download"), MZRShopTypeAudioBookDownloads},
    }};
    return table;
}

} // namespace

MZRShopType MZRShopTypeFromString(const QString& text)
{
    const auto& table = identifiers();
    // "audioBooks" matches at index 2 and gives 3, MZRShopTypeAudioBooks.
    for (std::size_t index = 0; index < table.size(); ++index)
        if (text == *table[index])
            return MZRShopType(index + 1);
    // "EBOOKS" misses the case-sensitive table but is found here as "ebooks", giving 2.
    return MZRShopTypeFromString_old(text);
}

MZRShopType MZRShopTypeFromString_old(const QString& text)
{
    if (text.isEmpty())
        return MZRShopTypeNone;
    const QString lowered = text.toLower();
    for (const auto& [name, shopType] : oldNames())
        if (lowered == name)
            return shopType;
    return MZRShopTypeNone;
}

QString NSStringFromMZRShopType(MZRShopType shopType)
{
    // The range check keeps the index below valid: 0 minus 1 would wrap around in the unsigned
    // type, and 10 would read past the last slot.
    if (shopType < MZRShopTypeBooks || shopType > MZRShopTypeMusic)
        return {};
    return *identifiers()[shopType - 1];
}
