#pragma once

#include "capture/VideoFrameSource.h"
#include "foundation/MainQueue.h"

#include <QList>

#include <vector>

namespace platform::capture {

// Plays pictures as if a camera filmed them: while running it hands out the next picture
// as a frame every interval of the platform clock, round and round. Tests play codes
// through it, and so does a developer start with a picture in place of the camera.
class ImageFrameSource : public VideoFrameSource {
public:
    static constexpr double kDefaultFrameInterval = 1.0 / 15.0;

    explicit ImageFrameSource(const QList<QImage>& pictures = {}, FramePixelFormat format = FramePixelFormat::NV12);
    // The picture of a file; null when it cannot be read.
    static std::shared_ptr<ImageFrameSource> fromFile(const QString& path, FramePixelFormat format = FramePixelFormat::NV12);

    // Each picture becomes a frame now, in the source's layout.
    void setPictures(const QList<QImage>& pictures);
    void setFrames(std::vector<VideoFrame> frames);
    const std::vector<VideoFrame>& frames() const { return m_frames; }
    void setFrameInterval(double seconds) { m_interval = seconds; }
    void setTorchAvailable(bool available) { m_torchAvailable = available; }

    void start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    bool isCameraPresent() const override { return true; }
    bool isTorchAvailable() const override { return m_torchAvailable; }
    bool isTorchOn() const override { return m_torchOn; }
    void setTorchOn(bool on) override { m_torchOn = m_torchAvailable && on; }

    // Hands the next frame to the handlers there are now, running or not.
    void deliverNextFrame();
    int framesDelivered() const { return m_delivered; }

private:
    FramePixelFormat m_format;
    std::vector<VideoFrame> m_frames;
    std::size_t m_next = 0;
    double m_interval = kDefaultFrameInterval;
    Timer m_timer;
    bool m_running = false;
    bool m_torchAvailable = false;
    bool m_torchOn = false;
    int m_delivered = 0;
};

} // namespace platform::capture
