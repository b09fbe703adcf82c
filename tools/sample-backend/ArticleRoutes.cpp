/*
 * Answers the article routes of the sample HTTP server with JSON. The handlers split the
 * comma-separated part of the path and ask one shared Catalogue, which searches the hand-written
 * fixtures first and otherwise computes a record from the id. Generated values depend on nothing
 * but the id and the base URL, so a request gives the same article in every run. The fixtures are
 * loaded once, by the first lookup that needs them, and are just read after that.
 */
#include "ArticleRoutes.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <mutex>

namespace samplebackend {

namespace {

// The shops of generated articles in turn: the service's identifiers and shop numbers.
struct Shop {
    const char* identifier;
    int number;
};
// Picked by id % 4: article 1001 is in ebooks, 1002 in audioBooks, 1003 in movies and 1004 in
// books.
const Shop kShops[] = {{"books", 1}, {"ebooks", 2}, {"audioBooks", 3}, {"movies", 5}};

// Whatever is not an array goes out as an object, so a plain string or number would become {}.
void sendJSON(httplib::Response& res, const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    res.set_content(document.toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

// Text that does not parse, or holds no array, gives an empty array and no error; lookups then
// fall through to the generated articles.
QJsonArray parse(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

} // namespace

// Declared ahead for Catalogue, and outside the unnamed namespace: inside it, this would name a
// different function from the one defined below.
QJsonObject generatedFormat(qint64 id, const QString& baseURL);

namespace {

// The hand-written records, looked up before any article is generated.
struct Catalogue {
    FixtureReader fixture;
    BaseURLReader baseURL;
    // Lets one request load while others that arrive at the same time wait. It also makes a
    // Catalogue impossible to copy, so the handlers share one by pointer.
    std::once_flag loaded;
    QJsonArray handWritten;

    // Read on first use: the fixtures name the server's port, known only once it listens.
    void load()
    {
        std::call_once(loaded, [this] {
            handWritten = parse(fixture("articles.json"));
            // The audio articles whose samples the server plays.
            for (const QJsonValue& record : parse(fixture("articles-samples.json")))
                handWritten.append(record);
            // A work whose formats fall into groups, for the format picker.
            for (const QJsonValue& record : parse(fixture("articles-formats.json")))
                handWritten.append(record);
        });
    }

    // A hand-written record wins over the generated one with the same id. An empty object means
    // not found, and callers test for that.
    QJsonObject byId(qint64 id)
    {
        load();
        for (const QJsonValue& record : handWritten)
            if (record.toObject().value("artikelId").toInteger() == id)
                return record.toObject();
        // Handlers pass 0 for text that is no number, so this bound also turns such input away.
        if (id < 1 || id > kLastArticleId)
            return {};
        return generatedArticleRecord(id, baseURL());
    }

    // The hand-written records of a work, else the generated article that stands for it.
    QJsonArray byWork(qint64 workId)
    {
        // Records without a werkId read as -1 below. With a default of 0 they would match work 0,
        // which is also what unreadable text becomes.
        load();
        QJsonArray records;
        for (const QJsonValue& record : handWritten)
            if (record.toObject().value("werkId").toInteger(-1) == workId)
                records.append(record);
        if (records.isEmpty() && workId > 0 && workId * 10 + 1 <= kLastArticleId)
            records.append(byId(workId * 10 + 1));
        return records;
    }

    // The articles an EAN finds: mostly one, none for unknown codes.
    QJsonArray byEAN(const QString& ean)
    {
        if (ean == QLatin1String(kTwoArticlesEAN)) {
            // Two articles that both carry the code, as a code printed on two editions.
            QJsonArray records;
            for (const qint64 id : {1001, 2001}) {
                QJsonObject record = byId(id);
                // byId() returns a copy, so the replaced code shows in this answer but not in the
                // catalogue.
                record.insert("ean", ean);
                records.append(record);
            }
            return records;
        }
        if (ean == QLatin1String(kWithdrawnArticleEAN)) {
            // Built without byId(), so neither the fixtures nor the id range matter here, and the
            // record has no werkArtikel.
            QJsonObject record = generatedFormat(kWithdrawnArticleId, baseURL());
            record.insert("ean", ean);
            return QJsonArray{record};
        }
        const QJsonObject record = singleByEAN(ean);
        return record.isEmpty() ? QJsonArray() : QJsonArray{record};
    }

    QJsonObject singleByEAN(const QString& ean)
    {
        load();
        for (const QJsonValue& record : handWritten)
            if (record.toObject().value("ean").toString() == ean)
                return record.toObject();
        // Reverses generatedEAN(): 9780000001234 has the ten digits 0000001234 after the prefix
        // and leads to article 1234. The last digit is part of the id and is not verified as a
        // check digit.
        if (ean.size() != 13 || !ean.startsWith(u"978"))
            return {};
        bool ok = false;
        const qint64 id = ean.mid(3).toLongLong(&ok);
        return ok ? byId(id) : QJsonObject();
    }
};

// A list record: generated articles come wrapped with their work's leading format, as
// the service sends them; hand-written ones come bare.
QJsonObject listRecord(const QJsonObject& record)
{
    const qint64 id = record.value("artikelId").toInteger();
    // Records carry no mark of their origin, so the title decides: one equal to the title computed
    // for its id counts as generated.
    if (record.value("titel").toString() != generatedTitle(id))
        return record;
    // The outer titel differs from the one inside fuehrenderArtikel, so it shows which of the two
    // a client displays.
    return QJsonObject{{"artikelId", id},
                       {"werkId", record.value("werkId")},
                       {"titel", QStringLiteral("Listeneintrag %1").arg(id)},
                       {"fuehrenderArtikel", record}};
}

QStringList splitList(const std::string& text)
{
    // Empty parts are dropped: "12,,13," gives two entries, and an empty path segment gives none.
    return QString::fromStdString(text).split(u',', Qt::SkipEmptyParts);
}

} // namespace

// Must depend on the id alone, because listRecord() computes the title again to recognise
// generated records.
QString generatedTitle(qint64 articleId)
{
    // Beginnings with and without an ending: neighbouring ids never share a title.
    static const char* const beginnings[] = {
        "Der Sommer",      "Die Nacht",  "Das Haus",     "Der Leuchtturm",   "Die Stille",   "Das Erbe",
        "Der Garten",      "Die Reise",  "Das Versprechen", "Der Fluss",     "Die Insel",    "Das Geheimnis",
        "Der Winter",      "Die Buchhändlerin", "Das Echo", "Der Weg",       "Die Farbe",    "Das Licht",
        "Der Wald",        "Die Stunde", "Das Lied",     "Der letzte Zug",   "Die Kartografin"};
    static const char* const endings[] = {
        "am Meer",         "in Lissabon",    "der Schwestern", "im Nebel",     "hinter den Dünen",
        "des Uhrmachers",  "am Fluss",       "im Schnee",      "von Triest",   "der Erinnerung",
        "unter Linden",    "im Spätsommer",  "an der Elbe",    "der Wölfe",    "im Norden",
        "ohne Namen",      "aus Glas",       "über den Dächern", "der Kraniche"};
    // A negative id would give a negative remainder and index before the table, so it counts as 0.
    // The divisors 23 and 19 below are the lengths of the two tables and have to change with them.
    const qint64 id = std::max<qint64>(articleId, 0);
    const QString beginning = QString::fromUtf8(beginnings[id % 23]);
    // Ids run in blocks of 23, and every third block goes without an ending: 0 to 22, 69 to 91 and
    // so on. Article 5 is plain "Das Erbe".
    if ((id / 23) % 3 == 0)
        return beginning;
    // For 1001 the beginning is number 12 and the ending (7007 + 43) % 19 = 1, which makes "Der
    // Winter in Lissabon".
    return beginning + u' ' + QString::fromUtf8(endings[(id * 7 + id / 23) % 19]);
}

QString generatedAuthorName(qint64 articleId)
{
    static const char* const firstNames[] = {"Anna",  "Jonas", "Marie", "Lukas",  "Clara", "Felix", "Lea",
                                             "Paul",  "Hanna", "Emil",  "Ida",    "Moritz", "Greta", "Jakob",
                                             "Frieda", "Anton", "Mila", "Theo",   "Lotte", "Karl"};
    static const char* const surnames[] = {"Berger", "Hoffmann", "Lindqvist", "Weiss",  "Brandt", "Keller",
                                           "Vogel",  "Ebert",    "Hartmann",  "Albers", "Roth",   "Falk",
                                           "Neumann", "Kramer",  "Seidel",    "Lorenz", "Haas",   "Engel",
                                           "Busch",  "Wolf",     "Franke",    "Pohl",   "Marquardt", "Jansen"};
    // One name per author number (the id modulo 97), no two numbers alike.
    const qint64 author = std::max<qint64>(articleId, 0) % 97;
    // The pair of indexes repeats after 120 numbers, the least common multiple of 20 and 24, so 97
    // authors stay distinct. Article 1001 has author 31, with first name 11 and surname 217 % 24 =
    // 1.
    return QString::fromUtf8(firstNames[author % 20]) + u' ' + QString::fromUtf8(surnames[(author * 7) % 24]);
}

// Zero padding brings ids of up to ten digits to the 13 characters that singleByEAN() asks for; a
// longer id would give a code it does not take back.
std::string generatedEAN(qint64 articleId) { return "978" + QStringLiteral("%1").arg(articleId, 10, 10, QChar(u'0')).toStdString(); }

// Article 1001 lists 1002 and 1003, while those two list nothing themselves. Near the end of the
// range the list is left out, so it never names an article past kLastArticleId.
QJsonObject generatedArticleRecord(qint64 id, const QString& baseURL)
{
    QJsonObject record = generatedFormat(id, baseURL);
    // The first article of each ten lists the next two as other formats of its work.
    if (id % 10 == 1 && id + 2 <= kLastArticleId)
        record.insert("werkArtikel", QJsonArray{generatedFormat(id + 1, baseURL), generatedFormat(id + 2, baseURL)});
    return record;
}

// Runs from 499 to 4399 in steps of 100 and starts over every 40 ids; article 1001 costs 599
// cents.
int generatedPriceInCents(qint64 articleId) { return 499 + int(articleId % 40) * 100; }

// Needs an id of 0 or more, since a negative remainder would index before kShops. The rating
// follows from the id as well: 1001 gets 10 + 7007 % 41 = 47, or 4.7 stars, from 13 ratings.
QJsonObject generatedFormat(qint64 id, const QString& baseURL)
{
    const Shop& shop = kShops[id % 4];
    const int price = generatedPriceInCents(id);
    // Dropping the last digit for werkId puts ten neighbouring ids in one work, although each has
    // its own title. The cover's encodedTitel has hyphens for spaces before it is percent-encoded.
    QJsonObject record{
        {"artikelId", id},
        {"werkId", id / 10},
        {"titel", generatedTitle(id)},
        {"ean", QString::fromStdString(generatedEAN(id))},
        {"shop", QJsonObject{{"identNr", shop.number}, {"text", shop.identifier}}},
        {"autor", QJsonArray{QJsonObject{{"identNr", int(id % 97)}, {"name", generatedAuthorName(id)}}}},
        {"medium", QJsonObject{{"text", "Taschenbuch"}}},
        {"verkaufspreis", QJsonObject{{"betrag", price}, {"waehrung", QJsonObject{{"identNr", 1}, {"text", "EUR"}}}}},
        {"meldeschluessel", QJsonObject{{"kaufbar", "K"}, {"text", "Sofort lieferbar"}}},
        {"coverbild", QJsonObject{{"urlPrefix", baseURL + QStringLiteral("/images/covers/")},
                                  {"imageprefixid", QString::fromStdString(generatedEAN(id))},
                                  {"ordering", 1},
                                  {"encodedTitel", QString::fromLatin1(QUrl::toPercentEncoding(generatedTitle(id).replace(u' ', u'-')))},
                                  {"platzhalter", false},
                                  {"breite", 240},
                                  {"hoehe", 360}}},
    };
    // Four in five articles are rated, from one to five stars (in tenths).
    if (id % 5 != 0)
        record.insert("bewertungsStatistik", QJsonObject{{"durchschnittsbewertung", 10 + int(id * 7 % 41)},
                                                         {"anzahlBewertungen", 1 + int(id % 23)}});
    return record;
}

// Makes a Catalogue for this one lookup, so each call reads and parses the fixtures again. An
// unknown id gives an empty object.
QJsonObject articleRecord(qint64 articleId, const FixtureReader& fixture, const QString& baseURL)
{
    Catalogue catalogue;
    catalogue.fixture = fixture;
    catalogue.baseURL = [baseURL] { return baseURL; };
    return catalogue.byId(articleId);
}

void installArticleRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL)
{
    // The handlers hold this pointer by value, which keeps the catalogue alive after this function
    // returns.
    auto catalogue = std::make_shared<Catalogue>();
    catalogue->fixture = fixture;
    catalogue->baseURL = baseURL;

    // Detail records; none matching is a 404 without a body.
    const auto sendDetails = [](httplib::Response& res, const QJsonArray& records) {
        if (records.isEmpty()) {
            res.status = 404;
            return;
        }
        sendJSON(res, records);
    };

    // Unknown codes are left out, and the 404 comes when none of the codes found an article. A
    // code that finds two articles adds both.
    server.Get(R"(/rest/articles/ean/([^/]*)/detail)", [catalogue, sendDetails](const httplib::Request& req, httplib::Response& res) {
        QJsonArray records;
        for (const QString& ean : splitList(req.matches[1]))
            for (const QJsonValue& record : catalogue->byEAN(ean))
                records.append(record);
        sendDetails(res, records);
    });
    // Unlike the detail routes, this answers 200 with an empty array when nothing matches. Without
    // hand-written records, work 100 is answered by article 1001.
    server.Get(R"(/rest/articles/werk/([^/]*))", [catalogue](const httplib::Request& req, httplib::Response& res) {
        QJsonArray records;
        for (const QString& work : splitList(req.matches[1]))
            for (const QJsonValue& record : catalogue->byWork(work.toLongLong()))
                records.append(listRecord(record.toObject()));
        sendJSON(res, records);
    });
    server.Get(R"(/rest/articles/([^/]*)/detail)", [catalogue, sendDetails](const httplib::Request& req, httplib::Response& res) {
        // Applies when this id is asked for alone: the answer is then 200 with [] in place of a
        // 404. In a list with other ids it is looked up like them.
        if (splitList(req.matches[1]) == QStringList{QString::number(kEmptyDetailArticleId)}) {
            sendJSON(res, QJsonArray());
            return;
        }
        QJsonArray records;
        for (const QString& id : splitList(req.matches[1]))
            if (const QJsonObject record = catalogue->byId(id.toLongLong()); !record.isEmpty())
                records.append(record);
        sendDetails(res, records);
    });
    // Unknown ids are dropped, so the answer can be shorter than the request and positions need
    // not line up; artikelId tells which record is which.
    server.Get(R"(/rest/articles/([^/]*))", [catalogue](const httplib::Request& req, httplib::Response& res) {
        QJsonArray records;
        for (const QString& id : splitList(req.matches[1]))
            if (const QJsonObject record = catalogue->byId(id.toLongLong()); !record.isEmpty())
                records.append(listRecord(record));
        sendJSON(res, records);
    });

}

} // namespace samplebackend
