#include "web/WebProfile.h"

#include "web/WebEngine.h"

namespace platform::web {

QWebEngineProfile* WebProfile::shared() { return WebEngine::shared().profile(); }

void WebProfile::setCookiePolicy(CookiePolicy policy) { WebEngine::shared().setCookiePolicy(std::move(policy)); }

void WebProfile::registerCallbackSchemes(const QList<QByteArray>& schemes) { WebEngine::nameCallbackSchemes(schemes); }

void WebProfile::deleteAllCookies(std::function<void()> done) { WebEngine::shared().deleteAllCookies(std::move(done)); }

} // namespace platform::web
