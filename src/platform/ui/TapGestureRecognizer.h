#pragma once

#include "foundation/Clock.h"
#include "ui/GestureRecognizer.h"

#include <QPointer>

namespace platform::ui {

// A tap: a click whose release lies within kAllowableMovement points of its press. With
// more taps required, each next tap must start within the system's double-click
// interval (on the platform clock) after the last; when it does not, the recognizer
// fails.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double kAllowableMovement = 10;
    // How far from the first tap of a multi-tap the next may begin and still count.
    static constexpr double kMultiTapDistance = 45;

    explicit TapGestureRecognizer(QObject* parent = nullptr);
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = qMax(1, taps); }

    // This recognizer's tap is told only once `other` has failed, and not at all when
    // `other` recognizes with the same touches (a single tap waiting for a double tap).
    // An `other` that is not counting taps when this one recognizes counts as failed.
    void requireGestureRecognizerToFail(TapGestureRecognizer* other);
    // Taps have been counted and the next one is awaited.
    bool isAwaitingMoreTaps() const { return m_tapCount > 0; }
    // Seconds a multi-tap waits for its next tap: QStyleHints' double-click interval.
    static double tapInterval();

Q_SIGNALS:
    void failed(platform::ui::TapGestureRecognizer* recognizer);

protected:
    void touchBegan(const QPointF& start) override;
    void touchMoved(const QPointF& start, const QPointF& current) override;
    void touchEnded(const QPointF& start, const QPointF& end) override;
    void touchCancelled() override;

private:
    void tapped();
    void fail();
    void tellOrWait(unsigned touch);
    void cancelTimeout();

    int m_tapsRequired = 1;
    int m_tapCount = 0;
    bool m_movedTooFar = false;
    QPointF m_sequenceStart;
    // Where the tap that completed the taps required was lifted (global): told there when
    // it is told later.
    QPointF m_tapGlobal;
    Clock::TimerId m_timeout = 0;
    QPointer<TapGestureRecognizer> m_requiredToFail;
    // Touches are numbered so that the other recognizer's success drops this touch's tap.
    unsigned m_touch = 0;
    unsigned m_otherRecognizedInTouch = 0;
    bool m_waitingForOther = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::ui
