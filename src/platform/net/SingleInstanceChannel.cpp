#include "net/SingleInstanceChannel.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

namespace {

const QByteArray kAcknowledgement = QByteArrayLiteral("OK\n");

// Without a runtime directory the socket lies in the shared temporary directory, where
// another user could listen first: the URLs (a login's call-back among them) go only to
// a peer of this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const qintptr descriptor = socket.socketDescriptor();
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

// A sender that neither finishes nor leaves is cut off after this many seconds.
constexpr double kSenderTimeout = 5.0;
// sun_path holds 108 bytes with its terminating zero.
constexpr int kMaximumSocketPathLength = 100;

// Per connection: what arrived so far, and whether its message was taken.
const char* const kReceivedProperty = "mzrReceived";
const char* const kAnsweredProperty = "mzrAnswered";

enum class MessageState { Incomplete, Complete, Malformed };

// Where the socket of a name lies: a bare name is one in the temporary directory.
QString socketPathOf(const QString& serverName)
{
    return QFileInfo(serverName).isAbsolute() ? serverName : QDir::temp().filePath(serverName);
}

// Every printable ASCII character but "%" travels as it is, so a URL arrives exactly as
// it was written: a parsed URL would lowercase its scheme and host.
const QByteArray kUnescaped = [] {
    QByteArray characters;
    for (char c = 0x21; c < 0x7f; ++c) {
        if (c != '%')
            characters += c;
    }
    return characters;
}();

// The URLs of a whole message; lines that are no well-formed absolute URL are dropped.
MessageState parseMessage(const QByteArray& message, QStringList* urls)
{
    qsizetype end = message.startsWith('\n') ? 0 : message.indexOf("\n\n");
    if (end < 0)
        return MessageState::Incomplete;
    const qsizetype terminatorLength = end == 0 ? 1 : 2;
    if (end + terminatorLength != message.size())
        return MessageState::Malformed;
    const QList<QByteArray> lines = message.left(end).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        // Encoded URLs are printable ASCII; anything else is not one of ours.
        const bool printable = std::all_of(line.begin(), line.end(), [](char c) { return c > 0x20 && c < 0x7f; });
        const QString text = printable ? QString::fromUtf8(QByteArray::fromPercentEncoding(line)) : QString();
        const QUrl url(text);
        if (text.isEmpty() || !url.isValid() || url.isRelative()) {
            MZR_LOG_ERROR(QStringLiteral("Dropped a line from another start of the app that is no URL"));
            continue;
        }
        *urls << text;
    }
    return MessageState::Complete;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QObject* parent) : QObject(parent) {}

SingleInstanceChannel::~SingleInstanceChannel() { close(); }

QString SingleInstanceChannel::defaultServerName()
{
    QString application = QCoreApplication::applicationName();
    application.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    if (application.isEmpty())
        application = QStringLiteral("app");
    const QString name = QStringLiteral("%1-%2.urls").arg(application).arg(::getuid());

    // The runtime directory is the user's own; a fresh one per session also keeps test
    // runs and benchmarks with their own XDG_RUNTIME_DIR apart from a running app.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString path = QDir(runtime).filePath(name);
        if (path.toLocal8Bit().size() <= kMaximumSocketPathLength)
            return path;
    }
    return name;
}

bool SingleInstanceChannel::sendToRunningInstance(const QString& serverName, const QStringList& urls, int timeoutMs)
{
    return send(serverName, urls, timeoutMs) == Sent::Taken;
}

SingleInstanceChannel::Sent SingleInstanceChannel::send(const QString& serverName, const QStringList& urls, int timeoutMs)
{
    QByteArray message;
    for (const QString& text : urls) {
        const QUrl url(text);
        if (!url.isValid() || url.isRelative())
            continue;
        message += text.toUtf8().toPercentEncoding(kUnescaped) + '\n';
    }
    message += '\n';
    if (message.size() > kMaximumMessageSize) {
        // The running app still comes forward, without them: refused, this start would
        // go on as a second app beside it.
        MZR_LOG_ERROR(QStringLiteral("The URLs for the running app are too long to hand over"));
        message = "\n";
    }

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Sent::NotTaken;
    if (!peerIsThisUser(socket)) {
        MZR_LOG_ERROR(QStringLiteral("%1 belongs to another user; nothing handed over").arg(socket.fullServerName()));
        return Sent::NotTaken;
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return Sent::NotTaken;
    }
    QByteArray answer;
    bool timedOut = false;
    while (answer.size() < kAcknowledgement.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            timedOut = socket.error() == QLocalSocket::SocketTimeoutError;
            break;
        }
        answer += socket.read(kAcknowledgement.size() - answer.size());
    }
    socket.disconnectFromServer();
    if (answer == kAcknowledgement)
        return Sent::Taken;
    // Written to a live instance of this user that has not answered in time (its main
    // thread is busy): the message waits in its socket and is read once its loop runs.
    return timedOut && answer.isEmpty() ? Sent::Unanswered : Sent::NotTaken;
}

bool SingleInstanceChannel::listen(const QString& serverName)
{
    close();
    // Starts at the same moment take turns from the question to the socket in place: else
    // both find nobody, and the later one moves its socket over the earlier one's.
    QLockFile turn(socketPathOf(serverName) + QStringLiteral(".lock"));
    if (!turn.tryLock(int(kSenderTimeout * 1000)))
        MZR_LOG_ERROR(QStringLiteral("Another start of the app holds %1; listening all the same").arg(turn.fileName()));
    // Asked first: with access options Qt moves its new socket over any file of that
    // name, a live instance's included.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(200)) {
        // Another instance is there; it gets the URLs instead.
        probe.abort();
        return false;
    }
    // Whatever is left there belongs to an instance that ended without cleaning up.
    QLocalServer::removeServer(serverName);

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    // An app on its way out reads no more messages: a start from then on must not hand its
    // URLs over and end, but go on as the next app.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, m_server, [this]() { close(); });
    if (m_server->listen(serverName))
        return true;
    MZR_LOG_ERROR(QStringLiteral("Cannot listen for other starts of the app: %1").arg(m_server->errorString()));
    close();
    return false;
}

bool SingleInstanceChannel::handOverOrListen(const QString& serverName, const QStringList& urls)
{
    // A message a busy instance has not answered is still its: sent again, it would be
    // opened twice, and this start must not go on beside that instance either.
    if (send(serverName, urls) != Sent::NotTaken)
        return true;
    if (listen(serverName))
        return false;
    return send(serverName, urls) != Sent::NotTaken;
}

bool SingleInstanceChannel::isListening() const { return m_server && m_server->isListening(); }

QString SingleInstanceChannel::fullServerName() const { return m_server ? m_server->fullServerName() : QString(); }

void SingleInstanceChannel::close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void SingleInstanceChannel::acceptConnections()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        // Owned by the channel from here on, so close() leaves a connection being read be.
        socket->setParent(this);
        socket->setReadBufferSize(kMaximumMessageSize + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        dispatchMainAfter(kSenderTimeout, [guard]() {
            if (guard && !guard->property(kAnsweredProperty).toBool()) {
                guard->abort();
                guard->deleteLater();
            }
        });
        readFrom(socket);
    }
}

void SingleInstanceChannel::readFrom(QLocalSocket* socket)
{
    if (socket->property(kAnsweredProperty).toBool()) {
        socket->readAll();
        return;
    }
    const QByteArray message = socket->property(kReceivedProperty).toByteArray() + socket->readAll();
    if (message.size() > kMaximumMessageSize) {
        MZR_LOG_ERROR(QStringLiteral("Dropped an oversized message from another start of the app"));
        socket->abort();
        socket->deleteLater();
        return;
    }
    QStringList urls;
    switch (parseMessage(message, &urls)) {
    case MessageState::Incomplete:
        socket->setProperty(kReceivedProperty, message);
        return;
    case MessageState::Malformed:
        MZR_LOG_ERROR(QStringLiteral("Dropped a malformed message from another start of the app"));
        socket->abort();
        socket->deleteLater();
        return;
    case MessageState::Complete:
        break;
    }
    socket->setProperty(kReceivedProperty, QVariant());
    socket->setProperty(kAnsweredProperty, true);
    socket->write(kAcknowledgement);
    socket->disconnectFromServer();
    for (const QString& url : std::as_const(urls))
        Q_EMIT urlReceived(url);
    Q_EMIT activationRequested();
}

SingleInstanceRunLock::SingleInstanceRunLock() = default;

SingleInstanceRunLock::~SingleInstanceRunLock() = default;

bool SingleInstanceRunLock::acquire(const QString& serverName, int timeoutMs)
{
    release();
    m_lock = std::make_unique<QLockFile>(socketPathOf(serverName) + QStringLiteral(".running"));
    // An instance runs for hours: only its end, not its age, frees the lock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(timeoutMs))
        return true;
    m_lock.reset();
    return false;
}

void SingleInstanceRunLock::release() { m_lock.reset(); }

} // namespace platform::net
