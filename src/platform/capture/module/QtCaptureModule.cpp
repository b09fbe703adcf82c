// The capture backend behind platform::capture::captureBackend: the camera on Qt
// Multimedia, frames made from pictures, and the barcode reading on ZXing.
#include "capture/CaptureBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

using namespace platform::capture;

// Holds the QVideoFrame by value. Qt shares the pixel buffer between copies, so wrapping a frame
// copies no pixels.
class QtFrameData final : public VideoFrameData {
public:
    explicit QtFrameData(QVideoFrame frame) : m_frame(std::move(frame)) {}
    QSize size() const override { return m_frame.size(); }
    QImage toImage() const override { return m_frame.toImage(); }
    const QVideoFrame& videoFrame() const override { return m_frame; }

private:
    QVideoFrame m_frame;
};

VideoFrame wrap(QVideoFrame frame) { return VideoFrame(std::make_shared<const QtFrameData>(std::move(frame))); }

// 640 x 480 when the camera offers it, else the smallest format larger in both directions,
// else the camera's own choice; the fastest of equal sizes.
QCameraFormat chooseFormat(const QCameraDevice& device)
{
    // Stays null when no format reaches 640 x 480; the constructor then sets no format at all.
    QCameraFormat chosen;
    qint64 chosenArea = 0;
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        if (size.width() < 640 || size.height() < 480)
            continue;
        const qint64 area = qint64(size.width()) * size.height();
        // Offered 1280 x 720 at 30, 640 x 480 at 15 and 640 x 480 at 30, the choice moves to each
        // in turn: the second has the smaller area (307200 against 921600), the third the same
        // area and a higher rate.
        if (chosen.isNull() || area < chosenArea || (area == chosenArea && format.maxFrameRate() > chosen.maxFrameRate())) {
            chosen = format;
            chosenArea = area;
        }
    }
    return chosen;
}

// QCamera::Error says only that the camera failed, not why, so the cause is looked for in the
// wording of the message.
bool namesRefusedAccess(const QString& text)
{
    return text.contains(QLatin1String("permission"), Qt::CaseInsensitive) || text.contains(QLatin1String("denied"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("not allowed"), Qt::CaseInsensitive);
}

// The session joins the camera to the sink. Each new frame of the sink is queued to m_context,
// wrapped and passed to deliverFrame(); camera errors arrive through the same context object and
// may raise the access flag.
class QtCameraSource final : public VideoFrameSource {
public:
    QtCameraSource(const QCameraDevice& device, QString* configurationError) : m_camera(new QCamera(device))
    {
        if (const QCameraFormat format = chooseFormat(device); !format.isNull())
            m_camera->setCameraFormat(format);
        // The near mode prefers close objects, so it is tried before plain auto focus. A camera
        // with neither is still built and usable; the error text is the only trace.
        if (m_camera->isFocusModeSupported(QCamera::FocusModeAutoNear))
            m_camera->setFocusMode(QCamera::FocusModeAutoNear);
        else if (m_camera->isFocusModeSupported(QCamera::FocusModeAuto))
            m_camera->setFocusMode(QCamera::FocusModeAuto);
        else if (configurationError)
            *configurationError = QStringLiteral("no auto focus on %1").arg(device.description());
        m_session.setCamera(m_camera.get());
        m_session.setVideoSink(&m_sink);
        // The sink may speak from the media stack's thread; handlers hear it on the main one.
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_context,
            [this](const QVideoFrame& frame) {
                // A frame queued before stop() can arrive after it, so the flag is checked at
                // delivery and not when the frame is sent.
                if (m_running && frame.isValid())
                    deliverFrame(wrap(frame));
            },
            Qt::QueuedConnection);
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, &m_context, [this](QCamera::Error, const QString& text) {
            // The flag is set before the handlers run, so they already find hasAccessError() true.
            // It is never cleared, which limits the report to one for each source object.
            if (namesRefusedAccess(text) && !m_accessError) {
                m_accessError = true;
                reportAccessRefused();
            }
        });
    }

    void start() override
    {
        // isRunning() tells what was asked for last, not the state the camera itself has reached.
        m_running = true;
        m_camera->start();
    }
    void stop() override
    {
        m_running = false;
        m_camera->stop();
    }
    bool isRunning() const override { return m_running; }
    bool isCameraPresent() const override { return true; }
    bool isTorchAvailable() const override { return m_camera->isTorchModeSupported(QCamera::TorchOn); }
    bool isTorchOn() const override { return m_camera->torchMode() != QCamera::TorchOff; }
    void setTorchOn(bool on) override
    {
        if (isTorchAvailable())
            m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }
    bool hasAccessError() const override { return m_accessError; }

private:
    // Receiver of both connections. It gives the queued frames a thread to arrive on, and its
    // destruction ends the connections to lambdas that hold `this`.
    QObject m_context;
    std::unique_ptr<QCamera> m_camera;
    QVideoSink m_sink;
    // Members are destroyed in reverse order, so declaring the session last ends it while the
    // camera and sink it refers to still exist.
    QMediaCaptureSession m_session; // let go of first
    bool m_running = false;
    bool m_accessError = false;
};

struct YUV {
    uchar y, u, v;
};

// Full range BT.601 in integers, with the weights scaled by 256. The luminance weights add up to
// 256, so white gives exactly 255; each chroma row adds up to 0, so any grey gives 128. Pure red
// (255, 0, 0) becomes y = 19635 >> 8 = 76, u = -43 + 128 = 85 and v = 127 + 128 = 255.
YUV yuvOf(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return {uchar((77 * r + 150 * g + 29 * b) >> 8), uchar(std::clamp(((-43 * r - 85 * g + 128 * b) >> 8) + 128, 0, 255)),
            uchar(std::clamp(((128 * r - 107 * g - 21 * b) >> 8) + 128, 0, 255))};
}

// A new FramePixelFormat needs a case here and, unless it is planar like those below, a branch in
// fill(). A value without a case ends as Format_Invalid.
QVideoFrameFormat::PixelFormat qtFormat(FramePixelFormat format)
{
    switch (format) {
    case FramePixelFormat::NV12:
        return QVideoFrameFormat::Format_NV12;
    case FramePixelFormat::NV21:
        return QVideoFrameFormat::Format_NV21;
    case FramePixelFormat::YUV420P:
        return QVideoFrameFormat::Format_YUV420P;
    case FramePixelFormat::YV12:
        return QVideoFrameFormat::Format_YV12;
    case FramePixelFormat::YUYV:
        return QVideoFrameFormat::Format_YUYV;
    case FramePixelFormat::UYVY:
        return QVideoFrameFormat::Format_UYVY;
    case FramePixelFormat::Y8:
        return QVideoFrameFormat::Format_Y8;
    case FramePixelFormat::RGBX8888:
        return QVideoFrameFormat::Format_RGBX8888;
    case FramePixelFormat::BGRA8888:
        return QVideoFrameFormat::Format_BGRA8888;
    case FramePixelFormat::BGRA8888Premultiplied:
        return QVideoFrameFormat::Format_BGRA8888_Premultiplied;
    }
    return QVideoFrameFormat::Format_Invalid;
}

// Writes the picture into a mapped frame of the same (even) size.
void fill(QVideoFrame& frame, const QImage& picture, FramePixelFormat format)
{
    // The picture must already be RGB32: the YUV branches read its lines directly as QRgb. Even
    // sizes matter as well, since pixels are taken in pairs and chroma in 2 x 2 blocks.
    const int width = picture.width(), height = picture.height();
    switch (format) {
    case FramePixelFormat::RGBX8888:
    case FramePixelFormat::BGRA8888:
    case FramePixelFormat::BGRA8888Premultiplied: {
        // In memory, Qt's RGBX8888 is R G B X, and its (A)RGB32 on a little-endian machine B G R A.
        const QImage converted = picture.convertToFormat(format == FramePixelFormat::RGBX8888 ? QImage::Format_RGBX8888
                                                         : format == FramePixelFormat::BGRA8888 ? QImage::Format_ARGB32
                                                                                                : QImage::Format_ARGB32_Premultiplied);
        // Copied line by line, because the frame may pad its lines beyond width * 4 bytes.
        for (int y = 0; y < height; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), converted.constScanLine(y), size_t(width) * 4);
        return;
    }
    case FramePixelFormat::YUYV:
    case FramePixelFormat::UYVY: {
        const bool yFirst = format == FramePixelFormat::YUYV;
        for (int y = 0; y < height; ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < width; x += 2) {
                // Two neighbours share one chroma sample, taken from the left pixel. With an odd
                // width, source[x + 1] would run past the last pixel.
                const YUV left = yuvOf(source[x]), right = yuvOf(source[x + 1]);
                // A pixel takes two bytes on average, so the pair starting at x = 6 begins at byte
                // 12.
                uchar* pair = line + x * 2;
                if (yFirst) {
                    pair[0] = left.y, pair[1] = left.u, pair[2] = right.y, pair[3] = left.v;
                } else {
                    pair[0] = left.u, pair[1] = left.y, pair[2] = left.v, pair[3] = right.y;
                }
            }
        }
        return;
    }
    default:
        break;
    }
    // Planar and semi-planar: luminance in plane 0, chroma at half size after it.
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* luma = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < width; ++x)
            luma[x] = yuvOf(source[x]).y;
        // Chroma has one row for two lines, written on the even ones; Y8 has no chroma plane to
        // write to.
        if (format == FramePixelFormat::Y8 || y % 2)
            continue;
        for (int x = 0; x < width; x += 2) {
            // The top left pixel of each 2 x 2 block gives the colour for all four, without
            // averaging. The pixel at x = 6, y = 4 lands in column 3 of row 2; in NV12 that is
            // byte 6 of the chroma line.
            const YUV colour = yuvOf(source[x]);
            const int column = x / 2, row = y / 2;
            switch (format) {
            case FramePixelFormat::NV12:
            case FramePixelFormat::NV21: {
                uchar* pair = frame.bits(1) + row * frame.bytesPerLine(1) + column * 2;
                pair[0] = format == FramePixelFormat::NV12 ? colour.u : colour.v;
                pair[1] = format == FramePixelFormat::NV12 ? colour.v : colour.u;
                break;
            }
            case FramePixelFormat::YUV420P:
            case FramePixelFormat::YV12: {
                // YV12 is YUV420P with the chroma planes swapped. The planes are numbered 1 and 2,
                // so 3 - uPlane is the one left for V.
                const int uPlane = format == FramePixelFormat::YUV420P ? 1 : 2;
                frame.bits(uPlane)[row * frame.bytesPerLine(uPlane) + column] = colour.u;
                frame.bits(3 - uPlane)[row * frame.bytesPerLine(3 - uPlane) + column] = colour.v;
                break;
            }
            default:
                break;
            }
        }
    }
}

// Names the byte order for layouts with four bytes a pixel; alpha is treated as the unused X byte.
// None tells readBarcodes() to keep reading plain luminance.
ZXing::ImageFormat zxingFormat(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_RGBX8888:
    case QVideoFrameFormat::Format_RGBA8888:
        return ZXing::ImageFormat::RGBX;
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_BGRA8888:
        return ZXing::ImageFormat::BGRX;
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_ARGB8888:
        return ZXing::ImageFormat::XRGB;
    case QVideoFrameFormat::Format_XBGR8888:
    case QVideoFrameFormat::Format_ABGR8888:
        return ZXing::ImageFormat::XBGR;
    default:
        return ZXing::ImageFormat::None;
    }
}

// The hints in read() ask for three formats, so the default covers only what was not asked for.
BarcodeFormat formatOf(ZXing::BarcodeFormat format)
{
    switch (format) {
    case ZXing::BarcodeFormat::EAN13:
        return BarcodeFormat::EAN13;
    case ZXing::BarcodeFormat::EAN8:
        return BarcodeFormat::EAN8;
    case ZXing::BarcodeFormat::UPCE:
        return BarcodeFormat::UPCE;
    default:
        return BarcodeFormat::Other;
    }
}

std::vector<BarcodeResult> read(const ZXing::ImageView& view)
{
    // Every code of the frame means every row of it. The library's own turned pass would
    // then scan every column of every frame as well; codes turned a quarter are looked
    // for only when none stands upright, which reads a frame with codes almost twice as
    // fast.
    static const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                                .setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCE)
                                                .setTryHarder(true)
                                                .setTryRotate(false);
    const auto anyValid = [](const ZXing::Results& results) {
        return std::any_of(results.begin(), results.end(), [](const ZXing::Result& result) { return result.isValid(); });
    };
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    // One valid code in the first pass rules out the second. Otherwise the first results are
    // replaced, so `turned` holds for all the results below and one mapping fits them all.
    const bool turned = !anyValid(results);
    if (turned)
        results = ZXing::ReadBarcodes(view.rotated(270), hints);
    // Turned as the library turns it, so the corners come out as its own turned pass gives
    // them: a pixel (x, y) of the turned view is (width - 1 - y, x) of the frame.
    const auto framePoint = [&](const ZXing::PointI& point) {
        // view is still the unturned one, so its width is the frame's. In a 640 x 480 frame, the
        // point (100, 50) of the turned view comes back as (640 - 1 - 50, 100) = (589, 100).
        return turned ? QPointF(view.width() - 1 - point.y, point.x) : QPointF(point.x, point.y);
    };
    std::vector<BarcodeResult> found;
    for (const ZXing::Result& result : results) {
        if (!result.isValid())
            continue;
        BarcodeResult code;
        code.text = QString::fromStdString(result.text());
        code.format = formatOf(result.format());
        const ZXing::Position& position = result.position();
        code.corners = {framePoint(position.topLeft()), framePoint(position.topRight()), framePoint(position.bottomRight()),
                        framePoint(position.bottomLeft())};
        found.push_back(std::move(code));
    }
    return found;
}

// Has no data members, so it remembers nothing between calls; what a call needs comes in with the
// frame or picture.
class QtCaptureBackend final : public CaptureBackend {
public:
    bool hasVideoInput() const override { return !QMediaDevices::videoInputs().isEmpty(); }

    VideoFrameSource* createCameraSource(QString* configurationError) override
    {
        // With no device listed, the default input would be a null device, so null is returned
        // before a QCamera is made. Otherwise the caller owns the new object; makeSource() puts it
        // into a shared_ptr at once.
        if (QMediaDevices::videoInputs().isEmpty())
            return nullptr;
        return new QtCameraSource(QMediaDevices::defaultVideoInput(), configurationError);
    }

    VideoFrame frameFromImage(const QImage& image, FramePixelFormat format) const override
    {
        // Clearing the lowest bit cuts off an odd last column or row: 641 x 481 becomes 640 x 480.
        // The conversion to RGB32 gives fill() the pixels it expects.
        const QImage picture = image.copy(0, 0, image.width() & ~1, image.height() & ~1).convertToFormat(QImage::Format_RGB32);
        QVideoFrameFormat frameFormat(picture.size(), qtFormat(format));
        // Colour space and range must match the weights in yuvOf(), or toImage() would turn the
        // YUV values back into different colours.
        frameFormat.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
        frameFormat.setColorRange(QVideoFrameFormat::ColorRange_Full);
        QVideoFrame frame(frameFormat);
        // Failure gives a VideoFrame whose isValid() is false. The image source keeps such a frame
        // in its list, so its handlers can receive one.
        if (picture.isNull() || !frame.map(QVideoFrame::WriteOnly))
            return VideoFrame();
        fill(frame, picture, format);
        // The write mapping has to end before the frame is handed out, because readers map it
        // again for reading.
        frame.unmap();
        return wrap(frame);
    }

    std::vector<BarcodeResult> readBarcodes(const VideoFrame& frame) const override
    {
        if (!frame.data())
            return {};
        // map() is not const, so it is called on a copy of the handle; the pixels stay shared.
        QVideoFrame video = frame.data()->videoFrame();
        const QVideoFrameFormat::PixelFormat format = video.pixelFormat();
        const int width = video.width(), height = video.height();
        try {
            // The listed layouts are read straight from the mapped memory without a conversion. A
            // layout added to this list must have its luminance in plane 0 or a case in
            // zxingFormat().
            switch (format) {
            case QVideoFrameFormat::Format_NV12:
            case QVideoFrameFormat::Format_NV21:
            case QVideoFrameFormat::Format_YUV420P:
            case QVideoFrameFormat::Format_YV12:
            case QVideoFrameFormat::Format_Y8:
            case QVideoFrameFormat::Format_YUYV:
            case QVideoFrameFormat::Format_UYVY:
            case QVideoFrameFormat::Format_RGBX8888:
            case QVideoFrameFormat::Format_RGBA8888:
            case QVideoFrameFormat::Format_BGRX8888:
            case QVideoFrameFormat::Format_BGRA8888:
            case QVideoFrameFormat::Format_XRGB8888:
            case QVideoFrameFormat::Format_ARGB8888:
            case QVideoFrameFormat::Format_XBGR8888:
            case QVideoFrameFormat::Format_ABGR8888: {
                // The luminance where it lies: plane 0 of the planar layouts, every second
                // byte of the packed ones, the colour bytes of RGB.
                if (!video.map(QVideoFrame::ReadOnly))
                    return {};
                const uchar* bits = video.bits(0);
                ZXing::ImageFormat imageFormat = ZXing::ImageFormat::Lum;
                // Zero leaves the step between pixels to ImageView, which derives it from the
                // format: one byte for Lum, four for the RGB orders.
                int pixelStride = 0;
                if (format == QVideoFrameFormat::Format_YUYV || format == QVideoFrameFormat::Format_UYVY) {
                    pixelStride = 2;
                    // UYVY stores U Y V Y, so luminance lies at bytes 1, 3, 5 and so on; in YUYV
                    // it starts at byte 0.
                    bits += format == QVideoFrameFormat::Format_UYVY ? 1 : 0;
                } else if (const ZXing::ImageFormat rgb = zxingFormat(format); rgb != ZXing::ImageFormat::None) {
                    imageFormat = rgb;
                }
                // The view only points into the mapped frame, so reading must finish before
                // unmap(). The results own their text and corners and outlive the mapping.
                std::vector<BarcodeResult> found =
                    read(ZXing::ImageView(bits, width, height, imageFormat, video.bytesPerLine(0), pixelStride));
                video.unmap();
                return found;
            }
            default: {
                // Other layouts, the premultiplied BGRA among them, go through a QImage, which
                // costs a conversion for each frame.
                const QImage grey = video.toImage().convertToFormat(QImage::Format_Grayscale8);
                if (grey.isNull())
                    return {};
                // QImage pads its lines to four bytes, so the line length is passed along: a grey
                // picture 642 wide has lines of 644 bytes.
                return read(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                             int(grey.bytesPerLine())));
            }
            }
        } catch (const std::exception&) {
            // No exception leaves the module; an unreadable frame holds no code.
            if (video.isMapped())
                video.unmap();
            return {};
        }
    }
};

} // namespace

// C linkage keeps the exported name unmangled, so it matches the string captureBackend() looks up;
// the two must change together.
extern "C" Q_DECL_EXPORT platform::capture::CaptureBackend* mzr_capture_backend()
{
    // Built on the first call and owned by the module: callers get a plain pointer and must not
    // delete it.
    static QtCaptureBackend backend;
    return &backend;
}
