#include "MZRAppWindow.h"

#include "MZRUtils.h"

#include "foundation/Device.h"

#include <QLabel>
#include <QVBoxLayout>

MZRAppWindow::MZRAppWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(MZRUtils::appName());
    const QSizeF points = platform::Device::screenSize();
    setFixedSize((points * platform::Device::scale()).toSize());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(MZRUtils::appName(), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* version = new QLabel(MZRUtils::appVersionString(), this);
    version->setWordWrap(true);
    for (QLabel* label : {title, version})
        label->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch();
}

bool MZRAppWindow::saveScreenshot(const QString& path)
{
    return grab().save(path, "PNG");
}
