// The server-side layout of the inspiration page.
#include "MZRBackendService.h"

#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRFailureReason.h"
#include "MZRInspirationConfiguration.h"
#include "MZRInspirationFavoritesMerge.h"
#include "MZRServiceURL.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonObject>

void MZRWebService::inspirationConfigurationsWithCompletion(ObjectCompletion completion)
{
    performGET(mzr_serviceURL(QStringLiteral("restInspirationServiceURL")), {}, false,
               [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                   if (completion)
                       completion(object, error);
               });
}

void MZRBackendService::initInspirationWithCompletion(SuccessCompletion completion)
{
    MZRWebService::inspirationConfigurationsWithCompletion([completion](const QJsonValue& object, const platform::Error& requestError) {
        // The favourites are merged as stored at the moment the answer arrives.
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
    });
}
