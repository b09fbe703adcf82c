// The top booksellers: the two of the reviewer record first (Petra Sommerfeld, then
// Jonas Albrecht), then generated booksellers up to the hundred the app asks for.

#include "RouteContext.h"
#include "SampleBackend.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>

namespace samplebackend {

namespace {

// generatedBookseller takes its indexes modulo 10 for both name tables and modulo 8 for the
// cities, so a table that changes length needs its modulus changed too.
const char* const kFirstNames[] = {"Anna", "Ben", "Clara", "David", "Eva", "Felix", "Greta", "Hannes", "Ida", "Jakob"};
const char* const kLastNames[] = {"Bauer", "Krüger", "Lorenz", "Möller", "Neumann", "Otto", "Peters", "Richter", "Schulz", "Vogel"};
const char* const kCities[] = {"Hamburg", "Köln", "Leipzig", "Dresden", "Bremen", "Freiburg", "Kiel", "Mainz"};

// The last digit picks the first name and the tens digit the last name, so indexes 0 to 99 give
// distinct names. Index 23 takes first name 3, last name 2 and city 23 % 8 = 7, with "identNr"
// 2023 and picture "top-23.jpg".
QJsonObject generatedBookseller(int index)
{
    const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirstNames[index % 10]),
                                                      QString::fromUtf8(kLastNames[(index / 10) % 10]));
    QJsonObject bookseller{{"identNr", 2000 + index},
                           {"kundeId", 900000 + index},
                           {"name", name},
                           {"buchHaendler", true},
                           {"filialId", 4711}};
    // Every seventh has no city, every fifth no picture: the list shows both.
    if (index % 7 != 0)
        bookseller["ort"] = QString::fromUtf8(kCities[index % 8]);
    if (index % 5 != 0)
        bookseller["profilBildUrl"] = QStringLiteral("top-%1.jpg").arg(index);
    return bookseller;
}

} // namespace

void installTopBooksellerRoutes(httplib::Server& server, const RouteContext& context)
{
    server.Get("/rest/reviewers/top", [context](const httplib::Request& req, httplib::Response& res) {
        QJsonObject first = context.fixtureJSON("reviewer.json").toObject();
        first.remove("bewertungen");
        // Copied after the reviews are removed; fields not replaced below are the same for both.
        QJsonObject second = first;
        second["identNr"] = 79;
        second["name"] = "Jonas Albrecht";
        second["profilBildUrl"] = "jonas-albrecht.jpg";
        QJsonArray booksellers{first, second};
        // atoi gives 0 for text that is not a number, which leads to an empty list; 250 is cut to
        // 100.
        const int count = req.has_param("seitenAnzahl") ? std::clamp(std::atoi(req.get_param_value("seitenAnzahl").c_str()), 0, 100) : 100;
        // Starts at 2 because two records are already in the list: a count of 5 adds indexes 2, 3
        // and 4.
        for (int index = 2; index < count; ++index)
            booksellers.append(generatedBookseller(index));
        // Only matters for a count of 0 or 1, where the two fixed records are already too many.
        while (booksellers.size() > count)
            booksellers.removeLast();
        sendJSON(res, QJsonObject{{"bewerterProfile", booksellers}});
    });
}

} // namespace samplebackend
