/*
 * Plays taps, presses and drags into a widget tree. A point is turned into pixels of the given
 * view, the frontmost child under it is found, and positions are mapped to that widget through
 * global coordinates. tap() is pressAndRelease() with the same point twice; that function hands
 * events straight to widgets and climbs to the parents itself, while drag() sends its events
 * through QTest.
 */
#include "SyntheticTap.h"

#include "TestSupport.h"

#include "foundation/Device.h"

#include <QMouseEvent>
#include <QRectF>
#include <QTest>
#include <QVariant>
#include <QWidget>

namespace testsupport {

namespace {

// Views of the platform UI layer publish their bounds in points; their pixels
// follow from the device scale. Other widgets use pixels throughout.
std::optional<QRectF> pointBounds(const QWidget* view)
{
    const QVariant bounds = view->property("bounds");
    // A widget without this property answers an invalid QVariant, whose type differs, and so
    // counts as one that works in pixels.
    if (bounds.metaType() == QMetaType::fromType<QRectF>())
        return bounds.toRectF();
    return std::nullopt;
}

QPointF toPixels(const QWidget* view, const QPointF& point)
{
    // With bounds starting at (0, 100) and a scale of 2, the point (10, 130) becomes pixel (20,
    // 60).
    if (const auto bounds = pointBounds(view))
        return (point - bounds->topLeft()) * platform::Device::scale();
    return point;
}

QPointF centreOf(const QWidget* view)
{
    if (const auto bounds = pointBounds(view))
        return bounds->center();
    return QRectF(view->rect()).center();
}

QWidget* frontmostAt(QWidget* widget, const QPoint& position)
{
    const QObjectList& children = widget->children();
    // Qt keeps later children on top, so the search runs from the back of the list. The first hit
    // is final: siblings below it are not tried.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow() || !child->isVisibleTo(widget)
            || child->testAttribute(Qt::WA_TransparentForMouseEvents) || !child->geometry().contains(position))
            continue;
        return frontmostAt(child, position - child->pos());
    }
    return widget;
}

// Any two widgets of one window, whichever is the ancestor.
QPointF mapBetween(const QWidget* from, const QWidget* to, const QPointF& position)
{
    return to->mapFromGlobal(from->mapToGlobal(position));
}

// True when the widget handled the event and left it accepted. The call goes through QObject
// because QWidget declares event() protected.
bool deliver(QWidget* receiver, QEvent::Type type, QWidget* origin, const QPointF& pixel, Qt::MouseButtons buttons)
{
    const QPointF local = mapBetween(origin, receiver, pixel);
    QMouseEvent event(type, local, receiver->mapTo(receiver->window(), local), receiver->mapToGlobal(local),
                      Qt::LeftButton, buttons, Qt::NoModifier);
    // Straight to the widget: the propagation to parents is ours, so that we know
    // which widget took the press.
    const bool handled = static_cast<QObject*>(receiver)->event(&event);
    return handled && event.isAccepted();
}

} // namespace

void pressAndRelease(QWidget* view, QPointF pressPoint, QPointF releasePoint)
{
    if (!view)
        return;
    const QPointF pressPixel = toPixels(view, pressPoint);
    const QPointF releasePixel = toPixels(view, releasePoint);

    QWidget* start = view;
    // A view that lets mouse events through cannot take the press, so the search starts at its
    // nearest ancestor that can.
    while (start->testAttribute(Qt::WA_TransparentForMouseEvents) && start->parentWidget())
        start = start->parentWidget();
    const QPointF startPixel = mapBetween(view, start, pressPixel);

    QWidget* grabber = nullptr;
    for (QWidget* widget = frontmostAt(start, startPixel.toPoint()); widget; widget = widget->parentWidget()) {
        if (deliver(widget, QEvent::MouseButtonPress, view, pressPixel, Qt::LeftButton)) {
            grabber = widget;
            break;
        }
        if (widget->isWindow() || widget->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    if (!grabber)
        return;
    // A tap has equal points and sends no move. Move and release go to the grabber even when the
    // finger has left it.
    if (releasePixel != pressPixel)
        deliver(grabber, QEvent::MouseMove, view, releasePixel, Qt::LeftButton);
    deliver(grabber, QEvent::MouseButtonRelease, view, releasePixel, Qt::NoButton);
}

bool drag(QWidget* view, QPointF fromPoint, QPointF toPoint, const std::function<bool()>& beforeLifting)
{
    if (!view)
        return false;
    const QPointF fromPixel = toPixels(view, fromPoint);
    const QPointF toPixel = toPixels(view, toPoint);
    QWidget* target = frontmostAt(view, fromPixel.toPoint());
    // Mapped anew on each call, since scrolling may move the target within the view.
    const auto at = [&](const QPointF& pixel) { return mapBetween(view, target, pixel).toPoint(); };

    constexpr int kSteps = 10;
    QTest::mousePress(target, Qt::LeftButton, {}, at(fromPixel));
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(target, at(fromPixel + (toPixel - fromPixel) * step / kSteps));
    // The button is released below even when the condition was not met in time, so no press is
    // left hanging.
    const bool held = beforeLifting ? runUntil(beforeLifting) : true;
    QTest::mouseRelease(target, Qt::LeftButton, {}, at(toPixel));
    return held;
}

void tap(QWidget* view, std::optional<QPointF> pointInView)
{
    if (!view)
        return;
    const QPointF point = pointInView.value_or(centreOf(view));
    pressAndRelease(view, point, point);
}

} // namespace testsupport
