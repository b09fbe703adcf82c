#pragma once

#include "ui/GestureRecognizer.h"

namespace platform::ui {

// A single tap: a click whose release lies within kAllowableMovement points of its press.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double kAllowableMovement = 10;

    explicit TapGestureRecognizer(QObject* parent = nullptr);

protected:
    void touchBegan(const QPointF& start) override;
    void touchMoved(const QPointF& start, const QPointF& current) override;
    void touchEnded(const QPointF& start, const QPointF& end) override;

private:
    bool m_movedTooFar = false;
};

} // namespace platform::ui
