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
    const QString& streichpreisBegruendung() const { return extra().m_streichpreisBegruendung; }
    void setStreichpreisBegruendung(const QString& text) { extras().m_streichpreisBegruendung = text; }
    const QString& abopreis() const { return detail().m_abopreis; }
    void setAbopreis(const QString& text) { details().m_abopreis = text; }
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

    QString coverbild() const { return QString::fromUtf8(m_coverbild); }
    void setCoverbild(const QString& coverbild);
    double coverbildWidth() const { return m_coverbildWidth; }
    void setCoverbildWidth(double width) { m_coverbildWidth = width; }
    double coverbildHeight() const { return m_coverbildHeight; }
    void setCoverbildHeight(double height) { m_coverbildHeight = height; }
    QSizeF coverbildSize() const { return {m_coverbildWidth, m_coverbildHeight}; }

    const QString& herstellerVerlag() const { return detail().m_herstellerVerlag; }
    void setHerstellerVerlag(const QString& text) { details().m_herstellerVerlag = text; }
    const QString& manufacturer() const { return detail().m_manufacturer; }
    void setManufacturer(const QString& text) { details().m_manufacturer = text; }
    const QStringList& autorInterpret() const { return m_autorInterpret; }
    void setAutorInterpret(const QStringList& names) { m_autorInterpret = names; }
    const QString& medium() const { return m_medium; }
    void setMedium(const QString& medium) { m_medium = medium; }
    const QVariant& rating() const { return m_rating; }
    void setRating(const QVariant& rating) { m_rating = rating; }
    const QVariant& numberOfRatings() const { return m_numberOfRatings; }
    void setNumberOfRatings(const QVariant& number) { m_numberOfRatings = number; }
    const QString& subtitle() const { return detail().m_subtitle; }
    void setSubtitle(const QString& text) { details().m_subtitle = text; }
    const QString& language() const { return detail().m_language; }
    void setLanguage(const QString& text) { details().m_language = text; }
    const QString& edition() const { return detail().m_edition; }
    void setEdition(const QString& text) { details().m_edition = text; }
    const QString& genre() const { return detail().m_genre; }
    void setGenre(const QString& text) { details().m_genre = text; }
    const QString& ageRating() const { return detail().m_ageRating; }
    void setAgeRating(const QString& text) { details().m_ageRating = text; }
    const QVariant& recommendedAgeMin() const { return detail().m_recommendedAgeMin; }
    void setRecommendedAgeMin(const QVariant& number) { details().m_recommendedAgeMin = number; }
    const QVariant& recommendedAgeMax() const { return detail().m_recommendedAgeMax; }
    void setRecommendedAgeMax(const QVariant& number) { details().m_recommendedAgeMax = number; }
    const QString& productType() const { return detail().m_productType; }
    void setProductType(const QString& text) { details().m_productType = text; }
    const QString& productDescription() const { return detail().m_productDescription; }
    void setProductDescription(const QString& text) { details().m_productDescription = text; }
    const QString& isbn() const { return detail().m_isbn; }
    void setIsbn(const QString& text) { details().m_isbn = text; }
    const QString& ean() const { return m_ean; }
    void setEan(const QString& text) { m_ean = text; }
    const QString& releaseDate() const { return detail().m_releaseDate; }
    void setReleaseDate(const QString& text) { details().m_releaseDate = text; }
    const QString& series() const { return detail().m_series; }
    void setSeries(const QString& text) { details().m_series = text; }
    const QString& serial() const { return detail().m_serial; }
    void setSerial(const QString& text) { details().m_serial = text; }
    const QString& originalTitle() const { return detail().m_originalTitle; }
    void setOriginalTitle(const QString& text) { details().m_originalTitle = text; }
    const QVariant& pageCount() const { return detail().m_pageCount; }
    void setPageCount(const QVariant& number) { details().m_pageCount = number; }
    const QVariant& weight() const { return detail().m_weight; }
    void setWeight(const QVariant& number) { details().m_weight = number; }
    const QVariant& width() const { return detail().m_width; }
    void setWidth(const QVariant& number) { details().m_width = number; }
    const QVariant& height() const { return detail().m_height; }
    void setHeight(const QVariant& number) { details().m_height = number; }
    const QVariant& length() const { return detail().m_length; }
    void setLength(const QVariant& number) { details().m_length = number; }
    const QStringList& translator() const { return detail().m_translator; }
    void setTranslator(const QStringList& names) { details().m_translator = names; }
    const QStringList& illustrator() const { return detail().m_illustrator; }
    void setIllustrator(const QStringList& names) { details().m_illustrator = names; }
    const QStringList& speaker() const { return detail().m_speaker; }
    void setSpeaker(const QStringList& names) { details().m_speaker = names; }
    const QStringList& director() const { return detail().m_director; }
    void setDirector(const QStringList& names) { details().m_director = names; }
    const QStringList& actors() const { return detail().m_actors; }
    void setActors(const QStringList& names) { details().m_actors = names; }
    const QStringList& composer() const { return detail().m_composer; }
    void setComposer(const QStringList& names) { details().m_composer = names; }
    const QVariant& numberOfPlayerMin() const { return detail().m_numberOfPlayerMin; }
    void setNumberOfPlayerMin(const QVariant& number) { details().m_numberOfPlayerMin = number; }
    const QVariant& numberOfPlayerMax() const { return detail().m_numberOfPlayerMax; }
    void setNumberOfPlayerMax(const QVariant& number) { details().m_numberOfPlayerMax = number; }
    const QString& salesRank() const { return detail().m_salesRank; }
    void setSalesRank(const QString& text) { details().m_salesRank = text; }
    const QString& binding() const { return detail().m_binding; }
    void setBinding(const QString& text) { details().m_binding = text; }
    const QString& playingTime() const { return detail().m_playingTime; }
    void setPlayingTime(const QString& text) { details().m_playingTime = text; }
    const QString& pictureFormat() const { return detail().m_pictureFormat; }
    void setPictureFormat(const QString& text) { details().m_pictureFormat = text; }
    const QString& audioFormat() const { return detail().m_audioFormat; }
    void setAudioFormat(const QString& text) { details().m_audioFormat = text; }
    const QString& platform() const { return detail().m_platform; }
    void setPlatform(const QString& text) { details().m_platform = text; }
    const QString& chapter() const { return detail().m_chapter; }
    void setChapter(const QString& text) { details().m_chapter = text; }
    const QString& fileformat() const { return detail().m_fileformat; }
    void setFileformat(const QString& text) { details().m_fileformat = text; }
    const QString& filesize() const { return detail().m_filesize; }
    void setFilesize(const QString& text) { details().m_filesize = text; }
    const QString& drmCopyProtection() const { return detail().m_drmCopyProtection; }
    void setDrmCopyProtection(const QString& text) { details().m_drmCopyProtection = text; }
    bool availableViaSubscription() const { return m_availableViaSubscription; }
    void setAvailableViaSubscription(bool available) { m_availableViaSubscription = available; }
    bool availableInCloud() const { return m_availableInCloud; }
    void setAvailableInCloud(bool available) { m_availableInCloud = available; }
    const QVariant& werkId() const { return m_werkId; }
    void setWerkId(const QVariant& werkId) { m_werkId = werkId; }
    const QString& alleinstellungsMerkmal() const { return extra().m_alleinstellungsMerkmal; }
    void setAlleinstellungsMerkmal(const QString& text) { extras().m_alleinstellungsMerkmal = text; }
    // Read through "identNr", "text" and "ordnungsNummer".
    const QJsonObject& gruppierungsMerkmal() const { return m_gruppierungsMerkmal; }
    void setGruppierungsMerkmal(const QJsonObject& feature) { m_gruppierungsMerkmal = feature; }
    const QString& publisher() const { return detail().m_publisher; }
    void setPublisher(const QString& text) { details().m_publisher = text; }

    MZRShopType shopType() const { return m_shopType; }
    void setShopType(MZRShopType shopType) { m_shopType = shopType; }
    const QVariant& shopID() const { return m_shopID; }
    const QString& downloadIdentifier() const { return detail().m_downloadIdentifier; }
    const QVariant& mediaCount() const { return detail().m_mediaCount; }

    // --- related objects
    const std::vector<std::shared_ptr<MZRAudioTrack>>& audioTracks() const { return detail().m_audioTracks; }
    const std::vector<std::shared_ptr<MZRArticleReview>>& reviews() const { return detail().m_reviews; }
    void setReviews(const std::vector<std::shared_ptr<MZRArticleReview>>& reviews) { details().m_reviews = reviews; }
    // The review a list of reviews (a bookseller's tips, a profile) shows the article with,
    // else the first of `reviews`: the full record the article's page loads replaces
    // `reviews` with the work's, on the list's own object.
    std::shared_ptr<MZRArticleReview> listedReview() const
    {
        if (detail().m_listedReview)
            return detail().m_listedReview;
        return reviews().empty() ? nullptr : reviews().front();
    }
    void setListedReview(const std::shared_ptr<MZRArticleReview>& review) { details().m_listedReview = review; }
    // All formats of the work, this article included; also sets `otherLinkedArticles`.
    const MZRShopArticleList& linkedArticles() const { return extra().m_linkedArticles; }
    void setLinkedArticles(const MZRShopArticleList& articles);
    const MZRShopArticleList& otherLinkedArticles() const { return extra().m_otherLinkedArticles; }
    const MZRShopArticleList& complementingArticles() const { return detail().m_complementingArticles; }
    void setComplementingArticles(const MZRShopArticleList& articles) { details().m_complementingArticles = articles; }
    const MZRShopArticleSampleSet& articleSamples() const { return extra().m_articleSamples; }
    // Kept as a set: each kind-and-URL once.
    void setArticleSamples(const MZRShopArticleSampleSet& samples);
    const QList<QUrl>& articleImageURLs() const { return detail().m_articleImageURLs; }
    void setArticleImageURLs(const QList<QUrl>& urls) { details().m_articleImageURLs = urls; }

    // --- flags
    bool deprecated() const { return m_deprecated; }
    void setDeprecated(bool deprecated) { m_deprecated = deprecated; }
    bool hasReadingSamples() const { return m_hasReadingSamples; }
    void setHasReadingSamples(bool value) { m_hasReadingSamples = value; }
    bool hasTrailer() const { return m_hasTrailer; }
    void setHasTrailer(bool value) { m_hasTrailer = value; }
    bool hasMultipleFormats() const { return m_hasMultipleFormats; }
    void setHasMultipleFormats(bool value) { m_hasMultipleFormats = value; }
    // Counts the records mapped into this article, so a list that archived it knows when
    // its archive of the article is old.
    quint64 mappingRevision() const { return m_mappingRevision; }
    bool hasDovavurazuConnections() const { return m_hasDovavurazuConnections; }
    // Tells the observers of the flag when it changes.
    void setHasDovavurazuConnections(bool value);
    // Observers of hasDovavurazuConnections hear each change of the flag, also one a
    // record update makes; an observation ends with its context object or with
    // removeHasDovavurazuConnectionsObservers().
    void addHasDovavurazuConnectionsObserver(QObject* context, std::function<void()> observer);
    void removeHasDovavurazuConnectionsObservers(const QObject* context);
    qsizetype hasDovavurazuConnectionsObserverCount() const;

    // Whether anything only a full record carries (see Details) has been set: a list's
    // record sets none of it.
    bool carriesDetails() const { return m_details.get() != nullptr; }
    // Whether anything of Extras has been set: most records of a list set none of it.
    bool carriesExtras() const { return m_extras.get() != nullptr; }

    // --- derived on every call
    bool hasDiscount() const { return !m_streichpreis.isNull(); }
    bool isDownloadArticle() const;
    bool isPurchasableable() const;
    bool readingSamplesAvailable() const;
    bool trailerAvailable() const;
    bool multipleFormatsAvailable() const { return !extra().m_otherLinkedArticles.empty(); }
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
    // The names go to the list `target` gives of the article.
    static MZRJSONMappingConfiguration::AttributeBlock
    personsMappingBlockWithTargetKeyPath(QStringList& (*target)(MZRShopArticle& article));

    // --- archive: 19 object keys, then "shopType", "onlineAvailabilityState", "deprecated",
    // and the current price with its currency ("currentPriceCents", "currency", "currencyISOCode")
    static const QStringList& serializationKeys();
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    static std::shared_ptr<MZRShopArticle> decode(platform::KeyedUnarchiver& coder);

private:
    void notifyHasDovavurazuConnectionsObservers();
    static const MZRJSONMappingConfiguration& mappingRules();

    // What only an article's full record carries (its page's texts, people, measures,
    // tracks and reviews), made when the first of it is set: the many articles of a list
    // carry none of it and hold one pointer instead of some fifty empty fields.
    struct Details {
        QString m_herstellerVerlag;
        QString m_manufacturer;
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
        std::shared_ptr<MZRArticleReview> m_listedReview;
        MZRShopArticleList m_complementingArticles;
        QVariant m_mediaCount;
        QList<QUrl> m_articleImageURLs;
        QString m_downloadIdentifier;
        QString m_drmCopyProtection;
        QString m_abopreis;
        QString m_publisher;
    };
    struct FlagObserver {
        QPointer<QObject> context;
        std::function<void()> observer;
    };
    // What some records of a list carry and most do not: the other formats of the work, the
    // samples, a discount's reason, what sets a format apart, and the flag's observers (only
    // an article's page observes it). Made when the first of it is set.
    struct Extras {
        QString m_streichpreisBegruendung;
        QString m_alleinstellungsMerkmal;
        MZRShopArticleList m_linkedArticles;
        MZRShopArticleList m_otherLinkedArticles;
        MZRShopArticleSampleSet m_articleSamples;
        std::vector<FlagObserver> m_hasDovavurazuConnectionsObservers;
    };
    // A part made when first written; copies of an article copy it.
    template <class Part> class LazyPart {
    public:
        LazyPart() = default;
        LazyPart(const LazyPart& other) : m_part(other.m_part ? std::make_unique<Part>(*other.m_part) : nullptr) {}
        LazyPart& operator=(const LazyPart& other)
        {
            if (this != &other)
                m_part = other.m_part ? std::make_unique<Part>(*other.m_part) : nullptr;
            return *this;
        }
        LazyPart(LazyPart&&) noexcept = default;
        LazyPart& operator=(LazyPart&&) noexcept = default;
        const Part* get() const { return m_part.get(); }
        Part& made()
        {
            if (!m_part)
                m_part = std::make_unique<Part>();
            return *m_part;
        }

    private:
        std::unique_ptr<Part> m_part;
    };
    const Details& detail() const { return m_details.get() ? *m_details.get() : noDetails(); }
    Details& details() { return m_details.made(); }
    static const Details& noDetails();
    // A table entry for a member of a part (`details`, `extras`), the part made when the
    // value is set.
    template <auto Part, auto Member> static MZRJSONProperty partProperty(const QString& name);
    template <auto Member> static MZRJSONProperty detailProperty(const QString& name)
    {
        return partProperty<&MZRShopArticle::details, Member>(name);
    }
    const Extras& extra() const { return m_extras.get() ? *m_extras.get() : noExtras(); }
    Extras& extras() { return m_extras.made(); }
    static const Extras& noExtras();
    template <auto Member> static MZRJSONProperty extraProperty(const QString& name)
    {
        return partProperty<&MZRShopArticle::extras, Member>(name);
    }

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
    bool m_priceFixing = false;
    // UTF-8: an address is ASCII, and a list holds thousands of them.
    QByteArray m_coverbild;
    double m_coverbildWidth = 0;
    double m_coverbildHeight = 0;
    QStringList m_autorInterpret;
    QString m_medium;
    QVariant m_rating;
    QVariant m_numberOfRatings;
    QString m_ean;
    MZRShopType m_shopType = MZRShopTypeNone;
    bool m_deprecated = false;
    bool m_hasReadingSamples = false;
    bool m_hasTrailer = false;
    bool m_hasMultipleFormats = false;
    bool m_availableViaSubscription = false;
    bool m_availableInCloud = false;
    bool m_hasDovavurazuConnections = false;
    quint64 m_mappingRevision = 0;
    QVariant m_werkId;
    QVariant m_shopID;
    QJsonObject m_gruppierungsMerkmal;
    LazyPart<Details> m_details;
    LazyPart<Extras> m_extras;
};
