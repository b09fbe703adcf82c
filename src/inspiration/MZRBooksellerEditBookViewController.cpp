#include "MZRBooksellerEditBookViewController.h"

#include "MZRConfiguration.h"
#include "MZRJSONMapping.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "web/URLRequest.h"

using platform::web::URLRequest;
using platform::web::URLRequestPtr;

namespace {

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");
const QString kBearer = QStringLiteral("Bearer ");

// The token and the tenant belong in the query only; a log line names the page alone.
QString loggedURL(const QUrl& url) { return url.host() + url.path(); }

} // namespace

MZRBooksellerEditBookViewController::MZRBooksellerEditBookViewController(std::shared_ptr<MZRShopArticle> article,
                                                                         QObject* parent)
    : MZRBaseVUVITemplateViewController(parent), m_article(std::move(article))
{
}

MZRBooksellerEditBookViewController::~MZRBooksellerEditBookViewController() = default;

void MZRBooksellerEditBookViewController::presentBooksellerEditBookViewControllerWithArticle(
    const std::shared_ptr<MZRShopArticle>& article, platform::ui::NavigationController* navigationController)
{
    if (!navigationController)
        return;
    navigationController->pushViewController(new MZRBooksellerEditBookViewController(article), true);
}

URLRequestPtr MZRBooksellerEditBookViewController::vuviTemplateURLRequest() const
{
    const URLRequestPtr base = MZRBaseVUVITemplateViewController::vuviTemplateURLRequest();
    auto request = std::make_shared<URLRequest>(*base);
    const QUrl url = base->url();
    // The base sends the header to shop pages only; a token is never put into another
    // address, and never over plain http (the local backend of a developer build aside).
    const bool shopPage = MZRConfiguration::defaultConfiguration().isShopWebPageURL(url)
                          && (url.scheme() == QLatin1String("https") || MZRConfiguration::isLocalBackendAddress(url));
    const QString token = QString::fromUtf8(base->valueForHTTPHeaderField(kAuthorization)).remove(kBearer);
    if (!shopPage || token.isEmpty()) {
        if (!url.isEmpty())
            MZR_LOG_WARNING(QStringLiteral("the bookseller's edit page %1 is not loaded: %2")
                                .arg(loggedURL(url), shopPage ? QStringLiteral("no user is logged in")
                                                              : QStringLiteral("not an https page of the shop")));
        return std::make_shared<URLRequest>(QUrl());
    }

    const std::shared_ptr<MZRMandant> mandant = MZRMandant::applicationMandant();
    // A configured address with a query of its own keeps it; the page's parameters follow.
    QString query = (url.hasQuery() ? QStringLiteral("&") : QStringLiteral("?")) + QStringLiteral("access_token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    query += QStringLiteral("&mandantId=")
             + (mandant ? QString::number(mzr_number::integerValue(mandant->mandantId())) : QString());
    query += QStringLiteral("&isAppEmbedded=true");
    if (m_article)
        query += QStringLiteral("&kflArticleId=") + QString::number(mzr_number::integerValue(m_article->artikelId()));
    const QString address = url.toString(QUrl::FullyEncoded | QUrl::RemoveFragment);
    request->setURL(QUrl::fromEncoded((address + query).toUtf8(), QUrl::StrictMode));
    return request;
}
