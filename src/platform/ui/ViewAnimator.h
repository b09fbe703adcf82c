#pragma once

#include <QEasingCurve>
#include <QHash>
#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

namespace platform::ui {

class View;

// Runs the animations of View::animate on the platform clock: one track per view and
// property, ticked about sixty times a second (and exactly at every start and end, so
// a virtual clock lands on the final values). The view shows the value of the moment;
// the end values are reached only when a track runs to its end or is cut.
class ViewAnimator {
public:
    enum class Property { Alpha, Frame };

    static ViewAnimator& shared();

    // Records, between begin and commit, the properties the changes block sets.
    void beginCapture();
    void commitCapture(double duration, double delay, QEasingCurve curve, std::function<void(bool)> completion);
    // Called by the view's setters before a value changes. Outside a capture (and not
    // from a tick) a set cuts the running animation of that property.
    void propertyWillChange(View* view, Property property, bool direct);

    // Cuts the tracks of the view (and of its subviews when asked): each jumps to its
    // end value and its completion hears "not finished" on the main queue.
    void stopAnimations(View* view, bool subviewsToo);
    // A view that goes away: its tracks end without touching it.
    void forgetView(View* view);
    bool hasAnimations(const View* view) const;

private:
    struct Group;
    struct Track {
        View* view = nullptr;
        Property property = Property::Alpha;
        QRectF from; // alpha in from.x()
        QRectF to;
        double start = 0;
        double duration = 0;
        QEasingCurve curve;
        std::shared_ptr<Group> group;
    };
    struct Captured {
        View* view;
        Property property;
        QRectF from;
    };

    static QRectF valueOf(const View* view, Property property);
    void apply(View* view, Property property, const QRectF& value);
    void endTrack(qsizetype index, bool finished, bool applyEnd, QList<std::shared_ptr<Group>>& ended);
    void cutTrack(View* view, Property property);
    void finishGroups(const QList<std::shared_ptr<Group>>& groups, bool onMainQueue);
    void scheduleTick();
    void tick();

    QList<Track> m_tracks;
    int m_captureDepth = 0;
    QList<Captured> m_captured;
    QList<std::function<void(bool)>> m_nestedCompletions;
    bool m_applying = false;
    unsigned m_tickGeneration = 0;
    bool m_tickScheduled = false;
    double m_tickDue = 0;
};

} // namespace platform::ui
