/*
 * Paints an image turned about its centre, either spinning without end or by single timed steps.
 * The angle is worked out from the platform clock at each paint in currentAngle(), so the timers
 * only ask for repaints and a late tick does not slow the motion. Spinning views share one clock
 * object and one phase; a step belongs to its view. A step ends through finishStep() or cutStep(),
 * and both clear it before its completion is heard.
 */
#include "MZRTurningImageView.h"

#include "foundation/Clock.h"
#include "foundation/MainQueue.h"

#include <QPainter>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The one animation clock: it ticks while any view spins and repaints them all.
class TurningClock {
public:
    static TurningClock& shared()
    {
        static TurningClock clock;
        return clock;
    }
    // Adding a view twice is harmless, since the set holds it once: startSpinning() and
    // showEvent() can both add the same one.
    void add(MZRTurningImageView* view)
    {
        m_views.insert(view);
        if (!m_timer.isActive())
            m_timer.start(1.0 / 30.0, [this] { tick(); }, true);
    }
    void remove(MZRTurningImageView* view)
    {
        m_views.remove(view);
        if (m_views.isEmpty())
            m_timer.stop();
    }

private:
    void tick()
    {
        for (MZRTurningImageView* view : std::as_const(m_views))
            view->update();
    }
    QSet<MZRTurningImageView*> m_views;
    platform::Timer m_timer;
};

} // namespace

MZRTurningImageView::MZRTurningImageView(const platform::ui::Image& image) : platform::ui::ImageView(image) {}

MZRTurningImageView::~MZRTurningImageView()
{
    // The clock holds plain pointers, so the view has to leave it before it is gone. A step cut
    // here reports false later from the main queue, when this view no longer exists; its
    // completion must not count on the view.
    TurningClock::shared().remove(this);
    cutStep();
}

void MZRTurningImageView::startSpinning()
{
    if (m_spinning)
        return;
    m_spinning = true;
    // Only a view on screen wakes the clock: a row put back in its list's pool hidden,
    // still checking, would otherwise keep it ticking for the rest of the session.
    if (isVisible())
        TurningClock::shared().add(this);
}

void MZRTurningImageView::showEvent(QShowEvent* event)
{
    platform::ui::ImageView::showEvent(event);
    if (m_spinning)
        TurningClock::shared().add(this);
}

void MZRTurningImageView::hideEvent(QHideEvent* event)
{
    platform::ui::ImageView::hideEvent(event);
    TurningClock::shared().remove(this);
}

void MZRTurningImageView::stopSpinning()
{
    if (!m_spinning)
        return;
    m_spinning = false;
    TurningClock::shared().remove(this);
    update();
}

void MZRTurningImageView::turnBy(double degrees, double seconds, std::function<void(bool finished)> completion)
{
    // Read before cutStep() clears the step. A step from 0 to 90 cut halfway gives 45 here, so a
    // new quarter turn runs from 45 to 135 without a jump.
    const double from = currentAngle();
    cutStep();
    m_step = Step{from, from + degrees, platform::nowSeconds(), std::max(0.0, seconds), std::move(completion)};
    m_frameTimer.start(1.0 / 60.0, [this] { update(); }, true);
    m_endTimer.start(m_step->seconds, [this] { finishStep(); });
}

void MZRTurningImageView::removeAllAnimations()
{
    cutStep();
    // After cutStep(), which leaves the old step's target angle here.
    m_restingAngle = 0;
    update();
}

void MZRTurningImageView::cutStep()
{
    if (!m_step)
        return;
    m_restingAngle = m_step->toAngle;
    auto completion = std::move(m_step->completion);
    m_step.reset();
    m_frameTimer.stop();
    m_endTimer.stop();
    // Queued, so that a completion which starts another step cannot run in the middle of turnBy().
    if (completion)
        platform::dispatchMainAsync([completion] { completion(false); });
}

void MZRTurningImageView::finishStep()
{
    if (!m_step)
        return;
    // Kept below a full turn: a step from 270 to 360 rests at 0, which drawRect() paints without
    // rotating.
    m_restingAngle = std::fmod(m_step->toAngle, 360.0);
    auto completion = std::move(m_step->completion);
    m_step.reset();
    m_frameTimer.stop();
    update();
    // Last, with the step already cleared, so the completion can call turnBy() to chain the next
    // step from the resting angle.
    if (completion)
        completion(true);
}

double MZRTurningImageView::currentAngle() const
{
    if (m_spinning) {
        // Quarter turns by the clock's time; all spinning views share the phase.
        const double seconds = platform::nowSeconds();
        // At 10.3 seconds this is 20.6 quarter turns, 1854 degrees, painted as 54.
        return std::fmod(seconds / kQuarterTurnSeconds * 90.0, 360.0);
    }
    if (m_step) {
        // A step of no length counts as run out, which also avoids dividing by zero.
        const double progress = m_step->seconds > 0
                                    ? std::clamp((platform::nowSeconds() - m_step->startSeconds) / m_step->seconds, 0.0, 1.0)
                                    : 1.0;
        return std::fmod(m_step->fromAngle + (m_step->toAngle - m_step->fromAngle) * progress, 360.0);
    }
    return m_restingAngle;
}

void MZRTurningImageView::drawRect(QPainter& painter, const QRectF& rect)
{
    const double angle = currentAngle();
    if (angle == 0) {
        platform::ui::ImageView::drawRect(painter, rect);
        return;
    }
    painter.save();
    const QPointF centre = bounds().center();
    // The painter rotates about its origin, so the centre is moved there and back again.
    painter.translate(centre);
    painter.rotate(angle);
    painter.translate(-centre);
    platform::ui::ImageView::drawRect(painter, rect);
    painter.restore();
}
