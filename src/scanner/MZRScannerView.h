#pragma once

#include "MZRMachineReadableCodeObject.h"
#include "capture/BarcodeReader.h"
#include "capture/VideoFrameSource.h"
#include "foundation/Device.h"
#include "foundation/MainQueue.h"
#include "ui/View.h"

#include <QPointer>

#include <memory>
#include <optional>

class MZRScannerCodeHighlightView;
class MZRScannerViewDelegate;

// The camera view of the scanners: paints the newest camera frame to fill the view (the
// edges that do not fit are cut off), reads EAN-13, EAN-8 and UPC-E codes of the frames
// while scanning, and takes a code only when its four corners lie inside the view: it then
// stops, outlines the code and tells its delegate. Made stopped.
class MZRScannerView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kRestartDelay = 2.0;

    // Films with the shared frame source.
    explicit MZRScannerView(const QRectF& frame = QRectF());
    MZRScannerView(std::shared_ptr<platform::capture::VideoFrameSource> source, const QRectF& frame);
    ~MZRScannerView() override;

    MZRScannerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRScannerViewDelegate* delegate) { m_delegate = delegate; }
    bool automaticallyRestartsScanning() const { return m_automaticallyRestartsScanning; }
    void setAutomaticallyRestartsScanning(bool restarts) { m_automaticallyRestartsScanning = restarts; }

    void start();
    void stop();
    bool isScanning() const { return m_scanning; }

    bool isFlashlightAvailable() const;
    void toggleFlashLight();

    // The picture does not turn on a desktop: the orientation is only kept. Values other
    // than the four orientations count as portrait.
    void updateCameraOrientationWithInterfaceOrientation(platform::Device::InterfaceOrientation orientation);
    platform::Device::InterfaceOrientation videoOrientation() const { return m_videoOrientation; }

    // The code with its corners in view points: the frame is scaled to fill the view and
    // centred, the overhang cut off.
    MZRMachineReadableCodeObject transformedMetadataObjectForMetadataObject(const MZRMachineReadableCodeObject& code) const;
    // Decides which of one frame's codes are taken (all four corners inside the view).
    void didOutputMetadataObjects(const QList<MZRMachineReadableCodeObject>& codes);

    MZRScannerCodeHighlightView* codeHighlightView() const { return m_codeHighlightView; }
    const std::shared_ptr<platform::capture::VideoFrameSource>& frameSource() const { return m_source; }
    const platform::capture::BarcodeReader& barcodeReader() const { return m_reader; }
    // The newest frame, shown until the next arrives.
    const platform::capture::VideoFrame& currentFrame() const { return m_currentFrame; }

    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void frameArrived(const platform::capture::VideoFrame& frame);
    // The outline of the taken code over the picture as it is drawn at this size.
    void outlineCode(const MZRMachineReadableCodeObject& code, bool animated);
    QPointF pointFromArray(const QList<QPointF>& corners, int index) const;
    // Where a frame of that size is drawn: scaled to fill the bounds, centred.
    QRectF aspectFillRect(const QSizeF& captureSize) const;

    MZRScannerViewDelegate* m_delegate = nullptr;
    bool m_automaticallyRestartsScanning = false;
    std::shared_ptr<platform::capture::VideoFrameSource> m_source;
    platform::capture::BarcodeReader m_reader;
    platform::capture::VideoFrameSource::HandlerId m_handlerId = 0;
    platform::capture::VideoFrame m_currentFrame;
    bool m_scanning = false;
    platform::Device::InterfaceOrientation m_videoOrientation = platform::Device::InterfaceOrientation::Portrait;
    MZRScannerCodeHighlightView* m_codeHighlightView = nullptr;
    // The code outlined, kept in capture coordinates: the picture is fitted anew when the
    // view changes size, and the outline goes with it.
    std::optional<MZRMachineReadableCodeObject> m_outlinedCode;
    QSizeF m_outlinedSize;
    platform::Timer m_restartTimer;
};
