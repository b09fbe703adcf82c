/*
 * Saves pictures of the window, turns the device on Ctrl+R and brings the window forward. A
 * picture is either grabbed from the widgets at once or read from the screen in timed turns of the
 * main queue, each reading compared with the one before. Either way the result is reported through
 * the main queue after saveScreenshot() has returned.
 */
#include "MZRAppWindow.h"

#include "MZRUtils.h"

#include "foundation/MainQueue.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWindow>

MZRAppWindow::MZRAppWindow()
{
    setWindowTitle(MZRUtils::appName());
}

MZRAppWindow::ScreenshotSource MZRAppWindow::screenshotSourceForPlatform(const QString& platformName)
{
    // These platforms have no display to read back.
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        return ScreenshotSource::Widgets;
    return ScreenshotSource::Screen;
}

void MZRAppWindow::saveScreenshot(const QString& path, std::function<void(bool saved)> done)
{
    layoutIfNeeded();
    // windowHandle() is null until the widget has a native window; without one there is no screen
    // to read and the widgets are grabbed.
    if (screenshotSourceForPlatform(QGuiApplication::platformName()) == ScreenshotSource::Screen && windowHandle()) {
        repaint();
        saveScreenOnceSettled(path, QImage(), 0, std::move(done));
        return;
    }
    const bool saved = grab().save(path, "PNG");
    platform::dispatchMainAsync([done = std::move(done), saved] { done(saved); });
}

void MZRAppWindow::saveScreenOnceSettled(const QString& path, const QImage& previous, int reads,
                                         std::function<void(bool saved)> done)
{
    // The window may be deleted during the wait; the weak pointer then turns null and the caller
    // still hears false.
    QPointer<MZRAppWindow> self(this);
    platform::dispatchMainAfter(kScreenReadInterval, [self, path, previous, reads, done = std::move(done)] {
        if (!self) {
            done(false);
            return;
        }
        QScreen* screen = self->windowHandle() ? self->windowHandle()->screen() : nullptr;
        const QImage shown = screen ? screen->grabWindow(self->winId()).toImage() : QImage();
        // A platform that cannot read its screen back (Wayland) still gets the widgets.
        if (shown.isNull()) {
            done(self->grab().save(path, "PNG"));
            return;
        }
        // The first reading is compared with a null image, so at least two are needed. With
        // `reads` counted from 0, the twentieth is saved even if the picture still changes, after
        // about 20 × 0.25 = 5 seconds.
        if (shown == previous || reads + 1 >= kScreenReadsAtMost) {
            done(shown.save(path, "PNG"));
            return;
        }
        self->saveScreenOnceSettled(path, shown, reads + 1, done);
    });
}

void MZRAppWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier) {
        rotate();
        event->accept();
        return;
    }
    platform::ui::Window::keyPressEvent(event);
}

void MZRAppWindow::comeForward()
{
    // Not showNormal(): that also undoes a maximised or full-screen window.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
