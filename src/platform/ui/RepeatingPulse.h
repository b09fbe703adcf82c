#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include "foundation/MainQueue.h"

namespace platform::ui {

class View;

// An endless, reversing pulse of a view, as a layer's repeating "transform.scale" and
// "opacity" animations: the frame grows about its centre to `scale` and the alpha falls
// to `opacity`, over `duration` seconds each way with ease-in-ease-out, on the platform
// clock. The frame and alpha the view had when the pulse was added are what it shows
// again once the pulse is removed; the pulse owns both while it runs.
class RepeatingPulse : public QObject {
    Q_OBJECT

public:
    // Adds the pulse to the view; a running one is replaced.
    static RepeatingPulse* add(View* view, double scale, double opacity, double duration);
    // Removes every pulse of the view: it shows its own frame and alpha again.
    static void removeAllAnimations(View* view);
    static RepeatingPulse* of(const View* view);

    double scale() const { return m_scale; }
    double opacity() const { return m_opacity; }
    double duration() const { return m_duration; }
    // 0 at the view's own values, 1 at the turn.
    double progress() const;

private:
    RepeatingPulse(View* view, double scale, double opacity, double duration);
    void tick();
    void restore();

    QPointer<View> m_view;
    double m_scale = 1;
    double m_opacity = 1;
    double m_duration = 1;
    double m_start = 0;
    QRectF m_baseFrame;
    double m_baseAlpha = 1;
    Timer m_timer;
};

} // namespace platform::ui
