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

#include <memory>
#include <utility>

namespace {

using BootstrapCompletion = std::function<void(const QJsonObject&, const platform::Error&)>;

platform::Error noDocumentError(const QString& why)
{
    return platform::Error(kMZRBackendServiceErrorDomain, 2, {{platform::Error::LocalizedDescriptionKey, why}});
}

// A document asked for at launch, so that its round trip runs while the window is built;
// the set-up that follows takes it if it would have asked the same.
struct FetchAhead {
    unsigned environment = 0;
    QUrl url;
    bool came = false;
    QJsonObject document;
    platform::Error error;
    // The set-up that took it while the answer was still out.
    BootstrapCompletion taker;
};

std::shared_ptr<FetchAhead>& fetchAheadSlot()
{
    static std::shared_ptr<FetchAhead> ahead;
    return ahead;
}

// A backend on this machine needs no network to be reached.
void noteWhetherBackendIsLoopback(const QUrl& url)
{
    const QHostAddress host(url.host());
    platform::net::Reachability::shared().setBackendIsLoopback(host.isLoopback() || url.host() == u"localhost");
}

void requestDocument(const QUrl& url, BootstrapCompletion completion)
{
    MZRWebService::performGET(url, {}, false, [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
        if (!completion)
            return;
        if (error)
            completion({}, error);
        else if (!object.isObject())
            completion({}, noDocumentError(mzr_failureReason({}, object)));
        else
            completion(object.toObject(), {});
    });
}

} // namespace

unsigned MZRWebService::selectedBackendEnvironment() { return MZRTestDebugSettings::sharedInstance().backendEnvironment(); }

QJsonObject MZRWebService::loadFallbackBootstrap()
{
    QFile file(QStringLiteral(":/bootstrap_debug_fallback.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void MZRWebService::bootstrapWithCompletion(std::function<void(const QJsonObject&, const platform::Error&)> completion)
{
    const std::shared_ptr<FetchAhead> ahead = std::exchange(fetchAheadSlot(), nullptr);
    if (MZRConfiguration::defaultConfiguration().useFallbackBootstrap()) {
        const QJsonObject document = loadFallbackBootstrap();
        if (completion)
            completion(document, document.isEmpty() ? noDocumentError(QStringLiteral("No bundled bootstrap document")) : platform::Error());
        return;
    }
    const unsigned environment = selectedBackendEnvironment();
    const QUrl url = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(environment);
    noteWhetherBackendIsLoopback(url);
    if (ahead && ahead->environment == environment && ahead->url == url) {
        if (!ahead->came) {
            ahead->taker = std::move(completion);
            return;
        }
        // As a fetch's completion always does, it comes on the main queue.
        platform::dispatchMainAsync([ahead, completion = std::move(completion)] {
            if (completion)
                completion(ahead->document, ahead->error);
        });
        return;
    }
    if (url.isEmpty()) {
        performGET(url, {}, false, [completion](const QJsonValue&, const platform::net::HTTPURLResponse&, const platform::Error&) {
            if (completion)
                completion({}, noDocumentError(QStringLiteral("No bootstrap URL for this backend environment")));
        });
        return;
    }
    // The document names the token endpoint and every service: only a trusted host may.
    if (!MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url)) {
        MZR_LOG_ERROR(QStringLiteral("Bootstrap not requested: %1 is not trusted").arg(url.toDisplayString()));
        platform::dispatchMainAsync([completion] {
            if (completion)
                completion({}, noDocumentError(QStringLiteral("The bootstrap URL is not trusted")));
        });
        return;
    }
    requestDocument(url, std::move(completion));
}

void MZRWebService::fetchBootstrapAhead()
{
    fetchAheadSlot() = nullptr;
    if (MZRConfiguration::defaultConfiguration().useFallbackBootstrap())
        return;
    auto ahead = std::make_shared<FetchAhead>();
    ahead->environment = selectedBackendEnvironment();
    ahead->url = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(ahead->environment);
    // Where the set-up would send nothing it also says why, in its own time.
    if (ahead->url.isEmpty() || !MZRConfiguration::defaultConfiguration().isTrustedServiceURL(ahead->url))
        return;
    fetchAheadSlot() = ahead;
    requestDocument(ahead->url, [ahead](const QJsonObject& document, const platform::Error& error) {
        if (ahead->taker) {
            std::exchange(ahead->taker, nullptr)(document, error);
            return;
        }
        if (fetchAheadSlot() != ahead)
            return;
        ahead->came = true;
        ahead->document = document;
        ahead->error = error;
    });
}

void MZRWebService::dropBootstrapFetchedAhead() { fetchAheadSlot() = nullptr; }
