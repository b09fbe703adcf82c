#include "MZRAppWindow.h"

#include "MZRLaunchViewController.h"
#include "MZRUtils.h"

MZRAppWindow::MZRAppWindow()
{
    setWindowTitle(MZRUtils::appName());
    setRootViewController(new MZRLaunchViewController);
}

bool MZRAppWindow::saveScreenshot(const QString& path)
{
    layoutIfNeeded();
    return grab().save(path, "PNG");
}
