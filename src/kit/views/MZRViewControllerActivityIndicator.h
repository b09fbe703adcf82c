#pragma once

#include "ui/Color.h"

#include <QObject>
#include <QPointer>

namespace platform::ui {
class ActivityIndicatorView;
class View;
class ViewController;
} // namespace platform::ui

// A large spinner in the app's tint over a whole screen, on a container that covers the
// screen's view, for first loads and blocking requests. Made on first show and kept with
// the screen; shows are not counted: one hide ends any number of them. Main thread only.
class MZRViewControllerActivityIndicator : public QObject {
    Q_OBJECT

public:
    // The screen's storage; null until the first show or set-up.
    static MZRViewControllerActivityIndicator* existingFor(const platform::ui::ViewController& controller);
    static MZRViewControllerActivityIndicator& of(platform::ui::ViewController& controller);

    ~MZRViewControllerActivityIndicator() override;

    platform::ui::View* activityIndicatorContainerView() const { return m_containerView.data(); }
    // Takes the container while it is off screen; a container that is replaced while off
    // screen is deleted.
    void setActivityIndicatorContainerView(platform::ui::View* view);
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator.data(); }
    void setActivityIndicator(platform::ui::ActivityIndicatorView* indicator);

private:
    explicit MZRViewControllerActivityIndicator(platform::ui::ViewController& controller);

    QPointer<platform::ui::View> m_containerView;
    QPointer<platform::ui::ActivityIndicatorView> m_activityIndicator;
};

void mzr_showActivityIndicator(platform::ui::ViewController& controller);
// The screen stays visible behind the spinner.
void mzr_showActivityIndicatorWithTransparentBackground(platform::ui::ViewController& controller);
// Already showing: nothing changes, the colour included.
void mzr_showActivityIndicatorWithBackgroundColor(platform::ui::ViewController& controller,
                                                  const platform::ui::Color& color);
void mzr_hideActivityIndicator(platform::ui::ViewController& controller);
void mzr_setupActivityIndicator(platform::ui::ViewController& controller);
