#pragma once

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

#include <QJsonValue>
#include <QPointer>
#include <QUrl>

namespace platform {
class Error;
}

// Runs the short-lived-token login road end to end: while the screen shows, the app
// takes its tokens from the short-lived endpoint; the test account logs in, refreshes,
// reads its token information and sends test requests that answer 401 for a token that
// is no longer valid. Leaving the screen logs out and brings the normal endpoint back.
class MZROAuthFlowViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    explicit MZROAuthFlowViewController(QObject* parent = nullptr);

    platform::ui::Label* URLInfoLabel() const { return m_URLInfoLabel; }
    platform::ui::Label* tokenInfoLabel() const { return m_tokenInfoLabel; }
    platform::ui::Button* loginButton() const { return m_loginButton; }
    platform::ui::Button* refreshTokenButton() const { return m_refreshTokenButton; }
    platform::ui::Button* updateTokenInfoButton() const { return m_updateTokenInfoButton; }
    platform::ui::Button* testRequestButton() const { return m_testRequestButton; }

    // The bootstrap's token endpoint (the short-lived one while the screen shows), and
    // "tokeninfo" beside it.
    static QUrl accessTokenURL();
    static QUrl tokenInfoURL();

    void dismissViewControler();
    void logout();
    void loginAction();
    void updateTokenInfoAction() { updateTokenInfo(); }
    void refreshTokenAction();
    // The "expired" request, then, whatever it gave, the test request, whose result shows.
    void testRequestAction();
    void updateTokenInfo();

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The answer, or else the body of the failed answer.
    void showResult(const QJsonValue& responseObject, const platform::Error& error);

    QPointer<platform::ui::Label> m_URLInfoLabel;
    QPointer<platform::ui::Label> m_tokenInfoLabel;
    QPointer<platform::ui::Button> m_loginButton;
    QPointer<platform::ui::Button> m_refreshTokenButton;
    QPointer<platform::ui::Button> m_updateTokenInfoButton;
    QPointer<platform::ui::Button> m_testRequestButton;
};
