/*
 * Serves HTML pages over GET for the app's web screens. Most handlers pass a fixed file name to
 * one helper, which reads it from the fixtures' "web/" folder and sets the answer. The reader page
 * is built in code instead, because it carries values of the query. Two routes imitate a difficult
 * network: one waits before it answers, the other breaks off in the middle of an answer. Handlers
 * keep no state between requests; those that need the context hold their own copy.
 */
#include "WebPageRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace samplebackend {

namespace {

constexpr const char* kHTMLContentType = "text/html; charset=utf-8";

// An empty fixture counts as not found and answers 404, so a page file needs some content to be
// served.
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
    // The online reader: the sample's opening pages in the reader's look, and a link to a
    // page on another host, which the app's reader must not open inside itself. The
    // sample's file stays out of sight, as in the shop's reader; it and the language are
    // kept on the page for a test to read.
    server.Get("/reader", [](const httplib::Request& req, httplib::Response& res) {
        // Both values end up inside double-quoted attributes. Escaping quotes, angle brackets and
        // ampersands keeps them from ending the attribute or adding markup; the browser turns them
        // back, so a test reads the original text.
        const QString sample = QString::fromStdString(req.get_param_value("epuburl")).toHtmlEscaped();
        const QString lang = QString::fromStdString(req.get_param_value("lang")).toHtmlEscaped();
        // Both values go in with a single arg() call, which replaces %1 and %2 in one pass. With
        // two chained calls, a "%2" inside the sample's address would be taken for the second
        // placeholder. A percent sign followed by a digit in the styles would be taken for a
        // placeholder too.
        const QString page = QStringLiteral(
                                 "<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                 "<title>Leseprobe</title><style>"
                                 "body{margin:0;background:#FBF8F1;color:#2B2B2B;font:17px/1.6 Georgia,\"DejaVu Serif\",serif}"
                                 "main{max-width:34em;margin:0 auto;padding:24px 20px 40px}"
                                 "h1{margin:0 0 4px;font:600 13px/1.3 Arial,sans-serif;letter-spacing:.08em;text-transform:uppercase;color:#2E6B5E}"
                                 "h2{margin:0 0 20px;font-size:24px;font-weight:normal}"
                                 "p{margin:0 0 1em;text-indent:1.2em}"
                                 "footer{margin-top:32px;padding-top:12px;border-top:1px solid #D9D4CA;font:14px Arial,sans-serif;color:#666}"
                                 "a{color:#2E6B5E}"
                                 "</style></head><body><main id=\"reader\" data-epuburl=\"%1\" data-lang=\"%2\">"
                                 "<h1>Leseprobe</h1><h2>Erstes Kapitel</h2>"
                                 "<p>Der Wind kam vom Meer her und trug den Geruch von Salz und Tang &uuml;ber die D&auml;cher des "
                                 "kleinen Hafens. Marta stand am Fenster und sah den Booten nach, die eines nach dem anderen "
                                 "hinter der Mole verschwanden.</p>"
                                 "<p>Seit drei Tagen wartete sie auf den Brief. Jeden Morgen ging sie den schmalen Weg hinunter "
                                 "zum Postamt, und jeden Morgen sch&uuml;ttelte die alte Frau hinter dem Schalter den Kopf.</p>"
                                 "<p>&bdquo;Morgen vielleicht&ldquo;, sagte sie dann, und Marta nickte, als h&auml;tte sie nichts "
                                 "anderes erwartet.</p>"
                                 "<footer>Ende der Leseprobe. <a id=\"elsewhere\" href=\"https://elsewhere.example/\">"
                                 "Zum Verlag</a></footer></main></body></html>")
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
        // Blocks only the server thread that handles this request; others go on answering.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        sendPage(context, "slow.html", res);
    });
    // Browsers ask every site for its icon; the shop has none.
    server.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) {
        // 204 tells the browser there is no content, so the request does not show up as a missing
        // page.
        res.status = 204;
    });
    // Announces a page and closes the connection before sending it.
    server.Get("/web/sample/broken", [](const httplib::Request&, httplib::Response& res) {
        // The headers promise 1024 bytes, then the provider returns false on its first call
        // without writing any. The library takes that as a failure and drops the connection, so
        // the client sees a broken load instead of an error status.
        res.set_content_provider(1024, kHTMLContentType, [](size_t, size_t, httplib::DataSink&) { return false; });
    });
}

} // namespace samplebackend
