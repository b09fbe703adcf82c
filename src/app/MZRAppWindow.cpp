#include "MZRAppWindow.h"

#include "MZRUtils.h"

MZRAppWindow::MZRAppWindow()
{
    setWindowTitle(MZRUtils::appName());
}

bool MZRAppWindow::saveScreenshot(const QString& path)
{
    layoutIfNeeded();
    return grab().save(path, "PNG");
}
