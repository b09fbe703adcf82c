#pragma once

#include "ui/Window.h"

#include <functional>

class QImage;

// The app's one window, the size of the device it runs as.
class MZRAppWindow : public platform::ui::Window {
    Q_OBJECT
public:
    MZRAppWindow();

    // Where a picture of the window comes from: the screen where there is a display (the
    // browser engine's pages show only there), else the widgets.
    enum class ScreenshotSource { Widgets, Screen };
    static ScreenshotSource screenshotSourceForPlatform(const QString& platformName);
    // The screen is read this often until two reads agree, at most this many times.
    static constexpr double kScreenReadInterval = 0.25;
    static constexpr int kScreenReadsAtMost = 20;

    // Writes a PNG of the window as it shows, then tells on the main queue whether the
    // file was written. From the screen, the picture is the one the window settles on: the
    // browser engine paints a page a moment after it has loaded.
    void saveScreenshot(const QString& path, std::function<void(bool saved)> done);

    // Brought forward for a second start: shown again when minimised, its size kept as
    // the user left it (maximised, full screen), raised and made active.
    void comeForward();

protected:
    // Ctrl+R turns the device, as turning a phone would.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveScreenOnceSettled(const QString& path, const QImage& previous, int reads, std::function<void(bool saved)> done);
};
