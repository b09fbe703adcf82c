/*
 * Runs the bookseller's start menu on phone and tablet against a local test backend and judges it
 * by the requests recorded there and by the rows and books on screen. A shared fixture logs a
 * bookseller in over a store of its own, then puts the tab's root screen into a navigation stack,
 * a tab bar and a window. The phone tests tap table rows that push lists and edit pages. The
 * tablet tests switch segments over one list, whose expected ids they fetch beforehand straight
 * from the backend service. Answers arrive through the event loop, so a test waits for a condition
 * before it checks, and clears the recorded requests before it counts its own.
 */
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "MZRAttributedTextLabel.h"
#include "MZRBackendService.h"
#include "MZRBooksellerCollectionViewDataSource_iPad.h"
#include "MZRBooksellerEditBookViewController.h"
#include "MZRBooksellerMenuCollectionViewController.h"
#include "MZRBooksellerMenuCollectionViewController_iPad.h"
#include "MZRBooksellerMenuGreetingHeaderView.h"
#include "MZRBooksellerMenuHeaderTableViewController_iPad.h"
#include "MZRBooksellerMenuTableViewController.h"
#include "MZRBooksellerMenuViewController.h"
#include "MZRBooksellerMenuViewController_iPad.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRMandant.h"
#include "MZRModelEnvironment.h"
#include "MZRNavigationController.h"
#include "MZRSegmentedControlNavigationTableCellItem.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "foundation/Device.h"
#include "ui/ActivityIndicatorView.h"
#include "MZRLoadMoreFooterView.h"
#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "web/URLRequest.h"

#include <QUrlQuery>

#include <unistd.h>

namespace {

using platform::Device;
using platform::ui::IndexPath;
using servicetest::ServiceTest;

// These paths serve both to pick recorded requests and to aim faults at one kind of answer.
const std::string kProfilePath = "/rest/community/profile";
const std::string kCopiesPath = "/rest/community/copies";
const std::string kReviewsPath = "/rest/community/reviews";
// Has to equal the name that the backend's profile answer holds for booksellerUser().
const QString kName = QStringLiteral("Bea Buchfink");

// Adds one entry per request in the order given, so a comparison with a list checks the number and
// the order of the requests as well as their filters.
QStringList filtersAsked(const std::vector<samplebackend::RecordedRequest>& requests)
{
    QStringList filters;
    for (const auto& request : requests)
        filters << servicetest::queryOf(request).value(QStringLiteral("filter"));
    return filters;
}

// Keeps the order of the list, so two results are equal only if the books stand in the same order.
// Each variant has to hold a shared pointer to an article: for another type value() gives a null
// pointer, which is dereferenced here.
QList<qint64> idsOf(const QVariantList& items)
{
    QList<qint64> ids;
    for (const QVariant& item : items)
        ids << item.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong();
    return ids;
}

// Holds what phone and tablet share: the login, the store and the window. The navigation and tab
// bar pointers are null until showTab() runs, so reappear() and editPage() may be called only
// after it.
class BooksellerMenuTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // Chromium refuses to start as root with its sandbox on, so the missing flag is reported
        // here by a clear message instead of a failing web view later.
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        // Gives the test a data controller of its own and keeps the former default for TearDown.
        // The swap and the stack's setup come before the base class sets up, so that what starts
        // there already finds the new store.
        previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        ServiceTest::SetUp();
        // Picks the mandant before the login. If none answers to DE, the one set before stays.
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(QStringLiteral("DE")))
                MZRMandant::setApplicationMandant(mandant);
        // A fatal failure in SetUp makes the test framework skip the test's body, so the tests can
        // rely on being logged in.
        ASSERT_TRUE(login(booksellerUser()));
    }
    void TearDown() override
    {
        // The screens go first, while the backend and the store they use still stand, and the
        // drained events let pending work of theirs run out. The old store comes back last, after
        // the base class is done with the current one.
        window.reset();
        testsupport::drainEvents();
        // The idiom is global, so the tablet fixture's setting would otherwise leak into the next
        // test.
        Device::setIdiom(Device::Idiom::Phone);
        ServiceTest::TearDown();
        MZRCoreDataController::setDefaultController(previousStore);
    }

    // The tab's root screen in a tab bar, in a window of the device's size.
    template <typename Tab> Tab* showTab()
    {
        // Returns at once with the screen laid out but its fetches unanswered. Callers wait for
        // the rows or books they need.
        auto* tab = new Tab;
        navigation = new MZRNavigationController(tab);
        tabBar = new platform::ui::TabBarController;
        // The second, empty controller is there only to give reappear() another tab to switch to.
        tabBar->setViewControllers({navigation, new platform::ui::ViewController});
        // The size follows the idiom at this moment, so a tablet test has to set the idiom before
        // it calls this.
        window = std::make_unique<platform::ui::Window>(Device::idiom() == Device::Idiom::Pad ? QRectF(0, 0, 1024, 768)
                                                                                              : QRectF(0, 0, 375, 667));
        window->setRootViewController(tabBar);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return tab;
    }
    // Hides the tab's stack and shows it again, as a switch to another tab and back does.
    void reappear()
    {
        // The two switches run without the event loop between them. A fetch started by the new
        // appearance is still open on return, and the test has to wait for it.
        tabBar->setSelectedIndex(1);
        tabBar->setSelectedIndex(0);
        window->layoutIfNeeded();
    }
    // Gives null if another screen is on top, so asserting the result also checks that the edit
    // page was opened.
    MZRBooksellerEditBookViewController* editPage() const
    {
        return qobject_cast<MZRBooksellerEditBookViewController*>(navigation->topViewController());
    }

    // Constructed with the fixture and thus in place before SetUp and before the first screen is
    // built.
    InstalledTheme theme;
    std::shared_ptr<MZRCoreDataController> previousStore;
    MZRNavigationController* navigation = nullptr;
    platform::ui::TabBarController* tabBar = nullptr;
    std::unique_ptr<platform::ui::Window> window;
};

// --- The phone's menu ------------------------------------------------------------------

class BooksellerPhoneMenuTest : public BooksellerMenuTest {
protected:
    // Waits for the rows, which appear only once the name has been fetched. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    MZRBooksellerMenuTableViewController* showMenu()
    {
        auto* menu = showTab<MZRBooksellerMenuViewController>()->menuTableViewController();
        EXPECT_TRUE(runUntil([menu] { return menu->navigationDataSource()->hasNavigationItems(); }));
        return menu;
    }
    // Calls the table's selection method directly with the row's own index path. An unknown
    // identifier selects nothing, and the caller notices by the screen that did not open.
    void tap(MZRBooksellerMenuTableViewController* menu, const QString& identifier)
    {
        for (const auto& item : menu->navigationDataSource()->navigationItems())
            if (item->identifier() == identifier)
                menu->didSelectRowAtIndexPath(*menu->tableView(), item->indexPath());
    }
};

// Checks identifiers, titles and order against the localized strings, so the test holds in
// whatever language the strings are loaded.
TEST_F(BooksellerPhoneMenuTest, GreetsTheBooksellerByNameOverTheirLists)
{
    MZRBooksellerMenuTableViewController* menu = showMenu();
    MZRNavigationTableViewDataSource* rows = menu->navigationDataSource();
    platform::ui::TableView& table = *menu->tableView();

    EXPECT_EQ(menu->booksellerName(), kName);
    // Joins identifier and title to one text per row, so a single list comparison covers both and
    // the order of the rows.
    const auto titlesIn = [rows](qsizetype section) {
        QStringList identifiers;
        for (const auto& item : rows->navigationItemsInSection(section))
            identifiers << item->identifier() + QLatin1Char(':') + item->title();
        return identifiers;
    };
    EXPECT_EQ(titlesIn(0), QStringList{kMZRBooksellerNextBookToEditIdentifier + QLatin1Char(':')
                                       + platform::localizedString(QStringLiteral("bookseller_menu_edit_option_next_title"))});
    EXPECT_EQ(titlesIn(1),
              (QStringList{kMZRBooksellerReadingCopyIdentifier + QLatin1Char(':')
                               + platform::localizedString(QStringLiteral("bookseller_menu_edit_option_reading_copies")),
                           kMZRBooksellerReviewedBooksIdentifier + QLatin1Char(':')
                               + platform::localizedString(QStringLiteral("bookseller_menu_edit_option_reviewed_books")),
                           kMZRBooksellerReviewLaterIdentifier + QLatin1Char(':')
                               + platform::localizedString(QStringLiteral("bookseller_menu_edit_option_review_later"))}));
    EXPECT_EQ(rows->titleForHeaderInSection(table, 1),
              platform::localizedString(QStringLiteral("bookseller_menu_section_last_activities")));
    EXPECT_EQ(rows->titleForFooterInSection(table, 1), platform::localizedString(QStringLiteral("bookseller_menu_support_note")));

    // The name in the greeting's title and in its message, in a header twice as high.
    auto* header = qobject_cast<MZRBooksellerMenuGreetingHeaderView*>(menu->viewForHeaderInSection(table, 0));
    // The header was made by a direct call and not handed to the table, so the test owns it and
    // deletes it after the checks.
    ASSERT_TRUE(header);
    const QString greeting = header->textLabel()->attributedText().string();
    EXPECT_EQ(greeting.count(kName), 2) << qPrintable(greeting);
    // The heights come back as optional values. 88 is twice the 44 of the plain header below.
    EXPECT_EQ(*menu->heightForHeaderInSection(table, 0), 88.0);
    EXPECT_EQ(*menu->heightForHeaderInSection(table, 1), 44.0);
    delete header;

    // The name is fetched once for the menu's life.
    reappear();
    // Gives a second fetch the chance to go out before the count is read. The 1 covers the whole
    // test, first appearance included.
    testsupport::drainEvents();
    EXPECT_EQ(requestsTo(kProfilePath).size(), 1u);
}

// Without a name the menu has no rows at all, and the next appearance is what asks again.
TEST_F(BooksellerPhoneMenuTest, AFailedNameFetchLeavesNoRowsAndIsAskedAgain)
{
    // The failure has to outlast repeats of the request, hence the count of -1. It is lifted by
    // clearFaults() below.
    backend.addFault({.path = kProfilePath, .count = -1, .status = 500});
    // Has to exist before the screen is shown, or the failure's line could be written before
    // anyone listens.
    servicetest::LogCapture log;
    auto* menu = showTab<MZRBooksellerMenuViewController>()->menuTableViewController();
    // The recorded request only shows that it was sent. settle() then leaves time for the failed
    // answer to be handled, without which the missing rows would prove nothing.
    ASSERT_TRUE(runUntil([this] { return !requestsTo(kProfilePath).empty(); }));
    settle();
    EXPECT_FALSE(menu->navigationDataSource()->hasNavigationItems());
    ASSERT_EQ(log.linesWith(QStringLiteral("could not fetch bookseller name")).size(), 1);
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("buchhandel"))) << "the login name stays out of the log: " << qPrintable(line);

    // Lifted before the screen appears again, since that appearance sends the new request.
    backend.clearFaults();
    reappear();
    EXPECT_TRUE(runUntil([menu] { return menu->navigationDataSource()->hasNavigationItems(); }));
}

// Walks the three list rows in turn and opens the first book of each, then takes the row that
// leads straight to an edit page.
TEST_F(BooksellerPhoneMenuTest, EachRowOpensItsListAndEveryBookItsEditPage)
{
    MZRBooksellerMenuTableViewController* menu = showMenu();
    struct Case {
        QString row;
        std::string path;
        QString filter;
    };
    // The order has to be that of the rows in section 1, because the index of a case also finds
    // the title its list should carry. The reading copies are asked without a filter; the two
    // review lists share a path and differ by filter 0 and 1.
    const QList<Case> cases{
        {kMZRBooksellerReadingCopyIdentifier, kCopiesPath, {}},
        {kMZRBooksellerReviewedBooksIdentifier, kReviewsPath, QStringLiteral("0")},
        {kMZRBooksellerReviewLaterIdentifier, kReviewsPath, QStringLiteral("1")},
    };
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case& c = cases.at(index);
        SCOPED_TRACE(qPrintable(c.row));
        // The second and third case use the same path. Without clearing, the third would count 2
        // requests instead of 1.
        backend.clearRequests();
        tap(menu, c.row);
        // The cast gives null if the tap opened nothing or another screen, and the assertion then
        // ends the test before the list is used.
        auto* list = qobject_cast<MZRBooksellerMenuCollectionViewController*>(navigation->topViewController());
        ASSERT_TRUE(list);
        window->layoutIfNeeded();
        ASSERT_TRUE(runUntil([list] { return !list->listDataSource()->displayData().isEmpty(); }));
        EXPECT_EQ(list->title(), menu->navigationDataSource()->navigationItemsInSection(1).at(index)->title());
        ASSERT_EQ(requestsTo(c.path).size(), 1u);
        EXPECT_EQ(servicetest::queryOf(requestsTo(c.path).at(0)).value(QStringLiteral("filter")), c.filter);
        EXPECT_EQ(list->articleCollectionViewController()->layoutMode(), 1u) << "one book per row";

        // A book opens its edit page, not the article page.
        const auto book = list->listDataSource()->displayData().at(0).value<std::shared_ptr<MZRShopArticle>>();
        // Stands in for a tap on the first book by calling the list's delegate method with that
        // book and its position.
        list->didSelectArticleAtIndexPath(*list->articleCollectionViewController(), QVariant::fromValue(book),
                                          IndexPath::forItem(0, 0));
        ASSERT_TRUE(editPage());
        // The edit page is a web page and learns its book only from this parameter in the address.
        EXPECT_EQ(QUrlQuery(editPage()->vuviTemplateURLRequest()->url()).queryItemValue(QStringLiteral("kflArticleId")),
                  book->artikelId().toString());
        // Popped without animation, so the menu is on top again at once for the next round.
        navigation->popToRootViewController(false);
    }

    // The next book: the page without an article, the web site picks it.
    tap(menu, kMZRBooksellerNextBookToEditIdentifier);
    ASSERT_TRUE(editPage());
    EXPECT_FALSE(editPage()->article());
    // Asks for the parameter's presence, since its value would read as empty both when it is
    // absent and when it is sent empty.
    EXPECT_FALSE(QUrlQuery(editPage()->vuviTemplateURLRequest()->url()).hasQueryItem(QStringLiteral("kflArticleId")));
    navigation->popToRootViewController(false);
}

// --- The tablet's page -------------------------------------------------------------------

class BooksellerTabletMenuTest : public BooksellerMenuTest {
protected:
    // The idiom changes only after the common setup and before showPage(), whose window and
    // screens depend on it. The base class sets it back to the phone.
    void SetUp() override
    {
        BooksellerMenuTest::SetUp();
        Device::setIdiom(Device::Idiom::Pad);
    }
    // Does not wait, unlike the phone's showMenu(), because one test holds back the first answer
    // and needs the page while it is still loading.
    MZRBooksellerMenuCollectionViewController_iPad* showPage()
    {
        auto* tab = showTab<MZRBooksellerMenuViewController_iPad>();
        return tab->page();
    }
    // Asks for both conditions, since the ids of the former list may still be shown while the next
    // one loads.
    static bool listShown(MZRBooksellerMenuCollectionViewController_iPad* page, const QList<qint64>& ids)
    {
        return !page->pageDataSource()->isLoadingMore() && idsOf(page->pageDataSource()->displayData()) == ids;
    }
    // Fetches a list without any screen to learn the ids the page should show. The error is
    // ignored, so a caller that needs books has to check for an empty list. The request is
    // recorded like any other, which is why callers that count clear the requests afterwards.
    static QList<qint64> listOf(const std::function<void(MZRShopArticlesCompletion)>& request, ServiceTest& test)
    {
        QList<qint64> ids;
        bool done = false;
        request([&](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error&) {
            for (const auto& article : articles)
                ids << article->artikelId().toLongLong();
            done = true;
        });
        (void)test;
        testsupport::runUntil([&done] { return done; }, 20000);
        return ids;
    }
    // Sets the index first and then runs the change block by hand, so the block finds the item
    // already switched. A failed assertion leaves only this helper, so tests wait for the
    // segmented item before they call it.
    void selectSegment(MZRBooksellerMenuCollectionViewController_iPad* page, qint64 segment)
    {
        const auto& item = page->headerTableViewController()->segmentedTableItem();
        ASSERT_TRUE(item);
        item->setSelectedSegementIndex(segment);
        item->segmentedChangedBlock()(segment);
    }
};

// Segment 0 stands for the reading copies, 1 for reviews with state 0 and 2 for reviews with state
// 1.
TEST_F(BooksellerTabletMenuTest, TheSegmentsSwitchTheListAndEachAppearanceReloadsIt)
{
    const QList<qint64> copies = listOf([](auto done) { MZRBackendService::readingCopysOfBooksellerCompletion(done); }, *this);
    const QList<qint64> reviewed = listOf([](auto done) { MZRBackendService::reviewsOfBooksellerWithState(0, done); }, *this);
    const QList<qint64> later = listOf([](auto done) { MZRBackendService::reviewsOfBooksellerWithState(1, done); }, *this);
    ASSERT_FALSE(copies.isEmpty());
    // If both review lists held the same books, the wait after the second switch could not tell
    // them apart.
    ASSERT_NE(reviewed, later);
    backend.clearRequests();

    MZRBooksellerMenuCollectionViewController_iPad* page = showPage();
    // The list and the segmented row are awaited together, as either may come first and the next
    // step needs the row.
    ASSERT_TRUE(runUntil([&] { return listShown(page, copies) && page->headerTableViewController()->segmentedTableItem(); }));
    EXPECT_EQ(requestsTo(kCopiesPath).size(), 1u) << "the first appearance shows the reading copies";

    selectSegment(page, 1);
    ASSERT_TRUE(runUntil([&] { return listShown(page, reviewed); }));
    selectSegment(page, 2);
    ASSERT_TRUE(runUntil([&] { return listShown(page, later); }));
    // One request per switch: segment 1 sent filter 0 and segment 2 sent filter 1, with no repeats
    // between them.
    EXPECT_EQ(filtersAsked(requestsTo(kReviewsPath)), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));

    backend.clearRequests();
    reappear();
    // The same ids were on screen before the switch of tabs, so this wait depends on the loading
    // flag. The request counted next is what proves the reload.
    ASSERT_TRUE(runUntil([&] { return listShown(page, later); }));
    EXPECT_EQ(filtersAsked(requestsTo(kReviewsPath)), QStringList{QStringLiteral("1")}) << "the selected list again";
    EXPECT_TRUE(requestsTo(kCopiesPath).empty());
    EXPECT_EQ(requestsTo(kProfilePath).size(), 0u) << "the name is known";
}

// Two answers arrive in the reverse order of their requests. The list has to follow the segment
// chosen last, not the answer that came last.
TEST_F(BooksellerTabletMenuTest, AnAnswerOfAnEarlierSegmentIsNeverShown)
{
    const QList<qint64> reviewed = listOf([](auto done) { MZRBackendService::reviewsOfBooksellerWithState(0, done); }, *this);
    backend.clearRequests();
    // The reading copies answer late, after the bookseller moved on to their reviews: the
    // server holds them until the test lets them go.
    backend.addFault({.path = kCopiesPath, .hold = true});

    MZRBooksellerMenuCollectionViewController_iPad* page = showPage();
    // Waits until the request has reached the server. Switching earlier could leave nothing to
    // hold, and the late answer would not be tested.
    ASSERT_TRUE(runUntil([&] {
        return page->headerTableViewController()->segmentedTableItem() != nullptr && backend.openRequestsTo(kCopiesPath) == 1;
    }));
    ASSERT_TRUE(page->pageDataSource()->isLoadingMore()) << "the reading copies are held";
    selectSegment(page, 1);
    // The reviews have to show while the copies are still held, so one open request must not block
    // the next.
    ASSERT_TRUE(runUntil([&] { return idsOf(page->pageDataSource()->displayData()) == reviewed; }));
    // The late answer arrives and is dropped.
    backend.releaseHeldRequests();
    // No open request means the server has answered. Settling and draining then let the page take
    // in that answer, so the checks below look at the state after it and not before.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kCopiesPath) == 0; }));
    settle();
    testsupport::drainEvents();
    // A count of 1 shows that the held request itself was answered and not replaced by a repeat.
    ASSERT_EQ(requestsTo(kCopiesPath).size(), 1u) << "the reading copies were answered";
    EXPECT_EQ(idsOf(page->pageDataSource()->displayData()), reviewed);
    // The view is checked besides its data, as a stray reload could leave the two with different
    // counts.
    EXPECT_EQ(page->articleCollectionViewController()->collectionView()->numberOfItemsInSection(0), reviewed.size());
}

TEST_F(BooksellerTabletMenuTest, TheMenuHeadsTheListAndTheSupportNoteStaysAtTheBottom)
{
    MZRBooksellerMenuCollectionViewController_iPad* page = showPage();
    MZRBooksellerMenuHeaderTableViewController_iPad* header = page->headerTableViewController();
    // The header's height and the first book are both used below, so the menu rows and the list
    // have to be complete.
    ASSERT_TRUE(runUntil([&] {
        return header->segmentedTableItem() && !page->pageDataSource()->displayData().isEmpty()
               && !page->pageDataSource()->isLoadingMore();
    }));
    window->layoutIfNeeded();
    platform::ui::TableView* table = header->tableView();

    // Greeting with the next book, then the segmented row; no note under it.
    MZRNavigationTableViewDataSource* rows = header->navigationDataSource();
    ASSERT_EQ(rows->navigationItemsInSection(0).size(), 1);
    EXPECT_EQ(rows->navigationItemsInSection(0).at(0)->identifier(), kMZRBooksellerNextBookToEditIdentifier);
    ASSERT_EQ(rows->navigationItemsInSection(1).size(), 1);
    EXPECT_EQ(rows->navigationItemsInSection(1).at(0)->type(), 9u);
    EXPECT_EQ(header->segmentedTableItem()->segmentTitles().size(), 3);
    // The phone shows this note as the section's footer. Here it is a bar of its own at the foot
    // of the page and must not appear twice.
    EXPECT_TRUE(rows->titleForFooterInSection(*table, 1).isEmpty());

    // The menu's table sits in the list's first header, as high as its rows, and does not scroll.
    platform::ui::CollectionView* collection = page->articleCollectionViewController()->collectionView();
    platform::ui::View* host = collection->supplementaryViewForElementKind(platform::ui::CollectionView::elementKindSectionHeader,
                                                                           IndexPath::forItem(0, 0));
    ASSERT_TRUE(host);
    EXPECT_EQ(table->superview(), host);
    // 88 is the greeting's height in the phone's test, so a greater height shows that the rows
    // below it are counted too.
    EXPECT_GT(table->contentSize().height(), 88.0);
    // The table does not scroll, so a lower header would cut off its last rows and a higher one
    // would leave a gap.
    EXPECT_DOUBLE_EQ(host->frame().height(), table->contentSize().height());
    EXPECT_FALSE(table->isScrollEnabled());
    // The list scrolls, not the menu inside it, so the menu must not compete for the gesture that
    // scrolls to the top.
    EXPECT_FALSE(table->scrollsToTop());

    // The note: 44 high, 20 in, right above the tab bar.
    platform::ui::View* footer = page->pageFooterView();
    ASSERT_TRUE(footer);
    // The bar and the page lie in different views, so the bar's top is converted to the page's
    // coordinates before the two are compared.
    const double barTop = tabBar->tabBar()->convertPointToView(QPointF(), page->view()).y();
    EXPECT_DOUBLE_EQ(footer->frame().height(), 44.0);
    // The note ends at the bar or at the page's end, whichever is higher. With a page 768 high and
    // a bar that begins at 719, the note would reach from 675 to 719.
    EXPECT_DOUBLE_EQ(footer->frame().bottom(), std::min(page->view()->bounds().height(), barTop));
    ASSERT_EQ(footer->subviews().size(), 1);
    auto* note = qobject_cast<platform::ui::Label*>(footer->subviews().at(0));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), platform::localizedString(QStringLiteral("bookseller_menu_support_note")));
    EXPECT_DOUBLE_EQ(note->frame().left(), 20.0);

    // A book and the next-book row open the edit page on the tab's stack.
    const auto book = page->pageDataSource()->displayData().at(0).value<std::shared_ptr<MZRShopArticle>>();
    page->didSelectArticleAtIndexPath(*page->articleCollectionViewController(), QVariant::fromValue(book),
                                      IndexPath::forItem(0, 0));
    ASSERT_TRUE(editPage());
    // Compares pointers: the edit page has to get the very article from the list, not another
    // object with the same id.
    EXPECT_EQ(editPage()->article(), book);
    navigation->popToRootViewController(false);
    header->didSelectRowAtIndexPath(*table, rows->navigationItemsInSection(0).at(0)->indexPath());
    ASSERT_TRUE(editPage());
    EXPECT_FALSE(editPage()->article());
    navigation->popToRootViewController(false);
}

// The support note's bar stands over the foot of the list: scrolled to its end, the last
// book ends above the bar, on a page too low to hold the whole list.
TEST_F(BooksellerTabletMenuTest, TheLastBookScrollsUpAboveTheSupportNote)
{
    // Supplies the ids to wait for and, by their number, the index of the last book.
    const QList<qint64> reviewed = listOf([](auto done) { MZRBackendService::reviewsOfBooksellerWithState(0, done); }, *this);
    MZRBooksellerMenuCollectionViewController_iPad* page = showPage();
    ASSERT_TRUE(runUntil([&] { return page->headerTableViewController()->segmentedTableItem() != nullptr; }));
    selectSegment(page, 1);
    ASSERT_TRUE(runUntil([&] { return listShown(page, reviewed); }));
    // Made lower only after the list is shown, so the insets also have to hold after a change of
    // size.
    window->setFrame(QRectF(0, 0, 1024, 560));
    window->layoutIfNeeded();
    settle();

    platform::ui::CollectionView* collection = page->articleCollectionViewController()->collectionView();
    // The furthest the list can scroll. With content 900 high, a bottom inset of 44 and 500
    // visible, the offset ends at 444.
    const double end = collection->contentSize().height() + collection->contentInset().bottom() - collection->bounds().height();
    // If everything fitted without scrolling, the last book would stand above the note by itself
    // and the test would show nothing.
    ASSERT_GT(end, 0) << "the list is longer than the page";
    collection->setContentOffset(QPointF(0, end));
    window->layoutIfNeeded();
    const IndexPath last = IndexPath::forItem(reviewed.size() - 1, 0);
    platform::ui::View* cell = collection->cellForItemAtIndexPath(last);
    // A collection view gives null for a cell that is not on screen, so the layout after the
    // scroll has to come first.
    ASSERT_TRUE(cell);
    const double bottom = cell->convertPointToView(QPointF(0, cell->bounds().height()), page->view()).y();
    const double noteTop = page->pageFooterView()->frame().top();
    EXPECT_LE(bottom, noteTop);
    // How far the list reaches below the note's top. The bounds move with the scroll offset, so
    // their bottom is the list's visible lower edge. If that lies at 560 and the note begins at
    // 467, then 93 are covered and the indicator's inset has to be at least that.
    const double covered
        = collection->convertPointToView(QPointF(0, collection->bounds().bottom()), page->view()).y() - noteTop;
    EXPECT_GE(collection->scrollIndicatorInsets().bottom(), covered) << "the indicator stops above the bar too";
}

} // namespace
