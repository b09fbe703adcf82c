/*
 * Turns an article's product data into one running text inside an expandable label.
 * articlesMetaData builds a table of key and value pairs, and metaDataText orders the keys, drops
 * the empty values and joins the rest with their localized labels. The order comes from the
 * sorting list read at construction, looked up by shopTypeKey, with the unlisted keys following by
 * label. setupWithArticle passes the result to the label, which also determines the component's
 * height.
 */
#include "MZRArticleDetailMetaDataComponentView.h"

#include "MZRJSONMapping.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/PropertyList.h"

#include <QFile>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

QString names(const QStringList& list)
{
    return list.join(QStringLiteral(", "));
}

// A number the article does not have becomes an empty string, which later keeps its entry out of
// the text.
QString numberText(const QVariant& number)
{
    return number.isValid() ? mzr_descriptionOfJSONValue(QJsonValue::fromVariant(number)) : QString();
}

// Relies on the order of the MZRShopType values: both ends count, and a value inserted between
// them would be taken in as well.
bool isPersonsShopType(MZRShopType type)
{
    return type >= MZRShopTypeBooks && type <= MZRShopTypeAudioBookDownloads;
}

} // namespace

MZRArticleDetailMetaDataComponentView::MZRArticleDetailMetaDataComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
    , m_sorting(sortingFromFile(kSortingResource))
{
    setAccessibilityIdentifier(QStringLiteral("metaDataComponentView"));
    // Digit runs compare as numbers and case is ignored, so "key2" comes before "key10".
    // metaDataText uses this to order the keys before it orders the labels.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_metaDataLabel = new MZRExpandableLabel;
    m_metaDataLabel->setNumberOfLines(0);
    addSubview(m_metaDataLabel);
}

QVariantMap MZRArticleDetailMetaDataComponentView::sortingFromFile(const QString& path)
{
    // With an empty map no key leads, and the whole text is ordered by label.
    if (!QFile::exists(path)) {
        return {};
    }
    return platform::PropertyList::readFile(path).toMap();
}

// The results are the keys of the sorting list and have to match it letter for letter. Books and
// any type without a case of its own use "buch".
QString MZRArticleDetailMetaDataComponentView::shopTypeKey(MZRShopType shopType)
{
    switch (shopType) {
    case MZRShopTypeEBooks:
        return QStringLiteral("ebooks");
    case MZRShopTypeAudioBooks:
        return QStringLiteral("hoerbuch");
    case MZRShopTypeAudioBookDownloads:
        return QStringLiteral("hoerbuch_download");
    case MZRShopTypeMovies:
        return QStringLiteral("film");
    case MZRShopTypeToys:
        return QStringLiteral("spiele");
    case MZRShopTypeGames:
        return QStringLiteral("games");
    case MZRShopTypeSoftware:
        return QStringLiteral("software");
    case MZRShopTypeMusic:
        return QStringLiteral("musik");
    default:
        return QStringLiteral("buch");
    }
}

MZRArticleDetailMetaDataComponentView::MetaData MZRArticleDetailMetaDataComponentView::articlesMetaData(const MZRShopArticle& a)
{
    const MZRShopType type = a.shopType();
    // Decides which key carries autorInterpret: the author key for types in the range, the creator
    // key for the others. One of the two is left empty, so the names do not appear twice.
    const bool persons = isPersonsShopType(type);
    // One age rating, under the key of the kind of article it is given for.
    const bool filmRating = type == MZRShopTypeMovies || type == MZRShopTypeMusic;
    const bool gameRating = type == MZRShopTypeGames || type == MZRShopTypeSoftware;
    QString salesRank = a.salesRank();
    // A line break in the rank would split the one running text.
    salesRank.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString weight = numberText(a.weight());
    // Values that do not apply stay in the table as empty strings and are dropped in metaDataText.
    // The EAN is filled only when there is no ISBN, and the unit is added only to an existing
    // weight, since " g" alone would count as a value. Each key also names its localized label and
    // its place in the sorting list, so a key changed here alone loses both.
    return {
        {QStringLiteral("article_detail_meta_isbn"), a.isbn()},
        {QStringLiteral("article_detail_meta_ean"), a.isbn().isEmpty() ? a.ean() : QString()},
        {QStringLiteral("article_detail_meta_release_date"), a.releaseDate()},
        {QStringLiteral("article_detail_meta_publisher"), a.herstellerVerlag()},
        {QStringLiteral("article_detail_meta_original_title"), a.originalTitle()},
        {QStringLiteral("article_detail_meta_translator"), names(a.translator())},
        {QStringLiteral("article_detail_meta_illustrator"), names(a.illustrator())},
        {QStringLiteral("article_detail_edition"), a.edition()},
        {QStringLiteral("article_detail_meta_page_count"), numberText(a.pageCount())},
        {QStringLiteral("article_detail_language"), a.language()},
        {QStringLiteral("article_detail_recommended_age"), a.recommendedAge()},
        {QStringLiteral("article_detail_meta_sales_rank"), salesRank},
        {QStringLiteral("article_detail_meta_series"), a.series()},
        {QStringLiteral("article_detail_meta_binding"), a.binding()},
        {QStringLiteral("article_detail_meta_weight"), weight.isEmpty() ? QString() : QStringLiteral("%1 g").arg(weight)},
        {QStringLiteral("article_detail_meta_measurement"), a.measurement()},
        {QStringLiteral("article_detail_meta_autor"), persons ? names(a.autorInterpret()) : QString()},
        {QStringLiteral("article_detail_meta_serial"), a.serial()},
        {QStringLiteral("article_detail_meta_speaker"), names(a.speaker())},
        {QStringLiteral("article_detail_meta_playing_time"), type == MZRShopTypeEBooks ? QString() : a.playingTime()},
        {QStringLiteral("article_detail_meta_medium"), a.medium()},
        {QStringLiteral("article_detail_meta_director"), names(a.director())},
        {QStringLiteral("article_detail_meta_actors"), names(a.actors())},
        {QStringLiteral("article_detail_fsk"), filmRating ? a.ageRating() : QString()},
        {QStringLiteral("article_detail_meta_creator"), persons ? QString() : names(a.autorInterpret())},
        {QStringLiteral("article_detail_audiobooks_amount"), numberText(a.mediaCount())},
        {QStringLiteral("article_detail_meta_picuture_format"), a.pictureFormat()},
        {QStringLiteral("article_detail_meta_audio_format"), a.audioFormat()},
        {QStringLiteral("article_detail_meta_composer"), names(a.composer())},
        {QStringLiteral("article_detail_meta_manufacturer"), a.manufacturer()},
        {QStringLiteral("article_detail_meta_number_of_players"), a.numberOfPlayer()},
        {QStringLiteral("article_detail_meta_subtitle"), a.subtitle()},
        {QStringLiteral("article_detail_meta_chapter"), a.chapter()},
        {QStringLiteral("article_detail_meta_fileformat"), a.fileformat()},
        {QStringLiteral("article_detail_meta_filesize"), a.filesize()},
        {QStringLiteral("article_detail_meta_platform"), a.platform()},
        {QStringLiteral("article_detail_usk"), gameRating ? a.ageRating() : QString()},
        {QStringLiteral("article_detail_meta_genre"), a.genre()},
        {QStringLiteral("article_detail_meta_copyprotection"), a.drmCopyProtection()},
    };
}

QString MZRArticleDetailMetaDataComponentView::metaDataText(const MZRShopArticle& article) const
{
    const MetaData metaData = articlesMetaData(article);
    // Returns a pointer into the local metaData, valid only within this call, or null when the
    // sorting list names a key the table does not have.
    const auto valueOf = [&metaData](const QString& key) -> const QString* {
        for (const auto& [entryKey, value] : metaData) {
            if (entryKey == key) {
                return &value;
            }
        }
        return nullptr;
    };

    // A shop type missing from the sorting gives an empty list here, so its entries all go to the
    // second group.
    const QStringList leading = m_sorting.value(shopTypeKey(article.shopType())).toStringList();
    QStringList others;
    for (const auto& entry : metaData) {
        if (!leading.contains(entry.first)) {
            others.append(entry.first);
        }
    }
    // Gives the keys a fixed order first, which settles the place of entries whose labels turn out
    // equal.
    std::sort(others.begin(), others.end(),
              [this](const QString& a, const QString& b) { return m_collator.compare(a, b) < 0; });
    std::vector<std::pair<QString, QString>> labelled;
    labelled.reserve(others.size());
    for (const QString& key : others) {
        labelled.emplace_back(key, platform::localizedString(key));
    }
    // Has to be stable to keep the key order among equal labels. Labels compare by character code,
    // not by the collator, so one starting with "Ä" comes after one starting with "Z".
    std::stable_sort(labelled.begin(), labelled.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });

    // The listed keys keep the order of the sorting list; the rest are appended behind them.
    QStringList order = leading;
    for (const auto& entry : labelled) {
        order.append(entry.first);
    }
    QStringList entries;
    for (const QString& key : order) {
        const QString* value = valueOf(key);
        // Skips both listed keys that the table does not know and keys without a value, so no
        // label stands alone.
        if (value && !value->isEmpty()) {
            // Both texts are filled in by one call, so a "%1" or "%2" inside a label is not
            // replaced by the value.
            entries.append(QStringLiteral("%1: %2").arg(platform::localizedString(key), *value));
        }
    }
    return entries.join(QStringLiteral(" \u2022 "));
}

void MZRArticleDetailMetaDataComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Another article shows its text closed; the same one's full record keeps it as left.
    const bool anotherArticle = isAnotherArticle(article);
    // Comes after the comparison, because the base takes over the new article here.
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (!article) {
        return;
    }
    if (anotherArticle)
        m_metaDataLabel->setExpanded(false);
    m_metaDataLabel->setMaxAllowedLength(100);
    m_metaDataLabel->setTruncatedLength(100);
    // The text is built only here, so a sorting changed through setSorting shows with the next
    // setup.
    m_metaDataLabel->setText(metaDataText(*article));
    setNeedsLayout();
}

QSizeF MZRArticleDetailMetaDataComponentView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), std::ceil(m_metaDataLabel->sizeThatFits(QSizeF(size.width(), 0)).height()));
}

void MZRArticleDetailMetaDataComponentView::layoutSubviews()
{
    m_metaDataLabel->setFrame(bounds());
}
