// Article records by id, work and EAN.
#include "MZRWebService.h"

#include "MZRArticleReview.h"
#include "MZRJSONMappingConfiguration.h"
#include "MZRShopArticle.h"
#include "MZRServiceURL.h"

#include "foundation/Log.h"
#include "net/URLError.h"

#include <QJsonArray>
#include <QSet>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

const QString kArticleService = QStringLiteral("restArticleServiceURL");

// Only the debug build's assertions name the parameter.
[[maybe_unused]] QString invalidParameter(const char* name) { return QStringLiteral("Invalid parameter not satisfying: %1").arg(QLatin1String(name)); }

// Why a detail record cannot stand for the article asked for, or nothing when it can. The
// article is updated in place: another article's record, or one without a usable id or
// title, would show (and go on the lists) under the article's own place.
QString detailRecordFault(const QJsonObject& record, qint64 askedId)
{
    const QJsonValue id = record.value(QLatin1String("artikelId"));
    if (!id.isDouble() || id.toDouble() != double(askedId))
        return QStringLiteral("the record of article %1 names article %2")
            .arg(askedId)
            .arg(id.isDouble() ? mzr_descriptionOfJSONValue(id) : QStringLiteral("<none>"));
    const QJsonValue title = record.value(QLatin1String("titel"));
    if (!title.isString() || title.toString().trimmed().isEmpty())
        return QStringLiteral("the record of article %1 has no title").arg(askedId);
    return {};
}

// An article code as a GTIN of 14 digits, zeros in front: EAN-8, UPC-A and EAN-13 name one
// article however long they are written, and an ISBN-13 with its hyphens is its EAN. Empty
// for anything else.
QString gtinOf(const QJsonValue& code)
{
    QString text;
    if (code.isString()) {
        text = code.toString();
    } else if (code.isDouble()) {
        const QVariant number = mzr_number::fromJSON(code);
        if (number.typeId() != QMetaType::LongLong || number.toLongLong() < 0)
            return {};
        text = QString::number(number.toLongLong());
    }
    QString digits;
    for (const QChar character : text) {
        if (character >= u'0' && character <= u'9')
            digits.append(character);
        else if (character != u'-')
            return {};
    }
    if (digits.isEmpty() || digits.size() > 14)
        return {};
    return digits.rightJustified(14, u'0');
}

// Why records found by code cannot stand for the codes asked for, or nothing when they can:
// each must carry one of them as its EAN or ISBN, and a numeric id. Another article's record
// would be taken for the scanned one and stored under its code; one without an id could be
// neither found again nor removed from the scan results.
QString codeRecordsFault(const QJsonArray& records, const QStringList& askedCodes)
{
    QSet<QString> asked;
    for (const QString& code : askedCodes)
        if (const QString gtin = gtinOf(QJsonValue(code)); !gtin.isEmpty())
            asked.insert(gtin);
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        const bool named = asked.contains(gtinOf(record.value(QLatin1String("ean"))))
            || asked.contains(gtinOf(record.value(QLatin1String("isbn13"))));
        if (!named)
            return QStringLiteral("the record of article %1 carries none of the codes %2 (EAN %3)")
                .arg(mzr_descriptionOfJSONValue(record.value(QLatin1String("artikelId"))), askedCodes.join(u','),
                     mzr_descriptionOfJSONValue(record.value(QLatin1String("ean"))));
        if (!record.value(QLatin1String("artikelId")).isDouble())
            return QStringLiteral("the record of code %1 has no numeric article id")
                .arg(mzr_descriptionOfJSONValue(record.value(QLatin1String("ean"))));
    }
    return {};
}

std::vector<std::shared_ptr<MZRShopArticle>> mapRecords(const QJsonArray& records)
{
    return MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(records);
}

} // namespace

void MZRWebService::listMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion)
{
    performGET(url, {{QStringLiteral("werkArtikelPlus"), QStringLiteral("true")}}, false,
               [completion](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
                   if (!completion)
                       return;
                   if (!json.isArray()) {
                       completion({}, error);
                       return;
                   }
                   // The service wraps some records in their work's leading format, whose
                   // record is the full one; the wrapper holds little more than the id.
                   QJsonArray records;
                   for (const QJsonValue& record : json.toArray()) {
                       const QJsonValue lead = record.toObject().value(QLatin1String("fuehrenderArtikel"));
                       records.append(lead.isObject() ? lead : record);
                   }
                   // A record without a numeric id does not map to an article: the lists
                   // pair articles and amounts by id, and such records would all become
                   // one entry of id 0 that replaces a list and is sent back as such.
                   auto articles = mapRecords(records);
                   std::erase_if(articles, [](const std::shared_ptr<MZRShopArticle>& article) {
                       return !article || !article->artikelId().isValid();
                   });
                   completion(articles, error);
               });
}

void MZRWebService::listMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion)
{
    if (articleIds.isEmpty()) {
        if (completion)
            completion({}, {});
        return;
    }
    listMetaDataOfArticlesWithURL(mzr_URLByAppendingPathSegment(mzr_serviceURL(kArticleService), articleIds.join(u',')),
                                  std::move(completion));
}

void MZRWebService::listMetaDataOfArticlesWithWorkIds(const QStringList& workIds, ArticlesCompletion completion)
{
    if (workIds.isEmpty()) {
        if (completion)
            completion({}, {});
        return;
    }
    listMetaDataOfArticlesWithURL(
        mzr_URLByAppendingPathSegments(mzr_serviceURL(kArticleService), {QStringLiteral("werk"), workIds.join(u',')}),
        std::move(completion));
}

void MZRWebService::fullMetaDataOfArticlesWithURL(const QUrl& url, ArticlesCompletion completion, RecordsCheck check)
{
    performGET(url, {{QStringLiteral("werkArtikelPlus"), QStringLiteral("true")}, {QStringLiteral("textModus"), QStringLiteral("plain")}},
               false, [completion, check, url](const QJsonValue& json, const HTTPURLResponse& response, const Error& error) {
                   if (!completion)
                       return;
                   const QString fault = json.isArray() && check ? check(json.toArray()) : QString();
                   if (!fault.isEmpty()) {
                       MZR_LOG_ERROR(QStringLiteral("Dropped detail records: %1").arg(fault));
                       // An answer came that does not read: the server's fault, not a lost connection.
                       completion({}, platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, url, fault));
                   } else if (json.isArray()) {
                       completion(mapRecords(json.toArray()), error);
                   } else if (response.statusCode() == 404) {
                       completion({}, {}); // no article matched
                   } else if (error) {
                       completion({}, error);
                   } else {
                       // A success that brought no list would read as "no such article".
                       completion({}, platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, url,
                                                                  QStringLiteral("the detail answer is no list")));
                   }
               });
}

void MZRWebService::fullMetaDataOfArticlesWithIds(const QStringList& articleIds, ArticlesCompletion completion)
{
    fullMetaDataOfArticlesWithURL(
        mzr_URLByAppendingPathSegments(mzr_serviceURL(kArticleService), {articleIds.join(u','), QStringLiteral("detail")}),
        std::move(completion));
}

void MZRWebService::fullMetaDataOfArticlesWithEANs(const QStringList& articleEANs, ArticlesCompletion completion)
{
    fullMetaDataOfArticlesWithURL(mzr_URLByAppendingPathSegments(mzr_serviceURL(kArticleService), {QStringLiteral("ean"),
                                                                                       articleEANs.join(u','),
                                                                                       QStringLiteral("detail")}),
                                  std::move(completion),
                                  [articleEANs](const QJsonArray& records) { return codeRecordsFault(records, articleEANs); });
}

void MZRWebService::updateArticleWithFullMetaData(const std::shared_ptr<MZRShopArticle>& article,
                                                  UpdateArticleCompletion completion)
{
    Q_ASSERT_X(article, "MZRWebService", qPrintable(invalidParameter("article")));
    if (!article) {
        if (completion)
            completion(nullptr, {}, false);
        return;
    }
    const qint64 askedId = mzr_number::integerValue(article->artikelId());
    const QUrl url = mzr_URLByAppendingPathSegments(mzr_serviceURL(kArticleService),
                                                    {QString::number(askedId), QStringLiteral("detail")});
    performGET(url, {{QStringLiteral("werkArtikelPlus"), QStringLiteral("true")}, {QStringLiteral("textModus"), QStringLiteral("plain")}},
               false, [article, completion, askedId, url](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
                   const QJsonArray records = json.toArray();
                   const QJsonValue first = records.isEmpty() ? QJsonValue() : records.at(0);
                   if (!first.isObject()) {
                       if (completion)
                           completion(article, error, false);
                       return;
                   }
                   if (const QString fault = detailRecordFault(first.toObject(), askedId); !fault.isEmpty()) {
                       MZR_LOG_ERROR(QStringLiteral("Dropped a detail answer: %1").arg(fault));
                       // An answer came that does not read: the server's fault, not a lost connection.
                       if (completion)
                           completion(article,
                                      platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, url, fault),
                                      false);
                       return;
                   }
                   MZRJSONMappingConfiguration configuration;
                   article->mzr_updatePropertiesWithJSONDictionary(first.toObject(), configuration);
                   // A failed review request leaves the article's reviews as they were.
                   reviewsForArticle(article, [article, completion](const auto& reviews, const Error& reviewError) {
                       if (!reviewError)
                           article->setReviews(reviews);
                       if (completion)
                           completion(article, {}, true);
                   });
               });
}
