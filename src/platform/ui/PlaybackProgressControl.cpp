/*
 * Paints a round play/pause button with a progress ring and keeps it moving while playback runs.
 * setPlaying() starts a chain of timers: each firing clears m_timer, refresh() stores the
 * provider's time, and scheduleRefresh() books the next one. A nonzero m_timer means a timer is
 * pending, and both scheduling and stopping go by it. drawRect() works out its geometry afresh
 * from the bounds and the stored state.
 */
#include "ui/PlaybackProgressControl.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

bool draws(const Color& color) { return color.isValid() && color.alpha() > 0; }

} // namespace

PlaybackProgressControl::PlaybackProgressControl(const QRectF& frame) : View(frame) {}

PlaybackProgressControl::~PlaybackProgressControl() { stopRefreshing(); }

void PlaybackProgressControl::setDuration(double seconds)
{
    // Infinite, negative and not-a-number lengths all become 0, which progress() reads as an
    // unknown length and answers with an empty ring.
    m_duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    update();
}

void PlaybackProgressControl::setCurrentTime(double seconds)
{
    m_currentTime = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    update();
}

double PlaybackProgressControl::progress() const
{
    if (m_duration <= 0)
        return 0;
    // A time past the end still gives a full ring: 12 seconds of 10 is 1.2, held to 1.
    return std::clamp(m_currentTime / m_duration, 0.0, 1.0);
}

void PlaybackProgressControl::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    if (playing)
        scheduleRefresh();
    else
        stopRefreshing();
    update();
}

void PlaybackProgressControl::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void PlaybackProgressControl::setIconTintColor(const Color& color, bool highlighted)
{
    (highlighted ? m_iconTintHighlighted : m_iconTint) = color;
    update();
}

void PlaybackProgressControl::setBorderTintColor(const Color& color, bool highlighted)
{
    (highlighted ? m_borderTintHighlighted : m_borderTint) = color;
    update();
}

void PlaybackProgressControl::scheduleRefresh()
{
    // One timer at a time: a second would overwrite the id and the first could no longer be
    // cancelled.
    if (m_timer)
        return;
    QPointer<PlaybackProgressControl> guard(this);
    m_timer = Clock::current().schedule(kRefreshInterval, [guard] {
        if (!guard)
            return;
        // The fired timer's id must be cleared before refresh(), or scheduleRefresh() would take
        // it for a pending one and the chain would end after one step.
        guard->m_timer = 0;
        guard->refresh();
    });
}

void PlaybackProgressControl::stopRefreshing()
{
    if (!m_timer)
        return;
    Clock::current().cancel(m_timer);
    m_timer = 0;
}

void PlaybackProgressControl::refresh()
{
    if (!m_playing)
        return;
    // Without a provider the timer keeps running, so one set later is read at the next firing.
    if (m_dataProvider)
        setCurrentTime(m_dataProvider->currentTime());
    scheduleRefresh();
}

void PlaybackProgressControl::drawRect(QPainter& painter, const QRectF& rect)
{
    (void)rect;
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(bounds().width(), bounds().height());
    if (side <= 0)
        return;
    const QRectF square(bounds().center().x() - side / 2, bounds().center().y() - side / 2, side, side);
    // A pen straddles its path, so the ring's radius lies half a thickness inside. With side 44,
    // border 1 and ratio 0.25: outer is 21, thickness 5.25, ringRadius 18.375, and the ring covers
    // 15.75 to 21.
    const double outer = side / 2 - m_borderWidth;
    const double thickness = std::max(1.0, outer * m_trackRatio);
    const double ringRadius = outer - thickness / 2;
    const QPointF centre = square.center();

    if (draws(m_buttonTint)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_buttonTint.toQColor());
        painter.drawEllipse(centre, outer, outer);
    }
    const Color border = m_highlighted && m_borderTintHighlighted.isValid() ? m_borderTintHighlighted : m_borderTint;
    if (draws(border) && m_borderWidth > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border.toQColor(), m_borderWidth));
        const double r = side / 2 - m_borderWidth / 2;
        painter.drawEllipse(centre, r, r);
    }
    const QRectF ring(centre.x() - ringRadius, centre.y() - ringRadius, 2 * ringRadius, 2 * ringRadius);
    if (draws(m_trackTint)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_trackTint.toQColor(), thickness, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(ring);
    }
    const Color arc = isEnabled() ? m_progressTint : m_disabledProgressTint;
    // At progress 0.25 the span is -1440, a quarter turn ending at three o'clock.
    if (draws(arc) && progress() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(arc.toQColor(), thickness, Qt::SolidLine, Qt::FlatCap));
        // Clockwise from twelve o'clock; Qt counts sixteenths of a degree, counter-clockwise.
        painter.drawArc(ring, 90 * 16, -int(std::lround(progress() * 360 * 16)));
    }
    const Color icon = m_highlighted && m_iconTintHighlighted.isValid() ? m_iconTintHighlighted : m_iconTint;
    if (draws(icon)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(icon.toQColor());
        // Half the radius of the hole inside the ring, so the sign scales with the control and
        // stays clear of the ring.
        const double unit = (ringRadius - thickness / 2) * 0.5;
        if (m_playing) {
            // With unit 10 the bars are 6 wide, from -8 to -2 and from 2 to 8 about the centre.
            const double bar = unit * 0.6;
            painter.drawRect(QRectF(centre.x() - unit * 0.8, centre.y() - unit, bar, 2 * unit));
            painter.drawRect(QRectF(centre.x() + unit * 0.8 - bar, centre.y() - unit, bar, 2 * unit));
        } else {
            QPainterPath triangle;
            triangle.moveTo(centre.x() - unit * 0.7, centre.y() - unit);
            triangle.lineTo(centre.x() + unit, centre.y());
            triangle.lineTo(centre.x() - unit * 0.7, centre.y() + unit);
            triangle.closeSubpath();
            painter.drawPath(triangle);
        }
    }
}

} // namespace platform::ui
