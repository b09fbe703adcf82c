#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace platform::analytics {

// The usage-event service's client. Each event goes at once as one JSON POST
//   {"event": "custom" | "startCheckout" | "purchase", "time", ...fields, "attributes"}
// to the event URL; the answer is neither awaited nor checked, and without an event URL
// the event is dropped.
class UsageEventReporter {
public:
    UsageEventReporter() = default;
    virtual ~UsageEventReporter() = default;
    UsageEventReporter(const UsageEventReporter&) = delete;
    UsageEventReporter& operator=(const UsageEventReporter&) = delete;

    static UsageEventReporter& shared();
    // For tests: installs a reporter (nullptr: a fresh one on next use); returns the previous.
    static std::shared_ptr<UsageEventReporter> setShared(std::shared_ptr<UsageEventReporter> reporter);

    const QUrl& eventURL() const { return m_eventURL; }
    void setEventURL(const QUrl& url) { m_eventURL = url; }

    virtual void logCustomEvent(const QString& name, const QVariantMap& attributes);
    virtual void logStartCheckout(double price, const QString& currency, quint64 itemCount, const QVariantMap& attributes);
    // A null item name, type or id is sent as JSON null.
    virtual void logPurchase(double price, const QString& currency, bool success, const QString& itemName,
                             const QString& itemType, const QString& itemId, const QVariantMap& attributes);

private:
    void post(const QString& event, QVariantMap fields, const QVariantMap& attributes);

    QUrl m_eventURL;
};

} // namespace platform::analytics
