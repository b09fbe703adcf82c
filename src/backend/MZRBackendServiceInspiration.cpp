// The server-side layout of the inspiration page.
#include "MZRBackendService.h"

#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRFailureReason.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationFavoritesMerge.h"
#include "MZRMandant.h"
#include "MZRServiceURL.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

void MZRWebService::inspirationConfigurationsWithCompletion(ObjectCompletion completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restInspirationServiceURL")), {}, false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(object, error);
               });
}

namespace {

void takeInspiration(const QJsonValue& object, const platform::Error& requestError,
                     const MZRBackendService::SuccessCompletion& completion)
{
    // The favourites are merged as stored at the moment the answer is taken.
    const QJsonValue merged = insertFavoritesIntoInspirationRawData(object.isObject() ? object : QJsonValue(QJsonValue::Undefined));
    platform::Error error;
    QVariantMap userInfo;
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    if (merged.isObject()) {
        QVariantList configurations;
        const QJsonObject members = merged.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (auto configuration = MZRInspirationConfiguration::inspirationConfigurationWithIdentifier(it.key(), it.value().toArray()))
                configurations.append(QVariant::fromValue(configuration));
        }
        if (bootstrap)
            bootstrap->setInspirationConfigurations(configurations);
    } else {
        MZR_LOG_ERROR(QStringLiteral("Loading the inspiration failed: %1").arg(mzr_failureReason(requestError, object)));
        // A transient failure must not blank a page that works: the configurations
        // already shown stay.
        QVariantMap info;
        if (requestError)
            info.insert(platform::Error::UnderlyingErrorKey, QVariant::fromValue(requestError));
        error = platform::Error(kMZRBackendServiceErrorDomain, 1, info);
        userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(error));
    }
    platform::NotificationCenter::defaultCenter().post(MZRInspirationLoadingFinishedNotification, nullptr, userInfo);
    if (completion)
        completion(!error, error);
}

} // namespace

class MZRBackendService::InspirationRequest {
public:
    std::shared_ptr<MZRMandant> mandant;
    bool answered = false;
    QJsonValue object;
    platform::Error error;
    // Set when the turn came before the answer, which then keeps the request.
    std::optional<SuccessCompletion> taker;
    std::shared_ptr<InspirationRequest> keptForTheAnswer;
};

namespace {

// An answer asked for another tenant than the one now chosen is not taken: the switch has
// loaded its own. It completes as a success, so a set-up it belonged to reports no failure.
bool askedForAnotherTenant(const QString& askedFor, const MZRBackendService::SuccessCompletion& completion)
{
    if (askedFor == MZRMandant::applicationMandantIdString())
        return false;
    MZR_LOG(QStringLiteral("an inspiration answer of another tenant is not taken"));
    if (completion)
        completion(true, {});
    return true;
}

} // namespace

void MZRBackendService::initInspirationWithCompletion(SuccessCompletion completion)
{
    const QString tenant = MZRMandant::applicationMandantIdString();
    MZRWebService::inspirationConfigurationsWithCompletion([completion, tenant](const QJsonValue& object, const platform::Error& requestError) {
        if (askedForAnotherTenant(tenant, completion))
            return;
        takeInspiration(object, requestError, completion);
    });
}

std::shared_ptr<MZRBackendService::InspirationRequest> MZRBackendService::requestInspirationAhead()
{
    auto request = std::make_shared<InspirationRequest>();
    request->mandant = MZRMandant::applicationMandant();
    std::weak_ptr<InspirationRequest> weak = request;
    MZRWebService::inspirationConfigurationsWithCompletion([weak](const QJsonValue& object,
                                                                  const platform::Error& requestError) {
        const auto request = weak.lock();
        if (!request)
            return;
        if (request->taker) {
            const auto kept = std::move(request->keptForTheAnswer);
            if (askedForAnotherTenant(request->mandant ? request->mandant->mandantIdString() : QString(), *request->taker))
                return;
            takeInspiration(object, requestError, *request->taker);
            return;
        }
        request->answered = true;
        request->object = object;
        request->error = requestError;
    });
    return request;
}

void MZRBackendService::initInspirationWithCompletion(SuccessCompletion completion,
                                                      std::shared_ptr<InspirationRequest> ahead)
{
    // Sent for another tenant, it answers for that tenant's shop.
    if (!ahead || ahead->taker || ahead->mandant != MZRMandant::applicationMandant()) {
        initInspirationWithCompletion(std::move(completion));
        return;
    }
    if (!ahead->answered) {
        ahead->taker = std::move(completion);
        ahead->keptForTheAnswer = ahead;
        return;
    }
    // Taken on the main queue, as an answer that comes now would be.
    platform::dispatchMainAsync([ahead = std::move(ahead), completion = std::move(completion)] {
        takeInspiration(ahead->object, ahead->error, completion);
    });
}
