#pragma once

#include "ui/GestureRecognizer.h"

namespace platform::ui {

// A swipe: on a desktop, a drag with the mouse button held that goes further than
// kMinimumDistance points along the direction, more sideways than up or down for a
// left or right swipe. It is recognized while the drag moves, once per touch.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    enum Direction { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };

    static constexpr double kMinimumDistance = 30;

    explicit SwipeGestureRecognizer(QObject* parent = nullptr);

    // Right by default, as on the phone platform.
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }

protected:
    void touchMoved(const QPointF& start, const QPointF& current) override;
    void touchEnded(const QPointF& start, const QPointF& end) override;

private:
    bool matches(const QPointF& start, const QPointF& point) const;

    int m_direction = Right;
};

} // namespace platform::ui
