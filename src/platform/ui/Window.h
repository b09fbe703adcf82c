#pragma once

#include "ui/View.h"
#include "ui/ViewController.h"

#include <QPointer>

#include <functional>

namespace platform::ui {

// The top of a view hierarchy, shown as a window of the desktop. The key window is
// the one the app shows its screens and alerts in.
class Window : public View {
    Q_OBJECT

public:
    // The screen's size when no frame is given.
    explicit Window(const QRectF& frame = QRectF());
    ~Window() override;

    ViewController* rootViewController() const { return m_rootViewController.data(); }
    // Takes ownership (an earlier root disappears and is deleted); the controller's view
    // fills the window, and the controller appears when the window shows.
    void setRootViewController(ViewController* controller);

    void makeKeyAndVisible();

    // Turns the device a quarter and the window with it, when the screen that decides
    // agrees (shouldAutorotate and the orientation among its supported ones); true when
    // it turned. The root screen decides, unless it presents a screen full screen: then
    // the topmost such screen does, as it covers the others.
    bool rotate();
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();

protected:
    // Qt's walk along the focus chain, passing over what a scroll view keeps out of
    // Tab's reach (ScrollView::tabReachesSubview).
    bool focusNextPrevChild(bool next) override;
    // Once the window shows, a new size first goes to the screens as
    // viewWillTransitionToSize, then lays them out, then runs the coordinator's steps.
    void layoutSubviews() override;

private:
    ViewController* orientationDecidingViewController() const;
    // The last screen presented anywhere in what shows (what it presents lies above it)
    // whose presentation style `counts`; null when there is none.
    ViewController* frontmostPresented(const std::function<bool(ViewController::ModalPresentationStyle)>& counts) const;

    QPointer<ViewController> m_rootViewController;
    // The size the screens were last laid out at.
    QSizeF m_laidOutSize;
};

} // namespace platform::ui
