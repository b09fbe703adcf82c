#pragma once

#include "capture/BarcodeResult.h"
#include "capture/VideoFrame.h"
#include "capture/VideoFrameSource.h"

#include <vector>

namespace platform::capture {

// What the capture module (Qt Multimedia and the barcode library) offers, reached through
// captureBackend(). Only header code of ours crosses into the module.
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;

    // Whether the system lists a camera now.
    virtual bool hasVideoInput() const = 0;
    // The default camera; null unless one is listed (no camera is made otherwise). A
    // configuration that failed is named in `configurationError`.
    virtual VideoFrameSource* createCameraSource(QString* configurationError) = 0;
    // A frame of the picture in the given layout (even sizes for the YUV layouts).
    virtual VideoFrame frameFromImage(const QImage& image, FramePixelFormat format) const = 0;
    // Every EAN-13, EAN-8 and UPC-E code of the frame, trying harder. Safe on any thread.
    virtual std::vector<BarcodeResult> readBarcodes(const VideoFrame& frame) const = 0;
};

// The module's backend, loaded on the first call; null when the module cannot be loaded.
CaptureBackend* captureBackend();

} // namespace platform::capture
