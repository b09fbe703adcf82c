#pragma once

#include "ui/View.h"
#include "ui/ViewController.h"

#include <QPointer>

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
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();

private:
    QPointer<ViewController> m_rootViewController;
};

} // namespace platform::ui
