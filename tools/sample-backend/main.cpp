// The local backend: serves the JSON fixtures of data/ on 127.0.0.1 for running the app
// and for tests.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void usage()
{
    std::fprintf(stderr, "usage: mzr-sample-backend [--port N] [--data DIR]\n"
                         "  --port 0 picks a free port; the chosen port is printed on the first line.\n");
}

} // namespace

int main(int argc, char* argv[])
{
    int port = 8642;
    std::filesystem::path data = MZR_SAMPLE_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            usage();
            return 2;
        }
    }

    httplib::Server server;
    server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"status\":\"ok\"}", "application/json");
    });
    server.Get("/rest/bootstrap", [data](const httplib::Request&, httplib::Response& res) {
        const auto path = data / "bootstrap.json";
        if (!std::filesystem::exists(path)) {
            res.status = 404;
            return;
        }
        res.set_content(readFile(path), "application/json");
    });

    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%d\n", bound);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
