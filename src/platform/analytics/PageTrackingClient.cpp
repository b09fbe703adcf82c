/*
 * Collects page views in a JSON array and posts them in batches. The first view of a batch arms a
 * timer on the main queue; the timer, a new start or a stop then calls send(), which empties the
 * array. Nothing here locks, so calls belong on the main thread, where the timer fires.
 */
#include "analytics/PageTrackingClient.h"

#include "analytics/AnalyticsPost.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/SharedInstance.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform::analytics {

// The timer's callback holds a bare `this`, so it must not outlive the client. Views still waiting
// are not sent.
PageTrackingClient::~PageTrackingClient() { cancelTimer(); }

PageTrackingClient& PageTrackingClient::shared()
{
    return SharedInstance<PageTrackingClient>::get(&makeShared<PageTrackingClient>);
}

std::shared_ptr<PageTrackingClient> PageTrackingClient::setShared(std::shared_ptr<PageTrackingClient> client)
{
    return SharedInstance<PageTrackingClient>::replace(std::move(client));
}

void PageTrackingClient::start(const QUrl& serverURL, const QString& trackingId, int samplingRate, double sendDelaySeconds,
                               const QString& versionParameterName, const QString& appVersion)
{
    // What was collected belongs to the account it was collected for.
    send();
    // The fields may change only after send(), which reads the old URL, id and rate from them. An
    // opt-out stays in force.
    m_started = true;
    m_serverURL = serverURL;
    m_trackingId = trackingId;
    m_samplingRate = samplingRate;
    // A negative delay counts as none: -2 becomes 0.
    m_sendDelay = std::max(0.0, sendDelaySeconds);
    m_versionParameterName = versionParameterName;
    m_appVersion = appVersion;
}

void PageTrackingClient::stop()
{
    send();
    // URL and id stay set; it is this flag that makes canSend() refuse.
    m_started = false;
}

void PageTrackingClient::setOptedOut(bool optedOut)
{
    // Opting in again brings back nothing that was dropped; only later views count.
    m_optedOut = optedOut;
    if (optedOut) {
        cancelTimer();
        m_pending = {};
    }
}

bool PageTrackingClient::canSend() const
{
    return m_started && m_serverURL.isValid() && !m_serverURL.isEmpty() && !m_trackingId.isEmpty();
}

void PageTrackingClient::trackPage(const QString& contentId, const QVariantMap& parameters)
{
    if (m_optedOut)
        return;
    if (!canSend()) {
        MZR_LOG(QStringLiteral("page view %1 dropped: tracking not started").arg(contentId));
        return;
    }
    QJsonObject page{{QStringLiteral("contentId"), contentId},
                     {QStringLiteral("time"), Clock::current().now().toUTC().toString(Qt::ISODateWithMs)}};
    QJsonObject pageParameters = QJsonObject::fromVariantMap(parameters);
    // Inserted last, so the version replaces a caller's parameter of the same name.
    if (!m_versionParameterName.isEmpty())
        pageParameters.insert(m_versionParameterName, m_appVersion);
    page.insert(QStringLiteral("parameters"), pageParameters);
    m_pending.append(page);
    // Later views do not extend the delay: with 5 seconds, views at 0, 3 and 4 all go out at 5.
    if (m_timer == 0)
        m_timer = dispatchMainAfter(m_sendDelay, [this] {
            // Already fired, so there is nothing left for cancelTimer() in send() to cancel.
            m_timer = 0;
            send();
        });
}

void PageTrackingClient::send()
{
    cancelTimer();
    if (m_pending.isEmpty())
        return;
    const QJsonObject batch{{QStringLiteral("trackingId"), m_trackingId},
                            {QStringLiteral("samplingRate"), m_samplingRate},
                            {QStringLiteral("pages"), m_pending}};
    // Emptied without waiting for the answer; a batch that fails is not tried again.
    m_pending = {};
    postAndForget(m_serverURL, QJsonDocument(batch).toJson(QJsonDocument::Compact), QStringLiteral("page views"));
}

void PageTrackingClient::cancelTimer()
{
    if (m_timer != 0) {
        cancelDispatch(m_timer);
        m_timer = 0;
    }
}

} // namespace platform::analytics
