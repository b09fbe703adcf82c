/*
 * Sets up the help screen entirely in its constructor: the title, then one web request handed to
 * the base class.
 */
#include "MZRNextHelpViewController.h"

#include "MZRBootstrap.h"

#include "foundation/LocalizedStrings.h"
#include "web/URLRequest.h"

MZRNextHelpViewController::MZRNextHelpViewController(QObject* parent) : MZRBaseWebViewController(parent)
{
    setTitle(platform::localizedString(QStringLiteral("morvin_next_help_title")));
    const std::shared_ptr<MZRBootstrap> bootstrap = MZRBootstrap::applicationBootstrap();
    // With no bootstrap, the null check yields an empty QUrl instead of a dereference.
    const QUrl url = bootstrap ? bootstrap->URLForService(QStringLiteral("webDovavurazuHelpURL")) : QUrl();
    // A request without address: the base loads nothing.
    setUrlRequest(platform::web::URLRequest::requestWithURL(url));
}
