#include "ForeignSite.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace accounttest {

namespace {

// One client connection: its first request line names the whole address
// ("GET http://foreign.example:1234/path HTTP/1.1"); it goes to this machine at that port
// with the path alone, and from then on the bytes pass both ways unchanged. The local
// backend's pages close their connections, so each carries one request.
class Forwarding : public QObject {
public:
    Forwarding(QTcpSocket* client, QObject* parent) : QObject(parent), m_client(client)
    {
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this] { fromClient(); });
        connect(client, &QTcpSocket::disconnected, this, [this] {
            if (m_server)
                m_server->disconnectFromHost();
            deleteLater();
        });
    }

private:
    void fromClient()
    {
        m_pending += m_client->readAll();
        if (m_server) {
            if (m_server->state() == QAbstractSocket::ConnectedState)
                m_server->write(std::exchange(m_pending, {}));
            return;
        }
        const qsizetype lineEnd = m_pending.indexOf("\r\n");
        if (lineEnd < 0)
            return;
        const QList<QByteArray> parts = m_pending.left(lineEnd).split(' ');
        const QUrl target = parts.size() == 3 ? QUrl::fromEncoded(parts[1]) : QUrl();
        // Plain http only: there is no site behind a tunnel.
        if (target.scheme() != u"http" || target.port() <= 0) {
            m_client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            m_client->disconnectFromHost();
            return;
        }
        QByteArray path = target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        if (path.isEmpty())
            path = "/";
        m_pending = parts[0] + ' ' + path + ' ' + parts[2] + m_pending.mid(lineEnd);
        m_server = new QTcpSocket(this);
        connect(m_server, &QTcpSocket::connected, this, [this] { m_server->write(std::exchange(m_pending, {})); });
        connect(m_server, &QTcpSocket::readyRead, this, [this] { m_client->write(m_server->readAll()); });
        connect(m_server, &QTcpSocket::disconnected, this, [this] { m_client->disconnectFromHost(); });
        m_server->connectToHost(QHostAddress::LocalHost, quint16(target.port()));
    }

    QTcpSocket* m_client;
    QPointer<QTcpSocket> m_server;
    QByteArray m_pending;
};

class ForeignSiteProxy : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_listener = std::make_unique<QTcpServer>();
        ASSERT_TRUE(m_listener->listen(QHostAddress::LocalHost));
        QObject::connect(m_listener.get(), &QTcpServer::newConnection, m_listener.get(), [this] {
            while (QTcpSocket* client = m_listener->nextPendingConnection())
                new Forwarding(client, m_listener.get());
        });
        // This machine's own addresses never go through a proxy, neither in the engine
        // nor in the app's own requests.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_listener->serverPort()));
    }
    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        m_listener.reset();
    }

private:
    std::unique_ptr<QTcpServer> m_listener;
};

[[maybe_unused]] ::testing::Environment* const kProxy = ::testing::AddGlobalTestEnvironment(new ForeignSiteProxy);

} // namespace

QUrl foreignSiteURL(const testsupport::LocalBackend& backend, const QString& path)
{
    QUrl url = backend.url(path);
    url.setHost(QStringLiteral("foreign.example"));
    return url;
}

} // namespace accounttest
