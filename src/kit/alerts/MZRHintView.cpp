/*
 * Shows a short text in a box with an arrow beside an anchor view, then takes it away by itself.
 * showHint() places the hint in the anchor's superview, fades it in, holds it, fades it out, and
 * deletes it before running the completion. A container holds one hint at a time, and a request
 * made meanwhile is dropped.
 */
#include "MZRHintView.h"

#include "GVKTheming.h"

#include "foundation/Device.h"
#include "ui/Label.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr double kShownAlpha = 0.75;
constexpr double kFadeDuration = 0.5;
constexpr double kHold = 2.0;
// The strip that joins the arrow to the box under its rounded corners.
constexpr double kJoin = 2.0;

} // namespace

MZRHintView::MZRHintView() : m_width(platform::Device::isPad() ? 200.0 : 150.0)
{
    m_fillColor = gvk_colorWithName(QStringLiteral("CBg3"));
    setAlpha(kShownAlpha);
    setUserInteractionEnabled(false);
}

// Changes only the drawing and the box's place inside the view; the frame has to be set to match
// by the caller.
void MZRHintView::setArrowRight(bool arrowRight)
{
    m_arrowRight = arrowRight;
    update();
}

QRectF MZRHintView::boxRectInBounds() const
{
    // m_width covers box and arrow together, so the box gets what the arrow leaves. With the arrow
    // on the left the box starts one arrow length in.
    const double boxWidth = m_width - kArrowLength;
    return QRectF(bounds().left() + (m_arrowRight ? 0 : kArrowLength), bounds().top(), boxWidth, m_height);
}

// Moves the box from the hint's own coordinates to those of its superview, the ones arrowTip()
// uses too.
QRectF MZRHintView::boxFrame() const { return boxRectInBounds().translated(frame().topLeft() - bounds().topLeft()); }

QPointF MZRHintView::arrowTip() const
{
    const QRectF f = frame();
    return QPointF(m_arrowRight ? f.left() + m_width : f.left(), f.top() + m_height * 0.5);
}

void MZRHintView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF box = boxRectInBounds();
    QPainterPath path;
    path.addRoundedRect(box, 2.0, 2.0);
    QPolygonF arrow;
    const double mid = box.top() + m_height * 0.5;
    if (m_arrowRight) {
        const double edge = box.right();
        // The last two points lie 2 inside the box, as deep as its corner radius, so the arrow's
        // base covers the notches that the rounded corners leave.
        arrow << QPointF(edge, box.top()) << QPointF(edge + kArrowLength, mid) << QPointF(edge, box.bottom())
              << QPointF(edge - kJoin, box.bottom()) << QPointF(edge - kJoin, box.top());
    } else {
        const double edge = box.left();
        arrow << QPointF(edge + kJoin, box.top()) << QPointF(edge, box.top()) << QPointF(edge - kArrowLength, mid)
              << QPointF(edge, box.bottom()) << QPointF(edge + kJoin, box.bottom());
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    // United into one outline first: under the path's default odd-even rule, the overlap of two
    // separate shapes in one path would stay unfilled.
    painter.fillPath(path.united(arrowPath), m_fillColor.toQColor());
}

void MZRHintView::presentHintWithTitle(const QString& title, platform::ui::View* centeredVerticalToView,
                                       std::function<void(bool)> completion)
{
    showHint(new MZRHintView, title, centeredVerticalToView, std::move(completion));
}

void MZRHintView::showHint(MZRHintView* hint, const QString& title, platform::ui::View* anchor,
                           std::function<void(bool)> completion)
{
    platform::ui::View* container = anchor ? anchor->superview() : nullptr;
    bool occupied = false;
    if (container) {
        for (platform::ui::View* subview : container->subviews())
            occupied = occupied || qobject_cast<MZRHintView*>(subview);
    }
    // The hint has no parent yet, so it is deleted directly. The completion isn't called in this
    // case, and callers can't count on it to run.
    if (!container || occupied) {
        delete hint;
        return;
    }

    const QRectF anchorFrame = anchor->frame();
    const bool tablet = platform::Device::isPad();
    // For an anchor from x = 300 to 340, a phone hint 150 wide runs from 150 to 300 with its arrow
    // on the right; on the tablet it starts at 340 with its arrow on the left.
    hint->setArrowRight(!tablet);
    // The box sits beside the anchor and the arrow between them, its tip on the anchor's edge.
    const double left = tablet ? anchorFrame.right() : anchorFrame.left() - hint->m_width;
    hint->setFrame(QRectF(left, anchorFrame.top(), hint->m_width, hint->m_height));

    hint->setAlpha(0);
    auto* label = new platform::ui::Label;
    label->setText(title);
    setFontClass(*label, QStringLiteral("FTo"));
    label->setNumberOfLines(1);
    label->setLineBreakMode(platform::ui::Label::LineBreakMode::Clip);
    // The text's own size is used to centre the label; a text wider than the box sticks out
    // equally on both sides.
    const QSizeF size = label->sizeThatFits(QSizeF());
    const QRectF box = hint->boxRectInBounds();
    label->setFrame(QRectF(box.left() + (box.width() - size.width()) * 0.5, box.top() + (box.height() - size.height()) * 0.5,
                           size.width(), size.height()));
    hint->addSubview(label);
    hint->m_label = label;

    container->addSubview(hint);
    hint->show();

    // Each step follows the one before whether or not it reached its end, so a cut
    // animation neither leaves the hint up nor keeps the completion from running.
    QPointer<MZRHintView> shown(hint);
    platform::ui::View::animate(
        kFadeDuration, 0, [hint]() { hint->setAlpha(kShownAlpha); },
        [shown, completion = std::move(completion)](bool) mutable {
            const auto finish = [shown, completion = std::move(completion)](bool) {
                if (shown) {
                    // Leaving the container at once frees it for the next hint, which looks only
                    // at the subviews and not at pending deletions.
                    shown->removeFromSuperview();
                    shown->deleteLater();
                }
                if (completion)
                    completion(true);
            };
            // The hint can be destroyed along with its container during the fade-in; the
            // completion then runs straight away.
            if (!shown) {
                finish(false);
                return;
            }
            // The hold is this animation's delay: the fade-out starts about 2.5 seconds after the
            // hint appeared and ends at about 3.
            platform::ui::View::animate(kFadeDuration, kHold, [shown]() { shown->setAlpha(0); }, finish);
        });
}
