#include "ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kSpokes = 12;
constexpr double kStep = 1.0 / kSpokes; // a full turn per second

} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : m_style(style)
{
    setUserInteractionEnabled(false);
    setStyle(style);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::setStyle(Style style)
{
    m_style = style;
    QRectF frame = this->frame();
    const QPointF centre = frame.center();
    frame.setSize(sizeThatFits(QSizeF()));
    frame.moveCenter(centre);
    setFrame(frame);
    update();
}

Color ActivityIndicatorView::color() const
{
    if (m_color.isValid())
        return m_color;
    return m_style == Style::Gray ? Color::grayColor() : Color::whiteColor();
}

void ActivityIndicatorView::setColor(const Color& color)
{
    m_color = color;
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    setHidden(false);
    if (m_animating)
        return;
    m_animating = true;
    // Only a spinner in sight ticks: one in a cell put back in its list's pool, or under a
    // window that is hidden, would otherwise wake the clock for the rest of the session.
    // A hierarchy never shown (drawn offscreen) ticks, as it hears of no showing.
    if (isVisible() || !window()->isVisible())
        startTicking();
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    m_timer.stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::startTicking()
{
    if (m_timer.isActive())
        return;
    m_timer.start(
        kStep,
        [this] {
            m_phase = (m_phase + 1) % kSpokes;
            update();
        },
        true);
}

void ActivityIndicatorView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    if (m_animating)
        startTicking();
}

void ActivityIndicatorView::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    m_timer.stop();
}

QSizeF ActivityIndicatorView::sizeThatFits(const QSizeF&) const
{
    return m_style == Style::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicatorView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF area = bounds();
    const double radius = std::min(area.width(), area.height()) / 2;
    if (radius <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.center());
    QColor base = color().toQColor();
    QPen pen;
    pen.setWidthF(radius * 0.18);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the phase is the brightest, the ones behind it fade out.
        const int behind = (m_phase - i + kSpokes) % kSpokes;
        QColor spoke = base;
        spoke.setAlphaF(base.alphaF() * (1.0 - 0.75 * behind / double(kSpokes - 1)));
        pen.setColor(spoke);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / kSpokes - 90);
        painter.drawLine(QPointF(radius * 0.5, 0), QPointF(radius * 0.9, 0));
        painter.restore();
    }
}

} // namespace platform::ui
