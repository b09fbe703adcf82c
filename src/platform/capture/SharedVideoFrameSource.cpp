/*
 * Keeps one shared frame source, made by makeSource() on first use: the backend's camera, or
 * AbsentCamera when there is no backend, listed device or camera object. The looking variant drops
 * an AbsentCamera once a device is listed, then goes the ordinary way.
 */
#include "SharedVideoFrameSource.h"

#include "CaptureBackend.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"

namespace platform::capture {

namespace {

class AbsentCamera final : public VideoFrameSource {
public:
    void start() override {}
    void stop() override {}
    bool isRunning() const override { return false; }
    bool isCameraPresent() const override { return false; }
    bool isTorchAvailable() const override { return false; }
    bool isTorchOn() const override { return false; }
    void setTorchOn(bool) override {}
};

std::shared_ptr<VideoFrameSource> makeSource()
{
    CaptureBackend* backend = captureBackend();
    // Without a listed device no camera object is made: the system's media stack would
    // only answer that there is none, and complain on the terminal.
    if (backend && backend->hasVideoInput()) {
        QString configurationError;
        std::shared_ptr<VideoFrameSource> camera(backend->createCameraSource(&configurationError));
        // A configuration error is only logged; the camera that came with it is still used.
        if (!configurationError.isEmpty())
            MZR_LOG_ERROR(QStringLiteral("Could not configure video capture device: %1").arg(configurationError));
        if (camera)
            return camera;
    }
    return std::make_shared<AbsentCamera>();
}

} // namespace

std::shared_ptr<VideoFrameSource> sharedVideoFrameSource()
{
    SharedInstance<VideoFrameSource>::get(&makeSource);
    return SharedInstance<VideoFrameSource>::current();
}

std::shared_ptr<VideoFrameSource> sharedVideoFrameSourceLookingForCamera()
{
    const std::shared_ptr<VideoFrameSource> current = SharedInstance<VideoFrameSource>::current();
    // The cast gives null for a null pointer too, so before the first use this goes straight to
    // the ordinary making.
    if (dynamic_cast<AbsentCamera*>(current.get())) {
        CaptureBackend* backend = captureBackend();
        if (backend && backend->hasVideoInput())
            replaceSharedVideoFrameSource(nullptr);
    }
    return sharedVideoFrameSource();
}

std::shared_ptr<VideoFrameSource> replaceSharedVideoFrameSource(std::shared_ptr<VideoFrameSource> source)
{
    return SharedInstance<VideoFrameSource>::replace(std::move(source));
}

} // namespace platform::capture
