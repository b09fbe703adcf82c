/*
 * Starts the overlay fully transparent, for its presenter to fade in, and turns a press and a
 * release within its bounds into one tapped signal.
 */
#include "QVSemiModalOverlayView.h"

#include <QMouseEvent>

QVSemiModalOverlayView::QVSemiModalOverlayView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(platform::ui::Color::blackColor());
    setUserInteractionEnabled(true);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setAlpha(0);
}

void QVSemiModalOverlayView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void QVSemiModalOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Cleared before the bounds are tested, so a release outside also ends the press.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && bounds().contains(pointFromWidgetPosition(event->position())))
        Q_EMIT tapped();
}
