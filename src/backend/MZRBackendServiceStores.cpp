// The store part of the backend facade: lookups, availability and the user's main store.
#include "MZRBackendService.h"
#include "MZRBootstrapGuard.h"
#include "MZRUtils.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBootstrap.h"
#include "MZRDateAddition.h"
#include "MZRGeoLocationManager.h"
#include "MZRServiceAlert.h"
#include "MZRServiceURL.h"
#include "MZRStoreInfo.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "net/URLError.h"

#include <QJsonObject>

using platform::Error;

namespace {

constexpr int kStoreSearchMaximum = 100;
constexpr int kNoLocationErrorCode = 4;
constexpr int kMissingArticleErrorCode = 3;
constexpr int kMissingStoreErrorCode = 5;

// The store's number as its decimal text; an empty text (refused by the services) when
// the store has none.
QString storeIdText(const MZRStoreInfo& store)
{
    return mzr_number::integerText(store.storeId());
}

// A store service that answers 404 without a body says the store does not exist.
bool isNotFoundAnswer(const Error& error)
{
    return error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404
           && error.userInfo().value(platform::net::ResponseDataErrorKey).toByteArray().trimmed().isEmpty();
}

// Every setting of the main store counts: a refresh asked before the user chose another
// store leaves the choice alone.
quint64 g_mainStoreSettings = 0;
// The user's choices of a main store: the account's answer to an earlier one, coming after
// a later choice, does not undo it.
quint64 g_mainStoreChoices = 0;

void refreshMainStoreWithId(const QString& storeId, quint64 settingsAtStart)
{
    if (storeId.isEmpty())
        return;
    // Without the service nothing can be asked, and nothing is known of the store.
    if (mzr_serviceURL(QStringLiteral("restStoreInfoURL")).isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("No store service: main store %1 not refreshed").arg(storeId));
        return;
    }
    MZRBackendService::storeInformationForStoreId(storeId, [storeId, settingsAtStart](const std::shared_ptr<MZRStoreInfo>& store,
                                                                                      const Error& error) {
        if (settingsAtStart != g_mainStoreSettings) {
            MZR_LOG(QStringLiteral("main store %1 refreshed after another was set: the answer is dropped").arg(storeId));
            return;
        }
        if (error && !isNotFoundAnswer(error)) {
            MZR_LOG(QStringLiteral("error on updating store information for store with id %1").arg(storeId));
            return;
        }
        // Only the store asked for: a record without its number (or another's) would leave
        // a main store that no refresh and no availability check can name again.
        if (store && storeIdText(*store) != storeId) {
            MZR_LOG_ERROR(QStringLiteral("the record for main store %1 names store \"%2\": the stored store stays")
                              .arg(storeId, storeIdText(*store)));
            return;
        }
        // The same store refreshed is no new choice: the store picked for availability
        // checks stays, as it is read again by those the notification wakes.
        const auto before = MZRStoreInfo::mainStore();
        const bool sameStore = store && before && before->isSameStore(*store);
        MZRBackendService::setMainStoreAndNotify(store, sameStore ? MZRBackendService::KeptTemporaryStore::Yes
                                                                : MZRBackendService::KeptTemporaryStore::No);
        if (store)
            return;
        MZRServiceAlert::show({platform::localizedString(QStringLiteral("response_error_main_store_vanished")), QString(),
                               platform::localizedString(QStringLiteral("generic_button_title_ok"))});
    });
}

template <typename Completion>
bool failedWithoutBootstrap(const Completion& completion)
{
    return mzr_failedWithoutBootstrap(QStringLiteral("store services"), [completion](const platform::Error& error) {
        if (completion)
            completion({}, error);
    });
}

} // namespace

void MZRBackendService::numberOfStoresByRegionWithCompletion(MZRStoreRegionsCompletion completion)
{
    if (failedWithoutBootstrap(completion))
        return;
    MZRWebService::numberOfStoresByRegionWithCompletion(std::move(completion));
}

void MZRBackendService::storesInRegionWithId(const QString& regionId, MZRStoresCompletion completion)
{
    if (failedWithoutBootstrap(completion))
        return;
    MZRWebService::storesInRegionWithId(regionId, std::move(completion));
}

void MZRBackendService::storeSearchRequestWithSearchTerm(const QString& searchTerm, MZRStoresCompletion completion)
{
    if (failedWithoutBootstrap(completion))
        return;
    MZRWebService::sendStoreSearchRequestWithSearchTerm(searchTerm, kStoreSearchMaximum, std::move(completion));
}

void MZRBackendService::storeInformationForStoreId(const QString& storeId, MZRStoreCompletion completion)
{
    if (storeId.isNull()) {
        if (completion)
            completion(nullptr, {});
        return;
    }
    MZRWebService::storeInformationForStoreWithId(storeId, std::move(completion));
}

void MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(int maxNumberOfResults,
                                                                                 MZRStoresCompletion completion)
{
    if (failedWithoutBootstrap(completion))
        return;
    MZRGeoLocationManager::sharedLocationManager().requestCurrentGeoLocationWithCompletion(
        [maxNumberOfResults, completion](const platform::location::Coordinate& coordinate, const Error& error) {
            if (coordinate.isValid()) {
                MZRWebService::sendStoreGeoSearchRequestWithCoordinate(coordinate, 0, maxNumberOfResults, completion);
                return;
            }
            if (!completion)
                return;
            // Neither place nor error: a newer request took over; say so rather than "no location".
            const Error cause = error ? error : Error(platform::net::URLErrorDomain, platform::net::URLErrorCancelled);
            completion({}, backendErrorWithUnderLyingError(cause, kNoLocationErrorCode));
        });
}

bool MZRBackendService::isNoLocationError(const Error& error)
{
    return error.domain() == kMZRBackendServiceErrorDomain && error.code() == kNoLocationErrorCode;
}

bool MZRBackendService::isCancelledLocationRequestError(const Error& error)
{
    if (!isNoLocationError(error))
        return false;
    const auto underlying = error.userInfo().value(Error::UnderlyingErrorKey).value<Error>();
    return underlying.domain() == platform::net::URLErrorDomain && underlying.code() == platform::net::URLErrorCancelled;
}

void MZRBackendService::setUserMainStore(const std::shared_ptr<MZRStoreInfo>& store, MZRSuccessCompletion completion)
{
    MZR_PARAMETER_ASSERT(store, "store");
    if (!store) {
        if (completion)
            completion(false, {});
        return;
    }
    if (storeIdText(*store).isEmpty()) {
        // A record without a store number could never be asked for or recognised again.
        if (completion)
            platform::dispatchMainAsync([completion] { completion(false, backendErrorWithUnderLyingError({}, kMissingStoreErrorCode)); });
        return;
    }
    const quint64 choice = ++g_mainStoreChoices;
    if (!isUserAuthenticated()) {
        setMainStoreAndNotify(store);
        if (completion)
            completion(true, {});
        return;
    }
    MZRWebService::setUserStoreWithId(storeIdText(*store), [store, completion, choice](bool success, const Error& error) {
        if (success && choice == g_mainStoreChoices)
            setMainStoreAndNotify(store);
        if (completion)
            completion(success, error);
    });
}

void MZRBackendService::setMainStoreAndNotify(const std::shared_ptr<MZRStoreInfo>& store, KeptTemporaryStore kept)
{
    ++g_mainStoreSettings;
    const MZRArchivedUserSettings settings;
    const auto temporary = kept == KeptTemporaryStore::Yes ? settings.selectedTemporaryStore() : nullptr;
    MZRStoreInfo::setMainStore(store);
    if (temporary)
        settings.setSelectedTemporaryStore(temporary);
    platform::UserDefaults::standardUserDefaults().setObject(kMZRLastMainStoreUpdateDate, platform::Clock::current().now());
    QVariantMap userInfo;
    if (const auto stored = MZRStoreInfo::mainStore())
        userInfo.insert(kMZRMainStoreChangeStoreInfoKey, QVariant::fromValue(stored));
    platform::NotificationCenter::defaultCenter().post(MZRMainStoreChangeNotification, nullptr, userInfo);
}

void MZRBackendService::updateMainStoreMetadataIfTimeIntervalPassed(double interval)
{
    const QDateTime last = platform::UserDefaults::standardUserDefaults().dateForKey(kMZRLastMainStoreUpdateDate);
    if (!last.isValid() || mzr_isTimeIntervalPassed(last, interval))
        updateMainStoreMetadata();
}

void MZRBackendService::updateMainStoreMetadata()
{
    const auto local = MZRStoreInfo::mainStore();
    const QString localId = local ? storeIdText(*local) : QString();
    const quint64 settings = g_mainStoreSettings;
    if (!isUserAuthenticated()) {
        platform::dispatchMainAsync([localId, settings] { refreshMainStoreWithId(localId, settings); });
        return;
    }
    // The account's main store wins; without one (or when it cannot be asked) the local one stays.
    MZRWebService::userStoreIdWithCompletion([localId, settings](const QVariant& accountId, const Error&) {
        refreshMainStoreWithId(mzr_number::isNumber(accountId) ? QString::number(mzr_number::integerValue(accountId)) : localId,
                               settings);
    });
}

void MZRBackendService::availabilityOfArticleWithId(const QString& articleId, const QString& ean, const QString& storeId,
                                                    std::function<void(int, const QVariant&, const Error&)> completion)
{
    if (articleId.isEmpty() || ean.isEmpty()) {
        // No statement, not "available": a row must never read green for want of an EAN.
        if (completion)
            platform::dispatchMainAsync([completion] {
                completion(MZRStoreAvailabilityUnknown, QVariant(),
                           backendErrorWithUnderLyingError({}, kMissingArticleErrorCode));
            });
        return;
    }
    if (storeId.isEmpty()) {
        // A store record without a number names no store to ask: undetermined, as the
        // service says when asked without one, and later, as an answer would come.
        if (completion)
            platform::dispatchMainAsync([completion] { completion(MZRStoreAvailabilityUnknown, QVariant(), {}); });
        return;
    }
    MZRWebService::availabilityOfArticleWithId(articleId, ean, storeId, [completion](const QJsonValue& answer, const Error& error) {
        if (!completion)
            return;
        const QJsonObject object = answer.toObject();
        completion(MZRUtils::storeAvailabilityFromString(object.value(QLatin1String("ampelEnum")).toString()),
                   object.value(QLatin1String("ampelBestand")).toVariant(), error);
    });
}
