#include "MZRTurningImageView.h"

#include "foundation/Clock.h"
#include "foundation/MainQueue.h"

#include <QPainter>
#include <QPointer>
#include <QSet>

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
    TurningClock::shared().remove(this);
}

void MZRTurningImageView::startSpinning()
{
    if (m_spinning)
        return;
    m_spinning = true;
    TurningClock::shared().add(this);
}

void MZRTurningImageView::stopSpinning()
{
    if (!m_spinning)
        return;
    m_spinning = false;
    TurningClock::shared().remove(this);
    update();
}

double MZRTurningImageView::currentAngle() const
{
    if (!m_spinning)
        return 0;
    // Quarter turns by the clock's time; all spinning views share the phase.
    const double seconds = platform::nowSeconds();
    return std::fmod(seconds / kQuarterTurnSeconds * 90.0, 360.0);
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
    painter.translate(centre);
    painter.rotate(angle);
    painter.translate(-centre);
    platform::ui::ImageView::drawRect(painter, rect);
    painter.restore();
}
