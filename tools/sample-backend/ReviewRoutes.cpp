/*
 * Serves reviews, reviewers and module pages out of JSON fixtures. Each GET handler that needs a
 * fixture parses it afresh for the request, edits that private copy to fit the article, reviewer
 * or page asked for, and sends it, so one request's edits never reach another. Posting a review
 * checks the login and the fields but stores nothing. What the handlers share is the RouteContext,
 * copied into each of them.
 */
#include "ReviewRoutes.h"
#include "SampleBackend.h"

#include "OAuthServer.h"

#include <httplib.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace samplebackend {

namespace {

// A fixture that is missing, malformed or an array turns into an empty object. Lookups on it then
// give empty lists, so a route answers with less content instead of failing.
QJsonObject jsonFixture(const RouteContext& context, const std::string& name)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(context.fixture(name))).object();
}

// For a QJsonObject this overload is an exact match and wins over the one in RouteContext.h, which
// takes a QJsonValue. It leaves res.status alone.
void sendJSON(httplib::Response& res, const QJsonObject& object)
{
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

// The fallback counts only when the parameter is absent. One that is present but not a number
// becomes 0 through atoi, so "seite=abc" means page 0.
int intParam(const httplib::Request& req, const char* name, int fallback)
{
    return req.has_param(name) ? std::atoi(req.get_param_value(name).c_str()) : fallback;
}

// Tips of the store's three booksellers (77, 78 and 79, whose profiles exist) on books of
// the fixtures, as a store's page of recommendations shows them.
QJsonArray storeTips()
{
    struct Tip {
        int reviewer;
        const char* name;
        const char* picture;
        int article;
        const char* title;
        const char* text;
        // Ten times the stars, as the fixtures' "bewertung": 45 is four and a half.
        int stars;
    };
    static const Tip tips[] = {
        {77, "Petra Sommerfeld", "petra-sommerfeld.jpg", 1101, "Ein Buch für lange Abende",
         "Still, genau beobachtet und voller Wärme: ein Winter am See, den man nicht vergisst.", 50},
        {78, "Lena Hartmann", "lena-hartmann.jpg", 2101, "Meine Entdeckung des Jahres",
         "Ein Wald, ein verschwundener Bruder und Stimmen, die alles gehört haben. Ich habe es an einem Abend gehört.", 45},
        {79, "Jonas Albrecht", "jonas-albrecht.jpg", 1103, "Große Erzählkunst",
         "Ein Jahr im Leben eines Dorfes, erzählt im Rhythmus der Kraniche. Leise und eindringlich.", 40},
    };
    QJsonArray reviews;
    int number = 0;
    // The position gives each tip its own id and date: 8100, 8101 and 8102, each three days (3 *
    // 86400000 ms) older than the one before, so the list is newest first.
    for (const Tip& tip : tips) {
        reviews.append(QJsonObject{
            {"identNr", 8100 + number},
            {"titel", QString::fromUtf8(tip.title)},
            {"text", QString::fromUtf8(tip.text)},
            {"bewertung", tip.stars},
            {"angelegtAm", 1717200000000.0 - 86400000.0 * 3 * number},
            {"artikel", QJsonObject{{"identNr", tip.article}}},
            {"bewerterProfil", QJsonObject{{"identNr", tip.reviewer},
                                           {"name", QString::fromUtf8(tip.name)},
                                           {"profilBildUrl", QString::fromUtf8(tip.picture)},
                                           {"filialId", 4711},
                                           {"buchHaendler", true}}},
            {"bewertungsherkunft", "FILIALE"}});
        ++number;
    }
    return reviews;
}

} // namespace

// Every handler copies the context, because the caller's may end with this call. The OAuthServer
// inside is only pointed to and must live as long as the handlers can run.
void installReviewRoutes(httplib::Server& server, const RouteContext& context)
{
    // The same reviews for every article but those the fixture lists as without any, and
    // those with reviews of their own (the book 1101: five by booksellers of two stores,
    // five by customers).
    const auto articleReviews = [context](const httplib::Request& req, httplib::Response& res) {
        QJsonObject answer = jsonFixture(context, "reviews-article.json");
        // These two keys steer the handler and are no part of the answer; take() removes them so
        // that the client doesn't receive them.
        const QJsonArray without = answer.take("ohneBewertungen").toArray();
        const QJsonObject own = answer.take("proArtikel").toObject();
        const std::string articleText = req.matches[1];
        // Text that is no number gives 0. The list of articles without reviews is compared by
        // number, while the articles' own reviews are looked up by the text as it stands in the
        // path.
        const qint64 article = QString::fromStdString(articleText).toLongLong();
        for (const QJsonValue& id : without)
            if (id.toInteger() == article)
                answer.insert("bewertungen", QJsonArray());
        // Comes after the loop, so an article named in both places gets its own reviews and not
        // the empty list.
        if (own.contains(QString::fromStdString(articleText)))
            answer.insert("bewertungen", own.value(QString::fromStdString(articleText)));
        sendJSON(res, answer);
    };
    // One handler fits both patterns because the article is the first capture in each; the work's
    // id is matched but not used.
    server.Get(R"(/rest/reviews/artikel/([^/]+))", articleReviews);
    server.Get(R"(/rest/work-reviews/artikel/([^/]+)/werk/([^/]+))", articleReviews);

    // Reviewer 77 has 75 reviews: the record's two, newest, then those of
    // reviewer-77-reviews.json, a page of "seitenAnzahl" at a time. 78 and 79 have none;
    // others are unknown.
    server.Get(R"(/rest/reviews/bewerter/([^/]+))", [context](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        QJsonObject reviewer = jsonFixture(context, "reviewer.json");
        if (id == "77") {
            QJsonArray all = reviewer.value("bewertungen").toObject().value("bewertungen").toArray();
            for (const QJsonValue& review : jsonFixture(context, "reviewer-77-reviews.json").value("bewertungen").toArray())
                all.append(review);
            // Both values are clamped, so the slice never starts before the first review and a
            // page holds at least one.
            const int page = std::max(0, intParam(req, "seite", 0));
            const int perPage = std::max(1, intParam(req, "seitenAnzahl", 30));
            QJsonArray slice;
            // With 75 reviews and 30 a page, page 2 covers 60 to 74 and reports no next page, as
            // 90 is not below 75. A page past the end gives an empty list.
            for (qsizetype i = qsizetype(page) * perPage; i < all.size() && i < qsizetype(page + 1) * perPage; ++i)
                slice.append(all[i]);
            reviewer["bewertungen"] = QJsonObject{
                {"bewertungen", slice},
                {"paging", QJsonObject{{"seite", page}, {"seitenAnzahl", perPage},
                                       {"naechsteSeiteVorhanden", qsizetype(page + 1) * perPage < all.size()}}}};
            // The total over all pages, not the length of the slice.
            reviewer["anzahlBewertungen"] = int(all.size());
        } else if (id == "78") {
            // A colleague of 77 at the same store, under her own name and portrait.
            reviewer["identNr"] = 78;
            reviewer["name"] = "Lena Hartmann";
            reviewer["email"] = "l.hartmann@example.org";
            reviewer["profilBildUrl"] = "lena-hartmann.jpg";
            // The fixture's reviews belong to 77 and have to be replaced. Fields not set in this
            // branch go out as reviewer.json has them.
            reviewer["bewertungen"] = QJsonObject{{"bewertungen", QJsonArray()}, {"paging", QJsonObject{}}};
            reviewer["anzahlBewertungen"] = 0;
        } else if (id == "79") {
            // A bookseller behind the wish list's recommendations.
            reviewer["identNr"] = 79;
            reviewer["name"] = "Jonas Albrecht";
            reviewer["profilBildUrl"] = "jonas-albrecht.jpg";
            reviewer["bewertungen"] = QJsonObject{{"bewertungen", QJsonArray()}, {"paging", QJsonObject{}}};
            reviewer["anzahlBewertungen"] = 0;
        } else if (id != "77") {
            res.status = 404;
            return;
        }
        sendJSON(res, reviewer);
    });

    // The bookseller test user (100002) has no reviewer record: an empty answer.
    server.Get(R"(/rest/reviewers/kunde/([^/]+))", [context](const httplib::Request& req, httplib::Response& res) {
        if (std::string(req.matches[1]) == "100002") {
            res.status = 204;
            return;
        }
        QJsonObject reviewer = jsonFixture(context, "reviewer.json");
        // This answer describes the reviewer only; the reviews come from the route above.
        reviewer.remove("bewertungen");
        reviewer["kundeId"] = std::atoi(std::string(req.matches[1]).c_str());
        sendJSON(res, reviewer);
    });

    // A module's reviews: "buchhaendler" mixes booksellers and customers, "kunden" has
    // customers only.
    server.Get("/rest/reviews/module", [context](const httplib::Request& req, httplib::Response& res) {
        QJsonArray reviews;
        // A missing or unknown "typ" counts as the mixed list.
        const bool customersOnly = req.get_param_value("typ") == "kunden";
        for (const QJsonValue& review : jsonFixture(context, "reviews-article.json").value("bewertungen").toArray()) {
            // A review without a profile or without the flag reads as false and so passes as a
            // customer's.
            const bool bookseller = review["bewerterProfil"]["buchHaendler"].toBool();
            if (!customersOnly || !bookseller)
                reviews.append(review);
        }
        if (!customersOnly) {
            for (const QJsonValue& tip : storeTips())
                reviews.append(tip);
        }
        // Every page carries the same reviews and only the flag changes: pages 0 to 2 announce
        // another one, page 3 is the last, so a client that keeps loading comes to an end.
        const int page = intParam(req, "seite", 0);
        sendJSON(res, QJsonObject{{"bewertungen", reviews},
                                  {"paging", QJsonObject{{"seite", page}, {"seitenAnzahl", 10}, {"naechsteSeiteVorhanden", page < 3}}}});
    });

    server.Post(R"(/rest/reviews/artikel/([^/]+))", [context](const httplib::Request& req, httplib::Response& res) {
        if (!context.oauth->requireUser(req, res))
            return;
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        // As the app sends it: stars times ten as text, a title and a text.
        const int stars = body.value("bewertung").toString().toInt();
        // The rating must be text from "10" to "50". A JSON number reads as an empty string, hence
        // 0, and is refused, as is a body that is no JSON object, since all its fields are then
        // empty.
        if (body.value("status").toString() != "freigabe" || stars < 10 || stars > 50
            || body.value("titel").toString().isEmpty() || body.value("text").toString().isEmpty()) {
            res.status = 400;
            res.set_content("{\"fehler\":\"Bewertung unvollständig\"}", kJSONContentType);
            return;
        }
        sendJSON(res, QJsonObject{{"status", "eingegangen"}});
    });
}

} // namespace samplebackend
