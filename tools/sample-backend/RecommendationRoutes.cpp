// Recommendations with their work-to-work links, the linked-works tree, PayBack points,
// the loyalty card, and the community profile and catalogue search.
#include "OAuthServer.h"
#include "RouteContext.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace samplebackend {

namespace {

bool isWholeNumber(const QJsonValue& value)
{
    return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
}

// Articles whose recommendations are made up on the fly, paged by "seite" and
// "artikelProSeite": 1001 has 30 (beside its complementing article), 1103 none, 2101 240
// for long lists. The first two of each page have bookseller links: the first with
// booksellers 77 and 78, the second with 78 alone.
const std::map<QString, int>& generatedRecommendationCounts()
{
    static const std::map<QString, int> counts{{QStringLiteral("1001"), 30}, {QStringLiteral("1103"), 0},
                                               {QStringLiteral("2101"), 240}};
    return counts;
}

// Titles of the made-up recommendations, in turn; their covers are drawn with them.
const QStringList& recommendationTitles()
{
    static const QStringList titles{
        QStringLiteral("Das Haus am Deich"),       QStringLiteral("Nordlicht über Bergen"),
        QStringLiteral("Die Apfelpflückerin"),     QStringLiteral("Zwischen den Jahren"),
        QStringLiteral("Der Leuchtturmwärter"),    QStringLiteral("Salz auf der Haut"),
        QStringLiteral("Wintergäste"),             QStringLiteral("Die Bücherfrau von Husum"),
        QStringLiteral("Himmel über dem Moor"),    QStringLiteral("Ein Jahr in Lissabon"),
        QStringLiteral("Das Lied der Wale"),       QStringLiteral("Kirschblütenzeit"),
        QStringLiteral("Die Schwestern vom Fjord"), QStringLiteral("Am Ende des Sommers"),
        QStringLiteral("Die stille Bucht"),
    };
    return titles;
}

QJsonObject generatedRecommendations(int total, int page, int pageSize, const QString& baseURL)
{
    QJsonArray articles;
    QJsonArray links;
    const int first = (page - 1) * pageSize;
    for (int index = first; index < std::min(total, first + pageSize); ++index) {
        const int number = index + 1;
        const qint64 work = 90000 + number;
        const QString& title = recommendationTitles().at(index % recommendationTitles().size());
        const QString ean = QStringLiteral("97830009%1").arg(number, 5, 10, QLatin1Char('0'));
        articles.append(QJsonObject{
            {"artikelId", 900000 + number},
            {"werkId", work},
            {"titel", title},
            {"ean", ean},
            {"coverbild", QJsonObject{{"urlPrefix", baseURL + QStringLiteral("/images/covers/")},
                                      {"imageprefixid", ean},
                                      {"ordering", 1},
                                      {"encodedTitel", QString(title).replace(u' ', u'-')},
                                      {"platzhalter", false},
                                      {"breite", 240},
                                      {"hoehe", 360}}},
            {"shop", QJsonObject{{"identNr", 1}, {"text", "books"}}},
            {"autor", QJsonArray{QJsonObject{{"identNr", 31}, {"name", "Hanna Lindqvist"}}}},
            {"verkaufspreis", QJsonObject{{"betrag", 899 + 100 * (number % 20)},
                                          {"waehrung", QJsonObject{{"identNr", 1}, {"text", "EUR"}}},
                                          {"preisbindung", true}}},
            {"bewertungsStatistik", QJsonObject{{"durchschnittsbewertung", 10 * (1 + number % 5)}, {"anzahlBewertungen", number}}},
        });
        if (index == first)
            links.append(QJsonObject{{"werkId1", 500}, {"werkId2", work}, {"bhIds", QJsonArray{77, 78}}});
        else if (index == first + 1)
            links.append(QJsonObject{{"werkId1", work}, {"werkId2", 500}, {"bhIds", QJsonArray{78}}});
    }
    const int pages = total == 0 ? 0 : (total + pageSize - 1) / pageSize;
    return QJsonObject{
        {"paginierung", QJsonObject{{"aktuelleSeite", page},
                                    {"anzahlArtikelProSeite", pageSize},
                                    {"naechsteSeiteVerfuegbar", page < pages},
                                    {"anzahlSeiten", pages}}},
        {"gruppen", QJsonObject{{"empfehlungen", QJsonObject{{"artikelliste", articles}, {"gesamtanzahlArtikel", total}}}}},
        {"wzWEmpfehlungen", links},
    };
}

} // namespace

void installRecommendationRoutes(httplib::Server& server, const RouteContext& context)
{
    server.Get("/rest/recommendations/mzr-wzwempfehlungen", [context](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("artikelId") || req.get_param_value("artikelId").empty()) {
            sendJSON(res, QJsonObject{{"error", "artikelId is required"}}, 400);
            return;
        }
        const QString articleId = QString::fromStdString(req.get_param_value("artikelId"));
        const auto generated = generatedRecommendationCounts().find(articleId);
        if (generated == generatedRecommendationCounts().end()) {
            sendJSON(res, context.fixtureJSON("recommendations.json"));
            return;
        }
        const int page = req.has_param("seite") ? std::max(1, std::atoi(req.get_param_value("seite").c_str())) : 1;
        const int pageSize = req.has_param("artikelProSeite") ? std::max(1, std::atoi(req.get_param_value("artikelProSeite").c_str())) : 10;
        const QString baseURL = QStringLiteral("http://") + QString::fromStdString(req.get_header_value("Host"));
        sendJSON(res, generatedRecommendations(generated->second, page, pageSize, baseURL));
    });

    // The works of linked-works.json that have a tree there answer with it: its first
    // "artikelProSeite" children, the records of every work the tree names, and the
    // records that name no work (which a client cannot place). Other works have none.
    server.Get("/rest/recommendations/mzr-wzwempfehlungsbaum", [context](const httplib::Request& req, httplib::Response& res) {
        const QString workId = QString::fromStdString(req.has_param("werkId") ? req.get_param_value("werkId") : "");
        bool numeric = false;
        const qint64 work = workId.toLongLong(&numeric);
        if (!numeric) {
            sendJSON(res, QJsonObject{{"error", "werkId is required"}}, 400);
            return;
        }
        const int pageSize = req.has_param("artikelProSeite") ? std::atoi(req.get_param_value("artikelProSeite").c_str()) : 0;
        const QJsonObject fixture = context.fixtureJSON("linked-works.json").toObject();
        QJsonObject tree{{"parent", work}, {"children", QJsonArray()}};
        for (const QJsonValue& candidate : fixture.value("trees").toArray())
            if (candidate["parent"].toInteger() == work)
                tree = candidate.toObject();
        QJsonArray children = tree.value("children").toArray();
        while (pageSize > 0 && children.size() > pageSize)
            children.removeLast();
        tree.insert("children", children);

        QSet<qint64> named;
        std::vector<QJsonObject> open{tree};
        while (!open.empty()) {
            const QJsonObject node = open.back();
            open.pop_back();
            named.insert(node.value("parent").toInteger());
            for (const QJsonValue& child : node.value("children").toArray()) {
                if (child.isObject())
                    open.push_back(child.toObject());
                else
                    named.insert(child.toInteger());
            }
        }
        QJsonArray articles;
        for (const QJsonValue& record : fixture.value("articleList").toArray())
            if (!record.toObject().contains("werkId") || named.contains(record["werkId"].toInteger()))
                articles.append(record);
        tree.insert("articleList", articles);
        sendJSON(res, tree);
    });

    // One point per whole euro, half of them spendable; amounts must be whole cents.
    server.Post(R"(/rest/(de|at|ch)/payback)", [](const httplib::Request& req, httplib::Response& res) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const QJsonArray positions = body.value("artikelPositions").toArray();
        if (positions.isEmpty()) {
            sendJSON(res, QJsonObject{{"error", "artikelPositions is required"}}, 400);
            return;
        }
        qint64 cents = 0;
        for (const QJsonValue& position : positions) {
            if (!isWholeNumber(position["betrag"]) || !isWholeNumber(position["betragGesamt"])) {
                sendJSON(res, QJsonObject{{"error", "betrag must be whole cents"}}, 400);
                return;
            }
            cents += position["betragGesamt"].toInteger();
        }
        sendJSON(res, QJsonObject{{"totalPoints", cents / 100}, {"spendPoints", cents / 200}});
    });

    // A customer without a card is not found.
    server.Get(R"(/rest/(de|at|ch)/bonuscard)", [context](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!context.oauth->requireUser(req, res, &user))
            return;
        const QJsonValue card = context.fixtureJSON("community.json")["loyaltyCards"][QString::fromStdString(user)];
        if (!card.isString()) {
            res.status = 404;
            return;
        }
        sendJSON(res, QJsonObject{{"bonuskartennummer", card}});
    });

    server.Get("/rest/community/profile", [context](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        if (!context.oauth->requireUser(req, res, &user))
            return;
        const QJsonValue profile = context.fixtureJSON("community.json")["profile"][QString::fromStdString(user)];
        sendJSON(res, profile.isObject() ? profile.toObject() : QJsonObject{{"name", QString::fromStdString(user)}});
    });

    // Titles that contain the term, which the server trims itself, or the articles of a code.
    server.Get("/rest/community/search", [context](const httplib::Request& req, httplib::Response& res) {
        const QString term = QString::fromStdString(req.has_param("q") ? req.get_param_value("q") : "").trimmed();
        // A scanned code finds the articles printed with it.
        QJsonArray payload = context.fixtureJSON("community.json")["searchByCode"][term].toArray();
        for (const QJsonValue& record : context.fixtureJSON("community.json")["search"].toArray())
            if (!term.isEmpty() && record["titel"].toString().contains(term, Qt::CaseInsensitive))
                payload.append(record);
        sendJSON(res, QJsonObject{{"payload", payload}});
    });
}

} // namespace samplebackend
