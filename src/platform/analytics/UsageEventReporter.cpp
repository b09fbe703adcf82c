/*
 * Turns app events into JSON and posts each one on its own, with no queue or timer. The public
 * methods gather the fields peculiar to their event and pass them to post(), which checks the URL,
 * adds what all events share and sends the result.
 */
#include "analytics/UsageEventReporter.h"

#include "analytics/AnalyticsPost.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform::analytics {

namespace {

// Only a null string becomes JSON null; an empty one that is not null stays an empty string.
QVariant textOrNull(const QString& text) { return text.isNull() ? QVariant::fromValue(nullptr) : QVariant(text); }

} // namespace

UsageEventReporter& UsageEventReporter::shared()
{
    return SharedInstance<UsageEventReporter>::get(&makeShared<UsageEventReporter>);
}

std::shared_ptr<UsageEventReporter> UsageEventReporter::setShared(std::shared_ptr<UsageEventReporter> reporter)
{
    return SharedInstance<UsageEventReporter>::replace(std::move(reporter));
}

void UsageEventReporter::logCustomEvent(const QString& name, const QVariantMap& attributes)
{
    post(QStringLiteral("custom"), {{QStringLiteral("name"), name}}, attributes);
}

void UsageEventReporter::logStartCheckout(double price, const QString& currency, quint64 itemCount, const QVariantMap& attributes)
{
    post(QStringLiteral("startCheckout"),
         {{QStringLiteral("price"), price}, {QStringLiteral("currency"), textOrNull(currency)}, {QStringLiteral("itemCount"), itemCount}},
         attributes);
}

void UsageEventReporter::logPurchase(double price, const QString& currency, bool success, const QString& itemName,
                                     const QString& itemType, const QString& itemId, const QVariantMap& attributes)
{
    // Failed purchases are reported too, told apart by `success`.
    post(QStringLiteral("purchase"),
         {{QStringLiteral("price"), price},
          {QStringLiteral("currency"), textOrNull(currency)},
          {QStringLiteral("success"), success},
          {QStringLiteral("itemName"), textOrNull(itemName)},
          {QStringLiteral("itemType"), textOrNull(itemType)},
          {QStringLiteral("itemId"), textOrNull(itemId)}},
         attributes);
}

// `fields` is taken by value because the common entries are added to it here.
void UsageEventReporter::post(const QString& event, QVariantMap fields, const QVariantMap& attributes)
{
    // The drop is final: setting a URL later does not bring the event back.
    if (m_eventURL.isEmpty() || !m_eventURL.isValid()) {
        MZR_LOG(QStringLiteral("usage event %1 dropped: no event URL").arg(event));
        return;
    }
    // Insertion replaces an existing key, so `event`, `time` and `attributes` cannot serve as
    // names of event fields.
    fields.insert(QStringLiteral("event"), event);
    fields.insert(QStringLiteral("time"), Clock::current().now().toUTC().toString(Qt::ISODateWithMs));
    // Nested under a key of their own, so an attribute called `price` does not overwrite the
    // event's price.
    fields.insert(QStringLiteral("attributes"), attributes);
    // The last argument is the label for the log, such as "usage event purchase".
    postAndForget(m_eventURL, QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact),
                  QStringLiteral("usage event ") + event);
}

} // namespace platform::analytics
