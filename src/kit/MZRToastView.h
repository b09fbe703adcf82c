#pragma once

#include "ui/View.h"

#include <QString>

namespace platform::ui {
class Label;
}

// A short text shown over the current screen for a few seconds; it takes no touches
// and goes by itself.
class MZRToastView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double defaultDuration() { return 3.0; }

    // A short confirmation, for 2 seconds.
    static void presentToastWithTitle(const QString& title);
    // Shown for `duration` seconds over the key window; nothing happens without one.
    static void presentToastWithTitle(const QString& title, double duration);
    static void presentGenericOfflineToast();

    QString title() const;
    double duration() const { return m_duration; }

private:
    MZRToastView(const QString& title, double duration);

    platform::ui::Label* m_label;
    double m_duration;
};
