#include "WebPageRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace samplebackend {

namespace {

constexpr const char* kHTMLContentType = "text/html; charset=utf-8";

void sendPage(const RouteContext& context, const std::string& name, httplib::Response& res)
{
    const std::string body = context.fixture("web/" + name);
    if (body.empty()) {
        res.status = 404;
        return;
    }
    res.set_content(body, kHTMLContentType);
}

} // namespace

void installWebPageRoutes(httplib::Server& server, const RouteContext& context)
{
    server.Get("/web/sample/page", [context](const httplib::Request&, httplib::Response& res) {
        sendPage(context, "page.html", res);
    });
    // The online reader: shows the sample it was asked for and links to a page on
    // another host, which the app's reader must not open inside itself.
    server.Get("/reader", [](const httplib::Request& req, httplib::Response& res) {
        const QString sample = QString::fromStdString(req.get_param_value("epuburl")).toHtmlEscaped();
        const QString lang = QString::fromStdString(req.get_param_value("lang")).toHtmlEscaped();
        const QString page = QStringLiteral(
                                 "<!doctype html><html><head><meta charset=\"utf-8\"><title>Leseprobe</title></head>"
                                 "<body style=\"font-family:sans-serif;margin:24px\"><h1>Leseprobe</h1>"
                                 "<p>Datei: <code id=\"epuburl\" style=\"word-break:break-all\">%1</code></p>"
                                 "<p>Sprache: <code id=\"lang\">%2</code></p>"
                                 "<p><a id=\"elsewhere\" href=\"https://elsewhere.example/\">Zum Verlag</a></p></body></html>")
                                 .arg(sample, lang);
        res.set_content(page.toUtf8().toStdString(), "text/html; charset=utf-8");
    });
    // The linked-works graph's help page (the bootstrap's "webDovavurazuHelpURL").
    server.Get("/web/graph-help", [context](const httplib::Request&, httplib::Response& res) {
        sendPage(context, "graph-help.html", res);
    });
    server.Get("/web/sample/elsewhere", [context](const httplib::Request&, httplib::Response& res) {
        sendPage(context, "elsewhere.html", res);
    });
    server.Get("/web/sample/slow", [context](const httplib::Request& req, httplib::Response& res) {
        int delayMs = 2000;
        if (req.has_param("delayMs"))
            delayMs = std::clamp(std::atoi(req.get_param_value("delayMs").c_str()), 0, 30000);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        sendPage(context, "slow.html", res);
    });
    // Browsers ask every site for its icon; the shop has none.
    server.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
    });
    // Announces a page and closes the connection before sending it.
    server.Get("/web/sample/broken", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1024, kHTMLContentType, [](size_t, size_t, httplib::DataSink&) { return false; });
    });
}

} // namespace samplebackend
