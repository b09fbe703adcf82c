#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// The page-tracking account of the current tenant: where page views go, under which
// account, and the prefix of their content ids.
class MZRPageTrackingMandantConfig {
public:
    // The configuration of the current tenant; nullptr without a current tenant or for a
    // tenant other than DE, AT and CH (it has no account of its own to report to).
    // Outside the live backend environment the traffic is marked as test traffic: the
    // test account and "test_" before the prefix.
    static std::shared_ptr<MZRPageTrackingMandantConfig> currentConfig();

    const QUrl& serviceURL() const { return m_serviceURL; }
    void setServiceURL(const QUrl& url) { m_serviceURL = url; }
    const QString& trackingId() const { return m_trackingId; }
    void setTrackingId(const QString& trackingId) { m_trackingId = trackingId; }
    const QString& contentIdPrefix() const { return m_contentIdPrefix; }
    void setContentIdPrefix(const QString& prefix) { m_contentIdPrefix = prefix; }

private:
    QUrl m_serviceURL;
    QString m_trackingId;
    QString m_contentIdPrefix;
};
