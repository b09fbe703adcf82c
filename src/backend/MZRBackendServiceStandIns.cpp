// Stand-ins for services of the start-up chain that other work brings: the inspiration
// load and the main store. Remove each when its real service lands.
#include "MZRBackendService.h"

#include "MZRBootstrap.h"
#include "MZRWebService.h"

#include "foundation/MainQueue.h"

using platform::Error;

// Asks the tenant's inspiration service and succeeds on any JSON object, without
// mapping it; a failure is a load failure (code 1) with the client's error underneath.
void MZRBackendService::initInspirationWithCompletion(SuccessCompletion completion)
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    const QUrl url = bootstrap ? bootstrap->URLForService(QStringLiteral("restInspirationServiceURL")) : QUrl();
    MZRWebService::performGET(url, {}, false, [completion](const QJsonValue& json, const platform::net::HTTPURLResponse&, const Error& error) {
        if (!completion)
            return;
        if (json.isObject())
            completion(true, {});
        else
            completion(false, backendErrorWithUnderLyingError(error, 1));
    });
}

// The main store is refreshed by the store services; nothing to do until they exist.
void MZRBackendService::updateMainStoreMetadata() {}
