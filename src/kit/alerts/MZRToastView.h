#pragma once

#include "foundation/Error.h"
#include "ui/View.h"

#include <QPointF>
#include <QPointer>
#include <QString>

namespace platform::ui {
class Label;
}

// A short message that fades in over the middle of the current screen, stays a few
// seconds and fades out, without taking touches. While a toast is on a view, further
// toasts for the same view wait and follow one by one, in the order they came; none is
// lost. Main thread only.
class MZRToastView : public platform::ui::View {
    Q_OBJECT

public:
    // Fade-in, standard hold and fade-out.
    static constexpr double defaultDuration() { return 3.0; }
    static inline const QString kMZRToastSwipeHintCount = QStringLiteral("kMZRToastSwipeHintCount");

    static void presentToastWithTitle(const QString& title);
    static void presentAlertToastWithTitle(const QString& title);
    // `duration` is the hold between fade-in and fade-out.
    static void presentToastWithTitle(const QString& title, double duration);
    // A null view means the current screen (see showToast).
    static void presentToastWithTitle(const QString& title, double duration, QPointF offset, platform::ui::View* onView,
                                      bool asAlert);
    // The toast takes the content view; it keeps the view's size at this moment.
    static void presentToastWithCustomView(platform::ui::View* view, double duration, QPointF offset,
                                           platform::ui::View* onView);
    static void presentGenericOfflineToast();
    // A failed load: the offline toast when no answer came, else "Dienst nicht erreichbar".
    static void presentLoadFailureToastForError(const platform::Error& error);
    // The "toast_swipe" image, shown on the first three calls of the app's life.
    static void presentSwipeHintToastOnView(platform::ui::View* view);
    // Puts the toast on its target (its targetView, else the screen the root presents,
    // else the root's own) and runs its fade, or, while another toast is on the target,
    // after that one; false when there is no target (the toast is deleted).
    static bool showToast(MZRToastView* toast, double duration, QPointF offset);
    // Centred, word-wrapped text at most 240 points wide, in the font class "FTo" or
    // (an alert) "FToWa"; sized to its text at origin 0.
    static platform::ui::Label* labelWithTitle(const QString& title, bool asAlert);

    explicit MZRToastView(platform::ui::View* contentView);

    platform::ui::View* contentView() const { return m_contentView; }
    platform::ui::View* targetView() const { return m_targetView.data(); }
    void setTargetView(platform::ui::View* view) { m_targetView = view; }
    // The text of a text toast; empty for a custom view.
    QString title() const;
    // The hold it was shown with.
    double duration() const { return m_duration; }

    void layoutSubviews() override;

private:
    platform::ui::View* m_contentView;
    QPointer<platform::ui::View> m_targetView;
    double m_duration = 0;
};
