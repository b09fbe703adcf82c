// List records of articles by work, from the article service.
//
// Only the work-id request that the bookseller lists need lives here so far; the other
// article metadata calls join it with the article services.
#include "MZRWebService.h"

#include "MZRServiceURL.h"
#include "MZRShopArticle.h"

#include "foundation/MainQueue.h"

#include <QJsonArray>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

QString identifierText(const QVariant& identifier)
{
    return mzr_number::isNumber(identifier) ? QString::number(mzr_number::integerValue(identifier)) : identifier.toString();
}

} // namespace

void MZRWebService::listMetaDataOfArticlesWithWorkIds(const QVariantList& workIds, MZRShopArticlesCompletion completion)
{
    if (workIds.isEmpty()) {
        if (completion)
            completion({}, {});
        return;
    }
    QStringList ids;
    for (const QVariant& workId : workIds) {
        const QString text = identifierText(workId);
        if (!mzr_isDecimalIdentifier(text)) {
            if (completion)
                platform::dispatchMainAsync([completion, text] { completion({}, mzr_invalidPathSegmentError(text)); });
            return;
        }
        ids << text;
    }
    const QUrl service = mzr_serviceURL(QStringLiteral("restArticleServiceURL"));
    const QUrl url = mzr_URLByAppendingPathSegment(mzr_URLByAppendingPathSegment(service, QStringLiteral("werk")), ids.join(u','));
    listMetaDataOfArticlesWithURL(url, std::move(completion));
}

void MZRWebService::listMetaDataOfArticlesWithURL(const QUrl& url, MZRShopArticlesCompletion completion)
{
    performGET(url, {{QStringLiteral("werkArtikelPlus"), QStringLiteral("true")}}, false,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   if (!completion)
                       return;
                   const QJsonArray records = answer.toArray();
                   // The leading article of each work stands for it, when every record names one.
                   QJsonArray leading;
                   for (const QJsonValue& record : records) {
                       const QJsonValue lead = record.toObject().value(QLatin1String("fuehrenderArtikel"));
                       if (!lead.isObject())
                           break;
                       leading.append(lead);
                   }
                   const bool useLeading = !records.isEmpty() && leading.size() == records.size();
                   completion(MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(useLeading ? leading : records), error);
               });
}
