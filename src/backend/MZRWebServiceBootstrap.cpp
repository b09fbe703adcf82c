// The bootstrap fetch of the REST client.
#include "MZRWebService.h"

#include "MZRConfiguration.h"
#include "MZRFailureReason.h"
#include "MZRTestDebugSettings.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "net/Reachability.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>

platform::Error MZRWebService::noBootstrapDocumentError(const QString& why)
{
    // All failures to get a usable document share this domain and code 2; they differ only in the
    // text, which becomes the localized description.
    return platform::Error(kMZRBackendServiceErrorDomain, 2, {{platform::Error::LocalizedDescriptionKey, why}});
}

unsigned MZRWebService::selectedBackendEnvironment() { return MZRTestDebugSettings::sharedInstance().backendEnvironment(); }

QJsonObject MZRWebService::loadFallbackBootstrap()
{
    // The ":/" path is a Qt resource built into the program. If it is absent or is not a JSON
    // object, the result is an empty object, which bootstrapWithCompletion reports as an error.
    QFile file(QStringLiteral(":/bootstrap_debug_fallback.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void MZRWebService::bootstrapWithCompletion(std::function<void(const QJsonObject&, const platform::Error&)> completion)
{
    // The bundled document is delivered before this method returns, and no request is made.
    if (MZRConfiguration::defaultConfiguration().useFallbackBootstrap()) {
        const QJsonObject document = loadFallbackBootstrap();
        if (completion)
            completion(document, document.isEmpty() ? noBootstrapDocumentError(QStringLiteral("No bundled bootstrap document")) : platform::Error());
        return;
    }
    const QUrl url = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(selectedBackendEnvironment());
    // A backend on this machine needs no network to be reached.
    const QHostAddress host(url.host());
    platform::net::Reachability::shared().setBackendIsLoopback(host.isLoopback() || url.host() == u"localhost");
    if (url.isEmpty()) {
        performGET(url, {}, false, [completion](const QJsonValue&, const platform::net::HTTPURLResponse&, const platform::Error&) {
            if (completion)
                completion({}, noBootstrapDocumentError(QStringLiteral("No bootstrap URL for this backend environment")));
        });
        return;
    }
    // The document names the token endpoint and every service: only a trusted host may.
    if (!MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url)) {
        MZR_LOG_ERROR(QStringLiteral("Bootstrap not requested: %1 is not trusted").arg(url.toDisplayString()));
        // The refusal is queued instead of being called from here, so the completion does not run
        // inside the caller's own call.
        platform::dispatchMainAsync([completion] {
            if (completion)
                completion({}, noBootstrapDocumentError(QStringLiteral("The bootstrap URL is not trusted")));
        });
        return;
    }
    performGET(url, {}, false, [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
        if (!completion)
            return;
        // A request error comes first, then an answer that is no object, such as an array. Success
        // therefore means an object and no error, though the object may still be empty.
        if (error)
            completion({}, error);
        else if (!object.isObject())
            completion({}, noBootstrapDocumentError(mzr_failureReason({}, object)));
        else
            completion(object.toObject(), {});
    });
}
