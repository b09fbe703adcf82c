#include "FuzzSupport.h"

#include "foundation/Log.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void setUp(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings would drown the fuzzer's status lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    platform::log::setSink([](const QString&) {});
    // Nothing a target writes by accident lands in the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // Lives until exit: fuzzers leave through exit(), never through main's return.
    new QApplication(*argc, *argv);
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void check(bool condition, const char* property, const QString& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "==FUZZ CHECK FAILED== %s%s%s\n", property, detail.isEmpty() ? "" : ": ",
                 detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
