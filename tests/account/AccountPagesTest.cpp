/*
 * Exercises the account web pages, the registration page and the account cell against a local test
 * backend. Some tests only build a page's request and look at its headers; others show the page,
 * wait for its expected text, click an element in it and then read the requests the backend
 * received. Tenant and login are set before a page is made where its path or headers depend on
 * them. Failures are injected as backend faults, added before the request that should meet them.
 */
#include "AccountTestSupport.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRAccountSettingsTableViewCell.h"
#include "MZRAccountSettingsTableViewCellType.h"
#include "MZRBackendService.h"
#include "MZRBaseViewController.h"
#include "MZRRegisterAccountViewController.h"
#include "MZRShopWebPages.h"
#include "MZRUserProfile.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using accounttest::AccountTest;
using accounttest::kPageTimeoutMs;

// Lower-cases only the request's field names, so the name passed in must already be lower case:
// "authorization" matches a field "Authorization", but "Authorization" would match nothing. Only
// presence counts; a field with an empty value is found as well.
bool hasHeader(const platform::web::URLRequestPtr& request, const char* name)
{
    // Held in a local so that both iterators below belong to the same container, even if the
    // getter returns by value.
    const auto fields = request->allHTTPHeaderFields();
    return std::any_of(fields.cbegin(), fields.cend(), [name](const auto& field) { return field.first.toLower() == name; });
}

// Keeps the reports in the order they arrive, so a test can check how many there were as well as
// their outcome. {false, true} is a failed login followed by a successful one; an empty list means
// the page stayed silent.
class RecordingRegistrationDelegate : public MZRRegisterAccountViewControllerDelegate {
public:
    void didRegisterUser(MZRRegisterAccountViewController&, bool success) override { reports << success; }
    QList<bool> reports;
};

// Every account page has its tenant's address; the registration page and the account
// pages ask for what their table says, and send it to the shop's own hosts only.
TEST_F(AccountTest, AccountPagesTakeTheTenantsAddressAndTheirAuthentication)
{
    // The cases below that expect an authorization header need a logged-in user.
    ASSERT_TRUE(login());
    // Two tenants show that the address follows the current one. The country goes into the path in
    // lower case, so CH gives a path that begins with /web/ch/account/.
    for (const char* country : {"DE", "CH"}) {
        ASSERT_TRUE(useMandant(QString::fromLatin1(country)));
        const QString cc = QString::fromLatin1(country).toLower();
        for (const QString& identifier : MZRAccountSettingsCrossLinkViewController::crossLinkIdentifiers()) {
            // The page is never handed to a window or a navigation stack here, so the test owns it
            // and has to delete it.
            std::unique_ptr<MZRAccountSettingsCrossLinkViewController> page(
                MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(identifier));
            EXPECT_EQ(page->viewControllerIdentifier(), identifier);
            EXPECT_EQ(page->vuviTemplateURL().path(), QStringLiteral("/web/%1/account/%2").arg(cc, identifier));
        }
    }
    // The loop ended on CH, while the registration path checked below contains "de".
    ASSERT_TRUE(useMandant(QStringLiteral("DE")));
    // A page built without an identifier reports its class name instead.
    EXPECT_EQ(MZRAccountSettingsCrossLinkViewController().viewControllerIdentifier(),
              QStringLiteral("MZRAccountSettingsCrossLinkViewController"));

    // The options act as bits. In these rows 1 goes with the authorization header and 2 with the
    // oauthclientsecret and appdeviceid headers, so 3 brings all three and 0 none of them. A null
    // host keeps the address the page was given by its configuration.
    struct Case {
        QString identifier; // empty: the registration page
        quint64 options;
        const char* host;
        // Names are in lower case, as hasHeader needs them. A header in neither list is not
        // checked for that row: the customer service row, for instance, says nothing about
        // x-deviceid.
        QList<const char*> present;
        QList<const char*> absent;
    } const cases[] = {
        {kMZRAccountSettingsCrossLinkOrderState, 1, nullptr, {"authorization", "x-deviceid"}, {"oauthclientsecret"}},
        {kMZRAccountSettingsCrossLinkNewsletter, 0, nullptr, {"x-deviceid"}, {"authorization", "oauthclientsecret"}},
        {kMZRAccountSettingsCrossLinkCustomerService, 0, nullptr, {}, {"authorization", "oauthclientsecret"}},
        {kMZRAccountSettingsCrossLinkUserNamePassword, 3, nullptr, {"authorization", "oauthclientsecret", "appdeviceid"}, {}},
        {kMZRAccountSettingsCrossLinkUserNamePassword, 3, "localhost", {}, {"authorization", "oauthclientsecret", "x-deviceid"}},
        {QString(), 2, nullptr, {"oauthclientsecret", "appdeviceid"}, {"authorization"}},
        {QString(), 2, "localhost", {}, {"oauthclientsecret", "appdeviceid", "x-deviceid"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MZRBaseVUVITemplateViewController> page;
        if (c.identifier.isEmpty()) {
            // No options are set on this page, so the check for 2 further down tests what it
            // brings along by itself.
            page = std::make_unique<MZRRegisterAccountViewController>();
            EXPECT_EQ(page->vuviTemplateURL().path(), QStringLiteral("/web/de/register"));
        } else {
            EXPECT_EQ(MZRAccountSettingsCrossLinkViewController::authenticationOptionsForIdentifier(c.identifier), c.options);
            page.reset(MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(c.identifier));
            // The account page gets its options from the caller, here the same number that was
            // just compared with the one its identifier yields.
            page->setSupportedAuthenticationOptions(c.options);
        }
        EXPECT_EQ(page->supportedAuthenticationOptions(), c.options);
        if (c.host) {
            // Only the host is replaced. Path, options and login stay as they were, so a header
            // that disappears does so because of the host.
            QUrl foreign = page->vuviTemplateURL();
            foreign.setHost(QString::fromLatin1(c.host));
            page->setVuviTemplateURL(foreign);
        }
        // The request is built and inspected but not sent, so no event loop has to run.
        const auto request = page->vuviTemplateURLRequest();
        // The registration rows have an empty identifier, which would leave a failure message
        // without a name.
        const std::string name = c.identifier.isEmpty() ? "registration" : c.identifier.toStdString();
        for (const char* header : c.present)
            EXPECT_TRUE(hasHeader(request, header)) << name << " " << header;
        for (const char* header : c.absent)
            EXPECT_FALSE(hasHeader(request, header)) << name << " " << (c.host ? c.host : "") << " " << header;
    }

    // The restore-password page has its configured address too.
    std::unique_ptr<MZRBaseVUVITemplateViewController> restore(
        MZRShopWebPages::makePage(QStringLiteral("MZRRestorePasswordViewController")));
    // The pointer is dereferenced next, so a null page has to end the test here.
    ASSERT_TRUE(restore);
    EXPECT_EQ(restore->vuviTemplateURL().path(), QStringLiteral("/web/password-reset"));
}

// A call-back that the call-back manager takes for a session's end (a time-out path in it)
// is no registration to the registration page either, whatever its host says: the form would
// close and tell its waiter "logged in" for a login that never happened.
TEST(RegistrationCallBacks, ThePageReadsACallBackAsTheManagerDoes)
{
    // An empty list demands that the delegate is not called at all, which is different from
    // {false}, a reported failure. The second address has the same host as the first and adds only
    // a query, so a page that went by the host alone would report true for both.
    const struct {
        const char* url;
        QList<bool> reports;
    } cases[] = {
        {"dodazazuvev://loginSuccessful", {true}},
        {"dodazazuvev://loginSuccessful?ziel=/home/show/", {}},
        {"dodazazuvev://closeWebview", {}},
    };
    for (const auto& c : cases) {
        // A new delegate and page for each address keep the reports of one case out of the next.
        // The delegate is declared first and therefore destroyed last, so the page never points to
        // a dead one.
        RecordingRegistrationDelegate delegate;
        MZRRegisterAccountViewController page;
        page.setDelegate(&delegate);
        page.didHandleCallbackURL(QString::fromLatin1(c.url), {});
        EXPECT_EQ(delegate.reports, c.reports) << c.url;
    }
}

// A new user name made on the account page is stored and the page closes itself.
TEST_F(AccountTest, AChangedUserNameIsStoredAndClosesThePage)
{
    ASSERT_TRUE(login());
    // Gives the page something to return to: the root being on top of the stack again is how the
    // test sees that the page has closed itself.
    auto* root = new MZRBaseViewController;
    MZRNavigationController* navigation = show(root);
    auto* page = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(
        kMZRAccountSettingsCrossLinkUserNamePassword);
    // Set before the push, because showing the page starts the load and the request's headers
    // depend on these options.
    page->setSupportedAuthenticationOptions(
        MZRAccountSettingsCrossLinkViewController::authenticationOptionsForIdentifier(kMZRAccountSettingsCrossLinkUserNamePassword));
    navigation->pushViewController(page, false);
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Account UserNamePassword de")));
    const auto requests = requestsTo("/web/de/account/kMZRAccountSettingsCrossLinkUserNamePassword");
    // A second request would mean that the page loaded twice; the check also guards the index
    // below.
    ASSERT_EQ(requests.size(), 1u);
    // Searching backwards from position 0 is a prefix test: the result is 0 only if the value
    // begins with "Bearer ", and npos otherwise.
    EXPECT_EQ(requests[0].header("Authorization").rfind("Bearer ", 0), 0u);

    // The change begins inside the web page and its effect arrives later through the event loop,
    // hence the wait on the next line.
    click(page, QStringLiteral("rename"));
    ASSERT_TRUE(testsupport::runUntil([navigation, root] { return navigation->topViewController() == root; }, kPageTimeoutMs));
    // This is not the name login() signs in with, so it can only come from the rename.
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("neu@test.mzr-shop.example"));
}

// The newsletter keeps the shop's session; a page with the bearer token starts a new one.
TEST_F(AccountTest, TheNewsletterKeepsTheShopsCookiesAndTokenPagesDropThem)
{
    ASSERT_TRUE(login());
    auto* root = new MZRBaseViewController;
    MZRNavigationController* navigation = show(root);
    // The cart page sets the shop's session cookie.
    auto* cart = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(QString());
    cart->setVuviTemplateURL(backend.url(QStringLiteral("/web/de/cart")));
    cart->setKeepCookieCache(true);
    navigation->pushViewController(cart, false);
    ASSERT_TRUE(waitForPage(cart, QStringLiteral("Warenkorb")));

    // The order of the rows is part of the test. The newsletter must come first, because the order
    // page drops the session that the newsletter is expected to send.
    struct Case {
        QString identifier;
        const char* title;
        bool sendsSession;
    } const cases[] = {
        {kMZRAccountSettingsCrossLinkNewsletter, "Account Newsletter de", true},
        {kMZRAccountSettingsCrossLinkOrderState, "Account OrderState de", false},
    };
    for (const Case& c : cases) {
        auto* page = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(c.identifier);
        page->setSupportedAuthenticationOptions(MZRAccountSettingsCrossLinkViewController::authenticationOptionsForIdentifier(c.identifier));
        navigation->pushViewController(page, false);
        ASSERT_TRUE(waitForPage(page, QString::fromLatin1(c.title)));
        const auto requests = requestsTo("/web/de/account/" + c.identifier.toStdString());
        ASSERT_EQ(requests.size(), 1u) << c.title;
        // One flag drives both checks, since a page sends either the session cookie or the bearer
        // token. The cookie is searched for by name, as the header may hold other pairs around it.
        EXPECT_EQ(requests[0].header("Cookie").find("shopSession=") != std::string::npos, c.sendsSession) << c.title;
        EXPECT_EQ(requests[0].hasHeader("Authorization"), !c.sendsSession) << c.title;
    }
}

// An account page that got no answer shows the offline alert; an answer it cannot show
// is the server's fault. Either alert's retry loads the page.
TEST_F(AccountTest, AFailedAccountPageIsOfflineOnlyWithoutAnAnswer)
{
    // Both faults name the path that the newsletter page requests for the tenant DE.
    const std::string path = "/web/de/account/" + kMZRAccountSettingsCrossLinkNewsletter.toStdString();
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool offline;
    };
    // The second body is plain text labelled as gzip: an answer does arrive, but decoding it
    // fails. With the dropped connection there is no answer at all, and this difference decides
    // which alert is expected.
    const Case cases[] = {
        {"connection dropped", {.path = path, .drop = true}, true},
        {"a page that does not decode",
         {.path = path, .body = "<html>kein gzip</html>", .contentType = "text/html", .contentEncoding = "gzip"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be in place before show() starts the load. The retry is expected to succeed
        // although the test never removes the fault, so each fault has to be used up by one
        // request.
        backend.addFault(c.fault);
        auto* page = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(
            kMZRAccountSettingsCrossLinkNewsletter);
        show(page);
        GVKFloatingAlertsViewController* alerts = page->floatingAlertsViewController();
        ASSERT_TRUE(testsupport::runUntil([alerts] { return !alerts->floatingAlerts().isEmpty(); }, kPageTimeoutMs));
        // Copied out of the list, because a successful retry removes the alert and its action is
        // still needed here.
        const GVKFloatingAlert alert = alerts->floatingAlerts().constFirst();
        // The offline title comes from the app's own offline alert. Its retry block can stay
        // empty, as only the text is read.
        EXPECT_EQ(alert.title(), c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).title()
                                           : platform::localizedString(QStringLiteral("offline_no_service_title")));
        EXPECT_EQ(alert.message(), platform::localizedString(c.offline ? QStringLiteral("offline_no_connection_message")
                                                                       : QStringLiteral("offline_no_service_message")));
        ASSERT_FALSE(alert.actions().isEmpty());
        // Runs the action's block directly instead of tapping the alert; the empty lambda is the
        // callback that the block expects as its argument.
        alert.actions().constFirst()->actionBlock()([] {});
        ASSERT_TRUE(waitForPage(page, QStringLiteral("Account Newsletter de")));
        EXPECT_TRUE(alerts->floatingAlerts().isEmpty());
    }
}

// The registration page tells the form whether the login it made went through; a failed
// code login reports NO and the page stays.
TEST_F(AccountTest, TheRegistrationPageReportsItsLogin)
{
    RecordingRegistrationDelegate delegate;
    auto* page = new MZRRegisterAccountViewController;
    page->setDelegate(&delegate);
    show(page);
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Register")));
    // Nobody is logged in yet, so the registration page must be fetched without a user's token.
    EXPECT_TRUE(requestsTo("/web/de/register").at(0).header("Authorization").empty());

    // Added after the page has loaded, so it meets the token request that follows the submit and
    // makes that login fail.
    backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})"});
    click(page, QStringLiteral("submit"));
    ASSERT_TRUE(runUntil([&delegate] { return !delegate.reports.isEmpty(); }));
    // Lets remaining work finish, so that a second, late report would show up in the comparison
    // below.
    settle();
    EXPECT_EQ(delegate.reports, QList<bool>{false});
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());

    // The page is still open after the failed login, so the same one is loaded again for a second
    // try, this time without a fault.
    page->reloadTemplate();
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Register")));
    click(page, QStringLiteral("submit"));
    // The first report stays in the list, so the second try is complete when there are two.
    ASSERT_TRUE(runUntil([&delegate] { return delegate.reports.size() == 2; }));
    settle();
    EXPECT_EQ(delegate.reports, (QList<bool>{false, true}));
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    // The window keeps the page alive beyond this function, whereas the delegate is a local; the
    // pointer has to be cleared before the delegate goes.
    page->setDelegate(nullptr);
}

// The account cell: a tenant, a centred text, the input types; a field set up and then
// set back to a plain row leaves the label and no field.
TEST_F(AccountTest, AccountCellsShowTheirObjectAndDropTheFieldOfAPlainRow)
{
    MZRAccountSettingsTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.prepareWithObject(QVariant::fromValue(MZRMandant::applicationMandant()));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.textLabel()->text(), MZRMandant::applicationMandant()->text());
    EXPECT_EQ(cell.cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);
    EXPECT_FALSE(cell.hasTextField());

    // In both rows the tag is 60000 + type - 2, so type 2 has 60000 and type 3 has 60001. The tag
    // is also used at the end of the loop to search for a field left behind.
    struct Case {
        quint64 type;
        int tag;
        bool secure;
        platform::ui::TextField::KeyboardType keyboard;
        bool selectable;
    } const cases[] = {
        {2, 60000, false, platform::ui::TextField::KeyboardType::EmailAddress, false},
        {3, 60001, true, platform::ui::TextField::KeyboardType::Default, false},
    };
    for (const Case& c : cases) {
        MZRAccountSettingsTableViewCell input;
        input.setFrame(QRectF(0, 0, 320, 44));
        input.prepareWithObject(QVariant::fromValue(MZRAccountSettingsTableViewCellType(c.type)));
        input.layoutIfNeeded();
        ASSERT_TRUE(input.hasTextField());
        platform::ui::TextField* field = input.textField();
        EXPECT_EQ(field->tag(), c.tag);
        EXPECT_EQ(field->isSecureTextEntry(), c.secure);
        EXPECT_EQ(field->keyboardType(), c.keyboard);
        EXPECT_FALSE(field->placeholder().isEmpty());
        EXPECT_EQ(input.selectionStyle() == platform::ui::TableViewCell::SelectionStyle::Default, c.selectable);
        EXPECT_TRUE(input.textLabel()->isHidden());
        EXPECT_EQ(field->superview(), input.contentView());
        // The width is what remains of the row: 320 - 15 = 305.
        EXPECT_EQ(field->frame(), QRectF(15, 0, 305, 44)) << "from 15 points past the (missing) image to the edge";

        // Type 0 is the plain row. Changing the type on a cell already laid out covers a cell that
        // is used again for another kind of row.
        input.setCellType(0);
        input.layoutIfNeeded();
        EXPECT_FALSE(input.textLabel()->isHidden());
        EXPECT_FALSE(input.hasTextField());
        // Searches the views themselves, so a field that the cell had forgotten but not removed
        // would still be found.
        EXPECT_TRUE(input.contentView()->viewWithTag(c.tag) == nullptr);
    }

    MZRAccountSettingsTableViewCell text;
    text.prepareWithObject(QStringLiteral("Version 1"));
    EXPECT_EQ(text.textLabel()->text(), QStringLiteral("Version 1"));
    EXPECT_EQ(text.textLabel()->textAlignment(), platform::ui::Label::TextAlignment::Center);
    // A number is neither a tenant, a cell type nor a string, so the cell keeps its former text
    // instead of clearing it.
    text.prepareWithObject(QVariant(42));
    EXPECT_EQ(text.textLabel()->text(), QStringLiteral("Version 1")) << "other objects change nothing";
}

} // namespace
