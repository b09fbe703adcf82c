// The smallest Qt Widgets program that shows a window and quits once its event loop
// runs: the start-up cost every Qt app pays, beside which the shop's own is measured.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
