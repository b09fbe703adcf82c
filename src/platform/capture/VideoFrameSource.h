#pragma once

#include "capture/VideoFrame.h"

#include <QString>

#include <functional>
#include <map>

namespace platform::capture {

// A source of camera frames: the device's camera, or pictures played as if filmed. Frames
// reach every handler on the main thread, never inside start(). A source is shared: each
// user adds its handler while it wants frames and removes it after.
class VideoFrameSource {
public:
    using FrameHandler = std::function<void(const VideoFrame& frame)>;
    using HandlerId = unsigned;

    virtual ~VideoFrameSource() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // False for the stand-in of a machine without a camera: it never delivers a frame.
    virtual bool isCameraPresent() const = 0;
    virtual bool isTorchAvailable() const = 0;
    virtual bool isTorchOn() const = 0;
    // Ignored without a torch.
    virtual void setTorchOn(bool on) = 0;
    // The camera refused access (the access request answers no after it).
    virtual bool hasAccessError() const { return false; }

    HandlerId addFrameHandler(FrameHandler handler)
    {
        const HandlerId id = ++m_lastHandlerId;
        m_handlers.emplace(id, std::move(handler));
        return id;
    }
    void removeFrameHandler(HandlerId id) { m_handlers.erase(id); }
    bool hasFrameHandlers() const { return !m_handlers.empty(); }

    // Heard on the main thread when the camera refuses access after it was asked to start
    // (a permission answered later, a device the system keeps from the app): by then
    // hasAccessError() is true, and the access request an earlier check made said yes.
    HandlerId addAccessRefusedHandler(std::function<void()> handler)
    {
        const HandlerId id = ++m_lastHandlerId;
        m_refusalHandlers.emplace(id, std::move(handler));
        return id;
    }
    void removeAccessRefusedHandler(HandlerId id) { m_refusalHandlers.erase(id); }

protected:
    void reportAccessRefused()
    {
        const auto handlers = m_refusalHandlers;
        for (const auto& [id, handler] : handlers) {
            if (m_refusalHandlers.count(id))
                handler();
        }
    }

    void deliverFrame(const VideoFrame& frame)
    {
        // A handler may remove itself, or another, while frames are handed out.
        const auto handlers = m_handlers;
        for (const auto& [id, handler] : handlers) {
            if (m_handlers.count(id))
                handler(frame);
        }
    }

private:
    std::map<HandlerId, FrameHandler> m_handlers;
    std::map<HandlerId, std::function<void()>> m_refusalHandlers;
    HandlerId m_lastHandlerId = 0;
};

} // namespace platform::capture
