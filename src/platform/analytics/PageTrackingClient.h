#pragma once

#include "foundation/Clock.h"

#include <QJsonArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace platform::analytics {

// The page-tracking service's client: page views are collected and, once the send
// delay after the first of them has passed, go to the server as one JSON POST
//   {"trackingId", "samplingRate", "pages": [{"contentId", "parameters", "time"}]}
// with the app version among each page's parameters. The server does the sampling.
//
// Views reported while the client has nowhere to send them (not started, or started
// without server URL or tracking id) are dropped rather than kept: they would go to
// whichever account comes next. Opted out, nothing is collected and what waits is
// dropped. A new start or a stop first sends what was collected for the old account.
// Answers are not waited for; a failure is logged and forgotten.
class PageTrackingClient {
public:
    PageTrackingClient() = default;
    virtual ~PageTrackingClient();
    PageTrackingClient(const PageTrackingClient&) = delete;
    PageTrackingClient& operator=(const PageTrackingClient&) = delete;

    static PageTrackingClient& shared();
    // For tests: installs a client (nullptr: a fresh one on next use); returns the previous.
    static std::shared_ptr<PageTrackingClient> setShared(std::shared_ptr<PageTrackingClient> client);

    virtual void start(const QUrl& serverURL, const QString& trackingId, int samplingRate, double sendDelaySeconds,
                       const QString& versionParameterName, const QString& appVersion);
    virtual void stop();
    virtual void setOptedOut(bool optedOut);
    virtual bool isOptedOut() const { return m_optedOut; }
    virtual void trackPage(const QString& contentId, const QVariantMap& parameters);

    bool isStarted() const { return m_started; }
    const QUrl& serverURL() const { return m_serverURL; }
    const QString& trackingId() const { return m_trackingId; }
    // Page views waiting for the send delay.
    qsizetype pendingCount() const { return m_pending.size(); }

private:
    bool canSend() const;
    void send();
    void cancelTimer();

    bool m_started = false;
    bool m_optedOut = false;
    QUrl m_serverURL;
    QString m_trackingId;
    int m_samplingRate = 0;
    double m_sendDelay = 0;
    QString m_versionParameterName;
    QString m_appVersion;
    QJsonArray m_pending;
    Clock::TimerId m_timer = 0;
};

} // namespace platform::analytics
