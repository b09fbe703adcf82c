/*
 * Queues a batch of work as one task on Qt's global pool, after dropping null entries; an empty
 * batch starts nothing.
 */
#include "foundation/MadeAhead.h"

#include <QThreadPool>

namespace platform {

void MadeAhead::startInTurn(std::vector<std::shared_ptr<MadeAhead>> work)
{
    std::erase(work, nullptr);
    if (work.empty())
        return;
    QThreadPool::globalInstance()->start([work = std::move(work)] {
        for (const auto& each : work)
            each->make();
    });
}

} // namespace platform
