/*
 * Converts pictures into frames when they are set and replays them in a ring from a timer.
 * Conversion goes through the capture backend; without it the list stays empty and a tick delivers
 * nothing. The timer and direct callers share deliverNextFrame(), and with it the position and the
 * count.
 */
#include "ImageFrameSource.h"

#include "CaptureBackend.h"
#include "foundation/Log.h"

namespace platform::capture {

ImageFrameSource::ImageFrameSource(const QList<QImage>& pictures, FramePixelFormat format) : m_format(format)
{
    setPictures(pictures);
}

std::shared_ptr<ImageFrameSource> ImageFrameSource::fromFile(const QString& path, FramePixelFormat format)
{
    const QImage picture(path);
    if (picture.isNull()) {
        MZR_LOG_ERROR(QStringLiteral("No picture to play as camera frames in %1").arg(path));
        return nullptr;
    }
    return std::make_shared<ImageFrameSource>(QList<QImage>{picture}, format);
}

void ImageFrameSource::setPictures(const QList<QImage>& pictures)
{
    std::vector<VideoFrame> frames;
    CaptureBackend* backend = pictures.isEmpty() ? nullptr : captureBackend();
    if (backend) {
        for (const QImage& picture : pictures)
            frames.push_back(backend->frameFromImage(picture, m_format));
    }
    setFrames(std::move(frames));
}

void ImageFrameSource::setFrames(std::vector<VideoFrame> frames)
{
    m_frames = std::move(frames);
    m_next = 0;
}

void ImageFrameSource::start()
{
    // A second start leaves the timer alone, so a changed interval takes effect after stop() and
    // start().
    if (m_running)
        return;
    m_running = true;
    m_timer.start(m_interval, [this] { deliverNextFrame(); }, true);
}

void ImageFrameSource::stop()
{
    m_running = false;
    m_timer.stop();
}

void ImageFrameSource::deliverNextFrame()
{
    if (m_frames.empty())
        return;
    // The handle is copied and the position moved on before delivery, because a handler may call
    // setFrames(), which replaces the list and resets the position.
    const VideoFrame frame = m_frames[m_next];
    m_next = (m_next + 1) % m_frames.size();
    ++m_delivered;
    deliverFrame(frame);
}

} // namespace platform::capture
