/*
 * Answers questions about the app's settings from one property list in the program's resources,
 * read once and held as a map by the default-constructed configuration. Most getters convert a
 * single entry and give an empty value, 0 or false when it is missing. sortOptions() and
 * vuviTemplateURLForIdentifier() can also draw on the bootstrap, reached through a provider shared
 * by the whole process, and backend addresses can take parts from the debug settings. The host
 * checks compare a URL with the host list of the same file.
 */
#include "MZRConfiguration.h"

#include "MZRTestDebugSettings.h"

#include "foundation/Device.h"
#include "foundation/PropertyList.h"
#include "foundation/SharedInstance.h"
#include "foundation/VariantNumber.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

// A template URL with this scheme names a service of the bootstrap instead of an address to load.
const QString kBootstrapScheme = QStringLiteral("bootstrap");

// The local static is made on first use, so setting the provider does not depend on the order in
// which files initialise their globals. It starts empty.
MZRConfiguration::BootstrapProvider& bootstrapProvider()
{
    static MZRConfiguration::BootstrapProvider provider;
    return provider;
}

// Null means no bootstrap, either because no provider is set or because the provider returned
// null. The provider is asked again on each call and its pointer is not kept, so a bootstrap
// loaded later takes effect at once.
const MZRBootstrapLookup* loadedBootstrap()
{
    return bootstrapProvider() ? bootstrapProvider()() : nullptr;
}

// Only real lists are accepted: the single text "DE" gives an empty result, not a list of one.
// Numbers inside a list become their text.
QStringList stringList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return {};
    QStringList result;
    for (const QVariant& element : value.toList())
        result << element.toString();
    return result;
}

const QString kBundleFilePath = QStringLiteral(":/MZR-Configuration.plist");

} // namespace

QVariantMap MZRConfiguration::readBundleFile()
{
    // The file is part of the program and never changes; the registered defaults and the
    // configuration both read it at launch.
    static const QVariantMap bundleFile = platform::PropertyList::readFile(kBundleFilePath).toMap();
    return bundleFile;
}

// Useful only before the first readBundleFile(), whose result is kept for the rest of the run.
// Both have to name the same path.
std::shared_ptr<platform::MadeAhead> MZRConfiguration::readBundleFileAhead()
{
    return platform::PropertyList::readFileAhead(kBundleFilePath);
}

// QVariantMap is implicitly shared, so this copy costs a reference count and not a second set of
// entries.
MZRConfiguration::MZRConfiguration() : m_config(readBundleFile()) {}

MZRConfiguration& MZRConfiguration::defaultConfiguration()
{
    return platform::SharedInstance<MZRConfiguration>::get(&platform::makeShared<MZRConfiguration>);
}

std::shared_ptr<MZRConfiguration> MZRConfiguration::setDefaultConfiguration(std::shared_ptr<MZRConfiguration> configuration)
{
    return platform::SharedInstance<MZRConfiguration>::replace(std::move(configuration));
}

// Kept outside the configuration objects, so it stays in force when setDefaultConfiguration()
// exchanges them.
void MZRConfiguration::setBootstrapProvider(BootstrapProvider provider) { bootstrapProvider() = std::move(provider); }

QVariant MZRConfiguration::objectForKeyPath(const QString& keyPath) const
{
    // Dots in the path lead into nested dictionaries, whereas getters that use m_config.value()
    // take their key as a single name.
    return platform::PropertyList::valueForKeyPath(m_config, keyPath);
}

QUrl MZRConfiguration::bootstrapURLForEnvironment(unsigned environment) const
{
    QString urlString;
    switch (environment) {
    case MZRBackendEnvironmentLive: urlString = m_config.value(QStringLiteral("BootstrapURLPath_Live")).toString(); break;
    case MZRBackendEnvironmentIntegration: urlString = m_config.value(QStringLiteral("BootstrapURLPath_Integration")).toString(); break;
    case MZRBackendEnvironmentStatic: urlString = m_config.value(QStringLiteral("BootstrapURLPath_Static")).toString(); break;
    case MZRBackendEnvironmentStaticLive: urlString = m_config.value(QStringLiteral("BootstrapURLPath_StaticLive")).toString(); break;
    case MZRBackendEnvironmentCustom: urlString = MZRTestDebugSettings::sharedInstance().customBootstrapURLString(); break;
    // A positive port from the debug settings replaces the one in the file: with 8080 in the file
    // and 9000 in the settings the result has 9000, while 0 keeps 8080.
    case MZRBackendEnvironmentLocal: {
        QUrl url(m_config.value(QStringLiteral("BootstrapURLPath_Local")).toString());
        const int port = MZRTestDebugSettings::sharedInstance().localBackendPort();
        if (port > 0 && url.isValid())
            url.setPort(port);
        urlString = url.toString();
        break;
    }
    // An unknown environment leaves the text empty and so ends in an empty URL.
    default: break;
    }
    if (urlString.isEmpty())
        return {};
    // Strict mode rejects malformed text, such as a "%" without two hex digits, which QUrl's
    // default mode would repair.
    QUrl url(urlString, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// --- trusted service hosts

namespace {
#ifdef MZR_DEVELOPER_BUILD
constexpr bool kLoopbackTrustedInThisBuild = true;
#else
constexpr bool kLoopbackTrustedInThisBuild = false;
#endif
// Belongs to the process and not to one configuration, so a test that turns it on has to turn it
// off again for the tests after it.
bool loopbackTrustedForTesting = false;
} // namespace

void MZRConfiguration::setLoopbackTrustedForTesting(bool trusted) { loopbackTrustedForTesting = trusted; }

QStringList MZRConfiguration::trustedServiceHosts() const { return stringList(m_config.value(QStringLiteral("TrustedServiceHosts"))); }

bool MZRConfiguration::isTrustedServiceURL(const QUrl& url) const
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    // QUrl gives the host in lower case and in its ASCII (punycode) form; the userinfo of
    // "https://trusted@evil" is no part of it.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    // "host." names the same machine as "host", but we compare names exactly.
    if (host.isEmpty() || host.endsWith(u'.'))
        return false;
    // Decided before the https rule, because a local server may speak plain http. "localhost" is
    // compared by name, since QHostAddress parses only numeric addresses.
    if ((kLoopbackTrustedInThisBuild || loopbackTrustedForTesting) && (scheme == u"http" || scheme == u"https")
        && (host == u"localhost" || QHostAddress(host).isLoopback()))
        return true;
    if (scheme != u"https")
        return false;
    for (QString trusted : trustedServiceHosts()) {
        trusted = trusted.trimmed().toLower();
        // Entries that are empty or have a dot at either end are no complete host names, so they
        // are skipped instead of compared.
        if (trusted.isEmpty() || trusted.startsWith(u'.') || trusted.endsWith(u'.'))
            continue;
        // The added dot keeps the match on a whole label: with "a.b" listed, "x.a.b" matches but
        // "xa.b" does not.
        if (host == trusted || host.endsWith(u'.' + trusted))
            return true;
    }
    return false;
}

// Narrower than the loopback rule in isTrustedServiceURL(): the one literal IPv4 address counts,
// but neither "localhost" nor the IPv6 form.
bool MZRConfiguration::isLocalBackendAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (kLoopbackTrustedInThisBuild || loopbackTrustedForTesting) && (scheme == u"http" || scheme == u"https")
           && url.host() == u"127.0.0.1";
}

// Uses the same host list and matching as isTrustedServiceURL(), so a change to the matching
// concerns both. They differ for loopback: "localhost" has no exception here and must be in the
// list.
bool MZRConfiguration::isShopWebPageURL(const QUrl& url) const
{
    if (!url.isValid() || url.isRelative())
        return false;
    if (isLocalBackendAddress(url))
        return true;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (url.scheme().toLower() != u"https" || host.isEmpty() || host.endsWith(u'.'))
        return false;
    for (QString trusted : trustedServiceHosts()) {
        trusted = trusted.trimmed().toLower();
        if (trusted.isEmpty() || trusted.startsWith(u'.') || trusted.endsWith(u'.'))
            continue;
        if (host == trusted || host.endsWith(u'.' + trusted))
            return true;
    }
    return false;
}

QStringList MZRConfiguration::supportedCountryCodes() const { return stringList(m_config.value(QStringLiteral("Countries"))); }

qint64 MZRConfiguration::integerForKey(const QString& key) const
{
    // Takes numbers as well as numeric text. A missing or unusable entry gives 0, which callers
    // cannot tell from a configured 0.
    return platform::integerFromNumberOrText(m_config.value(key)).value_or(0);
}

qint64 MZRConfiguration::sortimentArticleBatchSize() const { return integerForKey(QStringLiteral("SortimentArticleBatchSize")); }
qint64 MZRConfiguration::maxArticleHistoryItems() const { return integerForKey(QStringLiteral("MaxArticleHistoryItems")); }
qint64 MZRConfiguration::maxReadingSampleHistoryItems() const { return integerForKey(QStringLiteral("MaxReadingSampleHistoryItems")); }

QStringList MZRConfiguration::defaultTabOrder() const
{
    // The tablet's list has its own key and does not fall back to the phone's: without
    // "DefaultTabOrder_iPad" a tablet gets an empty order.
    const QString key = platform::Device::isPad() ? QStringLiteral("DefaultTabOrder_iPad") : QStringLiteral("DefaultTabOrder");
    return stringList(m_config.value(key));
}

QStringList MZRConfiguration::sortOptions() const
{
    if (const MZRBootstrapLookup* bootstrap = loadedBootstrap()) {
        const QStringList fromBootstrap = bootstrap->sortOptionParameterValues();
        // unused
        if (!fromBootstrap.isEmpty())
            return fromBootstrap;
    }
    return stringList(m_config.value(QStringLiteral("SortOptions")));
}

bool MZRConfiguration::useFallbackBootstrap() const { return m_config.value(QStringLiteral("useFallbackBootstrap")).toBool(); }

QUrl MZRConfiguration::vuviTemplateURLForIdentifier(const QString& identifier) const
{
    // The identifier becomes part of a dotted path, so a dot inside it would be read as a further
    // level.
    const QVariant value = objectForKeyPath(QStringLiteral("VUVITemplateURLs.%1").arg(identifier));
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    const QUrl url(text);
    // Other URLs are returned as read; only this scheme needs the bootstrap.
    if (url.scheme() != kBootstrapScheme)
        return url;
    if (const MZRBootstrapLookup* bootstrap = loadedBootstrap()) {
        // Service keys are case-sensitive and QUrl lower-cases hosts: take the host from the text.
        const QString afterScheme = text.mid(text.indexOf(u':') + 1);
        const QString serviceKey = afterScheme.startsWith(QStringLiteral("//"))
                                       ? afterScheme.mid(2).section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0)
                                       : QString();
        const QUrl serviceURL = bootstrap->URLForService(serviceKey);
        if (!serviceURL.isEmpty())
            return serviceURL;
    }
    // Without a bootstrap, or without a URL for the service, the caller gets the URL with the
    // bootstrap scheme itself.
    return url;
}

double MZRConfiguration::defaultTimeout() const { return m_config.value(QStringLiteral("DefaultTimeout")).toDouble(); }

QUrl MZRConfiguration::localBackendURLWithPath(const QString& path) const
{
    QUrl url = bootstrapURLForEnvironment(MZRBackendEnvironmentLocal);
    // An empty path gives no URL, so a missing path entry does not turn into the bare address of
    // the local backend.
    if (url.isEmpty() || path.isEmpty())
        return {};
    // Only the path is exchanged, and query and fragment are dropped; scheme, host and port stay
    // those of the local bootstrap. The path has to begin with "/", or QUrl treats the URL with
    // its host as invalid.
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl MZRConfiguration::pageTrackingServerURLForEnvironment(const QString& countryCode, unsigned environment) const
{
    const QString urlString = m_config.value(QStringLiteral("PageTrackingServerURL_%1").arg(countryCode)).toString();
    // Tested before the environment, so a country without a tracking server gets no URL for the
    // local backend either.
    if (countryCode.isEmpty() || urlString.isEmpty())
        return {};
    if (environment == MZRBackendEnvironmentLocal)
        return localBackendURLWithPath(m_config.value(QStringLiteral("PageTrackingURLPath_Local")).toString());
    const QUrl url(urlString, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString MZRConfiguration::pageTrackingAccountIdForCountry(const QString& countryCode) const
{
    if (countryCode.isEmpty())
        return {};
    return m_config.value(QStringLiteral("PageTrackingAccountId_%1").arg(countryCode)).toString();
}

QString MZRConfiguration::pageTrackingTestAccountId() const
{
    return m_config.value(QStringLiteral("PageTrackingTestAccountId")).toString();
}

QUrl MZRConfiguration::usageEventURLForEnvironment(unsigned environment) const
{
    // Decided before "UsageEventURL" is read, so the local backend works without that entry,
    // unlike in pageTrackingServerURLForEnvironment().
    if (environment == MZRBackendEnvironmentLocal)
        return localBackendURLWithPath(m_config.value(QStringLiteral("UsageEventURLPath_Local")).toString());
    const QUrl url(m_config.value(QStringLiteral("UsageEventURL")).toString(), QUrl::StrictMode);
    // A missing entry also ends here as an empty URL, since a QUrl made from empty text is not
    // valid.
    return url.isValid() ? url : QUrl();
}
