#pragma once

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRWebService.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"

#include <functional>

// Without a bootstrap document (a start offline once the kept one had grown too old) the
// services have no address, and a request ends with neither answer nor error: "nothing
// there" (no stores, no such article, no hits), which no retry mends. The set-up is asked to
// load the document, and the caller hears of the failure on the next turn, so its alert
// offers the retry. Answers whether the request must not be made.
inline bool mzr_failedWithoutBootstrap(const QString& services, std::function<void(const platform::Error&)> fail)
{
    if (MZRBootstrap::applicationBootstrap())
        return false;
    MZR_LOG_ERROR(QStringLiteral("No bootstrap document: the %1 have no address").arg(services));
    MZRBackendService::setupBackend();
    platform::dispatchMainAsync([fail = std::move(fail)] {
        if (fail)
            fail(MZRWebService::noBootstrapDocumentError(QStringLiteral("No bootstrap document")));
    });
    return true;
}
