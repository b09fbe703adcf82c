/*
 * Runs the pulse as two chained frame animations, the shrinking one started when the growing one
 * completes. The resting frame and the number of the latest pulse are stored on the view itself,
 * so overlapping calls share them.
 */
#include "MZRAnimations.h"

#include "ui/View.h"

#include <QPointer>

using platform::ui::View;

namespace {

const QString kRestingFrameKey = QStringLiteral("mzr_pulseRestingFrame");
const QString kPulseKey = QStringLiteral("mzr_pulse");
constexpr double kScale = 1.3;
constexpr double kHalfDuration = 0.25;

} // namespace

void mzr_animationPulse(View& view)
{
    if (View* superview = view.superview())
        superview->bringSubviewToFront(&view);
    // While a pulse runs, view.frame() may be an enlarged frame; taking that as the resting frame
    // would make the view bigger with every quick repeat.
    const QVariant stored = view.associatedValue(kRestingFrameKey);
    const QRectF rest = stored.isValid() ? stored.toRectF() : view.frame();
    view.setAssociatedValue(kRestingFrameKey, rest);
    // Only the latest pulse of the view may forget the resting frame.
    static qulonglong pulses = 0;
    const qulonglong pulse = ++pulses;
    view.setAssociatedValue(kPulseKey, pulse);
    const auto forget = [pulse](View* v) {
        if (v->associatedValue(kPulseKey).toULongLong() == pulse) {
            v->setAssociatedValue(kRestingFrameKey, QVariant());
            v->setAssociatedValue(kPulseKey, QVariant());
        }
    };

    // A 100 by 40 frame at the origin grows to 130 by 52 at (-15, -6), keeping its centre at (50,
    // 20).
    QRectF grown(QPointF(), rest.size() * kScale);
    grown.moveCenter(rest.center());
    // The view may be destroyed before a completion runs.
    QPointer<View> guarded(&view);
    View::animate(
        kHalfDuration, 0, [guarded, grown] { guarded->setFrame(grown); },
        [guarded, rest, forget](bool finished) {
            if (!guarded)
                return;
            if (!finished) {
                // Whatever cut the pulse owns the frame now.
                forget(guarded);
                return;
            }
            View::animate(
                kHalfDuration, 0, [guarded, rest] { guarded->setFrame(rest); },
                [guarded, forget](bool) {
                    if (guarded)
                        forget(guarded);
                },
                View::AnimationCurve::Linear);
        },
        View::AnimationCurve::Linear);
}
