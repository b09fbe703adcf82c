#pragma once

#include <QString>
#include <QVariantMap>

class MZRArticleList;

// The app's usage events, sent through the shared usage-event reporter to the event URL
// of the current backend environment.
class MZRUsageEventReporter {
public:
    MZRUsageEventReporter() = delete;

    static void logCustomEvent(const QString& name, const QVariantMap& attributes = {});
    // Price, currency and item count of the list (see checkoutValuesOfArticleList).
    static void logStartCheckoutWithArticelList(const MZRArticleList& articleList, const QVariantMap& customAttributes);
    // As the start of a checkout, with the attributes {"Item count": item count} under
    // the custom ones (a given "Item count" wins) and no item name, type or id.
    static void logPurchaseWithArticelList(const MZRArticleList& articleList, bool success, const QVariantMap& customAttributes);

    // Lets the model's usage events (wish list, favourites) go out through logCustomEvent.
    static void installModelUsageEventLogger();

    struct CheckoutValues {
        double price = 0;
        // ISO 4217 code of the first article's currency; null for an empty list.
        QString currency;
        quint64 itemCount = 0;
    };
    // Price: the sum of amount × price in whole cents, in currency units only at the end,
    // so that a cart of 2 × 9.99 and 1 × 5.00 reports exactly 24.98. Item count: the
    // list's contentCount.
    static CheckoutValues checkoutValuesOfArticleList(const MZRArticleList& articleList);
};
