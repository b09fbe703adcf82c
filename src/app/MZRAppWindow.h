#pragma once

#include <QWidget>

// The app's one window, the size of the device it runs as.
class MZRAppWindow : public QWidget {
    Q_OBJECT
public:
    explicit MZRAppWindow(QWidget* parent = nullptr);

    // Writes a PNG of the window; false when the file cannot be written.
    bool saveScreenshot(const QString& path);
};
