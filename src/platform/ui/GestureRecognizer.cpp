/*
 * Turns left-button mouse events into the touch hooks touchBegan(), touchMoved(), touchEnded() and
 * touchCancelled(). An accepted press starts tracking, and moves and releases count only while it
 * lasts. Positions are kept in global coordinates and mapped into the view when needed, so a view
 * that moves during a touch still gets points in its current coordinates.
 */
#include "ui/GestureRecognizer.h"

#include "ui/GestureRecognizerDelegate.h"
#include "ui/View.h"

#include <QMouseEvent>

#include <utility>

namespace platform::ui {

GestureRecognizer::GestureRecognizer(QObject* parent)
    : QObject(parent)
{
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Drops the touch under way: after enabling again, nothing is reported until the next press.
    if (!enabled)
        m_tracking = false;
}

QPointF GestureRecognizer::pointInView(const QPointF& globalPosition) const
{
    if (!m_view)
        return {};
    return m_view->pointFromWidgetPosition(m_view->mapFromGlobal(globalPosition));
}

QPointF GestureRecognizer::locationInView(const View* view) const
{
    const QPointF point = pointInView(m_currentGlobal);
    if (!view || !m_view || view == m_view)
        return point;
    return m_view->convertPointToView(point, view);
}

void GestureRecognizer::handleMouseEvent(const QMouseEvent& event)
{
    if (!m_enabled || !m_view)
        return;
    const QPointF global = event.globalPosition();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // While tracking, a second press at the starting point is taken as the same one and does
        // not restart the touch.
        if (event.button() != Qt::LeftButton || (m_tracking && global == m_startGlobal))
            return;
        m_currentGlobal = global;
        if (m_delegate && !m_delegate->shouldReceiveTouch(*this, pointInView(global))) {
            m_tracking = false;
            return;
        }
        m_tracking = true;
        m_recognizedThisTouch = false;
        m_startGlobal = global;
        touchBegan(pointInView(global));
        return;
    case QEvent::MouseMove:
        if (!m_tracking || global == m_currentGlobal)
            return;
        m_currentGlobal = global;
        touchMoved(pointInView(m_startGlobal), pointInView(global));
        return;
    case QEvent::MouseButtonRelease:
        if (!m_tracking)
            return;
        m_tracking = false;
        // Judged as a lift there, the far point read as a long swipe.
        if (global == cancelledTouchPosition()) {
            touchCancelled();
            return;
        }
        m_currentGlobal = global;
        touchEnded(pointInView(m_startGlobal), pointInView(global));
        return;
    default:
        return;
    }
}

void GestureRecognizer::recognize()
{
    // Signals at most once per touch; the next accepted press clears the flag.
    if (m_recognizedThisTouch)
        return;
    m_recognizedThisTouch = true;
    Q_EMIT recognized(this);
}

void GestureRecognizer::recognizeAt(const QPointF& globalPosition)
{
    // Lets locationInView() answer for the given position while the signal is handled, then puts
    // the old one back. A receiver may delete this recognizer, hence the guard before the member
    // is written.
    const QPointF current = std::exchange(m_currentGlobal, globalPosition);
    const QPointer<GestureRecognizer> alive(this);
    Q_EMIT recognized(this);
    if (alive)
        m_currentGlobal = current;
}

} // namespace platform::ui
