// Recommendations with their work-to-work links, the linked-works tree, PayBack points,
// the loyalty card, and the community profile and catalogue search.
#include "ArticleRoutes.h"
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

// The wish list's recommendations: a request naming any article from 100001 to 199999
// (those the developer sample lists put on the wish list) is recommended 30 made-up works,
// 96001 to 96030, whose articles are the generated ones (work w: article w * 10 + 1).
// Page p of size s holds works k = (p - 1) * s + 1 to p * s in the group "empfehlungen",
// and page 1 four other articles in the group "aehnlich" (which sorts first). Each work k
// on the page has a link to a work of the wish list, in turn: with odd k the wish-list
// work is "werkId1", with even k "werkId2". The bookseller of work k is 77, 78 or 79
// (k % 3 = 1, 2, 0); work k with k % 10 = 0 has no link, k % 6 = 5 a link without
// bookseller ids, and k % 6 = 3 a second link from the next wish-list work with
// bookseller 77. Page 1 with 12 articles thus has 13 links.
constexpr int kWishlistRecommendedWorks = 30;
constexpr qint64 kFirstWishlistRecommendedWork = 96001;
constexpr qint64 kFirstOtherRecommendedArticle = 970011;

bool isWishlistSampleArticle(qint64 articleId) { return articleId >= 100001 && articleId <= 199999; }

// The work of an article: the hand-written record's, else the generated one's.
qint64 workOfArticle(const RouteContext& context, qint64 articleId)
{
    for (const QJsonValue& record : context.fixtureJSON("articles.json").toArray())
        if (record["artikelId"].toInteger() == articleId)
            return record["werkId"].toInteger();
    return articleId / 10;
}

QJsonObject wishlistRecommendations(const RouteContext& context, const QList<qint64>& articleIds, int page,
                                    int pageSize, const QString& baseURL)
{
    QList<qint64> wishlistWorks;
    for (const qint64 id : articleIds)
        wishlistWorks.append(workOfArticle(context, id));
    const auto link = [&wishlistWorks](int k, qsizetype partner, qint64 work, const QJsonArray& booksellers) {
        const qint64 own = wishlistWorks.at(partner % wishlistWorks.size());
        QJsonObject record{{"werkId1", k % 2 == 1 ? own : work}, {"werkId2", k % 2 == 1 ? work : own}};
        if (!booksellers.isEmpty())
            record.insert("bhIds", booksellers);
        return record;
    };
    QJsonArray articles;
    QJsonArray links;
    const int first = (page - 1) * pageSize + 1;
    for (int k = first; k <= std::min(kWishlistRecommendedWorks, first + pageSize - 1); ++k) {
        const qint64 work = kFirstWishlistRecommendedWork + k - 1;
        articles.append(generatedArticleRecord(work * 10 + 1, baseURL));
        if (k % 10 == 0)
            continue;
        static const int booksellers[] = {79, 77, 78};
        links.append(link(k, k - 1, work, k % 6 == 5 ? QJsonArray() : QJsonArray{booksellers[k % 3]}));
        if (k % 6 == 3)
            links.append(link(k, k, work, QJsonArray{77}));
    }
    QJsonArray others;
    for (int index = 0; page == 1 && index < 4; ++index)
        others.append(generatedArticleRecord(kFirstOtherRecommendedArticle + 10 * index, baseURL));
    const int pages = (kWishlistRecommendedWorks + pageSize - 1) / pageSize;
    return QJsonObject{
        {"paginierung", QJsonObject{{"aktuelleSeite", page},
                                    {"anzahlArtikelProSeite", pageSize},
                                    {"naechsteSeiteVerfuegbar", page < pages},
                                    {"anzahlSeiten", pages}}},
        {"gruppen", QJsonObject{{"empfehlungen", QJsonObject{{"artikelliste", articles}, {"gesamtanzahlArtikel", kWishlistRecommendedWorks}}},
                                {"aehnlich", QJsonObject{{"artikelliste", others}, {"gesamtanzahlArtikel", 4}}}}},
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
        QList<qint64> articleIds;
        for (const QString& id : articleId.split(u',', Qt::SkipEmptyParts))
            articleIds.append(id.toLongLong());
        if (std::any_of(articleIds.begin(), articleIds.end(), isWishlistSampleArticle)) {
            const int page = req.has_param("seite") ? std::max(1, std::atoi(req.get_param_value("seite").c_str())) : 1;
            const int pageSize = req.has_param("artikelProSeite") ? std::max(1, std::atoi(req.get_param_value("artikelProSeite").c_str())) : 10;
            const QString baseURL = QStringLiteral("http://") + QString::fromStdString(req.get_header_value("Host"));
            sendJSON(res, wishlistRecommendations(context, articleIds, page, pageSize, baseURL));
            return;
        }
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
