/*
 * Keeps the one current bootstrap document and answers service URLs, tenants and settings from it.
 * A load takes the document from memory, else from the cache file, else from the web service.
 * After a successful fetch the raw JSON is queued for saving, its source URL and date go to the
 * user defaults, and the parsed document replaces the current one. File, date and source URL
 * together decide whether a later load may skip the network, so they have to change together.
 * Configuration and model reach the current document through the lookups installed at the end.
 */
#include "MZRBootstrap.h"

#include "MZRBootstrapSettings.h"
#include "MZRConfiguration.h"
#include "MZRDateAddition.h"
#include "MZRMandant.h"
#include "MZRModelEnvironment.h"
#include "MZRSortOption.h"
#include "MZRTestDebugSettings.h"
#include "MZRUtils.h"
#include "MZRWebService.h"

#include "foundation/Clock.h"
#include "foundation/FileSaveQueue.h"
#include "foundation/KeyedArchive.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

using platform::Error;

namespace {

constexpr double kBootstrapLifetime = 86400.0;
const QString kOAuthLoginServiceKey = QStringLiteral("restOAuthLoginURL");

// A static inside the function is built on first use, so static objects elsewhere may ask for it
// in any order. The reference lets the setter assign through it.
std::shared_ptr<MZRBootstrap>& currentSlot()
{
    static std::shared_ptr<MZRBootstrap> bootstrap;
    return bootstrap;
}

// The raw document as our keyed archive holds it: its JSON text.
class MZRBootstrapDocument : public platform::Coding {
public:
    static inline const QString ClassName = QStringLiteral("MZRBootstrapDocument");
    QByteArray json;
    QString archiveClassName() const override { return ClassName; }
    // The key has to match the one decode reads, or cache files already written lose their text.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeData(QStringLiteral("document"), json); }
    static std::shared_ptr<MZRBootstrapDocument> decode(platform::KeyedUnarchiver& coder)
    {
        auto document = std::make_shared<MZRBootstrapDocument>();
        document->json = coder.decodeData(QStringLiteral("document"));
        return document;
    }
};

// The configuration asks the loaded document about page URLs and sort options.
class CurrentBootstrapLookup : public MZRBootstrapLookup {
public:
    QStringList sortOptionParameterValues() const override
    {
        QStringList values;
        // The local pointer keeps the document, and with it the settings, alive through the loop;
        // the pointer that applicationSettings() returns is only a temporary.
        if (const auto bootstrap = MZRBootstrap::applicationBootstrap(); bootstrap && bootstrap->applicationSettings())
            for (const auto& option : bootstrap->applicationSettings()->sortOptions())
                values << option->parameterValue();
        return values;
    }
    QUrl URLForService(const QString& serviceKey) const override
    {
        const auto bootstrap = MZRBootstrap::applicationBootstrap();
        return bootstrap ? bootstrap->URLForService(serviceKey) : QUrl();
    }
};

// The first match wins when a rel occurs twice. An empty result means "no such link", and a link
// with an empty href counts the same.
QString hrefFor(const QList<QPair<QString, QString>>& links, const QString& serviceKey)
{
    for (const auto& [rel, href] : links)
        if (rel == serviceKey)
            return href;
    return {};
}

// The token endpoint that issues short-lived tokens, for trying the refresh road. A
// relative setting resolves against the environment's bootstrap URL.
QUrl shortLivedTokenURL()
{
    const QString configured = MZRConfiguration::defaultConfiguration().config().value(QStringLiteral("ShortLivedTokenURL")).toString();
    const QUrl base = MZRConfiguration::defaultConfiguration().bootstrapURLForEnvironment(
        MZRTestDebugSettings::sharedInstance().backendEnvironment());
    // With a base path of "/api/bootstrap", the setting "token" gives "/api/token"; an absolute
    // setting replaces the base, and an empty one yields the base itself.
    return base.resolved(QUrl(configured));
}

// Source URLs are stored and compared as this text, so a difference in the port alone marks a
// cache as foreign.
QString currentBootstrapURL()
{
    return MZRConfiguration::defaultConfiguration()
        .bootstrapURLForEnvironment(MZRTestDebugSettings::sharedInstance().backendEnvironment())
        .toString();
}

// A cache written before its source was recorded is taken as the current backend's.
bool cacheComesFromAnotherBackend()
{
    const QString source = platform::UserDefaults::standardUserDefaults().stringForKey(kMZRBootstrapSourceURLPreferencesKey);
    return !source.isEmpty() && source != currentBootstrapURL();
}

// The path alone, without waiting for a pending save. Version and build are part of the name, so
// an updated app finds no cache of its own and fetches: version 2.1, build 40 gives
// "Bootstrap_2.1_40.plist".
QString cacheFilePath()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return directory + QStringLiteral("/Bootstrap_%1_%2.plist").arg(MZRUtils::appVersion(), MZRUtils::appBuild());
}

// The daily fetch replaces the document under a page that shows the inspiration: its
// configurations stay until the inspiration loads again, so that a failed reload keeps
// them. Not when the new document lacks the current tenant: the app moves to another shop.
std::shared_ptr<MZRBootstrap> replacingTheShownDocument(std::shared_ptr<MZRBootstrap> fetched)
{
    const auto shown = MZRBootstrap::applicationBootstrap();
    const auto mandant = MZRMandant::applicationMandant();
    if (!shown || !mandant)
        return fetched;
    // Compared by id, not by pointer, because the fetched document brings its own tenant objects.
    for (const auto& candidate : fetched->availableMandants()) {
        if (candidate->mandantIdString() == mandant->mandantIdString()) {
            fetched->setInspirationConfigurations(shown->inspirationConfigurations());
            break;
        }
    }
    return fetched;
}

} // namespace

const MZRJSONPropertyTable& MZRBootstrap::jsonPropertyTable()
{
    // Only the settings go through the property table. Links and tenants are filled by the
    // handlers in mzr_updatePropertiesWithJSONDictionary, and the inspiration configurations do
    // not come from the JSON.
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRBootstrap::m_applicationSettings>(QStringLiteral("applicationSettings"), false),
    };
    return table;
}

// Keeps the document's order, which decides between duplicates in hrefFor. An element that is no
// object turns into an empty one, fails the string test and is skipped like a link with a missing
// or non-string field.
QList<QPair<QString, QString>> MZRBootstrap::convertServiceLinks(const QJsonArray& links)
{
    QList<QPair<QString, QString>> converted;
    for (const QJsonValue& link : links) {
        const QJsonObject object = link.toObject();
        const QJsonValue rel = object.value(QLatin1String("rel"));
        const QJsonValue href = object.value(QLatin1String("href"));
        if (rel.isString() && href.isString())
            converted.append({rel.toString(), href.toString()});
    }
    return converted;
}

void MZRBootstrap::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                          MZRJSONMappingConfiguration& configuration)
{
    // Built once and shared by all instances: the handlers capture nothing and get the object to
    // fill as a parameter.
    static const MZRJSONMappingConfiguration rules = [] {
        MZRJSONMappingConfiguration c;
        c.setMappingForAttributeKeyPath(QStringLiteral("links"), [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
            static_cast<MZRBootstrap&>(object).m_serviceUrls.insert(kMZRAllMandantURLKey, convertServiceLinks(value.toArray()));
        });
        c.setMappingForAttributeKeyPath(QStringLiteral("mandants"), [](MZRJSONMappable& object, const QString&, const QJsonValue& value) {
            auto& bootstrap = static_cast<MZRBootstrap&>(object);
            std::vector<std::shared_ptr<MZRMandant>> mandants;
            for (const QJsonValue& element : value.toArray()) {
                if (!element.isObject())
                    continue;
                auto mandant = MZRMandant::mzr_objectWithJSONDictionary(element.toObject());
                // Needs the tenant's id, so it comes before the pointer is moved into the list. If
                // two tenants share an id, both stay in the list but the later one's links replace
                // the earlier one's.
                bootstrap.m_serviceUrls.insert(mandant->mandantIdString(),
                                               convertServiceLinks(element.toObject().value(QLatin1String("links")).toArray()));
                mandants.push_back(std::move(mandant));
            }
            bootstrap.m_availableMandants = std::move(mandants);
        });
        c.addMappingFromAttributeKeyPath(QStringLiteral("settings"), QStringLiteral("applicationSettings"),
                                         MZRJSONClass::of<MZRBootstrapSettings>());
        return c;
    }();
    // The handlers only insert by key, so without this a tenant gone from the new document would
    // keep its old links. It has to happen before the base class runs the handlers.
    m_serviceUrls.clear();
    configuration.addMappingsFromConfiguration(rules);
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

QUrl MZRBootstrap::URLForService(const QString& serviceKey) const
{
    return URLForService(serviceKey, MZRMandant::applicationMandant());
}

QUrl MZRBootstrap::URLForService(const QString& serviceKey, const std::shared_ptr<MZRMandant>& mandant) const
{
    // Decided before any lookup, so the debug setting works for every tenant and even when the
    // document has no login link.
    if (serviceKey == kOAuthLoginServiceKey && MZRTestDebugSettings::sharedInstance().useShortLivedTokens())
        return shortLivedTokenURL();
    // A key listed both for all tenants and for tenant "7" yields the shared link; listed only for
    // "7", it is found in the second step, and only if that tenant was passed. An unknown tenant
    // id gives an empty list, hence no link.
    QString href = hrefFor(m_serviceUrls.value(kMZRAllMandantURLKey), serviceKey);
    if (href.isEmpty() && mandant)
        href = hrefFor(m_serviceUrls.value(mandant->mandantIdString()), serviceKey);
    if (href.isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("Missing service url for service %1").arg(serviceKey));
        return {};
    }
    return QUrl(href);
}

// Asks through the full lookup, so a negative answer also writes the missing-URL error to the log.
bool MZRBootstrap::isServiceURLAvailable(const QString& serviceKey) const { return !URLForService(serviceKey).isEmpty(); }

std::shared_ptr<MZRBootstrap> MZRBootstrap::applicationBootstrap() { return currentSlot(); }

void MZRBootstrap::setApplicationBootstrap(std::shared_ptr<MZRBootstrap> bootstrap) { currentSlot() = std::move(bootstrap); }

QDateTime MZRBootstrap::lastBootstrapUpdate()
{
    return platform::UserDefaults::standardUserDefaults().dateForKey(kMZRBootstrapLastFetchDatePreverencesKey);
}

void MZRBootstrap::setLastBootstrapUpdate(const QDateTime& date)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // An invalid date clears the entry, which makes the next shouldReinitialize answer true.
    // Callers here change the source URL first, so the save below follows both changes.
    defaults.setObject(kMZRBootstrapLastFetchDatePreverencesKey, date.isValid() ? QVariant(date) : QVariant());
    defaults.save();
}

void MZRBootstrap::resetBootstrap()
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(kMZRBootstrapSourceURLPreferencesKey);
    setLastBootstrapUpdate({});
    setApplicationBootstrap(nullptr);
    // bootstrapFilePath() first waits for a queued save; otherwise that save could bring the file
    // back after its deletion.
    QFile::remove(bootstrapFilePath());
}

bool MZRBootstrap::shouldReinitialize()
{
    const QDateTime last = lastBootstrapUpdate();
    // A document fetched 23 hours 59 minutes ago (86340 s) is still fresh, one of 24 hours is not.
    // The file test may wait for a save, so it runs only once the date has passed.
    return !last.isValid() || mzr_isTimeIntervalPassed(last, kBootstrapLifetime) || !hasFilesystemBootstrap()
        || cacheComesFromAnotherBackend();
}

// May block the caller until a queued save of this file is done; storing uses cacheFilePath()
// instead.
QString MZRBootstrap::bootstrapFilePath()
{
    const QString path = cacheFilePath();
    // The file is saved in the background: whoever opens it finds what was stored last.
    platform::FileSaveQueue::shared().waitForFile(path);
    return path;
}

// Tells only that a file is there, not that it can be read: a damaged one is noticed when it is
// loaded.
bool MZRBootstrap::hasFilesystemBootstrap() { return QFileInfo(bootstrapFilePath()).isFile(); }

// A missing file, a foreign archive and text that is no JSON object all end in null and the same
// error 1000. The result is not made current here, and error may be null.
std::shared_ptr<MZRBootstrap> MZRBootstrap::loadBootstrapFromFileSystemWithError(Error* error)
{
    std::shared_ptr<MZRBootstrap> bootstrap;
    QFile file(bootstrapFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        const auto document = platform::KeyedUnarchiver::unarchiveObjectOfClass<MZRBootstrapDocument>(file.readAll());
        const QJsonDocument json = document ? QJsonDocument::fromJson(document->json) : QJsonDocument();
        if (json.isObject())
            bootstrap = mzr_objectWithJSONDictionary(json.object());
    }
    if (!bootstrap && error)
        *error = Error(kMZRErrorDomain, 1000,
                       {{Error::LocalizedDescriptionKey, QStringLiteral("Bootstrap could not be loaded from filesystem")}});
    return bootstrap;
}

void MZRBootstrap::storeRawBootstrapToFileSystem(const QJsonObject& document)
{
    const QFileInfo target(cacheFilePath());
    QDir directory = target.absoluteDir();
    for (const QString& name : directory.entryList(QDir::Files)) {
        // Removes "Bootstrap_2.1_40.plist" as well as "bootstrap_old.plist" but leaves
        // "bootstrap.json". The list is a snapshot, so deleting during the loop is fine.
        if (name.startsWith(QLatin1String("bootstrap"), Qt::CaseInsensitive) && name.endsWith(QLatin1String(".plist"), Qt::CaseInsensitive))
            directory.remove(name);
    }
    const QString path = target.absoluteFilePath();
    // Writing the document's text out costs about as much as taking it: the worker does it.
    const auto archived = [document] {
        MZRBootstrapDocument archive;
        archive.json = QJsonDocument(document).toJson(QJsonDocument::Compact);
        return platform::KeyedArchiver::archivedDataWithRootObject(archive);
    };
    // A failed write is only logged: this run goes on with the document in memory.
    platform::FileSaveQueue::shared().save(path, archived,
                                           [path](const platform::FileSaveQueue::Result& result) {
                                               if (!result.saved)
                                                   MZR_LOG_ERROR(QStringLiteral("Cannot write %1").arg(path));
                                           });
}

// For states 0 and 1 the completion runs before this method returns; for state 2 it runs from the
// web service's answer. It may be empty.
void MZRBootstrap::loadApplicationBootstrapCompletion(LoadCompletion completion)
{
    if (!shouldReinitialize()) {
        if (applicationBootstrap()) {
            if (completion)
                completion(0, {});
            return;
        }
        Error error;
        if (auto cached = loadBootstrapFromFileSystemWithError(&error)) {
            setApplicationBootstrap(std::move(cached));
            if (completion)
                completion(1, {});
            return;
        }
        // Left in place, a cache that cannot be read would fail every start until its day
        // has passed: it goes, and this load fetches the document instead.
        MZR_LOG_WARNING(QStringLiteral("Reading the bootstrap cache failed (%1 %2: %3): deleted, fetching the document")
                            .arg(error.domain())
                            .arg(error.code())
                            .arg(error.localizedDescription()));
        QFile::remove(bootstrapFilePath());
    }
    // Taken before the request starts: the environment may be switched while it runs, and the
    // document must be recorded under the URL it was asked from.
    const QString source = currentBootstrapURL();
    MZRWebService::bootstrapWithCompletion([completion, source](const QJsonObject& document, const Error& error) {
        // On an error, document, file and date stay as they are, so the next load tries again.
        if (!error) {
            storeRawBootstrapToFileSystem(document);
            platform::UserDefaults::standardUserDefaults().setObject(kMZRBootstrapSourceURLPreferencesKey, source);
            setLastBootstrapUpdate(platform::Clock::current().now());
            // The old document must still be current while its configurations are handed over; the
            // argument is evaluated before the slot changes.
            setApplicationBootstrap(replacingTheShownDocument(mzr_objectWithJSONDictionary(document)));
        }
        if (completion)
            completion(2, error);
    });
}

void MZRBootstrap::installLookups()
{
    // Static because the configuration's provider hands out its address long after this call has
    // returned.
    static const CurrentBootstrapLookup lookup;
    MZRConfiguration::setBootstrapProvider([]() -> const MZRBootstrapLookup* { return &lookup; });
    MZRModelEnvironment::setApplicationSettingsProvider([] {
        const auto bootstrap = applicationBootstrap();
        return bootstrap ? bootstrap->applicationSettings() : nullptr;
    });
    // Asked anew at each call, so a change of tenant needs no new installation.
    MZRModelEnvironment::setCurrentMandantCountryProvider([] {
        const auto mandant = MZRMandant::applicationMandant();
        return mandant ? mandant->country() : QString();
    });
}
