/*
 * Checks which rows the account tab builds for a tenant and a login state, when it rebuilds them,
 * and what selecting a row opens. The tests create the tab through the screen registry, so its
 * screens have to be registered in SetUp first, and read the rows from the table's data source.
 * Rows are selected through the table's own delegate method and alerts answered through their
 * buttons' signals; the event loop is drained afterwards, because results may arrive as queued
 * events. A scripted login form replaces the shared one where the banner is tested.
 */
#include "AccountTestSupport.h"

#include "MZRAccountScreens.h"
#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRAccountSettingsTableViewController.h"
#include "MZRAccountSettingsViewController.h"
#include "MZRBonuscardViewController.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRAlertController.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRFormSheetViewController.h"
#include "MZRLoginFormPresenter.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRScreenRegistry.h"
#include "MZRShopArticle.h"
#include "MZRUserProfile.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using accounttest::AccountTest;
using accounttest::kPageTimeoutMs;
using platform::ui::IndexPath;
using Item = std::shared_ptr<MZRNavigationTableCellItem>;

// Looks the expected wording up at run time, so the checks follow whichever language is loaded.
QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

// A login form that answers as told, after the call, and counts its uses.
class AnsweringLoginForm : public MZRLoginFormPresenter {
public:
    void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool)> completion) override
    {
        ++presentations;
        // Runs before the answer is queued, so the user is already logged in when the completion
        // hears true. Left empty, it makes a form that is closed without a login.
        if (loginOnPresent)
            loginOnPresent();
        // The completion runs from the event loop once this call has returned, so a test has to
        // drain events to see its effect. The answer is read at that moment, not now, and the form
        // must still exist then.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [completion, this] { completion(answer); }, Qt::QueuedConnection);
    }
    bool answer = false;
    std::function<void()> loginOnPresent;
    int presentations = 0;
};

class AccountTabTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        MZRAccountScreens::registerScreens();
        // The default lists are shared between tests, so articles put there by an earlier one must
        // go before this one counts them.
        MZRArticleList::resetDefaultLists();
    }
    void TearDown() override
    {
        // The presenter is shared as well; clearing it keeps one test's scripted form from serving
        // the next test.
        MZRLoginFormPresenter::setShared(nullptr);
        AccountTest::TearDown();
    }
    // Returns the table inside a newly created tab and leaves the navigation stack around it in
    // m_navigation, where a test finds the page that a row has opened. The table lives in the
    // window's controllers, so the pointer must not be used once m_window is reset.
    MZRAccountSettingsTableViewController* showTab()
    {
        auto* tab = qobject_cast<MZRAccountSettingsViewController*>(
            MZRScreenRegistry::create(QStringLiteral("MZRAccountSettingsViewController")));
        EXPECT_TRUE(tab);
        m_navigation = show(tab);
        return tab->contentViewController();
    }
    static QList<Item> rows(MZRAccountSettingsTableViewController* table, qsizetype section)
    {
        return table->navigationDataSource()->navigationItemsInSection(section);
    }
    // Keeps the order of the rows, so the first and last entries are the top and bottom of the
    // section.
    static QStringList identifiers(MZRAccountSettingsTableViewController* table, qsizetype section)
    {
        QStringList list;
        for (const Item& item : rows(table, section))
            list << item->identifier();
        return list;
    }
    // Looks through the items of the whole table, not of one section. Null means that there is no
    // such row, and the tests use that to check that a row is absent.
    static Item rowWithIdentifier(MZRAccountSettingsTableViewController* table, const QString& identifier)
    {
        for (const Item& item : table->navigationDataSource()->navigationItems())
            if (item->identifier() == identifier)
                return item;
        return nullptr;
    }
    // Calls the delegate method with the item's own index path, so the row need not be visible or
    // laid out. A null item fails the test but returns only from this helper; the calling test
    // carries on.
    static void select(MZRAccountSettingsTableViewController* table, const Item& item)
    {
        ASSERT_TRUE(item);
        table->didSelectRowAtIndexPath(*table->tableView(), item->indexPath());
        testsupport::drainEvents();
    }
    // Emits the button's signal instead of simulating a touch. Actions and buttons share their
    // index. If no title matches, nothing is tapped, and the caller notices only through the state
    // it checks next.
    static void tapAlertButton(platform::ui::AlertController* alert, const QString& title)
    {
        const auto actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i].title == title)
                Q_EMIT alert->buttonForAction(i)->tapped();
        testsupport::drainEvents();
    }

    MZRNavigationController* m_navigation = nullptr;
};

// Logged in, the rows follow the tenant's country.
TEST_F(AccountTabTest, LoggedInRowsFollowTheTenantsCountry)
{
    ASSERT_TRUE(login());
    const QString other = QStringLiteral("XX");
    // The section counts only if there is a loyalty title; the 0 in the rows with nullptr is never
    // compared.
    struct Case {
        QString country;
        bool returns;
        const char* credentials;
        const char* loyalty; // nullptr: none
        qsizetype loyaltySection;
        bool payback;
    } const cases[] = {
        {kMZRMandantCH, false, "account_settings_user_settings_username_password", "account_settings_bonuscard_CH", 2, false},
        {kMZRMandantDE, true, "account_settings_user_settings_email_password", nullptr, 0, true},
        {kMZRMandantAT, true, "account_settings_user_settings_email_password", "account_settings_bonuscard_AT", 3, false},
        {other, true, "account_settings_user_settings_email_password", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        // The unknown country's tenant is built from JSON instead of being picked with useMandant.
        // It shows the rows a tenant gets without rules of its own: returns and the e-mail
        // wording, but neither of the card rows.
        if (c.country == other)
            MZRMandant::setApplicationMandant(MZRMandant::mzr_objectWithJSONDictionary(
                QJsonObject{{"mandantId", 9}, {"text", "Anderswo (mzr.xx)"}, {"country", "XX"}}));
        else
            ASSERT_TRUE(useMandant(c.country));
        // Created after the tenant is set, so that the rows are built for this one.
        MZRAccountSettingsTableViewController* table = showTab();
        const std::string name = c.country.toStdString();
        ASSERT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedIn) << name;
        EXPECT_FALSE(table->floatingAlertsViewController()->containsFloatingAlertWithIdentifier(kMZRFALoginIdentifier));

        const QList<Item> user = rows(table, 0);
        // Guards the fixed indexes below. The last of the three, of type 4, is the logout row that
        // the logout test selects.
        ASSERT_EQ(user.size(), 3) << name;
        EXPECT_EQ(user[0]->text(), QStringLiteral("kunde@test.mzr-shop.example"));
        EXPECT_EQ(user[1]->type(), 8u);
        EXPECT_EQ(user[2]->type(), 4u);
        EXPECT_EQ(rowWithIdentifier(table, kMZRAccountSettingsCrossLinkRetoure) != nullptr, c.returns) << name;
        EXPECT_EQ(rowWithIdentifier(table, kMZRAccountSettingsCrossLinkUserNamePassword)->title(), text(c.credentials)) << name;
        const Item loyalty = rowWithIdentifier(table, kMZRAccountSettingsCrossLinkBonuscard);
        // Comparing two truth values catches a missing row as well as an unexpected one. After
        // this check the row is examined only where it exists.
        ASSERT_EQ(loyalty != nullptr, c.loyalty != nullptr) << name;
        if (loyalty) {
            EXPECT_EQ(loyalty->title(), text(c.loyalty)) << name;
            // The same identifier sits in different places: section 2 for CH, section 3 for AT.
            EXPECT_EQ(loyalty->indexPath().section(), c.loyaltySection) << name;
        }
        EXPECT_EQ(rowWithIdentifier(table, kMZRAccountSettingsCrossLinkPayback) != nullptr, c.payback) << name;
        // AT's card row is part of this section too, so the test compares the section's two ends
        // instead of its length.
        EXPECT_EQ(identifiers(table, 3).constFirst(), kMZRAccountSettingsCrossLinkReviewerProfile);
        EXPECT_EQ(identifiers(table, 3).constLast(), kMZRAccountSettingsCrossLinkCustomerService);

        // Only the version shows, as the footer of the last section.
        platform::ui::TableView& tableView = *table->tableView();
        ASSERT_EQ(tableView.numberOfSections(), 5) << name;
        EXPECT_EQ(table->navigationDataSource()->titleForFooterInSection(tableView, 4), MZRUtils::appVersionString());
        // The last section does have a row, but one of height 0 under a header of 0.01. With
        // larger values an empty row or a gap would appear above the version.
        EXPECT_EQ(table->heightForRowAtIndexPath(tableView, IndexPath::forRow(0, 4)), 0.0);
        EXPECT_EQ(table->heightForHeaderInSection(tableView, 4), 0.01);
        EXPECT_TRUE(table->navigationDataSource()->titleForFooterInSection(tableView, 3).isEmpty());
        // Removes this round's tab before the next tenant is set, so that only the new tab is
        // there to react to the change.
        m_window.reset();
        testsupport::drainEvents();
    }
}

// Logged out: the login banner (never twice) and the tenant row; each appearance and each
// tenant change rebuilds; the banner's login switches the rows.
TEST_F(AccountTabTest, LoggedOutTheBannerLogsInAndRebuildsNeverStackBanners)
{
    // The test keeps its own reference to the form, because it changes the answer later and reads
    // the number of presentations.
    auto form = std::make_shared<AnsweringLoginForm>();
    MZRLoginFormPresenter::setShared(form);
    MZRAccountSettingsTableViewController* table = showTab();
    ASSERT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
    const QList<Item> tenant = rows(table, 0);
    ASSERT_EQ(tenant.size(), 1);
    EXPECT_EQ(tenant[0]->type(), 7u);
    // Logged out there are fewer sections, so the version is the footer of section 1 here and not
    // of section 4.
    EXPECT_EQ(table->navigationDataSource()->titleForFooterInSection(*table->tableView(), 1), MZRUtils::appVersionString());
    // Showing the tab has already built the rows, so the test compares differences and not
    // absolute counts.
    const int builds = table->rebuildCount();

    // This appearance and the tenant change after it count one rebuild each, which makes builds +
    // 2.
    table->viewWillAppear(false);
    ASSERT_TRUE(useMandant(kMZRMandantAT));
    testsupport::drainEvents();
    EXPECT_EQ(table->rebuildCount(), builds + 2) << "an appearance and a tenant change while logged out";
    // Read after both rebuilds, when a banner added by each of them would show up as extra
    // entries. The banner's action is used twice below, since a form closed without a login leaves
    // the banner in place.
    const auto alerts = table->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].identifier(), kMZRFALoginIdentifier);
    // A closable banner could be dismissed, and the tab would then lose its login offer while the
    // user is still logged out.
    EXPECT_FALSE(alerts[0].isClosable());

    // A form closed without login changes nothing; a login switches the rows.
    table->floatingAlertsViewController()->performFloatingAlertAction(alerts[0].actions().value(0));
    // The form answers through a queued call, which is delivered only now.
    testsupport::drainEvents();
    EXPECT_EQ(form->presentations, 1);
    EXPECT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
    // The answer alone would merely claim a login. The hook on the next line performs one against
    // the backend before that answer is delivered.
    form->answer = true;
    form->loginOnPresent = [this] { ASSERT_TRUE(login()); };
    table->floatingAlertsViewController()->performFloatingAlertAction(alerts[0].actions().value(0));
    ASSERT_TRUE(runUntil([table] {
        return table->navigationState() == MZRAccountSettingsTableViewController::NavigationStateLoggedIn;
    }));
    EXPECT_TRUE(table->floatingAlertsViewController()->floatingAlerts().isEmpty());
    // The tenant became AT while logged out, so this row also shows that the logged-in rows are
    // built for the new tenant.
    EXPECT_TRUE(rowWithIdentifier(table, kMZRAccountSettingsCrossLinkBonuscard)) << "AT's card row";
}

// A login or logout that ends while the tab shows, with no appearance (a login whose form
// was closed before it ended, a logout from elsewhere), switches the rows all the same.
TEST_F(AccountTabTest, ALoginStateChangedWhileTheTabShowsSwitchesItsRows)
{
    MZRAccountSettingsTableViewController* table = showTab();
    ASSERT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
    // Goes straight to the backend, past the banner and its form, so no form completion can tell
    // the table; it has to follow the change of the login state itself.
    ASSERT_TRUE(login());
    testsupport::drainEvents();
    EXPECT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedIn);
    // Other alerts may be present; only the login banner has to be gone.
    for (const GVKFloatingAlert& alert : table->floatingAlertsViewController()->floatingAlerts())
        EXPECT_NE(alert.identifier(), kMZRFALoginIdentifier);

    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    testsupport::drainEvents();
    EXPECT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
}

// A new login name rebuilds at the next appearance; the same name does not.
TEST_F(AccountTabTest, AChangedLoginNameRebuildsAtTheNextAppearance)
{
    ASSERT_TRUE(login());
    MZRAccountSettingsTableViewController* table = showTab();
    const int builds = table->rebuildCount();
    // Logged in, an appearance alone adds no rebuild, unlike in the logged-out state, where each
    // one counts.
    table->viewWillAppear(false);
    EXPECT_EQ(table->rebuildCount(), builds);
    MZRBackendService::updateUserProfileWithLoginName(QStringLiteral("neu@test.mzr-shop.example"));
    table->viewWillAppear(false);
    // Exactly one more: if the name change and the appearance both caused a rebuild, the count
    // would be builds + 2.
    EXPECT_EQ(table->rebuildCount(), builds + 1);
    EXPECT_EQ(table->userNameItem()->text(), QStringLiteral("neu@test.mzr-shop.example"));
}

// Cancelling the logout question changes nothing; confirming logs out and empties every
// list but the favourites.
TEST_F(AccountTabTest, LogoutAsksFirstAndKeepsOnlyTheFavourites)
{
    ASSERT_TRUE(login());
    // One article in each list makes an emptied list distinguishable from one that was never
    // filled.
    const auto article = [](qint64 id) { return MZRShopArticle::createWithArticleId(id, QString(), QString(), "Titel"); };
    MZRArticleList::defaultShoppingCart().addArticle(article(1));
    MZRArticleList::defaultWishlist().addArticle(article(2));
    MZRArticleList::defaultArticleHistory().addArticle(article(3));
    MZRArticleList::defaultReadingSamplesHistory().addArticle(article(4));
    MZRArchivedUserSettings().setScanResults({article(5)});
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(0, "Krimis", 1, "7"));
    MZRAccountSettingsTableViewController* table = showTab();
    // The same item serves both questions, because cancelling the first leaves the rows as they
    // are.
    const Item logout = rows(table, 0).value(2);

    select(table, logout);
    ASSERT_TRUE(table->logoutConfirmationAlert());
    tapAlertButton(table->logoutConfirmationAlert()->alertController(), text("generic_button_title_cancel"));
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    // The cart still holds its article, so clearing must not begin before the question is
    // confirmed.
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
    EXPECT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedIn);

    select(table, logout);
    tapAlertButton(table->logoutConfirmationAlert()->alertController(), text("account_login_button_logout_title"));
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    EXPECT_EQ(table->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
    EXPECT_TRUE(table->floatingAlertsViewController()->containsFloatingAlertWithIdentifier(kMZRFALoginIdentifier));
    // Uses pointers because an initializer list cannot hold references, and copies would not show
    // the state of the shared lists.
    for (MZRArticleList* list : {&MZRArticleList::defaultShoppingCart(), &MZRArticleList::defaultWishlist(),
                                 &MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()})
        EXPECT_EQ(list->contentCount(), 0u);
    // A new settings object, and a new favourites object below, read the data afresh, so the
    // checks do not depend on the objects that were used to fill it.
    EXPECT_TRUE(MZRArchivedUserSettings().scanResults().empty());
    EXPECT_EQ(MZRFavorites().mzr_favorites().size(), 1u);
    EXPECT_EQ(table->userNameItem()->text(), QStringLiteral("kunde@test.mzr-shop.example")) << "kept after logout";
}

// Account rows open their pages with the authentication of their table; the card rows
// open the native card where the service exists, else the card's page.
TEST_F(AccountTabTest, RowsOpenTheirPagesAndTheCardWhereItsServiceExists)
{
    ASSERT_TRUE(login());
    // The first two rows differ only in removeCardService. With the service, DE's card row opens
    // the native card; without it, the same row opens a web page with options 1.
    struct Case {
        QString country;
        QString identifier;
        bool removeCardService;
        quint64 options; // of the page; the native card has none
        bool nativeCard;
    } const cases[] = {
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkPayback, false, 0, true},
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkPayback, true, 1, false},
        {kMZRMandantAT, kMZRAccountSettingsCrossLinkBonuscard, false, 1, false},
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkNewsletter, false, 0, false},
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkCustomerService, false, 0, false},
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkUserNamePassword, false, 3, false},
        {kMZRMandantDE, kMZRAccountSettingsCrossLinkOrderState, false, 1, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useMandant(c.country));
        // Taken out before the tab is created, so that building the rows and selecting one both
        // meet a bootstrap without the service.
        if (c.removeCardService)
            removeServiceFromBootstrap(QStringLiteral("restBonuscardServiceURL"));
        MZRAccountSettingsTableViewController* table = showTab();
        select(table, rowWithIdentifier(table, c.identifier));
        platform::ui::ViewController* top = m_navigation->topViewController();
        const std::string name = c.identifier.toStdString();
        // qobject_cast yields null for any other class, so the cast itself tells which of the two
        // kinds of screen was opened.
        if (c.nativeCard) {
            EXPECT_TRUE(qobject_cast<MZRBonuscardViewController*>(top)) << name;
        } else {
            auto* page = qobject_cast<MZRAccountSettingsCrossLinkViewController*>(top);
            ASSERT_TRUE(page) << name;
            EXPECT_EQ(page->vuviCrossLinkIdentifier(), c.identifier);
            EXPECT_EQ(page->supportedAuthenticationOptions(), c.options) << name;
        }
        // The window goes first, which takes the opened page away; then queued events are
        // processed, and settle() lets running work end before the next round changes the tenant.
        m_window.reset();
        testsupport::drainEvents();
        settle();
    }
}

// The tenant row opens the tenant list in a form sheet; when the list is done (here a tap
// on the current tenant) the rows are rebuilt and the sheet closes.
TEST_F(AccountTabTest, TheTenantRowOpensTheListAndItsEndRebuildsAndCloses)
{
    MZRAccountSettingsTableViewController* table = showTab();
    // Logged out, the tenant row is the only one in section 0, so index 0 finds it.
    select(table, rows(table, 0).value(0));
    auto* sheet = qobject_cast<MZRFormSheetViewController*>(table->presentedViewController());
    ASSERT_TRUE(sheet);
    auto* list = qobject_cast<MZRMandantSelectionTableViewController*>(sheet->topViewController());
    ASSERT_TRUE(list);
    // Lays out the list and its table by hand, so that the rows are in place before one is
    // selected.
    list->view()->layoutIfNeeded();
    list->tableView()->layoutIfNeeded();
    // Counted once the sheet is open, so that whatever opening it did is not mistaken for the
    // effect of the selection.
    const int builds = table->rebuildCount();
    list->didSelectRowAtIndexPath(*list->tableView(), platform::ui::IndexPath::forRow(0, 0));
    testsupport::drainEvents();
    // The tenant has not changed, so this rebuild comes from the list being done and not from a
    // change of tenant.
    EXPECT_EQ(table->rebuildCount(), builds + 1);
    EXPECT_FALSE(table->presentedViewController());
}

// The tablet's tab: the same rows under the search bar, titled.
TEST_F(AccountTabTest, TheTabletTabShowsTheRowsUnderItsTitle)
{
    // Has to exist before the tab is created, so that everything built below runs as on a tablet.
    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    auto* tab = qobject_cast<MZRAccountSettingsViewController_iPad*>(
        MZRScreenRegistry::create(QStringLiteral("MZRAccountSettingsViewController_iPad")));
    ASSERT_TRUE(tab);
    // Set before the tab is shown, so that the last title check can tell whether the tab's longer
    // title has overwritten it.
    tab->tabBarItem()->setTitle(text("tab_title_account"));
    show(tab);
    EXPECT_EQ(tab->title(), text("menu_accountsettings"));
    EXPECT_EQ(tab->tabBarItem()->title(), text("tab_title_account")) << "the tab keeps its short name";
    ASSERT_TRUE(tab->contentViewController());
    EXPECT_EQ(tab->contentViewController()->navigationState(), MZRAccountSettingsTableViewController::NavigationStateLoggedOut);
    // The tablet's tab reports the phone tab's identifier and not its own class name, so code that
    // goes by the identifier treats both alike.
    EXPECT_EQ(tab->viewControllerIdentifier(), QStringLiteral("MZRAccountSettingsViewController"));
}

} // namespace
