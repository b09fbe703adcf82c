/*
 * Carries camera frames from the source to the screen and to the barcode reader. Codes come back
 * through the results handler to didOutputMetadataObjects, which stops the view, outlines a code
 * that fits and then calls the delegate. Codes travel in capture coordinates and are mapped to
 * view points only where they are tested or drawn. Painting and mapping share aspectFillRect,
 * which keeps the outline on the picture.
 */
#include "MZRScannerView.h"

#include "MZRScannerCodeHighlightView.h"
#include "MZRScannerViewDelegate.h"
#include "MZRUtils.h"
#include "capture/SharedVideoFrameSource.h"

#include <QPainter>

using platform::capture::VideoFrame;
using platform::capture::VideoFrameSource;
using InterfaceOrientation = platform::Device::InterfaceOrientation;

MZRScannerView::MZRScannerView(const QRectF& frame) : MZRScannerView(platform::capture::sharedVideoFrameSource(), frame) {}

MZRScannerView::MZRScannerView(std::shared_ptr<VideoFrameSource> source, const QRectF& frame)
    : View(frame), m_source(std::move(source))
{
    setBackgroundColor(platform::ui::Color::fromQColor(Qt::black));
    m_reader.setResultsHandler([this](const std::vector<platform::capture::BarcodeResult>& results, const QSize& frameSize) {
        // Results that arrive once scanning has stopped are dropped.
        if (!m_scanning)
            return;
        QList<MZRMachineReadableCodeObject> codes;
        for (const auto& result : results)
            codes.append(MZRMachineReadableCodeObject::fromBarcodeResult(result, QSizeF(frameSize)));
        didOutputMetadataObjects(codes);
    });
    m_codeHighlightView = new MZRScannerCodeHighlightView(QRectF());
    addSubview(m_codeHighlightView);
    setNeedsLayout();
}

// The frame handler captures this view, so it must be removed before the view is gone.
MZRScannerView::~MZRScannerView() { stop(); }

void MZRScannerView::start()
{
    m_restartTimer.stop();
    m_codeHighlightView->reset();
    // Forgotten together with the highlight's reset; otherwise the next change of size would bring
    // the old outline back.
    m_outlinedCode.reset();
    // Calling start() while scanning clears the outline but adds no second frame handler.
    if (!m_scanning) {
        m_scanning = true;
        m_handlerId = m_source->addFrameHandler([this](const VideoFrame& frame) { frameArrived(frame); });
        m_source->start();
    }
    updateCameraOrientationWithInterfaceOrientation(MZRUtils::currentDeviceInterfaceOrientation());
}

void MZRScannerView::stop()
{
    // Comes before the early return because a view that took a code is already stopped while its
    // restart may still be pending; stop() has to cancel that too.
    m_restartTimer.stop();
    if (!m_scanning)
        return;
    m_scanning = false;
    m_source->removeFrameHandler(m_handlerId);
    m_handlerId = 0;
    // Nothing read from here on: a frame in the reader's hands is forgotten with its codes.
    m_reader.cancel();
    // Another scanner may still film with the shared source.
    if (!m_source->hasFrameHandlers())
        m_source->stop();
}

bool MZRScannerView::isFlashlightAvailable() const { return m_source->isTorchAvailable(); }

void MZRScannerView::toggleFlashLight() { m_source->setTorchOn(!m_source->isTorchOn()); }

void MZRScannerView::updateCameraOrientationWithInterfaceOrientation(InterfaceOrientation orientation)
{
    const int value = int(orientation);
    m_videoOrientation = value >= 1 && value <= 4 ? orientation : InterfaceOrientation::Portrait;
}

QRectF MZRScannerView::aspectFillRect(const QSizeF& captureSize) const
{
    const QSizeF size = bounds().size();
    // An empty capture size would mean a division by zero below.
    if (captureSize.isEmpty() || size.isEmpty())
        return QRectF(QPointF(), size);
    // The larger scale fills the view. A 1600 by 1200 frame in a 400 by 600 view has scales 0.25
    // and 0.5, so it is drawn 800 by 600 from x = -200, losing 200 on each side.
    const double scale = std::max(size.width() / captureSize.width(), size.height() / captureSize.height());
    const QSizeF scaled = captureSize * scale;
    return QRectF(QPointF((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
}

MZRMachineReadableCodeObject MZRScannerView::transformedMetadataObjectForMetadataObject(const MZRMachineReadableCodeObject& code) const
{
    const QSizeF captureSize = code.captureSize();
    const QRectF shown = aspectFillRect(captureSize);
    // One scale serves both axes because the fill keeps the proportions. In a 400 by 600 view,
    // corner (800, 600) of a 1600 by 1200 frame lands on (200, 300), the middle.
    const double scale = captureSize.isEmpty() ? 1.0 : shown.width() / captureSize.width();
    QList<QPointF> corners;
    for (const QPointF& corner : code.corners())
        corners.append(shown.topLeft() + corner * scale);
    return MZRMachineReadableCodeObject(code.stringValue(), code.type(), corners, bounds().size());
}

QPointF MZRScannerView::pointFromArray(const QList<QPointF>& corners, int index) const
{
    // Turns a point of this view into one of the highlight view by taking off that view's origin.
    return corners.at(index) - m_codeHighlightView->frame().topLeft();
}

void MZRScannerView::didOutputMetadataObjects(const QList<MZRMachineReadableCodeObject>& codes)
{
    // The delegate may destroy this view during its call; the pointer tells so before a member is
    // touched again.
    const QPointer<MZRScannerView> alive(this);
    // Inside as the platform counts it: the far edges belong to the next rectangle.
    const QRectF area = m_codeHighlightView->bounds();
    const auto inside = [&area](const QPointF& point) {
        return point.x() >= area.left() && point.x() < area.right() && point.y() >= area.top() && point.y() < area.bottom();
    };
    for (const MZRMachineReadableCodeObject& code : codes) {
        const MZRMachineReadableCodeObject transformed = transformedMetadataObjectForMetadataObject(code);
        // The count is checked first because pointFromArray reads indexes 0 to 3 without a check
        // of its own.
        if (transformed.corners().size() != 4 || transformed.stringValue().isEmpty())
            continue;
        const QList<QPointF>& corners = transformed.corners();
        const QPointF p0 = pointFromArray(corners, 0), p1 = pointFromArray(corners, 1), p2 = pointFromArray(corners, 2),
                      p3 = pointFromArray(corners, 3);
        if (!inside(p0) || !inside(p3) || !inside(p1) || !inside(p2))
            continue;
        // Stopping first lets the delegate find the view stopped. It also clears the restart
        // timer, so it has to come before the timer is started below.
        stop();
        // The untransformed code is passed on, since outlineCode maps it itself and keeps it for
        // later sizes.
        outlineCode(code, true);
        if (m_delegate)
            m_delegate->didReadCode(*this, code);
        if (!alive)
            return;
        // The loop goes on after this, so a second code of the same frame that also fits is
        // reported too, and the delay starts over.
        if (m_automaticallyRestartsScanning)
            m_restartTimer.start(kRestartDelay, [this] { start(); });
    }
}

void MZRScannerView::outlineCode(const MZRMachineReadableCodeObject& code, bool animated)
{
    const QList<QPointF> corners = transformedMetadataObjectForMetadataObject(code).corners();
    const QPointF p0 = pointFromArray(corners, 0), p1 = pointFromArray(corners, 1), p2 = pointFromArray(corners, 2),
                  p3 = pointFromArray(corners, 3);
    if (animated) {
        // An outline on its way keeps its code; the brackets turn green all the same.
        const bool gliding = m_codeHighlightView->hasCodeHighlightAnimation();
        // The corners run counterclockwise from the top left, while this call wants both top
        // points first, hence p0, p3, p1, p2. It starts an animation itself, so the check for a
        // running one has to come before it.
        m_codeHighlightView->setFoundMatchWithTopLeftPoint(p0, p3, p1, p2);
        if (gliding)
            return;
    } else {
        m_codeHighlightView->moveMatchToTopLeftPoint(p0, p3, p1, p2);
    }
    m_outlinedCode = code;
    // Remembering the size lets a layout pass at an unchanged size leave a running glide alone.
    m_outlinedSize = bounds().size();
}

void MZRScannerView::frameArrived(const VideoFrame& frame)
{
    // The frame is kept after stop(), so the last picture stays on screen under the outline.
    m_currentFrame = frame;
    update();
    if (m_scanning)
        m_reader.read(frame);
}

void MZRScannerView::layoutSubviews()
{
    View::layoutSubviews();
    // Set before the outline is placed again, because pointFromArray depends on this frame.
    m_codeHighlightView->setFrame(bounds());
    if (m_outlinedCode && m_outlinedSize != bounds().size())
        outlineCode(*m_outlinedCode, false);
}

void MZRScannerView::drawRect(QPainter& painter, const QRectF& rect)
{
    View::drawRect(painter, rect);
    if (!m_currentFrame.isValid())
        return;
    // Converted once per paint, never per frame: frames arrive faster than paints.
    const QImage picture = m_currentFrame.toImage();
    if (picture.isNull())
        return;
    painter.save();
    // The filled picture usually reaches past the bounds. The clip cuts it off, and save and
    // restore keep the clip from affecting later painting.
    painter.setClipRect(QRectF(QPointF(), bounds().size()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(aspectFillRect(QSizeF(picture.size())), picture);
    painter.restore();
}
