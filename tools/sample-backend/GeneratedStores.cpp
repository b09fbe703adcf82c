/*
 * Makes up the stores of one region from their index alone, so the same id gives the same store on
 * every run. The list is built once, on first use, and then shared; single stores are looked up in
 * it by their distance from the first id.
 */
#include "GeneratedStores.h"

#include <QString>
#include <QStringList>

namespace samplebackend {

namespace {

// These lists are set up at program start, so other files' static initialisers must not ask for
// stores.
const QStringList kTowns{"Husum", "Heide", "Itzehoe", "Rendsburg", "Eckernförde", "Schleswig", "Niebüll",
                         "Bad Segeberg", "Neumünster", "Plön", "Eutin", "Ratzeburg", "Mölln", "Preetz",
                         "Elmshorn", "Pinneberg", "Wedel", "Uetersen", "Kaltenkirchen", "Bad Oldesloe"};
// Keep the length coprime to the step 7 used below: with 14 streets, only two would ever be
// chosen.
const QStringList kStreets{"Markt", "Hauptstraße", "Bahnhofstraße", "Große Straße", "Kirchenstraße", "Holstenstraße",
                           "Am Hafen", "Lange Reihe", "Norderstraße", "Süderstraße", "Rathausplatz", "Mühlenweg"};
const QStringList kNames{"Buchhandlung am %1", "Bücherstube %1", "Lesezeit %1", "Buchhaus %1", "Das Bücherschiff %1"};
// An empty entry means that the store gets no "namenszusatz" at all.
const QStringList kAdditions{"", "im Einkaufszentrum", "", "am Bahnhof", "", "", "in der Altstadt"};
const QStringList kHours{
    "Mo-Fr 9:00-18:30, Sa 9:00-14:00",
    "Mo-Fr 9:30-19:00, Sa 9:30-16:00",
    "Mo-Mi 9:00-18:00, Do-Fr 9:00-20:00, Sa 9:00-18:00; in den Sommerferien samstags nur bis 14:00",
    "Mo-Sa 10:00-20:00",
    "Di-Fr 10:00-13:00 und 14:30-18:00, Sa 10:00-13:00; montags geschlossen",
};

// Index 1, for example, gives "Buchhaus Lange Reihe" at Lange Reihe 14, 24037 Heide, with the
// telephone number "04101 200017" and no e-mail address.
QJsonArray makeStores()
{
    QJsonArray stores;
    for (int index = 0; index < kGeneratedRegionStoreCount; ++index) {
        const qint64 id = kGeneratedFirstStoreId + index;
        // Steps coprime to the list lengths spread the combinations over the stores.
        const QString town = kTowns.at(index % kTowns.size());
        const QString street = kStreets.at((index * 7) % kStreets.size());
        QJsonObject store{
            {"sapFilialnummer", id},
            {"name", kNames.at((index * 3) % kNames.size()).arg(index % 2 ? street : town)},
            {"plz", QString::number(24000 + (index * 37) % 1000)},
            {"stadt", town},
            {"strasse", QStringLiteral("%1 %2").arg(street).arg(1 + (index * 13) % 120)},
            {"laenderIso", "DE"},
            {"oeffnungszeiten", kHours.at(index % kHours.size())},
            {"regioId", kGeneratedRegionId},
        };
        if (const QString addition = kAdditions.at(index % kAdditions.size()); !addition.isEmpty())
            store.insert("namenszusatz", addition);
        // Some stores lack a telephone number (index 3, 7, 11) and most an e-mail address, so both
        // kinds of record occur.
        if (index % 4 != 3)
            store.insert("tele", QStringLiteral("04%1 %2").arg(100 + index % 800).arg(200000 + index * 17));
        if (index % 5 == 0)
            store.insert("email", QStringLiteral("filiale%1@example.org").arg(id));
        stores.append(store);
    }
    return stores;
}

} // namespace

QJsonObject generatedRegion()
{
    return QJsonObject{{"regioId", kGeneratedRegionId},
                       {"laenderIso", "DE"},
                       {"name", "Filialnetz Nord"},
                       {"anzahlFilialen", kGeneratedRegionStoreCount}};
}

const QJsonArray& generatedRegionStores()
{
    // Built on the first call; the reference stays valid for later callers.
    static const QJsonArray stores = makeStores();
    return stores;
}

QJsonObject generatedStore(qint64 storeId)
{
    // Works because makeStores() appends in id order without gaps. Ids outside the range give an
    // empty object.
    const qint64 index = storeId - kGeneratedFirstStoreId;
    if (index < 0 || index >= kGeneratedRegionStoreCount)
        return {};
    return generatedRegionStores().at(int(index)).toObject();
}

} // namespace samplebackend
