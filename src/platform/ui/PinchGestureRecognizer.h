#pragma once

#include "foundation/Clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace platform::ui {

class View;

// Two fingers moving apart or together: a touch screen's pinch (QPinchGesture) or, on
// the desktop, Ctrl with the mouse wheel, each notch scaling by kWheelStepFactor from
// the value at the begin. The wheel pinch ends kWheelIdleSeconds (platform clock) after
// its last notch. recognized() is emitted at the begin, at every change and at the end;
// it takes nothing from the other recognizers, so a drag goes on while pinching.
class PinchGestureRecognizer : public QObject {
    Q_OBJECT

public:
    enum class State { Possible, Began, Changed, Ended };

    static constexpr double kWheelStepFactor = 1.1;
    static constexpr double kWheelIdleSeconds = 0.3;

    // Watches the view's pinch and wheel events; the view owns the recognizer.
    explicit PinchGestureRecognizer(View* view);
    ~PinchGestureRecognizer() override;

    View* view() const { return m_view; }
    State state() const { return m_state; }
    // The fingers' distance relative to the start, times the base a handler may set
    // (usually at the begin) with setScale().
    double scale() const { return m_base * m_factor; }
    void setScale(double scale);
    int numberOfTouches() const { return m_touches; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // A pinch as the touch screen reports it: the distance of the fingers relative to
    // where they went down, and how many there are.
    void pinchBegan(int touches);
    void pinchChanged(double factorSinceBegin, int touches);
    void pinchEnded();

Q_SIGNALS:
    void recognized(platform::ui::PinchGestureRecognizer* recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wheelNotches(double notches);

    QPointer<View> m_view;
    State m_state = State::Possible;
    double m_base = 1.0;
    double m_factor = 1.0;
    int m_touches = 0;
    bool m_cancelsTouchesInView = true;
    Clock::TimerId m_wheelEnd = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::ui
