// The bookseller menu: the bookseller's review lists and reading copies, ordering a copy,
// the list records of the works that those lists are shown with, the shop's page on
// which a bookseller edits a book, and a reviews module of bookseller tips.
#include "OAuthServer.h"
#include "RouteContext.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

namespace samplebackend {

namespace {

struct Orders {
    std::mutex mutex;
    std::set<std::pair<std::string, qint64>> delivered; // (user, work)
};

// Digits only: the page shows what it was asked for without echoing markup.
QString digitsOf(const std::string& text)
{
    QString digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits.append(QLatin1Char(c));
    return digits;
}

// A page of the tips module: six bookseller reviews and one customer's (which the app
// leaves out), over the fixture's articles, pages 0 to 2.
QJsonObject tipsPage(int page)
{
    static const int articles[] = {1001, 1002, 2001, 3001, 4001, 1101, 1102, 1103, 2101, 5101, 4101, 3101, 6101, 7101, 8101};
    static const char* booksellers[][2] = {{"Petra Sommerfeld", "petra-sommerfeld"}, {"Marta Berger", "marta-berger"},
                                           {"Sabine Ott", "sabine-ott"}, {"Jonas Albrecht", "jonas-albrecht"},
                                           {"Lea Wunderlich", "lea-wunderlich"}};
    static const char* titles[] = {"Ein Sommerbuch", "Hat mich nicht losgelassen", "Klug und leicht",
                                   "Zum Verschenken", "Mein Lieblingsbuch", "Ganz große Erzählkunst"};
    constexpr int kPerPage = 6;
    constexpr int kPages = 3;
    QJsonArray reviews;
    for (int i = 0; i < kPerPage; ++i) {
        const int n = (page * kPerPage + i) % 15;
        const auto& bookseller = booksellers[n % 5];
        reviews.append(QJsonObject{{"identNr", 9000 + page * 10 + i},
                                   {"titel", titles[(page + i) % 6]},
                                   {"text", "Eine Empfehlung aus unserer Filiale."},
                                   {"bewertung", 30 + 5 * ((n + page) % 5)},
                                   {"angelegtAm", 1714521600000.0 - 86400000.0 * (page * kPerPage + i)},
                                   {"artikel", QJsonObject{{"identNr", articles[n]}}},
                                   {"bewerterProfil", QJsonObject{{"identNr", 70 + n % 5},
                                                                  {"name", bookseller[0]},
                                                                  {"profilBildUrl", QString::fromLatin1(bookseller[1]) + ".png"},
                                                                  {"filialId", 4711},
                                                                  {"buchHaendler", true}}},
                                   {"bewertungsherkunft", "FILIALE"}});
    }
    reviews.append(QJsonObject{{"identNr", 9900 + page}, {"titel", "Kundenmeinung"}, {"bewertung", 40},
                               {"artikel", QJsonObject{{"identNr", 1001}}},
                               {"bewerterProfil", QJsonObject{{"identNr", 5}, {"name", "Kundin"}, {"buchHaendler", false}}}});
    return QJsonObject{{"bewertungen", reviews},
                       {"paging", QJsonObject{{"seite", page}, {"seitenAnzahl", kPerPage},
                                              {"naechsteSeiteVorhanden", page + 1 < kPages}}}};
}

} // namespace

void installBooksellerMenuRoutes(httplib::Server& server, const RouteContext& context)
{
    auto orders = std::make_shared<Orders>();

    // The tips module's reviews, page by page ("seite", from 0).
    server.Get("/rest/reviews/tips", [](const httplib::Request& req, httplib::Response& res) {
        const int page = req.has_param("seite") ? std::max(0, std::atoi(req.get_param_value("seite").c_str())) : 0;
        sendJSON(res, tipsPage(std::min(page, 2)));
    });

    // The edit page: says whom the header's token stands for, whether the address carries
    // the same token, the tenant and the book (or the next one), never the token itself.
    server.Get("/web/bookseller/edit-book", [context](const httplib::Request& req, httplib::Response& res) {
        const auto user = context.oauth->userForRequest(req);
        const std::string header = req.get_header_value("Authorization");
        const std::string bearer = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
        const bool tokenMatches = !bearer.empty() && req.get_param_value("access_token") == bearer;
        const QString article = digitsOf(req.get_param_value("kflArticleId"));
        const QString body =
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\"><title>Buch bearbeiten</title></head>"
                           "<body style=\"font-family:sans-serif;margin:24px\"><h1>Buch bearbeiten</h1>"
                           "<p id=\"user\">%1</p><p id=\"token\">%2</p><p>Mandant: <span id=\"mandant\">%3</span>"
                           " &middot; eingebettet: <span id=\"embedded\">%4</span></p><p id=\"book\">%5</p>"
                           "<p><textarea rows=\"6\" style=\"width:100%;box-sizing:border-box\">Meine Besprechung &hellip;</textarea></p>"
                           "<p><button>Speichern</button></p></body></html>")
                .arg(user ? QStringLiteral("Angemeldet als %1").arg(QString::fromStdString(*user).toHtmlEscaped())
                          : QStringLiteral("Nicht angemeldet"),
                     tokenMatches ? QStringLiteral("Token in der Adresse und im Kopf") : QStringLiteral("Token fehlt"),
                     digitsOf(req.get_param_value("mandantId")),
                     req.get_param_value("isAppEmbedded") == "true" ? QStringLiteral("ja") : QStringLiteral("nein"),
                     article.isEmpty() ? QStringLiteral("Das n&auml;chste Buch, das auf Sie wartet")
                                       : QStringLiteral("Artikel %1").arg(article));
        res.status = user ? 200 : 401;
        res.set_content(body.toUtf8().toStdString(), "text/html; charset=utf-8");
    });

    server.Get("/rest/community/reviews", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        const QString filter = QString::fromStdString(req.has_param("filter") ? req.get_param_value("filter") : "");
        sendJSON(res, context.fixtureJSON("bookseller-menu.json")["reviews"][filter].toArray());
    });

    server.Get("/rest/community/copies", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        sendJSON(res, context.fixtureJSON("bookseller-menu.json")["copies"].toArray());
    });

    // Works without an entry have no answer to "can a copy be delivered".
    server.Get(R"(/rest/community/delivery/(\d+)/auslieferbar)", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        const QJsonValue entry = context.fixtureJSON("bookseller-menu.json")["delivery"][QString::fromStdString(req.matches[1])];
        sendJSON(res, entry.isObject() ? QJsonObject{{"payload", entry}} : QJsonObject{});
    });

    // A copy is delivered once per bookseller and work; a second order is a conflict.
    server.Put(R"(/rest/community/delivery/(\d+)/ausliefern)", [context, orders](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!context.oauth->requireUser(req, res, &user))
            return;
        const QJsonValue entry = context.fixtureJSON("bookseller-menu.json")["delivery"][QString::fromStdString(req.matches[1])];
        if (!entry["verfuegbar"].toBool()) {
            sendJSON(res, QJsonObject{{"error", entry["begruendung"].toString("no reading copy")}}, 409);
            return;
        }
        std::lock_guard lock(orders->mutex);
        if (!orders->delivered.insert({user, std::stoll(req.matches[1])}).second) {
            sendJSON(res, QJsonObject{{"error", "already ordered"}}, 409);
            return;
        }
        res.status = 200;
    });
}

} // namespace samplebackend
