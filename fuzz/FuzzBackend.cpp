/*
 * Swaps the shared network manager for one that notes each URL and then passes on a request that
 * cannot succeed. The constructor puts it in place, takeRequests runs the event loop and empties
 * the list, and the destructor puts the former manager back. Both managers sit in file-level
 * pointers, so two recorders must not overlap. Separately, a bootstrap fixture is loaded with its
 * base address filled in.
 */
#include "FuzzBackend.h"

#include "FuzzSupport.h"

#include "MZRBootstrap.h"

#include "net/NetworkAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <utility>

namespace fuzz {

namespace {

class RecordingManager : public QNetworkAccessManager {
public:
    QList<QUrl> sent;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        // Noted first, because the request passed on carries neither the original URL nor its
        // headers.
        sent.append(request.url());
        // A scheme nobody serves: the reply fails at once, and nothing leaves the process.
        return QNetworkAccessManager::createRequest(operation, QNetworkRequest(QUrl(QStringLiteral("mzr-fuzz:refused"))), data);
    }
};

std::shared_ptr<RecordingManager> recording;
std::shared_ptr<QNetworkAccessManager> previous;

} // namespace

RequestRecorder::RequestRecorder()
{
    recording = std::make_shared<RecordingManager>();
    previous = platform::net::NetworkAccess::setSharedManager(recording);
}

RequestRecorder::~RequestRecorder()
{
    platform::net::NetworkAccess::setSharedManager(previous);
    recording.reset();
}

QList<QUrl> RequestRecorder::takeRequests()
{
    // A request goes out within a turn or two of the main queue.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Leaves the list empty, so the next call returns only later URLs.
    return std::exchange(recording->sent, {});
}

void installLocalBootstrap(const QString& base)
{
    QFile file(QStringLiteral(MZR_FUZZ_FIXTURES "/bootstrap.json"));
    // A failed check aborts, so the read below has an open file.
    check(file.open(QIODevice::ReadOnly), "the local backend's bootstrap document can be read", file.fileName());
    const QByteArray text = file.readAll().replace("{{base}}", base.toUtf8());
    MZRBootstrap::setApplicationBootstrap(MZRBootstrap::mzr_objectWithJSONDictionary(QJsonDocument::fromJson(text).object()));
}

} // namespace fuzz
