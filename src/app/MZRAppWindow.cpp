#include "MZRAppWindow.h"

#include "MZRUtils.h"

#include <QKeyEvent>

MZRAppWindow::MZRAppWindow()
{
    setWindowTitle(MZRUtils::appName());
}

bool MZRAppWindow::saveScreenshot(const QString& path)
{
    layoutIfNeeded();
    return grab().save(path, "PNG");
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
