/*
 * Checks what an article keeps when it is archived and read again, and how it is identified and
 * shown. The archive tests look at both sides: archivedKeys opens the written bytes to see which
 * keys are there, while roundTrip reads them back into a new article. PartialArticle writes a
 * deliberately incomplete and partly mistyped archive under the article's class name. The later
 * tests cover equality by id, the currency formatter of each tenant, and the texts for ranges,
 * prices and measurements, where the country and the colours come from the shared model
 * environment.
 */
#include "ModelTestSupport.h"

#include "MZRShopArticle.h"

#include "foundation/KeyedArchive.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonObject>

#include <gtest/gtest.h>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

// The result is a new article, or null when the archive cannot be read, which is why callers
// assert it before they look at its fields.
std::shared_ptr<MZRShopArticle> roundTrip(const MZRShopArticle& article)
{
    return KeyedUnarchiver::unarchiveObjectOfClass<MZRShopArticle>(KeyedArchiver::archivedDataWithRootObject(article));
}

// The keys of the archived object, without the class tag.
QStringList archivedKeys(const MZRShopArticle& article)
{
    // Reads the CBOR directly and not through the unarchiver, so a key that is written but ignored
    // on reading still shows up. The object lies under "$top" as a tagged map, and the keys are
    // sorted so that the order of writing does not matter.
    const QCborMap archive = QCborValue::fromCbor(KeyedArchiver::archivedDataWithRootObject(article)).toMap();
    QStringList keys;
    for (const QCborValue& key : archive.value(QStringLiteral("$top")).taggedValue().toMap().keys())
        if (key.toString() != QStringLiteral("$class"))
            keys.append(key.toString());
    keys.sort();
    return keys;
}

// An archive of an article written with only some of its keys.
class PartialArticle : public platform::Coding {
public:
    // With the article's class name the unarchiver builds a real MZRShopArticle out of the keys
    // below.
    QString archiveClassName() const override { return MZRShopArticle::ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeInteger(QStringLiteral("artikelId"), 5);
        coder.encodeString(QStringLiteral("titel"), QStringLiteral("Alt"));
        // The number among the names makes the whole list unusable, not only that entry.
        coder.encodePropertyList(QStringLiteral("autorInterpret"), QVariantList{QStringLiteral("A"), 3});
        coder.encodeString(QStringLiteral("ean"), QStringLiteral("x"));
        // Zero is written on purpose: it must come back as a valid 0 and not be mistaken for a key
        // that was left out.
        coder.encodeInteger(QStringLiteral("werkId"), 0);
        coder.encodeString(QStringLiteral("hasTrailer"), QStringLiteral("yes"));
    }
};

} // namespace

TEST(ShopArticleArchive, KeepsTheNineteenObjectValuesThreeScalarsAndThePrice)
{
    modeltest::ModelEnvironment environment("DE");
    const auto book = MZRShopArticle::mzr_objectWithJSONDictionary(modeltest::articleRecord("articles.json", 1001));
    // A missing value writes no key, so each of the 19 object keys needs a value on this article
    // before it is archived. Otherwise the comparison of keys below would fail for lack of data.
    book->setActors({"Nora Falk"});
    book->setStreichpreisBegruendung("Bisheriger Preis");
    book->setDeprecated(true);
    book->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityG);

    // The expected keys are the 19 object values plus the six named here, 25 in all. A field newly
    // written to the archive has to be added on one of these two sides.
    QStringList expected = MZRShopArticle::serializationKeys();
    expected << "shopType"
             << "onlineAvailabilityState"
             << "deprecated"
             << "currentPriceCents"
             << "currency"
             << "currencyISOCode";
    expected.sort();
    EXPECT_EQ(MZRShopArticle::serializationKeys().size(), 19);
    EXPECT_EQ(archivedKeys(*book), expected);

    const auto copy = roundTrip(*book);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqualToShopArticle(book));
    // Equality of articles looks only at the id, so the check above would pass with all other
    // fields lost. The fields are therefore compared one by one.
    EXPECT_EQ(copy->ean(), book->ean());
    EXPECT_EQ(copy->werkId(), book->werkId());
    EXPECT_EQ(copy->coverbild(), book->coverbild());
    EXPECT_EQ(copy->titel(), book->titel());
    EXPECT_EQ(copy->rating(), book->rating());
    EXPECT_EQ(copy->binding(), book->binding());
    EXPECT_EQ(copy->medium(), book->medium());
    EXPECT_EQ(copy->autorInterpret(), book->autorInterpret());
    EXPECT_EQ(copy->actors(), book->actors());
    EXPECT_EQ(copy->herstellerVerlag(), book->herstellerVerlag());
    EXPECT_EQ(copy->streichpreis(), book->streichpreis());
    EXPECT_EQ(copy->verkaufspreis(), book->verkaufspreis());
    EXPECT_EQ(copy->onlineAvailabilityText(), book->onlineAvailabilityText());
    EXPECT_EQ(copy->articleSamples().size(), book->articleSamples().size());
    EXPECT_TRUE(copy->hasReadingSamples());
    EXPECT_TRUE(copy->hasMultipleFormats());
    EXPECT_EQ(copy->shopType(), MZRShopTypeBooks);
    EXPECT_EQ(copy->onlineAvailabilityState(), MZRShopArticle::OnlineAvailabilityG);
    EXPECT_TRUE(copy->deprecated());
    EXPECT_EQ(copy->currentPriceCents(), book->currentPriceCents()) << "checkout reports need the price";
    EXPECT_EQ(copy->currency(), book->currency());
    EXPECT_EQ(copy->currencyISOCode(), book->currencyISOCode());
    // Everything else comes back with the next metadata refresh.
    EXPECT_FALSE(copy->originalPrice().isValid());
    EXPECT_TRUE(copy->linkedArticles().empty());
    EXPECT_TRUE(copy->reviews().empty());
    EXPECT_TRUE(copy->articleImageURLs().isEmpty());
}

TEST(ShopArticleArchive, FalseFlagsAreWrittenAndMissingValuesWriteNothing)
{
    MZRShopArticle article;
    article.setArtikelId(7);
    // Seven keys for an article that has only an id: the id, four flags, the state and the shop
    // type. The scalars and flags are written even at their default, while price, currency and
    // texts leave no trace.
    EXPECT_EQ(archivedKeys(article),
              (QStringList{"artikelId", "deprecated", "hasMultipleFormats", "hasReadingSamples", "hasTrailer",
                           "onlineAvailabilityState", "shopType"}));
    const auto copy = roundTrip(article);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->hasTrailer());
    // Null and not merely empty, so an unset title is still unset after the archive.
    EXPECT_TRUE(copy->titel().isNull());
}

TEST(ShopArticleArchive, MissingAndMistypedKeysReadAsUnset)
{
    // The archive written by PartialArticle is read as an article: the keys that fit are taken,
    // those of the wrong type are passed over, and the object as a whole is still returned.
    const auto article = KeyedUnarchiver::unarchiveObjectOfClass<MZRShopArticle>(
        KeyedArchiver::archivedDataWithRootObject(PartialArticle()));
    ASSERT_TRUE(article);
    EXPECT_EQ(article->artikelId().toInt(), 5);
    EXPECT_EQ(article->titel(), "Alt");
    EXPECT_TRUE(article->autorInterpret().isEmpty()) << "a list holding a number is no list of names";
    EXPECT_EQ(article->werkId(), QVariant(qint64(0)));
    EXPECT_FALSE(article->hasTrailer()) << "a text under a flag";
    EXPECT_FALSE(article->deprecated());
    EXPECT_EQ(article->shopType(), MZRShopTypeNone);
}

TEST(ShopArticleArchive, IdsTheMappingTookAsTrueOrFalseSurviveTheArchive)
{
    modeltest::ModelEnvironment environment("DE");
    // The mapping stores a usable value as the JSON gave it (the article's own id only from
    // a number); the archive gives it back.
    for (const bool value : {true, false}) {
        const auto article = MZRShopArticle::mzr_objectWithJSONDictionary(
            QJsonObject{{QStringLiteral("artikelId"), 7}, {QStringLiteral("werkId"), value}});
        // Without the check for a valid work id, two invalid ids would compare equal further down
        // and the test would pass without having tested anything.
        ASSERT_TRUE(article && article->werkId().isValid());
        const auto copy = roundTrip(*article);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->artikelId(), article->artikelId());
        EXPECT_EQ(copy->werkId(), article->werkId());
    }
}

TEST(ShopArticleArchive, ListsOfArticlesSkipForeignObjects)
{
    auto a = MZRShopArticle::createWithArticleId(1, "ean", "https://bilder.example.org/1.jpg", "Eins");
    auto sample = std::make_shared<MZRShopArticleSample>();
    // Two classes go into one archive, so reading it as a list of articles has to leave out the
    // sample: one result from two objects.
    const QByteArray data
        = KeyedArchiver::archivedDataWithRootObjects(std::vector<std::shared_ptr<platform::Coding>>{a, sample});
    const auto articles = KeyedUnarchiver::unarchiveArrayOfClass<MZRShopArticle>(data);
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0]->coverbild(), "https://bilder.example.org/1.jpg");
    // Cutting the data in half gives an unreadable archive. The answer is an empty list and not
    // the objects that came before the cut.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveArrayOfClass<MZRShopArticle>(data.left(data.size() / 2)).empty());
}

TEST(ShopArticleIdentity, EqualByIntegerValueOfTheId)
{
    // The same number as an integer and as a double. Both must be equal and also give the same
    // hash, since hashed containers look for equal objects only among those with equal hashes.
    const auto a = MZRShopArticle::createWithArticleId(qint64(42), {}, {}, {});
    const auto b = MZRShopArticle::createWithArticleId(42.0, {}, {}, {});
    const auto c = MZRShopArticle::createWithArticleId(qint64(43), {}, {}, {});
    EXPECT_TRUE(a->isEqualToShopArticle(b));
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqualToShopArticle(c));
    EXPECT_FALSE(a->isEqualToShopArticle(nullptr));
    // Two unset articles are equal to each other although they are separate objects. Code that
    // collects articles by equality will take all those without an id for one.
    EXPECT_TRUE(MZRShopArticle().isEqualToShopArticle(std::make_shared<MZRShopArticle>()))
        << "two articles without id both read as 0";
}

TEST(CurrencyFormatter, TenantPatterns)
{
    modeltest::ModelEnvironment environment("CH");
    MZRShopArticle article;
    // The Swiss shop is known by its code in either case.
    for (const char* swiss : {"CH", "ch"}) {
        environment.setCountry(swiss);
        // The formatter is fetched again after each change of country, so the separators belong to
        // the country just set.
        MZRCurrencyFormatter& formatter = article.currencyFormatter();
        formatter.setCurrencyCode("Fr.");
        EXPECT_EQ(formatter.stringFromNumber(1234.5), QStringLiteral("Fr.\u20061'234.50")) << swiss;
        // Amounts in cents are divided by 100, and the sign goes in front of the currency: -123450
        // reads as minus 1'234.50.
        EXPECT_EQ(formatter.stringFromCents(-123450), QStringLiteral("-Fr.\u20061'234.50")) << swiss;
    }

    environment.setCountry("DE");
    MZRCurrencyFormatter& formatter = article.currencyFormatter();
    // The code is set through a second call but the text is asked of the reference taken before.
    // That works only because both calls give the same formatter, so a change made in one place is
    // seen in the other.
    article.currencyFormatter().setCurrencyCode("EUR");
    EXPECT_EQ(formatter.stringFromNumber(1234.5), QStringLiteral("1.234,50\u2006\u20ac"));
    // Small amounts are padded: five cents need a zero before the comma and another one behind it.
    EXPECT_EQ(formatter.stringFromCents(-5), QStringLiteral("-0,05\u2006\u20ac"));
    EXPECT_EQ(formatter.stringFromCents(123456789), QStringLiteral("1.234.567,89\u2006\u20ac"));
    formatter.setCurrencyCode("XYZ");
    EXPECT_EQ(formatter.stringFromCents(100), QStringLiteral("1,00\u2006XYZ")) << "unknown codes show as text";
}

TEST(FormattedValues, RangeTexts)
{
    // The first pattern is used only when the single value is 1; 0 takes the plural pattern. Equal
    // ends give one number, and ends in the wrong order are swapped, so 4 and 2 read as "2 - 4".
    // One missing end counts as 0, two missing ends give a null string. The flag decides only
    // whether a lone 0 is shown at all.
    const struct {
        QVariant min;
        QVariant max;
        bool zeroSingleAllowed;
        QString expected;
    } cases[] = {
        {6, 12, true, "viele: 6 - 12"},
        {1, 1, true, "eins: 1"},
        {0, 0, true, "viele: 0"},
        {0, 0, false, QString()},
        {QVariant(), 12, true, "viele: 0 - 12"},
        {4, 2, false, "viele: 2 - 4"},
        {QVariant(), QVariant(), true, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            MZRShopArticle::formattedStringForMinAndMax(c.min, c.max, "eins: %@", "viele: %@", c.zeroSingleAllowed),
            c.expected)
            << c.expected.toStdString();
}

TEST(FormattedValues, PricesInThemeColoursAndStruckThrough)
{
    modeltest::ModelEnvironment environment("DE");
    MZRShopArticle article;
    // Without price texts both methods return no object, so callers have to check before they read
    // the string.
    EXPECT_FALSE(article.formattedCurrentPrice());
    EXPECT_FALSE(article.formattedOriginalPriceWithPrefix("statt"));

    article.setVerkaufspreis("9,99 €");
    const auto plain = article.formattedCurrentPrice();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->runs().first().attributes.isEmpty()) << "without a theme colour the text stays plain";

    // Set only after the plain case above has been checked. It answers "red" for one colour name
    // and "black" for all others, so the checks can tell which name was asked for.
    MZRModelEnvironment::setColorProvider(
        [](const QString& name) { return QVariant(name == "CPr" ? "red" : "black"); });
    EXPECT_EQ(article.formattedCurrentPrice()->attributesAtIndex(0).value("ForegroundColor"), "black");
    // A strike price alone changes the colour of the current price, from black to red, while its
    // text stays the same.
    article.setStreichpreis("12,99 €");
    EXPECT_EQ(article.formattedCurrentPrice()->attributesAtIndex(0).value("ForegroundColor"), "red");

    const auto original = article.formattedOriginalPriceWithPrefix("statt");
    ASSERT_TRUE(original);
    EXPECT_EQ(original->string(), "statt 12,99 €");
    // "statt " takes positions 0 to 5, so the prefix is not struck through and position 6 is the
    // first character of the struck price.
    EXPECT_EQ(original->attributesAtIndex(0).value("StrikethroughStyle"), 0);
    EXPECT_EQ(original->attributesAtIndex(6).value("StrikethroughStyle"), 1);
    // Without a prefix the joining space goes as well.
    EXPECT_EQ(article.formattedOriginalPriceWithPrefix(QString())->string(), "12,99 €");
}

TEST(FormattedValues, MeasurementNeedsAllThreeSides)
{
    MZRShopArticle article;
    article.setLength(35);
    article.setWidth(135.5);
    // Length and width are there but the height is not, and a measurement with a gap is not shown
    // in part.
    EXPECT_TRUE(article.measurement().isNull());
    article.setHeight(215);
    EXPECT_EQ(article.measurement(), "35/135.5/215 mm");
}
