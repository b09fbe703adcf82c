/*
 * Checks how the bootstrap document is fetched, cached in a file, replaced when it ages, and used
 * to look up service links and tenants. Most tests run load() against a local backend and read the
 * reported state: 0 means the document in memory was kept, 1 that the file was read, 2 that a
 * fetch was tried, whether or not it succeeded. Document, tenant, debug settings and default
 * locale are process-wide, so the fixture sets them before a test and resets them afterwards. Time
 * passes by moving the clock of the temporary home, never by waiting.
 */
#include "LocalBackend.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"

#include "foundation/KeyedArchive.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "net/NetworkAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>

#include <gtest/gtest.h>

using platform::Error;

namespace {

// What one load reported. A state of -1 means the completion has not run, a value no test expects.
// State 2 is reported for failed fetches too, so a test of a fetch has to look at the error as
// well.
struct LoadResult {
    bool done = false;
    int state = -1;
    Error error;
};

// Gives a test an empty bootstrap state that points at its own backend. The members are built
// before SetUp runs, so the backend's port is already known there.
class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setter hands back the instance it replaces. It is kept so that TearDown can restore
        // it after the test has changed environment, port or token settings.
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
        MZRBootstrap::installLookups();
        // Document and tenant are dropped together, since a tenant left by an earlier test would
        // change which links a lookup finds.
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        // A default-constructed QLocale is the current default, so it has to be read before the
        // next line replaces it.
        previousLocale = QLocale();
        // The default tenant follows the device country. Fixing Germany here keeps the results
        // independent of the machine the tests run on.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        QLocale::setDefault(previousLocale);
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }

    // Turns the asynchronous load into a call that returns its result, by running the event loop
    // until the completion has set done. If the wait ends without an answer, state is still -1 and
    // the caller's check of the state fails.
    LoadResult load()
    {
        LoadResult result;
        MZRBootstrap::loadApplicationBootstrapCompletion([&result](int state, const Error& error) {
            result = {true, state, error};
        });
        testsupport::runUntil([&result] { return result.done; });
        return result;
    }

    // The number of bootstrap requests since the test began. The count is never reset here, so a
    // test compares it with an earlier count or with the total.
    std::size_t fetches() const { return backend.requestsTo("/rest/bootstrap").size(); }

    // Declared before the backend, so it is built first and destroyed last. It supplies the clock
    // and the user defaults the tests work with.
    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    QLocale previousLocale;
};

// A document made so that one lookup shows which list won: "shared" is in the common links and in
// Germany's with different hosts, "cart" is only Germany's and "wishlist" only Austria's. It
// offers no Switzerland, which the fallback test relies on.
std::shared_ptr<MZRBootstrap> documentWithLinks()
{
    const QByteArray json = R"json({
      "links": [{"rel": "shared", "href": "https://all.example/shared"}],
      "mandants": [
        {"mandantId": 1, "country": "DE", "text": "Deutschland (mzr.de)",
         "links": [{"rel": "shared", "href": "https://de.example/shared"}, {"rel": "cart", "href": "https://de.example/cart"}]},
        {"mandantId": 2, "country": "AT", "text": "Österreich (mzr.at)",
         "links": [{"rel": "wishlist", "href": "https://at.example/wishlist"}]}
      ]
    })json";
    return MZRBootstrap::mzr_objectWithJSONDictionary(QJsonDocument::fromJson(json).object());
}

// The cache file's archive as this version writes it, around any text.
class CachedDocument : public platform::Coding {
public:
    // Class name and key belong to the stored format. A test document has to use the same ones to
    // be rejected for its content and not for its wrapping.
    static inline const QString ClassName = QStringLiteral("MZRBootstrapDocument");
    QByteArray json;
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeData(QStringLiteral("document"), json); }
};

// Wraps the bytes in a well-formed archive without looking at them, so broken JSON can be placed
// inside an intact container.
QByteArray cacheFileHolding(const QByteArray& json)
{
    CachedDocument document;
    document.json = json;
    return platform::KeyedArchiver::archivedDataWithRootObject(document);
}

// Replaces the whole cache file; Truncate keeps no tail of a longer old one. The folder must exist
// already, which holds for the callers because they load once before. A failed ASSERT leaves only
// this helper, not the calling test.
void writeCacheFile(const QByteArray& content)
{
    QFile file(MZRBootstrap::bootstrapFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// Walks through the age limit of 86400 seconds. At 86399 the document is still fresh, in memory
// (0) as well as from the file (1); one second later it is fetched again (2).
TEST_F(BootstrapTest, FetchedOncePerDayAndOtherwiseKeptOrReadFromItsFile)
{
    const LoadResult first = load();
    EXPECT_EQ(first.state, 2);
    EXPECT_FALSE(first.error) << first.error.localizedDescription().toStdString();
    ASSERT_TRUE(MZRBootstrap::applicationBootstrap());
    EXPECT_EQ(MZRBootstrap::applicationBootstrap()->availableMandants().size(), 3u);
    EXPECT_TRUE(MZRBootstrap::hasFilesystemBootstrap());
    EXPECT_EQ(MZRBootstrap::lastBootstrapUpdate(), home.clock().now());

    home.clock().advance(86399);
    EXPECT_EQ(load().state, 0) << "fresh in memory";
    // Clears only the memory. File and date stay, so the next load can be answered from disk.
    MZRBootstrap::setApplicationBootstrap(nullptr); // a cold start
    const LoadResult cold = load();
    EXPECT_EQ(cold.state, 1);
    EXPECT_FALSE(cold.error);
    ASSERT_TRUE(MZRBootstrap::applicationBootstrap());
    // Shows that the document read back from the file still leads to this backend, not merely that
    // some document exists.
    EXPECT_EQ(MZRBootstrap::applicationBootstrap()->URLForService("restOAuthLoginURL"), backend.url("/oauth/token"));
    EXPECT_EQ(fetches(), 1u);

    home.clock().advance(1);
    EXPECT_EQ(load().state, 2) << "a day old";
    // A date in the future gives a negative age, which a plain "younger than a day" test would
    // take for fresh. This happens when the device clock is set back.
    MZRBootstrap::setLastBootstrapUpdate(home.clock().now().addSecs(86400));
    EXPECT_EQ(load().state, 2) << "a date a day ahead is no fresher";
    // The load before has just renewed document and date, so the missing file is the one reason
    // left for fetching.
    QFile::remove(MZRBootstrap::bootstrapFilePath());
    EXPECT_EQ(load().state, 2) << "the file is gone";
    // The four are the first load, the day-old one, the one with the future date and the one
    // without a file. The loads that reported 0 and 1 sent no request.
    EXPECT_EQ(fetches(), 4u);
}

// Age alone does not make a cache usable. No time passes here, yet the file must be passed over
// because it came from a different backend than the one now set.
TEST_F(BootstrapTest, AFreshCacheOfAnotherBackendIsFetchedAgainFromTheCurrentOne)
{
    ASSERT_EQ(load().state, 2);
    testsupport::LocalBackend other;
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(other.port());
    MZRBootstrap::setApplicationBootstrap(nullptr); // the next start, against another port
    const LoadResult moved = load();
    EXPECT_EQ(moved.state, 2);
    EXPECT_FALSE(moved.error);
    ASSERT_TRUE(MZRBootstrap::applicationBootstrap());
    EXPECT_EQ(MZRBootstrap::applicationBootstrap()->URLForService("restOAuthLoginURL"), other.url("/oauth/token"));
    // Asks the second backend's own log, so a fetch sent to the old port would not count.
    EXPECT_EQ(other.requestsTo("/rest/bootstrap").size(), 1u);

    // Clearing the memory once more forces a look at the file, which the fetch from the second
    // backend must have replaced.
    MZRBootstrap::setApplicationBootstrap(nullptr);
    EXPECT_EQ(load().state, 1) << "the cache now is the current backend's";
}

// A failed refresh must cost nothing: the old document stays in use, and since its date is not
// moved, the next load still finds it stale and tries again.
TEST_F(BootstrapTest, FailedFetchKeepsTheStaleDocumentFileAndDate)
{
    ASSERT_EQ(load().state, 2);
    const auto stale = MZRBootstrap::applicationBootstrap();
    const QDateTime date = MZRBootstrap::lastBootstrapUpdate();
    // Exactly one day is already too old, so this load has to go to the network.
    home.clock().advance(86400);
    backend.addFault({.path = "/rest/bootstrap", .status = 404});
    const LoadResult failed = load();
    EXPECT_EQ(failed.state, 2);
    EXPECT_TRUE(failed.error);
    // Compares shared pointers, so it must be the very same object and not an equal document read
    // again from the file.
    EXPECT_EQ(MZRBootstrap::applicationBootstrap(), stale);
    EXPECT_EQ(MZRBootstrap::lastBootstrapUpdate(), date);
    EXPECT_TRUE(MZRBootstrap::hasFilesystemBootstrap());
}

TEST_F(BootstrapTest, AnUnreadableCacheFileIsDeletedAndTheDocumentFetchedInTheSameLoad)
{
    ASSERT_EQ(load().state, 2);
    // Reads the intact file inside a lambda so that it is closed before the cases overwrite it.
    // Half of these bytes make the cut-off archive below.
    const QByteArray good = [] {
        QFile file(MZRBootstrap::bootstrapFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(good.isEmpty());
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The first three cases break the archive itself. The last two keep the archive intact and
    // break the document in it: an array where an object is expected, and JSON that ends too
    // early.
    const Case cases[] = {
        {"garbage", QByteArray("\xff\xfe not an archive", 18)},
        {"an empty file", QByteArray()},
        {"a cut-off archive", good.left(good.size() / 2)},
        {"a document of the wrong shape", cacheFileHolding("[1,2,3]")},
        {"a document that is no JSON", cacheFileHolding("{\"links\": [")},
    };
    for (const Case& c : cases) {
        writeCacheFile(c.content);
        Error error;
        // Reads the file directly first, because load() recovers from this error by fetching and
        // so does not report it to its caller.
        EXPECT_FALSE(MZRBootstrap::loadBootstrapFromFileSystemWithError(&error)) << c.what;
        EXPECT_EQ(error.domain(), kMZRErrorDomain) << c.what;
        EXPECT_EQ(error.code(), 1000) << c.what;

        // A cold start within the day of the fetch.
        MZRBootstrap::setApplicationBootstrap(nullptr);
        // Fetches add up over the cases, so each case checks the increase and not a fixed number.
        const std::size_t fetchesBefore = fetches();
        // Started after the direct read above, so the one warning expected below belongs to
        // load().
        servicetest::LogCapture log;
        const LoadResult result = load();
        EXPECT_EQ(result.state, 2) << c.what;
        EXPECT_FALSE(result.error) << c.what;
        EXPECT_TRUE(MZRBootstrap::applicationBootstrap()) << c.what;
        EXPECT_EQ(fetches(), fetchesBefore + 1) << c.what;
        // The fetch has to leave a good file behind, or the next start would run into the same
        // damage.
        EXPECT_TRUE(MZRBootstrap::loadBootstrapFromFileSystemWithError(nullptr)) << c.what << ": a readable file again";
        const QStringList warnings = log.linesWith("Reading the bootstrap cache failed");
        ASSERT_EQ(warnings.size(), 1) << c.what;
        EXPECT_TRUE(warnings[0].startsWith("WARNING: ")) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains("kMZRErrorDomain 1000")) << warnings[0].toStdString();
    }
}

// The damaged file has to go whether or not a replacement arrives. The date of the earlier fetch
// still counts as fresh, so a file left in place would be tried again at the next start.
TEST_F(BootstrapTest, AnUnreadableCacheFileIsGoneEvenWhenTheFetchFails)
{
    ASSERT_EQ(load().state, 2);
    writeCacheFile("damaged");
    MZRBootstrap::setApplicationBootstrap(nullptr);
    backend.addFault({.path = "/rest/bootstrap", .status = 404});
    const LoadResult failed = load();
    EXPECT_EQ(failed.state, 2);
    EXPECT_TRUE(failed.error);
    EXPECT_FALSE(MZRBootstrap::hasFilesystemBootstrap()) << "the next start fetches instead of failing for a day";

    // The fault answered one request, so this load reaches the backend normally and writes the
    // file anew.
    const LoadResult next = load();
    EXPECT_EQ(next.state, 2);
    EXPECT_FALSE(next.error);
    EXPECT_TRUE(MZRBootstrap::hasFilesystemBootstrap());
}

TEST_F(BootstrapTest, ACacheFileThatCannotBeWrittenIsLoggedAndTheFetchedDocumentStillServes)
{
    const QString path = MZRBootstrap::bootstrapFilePath();
    // Opening a folder for writing fails whatever rights the user has, which makes this a
    // dependable way to provoke the write error.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder in the file's place
    servicetest::LogCapture log;
    const LoadResult result = load();
    EXPECT_EQ(result.state, 2);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(MZRBootstrap::applicationBootstrap());
    // Something does exist at the path, but a folder must not pass for a cached document.
    EXPECT_FALSE(MZRBootstrap::hasFilesystemBootstrap());
    // Waits for the line instead of reading the log at once, so the check does not depend on the
    // write ending before the load's completion.
    EXPECT_TRUE(testsupport::runUntil([&log] { return !log.linesWith("Cannot write").isEmpty(); }));
    const QStringList lines = log.linesWith("Cannot write");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("ERROR: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(path)) << lines[0].toStdString();
    EXPECT_TRUE(QDir(path).removeRecursively());
}

TEST_F(BootstrapTest, NoBootstrapURLIsAFailureNotAnEmptySuccess)
{
    // Replaces the local environment of SetUp by the custom one, for which this test sets no
    // address. State 2 alone would look like a fetch that worked, so the error is what tells the
    // caller.
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentCustom);
    const LoadResult result = load();
    EXPECT_EQ(result.state, 2);
    EXPECT_TRUE(result.error);
    EXPECT_FALSE(MZRBootstrap::applicationBootstrap());
    EXPECT_FALSE(MZRBootstrap::hasFilesystemBootstrap());
}

TEST_F(BootstrapTest, CacheFilesOfOlderVersionsAreDeletedWhenANewOneIsWritten)
{
    const QDir directory = QFileInfo(MZRBootstrap::bootstrapFilePath()).absoluteDir();
    // No load has run yet, so the cache folder may not exist.
    QDir().mkpath(directory.path());
    // The first two names belong to old caches, one of them with different case in name and
    // extension. The third does not start with "bootstrap" and has to survive.
    for (const char* name : {"Bootstrap_3.9_old.plist", "bootstrap_x.PLIST", "Other.plist"}) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MZRBootstrap::storeRawBootstrapToFileSystem(QJsonObject{{"links", QJsonArray()}});
    QStringList expected{"Other.plist", QFileInfo(MZRBootstrap::bootstrapFilePath()).fileName()};
    // Sorted like the directory listing, because where the current file's name falls relative to
    // "Other.plist" is not fixed here.
    expected.sort();
    EXPECT_EQ(directory.entryList(QDir::Files, QDir::Name), expected);
}

TEST_F(BootstrapTest, ServiceLookupPrefersSharedLinksThenTheCurrentTenantsOnly)
{
    MZRBootstrap::setApplicationBootstrap(documentWithLinks());
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    ASSERT_TRUE(bootstrap);
    EXPECT_FALSE(bootstrap->isServiceURLAvailable("cart")) << "no tenant: only shared links";
    MZRMandant::setApplicationMandant(bootstrap->availableMandants().at(0));
    // Germany lists a "shared" link of its own, so this result shows that the common link comes
    // first.
    EXPECT_EQ(bootstrap->URLForService("shared"), QUrl("https://all.example/shared"));
    EXPECT_EQ(bootstrap->URLForService("cart"), QUrl("https://de.example/cart"));
    EXPECT_TRUE(bootstrap->URLForService("wishlist").isEmpty()) << "another tenant's link";

    // The setting takes effect on a document already loaded, so the login URL is worked out at
    // lookup. The document has no link of that name, and ordinary links stay as they were.
    MZRTestDebugSettings::sharedInstance().setUseShortLivedTokens(true);
    EXPECT_EQ(bootstrap->URLForService("restOAuthLoginURL").path(), "/oauth/short-lived/token");
    EXPECT_EQ(bootstrap->URLForService("shared"), QUrl("https://all.example/shared"));
    EXPECT_EQ(MZRConfiguration::defaultConfiguration().vuviTemplateURLForIdentifier("MZRShoppingCartViewController"),
              QUrl("bootstrap://webShoppingCartPageURL")) << "page URLs resolve through the same lookup";
}

// Only the territory of the locale changes while the language stays German, so the country alone
// decides. France has no tenant and therefore gets Germany.
TEST_F(BootstrapTest, DefaultTenantFollowsTheDeviceCountryElseGermany)
{
    ASSERT_EQ(load().state, 2);
    struct Case {
        QLocale::Territory territory;
        const char* expected;
    };
    for (const Case& c : {Case{QLocale::Austria, "AT"}, Case{QLocale::France, "DE"}, Case{QLocale::Switzerland, "CH"}}) {
        QLocale::setDefault(QLocale(QLocale::German, c.territory));
        EXPECT_EQ(MZRMandant::defaultMandant()->country(), c.expected);
    }
    // A country the bootstrap does not offer falls back to Germany.
    auto onlyDE = documentWithLinks();
    // Despite the variable's name the document offers Germany and Austria. What matters is that
    // Switzerland is absent: the locale that gave "CH" above now gives "DE".
    MZRBootstrap::setApplicationBootstrap(onlyDE);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    EXPECT_EQ(MZRMandant::defaultMandant()->country(), "DE");
}

TEST_F(BootstrapTest, StoredTenantIsKeptWhileOfferedAndReplacedOtherwise)
{
    ASSERT_EQ(load().state, 2);
    // Id 3 is the Swiss tenant while the locale says Germany, so getting "CH" proves that the
    // stored choice wins over the default.
    home.defaults().setObject("mandantId", 3);
    MZRMandant::loadMandantFromDefaults();
    ASSERT_TRUE(MZRMandant::applicationMandant());
    EXPECT_EQ(MZRMandant::applicationMandant()->country(), "CH");

    // No tenant has id 7. The default for the German locale takes its place, and its id 1 is
    // written back so that the unknown id is not met again.
    home.defaults().setObject("mandantId", 7);
    MZRMandant::loadMandantFromDefaults();
    ASSERT_TRUE(MZRMandant::applicationMandant());
    EXPECT_EQ(MZRMandant::applicationMandant()->country(), "DE");
    EXPECT_EQ(home.defaults().integerForKey("mandantId"), 1);
}

// A change is judged by object identity and not by tenant id, since holders of the old object need
// to hear that a new document has replaced it.
TEST_F(BootstrapTest, TenantChangesAreAnnouncedByObject)
{
    ASSERT_EQ(load().state, 2);
    QList<QVariantMap> posts;
    int owner = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRApplicationMandantChangedNotification,
                                                              [&posts](const platform::Notification& n) { posts << n.userInfo; });
    const auto de = MZRBootstrap::applicationBootstrap()->availableMandants().at(0);
    MZRMandant::setApplicationMandant(de);
    MZRMandant::setApplicationMandant(de);
    ASSERT_EQ(posts.size(), 1) << "the same object is no change";
    EXPECT_EQ(posts[0].value("mandant").value<std::shared_ptr<MZRMandant>>(), de);

    // After a day the load builds a new document with new tenant objects. The stored id then picks
    // the German one among them, which counts as a change although the shop is the same.
    home.clock().advance(86400);
    ASSERT_EQ(load().state, 2);
    MZRMandant::loadMandantFromDefaults();
    EXPECT_EQ(posts.size(), 2) << "the same shop from a new document is a new object";

    MZRMandant::setApplicationMandant(nullptr);
    ASSERT_EQ(posts.size(), 3);
    // Having no tenant is announced by a notification without a "mandant" entry, and the stored id
    // is removed with it. Observers must expect the missing key.
    EXPECT_TRUE(posts[2].isEmpty());
    EXPECT_FALSE(home.defaults().objectForKey("mandantId").isValid());
    MZRMandant::setApplicationMandant(nullptr);
    EXPECT_EQ(posts.size(), 3);
}

// The text "Schweiz (mzr.ch)" yields both names: the part in brackets is the name, the part before
// it the country name. The country "CH" is matched without regard to case and lower-cased for the
// logo, while the other image name uses the id.
TEST(Mandant, NameCountryNameAndImagesComeFromTheText)
{
    const auto mandant = MZRMandant::mzr_objectWithJSONDictionary(
        QJsonDocument::fromJson(R"json({"mandantId": 3, "text": "Schweiz (mzr.ch)", "country": "CH"})json").object());
    EXPECT_EQ(mandant->name(), "mzr.ch");
    EXPECT_EQ(mandant->countryName(), "Schweiz");
    EXPECT_TRUE(mandant->isMandantWithIdentifier("ch"));
    EXPECT_EQ(mandant->mandantIdString(), "3");
    EXPECT_EQ(mandant->navigationBarImageName(), "logo_ch");
    EXPECT_EQ(mandant->mandantImageName(), "vedevivode_3");
}
