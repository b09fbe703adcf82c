#include "SearchRoutes.h"

#include "NavigationRoutes.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <memory>
#include <mutex>

namespace samplebackend {

namespace {

qint64 seedOf(const QString& term)
{
    qint64 seed = 17;
    for (const QChar c : term)
        seed = (seed * 31 + c.unicode()) % 1000003;
    return seed;
}

QJsonObject suggestion(const char* type, const QString& name, const char* shop, const QString& id)
{
    return QJsonObject{{"type", type}, {"name", name}, {"attributes", QJsonObject{{"S", shop}, {"id", id}}}};
}

void send(httplib::Response& res, const QJsonDocument& document)
{
    res.set_content(document.toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

} // namespace

void installSearchRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL)
{
    struct Fixtures {
        FixtureReader read;
        BaseURLReader baseURL;
        std::once_flag loaded;
        QJsonObject page;
    };
    auto fixtures = std::make_shared<Fixtures>();
    fixtures->read = fixture;
    fixtures->baseURL = baseURL;

    const auto search = [fixtures](const httplib::Request& req, httplib::Response& res, const char* termKey) {
        std::call_once(fixtures->loaded, [&] {
            fixtures->page = QJsonDocument::fromJson(QByteArray::fromStdString(fixtures->read("navigation-articles.json"))).object();
        });
        const QString term = QString::fromStdString(req.get_param_value(termKey));
        if (term.isEmpty()) {
            res.status = 400;
            return;
        }
        QJsonObject answer = generatedArticlePage(seedOf(term), QString::fromStdString(req.get_param_value("seite")).toInt(),
                                                  QString::fromStdString(req.get_param_value("artikelProSeite")).toInt(),
                                                  fixtures->page, fixtures->baseURL());
        if (term == u"ohne") {
            answer.remove("asn");
            answer.remove("sortieroptionen");
        }
        send(res, QJsonDocument(answer));
    };
    server.Get("/rest/suche/v1", [search](const httplib::Request& req, httplib::Response& res) { search(req, res, "suchbegriff"); });
    server.Get("/rest/suche/experte/v1", [search](const httplib::Request& req, httplib::Response& res) {
        search(req, res, req.has_param("interpret") ? "interpret" : "autor");
    });

    // Product names and authors, as the suggest service mixes them.
    server.Get("/rest/suggest", [](const httplib::Request& req, httplib::Response& res) {
        const QString query = QString::fromStdString(req.get_param_value("query"));
        const qint64 seed = seedOf(query) * 10 + 1;
        send(res, QJsonDocument(QJsonArray{
                      suggestion("productName", query + QStringLiteral(" Roman"), "books", QString::number(seed)),
                      suggestion("author", QStringLiteral("Autorin ") + query, "books", QString::number(seed + 1)),
                      suggestion("productName", query + QStringLiteral(" Hörbuch"), "audiobooks", QString::number(seed + 2)),
                  }));
    });
}

} // namespace samplebackend
