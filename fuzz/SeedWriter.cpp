// Writes the fuzzers' first inputs: the local backend's fixtures as they are, and the
// files the app itself writes (list, favourite, store and profile archives, and a whole
// settings file) made by the app's own code from those fixtures.
// Usage: mzr-fuzz-seeds <fixture dir> <app URL list> <output dir>
#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRArticleListItem.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/KeyedArchive.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cstdio>

using platform::KeyedArchiver;
using platform::UserDefaults;

namespace {

QDir outputDir;

// Puts one seed at folder/name below outputDir, which main sets before the first call. An existing
// file of that name is replaced, so a folder and name must be used for one seed. A failing open or
// short write ends the program with status 1.
void write(const QString& folder, const QString& name, const QByteArray& contents)
{
    // QFile creates no directories, so the folder has to exist before the open. One that cannot be
    // made shows up as the failing open below.
    outputDir.mkpath(folder);
    QFile file(outputDir.filePath(folder + u'/' + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// A fixture that cannot be opened ends the run with status 1. Text that is not JSON does not: it
// gives a null document, whose object() and array() are empty, so callers then work on nothing.
QJsonDocument readJSON(const QDir& fixtures, const QString& name)
{
    QFile file(fixtures.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return QJsonDocument::fromJson(file.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Moves Qt's standard writable locations to test directories before app code runs, so that
    // code asking for one does not get the user's real settings or caches.
    QStandardPaths::setTestModeEnabled(true);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <fixture dir> <app URL list> <output dir>\n", argv[0]);
        return 2;
    }
    const QDir fixtures(QString::fromLocal8Bit(argv[1]));
    outputDir = QDir(QString::fromLocal8Bit(argv[3]));
    platform::log::setSink([](const QString&) {});

    // JSON answers: every fixture.
    for (const QString& name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        // Copied byte for byte, without parsing, so spacing and member order stay as in the
        // fixture. One that cannot be opened is skipped here, while readJSON would end the run.
        QFile file(fixtures.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            write(QStringLiteral("article-json"), name, file.readAll());
    }

    // App URLs: one seed per line of the list.
    QFile urls(QString::fromLocal8Bit(argv[2]));
    if (!urls.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    // Counts the seeds written, not the lines read: after a comment and a blank line the first URL
    // is still url-1. A line feed divides the list, so a URL that needs one holds a backslash and
    // an n, replaced on writing. A # starts a comment in the first column alone.
    int number = 0;
    for (const QByteArray& line : urls.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            write(QStringLiteral("app-url"), QStringLiteral("url-%1").arg(++number), QByteArray(line).replace("\\n", "\n"));

    // The newer parsers: the fixtures each reads.
    const struct {
        const char* folder;
        QStringList fixtures;
    } answers[] = {
        {"linked-works", {QStringLiteral("linked-works.json"), QStringLiteral("recommendations.json")}},
        {"reviews",
         {QStringLiteral("reviewer.json"), QStringLiteral("reviewer-77-reviews.json"), QStringLiteral("reviews-article.json")}},
        {"inspiration", {QStringLiteral("inspiration.json"), QStringLiteral("inspiration-page.json")}},
    };
    // Parsed and written again in compact form. A QJsonObject keeps its members sorted by key, so
    // these seeds lose the fixture's member order; the copies under article-json keep it.
    for (const auto& answer : answers)
        for (const QString& name : answer.fixtures)
            write(QString::fromLatin1(answer.folder), name, readJSON(fixtures, name).toJson(QJsonDocument::Compact));
    // The reviews modules of the inspiration page, as one list.
    write(QStringLiteral("reviews"), QStringLiteral("inspiration-modules.json"),
          QJsonDocument(readJSON(fixtures, QStringLiteral("inspiration.json")).object().value(QLatin1String("inspiration_buch")).toArray())
              .toJson(QJsonDocument::Compact));
    // Reviews modules at addresses the app trusts, one naming a page of its own.
    const auto module = [](const char* url) {
        return QJsonObject{{QStringLiteral("identifier"), QStringLiteral("modul_tipps")},
                           {QStringLiteral("type"), QStringLiteral("reviews")},
                           {QStringLiteral("url"), QLatin1String(url)}};
    };
    // The second address already has seite=9 and a fragment. The reviews fuzzer asks for page 3
    // and expects seite to hold 3 alone, so this seed tests that the value is replaced, not added
    // to.
    write(QStringLiteral("reviews"), QStringLiteral("trusted-modules.json"),
          QJsonDocument(QJsonArray{module("https://www.mzr-shop.example/rest/reviews/module?typ=buchhaendler"),
                                   module("https://www.mzr-shop.example/rest/reviews/module?seite=9&typ=buchhaendler#oben")})
              .toJson(QJsonDocument::Compact));
    // Suggestions as the suggest service mixes them.
    const auto suggestion = [](const char* type, const QString& name, const char* shop, qint64 id) {
        // The shop and the article's number sit in a nested object, and the number goes in as
        // text: 11 becomes the string 11.
        return QJsonObject{{QStringLiteral("type"), QLatin1String(type)},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("attributes"), QJsonObject{{QStringLiteral("S"), QLatin1String(shop)}, {QStringLiteral("id"), QString::number(id)}}}};
    };
    write(QStringLiteral("search-suggestions"), QStringLiteral("suggestions.json"),
          QJsonDocument(QJsonArray{suggestion("productName", QStringLiteral("Sommer Roman"), "books", 11),
                                   suggestion("author", QStringLiteral("Autorin Sommer"), "books", 12),
                                   suggestion("productName", QStringLiteral("Sommer Hörbuch"), "audiobooks", 13)})
              .toJson(QJsonDocument::Compact));
    // Codes as the scanners read them: EANs of each length, with space around, and codes
    // that are no EAN.
    const QStringList codes{QStringLiteral("9783000010010"), QStringLiteral(" 4006381333931\n"), QStringLiteral("12345670"),
                            QStringLiteral("036000291452"), QStringLiteral("97830000100101"), QStringLiteral("978-3-00-001001-0"),
                            QStringLiteral("4006381333931,9783000010010"), QStringLiteral("..%2F?a=b#c"), QStringLiteral("Sommer am See")};
    // Numbered from 1, so the EAN with space around it is code-2. Once trimmed, the first four
    // have 13, 13, 8 and 12 digits; code-5 has 14, a length that is not looked up.
    for (qsizetype i = 0; i < codes.size(); ++i)
        write(QStringLiteral("scanned-code"), QStringLiteral("code-%1").arg(i + 1), codes[i].toUtf8());
    // Broken UTF-8 holding a noncharacter (U+7FFFF), with a blank at its end.
    write(QStringLiteral("scanned-code"), QStringLiteral("code-broken-utf8"), QByteArray("\xf1\xe9\xf1\xf1\xf1\xbf\xbf\xbf\xf1\x20", 10));
    // A search history as the provider writes it (a list of terms), with the term searched
    // for on the first line.
    write(QStringLiteral("search-history"), QStringLiteral("terms"),
          "Sommer\n" + platform::PropertyList::write(QVariantList{QStringLiteral("Krimi"), QStringLiteral("See & Meer <neu>"), QStringLiteral("SOMMER")}));
    write(QStringLiteral("search-history"), QStringLiteral("empty"), "neu\n" + platform::PropertyList::write(QVariantList{}));

    // Bitmaps for the colour analysis: format, width and height (little endian), row padding,
    // pixel bytes; odd sizes in a few depths.
    const struct {
        uchar format, width, height, padding;
    } bitmaps[] = {{0, 7, 3, 1}, {2, 5, 5, 3}, {4, 3, 2, 0}, {13, 9, 4, 5}, {17, 1, 11, 2}, {18, 4, 4, 7}};
    // Each seed is a six-byte header and 48 pixel bytes. The first row gives 0, 7, 0, 3, 0, 1: the
    // format, width 7 and height 3 in two bytes each, low byte first, then the padding.
    for (const auto& b : bitmaps) {
        QByteArray seed;
        for (uchar byte : {b.format, b.width, uchar(0), b.height, uchar(0), b.padding})
            seed.append(char(byte));
        // The cast keeps the low eight bits: for format 0 the bytes run 0, 37, 74 and reach 3 at n
        // = 7 (259 - 256). As 37 is odd, no value comes twice within the 48.
        for (int n = 0; n < 48; ++n)
            seed.append(char(n * 37 + b.format));
        // The format is all that tells the file names apart, so each row needs a format of its
        // own.
        write(QStringLiteral("image-colors"), QStringLiteral("bitmap-%1").arg(b.format), seed);
    }

    // Archives, as the lists and settings write them.
    const auto articles = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(readJSON(fixtures, QStringLiteral("articles.json")).array());
    const auto swissArticles
        = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(readJSON(fixtures, QStringLiteral("articles-ch.json")).array());
    std::vector<std::shared_ptr<MZRArticleListItem>> items;
    quint64 amount = 1;
    for (const auto& article : articles) {
        auto item = MZRArticleListItem::initWithArticle(article);
        item->setAmount(amount++);
        items.push_back(item);
    }
    const std::vector<std::shared_ptr<MZRFavorite>> favorites{
        MZRFavorite::favoriteWithType(0, QStringLiteral("Krimis"), 1, QStringLiteral("4711")),
        MZRFavorite::favoriteWithType(1, QStringLiteral("Anna aus Hamburg"), 1, QStringLiteral("42")),
    };
    const QJsonObject stores = readJSON(fixtures, QStringLiteral("stores.json")).object();
    // A missing or empty list leads to an empty record here. Both uses of the store below test the
    // pointer first and leave the store out when it is null.
    const auto store = MZRStoreInfo::mzr_objectWithJSONDictionary(stores.value(QLatin1String("inhalte")).toArray().first().toObject());
    auto profile = std::make_shared<MZRUserProfile>();
    profile->setUserId(QStringLiteral("1234567"));
    profile->setLoginName(QStringLiteral("anna@example.org"));
    profile->setIsBookseller(true);

    write(QStringLiteral("archive"), QStringLiteral("list-entries"), KeyedArchiver::archivedDataWithRootObjects(items));
    write(QStringLiteral("archive"), QStringLiteral("articles"), KeyedArchiver::archivedDataWithRootObjects(articles));
    write(QStringLiteral("archive"), QStringLiteral("articles-ch"), KeyedArchiver::archivedDataWithRootObjects(swissArticles));
    write(QStringLiteral("archive"), QStringLiteral("favorites"), KeyedArchiver::archivedDataWithRootObjects(favorites));
    write(QStringLiteral("archive"), QStringLiteral("profile"), KeyedArchiver::archivedDataWithRootObject(*profile));
    if (store)
        write(QStringLiteral("archive"), QStringLiteral("store"), KeyedArchiver::archivedDataWithRootObject(*store));

    // A settings file with everything the app keeps there.
    const QString settingsPath = outputDir.filePath(QStringLiteral("settings-work/UserDefaults.cbor"));
    // Removes what an interrupted run may have left, so that the settings do not start from its
    // values.
    QFile::remove(settingsPath);
    {
        auto defaults = std::make_shared<UserDefaults>(settingsPath);
        // Has to come before the default lists are used: they work on the standard settings, not
        // on an instance handed to them.
        UserDefaults::setStandardUserDefaults(defaults);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        MZRArticleList::defaultShoppingCart().setListItems(items);
        MZRArticleList::defaultShoppingCart().setLastUpdateDate(now);
        MZRArticleList::defaultWishlist().setArticles(swissArticles);
        MZRArticleList::defaultArticleHistory().addArticles(articles);
        // front() needs an article, so articles.json has to yield at least one.
        MZRArticleList::defaultReadingSamplesHistory().addArticle(articles.front());
        const MZRFavorites stored(*defaults);
        for (const auto& favorite : favorites)
            stored.mzr_addFavorite(favorite);
        MZRArchivedUserSettings settings(*defaults);
        if (store)
            settings.setSelectedMainStore(store);
        settings.setUserProfile(profile);
        settings.setScanResults(articles);
        settings.setScanResultsLastUpdate(now);
        settings.setTransmitAnonymousUsageData(false);
        settings.setActiveSortOptionIdentifierSearch(QStringLiteral("Preis_asc"));
        // Stored directly by key: an integer, a double, a list of strings and a date give the
        // settings fuzzer's typed readers values of different kinds.
        defaults->setInteger(QStringLiteral("MZRUserDefaultsLayoutModeKey"), 2);
        defaults->setDouble(QStringLiteral("SearchInputDelay"), 0.35);
        defaults->setObject(QStringLiteral("MZRUserDefaultsUserTabOrderKey"),
                            QStringList{QStringLiteral("MZRInspirationViewController"), QStringLiteral("MZRShopViewController")});
        defaults->setObject(QStringLiteral("bootstrapLastFetchDate"), now);
        if (!defaults->synchronize()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(settingsPath));
            return 1;
        }
        // The lists and the standard settings outlive this block. The lists are reset first, then
        // an instance made without the path becomes the standard one, before the file is read and
        // its folder removed.
        MZRArticleList::resetDefaultLists();
        UserDefaults::setStandardUserDefaults(std::make_shared<UserDefaults>());
    }
    QFile settingsFile(settingsPath);
    if (!settingsFile.open(QIODevice::ReadOnly))
        return 1;
    write(QStringLiteral("settings"), QStringLiteral("UserDefaults.cbor"), settingsFile.readAll());
    // The single byte a0 is CBOR's map with no pairs: a valid settings file that holds no key.
    write(QStringLiteral("settings"), QStringLiteral("empty.cbor"), QByteArray::fromHex("a0"));
    // Comes last, as the settings file read above lies in this folder.
    QDir(outputDir.filePath(QStringLiteral("settings-work"))).removeRecursively();
    return 0;
}
