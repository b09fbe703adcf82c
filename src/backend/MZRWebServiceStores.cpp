// The store services of the REST client.
#include "MZRWebService.h"

#include "MZRServiceURL.h"
#include "MZRStoreInfo.h"
#include "MZRStoreRegionInfo.h"

#include "foundation/MainQueue.h"

#include <QJsonArray>
#include <QLocale>

using platform::Error;
using platform::location::Coordinate;
using platform::net::HTTPURLResponse;

namespace {

const QString kStoreSearchService = QStringLiteral("restStoreSearchURL");
const QString kStoreGeoSearchService = QStringLiteral("restStoreGeoSearchURL");
const QString kStoreAreaListService = QStringLiteral("restStoreAreaListURL");
const QString kStoresInAreaService = QStringLiteral("restStoresInAreaURL");
const QString kStoreInfoService = QStringLiteral("restStoreInfoURL");
// Shared by setUserStoreWithId, which appends the store id, and userStoreIdWithCompletion, which
// asks the bare address.
const QString kUserMainStoreService = QStringLiteral("restUserMainStoreURL");
const QString kAvailabilityInStoreService = QStringLiteral("restArticleAvailabilityInStoreURL");
const QString kAvailabilityGeoSearchService = QStringLiteral("restArticleAvailabilityGeoSearchURL");
const QString kContentsKey = QStringLiteral("inhalte");

// Coordinates and radii as their shortest decimal text, the way a number prints itself.
QString decimalText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// A missing or differently shaped answer gives an empty array, so the callers need no check before
// they parse.
QJsonArray contentsOf(const QJsonValue& answer) { return answer.toObject().value(kContentsKey).toArray(); }

// The service URL with the id as its last segment; empty with `*error` set when the id
// is not a number.
QUrl urlWithIdentifier(const QString& serviceKey, const QString& identifier, Error* error)
{
    // The id is checked before the service is looked up, so a bad id is reported even when the
    // service has no address.
    if (!mzr_isDecimalIdentifier(identifier)) {
        *error = mzr_invalidPathSegmentError(identifier);
        return {};
    }
    // A service without an address gives an empty URL and leaves *error unset. Callers therefore
    // test the error, not the URL, to learn whether the id was refused.
    const QUrl service = mzr_serviceURL(serviceKey);
    return service.isEmpty() ? QUrl() : mzr_URLByAppendingPathSegment(service, identifier);
}

// Empty lists the types of the callback's arguments before the error, and each is passed
// default-constructed: failLater<bool> calls completion(false, error), and failLater<QJsonValue>
// passes a null JSON value.
template <typename... Empty, typename Completion> void failLater(const Completion& completion, const Error& error)
{
    // The callback runs from the main queue after the calling method has returned; without a
    // completion nothing is queued.
    if (completion)
        platform::dispatchMainAsync([completion, error] { completion(Empty{}..., error); });
}

// Shared by the text, coordinate and region searches, whose answers carry their stores under the
// same key.
void getStores(const QUrl& url, const QVariantMap& parameters, MZRStoresCompletion completion)
{
    MZRWebService::performGET(url, parameters, false,
                              [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                                  if (completion)
                                      completion(MZRStoreInfo::mzr_arrayOfObjectsWithJSONArray(contentsOf(answer)), error);
                              });
}

} // namespace

void MZRWebService::sendStoreSearchRequestWithSearchTerm(const QString& searchTerm, int maxNumberOfResults,
                                                         MZRStoresCompletion completion)
{
    MZR_PARAMETER_ASSERT(!searchTerm.isNull(), "searchTerm");
    // Tests for null, not for emptiness: "" passes and is sent as an empty suchtext. This branch
    // answers inside the call, with no stores and no error.
    if (searchTerm.isNull()) {
        if (completion)
            completion({}, {});
        return;
    }
    getStores(mzr_serviceURL(kStoreSearchService),
              {{QStringLiteral("suchtext"), searchTerm}, {QStringLiteral("maxantworten"), QString::number(maxNumberOfResults)}},
              std::move(completion));
}

void MZRWebService::sendStoreGeoSearchRequestWithCoordinate(const Coordinate& coordinate, double radius,
                                                            int maxNumberOfResults, MZRStoresCompletion completion)
{
    // decimalText() gives the shortest text that reads back as the same double, so 8.25 goes out
    // as "8.25", neither padded nor rounded.
    QVariantMap parameters{{QStringLiteral("laengengrad"), decimalText(coordinate.longitude())},
                           {QStringLiteral("breitengrad"), decimalText(coordinate.latitude())},
                           {QStringLiteral("maxantworten"), QString::number(maxNumberOfResults)}};
    // A radius of 0 or less leaves limitmeter out, so the request carries no distance limit; 500
    // sends "500".
    if (radius > 0)
        parameters.insert(QStringLiteral("limitmeter"), decimalText(radius));
    getStores(mzr_serviceURL(kStoreGeoSearchService), parameters, std::move(completion));
}

void MZRWebService::numberOfStoresByRegionWithCompletion(MZRStoreRegionsCompletion completion)
{
    performGET(mzr_serviceURL(kStoreAreaListService), {}, false,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   if (completion)
                       completion(MZRStoreRegionInfo::mzr_arrayOfObjectsWithJSONArray(contentsOf(answer)), error);
               });
}

void MZRWebService::storesInRegionWithId(const QString& regionId, MZRStoresCompletion completion)
{
    MZR_PARAMETER_ASSERT(!regionId.isNull(), "regionId");
    // A null id is answered inside the call and without an error, while an id refused by
    // urlWithIdentifier is answered later from the main queue and carries one.
    if (regionId.isNull()) {
        if (completion)
            completion({}, {});
        return;
    }
    Error refused;
    const QUrl url = urlWithIdentifier(kStoresInAreaService, regionId, &refused);
    if (refused)
        return failLater<std::vector<std::shared_ptr<MZRStoreInfo>>>(completion, refused);
    getStores(url, {}, std::move(completion));
}

void MZRWebService::storeInformationForStoreWithId(const QString& storeId, MZRStoreCompletion completion)
{
    MZR_PARAMETER_ASSERT(!storeId.isNull(), "storeId");
    if (storeId.isNull()) {
        if (completion)
            completion(nullptr, {});
        return;
    }
    Error refused;
    const QUrl url = urlWithIdentifier(kStoreInfoService, storeId, &refused);
    if (refused)
        return failLater<std::shared_ptr<MZRStoreInfo>>(completion, refused);
    performGET(url, {}, false, [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
        if (!completion)
            return;
        // An empty object names no store.
        const bool usable = answer.isObject() && !answer.toObject().isEmpty();
        // The error is passed on unchanged, so an empty object from a request that succeeded gives
        // a null store and no error; callers have to test the pointer.
        completion(usable ? MZRStoreInfo::mzr_objectWithJSONDictionary(answer.toObject()) : nullptr, error);
    });
}

void MZRWebService::setUserStoreWithId(const QString& storeId, MZRSuccessCompletion completion)
{
    MZR_PARAMETER_ASSERT(!storeId.isNull(), "storeId");
    if (storeId.isNull()) {
        if (completion)
            completion(false, {});
        return;
    }
    Error refused;
    const QUrl url = urlWithIdentifier(kUserMainStoreService, storeId, &refused);
    if (refused)
        return failLater<bool>(completion, refused);
    // The body is an empty variant because the store id at the end of the path names the choice.
    performPUT(url, QVariant(), {}, true, [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
        // Success is judged by the answer, not by the error: a JSON value other than undefined and
        // null counts, even false or an empty object.
        if (completion)
            completion(!answer.isUndefined() && !answer.isNull(), error);
    });
}

void MZRWebService::userStoreIdWithCompletion(std::function<void(const QVariant&, const Error&)> completion)
{
    performGET(mzr_serviceURL(kUserMainStoreService), {}, true,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   // The answer is a single object here, not a list under inhalte, and the id is
                   // handed over as a variant made from its JSON value.
                   if (completion)
                       completion(mzr_number::fromJSON(answer.toObject().value(QLatin1String("favoritenFilialId"))), error);
               });
}

// Asks about one store, while the overload taking a coordinate searches around a point. They hand
// over different parts of the answer: the whole JSON here, just the value of inhalte there.
void MZRWebService::availabilityOfArticleWithId(const QString& articleId, const QString& ean, const QString& storeId,
                                                MZRJSONCompletion completion)
{
    MZR_PARAMETER_ASSERT(!storeId.isNull(), "storeId");
    if (storeId.isNull()) {
        if (completion)
            completion(QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    Error refused;
    const QUrl url = urlWithIdentifier(kAvailabilityInStoreService, storeId, &refused);
    if (refused)
        return failLater<QJsonValue>(completion, refused);
    // Article id and EAN are both sent as given, even when one of them is empty.
    performGET(url, {{QStringLiteral("artikelid"), articleId}, {QStringLiteral("ean"), ean}}, false,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   if (completion)
                       completion(answer, error);
               });
}

void MZRWebService::availabilityOfArticleWithId(const QString& articleId, const QString& ean,
                                                const Coordinate& coordinate, double radius,
                                                MZRJSONCompletion completion)
{
    // limitmeter is sent even for a radius of 0, unlike in
    // sendStoreGeoSearchRequestWithCoordinate, which then leaves it out.
    const QVariantMap parameters{{QStringLiteral("ean"), ean},
                                 {QStringLiteral("artikelid"), articleId},
                                 {QStringLiteral("laengengrad"), decimalText(coordinate.longitude())},
                                 {QStringLiteral("breitengrad"), decimalText(coordinate.latitude())},
                                 {QStringLiteral("limitmeter"), decimalText(radius)}};
    performGET(mzr_serviceURL(kAvailabilityGeoSearchService), parameters, false,
               [completion](const QJsonValue& answer, const HTTPURLResponse&, const Error& error) {
                   // Passed on as the raw value, not turned into an array, so it is Undefined when
                   // the answer has no inhalte.
                   if (completion)
                       completion(answer.toObject().value(kContentsKey), error);
               });
}
