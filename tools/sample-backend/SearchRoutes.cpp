/*
 * Registers the search and suggest endpoints of the sample server and computes their answers from
 * the request alone, apart from one fixture and the base URL. A term is hashed to a seed, the seed
 * drives generatedArticlePage, and the resulting JSON object is then extended or trimmed before it
 * is sent. Quick and expert search run through one shared lambda and differ in the parameter that
 * holds the term and in whether filters count. The fixture is loaded by the first search and
 * shared by both routes, while suggestions need only the seed.
 */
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

// Polynomial hash over the UTF-16 units, reduced at each step, so the result stays in 0 to 1000002
// and the multiplication cannot overflow. "ab" gives 17 * 31 + 97 = 624, then 624 * 31 + 98 =
// 19442. An empty term yields 17.
qint64 seedOf(const QString& term)
{
    qint64 seed = 17;
    for (const QChar c : term)
        seed = (seed * 31 + c.unicode()) % 1000003;
    return seed;
}

QJsonObject suggestion(const char* type, const QString& name, const QString& shop, const QString& id)
{
    return QJsonObject{{"type", type}, {"name", name}, {"attributes", QJsonObject{{"S", shop}, {"id", id}}}};
}

QJsonObject filterElement(const QString& parameter, const QString& name, const QString& value, int hits, bool active)
{
    return QJsonObject{{"parameter", parameter}, {"bezeichnung", name}, {"aktiv", active}, {"anzahlTreffer", hits},
                       {"parameterwert", value}};
}

// A filter group whose element with the requested value comes back active.
QJsonObject filterGroup(const httplib::Request& req, const QString& parameter, const QString& name,
                        const QList<QPair<QString, QString>>& values)
{
    // A missing parameter reads as an empty string, which matches none of the values passed in
    // here, so the whole group comes back inactive. An unknown value has the same effect.
    const QString requested = QString::fromStdString(req.get_param_value(parameter.toStdString()));
    QJsonArray active;
    QJsonArray inactive;
    int hits = 3;
    for (const auto& [value, title] : values) {
        // Made-up hit counts between 1 and 41 that depend only on the position in the list: 22,
        // 32, 20, 18. Stepping before the comparison keeps an element's count the same whether it
        // is active or not.
        hits = hits * 7 % 41 + 1;
        if (value == requested)
            active.append(filterElement(parameter, title, value, hits, true));
        else
            inactive.append(filterElement(parameter, title, value, hits, false));
    }
    QJsonObject group{{"parameter", parameter}, {"bezeichnung", name}, {"inaktiveElemente", inactive}};
    // The key is left out, not sent as an empty array, when nothing in the group is chosen.
    if (!active.isEmpty())
        group.insert("aktiveElemente", active);
    return group;
}

// The refinement a search offers, named as the search names its parameters: the main
// categories of the local tree ("filterKATEGORIEN_1", by their filter ids), the next
// category level below a chosen one ("filterKATEGORIEN_<n>", deepest first) and the
// filters; requested values come back active.
QJsonObject searchFilters(const httplib::Request& req)
{
    QJsonArray groups;
    const QList<QPair<QString, QString>> mains{{"4711", "B\u00fccher"}, {"815", "eBooks"}, {"1001", "Bereich 1001"},
                                               {"1002", "Bereich 1002"}};
    QString chosen = QString::fromStdString(req.get_param_value("filterKATEGORIEN_1"));
    QList<QJsonObject> levels;
    // Each round offers the children of the category chosen one level up, then reads the choice
    // made at its own level. The walk ends at the first level without a choice, so a deeper
    // parameter behind a gap is ignored, and it never goes past level 4.
    for (int level = 2; !chosen.isEmpty() && level <= 4; ++level) {
        QList<QPair<QString, QString>> children;
        if (chosen == u"4711")
            children = {{"101", "Romane"}, {"102", "Krimis"}, {"103", "Sachbuch"}};
        else
            for (int i = 1; i <= 3; ++i)
                children.append({chosen + QString::number(i), QStringLiteral("Kategorie %1%2").arg(chosen).arg(i)});
        const QString parameter = QStringLiteral("filterKATEGORIEN_%1").arg(level);
        levels.prepend(filterGroup(req, parameter, QStringLiteral("Kategorien"), children));
        chosen = QString::fromStdString(req.get_param_value(parameter.toStdString()));
    }
    for (const QJsonObject& level : levels)
        groups.append(level);
    groups.append(filterGroup(req, "filterKATEGORIEN_1", "Kategorien", mains));
    groups.append(filterGroup(req, "filterPREIS", "Preis", {{"0-10", "bis 10 EUR"}, {"10-20", "10 bis 20 EUR"}, {"20-", "\u00fcber 20 EUR"}}));
    groups.append(filterGroup(req, "filterSPRACHE", "Sprache", {{"de", "Deutsch"}, {"en", "Englisch"}}));
    groups.append(filterGroup(req, "filterFORMAT", "Format", {{"hc", "Gebunden"}, {"tb", "Taschenbuch"}}));
    return QJsonObject{{"gruppen", groups}};
}

// The seed of a search: its term and every category or filter chosen, so a refined
// search finds other articles.
qint64 seedOfSearch(const httplib::Request& req, const QString& term)
{
    QString key = term;
    for (const auto& [name, value] : req.params)
        if (QString::fromStdString(name).startsWith(u"filter") && name != "filterMANDANTEN")
            key += u'&' + QString::fromStdString(name) + u'=' + QString::fromStdString(value);
    return seedOf(key);
}

void send(httplib::Response& res, const QJsonDocument& document)
{
    res.set_content(document.toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

} // namespace

void installSearchRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL)
{
    // Held by shared pointer because the route handlers outlive this function and are copied,
    // while a once_flag cannot be copied.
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
        // Requests may arrive on several threads; call_once lets one of them parse the fixture
        // while the others wait, and afterwards the page is only read. Text that is not a JSON
        // object leaves an empty page, which is not loaded again.
        std::call_once(fixtures->loaded, [&] {
            fixtures->page = QJsonDocument::fromJson(QByteArray::fromStdString(fixtures->read("navigation-articles.json"))).object();
        });
        const QString term = QString::fromStdString(req.get_param_value(termKey));
        if (term.isEmpty()) {
            res.status = 400;
            return;
        }
        // Compares the text, not the pointers. Only quick search lets filters change the hits and
        // offers them in "asn".
        const bool quick = std::string(termKey) == "suchbegriff";
        QJsonObject answer = generatedArticlePage(quick ? seedOfSearch(req, term) : seedOf(term),
                                                  QString::fromStdString(req.get_param_value("seite")).toInt(),
                                                  QString::fromStdString(req.get_param_value("artikelProSeite")).toInt(),
                                                  fixtures->page, fixtures->baseURL(), ListQuery::of(req));
        if (quick)
            answer.insert("asn", searchFilters(req));
        // A term without hits: an empty list on one page, nothing to refine.
        if (term == u"nichts") {
            // insert replaces the generated values under these keys; the other keys of the answer
            // stay.
            answer.insert("artikelliste", QJsonArray());
            answer.insert("gesamtanzahlArtikel", 0);
            answer.insert("paginierung", QJsonObject{{"aktuelleSeite", 1}, {"anzahlArtikelProSeite", 20},
                                                     {"naechsteSeiteVerfuegbar", false}, {"anzahlSeiten", 0}});
            answer.remove("asn");
        }
        if (term == u"ohne") {
            answer.remove("asn");
            answer.remove("sortieroptionen");
        }
        send(res, QJsonDocument(answer));
    };
    server.Get("/rest/suche/v1", [search](const httplib::Request& req, httplib::Response& res) { search(req, res, "suchbegriff"); });
    server.Get("/rest/suche/experte/v1", [search](const httplib::Request& req, httplib::Response& res) {
        // The presence of "interpret" decides, not its content: if it is there but empty, the
        // answer is 400 even when "autor" is filled.
        search(req, res, req.has_param("interpret") ? "interpret" : "autor");
    });

    // Product names and authors, as the suggest service mixes them; the shop line is the
    // shop's name as the user reads it, not its code.
    server.Get("/rest/suggest", [](const httplib::Request& req, httplib::Response& res) {
        const QString query = QString::fromStdString(req.get_param_value("query"));
        // Multiplying by ten leaves room for the three consecutive ids, so queries with different
        // seeds never share one: "ab" gets 194421 to 194423. An empty query is answered as well.
        const qint64 seed = seedOf(query) * 10 + 1;
        send(res, QJsonDocument(QJsonArray{
                      suggestion("productName", query + QStringLiteral(" Roman"), QStringLiteral("Bücher"), QString::number(seed)),
                      suggestion("author", QStringLiteral("Autorin ") + query, QStringLiteral("Bücher"), QString::number(seed + 1)),
                      suggestion("productName", query + QStringLiteral(" Hörbuch"), QStringLiteral("Hörbücher"), QString::number(seed + 2)),
                  }));
    });
}

} // namespace samplebackend
