#pragma once

#include "ui/Window.h"

// The app's one window, the size of the device it runs as.
class MZRAppWindow : public platform::ui::Window {
    Q_OBJECT
public:
    MZRAppWindow();

    // Writes a PNG of the window as it is laid out now; false when the file cannot be written.
    bool saveScreenshot(const QString& path);

protected:
    // Ctrl+R turns the device, as turning a phone would.
    void keyPressEvent(QKeyEvent* event) override;
};
