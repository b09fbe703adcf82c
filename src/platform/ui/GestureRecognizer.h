#pragma once

#include "ui/View.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;

namespace platform::ui {

class GestureRecognizerDelegate;

// Watches the touches (mouse presses, drags and releases) that land in its view or in
// any of the view's descendants, without taking them from the view that handles them,
// and emits recognized() when its gesture happened. A press nobody else takes is
// taken by the view that carries recognizers, so a click on bare background still ends
// in a release.
class GestureRecognizer : public QObject {
    Q_OBJECT

public:
    explicit GestureRecognizer(QObject* parent = nullptr);
    ~GestureRecognizer() override;

    // Set by View::addGestureRecognizer().
    View* view() const { return m_view; }
    GestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    bool isEnabled() const { return m_enabled; }
    // Off: a touch in progress is dropped and no new one is taken.
    void setEnabled(bool enabled);

    // Where the current (or last) touch is, in the view's coordinates; nullptr: the
    // recognizer's view.
    QPointF locationInView(const View* view = nullptr) const;
    bool isTracking() const { return m_tracking; }

    // A mouse event that reached `receiver` (this recognizer's view or a descendant).
    // The same touch may arrive once per widget it passes on its way to the parents;
    // a repeat changes nothing.
    void handleMouseEvent(const QMouseEvent& event);
    // Where a release lands that ends a touch without lifting it: a scroll view that took
    // the finger over for scrolling lets the pressed control go with one.
    static QPointF cancelledTouchPosition() { return QPointF(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX); }

Q_SIGNALS:
    void recognized(platform::ui::GestureRecognizer* recognizer);

protected:
    // Points of the recognizer's view.
    virtual void touchBegan(const QPointF& /*start*/) {}
    virtual void touchMoved(const QPointF& start, const QPointF& current) = 0;
    virtual void touchEnded(const QPointF& start, const QPointF& end) = 0;
    // The touch ended without being lifted (a scroll view took it over): nothing is recognized.
    virtual void touchCancelled() {}
    // Emits recognized() at most once per touch.
    void recognize();
    // Emits recognized() for a touch that ended earlier, told where that touch was: a tap
    // held back for another recognizer is reported after the next touch has begun.
    void recognizeAt(const QPointF& globalPosition);
    QPointF currentGlobalPosition() const { return m_currentGlobal; }

private:
    friend class View;
    void attach(View* view) { m_view = view; }
    QPointF pointInView(const QPointF& globalPosition) const;

    QPointer<View> m_view;
    GestureRecognizerDelegate* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_recognizedThisTouch = false;
    QPointF m_startGlobal;
    QPointF m_currentGlobal;
};

} // namespace platform::ui
