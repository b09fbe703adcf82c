/*
 * Moves the alpha and frame of views to new values over time. Between beginCapture() and
 * commitCapture(), the first direct change of each property is noted with its old value; the
 * commit reads the new value, puts the view back and adds a track between the two. Timed ticks
 * then write interpolated values through the view's setters until the tracks end. The tracks of
 * one outermost block share a Group, which holds the completion back until the last has ended.
 */
#include "ui/ViewAnimator.h"

#include "foundation/Clock.h"
#include "foundation/MainQueue.h"
#include "ui/View.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double kFrameInterval = 1.0 / 60;
// The clock counts milliseconds; a tick is never asked for sooner than that.
constexpr double kShortestStep = 0.001;

// Alpha travels in x with the other parts at zero, so one formula serves both properties: from 1
// to 0 at progress 0.25, x is 1 + (0 - 1) * 0.25 = 0.75.
QRectF mix(const QRectF& from, const QRectF& to, double progress)
{
    const auto lerp = [progress](double a, double b) { return a + (b - a) * progress; };
    return QRectF(lerp(from.x(), to.x()), lerp(from.y(), to.y()), lerp(from.width(), to.width()),
                  lerp(from.height(), to.height()));
}

} // namespace

struct ViewAnimator::Group {
    std::function<void(bool)> completion;
    int open = 0;
    bool finished = true;
};

ViewAnimator& ViewAnimator::shared()
{
    static ViewAnimator animator;
    return animator;
}

QRectF ViewAnimator::valueOf(const View* view, Property property)
{
    return property == Property::Alpha ? QRectF(view->alpha(), 0, 0, 0) : view->frame();
}

// While the flag is up, propertyWillChange() returns at once, so the animator's own writes neither
// cut a track nor get captured. The former value is put back rather than false, which keeps an
// outer apply() covered.
void ViewAnimator::apply(View* view, Property property, const QRectF& value)
{
    const bool wasApplying = m_applying;
    m_applying = true;
    if (property == Property::Alpha)
        view->setAlpha(value.x());
    else
        view->setFrame(value);
    m_applying = wasApplying;
}

void ViewAnimator::beginCapture() { ++m_captureDepth; }

// Must run before the value changes, since valueOf() reads the present one as the start. In a
// block, later sets keep the first start: alpha 1, then 0.5, then 0 animates from 1 to 0. Outside
// a block, or for an indirect change, the property's running track is cut.
void ViewAnimator::propertyWillChange(View* view, Property property, bool direct)
{
    if (m_applying)
        return;
    if (m_captureDepth > 0 && direct) {
        const bool known = std::any_of(m_captured.cbegin(), m_captured.cend(), [&](const Captured& c) {
            return c.view == view && c.property == property;
        });
        if (!known)
            m_captured.append({view, property, valueOf(view, property)});
        return;
    }
    cutTrack(view, property);
}

void ViewAnimator::commitCapture(double duration, double delay, QEasingCurve curve,
                                 std::function<void(bool)> completion)
{
    Q_ASSERT(m_captureDepth > 0);
    if (--m_captureDepth > 0) {
        // An animation block inside another joins the outer one, completion and all.
        if (completion)
            m_nestedCompletions.append(std::move(completion));
        return;
    }
    const QList<Captured> captured = std::exchange(m_captured, {});
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    if (!m_nestedCompletions.isEmpty()) {
        // Nested completions run after the outer one with its result; the inner duration, delay
        // and curve are not used.
        group->completion = [outer = std::move(group->completion),
                             nested = std::exchange(m_nestedCompletions, {})](bool finished) {
            if (outer)
                outer(finished);
            for (const auto& completion : nested)
                completion(finished);
        };
    }
    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    const double start = nowSeconds() + delay;

    for (const Captured& c : captured) {
        const QRectF to = valueOf(c.view, c.property);
        // Cutting sets no value, and the capture took the value of the moment, so the new track
        // carries on from where a running one had brought the view.
        cutTrack(c.view, c.property);
        if (to == c.from || (duration <= 0 && delay <= 0))
            continue;
        // The view goes back to its start now and stays there through the delay.
        apply(c.view, c.property, c.from);
        m_tracks.append({c.view, c.property, c.from, to, start, duration, curve, group});
        ++group->open;
    }
    if (group->open == 0) {
        // Nothing to move: the end is reached at once, told on the main queue.
        finishGroups({group}, true);
        return;
    }
    scheduleTick();
}

void ViewAnimator::cutTrack(View* view, Property property)
{
    QList<std::shared_ptr<Group>> ended;
    for (qsizetype i = m_tracks.size() - 1; i >= 0; --i) {
        if (m_tracks[i].view == view && m_tracks[i].property == property)
            endTrack(i, false, false, ended);
    }
    finishGroups(ended, true);
}

void ViewAnimator::stopAnimations(View* view, bool subviewsToo)
{
    QList<std::shared_ptr<Group>> ended;
    for (qsizetype i = m_tracks.size() - 1; i >= 0; --i) {
        View* owner = m_tracks[i].view;
        if (owner == view || (subviewsToo && owner->isDescendantOfView(view)))
            endTrack(i, false, true, ended);
    }
    finishGroups(ended, true);
}

// Sets no end value, unlike stopAnimations(), as the view is going away.
void ViewAnimator::forgetView(View* view)
{
    // A view deleted inside an animation block (a cell its reload dropped) is not moved.
    m_captured.removeIf([view](const Captured& c) { return c.view == view; });
    QList<std::shared_ptr<Group>> ended;
    for (qsizetype i = m_tracks.size() - 1; i >= 0; --i) {
        if (m_tracks[i].view == view)
            endTrack(i, false, false, ended);
    }
    finishGroups(ended, true);
}

bool ViewAnimator::hasAnimations(const View* view) const
{
    return std::any_of(m_tracks.cbegin(), m_tracks.cend(), [view](const Track& t) { return t.view == view; });
}

void ViewAnimator::endTrack(qsizetype index, bool finished, bool applyEnd, QList<std::shared_ptr<Group>>& ended)
{
    const Track track = m_tracks.takeAt(index);
    if (applyEnd)
        apply(track.view, track.property, track.to);
    // One cut track makes the whole group unfinished, even if the others reach their end.
    track.group->finished = track.group->finished && finished;
    if (--track.group->open == 0)
        ended.append(track.group);
}

void ViewAnimator::finishGroups(const QList<std::shared_ptr<Group>>& groups, bool onMainQueue)
{
    for (const std::shared_ptr<Group>& group : groups) {
        // Without an application object, completions meant for the main queue are dropped.
        if (!group->completion || (onMainQueue && !QCoreApplication::instance()))
            continue;
        auto completion = std::move(group->completion);
        const bool finished = group->finished;
        if (onMainQueue)
            dispatchMainAsync([completion = std::move(completion), finished] { completion(finished); });
        else
            completion(finished);
    }
}

// Ticks come a frame apart, or sooner when a track starts or ends before that: with 5 ms left, the
// next is asked for after 0.005 s instead of about 0.0167 s.
void ViewAnimator::scheduleTick()
{
    if (m_tracks.isEmpty())
        return;
    const double now = nowSeconds();
    double next = now + kFrameInterval;
    for (const Track& track : m_tracks) {
        const double end = track.start + track.duration;
        if (now < track.start)
            next = std::min(next, track.start);
        else if (now < end)
            next = std::min(next, end);
    }
    // A fresh tick replaces any pending one (which then does nothing): the clock may
    // have been swapped since that one was asked for.
    const unsigned generation = ++m_tickGeneration;
    dispatchMainAfter(std::max(kShortestStep, next - now), [this, generation] {
        if (generation == m_tickGeneration)
            tick();
    });
}

void ViewAnimator::tick()
{
    const double now = nowSeconds();
    QList<std::shared_ptr<Group>> ended;
    // Views may be changed by the values set; walk a snapshot by identity.
    for (qsizetype i = 0; i < m_tracks.size();) {
        const Track& track = m_tracks[i];
        if (now < track.start) {
            ++i;
            continue;
        }
        const double progress = track.duration > 0 ? (now - track.start) / track.duration : 1.0;
        if (progress >= 1.0) {
            // The entry is removed, so the index stays and now names the next track.
            endTrack(i, true, true, ended);
            continue;
        }
        apply(track.view, track.property, mix(track.from, track.to, track.curve.valueForProgress(progress)));
        ++i;
    }
    // Outside any caller's call: completions run right here, so a chained animation
    // starts on the same clock moment.
    finishGroups(ended, false);
    // Comes after the completions so that tracks they added are timed too; with none left, ticking
    // stops.
    scheduleTick();
}

} // namespace platform::ui
