#include "web/WebProfile.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "web/WebEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>
#include <utility>
#include <vector>

namespace platform::web {

namespace {

struct Deletions {
    int running = 0;
    // The file notes a deletion (of this process, or of an earlier one found at load).
    bool noted = false;
    // A deletion was asked for since the engine was loaded.
    bool askedSinceLoad = false;
    std::vector<std::function<void()>> waiting;
};

Deletions& deletions()
{
    static Deletions state;
    return state;
}

// Clearings of the web storage asked for in this process.
int& storageClearings()
{
    static int count = 0;
    return count;
}

void noteDeletion()
{
    if (deletions().noted)
        return;
    const QString path = WebProfile::pendingDeletionFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write("cookies\n") > 0 && file.commit())
        deletions().noted = true;
    else
        MZR_LOG_ERROR(QStringLiteral("The web pages' cookies to delete could not be noted: %1").arg(file.errorString()));
}

void deleteWithEngine(std::function<void()> done)
{
    ++deletions().running;
    WebEngine::shared().deleteAllCookies([done = std::move(done)] {
        --deletions().running;
        if (done)
            done();
        if (deletions().running > 0)
            return;
        const std::vector<std::function<void()>> waiting = std::move(deletions().waiting);
        deletions().waiting.clear();
        for (const auto& then : waiting)
            then();
    });
}

} // namespace

QWebEngineProfile* WebProfile::shared() { return WebEngine::shared().profile(); }

namespace {

// A policy set before the engine runs, applied when it loads: setting it starts nothing.
std::optional<WebProfile::CookiePolicy>& waitingCookiePolicy()
{
    static std::optional<WebProfile::CookiePolicy> policy;
    return policy;
}

} // namespace

void WebProfile::setCookiePolicy(CookiePolicy policy)
{
    if (WebEngine::isLoaded())
        WebEngine::shared().setCookiePolicy(std::move(policy));
    else
        waitingCookiePolicy() = std::move(policy);
}

void WebProfile::registerCallbackSchemes(const QList<QByteArray>& schemes) { WebEngine::nameCallbackSchemes(schemes); }

void WebProfile::deleteAllCookies(std::function<void()> done)
{
    noteDeletion();
    if (WebEngine::isLoaded()) {
        deletions().askedSinceLoad = true;
        deleteWithEngine(std::move(done));
    } else if (done) {
        platform::dispatchMainAsync(std::move(done));
    }
}

void WebProfile::endSession(std::function<void()> done)
{
    // First: a new cache comes with new connections, whose cookie store the deletion then
    // empties.
    // Noted first: what is not emptied in this start (the engine not loaded, or the start
    // ending before every page's script has answered) goes with the engine's next load.
    const QString path = storageToClearFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("storage\n") <= 0 || !file.commit())
        MZR_LOG_ERROR(QStringLiteral("The web pages' storage to empty could not be noted: %1").arg(file.errorString()));
    if (WebEngine::isLoaded()) {
        WebEngine::shared().renewHttpCache();
        const int session = ++storageClearings();
        WebEngine::shared().clearWebStorage([session] {
            // A later logout's note stays for its own clearing.
            if (session == storageClearings())
                QFile::remove(storageToClearFile());
        });
    }
    deleteAllCookies(std::move(done));
}

bool WebProfile::isDeleting() { return deletions().running > 0; }

bool WebProfile::waitForDeletions(std::function<void()> then)
{
    if (!isDeleting())
        return false;
    deletions().waiting.push_back(std::move(then));
    return true;
}

QString WebProfile::storageToClearFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("web-storage-to-clear"));
}

QString WebProfile::pendingDeletionFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("web-cookies-to-delete"));
}

void WebProfile::engineDidLoad()
{
    if (std::optional<CookiePolicy> policy = std::exchange(waitingCookiePolicy(), std::nullopt))
        WebEngine::shared().setCookiePolicy(std::move(*policy));
    // Before the first page the storage goes as files.
    if (QFile::exists(storageToClearFile())) {
        WebEngine::shared().clearWebStorage();
        QFile::remove(storageToClearFile());
    }
    if (!QFile::exists(pendingDeletionFile()))
        return;
    // Before the first page the engine deletes its cookie database and its HTTP cache as
    // files, which is sure to be on disk: the note goes, unless a deletion was asked for
    // meanwhile.
    deletions().noted = true;
    // The cache may hold pages made for the user whose cookies went.
    WebEngine::shared().deleteHttpCacheBeforeFirstLoad();
    deleteWithEngine([] {
        if (deletions().askedSinceLoad)
            return;
        QFile::remove(pendingDeletionFile());
        deletions().noted = false;
    });
}

} // namespace platform::web
