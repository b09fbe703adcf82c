#pragma once

#include <QImage>
#include <QSize>

#include <memory>

class QVideoFrame;

namespace platform::capture {

// The pixel layouts a frame can be made in from a picture (the image source, tests and
// benchmarks); a camera delivers whatever its driver offers.
enum class FramePixelFormat {
    NV12,
    NV21,
    YUV420P,
    YV12,
    YUYV,
    UYVY,
    Y8,
    RGBX8888,
    BGRA8888,
    BGRA8888Premultiplied, // none the reader takes in place: read through toImage()
};

// What a frame holds, made by the capture module: the QVideoFrame stays on its side, so
// code that only passes frames around never links Qt Multimedia.
class VideoFrameData {
public:
    virtual ~VideoFrameData() = default;
    virtual QSize size() const = 0;
    // The picture for display, converted on every call.
    virtual QImage toImage() const = 0;
    virtual const QVideoFrame& videoFrame() const = 0;
};

// One camera frame: a cheap, shared handle, safe to hand to another thread.
class VideoFrame {
public:
    VideoFrame() = default;
    explicit VideoFrame(std::shared_ptr<const VideoFrameData> data) : m_data(std::move(data)) {}

    bool isValid() const { return m_data != nullptr; }
    QSize size() const { return m_data ? m_data->size() : QSize(); }
    QImage toImage() const { return m_data ? m_data->toImage() : QImage(); }
    const VideoFrameData* data() const { return m_data.get(); }

private:
    std::shared_ptr<const VideoFrameData> m_data;
};

} // namespace platform::capture
