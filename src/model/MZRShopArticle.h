#pragma once

#include "MZRCurrencyFormatter.h"
#include "MZRJSONMapping.h"
#include "MZRShopArticleSample.h"
#include "MZRShopType.h"

#include "foundation/AttributedString.h"
#include "foundation/KeyedArchive.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZRArticleReview;
class MZRAudioTrack;
class MZRShopArticle;

using MZRShopArticleList = std::vector<std::shared_ptr<MZRShopArticle>>;

// Price patterns of the shared currency formatter; U+2006 between sign and number.
extern const QString MZRSwissCurrencyFormat; // "¤ #,##0.00", tenant "CH"
extern const QString MZRDefaultCurrencyFormat; // "#,##0.00 ¤", every other tenant

// One sellable article, built from the backend's article record. Identified by the
// integer value of `artikelId` alone, so fresh and archived copies of an article are
// the same article in lists, sets and archives.
class MZRShopArticle : public MZRJSONObject<MZRShopArticle>, public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRShopArticle");

    // Online availability: 0 none, then "K", "V", "N", "G"; 1 and 2 can be bought.
    enum OnlineAvailabilityState : quint64 {
        OnlineAvailabilityNone = 0,
        OnlineAvailabilityK = 1,
        OnlineAvailabilityV = 2,
        OnlineAvailabilityN = 3,
        OnlineAvailabilityG = 4,
    };

    MZRShopArticle() = default;
    // A minimal article for screens that know no more than these.
    static std::shared_ptr<MZRShopArticle> createWithArticleId(const QVariant& articleId, const QString& ean,
                                                               const QString& coverImageURL, const QString& title);

    // --- identity
    // A number (qint64 or double), invalid when unknown.
    const QVariant& artikelId() const { return m_artikelId; }
    void setArtikelId(const QVariant& artikelId) { m_artikelId = artikelId; }
    bool isEqualToShopArticle(const MZRShopArticle* other) const;
    bool isEqualToShopArticle(const std::shared_ptr<const MZRShopArticle>& other) const
    {
        return isEqualToShopArticle(other.get());
    }
    friend bool operator==(const MZRShopArticle& a, const MZRShopArticle& b) { return a.isEqualToShopArticle(&b); }
    qint64 hash() const;

    // --- texts and numbers (numbers are QVariants, invalid when unknown)
    const QString& titel() const { return m_titel; }
    void setTitel(const QString& titel) { m_titel = titel; }
    const QString& onlineAvailabilityText() const { return m_onlineAvailabilityText; }
    void setOnlineAvailabilityText(const QString& text) { m_onlineAvailabilityText = text; }
    quint64 onlineAvailabilityState() const { return m_onlineAvailabilityState; }
    void setOnlineAvailabilityState(quint64 state) { m_onlineAvailabilityState = state; }

    // Prices: display texts, and the amounts as exact cents with their value in currency units.
    const QString& verkaufspreis() const { return m_verkaufspreis; }
    void setVerkaufspreis(const QString& text) { m_verkaufspreis = text; }
    const QString& streichpreis() const { return m_streichpreis; }
    void setStreichpreis(const QString& text) { m_streichpreis = text; }
    const QString& streichpreisBegruendung() const { return m_streichpreisBegruendung; }
    void setStreichpreisBegruendung(const QString& text) { m_streichpreisBegruendung = text; }
    const QString& abopreis() const { return m_abopreis; }
    void setAbopreis(const QString& text) { m_abopreis = text; }
    std::optional<qint64> currentPriceCents() const { return m_currentPriceCents; }
    void setCurrentPriceCents(std::optional<qint64> cents) { m_currentPriceCents = cents; }
    std::optional<qint64> originalPriceCents() const { return m_originalPriceCents; }
    void setOriginalPriceCents(std::optional<qint64> cents) { m_originalPriceCents = cents; }
    // Currency units as a double; invalid without an amount.
    QVariant currentPrice() const;
    QVariant originalPrice() const;
    // The currency as shown: the backend's text, "Fr." for "CHF".
    const QString& currency() const { return m_currency; }
    void setCurrency(const QString& currency) { m_currency = currency; }
    // The ISO 4217 code of `currency`, for everything that leaves the app (tracking).
    const QString& currencyISOCode() const { return m_currencyISOCode; }
    void setCurrencyISOCode(const QString& code) { m_currencyISOCode = code; }
    bool priceFixing() const { return m_priceFixing; }
    void setPriceFixing(bool priceFixing) { m_priceFixing = priceFixing; }

    const QString& coverbild() const { return m_coverbild; }
    void setCoverbild(const QString& coverbild) { m_coverbild = coverbild; }
    double coverbildWidth() const { return m_coverbildWidth; }
    void setCoverbildWidth(double width) { m_coverbildWidth = width; }
    double coverbildHeight() const { return m_coverbildHeight; }
    void setCoverbildHeight(double height) { m_coverbildHeight = height; }
    QSizeF coverbildSize() const { return {m_coverbildWidth, m_coverbildHeight}; }

    const QString& herstellerVerlag() const { return m_herstellerVerlag; }
    void setHerstellerVerlag(const QString& text) { m_herstellerVerlag = text; }
    const QString& manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString& text) { m_manufacturer = text; }
    const QStringList& autorInterpret() const { return m_autorInterpret; }
    void setAutorInterpret(const QStringList& names) { m_autorInterpret = names; }
    const QString& medium() const { return m_medium; }
    void setMedium(const QString& medium) { m_medium = medium; }
    const QVariant& rating() const { return m_rating; }
    void setRating(const QVariant& rating) { m_rating = rating; }
    const QVariant& numberOfRatings() const { return m_numberOfRatings; }
    void setNumberOfRatings(const QVariant& number) { m_numberOfRatings = number; }
    const QString& subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& text) { m_subtitle = text; }
    const QString& language() const { return m_language; }
    void setLanguage(const QString& text) { m_language = text; }
    const QString& edition() const { return m_edition; }
    void setEdition(const QString& text) { m_edition = text; }
    const QString& genre() const { return m_genre; }
    void setGenre(const QString& text) { m_genre = text; }
    const QString& ageRating() const { return m_ageRating; }
    void setAgeRating(const QString& text) { m_ageRating = text; }
    const QVariant& recommendedAgeMin() const { return m_recommendedAgeMin; }
    void setRecommendedAgeMin(const QVariant& number) { m_recommendedAgeMin = number; }
    const QVariant& recommendedAgeMax() const { return m_recommendedAgeMax; }
    void setRecommendedAgeMax(const QVariant& number) { m_recommendedAgeMax = number; }
    const QString& productType() const { return m_productType; }
    void setProductType(const QString& text) { m_productType = text; }
    const QString& productDescription() const { return m_productDescription; }
    void setProductDescription(const QString& text) { m_productDescription = text; }
    const QString& isbn() const { return m_isbn; }
    void setIsbn(const QString& text) { m_isbn = text; }
    const QString& ean() const { return m_ean; }
    void setEan(const QString& text) { m_ean = text; }
    const QString& releaseDate() const { return m_releaseDate; }
    void setReleaseDate(const QString& text) { m_releaseDate = text; }
    const QString& series() const { return m_series; }
    void setSeries(const QString& text) { m_series = text; }
    const QString& serial() const { return m_serial; }
    void setSerial(const QString& text) { m_serial = text; }
    const QString& originalTitle() const { return m_originalTitle; }
    void setOriginalTitle(const QString& text) { m_originalTitle = text; }
    const QVariant& pageCount() const { return m_pageCount; }
    void setPageCount(const QVariant& number) { m_pageCount = number; }
    const QVariant& weight() const { return m_weight; }
    void setWeight(const QVariant& number) { m_weight = number; }
    const QVariant& width() const { return m_width; }
    void setWidth(const QVariant& number) { m_width = number; }
    const QVariant& height() const { return m_height; }
    void setHeight(const QVariant& number) { m_height = number; }
    const QVariant& length() const { return m_length; }
    void setLength(const QVariant& number) { m_length = number; }
    const QStringList& translator() const { return m_translator; }
    void setTranslator(const QStringList& names) { m_translator = names; }
    const QStringList& illustrator() const { return m_illustrator; }
    void setIllustrator(const QStringList& names) { m_illustrator = names; }
    const QStringList& speaker() const { return m_speaker; }
    void setSpeaker(const QStringList& names) { m_speaker = names; }
    const QStringList& director() const { return m_director; }
    void setDirector(const QStringList& names) { m_director = names; }
    const QStringList& actors() const { return m_actors; }
    void setActors(const QStringList& names) { m_actors = names; }
    const QStringList& composer() const { return m_composer; }
    void setComposer(const QStringList& names) { m_composer = names; }
    const QVariant& numberOfPlayerMin() const { return m_numberOfPlayerMin; }
    void setNumberOfPlayerMin(const QVariant& number) { m_numberOfPlayerMin = number; }
    const QVariant& numberOfPlayerMax() const { return m_numberOfPlayerMax; }
    void setNumberOfPlayerMax(const QVariant& number) { m_numberOfPlayerMax = number; }
    const QString& salesRank() const { return m_salesRank; }
    void setSalesRank(const QString& text) { m_salesRank = text; }
    const QString& binding() const { return m_binding; }
    void setBinding(const QString& text) { m_binding = text; }
    const QString& playingTime() const { return m_playingTime; }
    void setPlayingTime(const QString& text) { m_playingTime = text; }
    const QString& pictureFormat() const { return m_pictureFormat; }
    void setPictureFormat(const QString& text) { m_pictureFormat = text; }
    const QString& audioFormat() const { return m_audioFormat; }
    void setAudioFormat(const QString& text) { m_audioFormat = text; }
    const QString& platform() const { return m_platform; }
    void setPlatform(const QString& text) { m_platform = text; }
    const QString& chapter() const { return m_chapter; }
    void setChapter(const QString& text) { m_chapter = text; }
    const QString& fileformat() const { return m_fileformat; }
    void setFileformat(const QString& text) { m_fileformat = text; }
    const QString& filesize() const { return m_filesize; }
    void setFilesize(const QString& text) { m_filesize = text; }
    const QString& drmCopyProtection() const { return m_drmCopyProtection; }
    void setDrmCopyProtection(const QString& text) { m_drmCopyProtection = text; }
    bool availableViaSubscription() const { return m_availableViaSubscription; }
    void setAvailableViaSubscription(bool available) { m_availableViaSubscription = available; }
    bool availableInCloud() const { return m_availableInCloud; }
    void setAvailableInCloud(bool available) { m_availableInCloud = available; }
    const QVariant& werkId() const { return m_werkId; }
    void setWerkId(const QVariant& werkId) { m_werkId = werkId; }
    const QString& alleinstellungsMerkmal() const { return m_alleinstellungsMerkmal; }
    void setAlleinstellungsMerkmal(const QString& text) { m_alleinstellungsMerkmal = text; }
    // Read through "identNr", "text" and "ordnungsNummer".
    const QJsonObject& gruppierungsMerkmal() const { return m_gruppierungsMerkmal; }
    void setGruppierungsMerkmal(const QJsonObject& feature) { m_gruppierungsMerkmal = feature; }
    const QString& publisher() const { return m_publisher; }
    void setPublisher(const QString& text) { m_publisher = text; }

    MZRShopType shopType() const { return m_shopType; }
    void setShopType(MZRShopType shopType) { m_shopType = shopType; }
    const QVariant& shopID() const { return m_shopID; }
    const QString& downloadIdentifier() const { return m_downloadIdentifier; }
    const QVariant& mediaCount() const { return m_mediaCount; }

    // --- related objects
    const std::vector<std::shared_ptr<MZRAudioTrack>>& audioTracks() const { return m_audioTracks; }
    const std::vector<std::shared_ptr<MZRArticleReview>>& reviews() const { return m_reviews; }
    void setReviews(const std::vector<std::shared_ptr<MZRArticleReview>>& reviews) { m_reviews = reviews; }
    // All formats of the work, this article included; also sets `otherLinkedArticles`.
    const MZRShopArticleList& linkedArticles() const { return m_linkedArticles; }
    void setLinkedArticles(const MZRShopArticleList& articles);
    const MZRShopArticleList& otherLinkedArticles() const { return m_otherLinkedArticles; }
    const MZRShopArticleList& complementingArticles() const { return m_complementingArticles; }
    void setComplementingArticles(const MZRShopArticleList& articles) { m_complementingArticles = articles; }
    const MZRShopArticleSampleSet& articleSamples() const { return m_articleSamples; }
    // Kept as a set: each kind-and-URL once.
    void setArticleSamples(const MZRShopArticleSampleSet& samples);
    const QList<QUrl>& articleImageURLs() const { return m_articleImageURLs; }
    void setArticleImageURLs(const QList<QUrl>& urls) { m_articleImageURLs = urls; }

    // --- flags
    bool deprecated() const { return m_deprecated; }
    void setDeprecated(bool deprecated) { m_deprecated = deprecated; }
    bool hasReadingSamples() const { return m_hasReadingSamples; }
    void setHasReadingSamples(bool value) { m_hasReadingSamples = value; }
    bool hasTrailer() const { return m_hasTrailer; }
    void setHasTrailer(bool value) { m_hasTrailer = value; }
    bool hasMultipleFormats() const { return m_hasMultipleFormats; }
    void setHasMultipleFormats(bool value) { m_hasMultipleFormats = value; }
    bool hasDovavurazuConnections() const { return m_hasDovavurazuConnections; }
    // Tells the observers of the flag when it changes.
    void setHasDovavurazuConnections(bool value);
    // Observers of hasDovavurazuConnections hear each change of the flag, also one a
    // record update makes; an observation ends with its context object or with
    // removeHasDovavurazuConnectionsObservers().
    void addHasDovavurazuConnectionsObserver(QObject* context, std::function<void()> observer);
    void removeHasDovavurazuConnectionsObservers(const QObject* context);
    qsizetype hasDovavurazuConnectionsObserverCount() const;

    // --- derived on every call
    bool hasDiscount() const { return !m_streichpreis.isNull(); }
    bool isDownloadArticle() const;
    bool isPurchasableable() const;
    bool readingSamplesAvailable() const;
    bool trailerAvailable() const;
    bool multipleFormatsAvailable() const { return !m_otherLinkedArticles.empty(); }
    bool hasAudioSamples() const;
    std::vector<std::shared_ptr<MZRArticleReview>> booksellerReviews() const;
    std::vector<std::shared_ptr<MZRArticleReview>> customerReviews() const;
    std::vector<std::vector<std::shared_ptr<MZRAudioTrack>>> groupedAudioTracks() const;
    static std::vector<std::vector<std::shared_ptr<MZRAudioTrack>>>
    groupTracksByMediumNumber(const std::vector<std::shared_ptr<MZRAudioTrack>>& tracks);
    QString formatDisplayString() const;
    QString shortFormatDisplayString() const;

    // --- formatted values (theme colours "CP" and "CPr")
    std::optional<platform::AttributedString> formattedCurrentPrice() const;
    std::optional<platform::AttributedString> formattedOriginalPriceWithPrefix(const QString& prefix) const;
    QString recommendedAge() const;
    QString numberOfPlayer() const;
    static QString formattedStringForMinAndMax(const QVariant& min, const QVariant& max, const QString& oneValueFormat,
                                               const QString& multiValueFormat, bool zeroSingleAllowed);
    QString measurement() const;

    // The shared currency formatter (one per thread), set up for the current tenant's
    // country. The price mapping sets its currency code before each use.
    MZRCurrencyFormatter& currencyFormatter() const;

    // --- mapping
    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

    // The rules' blocks; each receives the article it maps into.
    static MZRJSONMappingConfiguration::TransformBlock priceMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock onlineAvailabilityMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock numberMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock linkedArticlesMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock complementingArticlesMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock audioTrackMappingBlock();
    static MZRJSONMappingConfiguration::TransformBlock articleImageMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock shopTypeMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock publisherMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock mediaMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock salesRankMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock articleSamplesMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock articleImagesMappingBlock();
    static MZRJSONMappingConfiguration::AttributeBlock
    personsMappingBlockWithTargetKeyPath(QStringList MZRShopArticle::*target);

    // --- archive: 19 object keys, then "shopType", "onlineAvailabilityState", "deprecated",
    // and the current price with its currency ("currentPriceCents", "currency", "currencyISOCode")
    static const QStringList& serializationKeys();
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRShopArticle> decode(platform::KeyedUnarchiver& coder);

private:
    void notifyHasDovavurazuConnectionsObservers();
    static const MZRJSONMappingConfiguration& mappingRules();

    QVariant m_artikelId;
    QString m_titel;
    QString m_onlineAvailabilityText;
    quint64 m_onlineAvailabilityState = OnlineAvailabilityNone;
    QString m_verkaufspreis;
    std::optional<qint64> m_currentPriceCents;
    std::optional<qint64> m_originalPriceCents;
    QString m_currency;
    QString m_currencyISOCode;
    QString m_streichpreis;
    QString m_streichpreisBegruendung;
    bool m_priceFixing = false;
    QString m_coverbild;
    double m_coverbildWidth = 0;
    double m_coverbildHeight = 0;
    QString m_herstellerVerlag;
    QString m_manufacturer;
    QStringList m_autorInterpret;
    QString m_medium;
    QVariant m_rating;
    QVariant m_numberOfRatings;
    QString m_subtitle;
    QString m_language;
    QString m_edition;
    QString m_genre;
    QString m_ageRating;
    QVariant m_recommendedAgeMin;
    QVariant m_recommendedAgeMax;
    QString m_productType;
    QString m_productDescription;
    QString m_isbn;
    QString m_ean;
    QString m_releaseDate;
    QString m_series;
    QString m_serial;
    QString m_originalTitle;
    QVariant m_pageCount;
    QVariant m_weight;
    QVariant m_width;
    QVariant m_height;
    QVariant m_length;
    QStringList m_translator;
    QStringList m_illustrator;
    QStringList m_speaker;
    QStringList m_director;
    QStringList m_actors;
    QVariant m_numberOfPlayerMin;
    QVariant m_numberOfPlayerMax;
    QString m_salesRank;
    QString m_binding;
    QString m_playingTime;
    QString m_pictureFormat;
    QString m_audioFormat;
    QStringList m_composer;
    std::vector<std::shared_ptr<MZRAudioTrack>> m_audioTracks;
    QString m_platform;
    QString m_chapter;
    QString m_fileformat;
    QString m_filesize;
    std::vector<std::shared_ptr<MZRArticleReview>> m_reviews;
    MZRShopArticleList m_linkedArticles;
    MZRShopArticleList m_otherLinkedArticles;
    MZRShopArticleList m_complementingArticles;
    QVariant m_mediaCount;
    MZRShopArticleSampleSet m_articleSamples;
    QList<QUrl> m_articleImageURLs;
    MZRShopType m_shopType = MZRShopTypeNone;
    QVariant m_shopID;
    QString m_downloadIdentifier;
    bool m_deprecated = false;
    bool m_hasReadingSamples = false;
    bool m_hasTrailer = false;
    bool m_hasMultipleFormats = false;
    QString m_drmCopyProtection;
    bool m_availableViaSubscription = false;
    bool m_availableInCloud = false;
    QString m_abopreis;
    bool m_hasDovavurazuConnections = false;
    struct FlagObserver {
        QPointer<QObject> context;
        std::function<void()> observer;
    };
    std::vector<FlagObserver> m_hasDovavurazuConnectionsObservers;
    QVariant m_werkId;
    QString m_alleinstellungsMerkmal;
    QJsonObject m_gruppierungsMerkmal;
    QString m_publisher;
};
