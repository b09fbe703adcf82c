#include "MZRAppWindow.h"

#include "foundation/Device.h"
#include "ui/ViewController.h"

#include <QCoreApplication>
#include <QKeyEvent>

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

} // namespace
