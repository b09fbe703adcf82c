// The REST calls of the account's cart and wish list.
#include "MZRWebService.h"

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRJSONMapping.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"
#include "MZRServiceURL.h"

#include "foundation/UserDefaults.h"

#include <QJsonArray>

namespace {

// Articles 12 and 34 become "12,34", one path segment for the whole change. Null entries are
// skipped.
QString idList(const MZRWebService::ArticleList& articles)
{
    QStringList ids;
    for (const auto& article : articles) {
        if (article)
            ids << QString::number(mzr_number::integerValue(article->artikelId()));
    }
    return ids.join(u',');
}

// The lists' services of the tenant whose lists the device holds: during a switch that may
// still be rolled back, a list's request and its answer stay with the shop left.
QUrl listServiceURL(const QString& serviceKey)
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    // Without a bootstrap document there is no service to name, and the result is an empty URL.
    return bootstrap ? bootstrap->URLForService(serviceKey, MZRBackendService::listsMandant()) : QUrl();
}

QUrl cartChangeURL(const MZRWebService::ArticleList& articles)
{
    // Articles 12 and 34 give the segments "12,34" and "1" after the cart service's URL. Adding
    // and deleting use the same URL; only the HTTP method tells them apart.
    return mzr_URLByAppendingPathSegments(listServiceURL(QStringLiteral("restShoppingCartServiceURL")),
                                            {idList(articles), QStringLiteral("1")});
}

QUrl wishlistChangeURL(const MZRWebService::ArticleList& articles)
{
    QUrl url = mzr_URLByAppendingPathSegments(listServiceURL(QStringLiteral("restWishlistServiceURL")), {idList(articles)});
    // This address ends in a slash, as in "12,34/". An empty URL is left alone, since a path of
    // "/" would make it look like a real one. The path is read encoded and set as encoded text, so
    // an existing %25 remains one percent sign and is not escaped again.
    if (!url.isEmpty())
        url.setPath(url.path(QUrl::FullyEncoded) + u'/', QUrl::StrictMode);
    return url;
}

// Putting the listed articles on a list or taking them off sets their state; a second
// send changes nothing more. (The anonymous cart's PUT makes a new cart every time.)
constexpr MZRRetryPolicy kListChangeRetry = MZRRetryPolicy::Idempotent;

// Other 2xx statuses do not count as success for the list changes.
bool isOK(const platform::net::HTTPURLResponse& response) { return response.statusCode() == 200; }

MZRWebServiceCompletion successOnly(MZRWebService::SuccessCompletion completion)
{
    // The body is dropped, and success comes from the status alone. A failed change therefore
    // gives false together with the request's error.
    return [completion](const QJsonValue&, const platform::net::HTTPURLResponse& response, const platform::Error& error) {
        if (completion)
            completion(isOK(response), error);
    };
}

MZRWebServiceCompletion objectOnly(MZRWebService::ObjectCompletion completion)
{
    return [completion](const QJsonValue& object, const platform::net::HTTPURLResponse&, const platform::Error& error) {
        if (completion)
            completion(object, error);
    };
}

} // namespace

void MZRWebService::addArticlesToShoppingCart(const ArticleList& articles, CartChangeCompletion completion)
{
    // There is nothing to put in the URL, so no request is sent. The caller gets false without an
    // error, which means that an absent error alone does not prove a change; the other list
    // changes treat an empty list likewise.
    if (articles.empty()) {
        if (completion)
            completion(false, QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    performPUT(
        cartChangeURL(articles), QVariant(), {}, true,
        [completion](const QJsonValue& object, const platform::net::HTTPURLResponse& response, const platform::Error& error) {
            // Unlike the wish list's changes, this one also hands on the body of the answer.
            if (completion)
                completion(isOK(response), object, error);
        },
        kListChangeRetry);
}

void MZRWebService::deleteArticlesFromShoppingCart(const ArticleList& articles, SuccessCompletion completion)
{
    if (articles.empty()) {
        if (completion)
            completion(false, {});
        return;
    }
    performDELETE(cartChangeURL(articles), {}, true, successOnly(std::move(completion)), kListChangeRetry);
}

void MZRWebService::shoppingCartWithCompletion(ObjectCompletion completion)
{
    // The cart can be read with or without a login. Whether the request carries the login is
    // decided at the moment of the call.
    performGET(listServiceURL(QStringLiteral("restShoppingCartServiceURL")), {}, MZRBackendService::isUserAuthenticated(),
               objectOnly(std::move(completion)));
}

void MZRWebService::addArticlesToAnonymousShoppingCart(const ArticleList& articles, ObjectCompletion completion)
{
    if (articles.empty()) {
        if (completion)
            completion(QJsonValue(QJsonValue::Undefined), {});
        return;
    }
    // The user agent is read from the stored defaults at each call, so a changed value counts from
    // the next request on.
    const QVariantMap header{
        {QStringLiteral("X-WebUserAgent"), platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("UserAgent"))}};
    // This goes out without the login and without kListChangeRetry: a repeated PUT would create
    // another cart, so it must not be marked as idempotent.
    performPUT(cartChangeURL(articles), QVariant(), header, false, objectOnly(std::move(completion)));
}

void MZRWebService::addArticlesToWishlist(const ArticleList& articles, SuccessCompletion completion)
{
    if (articles.empty()) {
        if (completion)
            completion(false, {});
        return;
    }
    performPUT(wishlistChangeURL(articles), QVariant(), {}, true, successOnly(std::move(completion)), kListChangeRetry);
}

void MZRWebService::deleteArticlesFromWishlist(const ArticleList& articles, SuccessCompletion completion)
{
    if (articles.empty()) {
        if (completion)
            completion(false, {});
        return;
    }
    performDELETE(wishlistChangeURL(articles), {}, true, successOnly(std::move(completion)), kListChangeRetry);
}

void MZRWebService::wishlistWithCompletion(ObjectCompletion completion)
{
    // The wish list belongs to an account, so this request asks for the login in every case,
    // unlike the one for the cart.
    performGET(listServiceURL(QStringLiteral("restWishlistServiceURL")), {}, true, objectOnly(std::move(completion)));
}

void MZRWebService::wishlistArticlesWithCompletion(ArticlesCompletion completion)
{
    // Two requests run one after the other: the first brings the positions with their article
    // numbers, the second the articles for them. The completion runs once, at the end of whichever
    // step is the last.
    wishlistWithCompletion([completion](const QJsonValue& object, const platform::Error& error) {
        // Only an answer that is no object stops here, with an empty list and the first request's
        // error. An empty wish list goes on with no ids.
        if (!object.isObject()) {
            if (completion)
                completion({}, error);
            return;
        }
        QStringList ids;
        for (const QJsonValue& position : object[QLatin1String("positionen")].toArray())
            ids << mzr_descriptionOfJSONValue(position[QLatin1String("artikelNr")]);
        // From here on the error is the one of the article lookup, not of the list request.
        MZRModelEnvironment::listMetaDataOfArticlesWithIds(ids, [completion](const ArticleList& articles, const platform::Error& error) {
            if (completion)
                completion(articles, error);
        });
    });
}
