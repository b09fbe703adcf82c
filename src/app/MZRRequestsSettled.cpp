/*
 * Polls the app's request count on the main queue and calls back once it reads zero or the time
 * budget is used up.
 */
#include "MZRRequestsSettled.h"

#include "MZRWebService.h"

#include "foundation/MainQueue.h"

#include <QPointer>

namespace {

constexpr double kLookInterval = 0.1;

} // namespace

void mzr_whenRequestsHaveSettled(QObject* context, std::function<void()> done, double maxSeconds)
{
    platform::dispatchMainAfter(kLookInterval, [context = QPointer<QObject>(context), done = std::move(done),
                                                maxSeconds]() mutable {
        if (!context)
            return;
        // A limit of 0.2 gives looks at 0.1 and 0.2 seconds, the second running `done` regardless;
        // 0 means no limit and is passed on unchanged.
        const bool timeLeft = maxSeconds <= 0 || maxSeconds > kLookInterval;
        if (MZRWebService::networkActivityCount() > 0 && timeLeft)
            mzr_whenRequestsHaveSettled(context, std::move(done), maxSeconds > 0 ? maxSeconds - kLookInterval : 0);
        else
            done();
    });
}
