// The settings file as the app reads it at start: the file itself, every key through
// every typed reader, the app's settings, the favourites and the four article lists kept
// in it. Writing what was read and reading it again gives the same file.
#include "FuzzSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRFavorites.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRUserProfile.h"

#include "foundation/FileSaveQueue.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using platform::UserDefaults;

namespace {

QTemporaryDir* directory = nullptr;
QVariantMap configuration;

QString filePath() { return directory->filePath(QStringLiteral("UserDefaults.cbor")); }

void writeFile(const QByteArray& contents)
{
    QFile::remove(filePath() + QStringLiteral(".damaged"));
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(contents);
}

QByteArray readFile()
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readEveryKey(const UserDefaults& defaults)
{
    const QVariantMap values = defaults.persistentDomain();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& key = it.key();
        (void)defaults.objectForKey(key);
        (void)defaults.stringForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.arrayForKey(key);
        (void)defaults.stringArrayForKey(key);
        (void)defaults.dictionaryForKey(key);
        (void)defaults.dataForKey(key);
        (void)defaults.dateForKey(key);
    }
}

void readAppSettings(UserDefaults& defaults)
{
    const MZRArchivedUserSettings settings(defaults);
    (void)settings.transmitAnonymousUsageData();
    (void)settings.activeSortOptionIdentifierSearch();
    (void)settings.activeSortOptionIdentifierCategory();
    (void)settings.activeStoreLocatorSelection();
    (void)settings.lastMorvinNextSearchTerm();
    (void)settings.iPadSettingsSidepanelPinned();
    (void)settings.layoutMode();
    (void)settings.boksellerReviewsLayoutMode();
    (void)settings.searchInputDelay();
    (void)settings.userTabOrder();
    (void)settings.morvinNextInfoDismissed();
    (void)settings.selectedMainStore();
    (void)settings.selectedTemporaryStore();
    (void)settings.userProfile();
    (void)settings.scanResults();
    (void)settings.scanResultsLastUpdate();

    const MZRFavorites favorites(defaults);
    (void)favorites.mzr_favorites();
    (void)favorites.mzr_userChangedFavorites();
    (void)favorites.mzr_lastFavoritesModificationDate();

    MZRArticleList::resetDefaultLists();
    for (MZRArticleList* list : {&MZRArticleList::defaultShoppingCart(), &MZRArticleList::defaultWishlist(),
                                 &MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()}) {
        (void)list->listItems();
        (void)list->contentCount();
        (void)list->lastUpdateDate();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    directory = new QTemporaryDir();
    if (!directory->isValid())
        std::abort();
    configuration = MZRConfiguration::readBundleFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(fuzz::bytes(data, size));
    {
        auto defaults = std::make_shared<UserDefaults>(filePath());
        MZRUserSettings::registerDefaultSettings(*defaults, configuration);
        // The lists read the standard settings; this one stays installed until the next input.
        UserDefaults::setStandardUserDefaults(defaults);
        readEveryKey(*defaults);
        readAppSettings(*defaults);

        // What the app read, it writes back whole on its next change.
        defaults->setBool(QStringLiteral("FuzzMarker"), true);
        fuzz::check(defaults->synchronize(), "the settings file can be written");
    }
    const QByteArray written = readFile();
    {
        UserDefaults reread(filePath());
        readEveryKey(reread);
        reread.setBool(QStringLiteral("FuzzMarker"), false);
        reread.setBool(QStringLiteral("FuzzMarker"), true);
        fuzz::check(reread.synchronize(), "the settings file can be written again");
    }
    const QByteArray again = readFile();
    fuzz::checkSameCbor(written, again, "settings read back as written");

    MZRArticleList::resetDefaultLists();
    // Saves the settings scheduled on the main queue (the instances are gone by now), and
    // lets them land before the next input takes the file's place.
    QCoreApplication::sendPostedEvents();
    platform::FileSaveQueue::shared().waitForAll();
    return 0;
}
