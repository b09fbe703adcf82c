// The page's actions that leave it: the author search, the lists, writing a review and
// the graph, against the local backend.
#include "ArticlePageFixture.h"

#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRAppearance.h"
#include "MZRBackendService.h"
#include "MZRUserProfile.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRFormSheetViewController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRReviewComposeViewController.h"
#include "MZRToastView.h"
#include "MZRViewActivityIndicator.h"

#include "LiveObjects.h"
#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "net/Reachability.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertController.h"
#include "ui/Button.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace articletest;
using platform::ui::AlertController;

namespace {

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

QStringList titlesOf(AlertController* alert)
{
    QStringList titles;
    if (alert) {
        for (const AlertController::Action& action : alert->actions())
            titles << action.title;
    }
    return titles;
}

class ArticleActions : public ArticlePageTest {
protected:
    MZRArticleDetailBaseViewController* loadedPage(qint64 id)
    {
        auto* page = open(QString::number(id));
        EXPECT_TRUE(loaded(page));
        return page;
    }
    AlertController* alertOn(platform::ui::ViewController* page) const
    {
        return qobject_cast<AlertController*>(page->presentedViewController());
    }
    QStringList toastTitles() const
    {
        QStringList titles;
        for (auto* toast : window.findChildren<MZRToastView*>())
            titles << toast->title();
        return titles;
    }
};

// One name searches at once, several or none offer a sheet (the names in order, cancel
// last); a music article searches its performers.
TEST_F(ArticleActions, TheAuthorSearchGoesStraightToOneNameAndOffersSeveral)
{
    const struct {
        qint64 id;
        QStringList sheet; // empty: no sheet, straight to the first name
        QString searched;
        quint64 searchType;
    } cases[] = {
        {1103, {}, QStringLiteral("Mira Holm"), 0},
        {8101, {}, QStringLiteral("Ensemble Nordwind"), 1},
        {1101, {QStringLiteral("Hanna Lindqvist"), QStringLiteral("Jonas Weber"), text("generic_button_title_cancel")},
         QStringLiteral("Jonas Weber"), 0},
        {3101, {text("generic_button_title_cancel")}, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* page = loadedPage(c.id);
        page->performAction(QStringLiteral("searchForAuthors"));
        settle();
        if (!c.sheet.isEmpty()) {
            AlertController* sheet = alertOn(page);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->title(), text("author_search_action_sheet_title"));
            EXPECT_EQ(titlesOf(sheet), c.sheet);
            testsupport::tap(sheet->buttonForAction(c.searched.isEmpty() ? 0 : int(c.sheet.indexOf(c.searched))));
            settle();
        }
        if (c.searched.isEmpty()) {
            EXPECT_EQ(navigation->topViewController(), page);
        } else {
            auto* search = qobject_cast<MZRAuthorArticlesDisplayViewController*>(navigation->topViewController());
            ASSERT_TRUE(search);
            EXPECT_EQ(search->authorName(), c.searched);
            EXPECT_EQ(search->searchType(), c.searchType);
            EXPECT_EQ(search->title(), c.searched);
        }
        navigation->popToRootViewController(false);
        settle();
    }
}

// The page's list buttons run the shared flow: a new article goes on the list, one there
// already gets the sheet, and the button is usable again after every road. The wish
// list's spinner has the app's tint.
TEST_F(ArticleActions, TheListButtonsAddOrOfferTheSheetAndAreUsableAfterwards)
{
    // Logged in, so the lists are the account's and each add waits for the backend.
    ASSERT_TRUE(login());
    auto* page = loadedPage(1101);
    platform::ui::Button* wishlistButton = page->shoppingCartButtonComponentView()->wishlistButton();
    ASSERT_TRUE(wishlistButton);
    page->addToWishlist(wishlistButton);
    EXPECT_FALSE(wishlistButton->isEnabled());
    auto* storage = MZRViewActivityIndicator::existingFor(*wishlistButton);
    ASSERT_TRUE(storage && storage->activityIndicator());
    EXPECT_EQ(storage->activityIndicator()->color(), MZRAppearance::sharedInstance().globalTintColor());
    ASSERT_TRUE(waitFor([&] { return MZRArticleList::defaultWishlist().containsArticle(page->article()); }));
    settle();
    EXPECT_TRUE(wishlistButton->isEnabled());

    page->addToWishlist(wishlistButton);
    AlertController* sheet = alertOn(page);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(titlesOf(sheet), (QStringList{text("article_button_remove_from_cart"), text("article_option_move_to_wishlist"),
                                            text("generic_button_title_cancel")}));
    testsupport::tap(sheet->buttonForAction(0));
    ASSERT_TRUE(waitFor([&] { return !MZRArticleList::defaultWishlist().containsArticle(page->article()); }));
    settle();
    EXPECT_TRUE(wishlistButton->isEnabled());

    platform::ui::Button* cartButton = page->shoppingCartButtonComponentView()->shoppingCartButton();
    page->addArticleToShoppingCart(cartButton);
    ASSERT_TRUE(waitFor([&] { return MZRArticleList::defaultShoppingCart().containsArticle(page->article()); }));
    settle();
    page->addArticleToShoppingCart(cartButton);
    sheet = alertOn(page);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(titlesOf(sheet).value(1), text("article_option_move_to_shoppingcart"));
    // No root tab bar here: the go-to moves nothing and still ends the flow.
    testsupport::tap(sheet->buttonForAction(1));
    settle();
    EXPECT_TRUE(cartButton->isEnabled());
    EXPECT_FALSE(alertOn(page));
    EXPECT_TRUE(MZRArticleList::defaultShoppingCart().containsArticle(page->article()));
}

// The review road after login: a reviewer gets the form, a user without a record the
// offer of the reviewer profile (its OK opens the profile page with the bearer token),
// offline the offline toast; a failed lookup is no "no record" and offers nothing.
TEST_F(ArticleActions, WritingAReviewFollowsTheReviewerLookup)
{
    const struct {
        const char* name;
        QString user; // empty: not logged in (the login is refused)
        int status; // a failing lookup's status, or 0
        bool offline;
        bool form;
        bool profileAlert;
        QString toast;
    } cases[] = {
        {"not logged in", QString(), 0, false, false, false, QString()},
        {"reviewer", QStringLiteral("kunde@test.mzr-shop.example"), 0, false, true, false, QString()},
        {"no record", booksellerUser(), 0, false, false, true, QString()},
        {"no record offline", booksellerUser(), 0, true, false, false, text("generic_no_connection")},
        {"lookup fails", QStringLiteral("kunde@test.mzr-shop.example"), 500, false, false, false,
         text("webshop_detail_write_review_error_text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.user.isEmpty()) {
            ASSERT_TRUE(login(c.user));
            // The lookup asks with the user's id, which the profile brings after the login.
            const QString userId = c.user == booksellerUser() ? QStringLiteral("100002") : QStringLiteral("100001");
            ASSERT_TRUE(waitFor([&] {
                const auto profile = MZRBackendService::userProfile();
                return profile && profile->userId() == userId;
            }));
        }
        auto* page = loadedPage(1101);
        backend.clearRequests();
        if (c.status)
            backend.addFault({.path = "/rest/reviewers/kunde/100001", .count = -1, .status = c.status});
        auto previousReachability = platform::net::Reachability::setShared(
            c.offline ? platform::net::Reachability::fixed(platform::net::Reachability::Status::NotReachable) : nullptr);
        page->performAction(QStringLiteral("writeReview"));
        const auto lookups = [this] {
            return requestsTo("/rest/reviewers/kunde/100001").size() + requestsTo("/rest/reviewers/kunde/100002").size();
        };
        if (!c.user.isEmpty()) {
            ASSERT_TRUE(waitFor([&] { return lookups() > 0 && page->writeReviewButton()->isEnabled(); }));
        }
        settle();
        platform::net::Reachability::setShared(previousReachability);
        EXPECT_EQ(lookups() > 0, !c.user.isEmpty());
        EXPECT_TRUE(page->writeReviewButton()->isEnabled());
        auto* sheet = qobject_cast<MZRFormSheetViewController*>(page->presentedViewController());
        auto* form = sheet ? qobject_cast<MZRReviewComposeViewController*>(sheet->topViewController()) : nullptr;
        EXPECT_EQ(form != nullptr, c.form);
        if (form)
            page->dismissViewController();
        AlertController* alert = alertOn(page);
        EXPECT_EQ(alert != nullptr, c.profileAlert);
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(toastTitles().contains(c.toast)) << qPrintable(toastTitles().join('|'));
        }
        if (alert) {
            EXPECT_EQ(alert->title(), text("webshop_detail_write_review_profile_alert_title"));
            EXPECT_EQ(titlesOf(alert).value(1), text("generic_button_title_ok"));
            testsupport::tap(alert->buttonForAction(1));
            settle();
            auto* profile = qobject_cast<MZRAccountSettingsCrossLinkViewController*>(navigation->topViewController());
            ASSERT_TRUE(profile);
            EXPECT_EQ(profile->vuviCrossLinkIdentifier(), kMZRAccountSettingsCrossLinkReviewerProfile);
            EXPECT_EQ(profile->supportedAuthenticationOptions(), 1u);
            // The shop's page gets the user's token: the local backend saw it.
            const char* profilePage = "/web/de/account/kMZRAccountSettingsCrossLinkReviewerProfile";
            ASSERT_TRUE(testsupport::runUntil([&] { return !requestsTo(profilePage).empty(); }, 20000));
            EXPECT_EQ(requestsTo(profilePage).front().header("Authorization").rfind("Bearer ", 0), 0u);
        }
        backend.clearFaults();
        navigation->popToRootViewController(false);
        settle();
        home.clock().advance(10.0);
        settle();
    }
}

// A screen that presents another already refuses a second: each action says so, the
// other screen stays, the refused screen is freed, and nothing goes into the
// reading-sample history. Once it has gone, the same actions present.
TEST_F(ArticleActions, APresentationTheScreenRefusesShowsNothingAndIsReportedSo)
{
    auto* page = loadedPage(1101);
    MZRArticleDetailViewControllerHelper* helper = page->helper();
    testsupport::LiveObjects live;
    const struct {
        const char* name;
        bool onNavigation; // else on the page itself
        const char* screenClass;
        std::function<bool()> present;
    } cases[] = {
        {"images", true, "MZRArticleImagesViewController", [&] { return helper->showFullscreenImagesWithMinimumSize(QSizeF(100, 150)); }},
        {"reading sample", true, "MZRReadingSampleViewController", [&] { return helper->showReadingSample(); }},
        {"format picker", false, "MZRLinkedArticlesViewController", [&] { return helper->showFormatSelector(); }},
        {"review form", false, "MZRReviewComposeViewController", [&] { return helper->showReviewForm(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ViewController* presenter = c.onNavigation ? static_cast<platform::ui::ViewController*>(navigation) : page;
        auto* other = new platform::ui::ViewController;
        presenter->presentViewController(other);
        EXPECT_FALSE(c.present());
        EXPECT_EQ(presenter->presentedViewController(), other);
        settle();
        // Screens dismissed by this test body went with deleteLater, which only a loop
        // above this one would carry out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(live.count(c.screenClass), 0) << "the refused screen is freed";
        EXPECT_EQ(live.count("platform::ui::NavigationController"), 0);
        EXPECT_TRUE(MZRArticleList::defaultReadingSamplesHistory().articles().empty());
        presenter->dismissViewController();
        settle();
        ASSERT_FALSE(presenter->presentedViewController());
        EXPECT_TRUE(c.present()) << "nothing in the way";
        EXPECT_TRUE(presenter->presentedViewController());
        presenter->dismissViewController();
        settle();
        MZRArticleList::defaultReadingSamplesHistory().removeAllArticles();
    }
}

// The graph opens through the hook the graph screens fill; until then its stand-in.
TEST_F(ArticleActions, TheGraphOpensThroughItsHook)
{
    auto* page = loadedPage(1101);
    page->performAction(QStringLiteral("openNextGraph"));
    settle();
    auto* graph = qobject_cast<MZRPlaceholderViewController*>(navigation->topViewController());
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->className(), QStringLiteral("MZRNextGraphViewController"));
}

} // namespace
