/*
 * Maps JSON records to articles and checks each group of fields: ids, prices, availability,
 * people, linked formats, samples, tracks and labels. A new article is made from a record by the
 * class method, while update applies a record to an article that already exists, which shows what
 * a second record replaces, fills or leaves alone. Values of the wrong kind are passed over
 * without losing the rest of the record. The last tests look at the cost of long lists: details
 * and rarely used fields are held apart and made only when set, and repeated texts share one
 * buffer.
 */
#include "ModelTestSupport.h"

#include "MZRAudioTrack.h"
#include "MZRDateAddition.h"
#include "MZRDisplayDateFormat.h"
#include "MZRShopArticle.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using modeltest::articleRecord;

namespace {

const QString kArticles = QStringLiteral("articles.json");

// Gives a newly mapped article on each call, so a test may change its article without touching the
// next one.
std::shared_ptr<MZRShopArticle> article(qint64 artikelId, const QString& fixture = kArticles)
{
    return MZRShopArticle::mzr_objectWithJSONDictionary(articleRecord(fixture, artikelId));
}

// Applies a record to an existing article with a fresh mapping configuration, the way a later
// answer meets an article already held. Keys that the record does not have leave their fields as
// they are.
void update(MZRShopArticle& article, const QJsonObject& record)
{
    MZRJSONMappingConfiguration configuration;
    article.mzr_updatePropertiesWithJSONDictionary(record, configuration);
}

// Reduces a list to its ids in order, so that one comparison checks membership, count and order
// together.
QList<qint64> ids(const MZRShopArticleList& articles)
{
    QList<qint64> result;
    for (const auto& a : articles)
        result.append(a->artikelId().toLongLong());
    return result;
}

QStringList sampleURLs(const MZRShopArticle& article)
{
    QStringList urls;
    for (const auto& sample : article.articleSamples())
        urls.append(sample->sampleURL());
    return urls;
}

} // namespace

TEST(ShopArticleMapping, DetailRecordFillsTheArticle)
{
    modeltest::ModelEnvironment environment("DE");
    const auto book = article(1001);
    // Compared as a QVariant, so the id must also be valid: toLongLong alone would give 0 for an
    // id that was not set.
    EXPECT_EQ(book->artikelId(), QVariant(qint64(1001)));
    EXPECT_EQ(book->titel(), "Der Sommer am See");
    EXPECT_EQ(book->subtitle(), "Roman");
    EXPECT_EQ(book->isbn(), "978-3-00-001001-0");
    EXPECT_EQ(book->werkId().toLongLong(), 500);
    EXPECT_EQ(book->shopType(), MZRShopTypeBooks);
    EXPECT_EQ(book->shopID().toLongLong(), 1);
    EXPECT_EQ(book->autorInterpret(), (QStringList{"Hanna Lindqvist", "Jonas Weber"}));
    EXPECT_EQ(book->translator(), QStringList{"Marta Klee"});
    EXPECT_EQ(book->herstellerVerlag(), "Lindenblatt Verlag");
    EXPECT_EQ(book->medium(), "Gebundenes Buch");
    EXPECT_EQ(book->binding(), "Gebunden");
    // Rounded to the nearest whole number: 44 tenths are 4.4 and give 4.
    EXPECT_EQ(book->rating().toInt(), 4) << "44 tenths";
    EXPECT_EQ(book->numberOfRatings().toInt(), 17);
    EXPECT_EQ(book->coverbild(), QString::fromLatin1(modeltest::kFixtureBaseURL) + "/images/covers/9783000010010-01-03/Der-Sommer-am-See.jpg");
    EXPECT_EQ(book->coverbildSize(), QSizeF(320, 500));
    ASSERT_EQ(book->articleImageURLs().size(), 2) << "the placeholder image is left out";
    EXPECT_EQ(book->articleImageURLs()[0].toString(),
              QString::fromLatin1(modeltest::kFixtureBaseURL) + "/images/covers/9783000010010-02-07/Der-Sommer-am-See.jpg");
    // The expected text is built with the same helper that the model uses for display, so the
    // check does not depend on how the date is written out.
    EXPECT_EQ(book->releaseDate(), mzr_dateString(mzr_dateFromUNIXTimeStamp(1709251200000.0)));
    EXPECT_EQ(book->salesRank(), "12 (DE) \n\n 240 (global)");
    EXPECT_EQ(book->streichpreisBegruendung(), "Bisheriger Preis des Verlags");
    EXPECT_TRUE(book->priceFixing());
    EXPECT_EQ(book->onlineAvailabilityState(), MZRShopArticle::OnlineAvailabilityK);
    EXPECT_EQ(book->onlineAvailabilityText(), "Sofort lieferbar");
    EXPECT_TRUE(book->isPurchasableable());
    EXPECT_EQ(book->gruppierungsMerkmal().value("text").toString(), "Buch");
    EXPECT_EQ(book->alleinstellungsMerkmal(), "Gebundene Ausgabe");
    // The three sides arrive as values of the record and are joined only when the text is asked
    // for.
    EXPECT_EQ(book->measurement(), "35/135/215 mm");
}

TEST(ShopArticleMapping, PricesKeepCentsAndReadAsTheTenantWrites)
{
    modeltest::ModelEnvironment environment("DE");
    const auto book = article(1001);
    // The cents are the amount as the record gave it. The double and the text both follow from it:
    // 2200 is 22.0 and reads as "22,00" with the euro sign.
    EXPECT_EQ(book->currentPriceCents(), 2200);
    EXPECT_DOUBLE_EQ(book->currentPrice().toDouble(), 22.0);
    EXPECT_EQ(book->verkaufspreis(), QStringLiteral("22,00\u2006\u20ac"));
    EXPECT_EQ(book->streichpreis(), QStringLiteral("26,00\u2006\u20ac"));
    EXPECT_EQ(book->originalPriceCents(), 2600);
    EXPECT_TRUE(book->hasDiscount());
    EXPECT_EQ(book->currency(), "EUR");

    // Sums of cents stay exact where 0.1 + 0.2 would not.
    const auto ebook = article(1002);
    // Adding 2200 and 1699 as integers gives exactly 3899. The values are optional, and
    // dereferencing them relies on both records having a price.
    EXPECT_EQ(*ebook->currentPriceCents() + *book->currentPriceCents(), 3899);
    EXPECT_EQ(ebook->abopreis(), QStringLiteral("0,00\u2006\u20ac")) << "the subscription price sets only its text";
    // Still the selling price after the subscription price of the same record has been mapped, so
    // the two must not share a field.
    EXPECT_EQ(ebook->currentPriceCents(), 1699);
    EXPECT_FALSE(ebook->originalPriceCents());
}

TEST(ShopArticleMapping, SwissPricesShowFrancsAndReportTheISOCode)
{
    modeltest::ModelEnvironment environment("CH");
    const auto book = article(1001, "articles-ch.json");
    EXPECT_EQ(book->verkaufspreis(), QStringLiteral("Fr.\u200631.50"));
    // Under "CH" the apostrophe groups the thousands and the point separates the cents. The amount
    // is large enough to need both.
    EXPECT_EQ(book->streichpreis(), QStringLiteral("Fr.\u20061'234.50"));
    EXPECT_EQ(book->currency(), "Fr.");
    // The shown currency "Fr." is no ISO code, so reports have to use this second field.
    EXPECT_EQ(book->currencyISOCode(), "CHF");
    // Empty but not null: the record has a sales rank, only one from which no text can be made.
    EXPECT_TRUE(book->salesRank().isEmpty() && !book->salesRank().isNull()) << "a sales rank without country is empty";
}

TEST(ShopArticleMapping, AnAmountWithoutCurrencySetsOnlyTheNumber)
{
    modeltest::ModelEnvironment environment("DE");
    // One amount is a number and the other a text of digits. Both are taken as cents, so 1999
    // gives 19.99 and "2499" gives 2499.
    const auto a = MZRShopArticle::mzr_objectWithJSONDictionary({{"artikelId", 1},
                                                                 {"verkaufspreis", QJsonObject{{"betrag", 1999}}},
                                                                 {"streichpreis", QJsonObject{{"betrag", "2499"}}}});
    EXPECT_DOUBLE_EQ(a->currentPrice().toDouble(), 19.99);
    EXPECT_EQ(a->originalPriceCents(), 2499);
    // Without a currency there is nothing to write the price with, so the text stays null while
    // the number is kept.
    EXPECT_TRUE(a->verkaufspreis().isNull());
    // No discount is reported although 2499 is above 1999, since an amount that cannot be shown
    // offers the reader no comparison.
    EXPECT_FALSE(a->hasDiscount());
}

TEST(ShopArticleMapping, AnAmountNoIntegerHoldsIsNoPrice)
{
    modeltest::ModelEnvironment environment("DE");
    // The values are beyond the range of qint64 or, as texts, beyond that of a double. Converting
    // such a double to an integer is undefined in C++, so the range has to be checked before the
    // conversion.
    for (const QJsonValue& amount : {QJsonValue(1e300), QJsonValue(-1e300), QJsonValue("1e999"), QJsonValue("-inf")}) {
        const auto a = MZRShopArticle::mzr_objectWithJSONDictionary(
            {{"artikelId", 1},
             {"verkaufspreis", QJsonObject{{"betrag", amount}, {"waehrung", QJsonObject{{"text", "EUR"}}}}}});
        // Compared with nullopt and not with 0, because 0 is a valid price.
        EXPECT_EQ(a->currentPriceCents(), std::nullopt) << amount.toVariant().toString().toStdString();
        EXPECT_TRUE(a->verkaufspreis().isNull());
    }
}

TEST(ShopArticleMapping, AnAmountBelowZeroIsNoPrice)
{
    modeltest::ModelEnvironment environment("DE");
    const QJsonObject euro{{"text", "EUR"}};
    // The sign counts before any rounding: -0.4 would round to 0 and turn into a free article, yet
    // it is no price, while 0.4 does become a price of 0. Texts follow the same rule, even with
    // spaces around them.
    const struct {
        QJsonValue amount;
        std::optional<qint64> cents;
        QString text;
    } cases[] = {
        {QJsonValue(-1999), std::nullopt, {}},
        {QJsonValue(-1), std::nullopt, {}},
        {QJsonValue(-0.4), std::nullopt, {}},
        {QJsonValue(-1999.5), std::nullopt, {}},
        {QJsonValue("-1999"), std::nullopt, {}},
        {QJsonValue(" -19.99 "), std::nullopt, {}},
        {QJsonValue(0), 0, QStringLiteral("0,00\u2006\u20ac")},
        {QJsonValue(0.4), 0, QStringLiteral("0,00\u2006\u20ac")},
        {QJsonValue(1999), 1999, QStringLiteral("19,99\u2006\u20ac")},
    };
    for (const auto& c : cases) {
        // Written as compact JSON only to label a failure, so that the number -1999 and the text
        // "-1999" can be told apart in the output.
        const QString amount = QString::fromUtf8(QJsonDocument(QJsonArray{c.amount}).toJson(QJsonDocument::Compact));
        const QJsonObject price{{"betrag", c.amount}, {"waehrung", euro}};
        // The same price object goes into all three fields, which shows that selling, strike and
        // subscription price follow one rule.
        const auto a = MZRShopArticle::mzr_objectWithJSONDictionary(
            {{"artikelId", 1}, {"verkaufspreis", price}, {"streichpreis", price}, {"abopreis", price}});
        EXPECT_EQ(a->currentPriceCents(), c.cents) << amount.toStdString();
        EXPECT_EQ(a->originalPriceCents(), c.cents) << amount.toStdString();
        EXPECT_EQ(a->verkaufspreis(), c.text) << amount.toStdString();
        EXPECT_EQ(a->abopreis(), c.text) << amount.toStdString();
        // The number must be invalid exactly when there are no cents. A valid 0 here for a
        // rejected amount would look like a free article.
        EXPECT_EQ(a->currentPrice().isValid(), c.cents.has_value()) << amount.toStdString();
    }
}

TEST(ShopArticleMapping, AStrikePriceEqualToTheSellingPriceIsNoDiscount)
{
    modeltest::ModelEnvironment environment("DE");
    const auto film = article(4001);
    EXPECT_TRUE(film->streichpreis().isNull());
    EXPECT_FALSE(film->hasDiscount());
    // Only the text of the strike price is dropped. The amount itself is kept, so having an
    // original price does not mean having a discount.
    EXPECT_DOUBLE_EQ(film->originalPrice().toDouble(), 17.99);

    // By amount as well: a strike price at or below the price is none.
    const auto price = [](int cents) {
        return QJsonObject{{"betrag", cents}, {"waehrung", QJsonObject{{"text", "EUR"}}}};
    };
    const struct {
        int selling;
        int strike;
        bool discount;
    } cases[] = {{1000, 1200, true}, {1200, 1000, false}, {1000, 1000, false}};
    for (const auto& c : cases) {
        MZRShopArticle a;
        // Both prices come in one record. With 1200 against a strike price of 1000 the strike
        // price is the lower one, and showing it would present a rise as a saving.
        update(a, {{"verkaufspreis", price(c.selling)}, {"streichpreis", price(c.strike)}});
        EXPECT_EQ(a.hasDiscount(), c.discount) << c.selling << " against " << c.strike;
    }
}

// Only a JSON number names an article: a boolean would read as article 1 or 0.
TEST(ShopArticleMapping, AnArticleIdIsOnlyANumber)
{
    for (const QJsonValue& id : {QJsonValue(true), QJsonValue(false), QJsonValue("1002")}) {
        MZRShopArticle fresh;
        update(fresh, {{"artikelId", id}});
        // A new article stays without an id, so the rejected value must not leave a 0 behind.
        EXPECT_FALSE(fresh.artikelId().isValid()) << mzr_descriptionOfJSONValue(id).toStdString();
        MZRShopArticle known;
        known.setArtikelId(1001);
        update(known, {{"artikelId", id}});
        // An article that has an id keeps it: true would otherwise turn article 1001 into article
        // 1.
        EXPECT_EQ(known.artikelId().toLongLong(), 1001) << mzr_descriptionOfJSONValue(id).toStdString();
    }
    MZRShopArticle numbered;
    update(numbered, {{"artikelId", 1003}});
    EXPECT_EQ(numbered.artikelId().toLongLong(), 1003);
}

TEST(ShopArticleMapping, AvailabilityCodes)
{
    // Upper-case K, V, N and G map to 1 to 4. "X" and the lower-case "k" are unknown and show the
    // 2 that was set before the update.
    const struct {
        const char* code;
        quint64 state;
    } cases[] = {{"K", 1}, {"V", 2}, {"N", 3}, {"G", 4}, {"X", 2}, {"k", 2}};
    for (const auto& c : cases) {
        MZRShopArticle a;
        // Set before the record is applied, so that an unknown code has a state to keep that
        // differs from the default 0.
        a.setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityV);
        update(a, {{"meldeschluessel", QJsonObject{{"kaufbar", c.code}}}});
        EXPECT_EQ(a.onlineAvailabilityState(), c.state) << c.code << " (an unknown code keeps the state)";
        // The key is there but has no text, so the field becomes empty and not null. Callers can
        // tell this from an article whose availability was not mapped.
        EXPECT_TRUE(a.onlineAvailabilityText().isEmpty() && !a.onlineAvailabilityText().isNull())
            << "no text reads as the empty text";
    }
}

TEST(ShopArticleMapping, DownloadsAreNeverPurchasableHere)
{
    for (const auto shopType : {MZRShopTypeBooks, MZRShopTypeEBooks, MZRShopTypeAudioBookDownloads, MZRShopTypeMusic}) {
        MZRShopArticle a;
        a.setShopType(shopType);
        // Each shop type gets the same state, so only the type can make the difference. Of the
        // four, e-books and audio book downloads are downloads and cannot be bought here, while
        // books and music can.
        a.setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityV);
        EXPECT_EQ(a.isPurchasableable(), !a.isDownloadArticle()) << shopType;
        EXPECT_EQ(a.isDownloadArticle(), shopType == MZRShopTypeEBooks || shopType == MZRShopTypeAudioBookDownloads);
    }
    EXPECT_FALSE(article(1002)->isPurchasableable()) << "an e-book with code V";
}

TEST(ShopArticleMapping, APersonListReplacesAndASinglePersonOnlyFillsAnEmptyList)
{
    const auto cd = article(2001);
    EXPECT_EQ(cd->autorInterpret(), QStringList{"Elias Brandt"});
    // A single person as an object. The list already holds a name, so this one is ignored and not
    // added.
    update(*cd, {{"autor", QJsonObject{{"name", "Jemand Anderes"}}}});
    EXPECT_EQ(cd->autorInterpret(), QStringList{"Elias Brandt"});
    // A list replaces what was there. The name made only of spaces is dropped, which leaves "A"
    // and "B".
    update(
        *cd,
        {{"autor", QJsonArray{QJsonObject{{"name", "A"}}, QJsonObject{{"name", "  "}}, QJsonObject{{"name", "B"}}}}});
    EXPECT_EQ(cd->autorInterpret(), (QStringList{"A", "B"}));
    // The records above name no speakers, so these are still the ones from the first mapping.
    EXPECT_EQ(cd->speaker(), (QStringList{"Karin Wolf", "Peter Aue"}));
}

TEST(ShopArticleMapping, FormatsOfTheWorkShareTheirSamplesOnce)
{
    const auto book = article(1001);
    // The linked formats contain the article itself, here in first place. otherLinkedArticles
    // filters it out by its id, so code that counts the alternatives has to use that one.
    EXPECT_EQ(ids(book->linkedArticles()), (QList<qint64>{1001, 1002, 1003}));
    EXPECT_EQ(ids(book->otherLinkedArticles()), (QList<qint64>{1002, 1003}));
    EXPECT_TRUE(book->hasMultipleFormats());
    // The samples of all formats are gathered in the order of the formats. The article's own
    // sample is met twice on the way and has to be recognised by kind and address.
    EXPECT_EQ(sampleURLs(*book),
              (QStringList{"https://leseprobe.example.org/1001/leseprobe.epub",
                           "https://leseprobe.example.org/1002/leseprobe.epub",
                           "https://leseprobe.example.org/1002/leseprobe.pdf",
                           "https://hoerprobe.example.org/1003/probe.mp3"}))
        << "its own sample comes from \"proben\" and from its record among the formats, and is held once";
    EXPECT_TRUE(book->hasReadingSamples());
    EXPECT_FALSE(book->hasTrailer());
    EXPECT_EQ(ids(book->complementingArticles()), QList<qint64>{1101}) << "only links of type \"ergaenzt\"";
}

TEST(ShopArticleMapping, AReadingSampleWithoutAnAddressIsNone)
{
    modeltest::ModelEnvironment environment("DE");
    // A known kind is not enough for a reading sample. In the second row the epub has no address
    // and the pdf an empty one, so there would be nothing to open.
    const struct {
        QJsonArray samples;
        bool reading;
    } cases[] = {
        {QJsonArray{QJsonObject{{"typ", "epub"}, {"url", "https://leseprobe.example.org/1/l.epub"}}}, true},
        {QJsonArray{QJsonObject{{"typ", "epub"}}, QJsonObject{{"typ", "pdf"}, {"url", ""}}}, false},
    };
    for (const auto& c : cases) {
        const auto a = MZRShopArticle::mzr_objectWithJSONDictionary({{"artikelId", 1}, {"proben", c.samples}});
        EXPECT_EQ(a->hasReadingSamples(), c.reading) << QJsonDocument(c.samples).toJson().toStdString();
    }
}

TEST(ShopArticleMapping, MappingTheDetailRecordAgainAddsNoSamples)
{
    const QJsonObject record = articleRecord(kArticles, 1001);
    const auto book = MZRShopArticle::mzr_objectWithJSONDictionary(record);
    // The count after the first mapping is the reference. Applying the same record twice more must
    // neither add samples nor lose any.
    const auto before = book->articleSamples().size();
    update(*book, record);
    update(*book, record);
    EXPECT_EQ(book->articleSamples().size(), before);
}

TEST(ShopArticleMapping, ARecordWithoutIdKeepsTheArticlesId)
{
    const auto book = article(1001);
    QJsonObject withoutId = articleRecord(kArticles, 1001);
    // Only the id is taken out, so everything else in the record is applied as usual and the
    // changed title proves that the update took place.
    withoutId.remove("artikelId");
    withoutId.insert("titel", "Der Sommer am See (Neuauflage)");
    update(*book, withoutId);
    EXPECT_EQ(book->artikelId().toLongLong(), 1001);
    EXPECT_EQ(book->titel(), "Der Sommer am See (Neuauflage)");
    // Filtering out the article itself needs its id. Had the update cleared it, 1001 would show up
    // here among the other formats.
    EXPECT_EQ(ids(book->otherLinkedArticles()), (QList<qint64>{1002, 1003}));

    // Null, a text that only begins with digits, and an object: each is tried on an article that
    // has an id, and none may clear or change it.
    for (const QJsonValue& bad :
         {QJsonValue(QJsonValue::Null), QJsonValue("1001x"), QJsonValue(QJsonObject{{"a", 1}})}) {
        update(*book, {{"artikelId", bad}});
        EXPECT_EQ(book->artikelId(), QVariant(qint64(1001)));
    }
    // The same record without an id still makes an article, but one with an invalid id, since
    // there is no earlier value to fall back on.
    EXPECT_FALSE(MZRShopArticle::mzr_objectWithJSONDictionary(withoutId)->artikelId().isValid());
}

TEST(ShopArticleMapping, AudioTracksGroupByMedium)
{
    const auto cd = article(2001);
    ASSERT_EQ(cd->audioTracks().size(), 4u);
    const auto groups = cd->groupedAudioTracks();
    // Four tracks on media 1 and 3 make two groups. The position in the result is therefore not
    // the medium number: medium 3 is at index 1, and the unused medium 2 has no empty group.
    ASSERT_EQ(groups.size(), 2u) << "media 1 and 3; none on 2";
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0]->title(), "Prolog");
    EXPECT_EQ(groups[0][0]->trackLength(), "2:05");
    EXPECT_EQ(groups[0][0]->sampleURL(), QUrl("https://hoerprobe.example.org/2001/01-01.mp3"));
    // A track without a sample gives an empty URL. One track with a sample is enough for
    // hasAudioSamples to be true.
    EXPECT_TRUE(groups[0][1]->sampleURL().isEmpty());
    EXPECT_EQ(groups[1][0]->title(), "Der Sturm");
    EXPECT_TRUE(cd->hasAudioSamples());
    // The count of media is a value of its own: it says 3 although only two media have tracks.
    EXPECT_EQ(cd->mediaCount().toInt(), 3);
    EXPECT_EQ(cd->shopType(), MZRShopTypeAudioBooks) << QStringLiteral("old name H\u00f6rb\u00fccher").toStdString();
}

TEST(ShopArticleMapping, TracksWithoutSamplesOrMediumNumbers)
{
    auto track = std::make_shared<MZRAudioTrack>();
    track->setTrackNumber(1);
    auto far = std::make_shared<MZRAudioTrack>();
    // With a medium number of a billion the groups have to be built from the numbers that occur. A
    // list with one place for each possible number would be enormous.
    far->setMediumNumber(qint64(1'000'000'000));
    auto near = std::make_shared<MZRAudioTrack>();
    near->setMediumNumber(qint64(2));
    const auto groups = MZRShopArticle::groupTracksByMediumNumber({track, far, near});
    ASSERT_EQ(groups.size(), 2u) << "a track without medium is in no group";
    // Given last but first in the result: the groups are ordered by medium number, 2 before a
    // billion, and not by the order of the tracks.
    EXPECT_EQ(groups[0][0], near);
    EXPECT_EQ(groups[1][0], far);

    MZRShopArticle a;
    // The address is a number here, so the sample is dropped while the track itself may stay.
    update(a, {{"tracks", QJsonArray{QJsonObject{{"titel", "x"}, {"probe", QJsonObject{{"url", 5}}}}}}});
    EXPECT_FALSE(a.hasAudioSamples());

    // A sample is a web address: the player would open a local file or any other scheme.
    const struct {
        const char* url;
        bool sample;
    } cases[] = {{"https://hoerprobe.example.org/1.mp3", true}, {"HTTP://hoerprobe.example.org/1.mp3", true},
                 {"file:///home/kunde/.ssh/id_rsa", false}, {"qrc:/sounds/x.mp3", false},
                 {"rtsp://hoerprobe.example.org/1", false}, {"https:///1.mp3", false}};
    for (const auto& c : cases) {
        MZRShopArticle withSample;
        update(withSample, {{"tracks", QJsonArray{QJsonObject{{"titel", "x"}, {"probe", QJsonObject{{"url", c.url}}}}}}});
        EXPECT_EQ(withSample.hasAudioSamples(), c.sample) << c.url;
    }
}

TEST(ShopArticleMapping, ToysGamesAndFilms)
{
    // The pattern with its placeholder comes from the environment. Without it the number of
    // players would have no text around "2 - 4".
    modeltest::ModelEnvironment environment("DE", {{"article_detail_meta_number_of_players_value", "%@ Spieler"}});
    const auto toy = article(3001);
    EXPECT_EQ(toy->shopType(), MZRShopTypeToys);
    EXPECT_EQ(toy->recommendedAgeMin().toInt(), 0) << "a negative age becomes 0";
    EXPECT_EQ(toy->numberOfPlayer(), "2 - 4 Spieler");
    // A toy has no format label, and that is a null string and not an empty one.
    EXPECT_TRUE(toy->formatDisplayString().isNull());
    EXPECT_EQ(toy->manufacturer(), QStringLiteral("K\u00fcstenspiel GmbH"));
    EXPECT_FALSE(toy->isPurchasableable());

    const auto film = article(4001);
    EXPECT_TRUE(film->hasTrailer());
    EXPECT_EQ(film->actors(), (QStringList{"Nora Falk", "Till Berg"}));
    EXPECT_EQ(film->director(), QStringList{"Ida Sund"});
    EXPECT_EQ(film->ageRating(), "FSK 12");
    EXPECT_EQ(film->formatDisplayString(), "Blu-ray");

    MZRShopArticle game;
    // The shop is found by its text "games", and for that type the label comes from the platform.
    update(game, {{"shop", QJsonObject{{"text", "games"}}}, {"plattform", "Switch"}});
    EXPECT_EQ(game.formatDisplayString(), "Switch");
    // This record does have a shop, so the earlier type is replaced and not kept. An id alone
    // names no shop, which resets the type to none.
    update(game, {{"shop", QJsonObject{{"identNr", 7}}}});
    EXPECT_EQ(game.shopType(), MZRShopTypeNone) << "a shop without text is no shop";
}

TEST(ShopArticleMapping, FormatLabelsOfDigitalArticles)
{
    modeltest::ModelEnvironment environment("DE", {{"article_detail_product_type_ebook", "eBook"}});
    const auto ebook = article(1002);
    // The long label adds the file format in brackets, while the short one is only the text from
    // the environment.
    EXPECT_EQ(ebook->formatDisplayString(), "eBook (ePUB)");
    EXPECT_EQ(ebook->shortFormatDisplayString(), "eBook");
    EXPECT_EQ(ebook->drmCopyProtection(), "Digitales Wasserzeichen");
    EXPECT_EQ(ebook->downloadIdentifier(), "dl-1002-epub");
    EXPECT_TRUE(ebook->availableInCloud());
    EXPECT_TRUE(ebook->availableViaSubscription());
}

TEST(ShopArticleMapping, ValuesOfTheWrongKindAreIgnored)
{
    // Each value is one that a careless reader might accept: a price as plain text, a code without
    // its object, a single object where a list belongs, lists of plain texts or nulls. The only
    // usable value is the id, and it must still be read.
    const auto a = MZRShopArticle::mzr_objectWithJSONDictionary(
        {{"artikelId", 9},
         {"verkaufspreis", "12,00"},
         {"meldeschluessel", "K"},
         {"shop", 3},
         {"verkaufsrang", QJsonArray{1}},
         {"bilder", QJsonArray{"x", QJsonValue::Null}},
         {"werkArtikel", QJsonObject{{"artikelId", 1}}},
         {"artikelVerknuepfung", QJsonArray{7, QJsonObject{{"typ", "ergaenzt"}}}},
         {"proben", QJsonArray{QJsonValue::Null, "epub"}},
         {"autor", QJsonArray{"Name", 3}}});
    EXPECT_EQ(a->artikelId().toInt(), 9);
    EXPECT_TRUE(a->verkaufspreis().isNull());
    EXPECT_EQ(a->onlineAvailabilityState(), 0u);
    EXPECT_TRUE(a->linkedArticles().empty());
    // The second link has the right type but names no article, so it counts as little as the
    // number beside it.
    EXPECT_TRUE(a->complementingArticles().empty());
    EXPECT_TRUE(a->articleSamples().empty());
    EXPECT_TRUE(a->autorInterpret().isEmpty());
}

namespace {

// The article page follows the flag of linked works: a record update that turns it, as
// the full record of a stub does, tells the observers; one that leaves it does not.
TEST(ShopArticleMapping, TheLinkedWorksFlagTellsItsObserversOfEveryChange)
{
    // A stub knows only its id and starts with the flag off, so the full record applied below is
    // what turns it on.
    auto stub = MZRShopArticle::createWithArticleId(QVariant::fromValue<qint64>(1101), QString(), QString(), QString());
    // The observer is tied to this object. It is the handle for removing the observer, and when it
    // dies the observation ends with it.
    QObject context;
    int told = 0;
    stub->addHasDovavurazuConnectionsObserver(&context, [&told] { ++told; });
    update(*stub, articleRecord(kArticles, 1101));
    EXPECT_TRUE(stub->hasDovavurazuConnections());
    EXPECT_EQ(told, 1);
    // The flag is already true, so setting it again must stay silent. Observers may therefore
    // treat each call as a real change.
    update(*stub, articleRecord(kArticles, 1101));
    EXPECT_EQ(told, 1) << "the same value again is no change";
    stub->setHasDovavurazuConnections(false);
    EXPECT_EQ(told, 2);
    stub->removeHasDovavurazuConnectionsObservers(&context);
    // A real change from false to true after the removal, so an observer still registered would
    // have raised the count to 3.
    stub->setHasDovavurazuConnections(true);
    EXPECT_EQ(told, 2);
    {
        QObject shortLived;
        // The lambda captures only told, which outlives the block, so a call after the block would
        // show as a wrong count.
        stub->addHasDovavurazuConnectionsObserver(&shortLived, [&told] { ++told; });
    }
    // Again a real change, from true to false, made after the context is gone.
    stub->setHasDovavurazuConnections(false);
    EXPECT_EQ(told, 2) << "an observation ends with its context";
    // Observers of destroyed contexts must not be counted as still present either.
    EXPECT_EQ(stub->hasDovavurazuConnectionsObserverCount(), 0);
}

} // namespace

// A category of thousands holds each article as its list's record gave it: nothing a full
// record carries is kept for an article of a list, and the short texts every article of a
// list repeats (currency, availability, medium, price, author) are one copy, not one each.
TEST(ShopArticleMapping, AListsRecordsKeepNoDetailsAndShareTheirRepeatedTexts)
{
    modeltest::ModelEnvironment environment("DE");
    const QJsonArray records
        = modeltest::fixtureObject(QStringLiteral("navigation-articles.json")).value("artikelliste").toArray();
    const MZRShopArticleList listed = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(records);
    ASSERT_GE(listed.size(), 4u);
    // The formats inside a listed article are articles as well, so the rule is checked one level
    // down, where most of the objects of a long list may be.
    for (const auto& each : listed) {
        EXPECT_FALSE(each->carriesDetails()) << each->artikelId().toLongLong();
        for (const auto& format : each->linkedArticles())
            EXPECT_FALSE(format->carriesDetails()) << "format " << format->artikelId().toLongLong();
    }
    const auto& first = *listed.at(0);
    const auto& last = *listed.back();
    // The texts are asserted equal first, because comparing buffers says something only when the
    // contents are the same.
    ASSERT_EQ(first.currency(), last.currency());
    // Equal pointers from constData mean that both strings use one buffer. Mapping each record by
    // itself would give equal texts in separate buffers, and only this comparison shows the
    // difference.
    EXPECT_EQ(first.currency().constData(), last.currency().constData());
    ASSERT_EQ(first.onlineAvailabilityText(), last.onlineAvailabilityText());
    EXPECT_EQ(first.onlineAvailabilityText().constData(), last.onlineAvailabilityText().constData());

    // The full record fills the details, and a copy of the article has its own.
    const auto book = article(1001);
    EXPECT_TRUE(book->carriesDetails());
    EXPECT_EQ(book->subtitle(), "Roman");
    // The copy starts with all details of the book. Changing its subtitle must leave the book
    // alone, so the details behind the two articles cannot be one shared block that is written in
    // place.
    MZRShopArticle copy(*book);
    copy.setSubtitle(QStringLiteral("Erzählung"));
    EXPECT_EQ(book->subtitle(), "Roman");
    // A field that was not touched still has its value, so the write did not start from empty
    // details.
    EXPECT_EQ(copy.translator(), QStringList{"Marta Klee"});
}

// What most articles of a list lack (other formats, samples, a discount's reason, what sets a
// format apart, observers of the flag) is held apart and made only when set: each field reads
// back as set, a copy has its own, and an article of a list without them holds none.
TEST(ShopArticleMapping, FieldsMostListedArticlesLackReadBackAsSet)
{
    modeltest::ModelEnvironment environment("DE");
    // Ids 7 and 8 are chosen to go with the article of id 7 made in the loop, whose other formats
    // are then only 8.
    const auto formats = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(
        QJsonArray{QJsonObject{{"artikelId", 7}}, QJsonObject{{"artikelId", 8}}});
    // Samples of a mapped book, because the check below also asks for readable ones. The assertion
    // after it keeps that case from running on an empty list.
    const auto samples = article(1001)->articleSamples();
    ASSERT_FALSE(samples.empty());
    QObject observer;
    // Each case names a field, a way to set it and a way to see that it is set. The same reader is
    // used on the untouched article, on the changed one and on the copy.
    struct Case {
        const char* field;
        std::function<void(MZRShopArticle&)> set;
        std::function<bool(const MZRShopArticle&)> readsAsSet;
    };
    const Case cases[] = {
        {"streichpreisBegruendung", [](MZRShopArticle& a) { a.setStreichpreisBegruendung("UVP"); },
         [](const MZRShopArticle& a) { return a.streichpreisBegruendung() == "UVP"; }},
        {"alleinstellungsMerkmal", [](MZRShopArticle& a) { a.setAlleinstellungsMerkmal("Großdruck"); },
         [](const MZRShopArticle& a) { return a.alleinstellungsMerkmal() == "Großdruck"; }},
        {"linkedArticles", [&formats](MZRShopArticle& a) { a.setLinkedArticles(formats); },
         [](const MZRShopArticle& a) {
             return ids(a.linkedArticles()) == QList<qint64>{7, 8} && ids(a.otherLinkedArticles()) == QList<qint64>{8}
                    && a.multipleFormatsAvailable();
         }},
        {"articleSamples", [&samples](MZRShopArticle& a) { a.setArticleSamples(samples); },
         [&samples](const MZRShopArticle& a) {
             return a.articleSamples().size() == samples.size() && a.readingSamplesAvailable();
         }},
        {"observers", [&observer](MZRShopArticle& a) { a.addHasDovavurazuConnectionsObserver(&observer, [] {}); },
         [](const MZRShopArticle& a) { return a.hasDovavurazuConnectionsObserverCount() == 1; }},
    };
    for (const Case& c : cases) {
        MZRShopArticle a;
        a.setArtikelId(QVariant::fromValue<qint64>(7));
        // The reader must say no on a fresh article. Otherwise the checks after setting would
        // prove nothing.
        EXPECT_FALSE(c.readsAsSet(a)) << c.field;
        c.set(a);
        EXPECT_TRUE(c.readsAsSet(a)) << c.field;
        EXPECT_TRUE(a.carriesExtras()) << c.field;
        // The copy is made before the original changes again. For the two fields written next this
        // shows directly that the copy is separate; for the others it shows that writing a
        // neighbouring field does not disturb them.
        const MZRShopArticle copy(a);
        a.setStreichpreisBegruendung("Neu");
        a.setLinkedArticles({});
        EXPECT_TRUE(c.readsAsSet(copy)) << c.field << ": the copy keeps its own";
        // Extras and details are held apart: setting one of these fields must not also create the
        // details that a full record brings.
        EXPECT_FALSE(copy.carriesDetails()) << c.field;
    }

    // An address of a cover reads back as set, letters beyond ASCII too.
    MZRShopArticle covered;
    covered.setCoverbild(QStringLiteral("https://bilder.example.org/Die-Bücher-Straße.jpg"));
    EXPECT_EQ(covered.coverbild(), QStringLiteral("https://bilder.example.org/Die-Bücher-Straße.jpg"));
    // A cover is something most listed articles have, so its address is kept in the article itself
    // and setting it creates no extras.
    EXPECT_FALSE(covered.carriesExtras());
    covered.setCoverbild(QString());
    EXPECT_TRUE(covered.coverbild().isEmpty());

    // A list's record without them holds none; one with formats and samples holds them.
    const MZRShopArticleList listed = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(
        modeltest::fixtureObject(QStringLiteral("navigation-articles.json")).value("artikelliste").toArray());
    // States the rule from the outside, through the public getters. Observers are left out, since
    // none is added to the listed articles.
    const auto lacksExtras = [](const MZRShopArticle& a) {
        return a.linkedArticles().empty() && a.articleSamples().empty() && a.alleinstellungsMerkmal().isEmpty()
               && a.streichpreisBegruendung().isEmpty();
    };
    for (const auto& each : listed) {
        // Compared in both directions: an article with formats or samples must have extras, and
        // one without any of these fields must not have paid for an empty block.
        EXPECT_EQ(each->carriesExtras(), !lacksExtras(*each)) << each->artikelId().toLongLong();
        for (const auto& format : each->linkedArticles())
            EXPECT_EQ(format->carriesExtras(), !lacksExtras(*format)) << "format " << format->artikelId().toLongLong();
    }
    // Article 2001 is looked up by id and not by position, as the one expected to be without
    // extras. The assertion on the iterator has to come before it is dereferenced.
    const auto plain = std::find_if(listed.begin(), listed.end(), [](const auto& a) { return a->artikelId().toLongLong() == 2001; });
    ASSERT_NE(plain, listed.end());
    EXPECT_FALSE((*plain)->carriesExtras());
}
