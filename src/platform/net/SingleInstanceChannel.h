#pragma once

#include <QStringList>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
class QLocalSocket;

namespace platform::net {

// Lets a second start of the program hand its URLs to the instance already running, over
// a local socket only the same user can reach.
//
// A message is one URL per line (as written, "%" and what is not printable ASCII
// percent-encoded) closed by an empty line; the running
// instance answers "OK" once it took them. Anything malformed is dropped unanswered.
class SingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // Nothing larger is read from one sender.
    static constexpr qint64 kMaximumMessageSize = 64 * 1024;

    explicit SingleInstanceChannel(QObject* parent = nullptr);
    ~SingleInstanceChannel() override;

    // Per user and per application name, so two users or two programs never talk: in
    // $XDG_RUNTIME_DIR when there is one, else a name in the temporary directory.
    static QString defaultServerName();

    // True when a running instance took the URLs; false at once when nobody listens.
    // Blocks for at most about timeoutMs; meant for the start of a program, before its
    // event loop runs.
    static bool sendToRunningInstance(const QString& serverName, const QStringList& urls, int timeoutMs = 1000);

    // False when another instance listens there already (or the socket cannot be made).
    // A socket file left behind by an instance that died is removed first.
    bool listen(const QString& serverName);
    // A start's claim, made before it reads anything that one instance writes: hands the
    // URLs to a running instance (true: this start ends), else listens itself. A start
    // that claimed the name in between is found by listening and gets the URLs too.
    // Without a listener and without a taker, answers false and does not listen.
    bool handOverOrListen(const QString& serverName, const QStringList& urls);
    bool isListening() const;
    // The socket's path once listening.
    QString fullServerName() const;
    void close();

Q_SIGNALS:
    // One per URL of a message, in the order sent.
    void urlReceived(const QString& url);
    // After the URLs of each accepted message, also one without URLs: the other start
    // asks this instance to come forward.
    void activationRequested();

private:
    // What became of a message: taken (answered), written to a live instance that has not
    // answered yet, or not handed over (nobody there, another user's socket, too long).
    enum class Sent { Taken, Unanswered, NotTaken };
    static Sent send(const QString& serverName, const QStringList& urls, int timeoutMs = 1000);

    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};

// Held by the instance that listens, from its claim until its process ends, so that a start
// coming while it quits (its channel no longer reads) waits for its last writes before it
// reads what they write.
class SingleInstanceRunLock {
public:
    SingleInstanceRunLock();
    ~SingleInstanceRunLock();
    SingleInstanceRunLock(const SingleInstanceRunLock&) = delete;
    SingleInstanceRunLock& operator=(const SingleInstanceRunLock&) = delete;

    // True once held; false when an instance still holds it after timeoutMs.
    bool acquire(const QString& serverName, int timeoutMs);
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform::net
