// The add-to-list flow against the local backend: what each road gives the caller, the
// button's state after it, the lists, and where the sheet's go-to leads.
#include "BackendServiceFixture.h"
#include "InstalledTheme.h"

#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticle.h"
#include "MZRViewActivityIndicator.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

using platform::ui::AlertController;
using platform::ui::Button;
using platform::ui::ViewController;

namespace {

// Expected titles go through the same lookup as the shown ones, so the tests name keys and do not
// depend on the wording.
QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

std::shared_ptr<MZRShopArticle> article(qint64 id)
{
    // Each call makes a new object, even for an id used before; what ties two of them together is
    // the id.
    auto shopArticle = std::make_shared<MZRShopArticle>();
    shopArticle->setArtikelId(id);
    shopArticle->setTitel(QStringLiteral("Titel %1").arg(id));
    return shopArticle;
}

struct Outcome {
    int calls = 0;
    // Starts as true, so a false can only have come from a completion. A true counts only together
    // with calls, which says whether there was a completion at all.
    bool success = true;
    platform::Error error;
};

// One request to go to another tab, as the replaced target function received it.
struct Move {
    platform::ui::TabBarController* tabBar;
    QString identifier;
    QVariantMap values;
};

class ArticleListFlow : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        // The targets are shared by the whole process, so the old ones are copied here and put
        // back in TearDown(). The function set next captures this fixture and must not outlive it.
        previousTargets = MZRNavigationBarItemTargets::shared();
        MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier =
            [this](platform::ui::TabBarController& tabBar, const QString& identifier, const QVariantMap& values) {
                moves.push_back({&tabBar, identifier, values});
                return rootTabBarAnswers;
            };
        screen = new ViewController;
        tabs = new platform::ui::TabBarController;
        // The screen sits in a navigation stack inside the tab bar, so the go-to finds the tab bar
        // by walking up from the screen.
        tabs->setViewControllers({new platform::ui::NavigationController(screen)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        button = new Button(Button::ButtonType::System, QRectF(20, 100, 44, 44));
        screen->view()->addSubview(button);
    }
    void TearDown() override
    {
        MZRNavigationBarItemTargets::shared() = previousTargets;
        window.setRootViewController(nullptr);
        // Runs the pending deletions of the controllers now, while the backend of the base fixture
        // is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BackendServiceFixture::TearDown();
    }

    void run(bool forWishlist, const std::shared_ptr<MZRShopArticle>& shopArticle, ViewController* from = nullptr)
    {
        ViewController& controller = from ? *from : *screen;
        // Writes into the fixture, so a test resets outcome before it starts a second run.
        auto completion = [this](bool success, const platform::Error& error) {
            ++outcome.calls;
            outcome.success = success;
            outcome.error = error;
            // The caller re-reads the lists here: the button is usable already.
            buttonUsableAtCompletion = button->isEnabled() && !spinnerShown();
        };
        if (forWishlist)
            mzr_addArticleToWishlistFromButton(controller, shopArticle, button, completion);
        else
            mzr_addArticleToShoppingCartFromButton(controller, shopArticle, button, completion);
    }
    AlertController* sheet(ViewController* on = nullptr) const
    {
        // Null when nothing is presented and also when the presented screen is not an alert, so a
        // null result serves as the check that no sheet is open.
        return qobject_cast<AlertController*>((on ? on : screen)->presentedViewController());
    }
    static QStringList titlesOf(AlertController* alert)
    {
        QStringList titles;
        for (const AlertController::Action& action : alert->actions())
            titles << action.title;
        return titles;
    }
    bool spinnerShown() const
    {
        auto* storage = MZRViewActivityIndicator::existingFor(*button);
        // A spinner that still exists but has been taken out of its superview counts as not shown.
        return storage && storage->activityIndicator() && storage->activityIndicator()->superview();
    }
    // Waits for the first completion only. If outcome is not reset between two runs, the old count
    // ends the wait at once.
    bool finished() { return testsupport::runUntil([this] { return outcome.calls > 0; }, 10000); }

    // Declared before the window and so destroyed after it, which keeps the theme installed while
    // views still exist.
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 320, 568)};
    platform::ui::TabBarController* tabs = nullptr;
    ViewController* screen = nullptr;
    // The button that run() passes on and that the checks look at; a test with a screen of its own
    // points this at that screen's button.
    Button* button = nullptr;
    Outcome outcome;
    // Sampled inside the completion. Looking afterwards would not show whether the button was
    // released before the caller heard the result or only after it.
    bool buttonUsableAtCompletion = false;
    bool rootTabBarAnswers = true;
    std::vector<Move> moves;
    MZRNavigationBarItemTargets previousTargets;
};

// Every road through the flow ends once, with the button usable again, and with the
// completion the caller is promised; logged in, so adds and removes go to the account.
TEST_F(ArticleListFlow, EveryEndGivesItsResultWithTheButtonUsableAgain)
{
    ASSERT_FALSE(login());
    struct Case {
        const char* name;
        bool onWishlistBefore;
        const char* faultMethod; // a failing list request, or none
        // The position in the sheet: 0 removes, 1 goes to the list, 2 cancels. Empty means that no
        // sheet is expected.
        std::optional<int> sheetAction; // the sheet's action chosen
        bool success;
        // Separate from success, because going to the list and cancelling end with neither a
        // success nor an error.
        bool error;
        bool onWishlistAfter;
        int moves;
    } const cases[] = {
        {"added", false, nullptr, std::nullopt, true, false, true, 0},
        {"add failed", false, "PUT", std::nullopt, false, true, false, 0},
        {"remove done", true, nullptr, 0, true, false, false, 0},
        {"remove failed", true, "DELETE", 0, false, true, true, 0},
        {"go to the list", true, nullptr, 1, false, false, true, 1},
        {"cancel", true, nullptr, 2, false, false, true, 0},
    };
    qint64 id = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is raised first, so the cases use 1002 to 1007. A new article for each keeps the
        // list entries of earlier cases out of the result.
        const auto shopArticle = article(++id);
        if (c.onWishlistBefore)
            MZRArticleList::defaultWishlist().addArticle(shopArticle);
        if (c.faultMethod) {
            samplebackend::Fault fault;
            // The fault is tied to this article's path and to one method, and it is added after
            // the article was put on the list, so it can only hit what the flow sends.
            fault.path = "/rest/de/wishlist/" + std::to_string(id) + "/";
            fault.method = c.faultMethod;
            fault.status = 500;
            fault.count = -1;
            backend.addFault(fault);
        }
        outcome = {};
        moves.clear();
        // Drops what was recorded during the preparation, so the check for no request while the
        // sheet is open sees only what run() caused.
        backend.clearRequests();

        run(true, shopArticle);
        if (c.sheetAction) {
            ASSERT_TRUE(sheet());
            EXPECT_FALSE(button->isEnabled()) << "while the sheet is open";
            EXPECT_TRUE(spinnerShown());
            EXPECT_TRUE(backend.requestsTo("/rest/de/wishlist/" + std::to_string(id) + "/").empty())
                << "an article on the list is not added again";
            testsupport::tap(sheet()->buttonForAction(*c.sheetAction));
        }
        ASSERT_TRUE(finished());
        // The wait ends at the first completion. Draining the events lets a second one arrive, if
        // there were one, before the count is compared with 1.
        testsupport::drainEvents();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_EQ(!outcome.error.isNull(), c.error);
        EXPECT_TRUE(buttonUsableAtCompletion);
        // A failed request leaves the list as it was before: a failed add keeps the article off
        // it, a failed remove keeps it on.
        EXPECT_EQ(MZRArticleList::defaultWishlist().containsArticle(shopArticle), c.onWishlistAfter);
        EXPECT_EQ(int(moves.size()), c.moves);
        backend.clearFaults();
    }
}

// The sheet for an article already on the wish list: its three actions in order, the
// go-to asking the root tab bar for the My lists tab on its wish-list page.
TEST_F(ArticleListFlow, TheWishlistSheetOffersRemoveGoToAndCancelAndGoesToTheWishlistPage)
{
    const auto shopArticle = article(1001);
    MZRArticleList::defaultWishlist().addArticle(shopArticle);
    run(true, shopArticle);
    AlertController* alert = sheet();
    ASSERT_TRUE(alert);
    // The order matters beyond the looks, as buttonForAction() is called with these positions.
    EXPECT_EQ(titlesOf(alert), QStringList({text("article_button_remove_from_cart"), text("article_option_move_to_wishlist"),
                                            text("generic_button_title_cancel")}));
    EXPECT_EQ(alert->actions().at(0).style, AlertController::ActionStyle::Destructive);
    EXPECT_EQ(alert->actions().at(1).style, AlertController::ActionStyle::Default);
    EXPECT_EQ(alert->actions().at(2).style, AlertController::ActionStyle::Cancel);
    testsupport::tap(alert->buttonForAction(1));
    ASSERT_TRUE(finished());
    ASSERT_EQ(moves.size(), 1u);
    // The go-to is given the tab bar that holds the screen, and the page to open travels in the
    // values.
    EXPECT_EQ(moves[0].tabBar, tabs);
    EXPECT_EQ(moves[0].identifier, QStringLiteral("MZRMyListsViewController"));
    EXPECT_EQ(moves[0].values, QVariantMap({{QStringLiteral("initialTab"), QStringLiteral("wishlist")}}));
}

// The cart's sheet names the cart and its go-to passes no values; its remove action
// carries the same title as the wish list's.
TEST_F(ArticleListFlow, TheCartSheetGoesToTheCartTabWithoutValues)
{
    const auto shopArticle = article(1001);
    MZRArticleList::defaultShoppingCart().addArticle(shopArticle);
    run(false, shopArticle);
    ASSERT_TRUE(sheet());
    EXPECT_EQ(titlesOf(sheet()), QStringList({text("article_button_remove_from_cart"),
                                              text("article_option_move_to_shoppingcart"), text("generic_button_title_cancel")}));
    testsupport::tap(sheet()->buttonForAction(1));
    ASSERT_TRUE(finished());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].identifier, QStringLiteral("MZRShoppingCartViewController"));
    EXPECT_TRUE(moves[0].values.isEmpty());
    // Going to the cart only leads there; the article stays on it.
    EXPECT_TRUE(MZRArticleList::defaultShoppingCart().containsArticle(shopArticle));
}

// An article on the cart goes onto the wish list without a sheet, and off the cart:
// the caller then sees the cart button unselected. Logged out, only the local lists change.
TEST_F(ArticleListFlow, TheWishlistButtonTakesAnArticleOffTheCart)
{
    const auto shopArticle = article(1001);
    MZRArticleList::defaultShoppingCart().addArticle(shopArticle);
    run(true, shopArticle);
    ASSERT_TRUE(finished());
    // Only the list being added to decides about the sheet. The article is on the cart but not on
    // the wish list, so it is added straight away.
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(MZRArticleList::defaultWishlist().containsArticle(shopArticle));
    EXPECT_FALSE(MZRArticleList::defaultShoppingCart().containsArticle(shopArticle));
    EXPECT_TRUE(backend.requestsTo("/rest/de/wishlist/1001/").empty());
}

// Without a completion every road still ends with the button usable.
TEST_F(ArticleListFlow, WithoutACompletionTheButtonIsStillUsableAgain)
{
    // There is no completion to count in this test, so it waits on the button and its spinner,
    // where the others use finished().
    const auto onList = article(1001);
    MZRArticleList::defaultWishlist().addArticle(onList);
    mzr_addArticleToWishlistFromButton(*screen, onList, button, nullptr);
    ASSERT_TRUE(sheet());
    testsupport::tap(sheet()->buttonForAction(2));
    EXPECT_TRUE(testsupport::runUntil([this] { return button->isEnabled() && !spinnerShown(); }));

    // This article is not on the cart, so no sheet opens and the flow ends by adding it.
    mzr_addArticleToShoppingCartFromButton(*screen, article(1002), button, nullptr);
    EXPECT_TRUE(testsupport::runUntil([this] { return button->isEnabled() && !spinnerShown(); }));
    // The article asked for is a new object with the same id, so the cart finds its articles by id
    // and not by pointer.
    EXPECT_TRUE(MZRArticleList::defaultShoppingCart().containsArticle(article(1002)));
}

// A screen shown over the tab bar: the presenting tab bar switches the tab and the screen
// is dismissed; with no root tab bar in reach nothing is switched and the flow just ends.
TEST_F(ArticleListFlow, TheGoToFromAScreenOverTheTabBarDismissesItAndWithoutATabBarSwitchesNothing)
{
    const auto shopArticle = article(1001);
    MZRArticleList::defaultShoppingCart().addArticle(shopArticle);
    auto* modal = new ViewController;
    auto* modalNavigation = new platform::ui::NavigationController(modal);
    tabs->presentViewController(modalNavigation);
    testsupport::drainEvents();
    auto* modalButton = new Button(Button::ButtonType::System, QRectF(20, 100, 44, 44));
    modal->view()->addSubview(modalButton);
    // The completion checks whichever button this points to, so it must change together with the
    // screen given to run().
    button = modalButton;
    run(false, shopArticle, modal);
    ASSERT_TRUE(sheet(modal));
    testsupport::tap(sheet(modal)->buttonForAction(1));
    ASSERT_TRUE(finished());
    ASSERT_EQ(moves.size(), 1u);
    // The modal stack has no tab bar above it; the one recorded is the tab bar that presents it.
    EXPECT_EQ(moves[0].tabBar, tabs);
    EXPECT_EQ(tabs->presentedViewController(), nullptr) << "dismissed at once, without animation";
    EXPECT_FALSE(outcome.success);

    // A lone screen: no tab bar, no presenter.
    auto* lone = new ViewController;
    platform::ui::Window other{QRectF(0, 0, 320, 568)};
    other.setRootViewController(lone);
    auto* loneButton = new Button(Button::ButtonType::System, QRectF(20, 100, 44, 44));
    lone->view()->addSubview(loneButton);
    // Button, outcome and moves still describe the first half. Left as they are, finished() would
    // return at once and the old move would be counted.
    button = loneButton;
    outcome = {};
    moves.clear();
    run(false, shopArticle, lone);
    // The article was only shown on the cart and not removed in the first half, so the sheet opens
    // again here.
    ASSERT_TRUE(sheet(lone));
    testsupport::tap(sheet(lone)->buttonForAction(1));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(outcome.success);
    // Having nowhere to go is no error: the caller gets the same result as from a cancel, neither
    // success nor error.
    EXPECT_TRUE(outcome.error.isNull());
    EXPECT_TRUE(buttonUsableAtCompletion);
}

} // namespace
