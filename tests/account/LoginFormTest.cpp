#include "AccountScreenFixture.h"
#include "OAuthServer.h"

#include "MZRBackendService.h"
#include "MZRBaseVUVITemplateViewController.h"
#include "MZRFormSheetViewController.h"
#include "MZRLoginFormPresenter.h"
#include "MZRLoginTableViewController.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRRegisterAccountViewController.h"
#include "MZRShopWebPages.h"
#include "MZRTextFieldNavigationTableViewCell.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonObject>
#include <QPointer>

#include <functional>

namespace {

using platform::localizedString;
using platform::ui::IndexPath;

// Rows of the form.
const IndexPath kMandantRow = IndexPath::forRow(0, 0);
const IndexPath kUsernameRow = IndexPath::forRow(1, 0);
const IndexPath kPasswordRow = IndexPath::forRow(2, 0);
const IndexPath kLoginRow = IndexPath::forRow(3, 0);
const IndexPath kLostPasswordRow = IndexPath::forRow(0, 1);
const IndexPath kRegisterRow = IndexPath::forRow(1, 1);

const QString kUser = QStringLiteral("kunde@test.mzr-shop.example");
const QString kPassword = QStringLiteral("kunde2026");

class RecordingLoginDelegate : public MZRLoginTableViewControllerDelegate {
public:
    void didChangeMandant(MZRLoginTableViewController&, const std::shared_ptr<MZRMandant>& mandant) override
    {
        told.push_back(mandant);
    }
    std::vector<std::shared_ptr<MZRMandant>> told;
};

class LoginFormTest : public AccountScreenFixture {
protected:
    void SetUp() override
    {
        AccountScreenFixture::SetUp();
        m_previousPresenter = MZRLoginFormPresenter::setShared(nullptr);
    }
    void TearDown() override
    {
        MZRLoginFormPresenter::setShared(m_previousPresenter);
        AccountScreenFixture::TearDown();
    }

    // A form presented as the app presents it; every answer of its block is written down.
    MZRLoginTableViewController* present()
    {
        // A form still open when the window goes answers after the tab bar has gone.
        MZRLoginTableViewController* form = MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock(
            [this, tabBar = QPointer<platform::ui::TabBarController>(m_tabBar)](bool loggedIn) {
                answers.push_back(loggedIn);
                presentedWhenAnswered.push_back(tabBar && tabBar->presentedViewController() != nullptr);
            });
        testsupport::drainEvents();
        return form;
    }
    static void select(MZRLoginTableViewController* form, const IndexPath& row)
    {
        form->didSelectRowAtIndexPath(*form->tableView(), row);
        testsupport::drainEvents();
    }
    static std::shared_ptr<MZRNavigationTableCellItem> item(MZRLoginTableViewController* form, const IndexPath& row)
    {
        return form->navigationDataSource()->navigationItemForIndexPath(row);
    }
    static MZRTextFieldNavigationTableViewCell* textCell(MZRLoginTableViewController* form, const IndexPath& row)
    {
        form->tableView()->layoutIfNeeded();
        return qobject_cast<MZRTextFieldNavigationTableViewCell*>(form->tableView()->cellForRowAtIndexPath(row));
    }
    // Types into the field of the row as a user does.
    static void type(MZRLoginTableViewController* form, const IndexPath& row, const QString& text)
    {
        item(form, row)->setText(text);
        if (auto* cell = textCell(form, row))
            cell->textInputLabel()->setText(text);
    }
    // On the real event loop: the spinner's frames would move the virtual clock on to
    // the requests' time-out.
    static bool loginEnded(MZRLoginTableViewController* form)
    {
        return testsupport::runUntil([form] { return !form->isLoggingIn(); }, 15000);
    }
    // The registration page, pushed onto the form by its row; null if it did not come.
    static MZRBaseVUVITemplateViewController* openRegistrationPage(MZRLoginTableViewController* form)
    {
        select(form, kRegisterRow);
        return qobject_cast<MZRBaseVUVITemplateViewController*>(form->navigationController()->topViewController());
    }
    // The call-back of a registration page's successful code login of the test user.
    QString codeLoginCallback()
    {
        const std::string code = backend.oauth().issueAuthorizationCode(kUser.toStdString());
        return QStringLiteral("dodazazuvev://loginSuccessful?authCode=%1&username=kunde%2540test.mzr-shop.example")
            .arg(QString::fromStdString(code));
    }
    // Waits for the form's answer: a yes, the form gone and the user logged in.
    void expectClosedWithALogin()
    {
        ASSERT_TRUE(testsupport::runUntil([this] { return !answers.empty(); }, 15000));
        testsupport::drainEvents();
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(m_tabBar->presentedViewController());
        EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    }
    static MZRFormSheetViewController* sheetOf(MZRLoginTableViewController* form)
    {
        return qobject_cast<MZRFormSheetViewController*>(form->navigationController());
    }

    std::vector<bool> answers;
    std::vector<bool> presentedWhenAnswered;

private:
    std::shared_ptr<MZRLoginFormPresenter> m_previousPresenter;
};

TEST_F(LoginFormTest, TheFormIsAFullScreenSheetWithTheTenantTheFieldsAndTwoPages)
{
    auto* form = present();
    ASSERT_TRUE(form);
    MZRFormSheetViewController* sheet = sheetOf(form);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->presentingViewController(), m_tabBar);
    EXPECT_EQ(sheet->modalPresentationStyle(), platform::ui::ViewController::ModalPresentationStyle::FullScreen);
    EXPECT_EQ(form->mzr_navigationBarItems(), 0u);

    const QList<std::pair<quint64, QString>> expected{
        {7, QStringLiteral("account_settings_mandant_title")}, {2, QStringLiteral("account_login_username_textfield_title")},
        {3, QStringLiteral("account_login_secure_textfield_title")}, {4, QStringLiteral("account_login_button_login_title")},
        {0, QStringLiteral("account_login_lost_password_button_title")},
        {0, QStringLiteral("account_login_register_new_account_button_title")}};
    const auto items = form->navigationDataSource()->navigationItems();
    ASSERT_EQ(items.size(), expected.size());
    for (int index = 0; index < items.size(); ++index) {
        EXPECT_EQ(items[index]->type(), expected[index].first) << index;
        EXPECT_EQ(items[index]->title(), localizedString(expected[index].second)) << index;
    }
    EXPECT_EQ(item(form, kLostPasswordRow)->identifier(), kMZRLostPasswordNavigationItem);
    EXPECT_EQ(item(form, kRegisterRow)->identifier(), kMZRRegisterAccountNavigationItem);
    EXPECT_EQ(form->mandantItem()->image().qimage(), mandant(QStringLiteral("DE"))->mandantImage().qimage());
    EXPECT_EQ(item(form, kPasswordRow)->placeholder(), localizedString(QStringLiteral("account_login_secure_textfield_placeholder")));
    EXPECT_DOUBLE_EQ(form->heightForHeaderInSection(*form->tableView(), 0).value_or(-1), 0.01);

    // The return key of the user name goes on to the password.
    MZRTextFieldNavigationTableViewCell* username = textCell(form, kUsernameRow);
    MZRTextFieldNavigationTableViewCell* password = textCell(form, kPasswordRow);
    ASSERT_TRUE(username && password);
    EXPECT_EQ(username->textInputLabel()->tag(), MZRLoginTableViewController::kUsernameTextFieldTag);
    EXPECT_EQ(password->textInputLabel()->tag(), MZRLoginTableViewController::kPasswordTextFieldTag);
    username->textInputLabel()->becomeFirstResponder();
    ASSERT_TRUE(username->textInputLabel()->delegate());
    username->textInputLabel()->delegate()->textFieldShouldReturn(username->textInputLabel());
    EXPECT_TRUE(password->textInputLabel()->isFirstResponder());
}

// The placeholder follows the tenant, its country compared in any case; the stored login
// name fills the field on every appearance, and no name leaves the field alone.
TEST_F(LoginFormTest, ThePlaceholderFollowsTheTenantAndTheStoredNameFillsTheField)
{
    auto lowerCaseSwiss = MZRMandant::mzr_objectWithJSONDictionary(
        QJsonObject{{QStringLiteral("mandantId"), 3}, {QStringLiteral("text"), QStringLiteral("Schweiz (mzr.ch)")},
                    {QStringLiteral("country"), QStringLiteral("ch")}});
    const struct {
        std::shared_ptr<MZRMandant> mandant;
        const char* placeholder;
    } cases[] = {
        {mandant(QStringLiteral("DE")), "account_login_username_textfield_placeholder"},
        {mandant(QStringLiteral("AT")), "account_login_username_textfield_placeholder"},
        {mandant(QStringLiteral("CH")), "account_login_username_textfield_placeholder_ch"},
        {lowerCaseSwiss, "account_login_username_textfield_placeholder_ch"},
    };
    auto* form = present();
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        MZRMandant::setApplicationMandant(c.mandant);
        form->viewWillAppear(false);
        EXPECT_EQ(form->usernameItem()->placeholder(), localizedString(QString::fromLatin1(c.placeholder))) << c.placeholder;
    }
    MZRMandant::setApplicationMandant(mandant(QStringLiteral("DE")));

    EXPECT_TRUE(form->usernameItem()->text().isEmpty());
    auto profile = std::make_shared<MZRUserProfile>();
    profile->setLoginName(QStringLiteral("erste@test.mzr-shop.example"));
    MZRArchivedUserSettings().setUserProfile(profile);
    form->viewWillAppear(false);
    EXPECT_EQ(form->usernameItem()->text(), QStringLiteral("erste@test.mzr-shop.example"));
    EXPECT_EQ(textCell(form, kUsernameRow)->textInputLabel()->text(), QStringLiteral("erste@test.mzr-shop.example"));

    type(form, kUsernameRow, QStringLiteral("getippt"));
    profile->setLoginName(QString());
    MZRArchivedUserSettings().setUserProfile(profile);
    form->viewWillAppear(false);
    EXPECT_EQ(form->usernameItem()->text(), QStringLiteral("getippt")) << "an empty stored name touches nothing";

    // Back from a page of the form, a name typed stays: the stored one would go out with the
    // password typed for the other.
    profile->setLoginName(QStringLiteral("erste@test.mzr-shop.example"));
    MZRArchivedUserSettings().setUserProfile(profile);
    type(form, kUsernameRow, QStringLiteral("zweite@test.mzr-shop.example"));
    select(form, kLostPasswordRow);
    ASSERT_NE(form->navigationController()->topViewController(), form);
    form->navigationController()->popViewController(false);
    testsupport::drainEvents();
    EXPECT_EQ(form->usernameItem()->text(), QStringLiteral("zweite@test.mzr-shop.example"));
    EXPECT_EQ(textCell(form, kUsernameRow)->textInputLabel()->text(), QStringLiteral("zweite@test.mzr-shop.example"));
}

// A failed login keeps the form with what was typed and calls nobody: 400 means wrong
// credentials, anything else (another status, no connection) that the service failed.
// Empty fields go to the server as they are.
TEST_F(LoginFormTest, AFailedLoginShowsTheAlertOfItsCauseAndKeepsTheForm)
{
    const struct {
        const char* name;
        QString username;
        QString password;
        samplebackend::Fault fault;
        const char* title;
        const char* message;
    } cases[] = {
        {"wrong password", kUser, QStringLiteral("falsch"), {}, "account_login_wrong_credentials_alert_title",
         "account_login_wrong_credentials_alert_message"},
        {"empty fields", QString(), QString(), {}, "account_login_wrong_credentials_alert_title",
         "account_login_wrong_credentials_alert_message"},
        {"401", kUser, kPassword, {.path = "/oauth/token", .status = 401}, "offline_no_service_title", "offline_no_service_message"},
        {"500", kUser, kPassword, {.path = "/oauth/token", .status = 500}, "offline_no_service_title", "offline_no_service_message"},
        {"no connection", kUser, kPassword, {.path = "/oauth/token", .drop = true}, "offline_no_service_title",
         "offline_no_service_message"},
    };
    auto* form = present();
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        backend.clearFaults();
        backend.clearRequests();
        if (!c.fault.path.empty())
            backend.addFault(c.fault);
        type(form, kUsernameRow, c.username);
        type(form, kPasswordRow, c.password);
        select(form, kLoginRow);
        ASSERT_TRUE(loginEnded(form)) << c.name;
        ASSERT_TRUE(shown(form->loginErrorAlertController())) << c.name;
        EXPECT_EQ(form->loginErrorAlertController()->alertController()->title(), localizedString(QString::fromLatin1(c.title)))
            << c.name;
        EXPECT_EQ(form->loginErrorAlertController()->alertController()->message(), localizedString(QString::fromLatin1(c.message)))
            << c.name;
        EXPECT_EQ(sheetOf(form)->presentingViewController(), m_tabBar) << c.name;
        EXPECT_EQ(item(form, kUsernameRow)->text(), c.username) << c.name;
        EXPECT_EQ(item(form, kPasswordRow)->text(), c.password) << c.name;
        EXPECT_TRUE(answers.empty()) << c.name;
        EXPECT_FALSE(MZRBackendService::isUserAuthenticated()) << c.name;
        ASSERT_TRUE(tapAlertButton(form->loginErrorAlertController(), localizedString(QStringLiteral("generic_button_title_ok"))))
            << c.name;
    }
    // The empty fields were sent, not stopped by the form.
    const auto tokenRequests = requestsTo("/oauth/token");
    backend.clearFaults();
    type(form, kUsernameRow, QString());
    type(form, kPasswordRow, QString());
    backend.clearRequests();
    select(form, kLoginRow);
    ASSERT_TRUE(loginEnded(form));
    const auto sent = requestsTo("/oauth/token");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("username=&"), std::string::npos) << sent[0].body;
}

// A password login closes the form and says yes once, after the sheet has gone. The
// password reaches the token endpoint and nothing else: no log line, no setting, and
// the form wipes it as it closes.
TEST_F(LoginFormTest, APasswordLoginClosesTheFormThenSaysYesOnce)
{
    servicetest::LogCapture log;
    auto* form = present();
    ASSERT_TRUE(form);
    const auto passwordItem = item(form, kPasswordRow);
    QPointer<platform::ui::TextField> passwordField = textCell(form, kPasswordRow)->textInputLabel();
    type(form, kUsernameRow, kUser);
    type(form, kPasswordRow, kPassword);
    select(form, kLoginRow);
    ASSERT_TRUE(testsupport::runUntil([this] { return !answers.empty(); }, 15000));
    testsupport::drainEvents();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(presentedWhenAnswered, std::vector<bool>{false}) << "told after the dismissal";
    EXPECT_FALSE(m_tabBar->presentedViewController());
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());

    EXPECT_TRUE(passwordItem->text().isEmpty());
    EXPECT_TRUE(!passwordField || passwordField->text().isEmpty());
    EXPECT_TRUE(log.linesWith(kPassword).isEmpty());
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults.synchronize());
    QFile settings(defaults.filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains(kUser.toUtf8())) << "the profile is there";
    EXPECT_FALSE(written.contains(kPassword.toUtf8()));
}

// The close button says no once; nothing on the same form can say anything after it.
TEST_F(LoginFormTest, TheCloseButtonSaysNoOnceAndNothingAfterIt)
{
    QPointer<MZRLoginTableViewController> form = present();
    ASSERT_TRUE(form);
    type(form, kPasswordRow, kPassword);
    const auto passwordItem = item(form, kPasswordRow);
    sheetOf(form)->dismissFromSuperViewAnimated(true);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(passwordItem->text().isEmpty());
    ASSERT_TRUE(form) << "still there until the dismissal ends";
    MZRRegisterAccountViewController page;
    form->didRegisterUser(page, true);
    form->closeViewControllerWithLoginSuccess(true);
    testsupport::drainEvents();
    testsupport::drainEvents();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(m_tabBar->presentedViewController());
}

// Closed while the lists of a login it made still sync, the user is logged in already: the
// close button says yes, as the form taken away any other way then does.
TEST_F(LoginFormTest, TheCloseButtonAfterTheLoginWasAnnouncedSaysYes)
{
    QPointer<MZRLoginTableViewController> form = present();
    ASSERT_TRUE(form);
    backend.addFault({.path = "/rest/de/cart", .method = "GET", .hold = true});
    type(form, kUsernameRow, kUser);
    type(form, kPasswordRow, kPassword);
    select(form, kLoginRow);
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/de/cart") == 1; }, 15000));
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    ASSERT_TRUE(answers.empty());
    sheetOf(form)->dismissFromSuperViewAnimated(true);
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([this] { return !answers.empty(); }, 15000));
    testsupport::drainEvents();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// A form that goes without its close button or a login says no once, after it has gone:
// a request waiting for the login ends rather than waiting for good.
TEST_F(LoginFormTest, AFormThatGoesAnyOtherWaySaysNoOnce)
{
    const struct {
        const char* name;
        std::function<void(MZRLoginTableViewController*)> close;
        std::vector<bool> answers;
    } cases[] = {
        {"closeWebview on the registration page",
         [](MZRLoginTableViewController* form) {
             auto* page = openRegistrationPage(form);
             ASSERT_TRUE(page);
             page->handleVUVICallBackURL(QStringLiteral("dodazazuvev://closeWebview"));
         },
         {false}},
        {"dismissed by the screen beneath", [this](MZRLoginTableViewController*) { m_tabBar->dismissViewController(); },
         {false}},
        {"two stacked forms dismissed by the screen beneath",
         [this](MZRLoginTableViewController*) {
             ASSERT_TRUE(present());
             m_tabBar->dismissViewController();
         },
         {false, false}},
    };
    for (const auto& c : cases) {
        answers.clear();
        QPointer<MZRLoginTableViewController> form = present();
        ASSERT_TRUE(form) << c.name;
        c.close(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::drainEvents();
        EXPECT_FALSE(form) << c.name;
        EXPECT_EQ(answers, c.answers) << c.name;
        EXPECT_FALSE(m_tabBar->presentedViewController()) << c.name;
    }
}

// The registration page is pushed onto the form, asks for the app credentials only, and
// a code login on it closes the whole form with one yes; a failed one leaves both.
TEST_F(LoginFormTest, ACodeLoginOnTheRegistrationPageClosesTheWholeFormWithYes)
{
    auto* form = present();
    ASSERT_TRUE(form);
    auto* page = openRegistrationPage(form);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->viewControllerIdentifier(), QStringLiteral("MZRRegisterAccountViewController"));
    EXPECT_EQ(page->supportedAuthenticationOptions(), quint64(MZRNUTSAuthenticationOptionAppCredentials));
    EXPECT_EQ(page->vuviTemplateURL(), backend.url(QStringLiteral("/web/de/register")));

    page->handleVUVICallBackURL(QStringLiteral("dodazazuvev://loginSuccessful?authCode=unbekannt&username=x"));
    ASSERT_TRUE(testsupport::runUntil([] { return !MZRBackendService::isUserAuthenticated(); }));
    testsupport::drainEvents();
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.requestsTo("/oauth/token").size() == 1; }, 15000));
    testsupport::drainEvents();
    EXPECT_TRUE(answers.empty()) << "a failed code login says nothing";
    EXPECT_EQ(form->navigationController()->topViewController(), page);

    page->handleVUVICallBackURL(codeLoginCallback());
    expectClosedWithALogin();
}

// The registration page left while its code login is on its way: the login that then comes
// closes the form with a yes all the same.
TEST_F(LoginFormTest, ACodeLoginEndingAfterTheRegistrationPageWasLeftClosesTheFormWithYes)
{
    auto* form = present();
    ASSERT_TRUE(form);
    auto* page = openRegistrationPage(form);
    ASSERT_TRUE(page);
    backend.addFault({.path = "/oauth/token", .delayMs = 300});
    page->handleVUVICallBackURL(codeLoginCallback());
    form->navigationController()->popViewController(false);
    expectClosedWithALogin();
}

TEST_F(LoginFormTest, TheLostPasswordRowPushesTheRestorePage)
{
    auto* form = present();
    ASSERT_TRUE(form);
    select(form, kLostPasswordRow);
    auto* page = qobject_cast<MZRRestorePasswordViewController*>(form->navigationController()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->vuviTemplateURL(), backend.url(QStringLiteral("/web/password-reset")));
    EXPECT_EQ(page->supportedAuthenticationOptions(), 0u);
}

// The tenant row opens the list with its footer; a new tenant comes back as the row's
// logo, the list goes, and the form's delegate hears.
TEST_F(LoginFormTest, ATenantChosenFromTheFormBecomesItsRowAndTellsItsDelegate)
{
    RecordingLoginDelegate delegate;
    auto* form = present();
    ASSERT_TRUE(form);
    form->setDelegate(&delegate);
    select(form, kMandantRow);
    auto* list = qobject_cast<MZRMandantSelectionTableViewController*>(form->navigationController()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->showFooterText());
    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(1, 0));
    ASSERT_TRUE(testsupport::runUntil([&delegate] { return !delegate.told.empty(); }));
    testsupport::drainEvents();
    EXPECT_EQ(delegate.told, std::vector<std::shared_ptr<MZRMandant>>{mandant(QStringLiteral("AT"))});
    EXPECT_EQ(form->navigationController()->topViewController(), form);
    EXPECT_EQ(form->mandantItem()->image().qimage(), mandant(QStringLiteral("AT"))->mandantImage().qimage());
    EXPECT_NE(form->mandantItem()->image().qimage(), mandant(QStringLiteral("DE"))->mandantImage().qimage());
    EXPECT_TRUE(answers.empty());
}

// The tenant list left with its back button while its switch loads: the form's row follows
// the switch all the same, as the login is sent for the tenant the switch made current.
TEST_F(LoginFormTest, TheTenantRowFollowsASwitchWhoseListWasLeftBeforeItEnded)
{
    auto* form = present();
    ASSERT_TRUE(form);
    select(form, kMandantRow);
    auto* list = qobject_cast<MZRMandantSelectionTableViewController*>(form->navigationController()->topViewController());
    ASSERT_TRUE(list);
    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(1, 0));
    form->navigationController()->popViewController(false);
    ASSERT_TRUE(testsupport::runUntil([] {
        return MZRMandant::applicationMandant()->isMandantWithIdentifier(QStringLiteral("AT")) && !MZRBackendService::isSetupRunning();
    }));
    settle();
    EXPECT_EQ(form->mandantItem()->image().qimage(), mandant(QStringLiteral("AT"))->mandantImage().qimage());
}

// The authentication manager shows this form; forms stack on the topmost screen; with
// nothing to show it on, the block hears no on the next turn.
// Two forms stacked (two requests refused at once) and a login on the upper one, the one in
// sight: both go, and both say yes, also the upper one taken along by the lower one's closing.
TEST_F(LoginFormTest, ALoginOnTheUpperOfTwoStackedFormsClosesBothAndSaysYesToEach)
{
    MZRLoginTableViewController* lower = present();
    ASSERT_TRUE(lower);
    MZRLoginTableViewController* upper = present();
    ASSERT_TRUE(upper);
    ASSERT_EQ(sheetOf(upper)->presentingViewController(), sheetOf(lower));
    type(upper, kUsernameRow, kUser);
    type(upper, kPasswordRow, kPassword);
    select(upper, kLoginRow);
    ASSERT_TRUE(testsupport::runUntil([] { return MZRBackendService::isUserAuthenticated(); }, 15000));
    // As the app's event loop does: the dismissed forms are deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testsupport::runUntil([this] { return answers.size() == 2; }, 15000));
    testsupport::drainEvents();
    EXPECT_EQ(m_tabBar->presentedViewController(), nullptr) << "no form left on screen";
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(LoginFormTest, TheForcedLoginShowsTheFormOnTheTopmostScreenOrSaysNoAtOnce)
{
    MZRLoginTableViewController::installAsLoginFormPresenter();
    ASSERT_TRUE(MZRLoginFormPresenter::shared().hasLoginForm());
    std::vector<bool> first;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().performAuthenticatedBlock(
        [&first](bool loggedIn) { first.push_back(loggedIn); });
    testsupport::drainEvents();
    auto* sheet = qobject_cast<MZRFormSheetViewController*>(m_tabBar->presentedViewController());
    ASSERT_TRUE(sheet);
    auto* form = qobject_cast<MZRLoginTableViewController*>(sheet->topViewController());
    ASSERT_TRUE(form);

    auto* second = present();
    ASSERT_TRUE(second);
    EXPECT_EQ(sheetOf(second)->presentingViewController(), sheet) << "a second form stacks on the first";
    sheetOf(second)->dismissFromSuperViewAnimated(true);
    testsupport::drainEvents();
    EXPECT_EQ(answers, std::vector<bool>{false});

    type(form, kUsernameRow, kUser);
    type(form, kPasswordRow, kPassword);
    select(form, kLoginRow);
    ASSERT_TRUE(testsupport::runUntil([&first] { return !first.empty(); }, 15000));
    EXPECT_EQ(first, std::vector<bool>{true});

    MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
    m_window.reset();
    std::vector<bool> nowhere;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().performAuthenticatedBlock(
        [&nowhere](bool loggedIn) { nowhere.push_back(loggedIn); });
    EXPECT_TRUE(nowhere.empty()) << "never inside the call";
    testsupport::drainEvents();
    EXPECT_EQ(nowhere, std::vector<bool>{false});
}

} // namespace
