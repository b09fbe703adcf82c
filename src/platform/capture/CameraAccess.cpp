/*
 * Answers a camera request from a task on the main queue, granting unless the shared frame source
 * reports an access error.
 */
#include "CameraAccess.h"

#include "SharedVideoFrameSource.h"
#include "foundation/MainQueue.h"

namespace platform::capture {

void CameraAccess::requestAccess(std::function<void(bool granted)> completion)
{
    dispatchMainAsync([completion = std::move(completion)] {
        if (completion)
            completion(!sharedVideoFrameSource()->hasAccessError());
    });
}

} // namespace platform::capture
