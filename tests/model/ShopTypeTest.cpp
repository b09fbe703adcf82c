/*
 * Checks the mapping between text and MZRShopType in both directions. A table feeds current
 * identifiers, older shop names and near misses to the lookup. The second test goes from type to
 * text and back, and calls the old-name lookup by itself to show where it differs from the full
 * one.
 */
#include "MZRShopType.h"

#include <gtest/gtest.h>

TEST(ShopType, IdentifiersAndOldNames)
{
    const struct {
        QString text;
        MZRShopType expected;
    } cases[] = {
        {"books", MZRShopTypeBooks},
        {"Books", MZRShopTypeNone}, // identifiers are case-sensitive and "books" is no old name
        {"audioBookDownloads", MZRShopTypeAudioBookDownloads},
        {"audiobookdownloads", MZRShopTypeNone},
        {"ebooks", MZRShopTypeEBooks},
        {"Ebooks", MZRShopTypeEBooks},
        {"EBOOK", MZRShopTypeEBooks},
        {"Buch", MZRShopTypeBooks},
        {"Schulbuch", MZRShopTypeBooks},
        {QStringLiteral("B\u00fccher"), MZRShopTypeBooks},
        {"DVD", MZRShopTypeMovies},
        {"Blu-Ray", MZRShopTypeMovies},
        {"Spezial", MZRShopTypeToys},
        {"Musik", MZRShopTypeMusic},
        {QStringLiteral("H\u00d6RBUCH"), MZRShopTypeAudioBooks},
        {QStringLiteral("H\u00f6rbuch-Download"), MZRShopTypeAudioBookDownloads},
        {QStringLiteral("Ho\u0308rbuch"), MZRShopTypeNone}, // a decomposed umlaut is another text
        {" buch", MZRShopTypeNone},
        {"", MZRShopTypeNone},
        {QString(), MZRShopTypeNone},
    };
    // All rows share one assertion, so the streamed text tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(MZRShopTypeFromString(c.text), c.expected) << c.text.toStdString();
}

TEST(ShopType, IdentifierTexts)
{
    EXPECT_TRUE(NSStringFromMZRShopType(MZRShopTypeNone).isNull());
    EXPECT_TRUE(NSStringFromMZRShopType(MZRShopType(10)).isNull());
    EXPECT_EQ(NSStringFromMZRShopType(MZRShopTypeAudioBookDownloads), "audioBookDownloads");
    // Each value from 1 to 9 must have a text that leads back to it. A new type with value 10
    // would need this bound and the null check above changed.
    for (quint64 value = 1; value <= 9; ++value)
        EXPECT_EQ(MZRShopTypeFromString(NSStringFromMZRShopType(MZRShopType(value))), MZRShopType(value));
    // An old name is not kept: "Buch" becomes the books type, whose text is "books".
    EXPECT_EQ(NSStringFromMZRShopType(MZRShopTypeFromString("Buch")), "books");
    EXPECT_EQ(MZRShopTypeFromString_old("ebooks"), MZRShopTypeEBooks);
    EXPECT_EQ(MZRShopTypeFromString_old("movies"), MZRShopTypeNone);
}
