#include "MZRRequestsSettled.h"

#include "MZRWebService.h"

#include "foundation/MainQueue.h"

#include <QPointer>

void mzr_whenRequestsHaveSettled(QObject* context, std::function<void()> done)
{
    platform::dispatchMainAfter(0.1, [context = QPointer<QObject>(context), done = std::move(done)]() mutable {
        if (!context)
            return;
        if (MZRWebService::networkActivityCount() > 0)
            mzr_whenRequestsHaveSettled(context, std::move(done));
        else
            done();
    });
}
