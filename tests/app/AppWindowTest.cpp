#include "MZRAppWindow.h"

#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/ViewController.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppWindow, CtrlRTurnsTheWindowAndOtherKeysDoNot)
{
    platform::Device::setOrientation(platform::Device::Orientation::Portrait);
    MZRAppWindow window;
    window.setRootViewController(new platform::ui::ViewController);
    const QSizeF portrait = window.frame().size();

    QKeyEvent plainR(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &plainR);
    EXPECT_EQ(window.frame().size(), portrait);

    QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window, &ctrlR);
    EXPECT_TRUE(platform::Device::isLandscape());
    EXPECT_EQ(window.frame().size(), portrait.transposed());

    QCoreApplication::sendEvent(&window, &ctrlR);
    EXPECT_FALSE(platform::Device::isLandscape());
    EXPECT_EQ(window.frame().size(), portrait);
}

// Web pages show only on a real screen, so a picture is read from it wherever there is
// one; the platforms without a display get the widgets.
TEST(AppWindow, APictureComesFromTheScreenWhereThereIsADisplay)
{
    using Source = MZRAppWindow::ScreenshotSource;
    const struct {
        const char* platform;
        Source source;
    } cases[] = {
        {"offscreen", Source::Widgets}, {"minimal", Source::Widgets}, {"xcb", Source::Screen},
        {"wayland", Source::Screen},    {"eglfs", Source::Screen},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MZRAppWindow::screenshotSourceForPlatform(QString::fromLatin1(c.platform)), c.source) << c.platform;
}

// Offscreen the picture is the window's widgets at the window's size; the answer comes
// after the call, and a file that cannot be written is reported.
TEST(AppWindow, APictureIsWrittenAndReportedAfterTheCall)
{
    platform::Device::setOrientation(platform::Device::Orientation::Portrait);
    MZRAppWindow window;
    window.setRootViewController(new platform::ui::ViewController);
    window.makeKeyAndVisible();
    QTemporaryDir directory;
    const struct {
        QString path;
        bool saved;
    } cases[] = {
        {directory.filePath(QStringLiteral("window.png")), true},
        {directory.filePath(QStringLiteral("missing/window.png")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        int answers = 0;
        bool saved = !c.saved;
        window.saveScreenshot(c.path, [&](bool written) {
            ++answers;
            saved = written;
        });
        EXPECT_EQ(answers, 0) << "not inside the call";
        ASSERT_TRUE(testsupport::runUntil([&] { return answers > 0; }));
        EXPECT_EQ(saved, c.saved);
        if (c.saved) {
            EXPECT_EQ(QImage(c.path).size(), window.grab().size());
        }
    }
}

} // namespace

// A second start brings the window forward as the user left it: a minimised one shows again,
// a maximised or full-screen one keeps its size.
TEST(AppWindow, ComingForwardKeepsTheWindowsSizeState)
{
    const struct {
        Qt::WindowStates before;
        Qt::WindowStates after;
    } cases[] = {
        {Qt::WindowMinimized, Qt::WindowNoState},
        {Qt::WindowMaximized, Qt::WindowMaximized},
        {Qt::WindowFullScreen, Qt::WindowFullScreen},
        {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
    };
    for (const auto& c : cases) {
        MZRAppWindow window;
        window.setRootViewController(new platform::ui::ViewController);
        window.makeKeyAndVisible();
        window.setWindowState(c.before);
        window.comeForward();
        EXPECT_EQ(window.windowState() & ~Qt::WindowActive, c.after) << int(c.before);
        EXPECT_TRUE(window.isVisible());
    }
}
