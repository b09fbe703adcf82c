/*
 * Builds shop articles from the backend's JSON, derives the texts and flags that pages show, and
 * writes and restores them through a keyed archive. A mapping takes the id first, then runs the
 * rule table: transform blocks return a property's value, attribute blocks write to the article
 * themselves. Afterwards it settles what depends on several fields, such as the strike price and
 * the sample flags. Part of the data sits in two side parts, details and extras, which are filled
 * when needed. One table of archive fields drives encoding, decoding and the list of keys.
 */
#include "MZRShopArticle.h"

#include "MZRArticleImageURL.h"
#include "MZRArticleReview.h"
#include "MZRAudioTrack.h"
#include "MZRCommonJSONMappingBlocks.h"
#include "MZRModelEnvironment.h"
#include "MZRReviewer.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/VariantNumber.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

using Configuration = MZRJSONMappingConfiguration;

const QString MZRSwissCurrencyFormat = QStringLiteral("\u00a4\u2006#,##0.00");
const QString MZRDefaultCurrencyFormat = QStringLiteral("#,##0.00\u2006\u00a4");

namespace {

// These keys serve as JSON key and property name at once. The price keys are also compared inside
// priceMappingBlock() to pick the field for the cents, so the rules, the table and that block have
// to share the same constants.
const QString kArtikelIdKey = QStringLiteral("artikelId");
const QString kVerkaufspreisKey = QStringLiteral("verkaufspreis");
const QString kStreichpreisKey = QStringLiteral("streichpreis");
const QString kAbopreisKey = QStringLiteral("abopreis");
const QString kMandantCH = QStringLiteral("CH");
const QString kCHF = QStringLiteral("CHF");
const QString kSwissFrancText = QStringLiteral("Fr.");
const QString kComplementingLinkType = QStringLiteral("ergaenzt");
constexpr quint64 kGalleryImageSize = 7;

// Cents as the backend sends them ("betrag"); a fraction of a cent is rounded. An amount
// below 0 is no price: shown, it would read "-19,99 €" and PayBack would count from it.
std::optional<qint64> centsFromJSON(const QJsonValue& value)
{
    double amount = 0;
    if (value.isDouble()) {
        const QVariant number = mzr_number::fromJSON(value);
        // A whole number is returned as it is, without the way through double, which would lose
        // digits beyond 2^53.
        if (number.typeId() == QMetaType::LongLong) {
            if (number.toLongLong() < 0)
                return std::nullopt;
            return number.toLongLong();
        }
        amount = number.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        amount = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!(amount >= 0))
        return std::nullopt;
    // Halves are rounded away from zero, so 1998.5 becomes 1999 cents.
    return platform::integerFromDouble(std::round(amount));
}

// A usable text, read once for the test and the result; null otherwise.
QString usableText(const QJsonValue& value)
{
    if (!value.isString())
        return {};
    QString text = value.toString();
    // all_of() is true for an empty text as well, so "" and "  " both come back null and callers
    // need no test but isNull(). A usable text is returned with its outer spaces; nothing is
    // trimmed.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar character) { return character.isSpace(); }))
        return {};
    return text;
}

QString numberDescription(const QVariant& number)
{
    // The shortest form that reads back as the same double: 20.5 stays "20.5" without padding
    // zeros or rounding noise. Integers take the other way and keep all their digits.
    if (number.typeId() == QMetaType::Double || number.typeId() == QMetaType::Float)
        return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QString::number(number.toLongLong());
}

// A localized format with one place for its argument ("%@", or "%1").
QString formatWithArgument(const QString& format, const QString& argument)
{
    QString text = format;
    // "%@" is looked for first, and its first occurrence alone is replaced. A format with neither
    // place comes back unchanged and the argument is dropped, so a faulty translation still shows
    // its own words.
    const qsizetype at = text.indexOf(QLatin1String("%@"));
    if (at >= 0)
        return text.replace(at, 2, argument);
    if (text.contains(QLatin1String("%1")))
        return text.arg(argument);
    return text;
}

// The one copy of a short text that many articles of a list repeat (currency, availability,
// medium, price, author): each article holds a reference instead of a copy of its own.
// Bounded, so texts that never repeat cannot grow it without end.
QString sharedText(const QString& text)
{
    constexpr qsizetype kLongestShared = 48;
    constexpr qsizetype kMostShared = 4096;
    // An empty text is handed back untouched, so a null text stays null. The formatted prices rely
    // on that, as they test isNull() to tell whether there is a price at all.
    if (text.isEmpty() || text.size() > kLongestShared)
        return text;
    static std::mutex lock;
    static QSet<QString> texts;
    // Mappings may run on several threads, and the set is common to them all, so the lookup and
    // the insertion happen under one lock.
    const std::lock_guard guard(lock);
    if (const auto found = texts.constFind(text); found != texts.cend())
        return *found;
    // Once the set is full, a new text is passed through unshared, while the texts already held go
    // on being shared. Nothing is removed from the set.
    if (texts.size() < kMostShared)
        texts.insert(text);
    return text;
}

bool sameIdentifier(const QVariant& a, const QVariant& b)
{
    // Two missing ids count as the same, a missing and a present one as different. Without this
    // test a missing id would be read as 0 and match an article whose id is 0.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return mzr_number::integerValue(a) == mzr_number::integerValue(b);
}

} // namespace

// --- creation and identity

std::shared_ptr<MZRShopArticle> MZRShopArticle::createWithArticleId(const QVariant& articleId, const QString& ean,
                                                                    const QString& coverImageURL, const QString& title)
{
    auto article = std::make_shared<MZRShopArticle>();
    // An id of another type is stored as missing instead of being converted, so a text such as
    // "12" does not become an article id by this way.
    article->m_artikelId = mzr_number::isNumber(articleId) ? articleId : QVariant();
    article->m_ean = ean;
    article->setCoverbild(coverImageURL);
    article->m_titel = title;
    return article;
}

bool MZRShopArticle::isEqualToShopArticle(const MZRShopArticle* other) const
{
    if (!other)
        return false;
    return mzr_number::integerValue(m_artikelId) == mzr_number::integerValue(other->m_artikelId);
}

// Has to use the same value that isEqualToShopArticle() compares, or equal articles would get
// different hashes and be missed in a hashed container.
qint64 MZRShopArticle::hash() const { return mzr_number::integerValue(m_artikelId); }

QVariant MZRShopArticle::currentPrice() const
{
    // Amounts are held as whole cents and divided on reading: 1999 gives 19.99. An article without
    // a price gives an invalid variant, which keeps it apart from a price of 0.
    return m_currentPriceCents ? QVariant(double(*m_currentPriceCents) / 100.0) : QVariant();
}

QVariant MZRShopArticle::originalPrice() const
{
    return m_originalPriceCents ? QVariant(double(*m_originalPriceCents) / 100.0) : QVariant();
}

void MZRShopArticle::setCoverbild(const QString& coverbild)
{
    // An address is ASCII: Latin-1 takes its length; UTF-8 reserves three bytes a character,
    // kept for the record's life unless squeezed.
    if (QtPrivate::isAscii(coverbild)) {
        // For ASCII both encodings produce the same bytes, so the stored address is valid UTF-8
        // whichever branch ran, and a reader can decode it without knowing.
        m_coverbild = coverbild.toLatin1();
    } else {
        m_coverbild = coverbild.toUtf8();
        m_coverbild.squeeze();
    }
}

void MZRShopArticle::setLinkedArticles(const MZRShopArticleList& articles)
{
    // An empty list must not bring an extras part into being just to hold nothing. If the part
    // exists, the call goes on and clears the lists in it.
    if (articles.empty() && !carriesExtras())
        return;
    Extras& part = extras();
    part.m_linkedArticles = articles;
    part.m_otherLinkedArticles.clear();
    // The second list leaves out this article, told by its id, and null entries; the full list
    // above keeps both. It is computed with the id held at this moment, so the id must be set
    // before the linked articles.
    for (const auto& article : articles)
        if (article && !sameIdentifier(article->m_artikelId, m_artikelId))
            part.m_otherLinkedArticles.push_back(article);
}

void MZRShopArticle::setArticleSamples(const MZRShopArticleSampleSet& samples)
{
    // As with the linked articles, an empty set does not create the extras part but does empty an
    // existing one.
    if (samples.empty() && !carriesExtras())
        return;
    // Replaces the samples held, each kept once. The mapping blocks add to them instead, by
    // passing the present samples as the first set of the union.
    extras().m_articleSamples = mzr_unionOfSamples({}, samples);
}

// --- derived values

bool MZRShopArticle::isDownloadArticle() const
{
    return m_shopType == MZRShopTypeAudioBookDownloads || m_shopType == MZRShopTypeEBooks;
}

bool MZRShopArticle::isPurchasableable() const
{
    const bool buyable
        = m_onlineAvailabilityState == OnlineAvailabilityK || m_onlineAvailabilityState == OnlineAvailabilityV;
    // A download is ruled out whatever its availability state says, so an e-book in state K still
    // gives false.
    return buyable && !isDownloadArticle();
}

bool MZRShopArticle::readingSamplesAvailable() const
{
    // False for an article without samples. The mapping stores this result in m_hasReadingSamples,
    // so a change of the samples by the setter does not reach that flag by itself.
    return std::any_of(extra().m_articleSamples.cbegin(), extra().m_articleSamples.cend(), [](const auto& sample) {
        return sample->isOpenableReadingSample();
    });
}

bool MZRShopArticle::trailerAvailable() const
{
    // The type alone decides here, whereas a reading sample also has to be openable to count.
    return std::any_of(extra().m_articleSamples.cbegin(), extra().m_articleSamples.cend(), [](const auto& sample) {
        return sample->sampleType() == MZRShopArticleSample::SampleTypeTrailer;
    });
}

bool MZRShopArticle::hasAudioSamples() const
{
    return std::any_of(detail().m_audioTracks.cbegin(), detail().m_audioTracks.cend(),
                       [](const auto& track) { return !track->sampleURL().isEmpty(); });
}

std::vector<std::shared_ptr<MZRArticleReview>> MZRShopArticle::booksellerReviews() const
{
    std::vector<std::shared_ptr<MZRArticleReview>> result;
    // The flag's validity is tested before its value, because an invalid flag converts to false
    // and a reviewer whose kind is unknown would then count as a customer in customerReviews().
    // The order of the reviews is kept.
    for (const auto& review : detail().m_reviews)
        if (review && review->reviewer() && review->reviewer()->isBookseller().isValid()
            && review->reviewer()->isBookseller().toBool())
            result.push_back(review);
    return result;
}

std::vector<std::shared_ptr<MZRArticleReview>> MZRShopArticle::customerReviews() const
{
    // A reviewer without the bookseller flag is in neither list.
    std::vector<std::shared_ptr<MZRArticleReview>> result;
    for (const auto& review : detail().m_reviews)
        if (review && review->reviewer() && review->reviewer()->isBookseller().isValid()
            && !review->reviewer()->isBookseller().toBool())
            result.push_back(review);
    return result;
}

std::vector<std::vector<std::shared_ptr<MZRAudioTrack>>> MZRShopArticle::groupedAudioTracks() const
{
    return groupTracksByMediumNumber(detail().m_audioTracks);
}

std::vector<std::vector<std::shared_ptr<MZRAudioTrack>>>
MZRShopArticle::groupTracksByMediumNumber(const std::vector<std::shared_ptr<MZRAudioTrack>>& tracks)
{
    // Only the media that hold tracks are visited: a stray medium number of a billion
    // costs nothing.
    std::map<quint64, std::vector<std::shared_ptr<MZRAudioTrack>>> media;
    for (const auto& track : tracks) {
        // A track without a numeric medium number belongs to no group and is left out of the
        // result.
        if (!track || !mzr_number::isNumber(track->mediumNumber()))
            continue;
        const qint64 medium = mzr_number::integerValue(track->mediumNumber());
        // Leaves out a medium number with a fraction: 1.5 becomes 1 as an integer, and 1.0 differs
        // from 1.5. Without the test that track would slip into medium 1.
        if (double(medium) != track->mediumNumber().toDouble())
            continue;
        media[quint64(medium)].push_back(track);
    }
    std::vector<std::vector<std::shared_ptr<MZRAudioTrack>>> groups;
    groups.reserve(media.size());
    // The map walks its keys in ascending order, so the groups come out sorted by medium. Tracks
    // given as medium/track 2/1, 1/2, 1/1 become the groups (1/1, 1/2) and (2/1).
    for (auto& [medium, group] : media) {
        // Stable, so tracks with equal numbers, or with none, stay in the order of the answer. Two
        // missing numbers must compare as equal in the lambda, or the ordering would contradict
        // itself and the sort be undefined.
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
            // Tracks without a number come first.
            if (!a->trackNumber().isValid() || !b->trackNumber().isValid())
                return !a->trackNumber().isValid() && b->trackNumber().isValid();
            return a->trackNumber().toDouble() < b->trackNumber().toDouble();
        });
        groups.push_back(std::move(group));
    }
    return groups;
}

QString MZRShopArticle::formatDisplayString() const
{
    // The binding steps in for a null medium; a medium that is empty but not null is kept as it
    // is.
    const QString base = !m_medium.isNull() ? m_medium : detail().m_binding;
    QString typeKey;
    switch (m_shopType) {
    case MZRShopTypeEBooks:
        typeKey = QStringLiteral("article_detail_product_type_ebook");
        break;
    case MZRShopTypeAudioBooks:
        typeKey = QStringLiteral("article_detail_product_type_audiobook");
        break;
    case MZRShopTypeAudioBookDownloads:
        typeKey = QStringLiteral("article_detail_product_type_audiobook_download");
        break;
    // A toy has no format to show, not even its medium.
    case MZRShopTypeToys:
        return {};
    // A game shows its platform in place of a medium.
    case MZRShopTypeGames:
        return detail().m_platform;
    default:
        return base;
    }
    // Reached by the e-book and audio book types alone, as the other cases have returned, so the
    // key is set here.
    const QString typeWord = platform::localizedString(typeKey, QString());
    if (base.isEmpty())
        return typeWord;
    // Both arguments go into one arg() call. Two chained calls would search the inserted type word
    // for places again and could replace a "%2" that came with it.
    return QStringLiteral("%1 (%2)").arg(typeWord, base);
}

QString MZRShopArticle::shortFormatDisplayString() const
{
    // For the three types that formatDisplayString() writes as "type (medium)", this gives the
    // type word alone. The other types have no such addition and take the long form.
    switch (m_shopType) {
    case MZRShopTypeEBooks:
        return platform::localizedString(QStringLiteral("article_detail_product_type_ebook"), QString());
    case MZRShopTypeAudioBooks:
        return platform::localizedString(QStringLiteral("article_detail_product_type_audiobook"), QString());
    case MZRShopTypeAudioBookDownloads:
        return platform::localizedString(QStringLiteral("article_detail_product_type_audiobook_download"), QString());
    default:
        return formatDisplayString();
    }
}

// --- formatted values

MZRCurrencyFormatter& MZRShopArticle::currencyFormatter() const
{
    // One per thread: a mapping off the main thread must not reconfigure the main thread's.
    static thread_local MZRCurrencyFormatter formatter;
    // A shop is told by its code without case, as everywhere else ("ch" is the Swiss shop).
    if (MZRModelEnvironment::currentMandantCountry().compare(kMandantCH, Qt::CaseInsensitive) == 0) {
        // Both branches set all three values, because the formatter outlives the call and would
        // otherwise keep a separator from the country used before.
        formatter.setPositiveFormat(MZRSwissCurrencyFormat);
        formatter.setCurrencyDecimalSeparator(QStringLiteral("."));
        formatter.setCurrencyGroupingSeparator(QStringLiteral("'"));
    } else {
        formatter.setPositiveFormat(MZRDefaultCurrencyFormat);
        formatter.setCurrencyDecimalSeparator(QStringLiteral(","));
        formatter.setCurrencyGroupingSeparator(QStringLiteral("."));
    }
    // The currency code is left as the last user set it, so a caller has to set it before
    // formatting, as priceMappingBlock() does.
    return formatter;
}

std::optional<platform::AttributedString> MZRShopArticle::formattedCurrentPrice() const
{
    // A null text means no price, which is told apart from a price with an empty text.
    if (m_verkaufspreis.isNull())
        return std::nullopt;
    // The colour is looked up by name on each call, with a different name for a discounted
    // article, so the result follows the environment's present colours.
    const QVariant color
        = MZRModelEnvironment::colorWithName(hasDiscount() ? QStringLiteral("CPr") : QStringLiteral("CP"));
    QVariantMap attributes;
    // Without a colour the text goes out plain; an invalid variant is not passed on as an
    // attribute.
    if (color.isValid())
        attributes.insert(platform::AttributedString::ForegroundColorAttributeName, color);
    return platform::AttributedString(m_verkaufspreis, attributes);
}

std::optional<platform::AttributedString> MZRShopArticle::formattedOriginalPriceWithPrefix(const QString& prefix) const
{
    if (m_streichpreis.isNull())
        return std::nullopt;
    // Built from two runs so that the line goes through the amount alone: the prefix and its space
    // carry strikethrough 0, the price carries 1. With a null prefix the text starts directly with
    // the price.
    platform::AttributedString text;
    if (!prefix.isNull())
        text.append(prefix + QLatin1Char(' '), {{platform::AttributedString::StrikethroughStyleAttributeName, 0}});
    text.append(
        platform::AttributedString(m_streichpreis, {{platform::AttributedString::StrikethroughStyleAttributeName, 1}}));
    return text;
}

QString MZRShopArticle::formattedStringForMinAndMax(const QVariant& min, const QVariant& max,
                                                    const QString& oneValueFormat, const QString& multiValueFormat,
                                                    bool zeroSingleAllowed)
{
    // Tested before the conversion below, since a missing bound would read as 0 there and two
    // missing ones could not be told from 0 to 0.
    if (!min.isValid() && !max.isValid())
        return {};
    const qint64 first = mzr_number::integerValue(min);
    const qint64 second = mzr_number::integerValue(max);
    // The bounds are put in order, so 12 and 8 read "8 - 12" just as 8 and 12 do.
    const qint64 low = std::min(first, second);
    const qint64 high = std::max(first, second);
    if (low != high)
        return formatWithArgument(multiValueFormat, QStringLiteral("%1 - %2").arg(low).arg(high));
    // From here on both bounds are equal. A plain 0 means something for an age but not for a
    // number of players, so the caller decides whether it is shown.
    if (low == 0 && !zeroSingleAllowed)
        return {};
    // The one-value format is meant for exactly 1, as in "1 year"; 0 and 2 upwards take the other
    // one. Bounds of 3 and 3 put a single "3" into the format and not "3 - 3".
    return formatWithArgument(low == 1 ? oneValueFormat : multiValueFormat, QString::number(low));
}

QString MZRShopArticle::recommendedAge() const
{
    // Zero is allowed: an age of 0 to 0 is written out, while an article without either bound
    // gives a null text.
    return formattedStringForMinAndMax(
        detail().m_recommendedAgeMin, detail().m_recommendedAgeMax,
        platform::localizedString(QStringLiteral("article_detail_meta_recommended_age_value_one"), QString()),
        platform::localizedString(QStringLiteral("article_detail_meta_recommended_age_value"), QString()), true);
}

QString MZRShopArticle::numberOfPlayer() const
{
    const QString format
        = platform::localizedString(QStringLiteral("article_detail_meta_number_of_players_value"), QString());
    // One format serves 1 and many alike, and a count of 0 to 0 gives no text.
    return formattedStringForMinAndMax(detail().m_numberOfPlayerMin, detail().m_numberOfPlayerMax, format, format,
                                       false);
}

QString MZRShopArticle::measurement() const
{
    // All three sizes or nothing, as a gap would make the order of the numbers unreadable.
    if (!detail().m_length.isValid() || !detail().m_width.isValid() || !detail().m_height.isValid())
        return {};
    // Length, width and height in that order, each as numberDescription() writes it: 210, 148 and
    // 20.5 give "210/148/20.5 mm".
    return QStringLiteral("%1/%2/%3 mm")
        .arg(numberDescription(detail().m_length), numberDescription(detail().m_width),
             numberDescription(detail().m_height));
}

// --- details

const MZRShopArticle::Details& MZRShopArticle::noDetails()
{
    // One empty part that articles without details can share, so that reading a missing part needs
    // neither an allocation nor a null test. It is const, so no article can write into it.
    static const Details none;
    return none;
}

const MZRShopArticle::Extras& MZRShopArticle::noExtras()
{
    // The same for the extras: a shared empty part for reading.
    static const Extras none;
    return none;
}

// Makes the table entry of a field that lives in a side part. Part is the member function that
// returns the part and Member the field inside it. As both are template arguments, the closures
// capture nothing.
template <auto Part, auto Member> MZRJSONProperty MZRShopArticle::partProperty(const QString& name)
{
    using Value = typename mzr_json::detail::MemberTraits<decltype(Member)>::ValueType;
    return {name,
            [](MZRJSONMappable& object, const QVariant& value) {
                // Converted into a local first and moved in on success. A value that does not
                // convert leaves the field alone and does not even ask for the side part, which
                // would otherwise come into being for nothing.
                Value converted{};
                if (!mzr_json::convert(value, converted))
                    return false;
                (static_cast<MZRShopArticle&>(object).*Part)().*Member = std::move(converted);
                return true;
            },
            true,
            [](MZRJSONMappable& object, const QJsonValue& value, QString& text) {
                // The same rule for a value taken straight from the JSON: the part is reached
                // after the conversion has succeeded.
                Value converted{};
                if (!mzr_json::convertJSON(value, text, converted))
                    return false;
                (static_cast<MZRShopArticle&>(object).*Part)().*Member = std::move(converted);
                return true;
            }};
}

// --- mapping

const MZRJSONPropertyTable& MZRShopArticle::jsonPropertyTable()
{
    using A = MZRShopArticle;
    // These names are the targets that mappingRules() refers to. Cover, linked articles and
    // samples go through their setters, because those do more than store: they choose an encoding,
    // build the list of other articles and drop repeated samples. Tying those members in directly
    // would skip that work. Fields of the side parts need detailProperty or extraProperty, so that
    // their part is reached through the article.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&A::m_artikelId>(kArtikelIdKey),
        mzr_jsonProperty<&A::m_titel>(QStringLiteral("titel")),
        mzr_jsonProperty<&A::m_onlineAvailabilityText>(QStringLiteral("onlineAvailabilityText")),
        mzr_jsonProperty<&A::m_onlineAvailabilityState>(QStringLiteral("onlineAvailabilityState")),
        mzr_jsonProperty<&A::m_verkaufspreis>(kVerkaufspreisKey),
        mzr_jsonProperty<&A::m_currency>(QStringLiteral("currency")),
        mzr_jsonProperty<&A::m_streichpreis>(kStreichpreisKey),
        extraProperty<&A::Extras::m_streichpreisBegruendung>(QStringLiteral("streichpreisBegruendung")),
        mzr_jsonProperty<&A::m_priceFixing>(QStringLiteral("priceFixing")),
        mzr_jsonSetterProperty<&A::setCoverbild>(QStringLiteral("coverbild")),
        mzr_jsonProperty<&A::m_coverbildWidth>(QStringLiteral("coverbildWidth")),
        mzr_jsonProperty<&A::m_coverbildHeight>(QStringLiteral("coverbildHeight")),
        detailProperty<&A::Details::m_herstellerVerlag>(QStringLiteral("herstellerVerlag")),
        detailProperty<&A::Details::m_manufacturer>(QStringLiteral("manufacturer")),
        mzr_jsonProperty<&A::m_autorInterpret>(QStringLiteral("autorInterpret")),
        mzr_jsonProperty<&A::m_medium>(QStringLiteral("medium")),
        mzr_jsonProperty<&A::m_rating>(QStringLiteral("rating")),
        mzr_jsonProperty<&A::m_numberOfRatings>(QStringLiteral("numberOfRatings")),
        detailProperty<&A::Details::m_subtitle>(QStringLiteral("subtitle")),
        detailProperty<&A::Details::m_language>(QStringLiteral("language")),
        detailProperty<&A::Details::m_edition>(QStringLiteral("edition")),
        detailProperty<&A::Details::m_genre>(QStringLiteral("genre")),
        detailProperty<&A::Details::m_ageRating>(QStringLiteral("ageRating")),
        detailProperty<&A::Details::m_recommendedAgeMin>(QStringLiteral("recommendedAgeMin")),
        detailProperty<&A::Details::m_recommendedAgeMax>(QStringLiteral("recommendedAgeMax")),
        detailProperty<&A::Details::m_productType>(QStringLiteral("productType")),
        detailProperty<&A::Details::m_productDescription>(QStringLiteral("productDescription")),
        detailProperty<&A::Details::m_isbn>(QStringLiteral("isbn")),
        mzr_jsonProperty<&A::m_ean>(QStringLiteral("ean")),
        detailProperty<&A::Details::m_releaseDate>(QStringLiteral("releaseDate")),
        detailProperty<&A::Details::m_series>(QStringLiteral("series")),
        detailProperty<&A::Details::m_serial>(QStringLiteral("serial")),
        detailProperty<&A::Details::m_originalTitle>(QStringLiteral("originalTitle")),
        detailProperty<&A::Details::m_pageCount>(QStringLiteral("pageCount")),
        detailProperty<&A::Details::m_weight>(QStringLiteral("weight")),
        detailProperty<&A::Details::m_width>(QStringLiteral("width")),
        detailProperty<&A::Details::m_height>(QStringLiteral("height")),
        detailProperty<&A::Details::m_length>(QStringLiteral("length")),
        detailProperty<&A::Details::m_translator>(QStringLiteral("translator")),
        detailProperty<&A::Details::m_illustrator>(QStringLiteral("illustrator")),
        detailProperty<&A::Details::m_speaker>(QStringLiteral("speaker")),
        detailProperty<&A::Details::m_director>(QStringLiteral("director")),
        detailProperty<&A::Details::m_actors>(QStringLiteral("actors")),
        detailProperty<&A::Details::m_numberOfPlayerMin>(QStringLiteral("numberOfPlayerMin")),
        detailProperty<&A::Details::m_numberOfPlayerMax>(QStringLiteral("numberOfPlayerMax")),
        detailProperty<&A::Details::m_salesRank>(QStringLiteral("salesRank")),
        detailProperty<&A::Details::m_binding>(QStringLiteral("binding")),
        detailProperty<&A::Details::m_playingTime>(QStringLiteral("playingTime")),
        detailProperty<&A::Details::m_pictureFormat>(QStringLiteral("pictureFormat")),
        detailProperty<&A::Details::m_audioFormat>(QStringLiteral("audioFormat")),
        detailProperty<&A::Details::m_composer>(QStringLiteral("composer")),
        detailProperty<&A::Details::m_audioTracks>(QStringLiteral("audioTracks")),
        detailProperty<&A::Details::m_platform>(QStringLiteral("platform")),
        detailProperty<&A::Details::m_chapter>(QStringLiteral("chapter")),
        detailProperty<&A::Details::m_fileformat>(QStringLiteral("fileformat")),
        detailProperty<&A::Details::m_filesize>(QStringLiteral("filesize")),
        detailProperty<&A::Details::m_reviews>(QStringLiteral("reviews")),
        mzr_jsonSetterProperty<&A::setLinkedArticles>(QStringLiteral("linkedArticles")),
        detailProperty<&A::Details::m_complementingArticles>(QStringLiteral("complementingArticles")),
        detailProperty<&A::Details::m_mediaCount>(QStringLiteral("mediaCount")),
        mzr_jsonSetterProperty<&A::setArticleSamples>(QStringLiteral("articleSamples")),
        detailProperty<&A::Details::m_articleImageURLs>(QStringLiteral("articleImageURLs")),
        mzr_jsonProperty<&A::m_shopID>(QStringLiteral("shopID")),
        detailProperty<&A::Details::m_downloadIdentifier>(QStringLiteral("downloadIdentifier")),
        mzr_jsonProperty<&A::m_deprecated>(QStringLiteral("deprecated")),
        mzr_jsonProperty<&A::m_hasReadingSamples>(QStringLiteral("hasReadingSamples")),
        mzr_jsonProperty<&A::m_hasTrailer>(QStringLiteral("hasTrailer")),
        mzr_jsonProperty<&A::m_hasMultipleFormats>(QStringLiteral("hasMultipleFormats")),
        detailProperty<&A::Details::m_drmCopyProtection>(QStringLiteral("drmCopyProtection")),
        mzr_jsonProperty<&A::m_availableViaSubscription>(QStringLiteral("availableViaSubscription")),
        mzr_jsonProperty<&A::m_availableInCloud>(QStringLiteral("availableInCloud")),
        detailProperty<&A::Details::m_abopreis>(kAbopreisKey),
        mzr_jsonProperty<&A::m_hasDovavurazuConnections>(QStringLiteral("hasDovavurazuConnections")),
        mzr_jsonProperty<&A::m_werkId>(QStringLiteral("werkId")),
        extraProperty<&A::Extras::m_alleinstellungsMerkmal>(QStringLiteral("alleinstellungsMerkmal")),
        mzr_jsonProperty<&A::m_gruppierungsMerkmal>(QStringLiteral("gruppierungsMerkmal")),
        detailProperty<&A::Details::m_publisher>(QStringLiteral("publisher")),
    };
    return table;
}

Configuration::TransformBlock MZRShopArticle::priceMappingBlock()
{
    // Returns the display text for the property, and stores cents, currency and ISO code in the
    // article on the way. An object with "betrag" 1999 and a currency text under "waehrung" leaves
    // 1999 cents and yields the formatted 19.99 with that currency.
    return
        [](MZRJSONMappable& object, const QString& propertyKey, const QString&, const QJsonValue& value) -> QVariant {
            auto& article = static_cast<MZRShopArticle&>(object);
            if (!value.isObject())
                return mzr_JSONNull();
            const QJsonObject price = value.toObject();
            const QJsonValue amount = price.value(QLatin1String("betrag"));
            // The amount is checked for being present first; a negative or unreadable one also
            // ends up as no cents.
            const std::optional<qint64> cents = mzr_isValidJSONData(amount) ? centsFromJSON(amount) : std::nullopt;
            if (cents) {
                // The property key tells which price is being mapped. The subscription price runs
                // through this block as well, but matches neither key, so its text is all that is
                // kept of its amount.
                if (propertyKey == kVerkaufspreisKey)
                    article.m_currentPriceCents = cents;
                else if (propertyKey == kStreichpreisKey)
                    article.m_originalPriceCents = cents;
            }
            const QJsonValue currencyObject = price.value(QLatin1String("waehrung"));
            QString currency
                = currencyObject.isObject() ? usableText(currencyObject.toObject().value(QLatin1String("text"))) : QString();
            // A number without its currency is not shown, nor a currency without a number. The
            // cents have been stored by then, so they remain even where the text is null.
            if (!cents || currency.isNull())
                return mzr_JSONNull();
            // The Swiss franc reads "Fr." in the shop; tracking gets the ISO code.
            const QString isoCode = (currency == kSwissFrancText) ? kCHF : currency;
            // The ISO code above is taken before this replacement. Both "CHF" and "Fr." from the
            // backend therefore end up as "Fr." for display and CHF as the code.
            if (currency == kCHF)
                currency = kSwissFrancText;
            MZRCurrencyFormatter& formatter = article.currencyFormatter();
            // Set on each call, because the thread's articles share the formatter and it still
            // holds the currency of the last price.
            formatter.setCurrencyCode(currency);
            const QString text = formatter.stringFromCents(*cents);
            // Written for whichever price is mapped, so after a record with several prices these
            // two hold the currency of the one mapped last.
            article.m_currency = currency;
            article.m_currencyISOCode = isoCode;
            return text;
        };
}

Configuration::TransformBlock MZRShopArticle::onlineAvailabilityMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        auto& article = static_cast<MZRShopArticle&>(object);
        // No object means no availability text, and the state keeps its former value.
        if (!value.isObject())
            return mzr_JSONNull();
        const QJsonObject availability = value.toObject();
        // The position in this array plus 1 is the stored state: "K" gives 1, "V" 2, "N" 3 and "G"
        // 4. The order has to agree with the OnlineAvailability constants that isPurchasableable()
        // compares, and since the state goes into the archive, reordering would also change the
        // meaning of stored articles.
        static const std::array<QString, 4> codes{QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("N"),
                                                  QStringLiteral("G")};
        const QJsonValue code = availability.value(QLatin1String("kaufbar"));
        if (code.isString()) {
            // The comparison is exact, so "k" is not found; an unknown code leaves the state as it
            // was.
            const auto found = std::find(codes.cbegin(), codes.cend(), code.toString());
            if (found != codes.cend())
                article.m_onlineAvailabilityState = quint64(found - codes.cbegin()) + 1;
        }
        const QJsonValue text = availability.value(QLatin1String("text"));
        // An availability object without a text gives an empty text that is not null, unlike a
        // value that is no object at all.
        return text.isString() ? text.toString() : QStringLiteral("");
    };
}

Configuration::TransformBlock MZRShopArticle::numberMappingBlock()
{
    return [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        const QVariant number = mzr_number::fromJSON(value);
        // A negative number is answered with 0 here, so -5 ratings become 0.
        if (number.isValid() && mzr_number::integerValue(number) < 0)
            return QVariant(qint64(0));
        // Ordinary numbers such as 12 take this way too. The invalid variant is therefore not the
        // same answer as mzr_JSONNull(), and replacing one by the other would change how they are
        // mapped.
        return {};
    };
}

Configuration::TransformBlock MZRShopArticle::linkedArticlesMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isArray())
            return mzr_JSONNull();
        // Each linked format is mapped as a full article of its own, with the same rules as this
        // one, so its samples are ready to be gathered below.
        const MZRShopArticleList articles = mzr_arrayOfObjectsWithJSONArray(value.toArray());
        // An empty result is answered with null, so an array without a usable format is treated
        // like a missing one.
        if (articles.empty())
            return mzr_JSONNull();
        // The article offers the samples of every format of its work.
        MZRShopArticleSampleSet gathered;
        for (const auto& format : articles)
            gathered = mzr_unionOfSamples(gathered, format->articleSamples());
        // Merged with the samples already present instead of set, so it does not matter whether
        // "proben" was mapped before or after: both blocks add, and the union keeps a sample once.
        // Without anything gathered, the extras part is not asked for.
        if (!gathered.empty())
            article.extras().m_articleSamples = mzr_unionOfSamples(article.articleSamples(), gathered);
        // The list is stored by setLinkedArticles(), which compares ids to separate this article
        // from its other formats.
        return QVariant::fromValue(articles);
    };
}

Configuration::TransformBlock MZRShopArticle::complementingArticlesMappingBlock()
{
    return [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        if (!value.isArray())
            return mzr_JSONNull();
        // The matching targets are collected first and mapped together in one call. A link counts
        // when its type text is exactly "ergaenzt" and its target is an object; links of other
        // types are passed over.
        QJsonArray targets;
        for (const QJsonValue& link : value.toArray()) {
            if (!link.isObject())
                continue;
            const QJsonObject object = link.toObject();
            const QJsonValue type = mzr_valueForKeyPath(object, u"typ.text");
            const QJsonValue target = object.value(QLatin1String("artikelziel"));
            if (type.isString() && type.toString() == kComplementingLinkType && target.isObject())
                targets.append(target);
        }
        // An array without a matching link gives an empty list, not null, which replaces the
        // articles of an earlier mapping.
        return QVariant::fromValue(mzr_arrayOfObjectsWithJSONArray(targets));
    };
}

Configuration::TransformBlock MZRShopArticle::audioTrackMappingBlock()
{
    return [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        if (!value.isArray())
            return mzr_JSONNull();
        return QVariant::fromValue(MZRAudioTrack::mzr_arrayOfObjectsWithJSONArray(value.toArray()));
    };
}

Configuration::TransformBlock MZRShopArticle::articleImageMappingBlock()
{
    return [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) -> QVariant {
        if (!value.isObject())
            return mzr_JSONNull();
        const QString url = mzr_imageURLWithImageJSON(value.toObject(), kGalleryImageSize);
        // The null answer has another type than a text, and articleImagesMappingBlock() uses that
        // difference to skip an image without an address.
        return url.isNull() ? mzr_JSONNull() : QVariant(url);
    };
}

Configuration::AttributeBlock MZRShopArticle::shopTypeMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isObject())
            return;
        const QString text = usableText(value.toObject().value(QLatin1String("text")));
        // A shop object without a usable text resets the type to none, whereas a value that is no
        // object returned above and left the type alone.
        article.m_shopType = text.isNull() ? MZRShopTypeNone : MZRShopTypeFromString(text);
    };
}

Configuration::AttributeBlock MZRShopArticle::publisherMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isObject())
            return;
        const QString text = usableText(value.toObject().value(QLatin1String("text")));
        // Two keys use this block, "herstellerVerlag" and "verlag". A blank text is ignored, so
        // one key cannot wipe out the name that the other has given.
        if (!text.isNull())
            article.details().m_herstellerVerlag = text;
    };
}

Configuration::AttributeBlock MZRShopArticle::mediaMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        // Writes the same member as the rule for "medium.text". Anything but a text is ignored, so
        // it cannot clear a medium that was mapped before.
        if (value.isString())
            article.m_medium = value.toString();
    };
}

Configuration::AttributeBlock MZRShopArticle::salesRankMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isObject())
            return;
        const QJsonObject rank = value.toObject();
        const QJsonValue rang = rank.value(QLatin1String("rang"));
        const QJsonValue land = rank.value(QLatin1String("land"));
        const QJsonValue global = rank.value(QLatin1String("rangglobal"));
        // The text needs all three values. Rank 5, country DE and global rank 120 give "5 (DE)",
        // an empty line and "120 (global)".
        if (mzr_isValidJSONData(rang) && mzr_isValidJSONData(land) && mzr_isValidJSONData(global)) {
            article.details().m_salesRank = mzr_descriptionOfJSONValue(rang) + QStringLiteral(" (")
                + mzr_descriptionOfJSONValue(land) + QStringLiteral(") \n\n ") + mzr_descriptionOfJSONValue(global)
                + QStringLiteral(" (global)");
        } else {
            // An incomplete rank replaces an older one with an empty text, since keeping the old
            // rank would show a number the record no longer gives.
            article.details().m_salesRank = QStringLiteral("");
        }
    };
}

Configuration::AttributeBlock MZRShopArticle::articleSamplesMappingBlock()
{
    return [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isArray())
            return;
        const MZRShopArticleSampleSet samples = MZRShopArticleSample::mzr_arrayOfObjectsWithJSONArray(value.toArray());
        // Added to the samples present, because the linked formats may have supplied some. An
        // empty array thus leaves them as they are and does not create an extras part.
        if (!samples.empty())
            article.extras().m_articleSamples = mzr_unionOfSamples(article.articleSamples(), samples);
    };
}

Configuration::AttributeBlock MZRShopArticle::articleImagesMappingBlock()
{
    return [](MZRJSONMappable& object, const QString& keyPath, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        if (!value.isArray())
            return;
        // The block keeps no state of its own, so one copy serves all articles and is not built
        // again for each gallery.
        static const Configuration::TransformBlock imageBlock = articleImageMappingBlock();
        QList<QUrl> urls;
        for (const QJsonValue& image : value.toArray()) {
            const QVariant text = imageBlock(object, QStringLiteral("articleImageURLs"), keyPath, image);
            // The block answers either with an address text or with the JSON null; an image
            // without an address is skipped and the others keep their order.
            if (text.typeId() != QMetaType::QString)
                continue;
            // Strict parsing rejects a malformed address where the tolerant mode would try to
            // repair it. An address without a scheme counts as relative and is left out too, since
            // there is no base here to resolve it against.
            const QUrl url(text.toString(), QUrl::StrictMode);
            if (url.isValid() && !url.isRelative())
                urls.append(url);
        }
        // Assigned even when empty: an array without a usable image clears the former gallery,
        // while a value that is no array returned above and changed nothing.
        article.details().m_articleImageURLs = urls;
    };
}

Configuration::AttributeBlock
MZRShopArticle::personsMappingBlockWithTargetKeyPath(QStringList& (*target)(MZRShopArticle& article))
{
    // The list is picked by a function and not by a pointer to member, because the authors sit in
    // the article itself and the other persons in its details part. A plain function pointer can
    // be captured by value without lifetime concerns.
    return [target](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
        auto& article = static_cast<MZRShopArticle&>(object);
        QStringList names;
        // Shared by both forms of input, a list of persons and a single one. Entries that are no
        // objects or have a blank name are passed over and do not become empty names.
        auto appendName = [&names](const QJsonValue& person) {
            if (!person.isObject())
                return;
            const QString name = usableText(person.toObject().value(QLatin1String("name")));
            if (!name.isNull())
                names.append(name);
        };
        if (value.isArray()) {
            // Reserved, so that the list a record keeps has no room to grow.
            const QJsonArray people = value.toArray();
            names.reserve(people.size());
            for (const QJsonValue& person : people)
                appendName(person);
        } else if (target(article).isEmpty()) {
            // With the authors A and B held from "autorInterpret", a single person C under "autor"
            // changes nothing; on an empty list C becomes the author. A mapping repeated with a
            // single person therefore keeps the earlier name.
            appendName(value);
        }
        // A list replaces the names held; a single person only fills an empty list.
        if (!names.isEmpty())
            target(article) = names;
    };
}

// The rules of the article record, in table order; built once and shared by every mapping.
const Configuration& MZRShopArticle::mappingRules()
{
    // addMappingFromAttributeKeyPath() names a target property that must exist in
    // jsonPropertyTable(), while setMappingForAttributeKeyPath() hands the value to a block that
    // writes to the article itself. Several keys can feed one field, as with the three for the
    // authors and the two for the medium, so moving a rule can change which of them prevails.
    static const Configuration rules = [] {
        Configuration c;
        // Made once here and used by several rules; the price block tells its properties apart by
        // the key it is given.
        const auto price = priceMappingBlock();
        const auto number = numberMappingBlock();
        const auto persons
            = [](QStringList& (*target)(MZRShopArticle&)) { return personsMappingBlockWithTargetKeyPath(target); };
        // Where each kind of person goes.
        const auto authors = [](MZRShopArticle& a) -> QStringList& { return a.m_autorInterpret; };
        const auto translators = [](MZRShopArticle& a) -> QStringList& { return a.details().m_translator; };
        const auto illustrators = [](MZRShopArticle& a) -> QStringList& { return a.details().m_illustrator; };
        const auto speakers = [](MZRShopArticle& a) -> QStringList& { return a.details().m_speaker; };
        const auto directors = [](MZRShopArticle& a) -> QStringList& { return a.details().m_director; };
        const auto actors = [](MZRShopArticle& a) -> QStringList& { return a.details().m_actors; };
        const auto composers = [](MZRShopArticle& a) -> QStringList& { return a.details().m_composer; };
        // Only a number names an article: true would read as article 1.
        c.addMappingFromAttributeKeyPath(
            kArtikelIdKey, kArtikelIdKey, [](MZRJSONMappable&, const QString&, const QString&, const QJsonValue& value) {
                // Numbers in quotes are refused as well and give null, matching the isDouble()
                // test that takes the id at the start of a mapping.
                return value.isDouble() ? mzr_number::fromJSON(value) : mzr_JSONNull();
            });
        c.setMappingForAttributeKeyPath(QStringLiteral("shop"), shopTypeMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("herstellerVerlag"), publisherMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("autorInterpret"), persons(authors));
        c.addMappingFromAttributeKeyPath(QStringLiteral("medium.text"), QStringLiteral("medium"));
        c.addMappingFromAttributeKeyPath(kVerkaufspreisKey, kVerkaufspreisKey, price);
        c.addMappingFromAttributeKeyPath(kStreichpreisKey, kStreichpreisKey, price);
        c.addMappingFromAttributeKeyPath(QStringLiteral("streichpreis.streichpreisBegruendung.text"),
                                         QStringLiteral("streichpreisBegruendung"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("verkaufspreis.preisbindung"), QStringLiteral("priceFixing"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild"), QStringLiteral("coverbild"),
                                         MZRCommonJSONMappingBlocks::coverImageMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild.breite"), QStringLiteral("coverbildWidth"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("coverbild.hoehe"), QStringLiteral("coverbildHeight"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("meldeschluessel"), QStringLiteral("onlineAvailabilityText"),
                                         onlineAvailabilityMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertungsStatistik.durchschnittsbewertung"),
                                         QStringLiteral("rating"), MZRCommonJSONMappingBlocks::ratingMappingBlock());
        // Counts below 0 are 0: a page never writes "-5".
        c.addMappingFromAttributeKeyPath(QStringLiteral("bewertungsStatistik.anzahlBewertungen"),
                                         QStringLiteral("numberOfRatings"), number);
        c.addMappingFromAttributeKeyPath(QStringLiteral("caprate"), QStringLiteral("availableViaSubscription"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("cloudfaehig"), QStringLiteral("availableInCloud"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("shop.identNr"), QStringLiteral("shopID"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("beschreibung.text"), QStringLiteral("productDescription"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("isbn13"), QStringLiteral("isbn"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("ean"), QStringLiteral("ean"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("werkArtikel"), QStringLiteral("linkedArticles"),
                                         linkedArticlesMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("artikelVerknuepfung"), QStringLiteral("complementingArticles"),
                                         complementingArticlesMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("bilder"), articleImagesMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("downloadidentifier"), QStringLiteral("downloadIdentifier"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("untertitel"), QStringLiteral("subtitle"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("sprache.text"), QStringLiteral("language"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("auflage"), QStringLiteral("edition"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("originaltitel"), QStringLiteral("originalTitle"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("stilrichtung"), QStringLiteral("genre"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("fsk.text"), QStringLiteral("ageRating"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("altersempfehlungVon"), QStringLiteral("recommendedAgeMin"),
                                         number);
        c.addMappingFromAttributeKeyPath(QStringLiteral("altersempfehlungBis"), QStringLiteral("recommendedAgeMax"),
                                         number);
        c.addMappingFromAttributeKeyPath(QStringLiteral("produkttyp.text"), QStringLiteral("productType"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("seiten"), QStringLiteral("pageCount"), number);
        c.addMappingFromAttributeKeyPath(QStringLiteral("einband.text"), QStringLiteral("binding"));
        // Two separate fields with similar names: "serie" fills serial and "reihe" fills series.
        c.addMappingFromAttributeKeyPath(QStringLiteral("serie"), QStringLiteral("serial"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("reihe"), QStringLiteral("series"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("gewicht"), QStringLiteral("weight"));
        // The article's own size, which measurement() shows; the cover's width and height come
        // from the paths below "coverbild".
        c.addMappingFromAttributeKeyPath(QStringLiteral("breite"), QStringLiteral("width"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("hoehe"), QStringLiteral("height"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("laenge"), QStringLiteral("length"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("kapitel"), QStringLiteral("chapter"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("dateiformat"), QStringLiteral("fileformat"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("dateigroesse"), QStringLiteral("filesize"));
        c.setMappingForAttributeKeyPath(QStringLiteral("verkaufsrang"), salesRankMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("voedatum"), QStringLiteral("releaseDate"),
                                         MZRCommonJSONMappingBlocks::dateFormattingMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("autor"), persons(authors));
        c.setMappingForAttributeKeyPath(QStringLiteral("interpret"), persons(authors));
        c.setMappingForAttributeKeyPath(QStringLiteral("verlag"), publisherMappingBlock());
        c.setMappingForAttributeKeyPath(QStringLiteral("uebersetzer"), persons(translators));
        c.setMappingForAttributeKeyPath(QStringLiteral("illustrator"), persons(illustrators));
        c.setMappingForAttributeKeyPath(QStringLiteral("proben"), articleSamplesMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("spieldauer"), QStringLiteral("playingTime"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("bildformat"), QStringLiteral("pictureFormat"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("tonformat"), QStringLiteral("audioFormat"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("anzahl"), QStringLiteral("mediaCount"), number);
        c.setMappingForAttributeKeyPath(QStringLiteral("medienart.text"), mediaMappingBlock());
        c.addMappingFromAttributeKeyPath(QStringLiteral("tracks"), QStringLiteral("audioTracks"),
                                         audioTrackMappingBlock());
        c.addMappingFromAttributeKeyPath(kAbopreisKey, kAbopreisKey, price);
        c.addMappingFromAttributeKeyPath(QStringLiteral("hersteller.text"), QStringLiteral("manufacturer"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("spieleranzahlVon"), QStringLiteral("numberOfPlayerMin"),
                                         number);
        c.addMappingFromAttributeKeyPath(QStringLiteral("spieleranzahlBis"), QStringLiteral("numberOfPlayerMax"),
                                         number);
        c.setMappingForAttributeKeyPath(QStringLiteral("sprecher"), persons(speakers));
        c.setMappingForAttributeKeyPath(QStringLiteral("regisseur"), persons(directors));
        c.setMappingForAttributeKeyPath(QStringLiteral("darsteller"), persons(actors));
        c.setMappingForAttributeKeyPath(QStringLiteral("komponist"), persons(composers));
        c.addMappingFromAttributeKeyPath(QStringLiteral("plattform"), QStringLiteral("platform"));
        c.addMappingFromAttributeKeyPath(QStringLiteral("kopierschutz.text"), QStringLiteral("drmCopyProtection"));
        return c;
    }();
    return rules;
}

void MZRShopArticle::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary, Configuration& configuration)
{
    // Counts mappings, not changes: mapping the same record twice raises it by two.
    ++m_mappingRevision;
    // The id comes first, so the linked formats below know which of them is this one. A
    // record without a usable id keeps the id the article has.
    const QJsonValue identifier = dictionary.value(kArtikelIdKey);
    // Taken by hand, ahead of the rules, because setLinkedArticles() compares with this id while
    // they run.
    if (identifier.isDouble())
        m_artikelId = mzr_number::fromJSON(identifier);

    // The table writes this flag straight into the member, past the setter that would tell the
    // observers. The old value is kept so that the change can be noticed at the end.
    const bool hadConnections = m_hasDovavurazuConnections;
    // The article's rules are added to the configuration the caller passed in, which the base
    // method then applies.
    configuration.addMappingsFromConfiguration(mappingRules());
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);

    // A strike price is one only above the price: the same, or lower, is no discount.
    if (m_verkaufspreis == m_streichpreis
        || (m_currentPriceCents && m_originalPriceCents && *m_originalPriceCents <= *m_currentPriceCents))
        m_streichpreis = QString();
    // Done last for these texts, after the strike price has been settled, so that a text about to
    // be dropped is not put into the shared set.
    for (QString* text : {&m_onlineAvailabilityText, &m_verkaufspreis, &m_streichpreis, &m_currency,
                          &m_currencyISOCode, &m_medium})
        *text = sharedText(*text);
    for (QString& name : m_autorInterpret)
        name = sharedText(name);
    // Derived once the samples of the record and of its linked formats are in place. The results
    // replace whatever the record itself may have given under these property names.
    m_hasReadingSamples = readingSamplesAvailable();
    m_hasTrailer = trailerAvailable();
    m_hasMultipleFormats = multipleFormatsAvailable();
    // Told at the very end and at most once per mapping, so that an observer reading the article
    // sees the finished state and not one half mapped.
    if (m_hasDovavurazuConnections != hadConnections)
        notifyHasDovavurazuConnectionsObservers();
}

void MZRShopArticle::setHasDovavurazuConnections(bool value)
{
    // An unchanged value is not announced. This also ends the circle when an observer sets the
    // same value again.
    if (m_hasDovavurazuConnections == value)
        return;
    m_hasDovavurazuConnections = value;
    notifyHasDovavurazuConnectionsObservers();
}

void MZRShopArticle::addHasDovavurazuConnectionsObserver(QObject* context, std::function<void()> observer)
{
    // The context ties the observation to an object's life: once that object is gone, the entry is
    // not called or counted any more. Adding the same context twice makes two entries, and both
    // are called.
    extras().m_hasDovavurazuConnectionsObservers.push_back({context, std::move(observer)});
}

void MZRShopArticle::removeHasDovavurazuConnectionsObservers(const QObject* context)
{
    // Without an extras part there are no observers, and asking for extras() would create the part
    // just to search it.
    if (!carriesExtras())
        return;
    // Entries whose context has been destroyed are swept out along the way. For a live context,
    // all of its entries go, however many it has added.
    std::erase_if(extras().m_hasDovavurazuConnectionsObservers,
                  [context](const FlagObserver& entry) { return !entry.context || entry.context == context; });
}

qsizetype MZRShopArticle::hasDovavurazuConnectionsObserverCount() const
{
    const auto& observers = extra().m_hasDovavurazuConnectionsObservers;
    // Entries of destroyed contexts may still be in the list until the next removal or
    // notification, so the size of the list would be too high.
    return std::count_if(observers.begin(), observers.end(),
                         [](const FlagObserver& entry) { return !entry.context.isNull(); });
}

void MZRShopArticle::notifyHasDovavurazuConnectionsObservers()
{
    if (!carriesExtras())
        return;
    // Dropped before the copy is made, so dead entries do not pile up in an article that outlives
    // many observers.
    std::erase_if(extras().m_hasDovavurazuConnectionsObservers, [](const FlagObserver& entry) { return !entry.context; });
    // A copy: an observer may add or remove observations while it is told.
    const auto observers = extras().m_hasDovavurazuConnectionsObservers;
    // The context is tested again for each entry, since an observer called earlier in the round
    // may have destroyed it. An observation removed during the round is still in the copy and gets
    // this last call; one added during the round is first told of the next change.
    for (const auto& entry : observers)
        if (entry.context)
            entry.observer();
}

// --- archive

namespace {

// One field of the archive: its key and how to write and read it. Plain function pointers suffice,
// because the templates below take the accessors as template arguments and their lambdas capture
// nothing. That is also why the key is passed in at each call and not remembered by the functions.
struct ArchiveField {
    QString key;
    void (*encode)(const MZRShopArticle&, platform::KeyedArchiver&, const QString& key);
    void (*decode)(MZRShopArticle&, const platform::KeyedUnarchiver&, const QString& key);
};

template <const QVariant& (MZRShopArticle::*Get)() const, void (MZRShopArticle::*Set)(const QVariant&)>
ArchiveField numberField(const QString& key)
{
    // Written and read through the public accessors, so the archive does not depend on whether a
    // field sits in the article itself or in a side part.
    return {
        key,
        [](const MZRShopArticle& a, platform::KeyedArchiver& c, const QString& k) { c.encodeNumber(k, (a.*Get)()); },
        [](MZRShopArticle& a, const platform::KeyedUnarchiver& c, const QString& k) {
            // A JSON true or false is a number to the mapping, so it is one here too: what an
            // article held before the archive it holds after.
            const QVariant number = c.decodeNumber(k);
            // Without a number under the key the setter is not called, and the new article keeps
            // its default.
            if (number.isValid())
                (a.*Set)(number);
        }};
}

// Get returns the text or a reference to it.
template <auto Get, void (MZRShopArticle::*Set)(const QString&)> ArchiveField textField(const QString& key)
{
    return {
        key,
        [](const MZRShopArticle& a, platform::KeyedArchiver& c, const QString& k) { c.encodeString(k, (a.*Get)()); },
        [](MZRShopArticle& a, const platform::KeyedUnarchiver& c, const QString& k) {
            const QString text = c.decodeString(k);
            // A null result means there is no text to restore, and the member keeps its default.
            // An empty text is not null and is set.
            if (!text.isNull())
                (a.*Set)(text);
        }};
}

template <const QStringList& (MZRShopArticle::*Get)() const, void (MZRShopArticle::*Set)(const QStringList&)>
ArchiveField textsField(const QString& key)
{
    return {key,
            [](const MZRShopArticle& a, platform::KeyedArchiver& c, const QString& k) {
                // An empty list is not written. Reading then finds no list under the key and
                // leaves the article's list empty, so the round trip gives the same result.
                if (!(a.*Get)().isEmpty())
                    c.encodePropertyList(k, (a.*Get)());
            },
            [](MZRShopArticle& a, const platform::KeyedUnarchiver& c, const QString& k) {
                const QVariant list = c.decodePropertyList(k);
                // Any other type, as under a missing key, leaves the list as it is.
                if (list.typeId() != QMetaType::QVariantList)
                    return;
                QStringList texts;
                for (const QVariant& element : list.toList()) {
                    if (element.typeId() != QMetaType::QString)
                        return; // a damaged list is dropped whole
                    texts.append(element.toString());
                }
                (a.*Set)(texts);
            }};
}

template <bool (MZRShopArticle::*Get)() const, void (MZRShopArticle::*Set)(bool)>
ArchiveField flagField(const QString& key)
{
    return {key,
            [](const MZRShopArticle& a, platform::KeyedArchiver& c, const QString& k) { c.encodeBool(k, (a.*Get)()); },
            [](MZRShopArticle& a, const platform::KeyedUnarchiver& c, const QString& k) {
                // Tested first so that a flag the archive does not contain keeps its default
                // instead of taking whatever decodeBool() answers for a missing key.
                if (c.containsValueForKey(k))
                    (a.*Set)(c.decodeBool(k));
            }};
}

ArchiveField samplesField(const QString& key)
{
    return {key,
            [](const MZRShopArticle& a, platform::KeyedArchiver& c, const QString& k) {
                // As with the lists of texts, an empty set leaves no key behind.
                if (!a.articleSamples().empty())
                    c.encodeObjects(k, a.articleSamples());
            },
            [](MZRShopArticle& a, const platform::KeyedUnarchiver& c, const QString& k) {
                // Goes through the setter, so repeated samples in the archive are reduced to one,
                // and an empty result does not create an extras part.
                a.setArticleSamples(c.decodeArrayOfObjectsOfClass<MZRShopArticleSample>(k));
            }};
}

// The stored format: these keys, in this order.
const std::vector<ArchiveField>& archiveFields()
{
    using A = MZRShopArticle;
    // Encoding, decoding and serializationKeys() all walk this table, so a field added here takes
    // part in all three. A renamed key no longer finds the value in archives written before. The
    // sample flags are stored although they can be derived, since decode() runs no mapping that
    // would compute them.
    static const std::vector<ArchiveField> fields{
        numberField<&A::artikelId, &A::setArtikelId>(QStringLiteral("artikelId")),
        textField<&A::ean, &A::setEan>(QStringLiteral("ean")),
        numberField<&A::werkId, &A::setWerkId>(QStringLiteral("werkId")),
        textField<&A::coverbild, &A::setCoverbild>(QStringLiteral("coverbild")),
        textField<&A::titel, &A::setTitel>(QStringLiteral("titel")),
        numberField<&A::rating, &A::setRating>(QStringLiteral("rating")),
        textField<&A::binding, &A::setBinding>(QStringLiteral("binding")),
        textField<&A::medium, &A::setMedium>(QStringLiteral("medium")),
        textsField<&A::autorInterpret, &A::setAutorInterpret>(QStringLiteral("autorInterpret")),
        textsField<&A::actors, &A::setActors>(QStringLiteral("actors")),
        textField<&A::herstellerVerlag, &A::setHerstellerVerlag>(QStringLiteral("herstellerVerlag")),
        textField<&A::streichpreis, &A::setStreichpreis>(QStringLiteral("streichpreis")),
        textField<&A::streichpreisBegruendung, &A::setStreichpreisBegruendung>(
            QStringLiteral("streichpreisBegruendung")),
        textField<&A::verkaufspreis, &A::setVerkaufspreis>(QStringLiteral("verkaufspreis")),
        textField<&A::onlineAvailabilityText, &A::setOnlineAvailabilityText>(QStringLiteral("onlineAvailabilityText")),
        flagField<&A::hasReadingSamples, &A::setHasReadingSamples>(QStringLiteral("hasReadingSamples")),
        samplesField(QStringLiteral("articleSamples")),
        flagField<&A::hasTrailer, &A::setHasTrailer>(QStringLiteral("hasTrailer")),
        flagField<&A::hasMultipleFormats, &A::setHasMultipleFormats>(QStringLiteral("hasMultipleFormats")),
    };
    return fields;
}

// These values are handled by hand in encodeWithCoder() and decode(), outside the table above,
// because they need a cast, a lower bound or a test for being known. They are not among the
// serializationKeys().
const QString kShopTypeKey = QStringLiteral("shopType");
const QString kOnlineAvailabilityStateKey = QStringLiteral("onlineAvailabilityState");
const QString kDeprecatedKey = QStringLiteral("deprecated");
// The price goes with the archive so that a list restored after a relaunch still reports
// amounts and currency at checkout.
const QString kCurrentPriceCentsKey = QStringLiteral("currentPriceCents");
const QString kCurrencyKey = QStringLiteral("currency");
const QString kCurrencyISOCodeKey = QStringLiteral("currencyISOCode");

} // namespace

const QStringList& MZRShopArticle::serializationKeys()
{
    // Derived from the table, so the list of keys cannot drift away from what is written.
    static const QStringList keys = [] {
        QStringList list;
        for (const ArchiveField& field : archiveFields())
            list.append(field.key);
        return list;
    }();
    return keys;
}

void MZRShopArticle::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The key travels as an argument, as the functions in the table do not know it themselves.
    for (const ArchiveField& field : archiveFields())
        field.encode(*this, coder, field.key);
    coder.encodeInteger(kShopTypeKey, qint64(m_shopType));
    coder.encodeInteger(kOnlineAvailabilityStateKey, qint64(m_onlineAvailabilityState));
    coder.encodeBool(kDeprecatedKey, m_deprecated);
    // Written when known and otherwise left out: a stored 0 would come back as an article that
    // costs nothing.
    if (m_currentPriceCents)
        coder.encodeInteger(kCurrentPriceCentsKey, *m_currentPriceCents);
    coder.encodeString(kCurrencyKey, m_currency);
    coder.encodeString(kCurrencyISOCodeKey, m_currencyISOCode);
}

std::shared_ptr<MZRShopArticle> MZRShopArticle::decode(platform::KeyedUnarchiver& coder)
{
    auto article = std::make_shared<MZRShopArticle>();
    // The table fields go in through the article's setters. None of the steps that follow a
    // mapping run here, so texts and flags are restored as they were stored.
    for (const ArchiveField& field : archiveFields())
        field.decode(*article, coder, field.key);
    // A negative number from a damaged archive becomes 0 before the cast to the shop type.
    article->m_shopType = MZRShopType(std::max<qint64>(0, coder.decodeInteger(kShopTypeKey)));
    // The state is unsigned: without the lower bound, a stored -1 would turn into
    // 18446744073709551615.
    article->m_onlineAvailabilityState = quint64(std::max<qint64>(0, coder.decodeInteger(kOnlineAvailabilityStateKey)));
    article->m_deprecated = coder.decodeBool(kDeprecatedKey);
    // A damaged price (1e300) is no price, never a made-up one.
    article->m_currentPriceCents = platform::integerFromNumber(coder.decodeNumber(kCurrentPriceCentsKey));
    // Assigned without a test for null, unlike the text fields of the table: the article is new,
    // so there is no earlier value that could be lost.
    article->m_currency = coder.decodeString(kCurrencyKey);
    article->m_currencyISOCode = coder.decodeString(kCurrencyISOCodeKey);
    return article;
}
