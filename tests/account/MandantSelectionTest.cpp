/*
 * Tests the screen on which the user picks a tenant (country shop), from its rows and ticks to the
 * warning, the switch itself and the cell that draws a tenant. Most tests push a real controller
 * on the fixture's navigation controller, tap a row and then follow one of three paths: the
 * current tenant is reported at once, a switch with nothing to lose starts at once, and a switch
 * that would delete local data waits for an alert button. Results are read from the ticks, the
 * recorded delegate calls, the backend's requests and the app-wide lists. Those lists are shared
 * state, so the order of filling, emptying and switching matters.
 */
#include "AccountScreenFixture.h"

#include "MZRMandantNavigationTableViewCell.h"
#include "MZRMandantSelectionTableViewController.h"
#include "MZRMandantTableViewCell.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/BarButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>

namespace {

using platform::localizedString;
using platform::ui::IndexPath;

// Keeps the tenants it is told about in order of arrival, so a test can check both how often the
// delegate was called and with which tenant. The shared pointers are later compared by identity,
// not by content.
class RecordingDelegate : public MZRMandantSelectionTableViewControllerDelegate {
public:
    void didChageMandant(MZRMandantSelectionTableViewController&, const std::shared_ptr<MZRMandant>& mandant) override
    {
        told.push_back(mandant);
    }
    std::vector<std::shared_ptr<MZRMandant>> told;
};

// Only the id matters here; the other three arguments stay empty. The helpers and cases use a
// different id for each kind of list.
std::shared_ptr<MZRShopArticle> article(qint64 id) { return MZRShopArticle::createWithArticleId(id, {}, {}, {}); }

class MandantSelectionTest : public AccountScreenFixture {
protected:
    // The delegate is set before the push, so a call made while the screen appears would be
    // recorded too. Draining the events lets the list settle before a test taps or reads it.
    MZRMandantSelectionTableViewController* showList(bool footer = false)
    {
        auto* list = new MZRMandantSelectionTableViewController;
        list->setShowFooterText(footer);
        list->setDelegate(&delegate);
        m_navigation->pushViewController(list, false);
        testsupport::drainEvents();
        return list;
    }
    // The row must be on screen, as the tap goes to its actual cell. A failed ASSERT leaves only
    // this helper, so the calling test carries on after it.
    static void tapRow(MZRMandantSelectionTableViewController* list, qsizetype row)
    {
        platform::ui::TableViewCell* cell = list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << "row " << row << " is on screen";
        testsupport::tap(cell);
        testsupport::drainEvents();
    }
    // Per row: whether its item and its cell show the tick.
    static QList<bool> ticks(MZRMandantSelectionTableViewController* list)
    {
        QList<bool> result;
        // Layout has to be up to date before cells are looked up below, or a row could be compared
        // with a missing or outdated cell.
        list->tableView()->layoutIfNeeded();
        for (const auto& item : list->navigationDataSource()->navigationItemsInSection(0)) {
            auto* cell = qobject_cast<MZRMandantNavigationTableViewCell*>(
                list->tableView()->cellForRowAtIndexPath(item->indexPath()));
            // A row without a cell counts as not ticked, so a selected item whose cell is missing
            // fails the comparison below instead of being skipped.
            const bool cellTicked = cell && cell->cellAccessory() == MZRBaseTableViewCell::Checkmark;
            EXPECT_EQ(cellTicked, item->selected()) << "row " << item->indexPath().row();
            result << item->selected();
        }
        return result;
    }
    // On the real event loop: the spinner's frames would move a virtual clock on to
    // the requests' time-out.
    static bool switchEnded(MZRMandantSelectionTableViewController* list)
    {
        return testsupport::runUntil([list] { return !list->isSwitching(); });
    }
    // The storage or its container may not exist yet, which counts as not spinning. An existing
    // container counts only while it sits in a view, so one that was taken off again gives false.
    static bool spinning(MZRMandantSelectionTableViewController* list)
    {
        auto* storage = MZRViewControllerActivityIndicator::existingFor(*list);
        return storage && storage->activityIndicatorContainerView() && storage->activityIndicatorContainerView()->superview();
    }
    // Puts one entry in each of the five places that listCounts() reads, so a full set reads {1,
    // 1, 1, 1, 1}. Favourites are left alone.
    static void fillEveryList()
    {
        MZRArticleList::defaultShoppingCart().addArticle(article(1));
        MZRArticleList::defaultWishlist().addArticle(article(2));
        MZRArticleList::defaultArticleHistory().addArticle(article(3));
        MZRArticleList::defaultReadingSamplesHistory().addArticle(article(4));
        MZRArchivedUserSettings().setScanResults({article(5)});
    }
    // The order is cart, wish list, article history, reading samples, scan results; the expected
    // vectors in the tests rely on it.
    static std::vector<quint64> listCounts()
    {
        return {MZRArticleList::defaultShoppingCart().contentCount(), MZRArticleList::defaultWishlist().contentCount(),
                MZRArticleList::defaultArticleHistory().contentCount(),
                MZRArticleList::defaultReadingSamplesHistory().contentCount(),
                quint64(MZRArchivedUserSettings().scanResults().size())};
    }

    // googletest builds a new fixture for each test, so the record starts empty there, but it adds
    // up over the rounds of a loop within one test.
    RecordingDelegate delegate;
};

TEST_F(MandantSelectionTest, ListsEveryTenantByItsLogoWithTheCurrentOneTicked)
{
    auto* list = showList(true);
    EXPECT_EQ(list->title(), localizedString(QStringLiteral("account_mandant_title")));
    const auto items = list->navigationDataSource()->navigationItemsInSection(0);
    ASSERT_EQ(items.size(), 3);
    for (const auto& item : items) {
        EXPECT_EQ(item->type(), 6u);
        EXPECT_TRUE(item->title().isEmpty());
        EXPECT_FALSE(item->image().isNull()) << "the logo names the tenant";
    }
    EXPECT_EQ(ticks(list), (QList<bool>{true, false, false}));
    EXPECT_EQ(list->tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    EXPECT_EQ(list->navigationDataSource()->footerTexts().value(0), localizedString(QStringLiteral("account_mandant_footer_text")));
    EXPECT_EQ(list->mzr_navigationBarItems(), 0u);
    // If no height is given, value_or turns it into -1, which fails the comparison.
    EXPECT_DOUBLE_EQ(list->heightForHeaderInSection(*list->tableView(), 0).value_or(-1), 0.01);
}

// Anything the switch would delete asks first; cancelling leaves the list as it was
// and tells nobody. With nothing to lose the switch starts at once.
TEST_F(MandantSelectionTest, EachKindOfLocalDataAsksFirstAndCancellingChangesNothing)
{
    // The name goes into the failure messages, to tell which round of the loop went wrong; fill
    // creates the one kind of data under test.
    struct Case {
        const char* name;
        std::function<void()> fill;
    };
    const std::vector<Case> cases{
        {"one scan result", [] { MZRArchivedUserSettings().setScanResults({article(5)}); }},
        {"cart", [] { MZRArticleList::defaultShoppingCart().addArticle(article(1)); }},
        {"wish list", [] { MZRArticleList::defaultWishlist().addArticle(article(2)); }},
        {"article history", [] { MZRArticleList::defaultArticleHistory().addArticle(article(3)); }},
        {"reading samples", [] { MZRArticleList::defaultReadingSamplesHistory().addArticle(article(4)); }},
        {"favourites changed", [] { MZRFavorites().mzr_removeFavorite(std::make_shared<MZRFavorite>()); }},
    };
    for (const Case& c : cases) {
        // Everything is emptied before fill runs, so the warning can come only from this round's
        // data. Without it the article from the cart round would still be there in the wish list
        // round and hide a missing check.
        MZRArticleList::defaultShoppingCart().setListItems({});
        MZRArticleList::defaultWishlist().setListItems({});
        MZRArticleList::defaultArticleHistory().setListItems({});
        MZRArticleList::defaultReadingSamplesHistory().setListItems({});
        MZRArchivedUserSettings().setScanResults({});
        MZRFavorites().mzr_resetUserChangedFavoritesFlag();
        c.fill();
        auto* list = showList();
        tapRow(list, 1);
        ASSERT_TRUE(shown(list->alertController())) << c.name;
        EXPECT_EQ(list->alertController()->alertController()->title(), localizedString(QStringLiteral("mandant_switch_warning_title")))
            << c.name;
        EXPECT_FALSE(spinning(list)) << c.name;
        ASSERT_TRUE(tapAlertButton(list->alertController(), localizedString(QStringLiteral("generic_button_title_cancel"))))
            << c.name;
        // A cancelled tap must leave the tick on the first row. The delegate is shared by the
        // rounds, so its record has to be empty after each of them.
        EXPECT_EQ(ticks(list), (QList<bool>{true, false, false})) << c.name;
        EXPECT_TRUE(isCurrent(QStringLiteral("DE"))) << c.name;
        EXPECT_TRUE(delegate.told.empty()) << c.name;
        m_navigation->popViewController(false);
        testsupport::drainEvents();
    }
    // Checked once after the loop: none of the six cancelled rounds may have asked for the other
    // tenant's tree.
    EXPECT_TRUE(requestsTo("/rest/at/navigation/tree").empty());

    // The last round left the favourites flag set and had emptied the lists before that, so
    // clearing the flag leaves nothing to warn about.
    MZRFavorites().mzr_resetUserChangedFavoritesFlag();
    auto* list = showList();
    tapRow(list, 1);
    EXPECT_FALSE(shown(list->alertController())) << "nothing to lose, nothing to ask";
    EXPECT_TRUE(spinning(list));
    EXPECT_FALSE(list->view()->isUserInteractionEnabled()) << "no second switch while one runs";
    // Nor a way out while the old shop's lists wait to be cleared.
    platform::ui::BarButton* back = m_navigation->navigationBar()->backButton();
    ASSERT_FALSE(back->isHidden());
    platform::ui::View* screen = m_navigation->view();
    // The point is worked out once in the navigation view's coordinates and used for both taps,
    // during the switch and after it. The same spot must do nothing first and go back later.
    const QPointF onBack = back->convertPointToView(back->bounds().center(), screen);
    testsupport::tap(screen, onBack);
    testsupport::drainEvents();
    EXPECT_EQ(m_navigation->topViewController(), list);
    ASSERT_TRUE(switchEnded(list));
    EXPECT_FALSE(spinning(list));
    EXPECT_TRUE(list->view()->isUserInteractionEnabled());
    testsupport::tap(screen, onBack);
    testsupport::drainEvents();
    // The list is only compared by address here and not used again, so the check does not depend
    // on the popped controller still being alive.
    EXPECT_NE(m_navigation->topViewController(), list) << "back works again once the switch has ended";
    // The cancelled rounds recorded nothing, so exactly one entry means that this switch reported
    // once.
    ASSERT_EQ(delegate.told.size(), 1u);
    EXPECT_EQ(delegate.told[0], mandant(QStringLiteral("AT")));
    EXPECT_TRUE(isCurrent(QStringLiteral("AT")));
}

// The tick says which shop is current: it stays there while "Ländershop wechseln?" waits
// for an answer, and moves to the tapped shop once the switch is confirmed.
TEST_F(MandantSelectionTest, TheTickMovesOnlyOnceTheWarningIsConfirmed)
{
    // With data in the lists the tap leads to the question, which gives the test a moment to look
    // at the ticks before any answer.
    fillEveryList();
    auto* list = showList();
    tapRow(list, 1);
    ASSERT_TRUE(shown(list->alertController()));
    EXPECT_EQ(ticks(list), (QList<bool>{true, false, false})) << "the question is still open";
    // The table's own selection is separate from the tick; after the tap on row 1 it has to be
    // back on row 0 as well.
    EXPECT_EQ(list->tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));

    ASSERT_TRUE(tapAlertButton(list->alertController(),
                               localizedString(QStringLiteral("mandant_switch_warning_confirm_button_title"))));
    // Read before waiting for the end of the switch: the tick moves on confirmation, not on
    // completion.
    EXPECT_EQ(ticks(list), (QList<bool>{false, true, false})) << "confirmed: the chosen shop";
    ASSERT_TRUE(switchEnded(list));
    EXPECT_TRUE(isCurrent(QStringLiteral("AT")));
    EXPECT_EQ(ticks(list), (QList<bool>{false, true, false}));
}

TEST_F(MandantSelectionTest, TappingTheTickedTenantTellsTheDelegateAtOnce)
{
    MZRArticleList::defaultShoppingCart().addArticle(article(1)); // would ask before a switch
    auto* list = showList();
    tapRow(list, 0);
    ASSERT_EQ(delegate.told.size(), 1u);
    EXPECT_EQ(delegate.told[0], mandant(QStringLiteral("DE")));
    EXPECT_FALSE(shown(list->alertController()));
    EXPECT_FALSE(spinning(list));
    EXPECT_FALSE(list->isSwitching());
    testsupport::drainEvents();
    // The events are drained first, so a request that was merely queued would show up here.
    EXPECT_TRUE(backend.requests().empty());
}

// A switch that fails on the new tenant's tree or inspiration brings the previous tenant
// back: it is ticked again, the alert names it, and the user's data is all still there.
TEST_F(MandantSelectionTest, AFailedSwitchTicksThePreviousTenantAgainAndKeepsTheData)
{
    for (const char* path : {"/rest/at/navigation/tree", "/rest/at/inspiration"}) {
        // In the second round the lists still hold the first round's articles. Adding the same ids
        // again must not raise the counts, which is why {1, 1, 1, 1, 1} holds in both rounds.
        fillEveryList();
        // Drops the fault of the previous round, so that the tree request succeeds when the
        // inspiration request is the one to fail.
        backend.clearFaults();
        backend.addFault({.path = path, .count = -1, .status = 400});
        auto* list = showList();
        tapRow(list, 1);
        ASSERT_TRUE(tapAlertButton(list->alertController(),
                                   localizedString(QStringLiteral("mandant_switch_warning_confirm_button_title"))))
            << path;
        ASSERT_TRUE(switchEnded(list)) << path;
        ASSERT_TRUE(shown(list->alertController())) << path;
        // The placeholder in the title is filled with the tenant the app returns to, not the one
        // that was tapped. The backend did answer, with status 400, yet the offline texts are
        // expected.
        EXPECT_EQ(list->alertController()->alertController()->title(),
                  localizedString(QStringLiteral("offline_no_connection_title_mandant")).replace(QStringLiteral("%@"), QStringLiteral("mzr.de")))
            << path;
        EXPECT_EQ(list->alertController()->alertController()->message(),
                  localizedString(QStringLiteral("offline_no_connection_message")));
        EXPECT_TRUE(isCurrent(QStringLiteral("DE"))) << path;
        EXPECT_EQ(ticks(list), (QList<bool>{true, false, false})) << path;
        EXPECT_EQ(list->navigationDataSource()->navigationItemsInSection(0).size(), 3);
        EXPECT_EQ(listCounts(), (std::vector<quint64>{1, 1, 1, 1, 1})) << path;
        EXPECT_TRUE(delegate.told.empty()) << path;
        ASSERT_TRUE(tapAlertButton(list->alertController(), localizedString(QStringLiteral("generic_button_title_ok"))));
        m_navigation->popViewController(false);
        testsupport::drainEvents();
    }

    // The same switch once the backend answers: the data goes, the delegate hears.
    backend.clearFaults();
    // The failed rounds kept the user's data, so this tap still brings up the warning and needs
    // the confirm button.
    auto* list = showList();
    tapRow(list, 1);
    ASSERT_TRUE(tapAlertButton(list->alertController(),
                               localizedString(QStringLiteral("mandant_switch_warning_confirm_button_title"))));
    ASSERT_TRUE(switchEnded(list));
    ASSERT_EQ(delegate.told.size(), 1u);
    EXPECT_TRUE(isCurrent(QStringLiteral("AT")));
    EXPECT_EQ(listCounts(), (std::vector<quint64>{0, 0, 0, 0, 0}));
    // Stops the test here if there is no root category, as the next line dereferences it.
    ASSERT_TRUE(MZRShopCategory::rootCategory());
    EXPECT_EQ(MZRShopCategory::rootCategory()->name(), QStringLiteral("Shop (AT)"));
}

TEST_F(MandantSelectionTest, TheTenantCellShowsATenantOrACentredText)
{
    MZRMandantTableViewCell cell;
    cell.prepareWithObject(QVariant::fromValue(mandant(QStringLiteral("AT"))));
    EXPECT_EQ(cell.textLabel()->text(), mandant(QStringLiteral("AT"))->text());
    EXPECT_FALSE(cell.imageView()->image().isNull());
    EXPECT_EQ(cell.cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);
    // A number is neither a tenant nor a text, so the cell must keep what the previous call put
    // there.
    cell.prepareWithObject(QVariant(42));
    EXPECT_EQ(cell.textLabel()->text(), mandant(QStringLiteral("AT"))->text()) << "other objects change nothing";

    cell.prepareForReuse();
    EXPECT_EQ(cell.cellAccessory(), MZRBaseTableViewCell::None);
    EXPECT_TRUE(cell.imageView()->image().isNull());
    cell.prepareWithObject(QVariant(QStringLiteral("Other countries")));
    EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("Other countries"));
    EXPECT_EQ(cell.textLabel()->textAlignment(), platform::ui::Label::TextAlignment::Center);
    // The centring must not survive reuse, or a tenant shown next in the same cell would be
    // centred too.
    cell.prepareForReuse();
    EXPECT_EQ(cell.textLabel()->textAlignment(), platform::ui::Label::TextAlignment::Left);
}

} // namespace
