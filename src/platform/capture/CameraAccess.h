#pragma once

#include <functional>

namespace platform::capture {

// Asking for the camera. The desktop has no permission prompt: access counts as granted
// unless the shared frame source's camera refused to open. The answer comes on the main
// queue, never inside the call.
class CameraAccess {
public:
    CameraAccess() = delete;
    static void requestAccess(std::function<void(bool granted)> completion);
};

} // namespace platform::capture
