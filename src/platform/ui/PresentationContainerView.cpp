/*
 * Places a presented view over a backdrop and draws a popover's box and arrow behind it.
 * layoutSubviews() settles the anchor and the content's frame, which drawRect() then reads
 * together with the arrow side kept by the popover controller. The mouse handlers share
 * m_pressedOutside, so that a tap counts only when it both begins and ends outside the content.
 */
#include "ui/PresentationContainerView.h"

#include "ui/PopoverPresentationController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

namespace {

constexpr double kPopoverCornerRadius = 13;
constexpr double kArrowHalfWidth = 13;

} // namespace

PresentationContainerView::PresentationContainerView(View* content, const Color& backdrop)
    : m_content(content)
{
    setBackgroundColor(backdrop);
    addSubview(content);
}

void PresentationContainerView::setPlacement(std::function<QRectF(const QRectF&)> placement)
{
    m_placement = std::move(placement);
    setNeedsLayout();
}

void PresentationContainerView::layoutSubviews()
{
    if (m_popover)
        m_anchor = m_popover->anchorRectInView(this);
    if (m_placement)
        m_content->setFrame(m_placement(bounds()));
    // The box is painted by this view around the content's frame, so a new frame needs a repaint
    // here even if the container's own bounds are unchanged.
    update();
}

void PresentationContainerView::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_popover)
        return;
    const QRectF box = m_content->frame();
    QPainterPath path;
    path.addRoundedRect(box, kPopoverCornerRadius, kPopoverCornerRadius);
    const QPointF tip = m_anchor.center();
    const double length = PopoverPresentationController::kArrowLength;
    QPolygonF arrow;
    switch (m_popover->arrowDirection()) {
    case PopoverPresentationController::ArrowUp:
        // The base lies 1 inside the box so that the two shapes overlap. With the box's top at
        // 100, the base is at 101 and the tip at 87.
        arrow << QPointF(tip.x() - kArrowHalfWidth, box.top() + 1) << QPointF(tip.x(), box.top() - length)
              << QPointF(tip.x() + kArrowHalfWidth, box.top() + 1);
        break;
    case PopoverPresentationController::ArrowDown:
        arrow << QPointF(tip.x() - kArrowHalfWidth, box.bottom() - 1) << QPointF(tip.x(), box.bottom() + length)
              << QPointF(tip.x() + kArrowHalfWidth, box.bottom() - 1);
        break;
    case PopoverPresentationController::ArrowLeft:
        arrow << QPointF(box.left() + 1, tip.y() - kArrowHalfWidth) << QPointF(box.left() - length, tip.y())
              << QPointF(box.left() + 1, tip.y() + kArrowHalfWidth);
        break;
    case PopoverPresentationController::ArrowRight:
        arrow << QPointF(box.right() - 1, tip.y() - kArrowHalfWidth) << QPointF(box.right() + length, tip.y())
              << QPointF(box.right() - 1, tip.y() + kArrowHalfWidth);
        break;
    // With ArrowNone the polygon stays empty and only the rounded box is drawn.
    default:
        break;
    }
    if (!arrow.isEmpty())
        path.addPolygon(arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(QColor(248, 248, 248));
    // simplified() joins box and arrow into one outline; otherwise the border would run across the
    // arrow's base and the overlap would be left unfilled by the odd-even rule.
    painter.drawPath(path.simplified());
}

void PresentationContainerView::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no view of the content took arrive here.
    m_pressedOutside = !m_content->frame().contains(pointFromWidgetPosition(event->position()));
    event->accept();
}

void PresentationContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool outside = m_pressedOutside
                         && !m_content->frame().contains(pointFromWidgetPosition(event->position()));
    // Cleared before the handler is called, so the press is over whatever the handler does.
    m_pressedOutside = false;
    if (outside && m_tapOutside)
        m_tapOutside();
}

} // namespace platform::ui
