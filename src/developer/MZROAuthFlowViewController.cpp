/*
 * Walks the test account through login, refresh and test requests by hand, each form button
 * starting a request whose outcome ends as text in one label through showResult. Login, and a
 * refresh that succeeds, go on to updateTokenInfo, so the label then shows the token information
 * answer. On appearing and on disappearing the token setting changes first and the account store
 * is initialized after it. Completions hold a QPointer to the screen and do nothing once it is
 * gone.
 */
#include "MZROAuthFlowViewController.h"

#include "MZRBootstrap.h"
#include "MZRDeveloperConfiguration.h"
#include "MZRDeveloperFormView.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRWebService.h"

#include "foundation/Device.h"
#include "foundation/Error.h"
#include "foundation/Log.h"
#include "net/URLError.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QJsonDocument>

namespace {

const QString kOAuthLoginServiceKey = QStringLiteral("restOAuthLoginURL");

platform::ui::Button* makeButton(const QString& title, const QString& identifier)
{
    auto* button = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    button->setTitle(title);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

// QJsonDocument holds just an object or an array, so those two are printed indented and plain
// values go through QVariant: true becomes "true", 12 becomes "12". Null and undefined would give
// an empty text; showResult sorts them out beforehand.
QString textOfJSON(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented));
    return value.toVariant().toString();
}

// What the server answered to a failed request, as the HTTP client kept it.
QString bodyOfFailedAnswer(const platform::Error& error)
{
    // An error that carries no body gives an empty array here, and its localized description is
    // used in its place.
    const QByteArray body = error.userInfo().value(platform::net::ResponseDataErrorKey).toByteArray();
    return body.isEmpty() ? error.localizedDescription() : QString::fromUtf8(body);
}

} // namespace

MZROAuthFlowViewController::MZROAuthFlowViewController(QObject* parent) : ViewController(parent)
{
    setTitle(QStringLiteral("oAuth Test"));
    navigationItem()->setRightBarButtonItem(new platform::ui::BarButtonItem(
        platform::ui::BarButtonItem::SystemItem::Done, [this] { dismissViewControler(); }, this));
}

// Asks the bootstrap on each call and keeps no copy, so the label and the requests use what it
// names at that moment. Without a bootstrap the URL is empty, which tokenInfoURL checks for.
QUrl MZROAuthFlowViewController::accessTokenURL()
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    return bootstrap ? bootstrap->URLForService(kOAuthLoginServiceKey) : QUrl();
}

QUrl MZROAuthFlowViewController::tokenInfoURL()
{
    QUrl url = accessTokenURL();
    if (url.isEmpty())
        return {};
    QString path = url.path();
    // Cuts after the last slash: in "/oauth2/access_token" it stands at index 7, so 8 characters
    // stay and the path becomes "/oauth2/tokeninfo". Scheme, host and port stay as they were.
    path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    url.setPath(path + QStringLiteral("tokeninfo"));
    return url;
}

void MZROAuthFlowViewController::loadView()
{
    auto* form = new MZRDeveloperFormView(QRectF(QPointF(), platform::Device::screenSize()));
    setView(form);
    view()->setBackgroundColor(platform::ui::Color::whiteColor());

    m_URLInfoLabel = new platform::ui::Label();
    m_URLInfoLabel->setNumberOfLines(0);
    m_URLInfoLabel->setFont(platform::ui::Font::systemFontOfSize(13));
    m_URLInfoLabel->setAccessibilityIdentifier(QStringLiteral("URLInfoLabel"));
    form->addRow(m_URLInfoLabel, 0);

    m_loginButton = makeButton(QStringLiteral("Login"), QStringLiteral("loginButton"));
    m_loginButton->addTarget(this, [this] { loginAction(); });
    form->addRow(m_loginButton, 36);
    m_refreshTokenButton = makeButton(QStringLiteral("Refresh token"), QStringLiteral("refreshTokenButton"));
    m_refreshTokenButton->addTarget(this, [this] { refreshTokenAction(); });
    form->addRow(m_refreshTokenButton, 36);
    m_updateTokenInfoButton = makeButton(QStringLiteral("Token info"), QStringLiteral("updateTokenInfoButton"));
    m_updateTokenInfoButton->addTarget(this, [this] { updateTokenInfoAction(); });
    form->addRow(m_updateTokenInfoButton, 36);
    m_testRequestButton = makeButton(QStringLiteral("Test request"), QStringLiteral("testRequestButton"));
    m_testRequestButton->addTarget(this, [this] { testRequestAction(); });
    form->addRow(m_testRequestButton, 36);

    m_tokenInfoLabel = new platform::ui::Label();
    m_tokenInfoLabel->setNumberOfLines(0);
    m_tokenInfoLabel->setFont(platform::ui::Font::systemFontOfSize(13));
    m_tokenInfoLabel->setAccessibilityIdentifier(QStringLiteral("tokenInfoLabel"));
    form->addRow(m_tokenInfoLabel, 0);
}

// The setting goes on before the store is initialized, so the store starts with short-lived tokens
// already chosen. The URLs for the label are read after both.
void MZROAuthFlowViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    MZRTestDebugSettings::sharedInstance().setUseShortLivedTokens(true);
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore();
    // The password is the test account's, yet it stays off the screen: its length is enough
    // to tell that the configuration has one.
    const QString password = MZRDeveloperConfiguration::testPassword();
    // All the values go into one arg call, which fills the markers in a single pass. Chained calls
    // would search text already filled in, and a URL holding "%2F" would lose its "%2" to the next
    // value.
    m_URLInfoLabel->setText(QStringLiteral("Token URL: %1\nRefresh URL: %2\nUser: %3\nPassword: %4")
                                .arg(accessTokenURL().toString(), tokenInfoURL().toString(),
                                     MZRDeveloperConfiguration::testUserName(),
                                     password.isEmpty() ? QStringLiteral("(none)") : QString(password.size(), QChar(0x2022))));
    view()->setNeedsLayout();
}

// The logout comes first, while the short-lived setting the account logged in under still holds.
// Then the setting goes off and the store is initialized again for the rest of the app.
void MZROAuthFlowViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    logout();
    MZRTestDebugSettings::sharedInstance().setUseShortLivedTokens(false);
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore();
}

void MZROAuthFlowViewController::dismissViewControler()
{
    // Presented as the root of a navigation controller: that presentation goes.
    dismissViewController();
}

void MZROAuthFlowViewController::logout() { MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount(); }

// The old account is removed first, so the login does not start from an earlier token. The login's
// error is not looked at: the token information is requested either way, and the label shows that
// answer.
void MZROAuthFlowViewController::loginAction()
{
    logout();
    QPointer<MZROAuthFlowViewController> self(this);
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
        MZRDeveloperConfiguration::testUserName(), MZRDeveloperConfiguration::testPassword(),
        [self](const platform::Error&) {
            if (self)
                self->updateTokenInfo();
        });
}

void MZROAuthFlowViewController::refreshTokenAction()
{
    QPointer<MZROAuthFlowViewController> self(this);
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().refreshAuthenticationWithCompletion(
        [self](const platform::Error& error) {
            if (!self)
                return;
            // A failed refresh is shown directly, with no further request. Undefined stands for
            // "no answer" and makes showResult take its text from the error.
            if (!error.isNull())
                self->showResult(QJsonValue(QJsonValue::Undefined), error);
            else
                self->updateTokenInfo();
        });
}

void MZROAuthFlowViewController::testRequestAction()
{
    const auto account = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account();
    // Read before the request starts; with no account it is false.
    const bool expired = account && account->isExpired();
    QPointer<MZROAuthFlowViewController> self(this);
    MZRWebService::performGET(
        MZRDeveloperConfiguration::testTokenExpiredURL(), {{QStringLiteral("expired"), expired}}, true,
        [self](const QJsonValue&, const platform::net::HTTPURLResponse&, const platform::Error&) {
            if (!self)
                return;
            // Nested in the first completion, so the test request starts after the first has
            // ended, even in failure. The screen may close during either request, hence the second
            // check of self.
            MZRWebService::performGET(
                MZRDeveloperConfiguration::testRequestURL(), {}, true,
                [self](const QJsonValue& responseObject, const platform::net::HTTPURLResponse&, const platform::Error& error) {
                    if (self)
                        self->showResult(responseObject, error);
                });
        });
}

void MZROAuthFlowViewController::updateTokenInfo()
{
    QPointer<MZROAuthFlowViewController> self(this);
    MZRWebService::performGET(
        tokenInfoURL(), {}, true,
        [self](const QJsonValue& responseObject, const platform::net::HTTPURLResponse&, const platform::Error& error) {
            if (self)
                self->showResult(responseObject, error);
        });
}

void MZROAuthFlowViewController::showResult(const QJsonValue& responseObject, const platform::Error& error)
{
    // Null and undefined count as no answer, while false, 0 or an empty object do count and are
    // shown. An answer goes before an error when both are there.
    const bool answered = !responseObject.isUndefined() && !responseObject.isNull();
    const QString text = answered ? textOfJSON(responseObject) : bodyOfFailedAnswer(error);
    m_tokenInfoLabel->setText(text);
    view()->setNeedsLayout();
    // The log helper masks whatever token or secret the text holds.
    MZR_LOG(QStringLiteral("oAuth test: %1").arg(text));
}
