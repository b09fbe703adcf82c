// The local backend as a program: serves the fixtures of data/ on 127.0.0.1 until killed.
#include "SampleBackend.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
} // namespace

int main(int argc, char* argv[])
{
    int port = 8642;
    std::string data = samplebackend::SampleBackend::defaultDataDirectory();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            std::fprintf(stderr, "usage: mzr-sample-backend [--port N] [--data DIR]\n"
                                 "  --port 0 picks a free port; the port is printed on the first line.\n");
            return 2;
        }
    }
    // The covers carry their titles: drawing text needs a GUI application, which never
    // shows a window here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    samplebackend::SampleBackend backend(data);
    backend.setListsGeneratedRegion(true);
    if (!backend.start(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%d\n", backend.port());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!gStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
