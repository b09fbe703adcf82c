/*
 * Turns touch pinches and Ctrl with the wheel into one sequence of begin, change and end, emitting
 * recognized() at each step. eventFilter() sorts the events; the wheel, which has no end of its
 * own, gets one from a timer restarted by each notch.
 */
#include "ui/PinchGestureRecognizer.h"

#include "foundation/MainQueue.h"
#include "ui/View.h"

#include <QGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

namespace platform::ui {

PinchGestureRecognizer::PinchGestureRecognizer(View* view)
    : QObject(view)
    , m_view(view)
{
    if (!view)
        return;
    view->setAttribute(Qt::WA_AcceptTouchEvents);
    view->grabGesture(Qt::PinchGesture);
    view->installEventFilter(this);
}

PinchGestureRecognizer::~PinchGestureRecognizer()
{
    *m_alive = false;
    // The waiting end would call into this object.
    if (m_wheelEnd != 0)
        cancelDispatch(m_wheelEnd);
}

void PinchGestureRecognizer::setScale(double scale)
{
    // Solves base times factor for the wanted scale: at factor 1.5, setScale(3) makes the base 2,
    // and factor 2 then reads as 4.
    m_base = m_factor != 0 ? scale / m_factor : scale;
}

void PinchGestureRecognizer::pinchBegan(int touches)
{
    m_base = 1.0;
    m_factor = 1.0;
    m_touches = touches;
    m_state = State::Began;
    Q_EMIT recognized(this);
}

void PinchGestureRecognizer::pinchChanged(double factorSinceBegin, int touches)
{
    if (m_state != State::Began && m_state != State::Changed)
        return;
    m_factor = factorSinceBegin;
    m_touches = touches;
    m_state = State::Changed;
    Q_EMIT recognized(this);
}

void PinchGestureRecognizer::pinchEnded()
{
    if (m_state != State::Began && m_state != State::Changed)
        return;
    // Ended is seen only by handlers running during the signal; afterwards a new pinch can begin.
    m_state = State::Ended;
    Q_EMIT recognized(this);
    m_state = State::Possible;
}

void PinchGestureRecognizer::wheelNotches(double notches)
{
    if (m_state != State::Began && m_state != State::Changed)
        pinchBegan(2);
    // Notches multiply: two give 1.21, and one back returns to 1.1.
    pinchChanged(m_factor * std::pow(kWheelStepFactor, notches), 2);
    if (m_wheelEnd != 0)
        cancelDispatch(m_wheelEnd);
    std::weak_ptr<bool> alive = m_alive;
    m_wheelEnd = dispatchMainAfter(kWheelIdleSeconds, [this, alive] {
        if (alive.expired())
            return;
        // Cleared first, so that this timer, already fired, is not cancelled later.
        m_wheelEnd = 0;
        pinchEnded();
    });
}

bool PinchGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: other events come while the view is torn down (a child leaving it),
    // when it is no View any more and the guard must not be read as one.
    if (event->type() != QEvent::Wheel && event->type() != QEvent::Gesture)
        return false;
    if (watched != m_view)
        return false;
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A plain wheel passes on to the view, which may scroll.
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // Qt reports 120 per notch; finer wheels give fractions, which the power handles.
        const double notches = wheel->angleDelta().y() / 120.0;
        if (notches != 0)
            wheelNotches(notches);
        wheel->accept();
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto* gestureEvent = static_cast<QGestureEvent*>(event);
        auto* pinch = static_cast<QPinchGesture*>(gestureEvent->gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        switch (pinch->state()) {
        case Qt::GestureStarted:
            pinchBegan(2);
            break;
        case Qt::GestureUpdated:
            // The total factor counts from the gesture's start, as pinchChanged() expects, not
            // from the last update.
            pinchChanged(pinch->totalScaleFactor(), 2);
            break;
        case Qt::GestureFinished:
        // A cancelled pinch also ends, or the state would stay at Changed.
        case Qt::GestureCanceled:
            pinchEnded();
            break;
        default:
            break;
        }
        gestureEvent->accept(pinch);
        return true;
    }
    return false;
}

} // namespace platform::ui
