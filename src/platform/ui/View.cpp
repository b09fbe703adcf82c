#include "ui/View.h"

#include "foundation/Device.h"
#include "ui/AppearanceRegistry.h"
#include "ui/GestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewAnimator.h"
#include "ui/ViewHierarchyPainting.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace platform::ui {

struct ViewPainting {
    static void paintSubtree(View& view, QPainter& painter) { view.paintSubtree(painter); }
};

void paintViewHierarchy(View& view, QPainter& painter) { ViewPainting::paintSubtree(view, painter); }

namespace {

// A turn about the centre of a rect.
QTransform turnAbout(const QRectF& rect, double radians)
{
    QTransform turn;
    turn.translate(rect.center().x(), rect.center().y());
    turn.rotateRadians(radians);
    turn.translate(-rect.center().x(), -rect.center().y());
    return turn;
}

// Alpha and turn of a view: Qt takes one effect per widget, so one effect carries both.
// A turned view paints itself with its subviews straight through a turned painter: a
// picture of it first, then turned, cost three times the drawing of a whole grid cell.
class ViewEffect : public QGraphicsOpacityEffect {
public:
    explicit ViewEffect(View* view)
        : QGraphicsOpacityEffect(view)
        , m_view(view)
    {
    }

    void setRotation(double radians)
    {
        if (radians == m_rotation)
            return;
        m_rotation = radians;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return m_rotation == 0 ? rect : turnAbout(rect, m_rotation).mapRect(rect);
    }

protected:
    void draw(QPainter* painter) override
    {
        if (m_rotation == 0)
            return QGraphicsOpacityEffect::draw(painter);
        if (opacity() <= 0)
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter->setTransform(turnAbout(sourceBoundingRect(Qt::LogicalCoordinates), m_rotation), true);
        ViewPainting::paintSubtree(*m_view, *painter);
        painter->restore();
    }

private:
    View* m_view;
    double m_rotation = 0;
};

bool hasShownChildWidget(const QWidget& widget)
{
    for (const QObject* child : widget.children()) {
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        if (childWidget && !childWidget->isWindow() && !childWidget->isHidden())
            return true;
    }
    return false;
}

// Frames beyond what a widget can take are pinned to its limits; NaN is 0.
int roundToPixel(double value)
{
    // Every frame of every layout pass comes here: floor by truncation, no library call.
    const double shifted = value + 0.5;
    if (shifted > -QWIDGETSIZE_MAX && shifted < QWIDGETSIZE_MAX) {
        const int truncated = int(shifted);
        return shifted < truncated ? truncated - 1 : truncated;
    }
    return shifted > 0 ? QWIDGETSIZE_MAX : shifted < 0 ? -QWIDGETSIZE_MAX : 0;
}

// One axis of an autoresize: the origin and length after the superview's length
// went from oldSuper to newSuper.
std::pair<double, double> resizeAxis(double origin, double length, double oldSuper, double newSuper,
                                     bool flexibleStart, bool flexibleLength, bool flexibleEnd)
{
    const double delta = newSuper - oldSuper;
    const bool flexible[3] = {flexibleStart, flexibleLength, flexibleEnd};
    const double parts[3] = {origin, length, oldSuper - origin - length};
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            sum += std::max(0.0, parts[i]);
            ++count;
        }
    }
    if (count == 0 || delta == 0)
        return {origin, length};
    const auto share = [&](int i) {
        if (!flexible[i])
            return 0.0;
        return sum > 0 ? delta * std::max(0.0, parts[i]) / sum : delta / count;
    };
    return {origin + share(0), std::max(0.0, length + share(1))};
}

} // namespace

View::View(const QRectF& frame)
    : m_frame(frame)
{
    applyGeometry();
}

View::~View()
{
    ViewAnimator::shared().forgetView(this);
    // QWidget tells the listeners of `destroyed` and deletes the subviews only after this
    // destructor, when the object is no View any more, while guards to it still hold: a
    // listener or a subview reading a QPointer<View> to it would reach a View that is gone.
    // Both happen here, while it is one.
    Q_EMIT destroyed(this);
    disconnect(this, &QObject::destroyed, nullptr, nullptr);
    QList<QPointer<QWidget>> subwidgets;
    for (QWidget* subwidget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        subwidgets.append(subwidget);
    for (const QPointer<QWidget>& subwidget : subwidgets)
        delete subwidget.data();
}

// --- Geometry ------------------------------------------------------------------

QRect View::pixelRectForFrame(const QRectF& frame, const QPointF& superviewBoundsOrigin)
{
    const double scale = Device::scale();
    const double x = (frame.x() - superviewBoundsOrigin.x()) * scale;
    const double y = (frame.y() - superviewBoundsOrigin.y()) * scale;
    const int left = roundToPixel(x);
    const int top = roundToPixel(y);
    const int right = roundToPixel(x + frame.width() * scale);
    const int bottom = roundToPixel(y + frame.height() * scale);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QRectF View::autoresizedFrame(const QRectF& frame, AutoresizingMask mask, const QSizeF& oldSuperviewSize,
                              const QSizeF& newSuperviewSize)
{
    const auto [x, width] = resizeAxis(frame.x(), frame.width(), oldSuperviewSize.width(), newSuperviewSize.width(),
                                       mask & FlexibleLeftMargin, mask & FlexibleWidth, mask & FlexibleRightMargin);
    const auto [y, height] = resizeAxis(frame.y(), frame.height(), oldSuperviewSize.height(),
                                        newSuperviewSize.height(), mask & FlexibleTopMargin, mask & FlexibleHeight,
                                        mask & FlexibleBottomMargin);
    return QRectF(x, y, width, height);
}

void View::applyGeometry()
{
    const View* parent = superview();
    const QRect rect = pixelRectForFrame(m_frame, parent ? parent->m_boundsOrigin : QPointF());
    // A window's position is the window system's business; only its size is ours. Rows
    // filled and placed again mostly land where they were: Qt's own check of that costs
    // more than this one, and an unchanged size keeps its mask.
    if (isWindow()) {
        if (rect.size() == size())
            return;
        resize(rect.size());
    } else {
        if (rect == geometry())
            return;
        setGeometry(rect);
    }
    updateMask();
}

void View::setFrame(const QRectF& frame)
{
    // Frames set while autoresizing follow the frame that was set, not the animation.
    static int depth = 0;
    ++depth;
    ViewAnimator::shared().propertyWillChange(this, ViewAnimator::Property::Frame, depth == 1);
    const struct Leave {
        ~Leave() { --depth; }
    } leave;
    const QSizeF oldSize = m_frame.size();
    m_frame = frame;
    applyGeometry();
    if (oldSize != frame.size())
        boundsSizeChanged(oldSize);
}

void View::setBounds(const QRectF& bounds)
{
    if (bounds.topLeft() != m_boundsOrigin) {
        m_boundsOrigin = bounds.topLeft();
        for (View* subview : subviews())
            subview->applyGeometry();
        update();
    }
    if (bounds.size() != m_frame.size()) {
        QRectF frame(QPointF(), bounds.size());
        frame.moveCenter(m_frame.center());
        setFrame(frame);
    }
}

void View::setCenter(const QPointF& center)
{
    QRectF frame = m_frame;
    frame.moveCenter(center);
    setFrame(frame);
}

void View::boundsSizeChanged(const QSizeF& oldSize)
{
    if (m_autoresizesSubviews) {
        for (View* subview : subviews()) {
            if (subview->m_autoresizingMask != AutoresizingNone)
                subview->setFrame(autoresizedFrame(subview->m_frame, subview->m_autoresizingMask, oldSize,
                                                   m_frame.size()));
        }
    }
    setNeedsLayout();
    update();
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const View* parent = superview();
    if (pixelRectForFrame(m_frame, parent ? parent->m_boundsOrigin : QPointF()).size() == event->size())
        return;
    // Qt resized us (a window, a layout): the frame follows.
    const QSizeF oldSize = m_frame.size();
    m_frame.setSize(QSizeF(event->size()) / Device::scale());
    updateMask();
    boundsSizeChanged(oldSize);
}

void View::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isWindow())
        return;
    const View* parent = superview();
    const QPointF origin = parent ? parent->m_boundsOrigin : QPointF();
    if (pixelRectForFrame(m_frame, origin).topLeft() != event->pos())
        m_frame.moveTopLeft(QPointF(event->pos()) / Device::scale() + origin);
}

// --- Hierarchy -----------------------------------------------------------------

void View::addSubview(View* view)
{
    Q_ASSERT(view && view != this && !isDescendantOfView(view));
    if (!view || view == this || isDescendantOfView(view))
        return;
    if (view->superview() == this) {
        view->raise();
        return;
    }
    View* oldSuperview = view->superview();
    view->setParent(this);
    view->applyGeometry();
    view->QWidget::setVisible(!view->m_hidden);
    view->updateMouseTransparency();
    if (oldSuperview)
        oldSuperview->setNeedsLayout();
    view->movedToSuperview();
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::insertSubview(View* view, int index)
{
    addSubview(view);
    QList<View*> siblings = subviews();
    siblings.removeAll(view);
    if (index >= 0 && index < siblings.size())
        view->stackUnder(siblings.at(index));
}

void View::removeFromSuperview()
{
    if (!parentWidget())
        return;
    ViewAnimator::shared().stopAnimations(this, true);
    View* oldSuperview = superview();
    setParent(nullptr);
    if (oldSuperview)
        oldSuperview->setNeedsLayout();
    movedToSuperview();
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->superview() == this)
        view->raise();
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->superview() == this)
        view->lower();
}

namespace {

// A child that is a view of ours and not a window of its own.
View* asSubview(QObject* child)
{
    auto* view = qobject_cast<View*>(child);
    return view && !view->isWindow() ? view : nullptr;
}

} // namespace

QList<View*> View::subviews() const
{
    // Qt keeps children in stacking order, raise() and lower() included.
    QList<View*> views;
    for (QObject* child : children()) {
        if (View* view = asSubview(child))
            views.append(view);
    }
    return views;
}

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

void View::movedToSuperview()
{
    applyAppearanceToSubtree();
    notifyTintChanged();
    didMoveToSuperview();
}

// --- Layout --------------------------------------------------------------------

void View::layoutSubviews() {}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markAncestorsForLayout();
    scheduleLayoutPass();
}

void View::markAncestorsForLayout()
{
    for (View* ancestor = superview(); ancestor && !ancestor->m_subtreeNeedsLayout; ancestor = ancestor->superview())
        ancestor->m_subtreeNeedsLayout = true;
}

namespace {

// The views waiting for a layout pass, in the order they asked, and the application the
// one event that runs them was posted to.
struct ScheduledLayoutPasses {
    QList<QPointer<View>> views;
    QPointer<QCoreApplication> postedTo;
};

ScheduledLayoutPasses& scheduledLayoutPasses()
{
    static ScheduledLayoutPasses scheduled;
    return scheduled;
}

} // namespace

void View::scheduleLayoutPass()
{
    if (m_layoutPassScheduled)
        return;
    m_layoutPassScheduled = true;
    // One posted event runs the passes of all the views that asked meanwhile: an event
    // each woke the event loop once per view (a system call), and a screen being filled
    // has many views asking.
    ScheduledLayoutPasses& scheduled = scheduledLayoutPasses();
    scheduled.views.append(this);
    QCoreApplication* application = QCoreApplication::instance();
    if (scheduled.views.size() > 1 && scheduled.postedTo == application)
        return;
    scheduled.postedTo = application;
    QMetaObject::invokeMethod(
        application,
        [] {
            // Views asking during these passes wait for the next event.
            const QList<QPointer<View>> views = std::exchange(scheduledLayoutPasses().views, {});
            for (const QPointer<View>& view : views) {
                if (!view || !view->m_layoutPassScheduled)
                    continue;
                view->m_layoutPassScheduled = false;
                // From the root, so that superviews are laid out before their subviews
                // and however many views asked this turn, each is laid out once.
                view->rootView()->layoutIfNeeded();
            }
        },
        Qt::QueuedConnection);
}

View* View::rootView()
{
    View* root = this;
    while (View* parent = root->superview())
        root = parent;
    return root;
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    if (m_subtreeNeedsLayout) {
        m_subtreeNeedsLayout = false;
        // Guarded, as a subview's layout may delete its siblings; kept on the stack, as
        // every pass walks the marked path down the whole tree.
        QVarLengthArray<QPointer<View>, 16> guarded;
        for (QObject* child : children()) {
            if (View* view = asSubview(child))
                guarded.append(view);
        }
        for (const QPointer<View>& subview : guarded) {
            if (subview && subview->superview() == this)
                subview->layoutIfNeeded();
        }
    }
}

QSizeF View::sizeThatFits(const QSizeF&) const { return m_frame.size(); }

void View::sizeToFit() { setFrame(QRectF(m_frame.topLeft(), sizeThatFits(m_frame.size()))); }

// --- Look ----------------------------------------------------------------------

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    if (parentWidget())
        QWidget::setVisible(!hidden);
}

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    ViewAnimator::shared().propertyWillChange(this, ViewAnimator::Property::Alpha, true);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    updateGraphicsEffect();
    updateOpaquePainting();
    updateMouseTransparency();
}

void View::setRotation(double radians)
{
    if (!std::isfinite(radians) || radians == m_rotation)
        return;
    m_rotation = radians;
    updateGraphicsEffect();
    updateOpaquePainting();
}

QRectF View::transformedFrame() const { return turnAbout(m_frame, m_rotation).mapRect(m_frame); }

void View::updateGraphicsEffect()
{
    if (m_alpha >= 1.0 && m_rotation == 0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = dynamic_cast<ViewEffect*>(graphicsEffect());
    if (!effect) {
        effect = new ViewEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(m_alpha);
    effect->setRotation(m_rotation);
}

void View::setBackgroundColor(const Color& color)
{
    noteExplicitlySet(kBackgroundColorKey);
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    updateOpaquePainting();
    update();
}

void View::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    updateMask();
    updateOpaquePainting();
    update();
}

void View::updateOpaquePainting()
{
    // An opaque background fills the whole rect: Qt need not clear it first when it draws
    // the view as the root of a picture. Not so through an alpha or a turn (which may
    // leave the background out). A window keeps Qt's own background handling, and opaque
    // subviews are not taken out of their superview's paint region: a fill clipped to
    // what they leave costs more than the plain fill.
    const bool opaque = m_backgroundColor.isValid() && m_backgroundColor.alpha() >= 1 && m_cornerRadius <= 0
                        && m_alpha >= 1 && m_rotation == 0;
    const bool skipsClear = opaque && !isWindow();
    if (skipsClear != testAttribute(Qt::WA_NoSystemBackground))
        setAttribute(Qt::WA_NoSystemBackground, skipsClear);
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateMask();
}

void View::updateMask()
{
    if (!m_clipsToBounds || m_cornerRadius <= 0) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    const double radius = m_cornerRadius * Device::scale();
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(), QSizeF(size())), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void View::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

Color View::tintColor() const
{
    Color tint = Color::systemBlueColor();
    for (const View* view = this; view; view = view->superview()) {
        if (view->m_tintColor.isValid()) {
            tint = view->m_tintColor;
            break;
        }
    }
    if (tintAdjustmentMode() != TintAdjustmentMode::Dimmed)
        return tint;
    // The phone platform's dimmed tint: the colour's brightness as a grey.
    const QColor color = tint.toQColor();
    return Color::fromWhite(static_cast<float>(qGray(color.rgb())) / 255.0f, static_cast<float>(color.alphaF()));
}

View::TintAdjustmentMode View::tintAdjustmentMode() const
{
    for (const View* view = this; view; view = view->superview()) {
        if (view->m_tintAdjustmentMode != TintAdjustmentMode::Automatic)
            return view->m_tintAdjustmentMode;
    }
    return TintAdjustmentMode::Normal;
}

void View::setTintAdjustmentMode(TintAdjustmentMode mode)
{
    if (mode == m_tintAdjustmentMode)
        return;
    const TintAdjustmentMode before = tintAdjustmentMode();
    m_tintAdjustmentMode = mode;
    if (tintAdjustmentMode() != before)
        notifyTintAdjustmentChanged();
}

void View::notifyTintAdjustmentChanged()
{
    tintColorDidChange();
    for (View* subview : subviews()) {
        if (subview->m_tintAdjustmentMode == TintAdjustmentMode::Automatic)
            subview->notifyTintAdjustmentChanged();
    }
}

void View::setTintColor(const Color& color)
{
    noteExplicitlySet(kTintColorKey);
    if (color == m_tintColor)
        return;
    const Color before = tintColor();
    m_tintColor = color;
    if (tintColor() != before)
        notifyTintChanged();
}

void View::notifyTintChanged()
{
    tintColorDidChange();
    for (View* subview : subviews()) {
        if (!subview->m_tintColor.isValid())
            subview->notifyTintChanged();
    }
}

void View::paintEvent(QPaintEvent* event)
{
    // A plain view draws its background only: without one, a painter is set up for nothing.
    const bool background = m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0;
    if (!background && (!m_drawsOwnContent || typeid(*this) == typeid(View)))
        return;
    QPainter painter(this);
    paintContent(painter, event->rect().toRectF());
}

bool View::turnedBackgroundChangesNothing(const QPainter& painter) const
{
    // A turned rect is rasterized, and costly. Wholly on the opaque background of the same
    // colour of a plain superview (which draws nothing else), with no sibling painted
    // before it, it paints what is there already.
    const View* parent = superview();
    if (m_rotation == 0 || !parent || painter.opacity() < 1 || typeid(*parent) != typeid(View))
        return false;
    const Color& below = parent->m_backgroundColor;
    if (below != m_backgroundColor || !below.isValid() || below.alpha() < 1 || parent->m_cornerRadius > 0
        || !parent->bounds().contains(transformedFrame()))
        return false;
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden())
            return widget == this;
    }
    return false;
}

bool View::fillsBackground(const QPainter& painter) const
{
    return m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0 && !turnedBackgroundChangesNothing(painter);
}

bool View::paintsOpaqueBackground() const
{
    return m_backgroundColor.isValid() && m_backgroundColor.alpha() >= 1 && m_cornerRadius <= 0 && m_alpha >= 1
           && m_rotation == 0;
}

QRegion View::opaqueSubviewCover(int levels) const
{
    // Qt paints every visible child after its parent; a view painted by its superview's
    // painter (unshown, or turned) has each subview that is not hidden painted so.
    const bool shown = isVisible();
    QRegion cover;
    for (const QObject* child : children()) {
        const auto* view = qobject_cast<const View*>(child);
        if (!view || view->isWindow() || view->isHidden() || (shown && !view->isVisible()) || view->graphicsEffect()
            || !view->mask().isEmpty())
            continue;
        if (view->paintsOpaqueBackground())
            cover += view->geometry();
        else if (levels > 1 && !view->children().isEmpty())
            cover += view->opaqueSubviewCover(levels - 1).translated(view->pos());
    }
    return cover & rect();
}

void View::paintContent(QPainter& painter, const QRectF& dirty)
{
    if (fillsBackground(painter)) {
        if (m_cornerRadius > 0) {
            const double radius = m_cornerRadius * Device::scale();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_backgroundColor.toQColor());
            painter.drawRoundedRect(QRectF(rect()), radius, radius);
        } else {
            // Rows that fill their own background cover most of a list: what they cover is
            // painted over anyway (three levels reach a row in its cell).
            const QColor color = m_backgroundColor.toQColor();
            const QRegion cover = m_rotation == 0 && !children().isEmpty() ? opaqueSubviewCover(3) : QRegion();
            if (cover.isEmpty()) {
                painter.fillRect(rect(), color);
            } else {
                for (const QRect& part : QRegion(rect()) - cover)
                    painter.fillRect(part, color);
            }
        }
    }
    const double scale = Device::scale();
    painter.scale(scale, scale);
    painter.translate(-m_boundsOrigin);
    drawRect(painter, QRectF(pointFromWidgetPosition(dirty.topLeft()), dirty.size() / scale));
}

void View::paintSubtree(QPainter& painter)
{
    // As Qt paints widgets: back to front, each clipped to its rect and mask, but a
    // turned subview reaches out of its rect.
    if (typeid(*this) == typeid(View) && m_cornerRadius <= 0) {
        // A plain view draws nothing but its square background, which leaves the painter
        // as it was: rows of them are painted without a state of their own.
        if (fillsBackground(painter))
            painter.fillRect(rect(), m_backgroundColor.toQColor());
    } else {
        painter.save();
        paintContent(painter, QRectF(rect()));
        painter.restore();
    }
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        auto* view = qobject_cast<View*>(widget);
        // A subview that needs no clip, alpha or turn of its own is only moved to: the
        // painter is moved back after it, as its own painting leaves the state as it was.
        if (view && view->m_rotation == 0 && view->m_alpha == 1 && view->drawsWithinBounds()
            && !hasShownChildWidget(*view) && widget->mask().isEmpty()) {
            painter.translate(widget->pos());
            view->paintSubtree(painter);
            painter.translate(-widget->pos());
            continue;
        }
        painter.save();
        painter.translate(widget->pos());
        if (!view || view->m_rotation == 0) {
            if (!view || !view->drawsWithinBounds() || hasShownChildWidget(*view))
                painter.setClipRect(QRect(QPoint(), widget->size()), Qt::IntersectClip);
            if (!widget->mask().isEmpty())
                painter.setClipRegion(widget->mask(), Qt::IntersectClip);
        }
        if (view) {
            painter.setOpacity(painter.opacity() * view->m_alpha);
            if (view->m_rotation != 0)
                painter.setTransform(turnAbout(QRectF(QPointF(), QSizeF(widget->size())), view->m_rotation), true);
            view->paintSubtree(painter);
        } else {
            widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        painter.restore();
    }
}

void View::drawRect(QPainter&, const QRectF&) {}

// --- Animation -----------------------------------------------------------------

void View::animate(double duration, double delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion, AnimationCurve curve)
{
    static const QEasingCurve::Type types[] = {QEasingCurve::InOutQuad, QEasingCurve::InQuad, QEasingCurve::OutQuad,
                                               QEasingCurve::Linear};
    ViewAnimator& animator = ViewAnimator::shared();
    animator.beginCapture();
    if (changes)
        changes();
    animator.commitCapture(duration, delay, QEasingCurve(types[int(curve)]), std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    animate(duration, 0, changes, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double, double, const std::function<void()>& changes,
                             std::function<void(bool)> completion)
{
    animate(duration, delay, changes, std::move(completion), AnimationCurve::EaseOut);
}

void View::stopAnimations() { ViewAnimator::shared().stopAnimations(this, false); }

bool View::hasAnimations() const { return ViewAnimator::shared().hasAnimations(this); }

// --- Touches -------------------------------------------------------------------

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_userInteractionEnabled || m_alpha < 0.01);
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* subview : subviews()) {
        if (View* found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

View* View::hitTest(const QPointF& point)
{
    // Qt containers (stacked pages) hide views through QWidget; that counts as hidden too.
    const bool hidden = m_hidden || (parentWidget() && QWidget::isHidden());
    if (hidden || !m_userInteractionEnabled || m_alpha < 0.01 || !pointInside(point))
        return nullptr;
    const QList<View*> views = subviews();
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        View* subview = *it;
        if (View* hit = subview->hitTest(point - subview->m_frame.topLeft() + subview->m_boundsOrigin))
            return hit;
    }
    return this;
}

QPointF View::convertPointToRoot(QPointF point, const View** root) const
{
    const View* view = this;
    while (const View* parent = view->superview()) {
        point = point - view->m_boundsOrigin + view->m_frame.topLeft();
        view = parent;
    }
    *root = view;
    return point;
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const
{
    const View* root = nullptr;
    const QPointF inRoot = convertPointToRoot(point, &root);
    if (!view)
        return inRoot;
    const View* otherRoot = nullptr;
    const QPointF viewOrigin = view->convertPointToRoot(view->m_boundsOrigin, &otherRoot);
    if (root == otherRoot)
        return inRoot - viewOrigin + view->m_boundsOrigin;
    // Different hierarchies meet on the screen.
    const QPoint global = mapToGlobal(widgetPositionFromPoint(point)).toPoint();
    return view->pointFromWidgetPosition(view->mapFromGlobal(global));
}

QPointF View::convertPointFromView(const QPointF& point, const View* view) const
{
    if (view)
        return view->convertPointToView(point, this);
    const View* root = nullptr;
    const QPointF origin = convertPointToRoot(m_boundsOrigin, &root);
    return point - origin + m_boundsOrigin;
}

QPointF View::pointFromWidgetPosition(const QPointF& position) const
{
    return position / Device::scale() + m_boundsOrigin;
}

QPointF View::widgetPositionFromPoint(const QPointF& point) const
{
    return (point - m_boundsOrigin) * Device::scale();
}

// --- Appearance ----------------------------------------------------------------

void View::noteExplicitlySet(const QString& key)
{
    if (!m_applyingAppearance)
        m_explicitKeys.insert(key);
}

void View::applyAppearance()
{
    m_appearanceApplied = true;
    const AppearanceRegistry& registry = AppearanceRegistry::shared();
    if (registry.isEmpty())
        return;
    const QVariantMap settings = registry.settingsFor(*this);
    m_applyingAppearance = true;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (!m_explicitKeys.contains(it.key()))
            applyAppearanceValue(it.key(), it.value());
    }
    didApplyAppearance();
    m_applyingAppearance = false;
}

void View::applyAppearanceToSubtree()
{
    // The containers of every view below changed as well.
    applyAppearance();
    for (View* subview : subviews())
        subview->applyAppearanceToSubtree();
}

bool View::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == kBackgroundColorKey) {
        setBackgroundColor(Color::fromVariant(value));
        return true;
    }
    if (key == kTintColorKey) {
        setTintColor(Color::fromVariant(value));
        return true;
    }
    return false;
}

void View::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_appearanceApplied)
        applyAppearance();
    // The first frame is drawn laid out.
    rootView()->layoutIfNeeded();
}

// --- Associated values ---------------------------------------------------------

QVariant View::associatedValue(const QString& key) const
{
    std::lock_guard lock(m_associatedMutex);
    return m_associatedValues.value(key);
}

void View::setAssociatedValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(m_associatedMutex);
    if (value.isValid())
        m_associatedValues.insert(key, value);
    else
        m_associatedValues.remove(key);
}

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer || m_gestureRecognizers.contains(recognizer))
        return;
    if (recognizer->m_view)
        recognizer->m_view->removeGestureRecognizer(recognizer);
    recognizer->setParent(this);
    recognizer->attach(this);
    m_gestureRecognizers.append(recognizer);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer || !m_gestureRecognizers.removeOne(recognizer))
        return;
    recognizer->attach(nullptr);
    recognizer->setParent(nullptr);
}

QList<GestureRecognizer*> View::gestureRecognizers() const
{
    QList<GestureRecognizer*> recognizers;
    for (const QPointer<GestureRecognizer>& recognizer : m_gestureRecognizers) {
        if (recognizer)
            recognizers.append(recognizer);
    }
    return recognizers;
}

bool View::endEditing()
{
    // A text field keeps its own first-responder state besides the Qt focus.
    for (TextField* field : findChildren<TextField*>()) {
        if (field->isFirstResponder())
            return field->resignFirstResponder();
    }
    for (QWidget* focused : {QApplication::focusWidget(), window()->focusWidget()}) {
        if (focused && (focused == this || isAncestorOf(focused))) {
            focused->clearFocus();
            return true;
        }
    }
    return false;
}

namespace {

// The view a press reached first (the frontmost under the pointer), and that press, which
// then goes up to its ancestors while they ignore it.
QPointer<View>& firstPressedView()
{
    static QPointer<View> view;
    return view;
}

const QEvent*& lastPress()
{
    static const QEvent* event = nullptr;
    return event;
}

} // namespace

bool View::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ParentChange)
        updateOpaquePainting();
    if (type == QEvent::MouseButtonPress) {
        View* first = firstPressedView();
        if (lastPress() != event || !first || !isAncestorOf(first)) {
            firstPressedView() = this;
            lastPress() = event;
        }
    } else if (type == QEvent::MouseButtonDblClick) {
        // A double click's first click may have opened a screen or closed an alert, and
        // nothing animates here: the second press lands on what is under the pointer now,
        // which was never pressed. Only the pressed view, its parts or its ancestors take it.
        View* first = firstPressedView();
        if (!first || (first != this && !isAncestorOf(first) && !first->isAncestorOf(this))) {
            event->accept();
            return true;
        }
    }
    // The second press of a quick double click comes as a double click: a press too.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool mouse = press || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouse)
        return QWidget::event(event);

    // Collected first: a recognizer's signal may change the hierarchy.
    QList<QPointer<GestureRecognizer>> recognizers;
    for (View* view = this; view; view = view->superview())
        recognizers += view->m_gestureRecognizers;
    const auto& mouseEvent = *static_cast<QMouseEvent*>(event);
    for (const QPointer<GestureRecognizer>& recognizer : recognizers) {
        if (recognizer)
            recognizer->handleMouseEvent(mouseEvent);
    }
    const bool handled = QWidget::event(event);
    if (press && !event->isAccepted()) {
        for (const QPointer<GestureRecognizer>& recognizer : m_gestureRecognizers) {
            if (recognizer && recognizer->isTracking()) {
                // Keeps the release coming to this view.
                event->accept();
                return true;
            }
        }
    }
    return handled;
}

} // namespace platform::ui
