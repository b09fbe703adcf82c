/*
 * Swings a view's frame and alpha between their starting values and a target. The pulse is a child
 * object of its view, and of() finds it again by object name. Its timer calls tick(), which
 * applies progress() to the captured base values; removeAllAnimations() stops the timer and puts
 * those values back.
 */
#include "ui/RepeatingPulse.h"

#include "ui/View.h"

#include <QEasingCurve>

#include <cmath>

namespace platform::ui {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
const char* const kPulseName = "mzr_repeatingPulse";
} // namespace

RepeatingPulse::RepeatingPulse(View* view, double scale, double opacity, double duration)
    : QObject(view)
    , m_view(view)
    , m_scale(scale)
    , m_opacity(opacity)
    , m_duration(duration > 0 ? duration : kFrameInterval)
    , m_start(nowSeconds())
    , m_baseFrame(view->frame())
    , m_baseAlpha(view->alpha())
{
    setObjectName(QString::fromLatin1(kPulseName));
    m_timer.start(kFrameInterval, [this] { tick(); }, true);
}

RepeatingPulse* RepeatingPulse::add(View* view, double scale, double opacity, double duration)
{
    if (!view)
        return nullptr;
    // The old pulse must restore the view first, or the new one would capture a half-scaled frame
    // as its base.
    removeAllAnimations(view);
    return new RepeatingPulse(view, scale, opacity, duration);
}

RepeatingPulse* RepeatingPulse::of(const View* view)
{
    return view ? view->findChild<RepeatingPulse*>(QString::fromLatin1(kPulseName), Qt::FindDirectChildrenOnly) : nullptr;
}

void RepeatingPulse::removeAllAnimations(View* view)
{
    while (RepeatingPulse* pulse = of(view)) {
        pulse->m_timer.stop();
        pulse->restore();
        pulse->setParent(nullptr);
        delete pulse;
    }
}

double RepeatingPulse::progress() const
{
    const double cycle = 2 * m_duration;
    const double t = std::fmod(std::max(0.0, nowSeconds() - m_start), cycle);
    // A triangle wave: with a duration of 2 the cycle is 4, and both t = 1 and t = 3 give 0.5.
    const double linear = t < m_duration ? t / m_duration : (cycle - t) / m_duration;
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(linear);
}

void RepeatingPulse::tick()
{
    if (!m_view)
        return;
    const double p = progress();
    const double factor = 1 + (m_scale - 1) * p;
    const QPointF centre = m_baseFrame.center();
    // Computed from the base frame, not the current one, so steps never add up. Scale 1.2 at p 0.5
    // makes a width of 100 into 110.
    const QSizeF size = m_baseFrame.size() * factor;
    m_view->setFrame(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
    m_view->setAlpha(m_baseAlpha + (m_opacity - m_baseAlpha) * p);
}

void RepeatingPulse::restore()
{
    if (!m_view)
        return;
    m_view->setFrame(m_baseFrame);
    m_view->setAlpha(m_baseAlpha);
}

} // namespace platform::ui
