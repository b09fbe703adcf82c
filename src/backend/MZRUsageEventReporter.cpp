/*
 * Sends the app's usage events through the platform's shared reporter. The checkout and purchase
 * events first reduce an article list to price, currency and item count, then pass these on with
 * the caller's attributes.
 */
#include "MZRUsageEventReporter.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRModelEnvironment.h"
#include "MZRTestDebugSettings.h"

#include "analytics/UsageEventReporter.h"

namespace {

const QString kItemCountAttribute = QStringLiteral("Item count");

// The reporter of the current environment: the developer tab may switch it at run time.
platform::analytics::UsageEventReporter& reporter()
{
    // The shared reporter is one object with one event URL, so events have to go through this
    // function, not through shared() directly, to reach the current environment.
    auto& shared = platform::analytics::UsageEventReporter::shared();
    shared.setEventURL(MZRConfiguration::defaultConfiguration().usageEventURLForEnvironment(
        MZRTestDebugSettings::sharedInstance().backendEnvironment()));
    return shared;
}

} // namespace

void MZRUsageEventReporter::logCustomEvent(const QString& name, const QVariantMap& attributes)
{
    reporter().logCustomEvent(name, attributes);
}

MZRUsageEventReporter::CheckoutValues MZRUsageEventReporter::checkoutValuesOfArticleList(const MZRArticleList& articleList)
{
    // The lists load themselves lazily, so reading them is not const.
    auto& list = const_cast<MZRArticleList&>(articleList);
    CheckoutValues values;
    values.itemCount = list.contentCount();
    // Summed as doubles: exact for every real cart, and a stored amount or price far out of
    // range cannot overflow an integer sum.
    double cents = 0;
    // Entries without an article are skipped, and an article without a current price adds 0 cents
    // whatever its amount.
    for (const auto& item : list.listItems())
        if (item && item->article())
            cents += double(item->amount()) * double(item->article()->currentPriceCents().value_or(0));
    values.price = cents / 100.0;
    // The first article's currency stands for the whole list, its ISO code before currency(). The
    // local list keeps that article alive while the reference is in use.
    const MZRShopArticleList articles = list.articles();
    if (!articles.empty() && articles.front()) {
        const auto& article = *articles.front();
        values.currency = article.currencyISOCode().isEmpty() ? article.currency() : article.currencyISOCode();
    }
    return values;
}

void MZRUsageEventReporter::logStartCheckoutWithArticelList(const MZRArticleList& articleList, const QVariantMap& customAttributes)
{
    const CheckoutValues values = checkoutValuesOfArticleList(articleList);
    reporter().logStartCheckout(values.price, values.currency, values.itemCount, customAttributes);
}

void MZRUsageEventReporter::logPurchaseWithArticelList(const MZRArticleList& articleList, bool success,
                                                        const QVariantMap& customAttributes)
{
    const CheckoutValues values = checkoutValuesOfArticleList(articleList);
    QVariantMap attributes{{kItemCountAttribute, values.itemCount}};
    // Inserted after the default, since a later insert replaces an equal key.
    attributes.insert(customAttributes);
    reporter().logPurchase(values.price, values.currency, success, QString(), QString(), QString(), attributes);
}

void MZRUsageEventReporter::installModelUsageEventLogger()
{
    // Each model event passes through logCustomEvent, so the event URL is looked up per event and
    // not fixed at installation.
    MZRModelEnvironment::setUsageEventLogger(
        [](const QString& name, const QVariantMap& attributes) { logCustomEvent(name, attributes); });
}
