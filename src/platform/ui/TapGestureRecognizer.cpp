/*
 * Counts taps and reports recognition when the required number has come in one sequence. Each
 * touch is judged at its release; a tap either arms a timer for the next one or completes the
 * sequence. If another recognizer must fail first, the finished tap goes through the main queue to
 * tellOrWait, which drops, holds or reports it. An unfinished sequence ends in fail(), whose
 * signal releases a tap held by a waiting recognizer.
 */
#include "ui/TapGestureRecognizer.h"

#include "foundation/MainQueue.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

namespace platform::ui {

TapGestureRecognizer::TapGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    *m_alive = false;
    cancelTimeout();
}

double TapGestureRecognizer::tapInterval()
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    return (hints ? hints->mouseDoubleClickInterval() : 400) / 1000.0;
}

void TapGestureRecognizer::requireGestureRecognizerToFail(TapGestureRecognizer* other)
{
    if (m_requiredToFail)
        disconnect(m_requiredToFail, nullptr, this, nullptr);
    m_requiredToFail = other;
    // A tap still held for the previous recognizer is dropped, not reported.
    m_waitingForOther = false;
    if (!other)
        return;
    connect(other, &TapGestureRecognizer::failed, this, [this] {
        if (!m_waitingForOther)
            return;
        m_waitingForOther = false;
        recognizeAt(m_tapGlobal);
    });
    connect(other, &GestureRecognizer::recognized, this, [this] {
        m_waitingForOther = false;
        m_otherRecognizedInTouch = m_touch;
    });
}

void TapGestureRecognizer::touchBegan(const QPointF& start)
{
    m_movedTooFar = false;
    // A tap far from the first of the sequence is another's: the sequence fails, which lets
    // a single tap waiting for it go, and this tap begins a sequence of its own.
    if (m_tapCount > 0 && QLineF(m_sequenceStart, start).length() > kMultiTapDistance)
        fail();
    if (m_tapCount == 0)
        m_sequenceStart = start;
    // The first touch gets number 1, so the initial 0 in m_otherRecognizedInTouch does not match
    // it.
    ++m_touch;
    // The next tap has started in time; it is judged when it ends.
    cancelTimeout();
}

void TapGestureRecognizer::touchMoved(const QPointF& start, const QPointF& current)
{
    // Stays set until the touch ends: moving back to the start does not make it a tap again.
    if (QLineF(start, current).length() > kAllowableMovement)
        m_movedTooFar = true;
}

void TapGestureRecognizer::touchEnded(const QPointF& start, const QPointF& end)
{
    const bool isTap = !m_movedTooFar && QLineF(start, end).length() <= kAllowableMovement;
    m_movedTooFar = false;
    if (isTap)
        tapped();
    else if (m_tapCount > 0)
        fail();
}

void TapGestureRecognizer::touchCancelled()
{
    m_movedTooFar = false;
    fail();
}

void TapGestureRecognizer::tapped()
{
    // With two taps required, the first raises the count to 1 and arms the timer; the second makes
    // it 2 and falls through to recognition.
    if (++m_tapCount < m_tapsRequired) {
        std::weak_ptr<bool> alive = m_alive;
        m_timeout = dispatchMainAfter(tapInterval(), [this, alive] {
            if (alive.expired())
                return;
            // This timer has already fired, so its id is cleared before fail() would try to cancel
            // it.
            m_timeout = 0;
            fail();
        });
        return;
    }
    m_tapCount = 0;
    if (!m_requiredToFail) {
        recognize();
        return;
    }
    m_tapGlobal = currentGlobalPosition();
    // Decided once every recognizer has seen this touch's release.
    std::weak_ptr<bool> alive = m_alive;
    // Copied now, because another touch may raise m_touch before the queued call runs.
    const unsigned touch = m_touch;
    dispatchMainAsync([this, alive, touch] {
        if (!alive.expired())
            tellOrWait(touch);
    });
}

// Example of a single tap waiting for a double tap: after touch 1 the other has counted one tap,
// so this one waits. If touch 2 completes the double tap, the wait is cleared and 2 is recorded,
// so the queued call for touch 2 returns at once. If the other times out instead, its failed
// signal reports the held tap.
void TapGestureRecognizer::tellOrWait(unsigned touch)
{
    if (m_otherRecognizedInTouch == touch)
        return;
    if (m_requiredToFail && m_requiredToFail->isAwaitingMoreTaps()) {
        m_waitingForOther = true;
        return;
    }
    recognizeAt(m_tapGlobal);
}

void TapGestureRecognizer::fail()
{
    cancelTimeout();
    if (m_tapCount == 0)
        return;
    // Reset before the signal, so listeners no longer find this recognizer awaiting taps.
    m_tapCount = 0;
    Q_EMIT failed(this);
}

void TapGestureRecognizer::cancelTimeout()
{
    if (m_timeout != 0)
        cancelDispatch(std::exchange(m_timeout, 0));
}

} // namespace platform::ui
