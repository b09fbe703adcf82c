/*
 * Exercises the inspiration menus and the article lists they lead to, on phone and tablet, against
 * the sample backend. The fixture loads the category tree once per test, and the tests look
 * categories up in it or make their own for ids outside it. Screens go through show(), which sets
 * a navigation stack in a window sized by the current idiom, so the idiom must be chosen first. On
 * the phone a menu pushes a new list; on the tablet a side panel holds the menu, and a tap swaps
 * the category within the list already shown. Tests read results from the data sources, from the
 * stack and from the queries the backend has seen.
 */
#include "ArticleListFixture.h"

#include "MZRBaseInspirationCategoriesTableViewController.h"
#include "MZRBaseTableViewCell.h"
#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBestsellerCategoryCollectionViewDataSource.h"
#include "MZRBestsellerCategoryDetailViewController.h"
#include "MZRBestsellerCategoryDetailViewController_iPad.h"
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRCurrentRecommendationsCategoryDetailViewController_iPad.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRInspirationDetailPagesDataSource.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRNavigationBarItems.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRSideMenuTitleTableHeader.h"
#include "MZRStoreLocatorRegionTableHeaderView.h"
#include "MZRTableCellHeaderCollectionViewCell.h"
#include "MZRWebService.h"
#include "MZRWebShopCategoryAndSubcategoriesCollectionViewController.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <QUrlQuery>

namespace {

using articlelists::kArticlesPath;
using platform::Device;
using platform::localizedString;
using platform::ui::CollectionView;
using platform::ui::IndexPath;
using platform::ui::NavigationController;

// Finds categories of the tree that SetUp has loaded, so it is of use only after SetUp.
std::shared_ptr<MZRShopCategory> category(const QString& id)
{
    return MZRShopCategory::findCategoryWithID(id);
}

// A menu with rows given by the test.
class FixedMenu : public MZRBaseInspirationCategoriesTableViewController {
public:
    // One entry for each section, itself a list of categories wrapped in a QVariant.
    QVariantList sections;
    // Left unset, the data source gets no title list at all, which is a different case from a list
    // with empty titles.
    std::optional<QStringList> titles;
    void reloadData() override
    {
        // Rows and titles go in before the base class reloads, because that reload is what brings
        // them into the table.
        nestedDataSource()->setDisplayData(sections);
        if (titles)
            nestedDataSource()->setTitlesForSections(*titles);
        MZRBaseInspirationCategoriesTableViewController::reloadData();
    }
};

class InspirationCategoryListsTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        ArticleListTest::SetUp();
        // Registered defaults answer for settings that nobody has stored, so the tests start from
        // known values.
        MZRUserSettings::registerDefaultSettings(platform::UserDefaults::standardUserDefaults(), {});
        bool done = false;
        MZRWebService::categoryTreeWithStartId({}, 3, [&done](const QJsonValue& tree, const platform::Error&) {
            MZRShopCategory::createShopCategoriesWithDictionary(tree);
            done = true;
        });
        // The lambda writes to a local variable, so SetUp waits here; the tests also need the
        // finished tree.
        ASSERT_TRUE(runUntil([&done] { return done; }));
        // Drops the tree request, so the tests see just the traffic they cause.
        backend.clearRequests();
    }
    // The stack is emptied and the window closed first. Objects given to deleteLater stay until
    // their event is delivered, so that is done by hand before the base fixture takes the backend
    // down.
    void TearDown() override
    {
        if (navigation)
            navigation->popToRootViewController(false);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ArticleListTest::TearDown();
    }

    // The old window is destroyed by the assignment, after the new one has been made. A test that
    // wants it gone earlier resets it itself.
    void show(platform::ui::ViewController* screen)
    {
        navigation = new NavigationController(screen);
        window = std::make_unique<platform::ui::Window>(Device::isPad() ? QRectF(0, 0, 1024, 768) : QRectF(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Compares the parsed parameter as a whole, so asking for 8011 doesn't pick up another id that
    // merely begins the same way. The raw queries are returned so that a test can look for further
    // parameters.
    std::vector<std::string> articleQueries(const QString& categoryId) const
    {
        std::vector<std::string> queries;
        for (const auto& request : backend.requestsTo(kArticlesPath))
            if (QUrlQuery(QString::fromStdString(request.query)).queryItemValue("bereich") == categoryId)
                queries.push_back(request.query);
        return queries;
    }
    // Expects categories in every row; another type would come out as a null pointer and be
    // dereferenced.
    static QStringList names(const QVariantList& rows)
    {
        QStringList result;
        for (const QVariant& row : rows)
            result << row.value<std::shared_ptr<MZRShopCategory>>()->name();
        return result;
    }
    // An idle source is no proof of a load, so rows are required too. A list that stays empty
    // would therefore never settle; use it for lists with articles.
    bool listSettled(MZRShopCategoryCollectionViewDataSource& data)
    {
        return runUntil([&] { return !data.displayData().isEmpty() && !data.isLoadingMore(); });
    }
    // Asks the data source for the view directly, so the answer also exists when the list shows no
    // header or footer; isHidden() then tells whether it would be seen.
    platform::ui::CollectionReusableView* supplementary(MZRBestsellerCategoryDetailViewController& list, const QString& kind)
    {
        CollectionView* collection = list.articleCollectionViewController()->collectionView();
        return list.bestsellerDataSource()->viewForSupplementaryElementOfKind(*collection, kind, IndexPath::forItem(0, 0));
    }
    // A bar item without a button counts as not selected. The state is that of the last update, so
    // after storing a favourite a test refreshes the items first.
    bool heartSelected(platform::ui::ViewController& screen)
    {
        auto* heart = qobject_cast<platform::ui::Button*>(favBarButtonItem(screen)->customView());
        return heart && heart->isSelected();
    }
    // Stores another root id for the bestseller lists, after which the menu has no rows. The key's
    // odd spelling has to stay, as it must equal the one that is read. Call it before the screens
    // are made.
    static void forgetBestsellerLists()
    {
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("kMZRBestsellerRootCategoryPeverencesKey"),
                                                                 QStringLiteral("77777"));
    }

    // Becomes null by itself when the controller is destroyed, so TearDown can ask it even if the
    // test has already closed the window.
    QPointer<NavigationController> navigation;
    std::unique_ptr<platform::ui::Window> window;
};

// --- the category bases

TEST_F(InspirationCategoryListsTest, MenuHeadersAreAsHighAsTheirTitlesAllow)
{
    struct Case {
        const char* name;
        std::optional<QStringList> titles;
        QList<double> heights;
    };
    const QVariantList row{QVariant::fromValue(category("8011"))};
    // The first list is shorter than the three sections: "Eins" gives 44, the empty title 0.01,
    // and the third section without any entry 0.01 as well. Reading past the list's end must be
    // harmless.
    const QList<Case> cases{
        {"titles for some sections", QStringList{"Eins", ""}, {44, 0.01, 0.01}},
        {"no title list", std::nullopt, {0.01, 0.01, 0.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* menu = new FixedMenu;
        menu->sections = {QVariant(row), QVariant(row), QVariant(row)};
        menu->titles = c.titles;
        show(menu);
        for (int section = 0; section < 3; ++section)
            EXPECT_DOUBLE_EQ(*menu->heightForHeaderInSection(*menu->tableView(), section), c.heights[section]) << section;
        // The header is asked for by hand and never placed in the table, so the test deletes it
        // itself.
        auto* header = qobject_cast<MZRStoreLocatorRegionTableHeaderView*>(menu->viewForHeaderInSection(*menu->tableView(), 0));
        ASSERT_TRUE(header);
        // value(0) gives the first title; without a list the label must be empty.
        EXPECT_EQ(header->textLabel()->text(), c.titles ? c.titles->value(0) : QString());
        delete header;
        // Every row names its category with the drawn arrow.
        menu->tableView()->layoutIfNeeded();
        auto* cell = qobject_cast<MZRBaseTableViewCell*>(menu->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "Hardcover Belletristik");
        EXPECT_EQ(cell->cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);
        // Closes this case's screen before the next menu is built.
        window.reset();
    }
}

TEST_F(InspirationCategoryListsTest, ThePhoneDropsTheSelectionBeforeTheBlockTheTabletKeepsIt)
{
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Pad ? "tablet" : "phone");
        // In force before show(), which picks the window's size by it, and before the menu is
        // made.
        testsupport::IdiomScope scope(idiom);
        auto* menu = new FixedMenu;
        menu->sections = {QVariant(QVariantList{QVariant::fromValue(category("8011")), QVariant::fromValue(category("8012"))})};
        show(menu);
        const IndexPath second = IndexPath::forRow(1, 0);

        // Without a block only the selection changes.
        menu->tableView()->selectRowAtIndexPath(second, false, CollectionView::ScrollPositionNone);
        menu->didSelectRowAtIndexPath(*menu->tableView(), second);
        // True on the phone and false on the tablet: the phone's row is let go after a tap, while
        // the tablet's panel goes on marking the list beside it.
        EXPECT_EQ(menu->tableView()->indexPathForSelectedRow().isEmpty(), idiom == Device::Idiom::Phone);

        std::vector<std::pair<QString, IndexPath>> calls;
        bool selectedDuringBlock = false;
        // Samples the selection while the block runs. Looking afterwards could not tell whether
        // the phone had let go of the row before or after calling the block.
        menu->setCategorySelectionBlock([&](const std::shared_ptr<MZRShopCategory>& picked, const IndexPath& indexPath) {
            calls.emplace_back(picked->categoryId(), indexPath);
            selectedDuringBlock = !menu->tableView()->indexPathForSelectedRow().isEmpty();
        });
        // Selecting in the table doesn't call the block, as the single call counted below shows,
        // so a tap is played as two steps: select, then report.
        menu->tableView()->selectRowAtIndexPath(second, false, CollectionView::ScrollPositionNone);
        menu->didSelectRowAtIndexPath(*menu->tableView(), second);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, "8012");
        EXPECT_EQ(calls[0].second, second);
        EXPECT_EQ(selectedDuringBlock, idiom == Device::Idiom::Pad);
        window.reset();
    }
}

TEST_F(InspirationCategoryListsTest, TheDetailPagesHoldExactlyWhatTheyAreGiven)
{
    MZRInspirationDetailPagesDataSource pages;
    EXPECT_EQ(pages.totalNumberOfItems(), 0u);
    // Two empty articles are enough, since only their number counts: the total is that of the rows
    // given, with no paging behind it.
    pages.setDisplayData({QVariant::fromValue(std::make_shared<MZRShopArticle>()), QVariant::fromValue(std::make_shared<MZRShopArticle>())});
    EXPECT_FALSE(pages.isMoreDataAvailable());
    EXPECT_EQ(pages.totalNumberOfItems(), 2u);
    // Must leave the source idle at once with both rows in place, because there is nothing it
    // could fetch.
    pages.loadMore();
    EXPECT_FALSE(pages.isLoadingMore());
    EXPECT_EQ(pages.displayData().size(), 2);
    QStringList logged;
    const auto previousSink = platform::log::setSink([&logged](const QString& line) { logged << line; });
    pages.resetData();
    // The sink holds a reference to a local list, so the old one goes back before anything else
    // may log.
    platform::log::setSink(previousSink);
    EXPECT_TRUE(pages.displayData().isEmpty());
    EXPECT_EQ(pages.totalNumberOfItems(), 0u);
    EXPECT_TRUE(logged.isEmpty()) << "a reset is no fault: " << logged.join(u'\n').toStdString();
}

TEST_F(InspirationCategoryListsTest, AnInspirationGridIsAlwaysABooksGridWhateverTheUserSetting)
{
    // Stored as 1 in advance: a grid that read the setting would come up in mode 1 and not in 0.
    MZRUserSettings().setLayoutMode(1);
    auto* grid = MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(
        MZRShopCategory::categoryWithIdAndName("8101", "Neu im Frühling"));
    show(grid);
    EXPECT_EQ(grid->shopType(), MZRShopTypeBooks);
    EXPECT_TRUE(grid->exclusiveLayoutMode());
    EXPECT_EQ(grid->collectionViewLayoutMode(), 0u);
    EXPECT_EQ(grid->articleCollectionViewController()->layoutMode(), 0u);
    // The grid ends in mode 0 while the setting stays 1; had either call written through, it would
    // read 0 afterwards.
    grid->setCollectionViewLayoutMode(1);
    grid->setCollectionViewLayoutMode(0);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u) << "the setting is neither read nor written";
}

// --- bestseller lists

TEST_F(InspirationCategoryListsTest, ABestsellerListStopsAtAHundredInTheBackendsOrder)
{
    // The cast fits the phone idiom. On the tablet the same factory returns the _iPad frame, which
    // is another class.
    auto* list = static_cast<MZRBestsellerCategoryDetailViewController*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8011"), false));
    show(list);
    MZRBestsellerCategoryCollectionViewDataSource& data = *list->bestsellerDataSource();
    EXPECT_TRUE(list->showsArticlePosition());
    EXPECT_TRUE(list->hidesScopeBar());
    // While nothing has come, neither header nor footer shows.
    EXPECT_TRUE(supplementary(*list, CollectionView::elementKindSectionHeader)->isHidden());
    EXPECT_TRUE(supplementary(*list, CollectionView::elementKindSectionFooter)->isHidden());

    ASSERT_TRUE(listSettled(data));
    // Each page is awaited before the next is asked for. The loop ends because the source reports
    // no more data at 100 articles, although the backend could go on to 207.
    while (data.isMoreDataAvailable()) {
        data.loadMore();
        ASSERT_TRUE(runUntil([&] { return !data.isLoadingMore(); }));
    }
    EXPECT_EQ(data.displayData().size(), 100) << "the backend has 207";
    // Taken before the last cell is requested, to compare the number of requests afterwards.
    const auto asked = articleQueries("8011");
    // The last cell shown asks for no further page.
    auto* last = qobject_cast<MZRShopArticleGridCollectionViewCell*>(
        data.cellForItemAtIndexPath(*list->articleCollectionViewController()->collectionView(), IndexPath::forItem(99, 0)));
    // Gives a load started by the cell the chance to go out before the requests are counted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->positionLabel()->isHidden());
    // Positions count from 1, so item 99 shows 100.
    EXPECT_EQ(last->positionLabel()->text(), "100");
    EXPECT_FALSE(data.isLoadingMore());
    EXPECT_EQ(articleQueries("8011").size(), asked.size()) << "no page past the hundredth article";
    // Neither sorting nor filter may be sent, as the ranking is the order in which the backend
    // delivers.
    for (const std::string& query : asked) {
        const QUrlQuery items(QString::fromStdString(query));
        EXPECT_FALSE(items.hasQueryItem("sortierung")) << query;
        EXPECT_FALSE(items.hasQueryItem("filter")) << query;
    }

    auto* header = qobject_cast<MZRInspirationSectionHeaderView*>(supplementary(*list, CollectionView::elementKindSectionHeader));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->titleLabel()->text(), "Hardcover Belletristik");
    // This kind of header names the list and leads nowhere, so its button stays hidden.
    EXPECT_TRUE(header->actionButton()->isHidden());
    EXPECT_FALSE(supplementary(*list, CollectionView::elementKindSectionFooter)->isHidden());
    EXPECT_EQ(list->articleCollectionViewController()->layout()->headerReferenceSize().height(), 44);
}

TEST_F(InspirationCategoryListsTest, AShortBestsellerListAsksOnce)
{
    // The query restricts the canned page of five articles to this category; requests for others
    // are answered as usual.
    backend.addFault({.path = kArticlesPath, .count = -1, .body = articlelists::articlePageBody(5, false), .query = "bereich=8012"});
    auto* list = static_cast<MZRBestsellerCategoryDetailViewController*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8012"), false));
    show(list);
    ASSERT_TRUE(listSettled(*list->bestsellerDataSource()));
    EXPECT_EQ(list->bestsellerDataSource()->displayData().size(), 5);
    EXPECT_FALSE(list->bestsellerDataSource()->isMoreDataAvailable());
    // The last cell shown asks for no further page; anything asked is answered before the count.
    CollectionView* collection = list->articleCollectionViewController()->collectionView();
    ASSERT_TRUE(list->bestsellerDataSource()->cellForItemAtIndexPath(*collection, IndexPath::forItem(4, 0)));
    ASSERT_TRUE(runUntil([&] { return !list->bestsellerDataSource()->isLoadingMore(); }));
    EXPECT_EQ(articleQueries("8012").size(), 1u);
}

TEST_F(InspirationCategoryListsTest, ThePhoneHeaderRowLeadsToTheMenuWhoseListsCarryTheirGroup)
{
    // With true the list gets a row that leads to the other bestseller lists; with false, as in
    // the tests above, a header with its own name.
    auto* list = static_cast<MZRBestsellerCategoryDetailViewController*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8023"), true));
    show(list);
    ASSERT_TRUE(listSettled(*list->bestsellerDataSource()));
    auto* row = qobject_cast<MZRTableCellHeaderCollectionViewCell*>(supplementary(*list, CollectionView::elementKindSectionHeader));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isHidden());
    EXPECT_EQ(row->textLabel()->text(), localizedString("bestseller_more_bestseller_lists_title"));
    // The list itself handles the tap, so the call below takes the same way as a real one.
    EXPECT_EQ(row->delegate(), list);

    list->tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(*row, *row);
    // The stack is awaited at each step: 1 list, 2 with the menu, 3 with the list opened from it.
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 2; }));
    auto* menu = qobject_cast<MZRBestsellerCategoriesTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), localizedString("bestseller_lists_title"));
    // Makes sure that the menu's view is loaded before its rows are read.
    menu->view();
    MZRNestedArrayTableViewDataSource* rows = menu->nestedDataSource();
    EXPECT_EQ(rows->titlesForSections(), (QStringList{"Belletristik", "Sachbuch"}));
    ASSERT_EQ(rows->displayData().size(), 2);
    EXPECT_EQ(names(rows->displayData().at(1).toList()),
              (QStringList{"Hardcover Sachbuch", "Taschenbuch Sachbuch", "Kinder- und Jugendbuch"}));
    // Row 1 of section 1 is the second of the three lists checked above, "Taschenbuch Sachbuch".
    EXPECT_EQ(menu->indexPathOfCategory(category("8022")), IndexPath::forRow(1, 1));
    // A category that is not in the menu gives an index path that tests as false, so callers can
    // ask before selecting a row.
    EXPECT_FALSE(menu->indexPathOfCategory(category("101")));

    menu->tableView()->selectRowAtIndexPath(IndexPath::forRow(1, 1), false, CollectionView::ScrollPositionNone);
    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(1, 1));
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 3; }));
    auto* opened = qobject_cast<MZRBestsellerCategoryDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(opened);
    // The bar carries the group while the section header names the list itself, so both are
    // visible in a list opened from the menu.
    EXPECT_EQ(opened->title(), "Sachbuch") << "the group's name";
    EXPECT_TRUE(opened->showCategoryTitleAsSectionHeader());
    ASSERT_TRUE(listSettled(*opened->bestsellerDataSource()));
    auto* named = qobject_cast<MZRInspirationSectionHeaderView*>(supplementary(*opened, CollectionView::elementKindSectionHeader));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->titleLabel()->text(), "Taschenbuch Sachbuch");
}

// The header row's screen shows its row as it configures it: opened again and again,
// the list comes up each time with its row.
TEST_F(InspirationCategoryListsTest, ThePhoneHeaderRowsScreenOpensAgainAndAgain)
{
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        auto* list = static_cast<MZRBestsellerCategoryDetailViewController*>(
            MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8023"), true));
        show(list);
        ASSERT_TRUE(listSettled(*list->bestsellerDataSource()));
        window->layoutIfNeeded();
        testsupport::drainEvents();
        CollectionView* collection = list->articleCollectionViewController()->collectionView();
        // Counts visible header rows among the real subviews: 0 would mean the row got lost, 2
        // that an old one was left behind. The condition adds 0 or 1 for each subview.
        int rows = 0;
        for (platform::ui::View* subview : collection->subviews())
            rows += qobject_cast<MZRTableCellHeaderCollectionViewCell*>(subview) && !subview->isHidden();
        EXPECT_EQ(rows, 1);
        window.reset();
        // Deferred deletions are delivered here, so the next run starts without remains of this
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InspirationCategoryListsTest, WithoutBestsellerListsTheHeaderAndTheMenuAreGone)
{
    // Comes before any screen is made, so list, menu and tablet frame all start with the changed
    // root.
    forgetBestsellerLists();
    auto* list = static_cast<MZRBestsellerCategoryDetailViewController*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8011"), false));
    show(list);
    ASSERT_TRUE(listSettled(*list->bestsellerDataSource()));
    // The same category with the same flag has a header 44 high in the hundred-articles test, so
    // the missing bestseller lists alone make the difference.
    EXPECT_EQ(list->sectionHeaderHeight(), 0);
    EXPECT_EQ(list->articleCollectionViewController()->layout()->headerReferenceSize().height(), 0);
    EXPECT_TRUE(supplementary(*list, CollectionView::elementKindSectionHeader)->isHidden());

    // Never shown in a window, so the test loads its view itself and deletes it at the end.
    auto* menu = new MZRBestsellerCategoriesTableViewController;
    menu->view();
    EXPECT_TRUE(menu->nestedDataSource()->displayData().isEmpty());
    delete menu;

    // The tablet part starts here, after the phone's screens are done. The frame is loaded through
    // view() without a window and deleted by hand.
    testsupport::IdiomScope pad(Device::Idiom::Pad);
    auto* frame = static_cast<MZRBestsellerCategoryDetailViewController_iPad*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8011"), true));
    frame->view();
    EXPECT_TRUE(frame->sideMenuContainerController()->isSliderPanelDisabled());
    EXPECT_FALSE(frame->sideMenuContainerController()->isSideMenuPinned()) << "a disabled panel shows nowhere";
    EXPECT_TRUE(frame->sideMenuContainerController()->contentView()->isOptionSliderViewHidden());
    delete frame;
    // The frame may go while its requests are still open. Waiting for them lets late answers
    // arrive inside this test and not in the next one.
    EXPECT_TRUE(runUntil([] { return MZRWebService::networkActivityCount() == 0; })) << "its loads end";
}

TEST_F(InspirationCategoryListsTest, TheTabletFrameMarksTheListAndSwitchesInPlace)
{
    testsupport::IdiomScope pad(Device::Idiom::Pad);
    auto* frame = qobject_cast<MZRBestsellerCategoryDetailViewController_iPad*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8012"), true));
    ASSERT_TRUE(frame);
    show(frame);
    MZRBestsellerCategoryDetailViewController* list = frame->bestsellerController();
    MZRSideMenuContainerViewController_iPad* container = frame->sideMenuContainerController();
    EXPECT_EQ(frame->title(), "Taschenbuch Belletristik");
    // The flag is the one that gives the phone its header row; here the pinned panel does that job
    // and the height must be 0.
    EXPECT_EQ(list->articleCollectionViewController()->layout()->headerReferenceSize().height(), 0) << "the panel replaces the row";
    EXPECT_FALSE(container->isSliderPanelDisabled());
    EXPECT_TRUE(container->isSideMenuPinned());
    EXPECT_EQ(frame->mzr_navigationBarItems(), quint32(MZRNavigationRightBarItemFavorite));
    MZRBestsellerCategoriesTableViewController* menu = frame->categoriesController();
    ASSERT_TRUE(menu);
    EXPECT_EQ(container->sideMenuViewController(), menu);
    // 8012 is the second list of the first group, so the panel marks the list that the frame was
    // opened with.
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    auto* header = qobject_cast<MZRSideMenuTitleTableHeader*>(menu->tableView()->tableHeaderView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), localizedString("bestseller_lists_title"));
    EXPECT_TRUE(header->pinButton()->isSelected());
    ASSERT_TRUE(listSettled(*list->bestsellerDataSource()));

    // The heart follows the list switched to, at once.
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, "Hardcover Sachbuch",
                                                                 quint64(MZRShopTypeBooks), "8021"));
    // The favourite stored is 8021 while 8012 is on screen, so the heart must stay empty now and
    // fill on the switch below without another update call.
    mzr_updateNavigationItemStates(*frame);
    EXPECT_FALSE(heartSelected(*frame));

    // Pinned: the panel stays.
    menu->tableView()->selectRowAtIndexPath(IndexPath::forRow(0, 1), false, CollectionView::ScrollPositionNone);
    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(0, 1));
    // The title changes right after the tap; only the articles have to be waited for.
    EXPECT_EQ(frame->title(), "Hardcover Sachbuch");
    EXPECT_EQ(list->bestsellerDataSource()->category()->categoryId(), "8021");
    EXPECT_EQ(frame->favoriteItem()->parameter(), "8021");
    EXPECT_TRUE(heartSelected(*frame)) << "the stored list shows a full heart";
    EXPECT_FALSE(container->contentView()->isOptionSliderViewHidden());
    // The query must have been seen as well, since the source could look idle before the new list
    // is asked for.
    ASSERT_TRUE(runUntil([&] { return !articleQueries("8021").empty() && !list->bestsellerDataSource()->isLoadingMore(); }));
    // 20, not 40: the earlier list's articles are replaced, not added to.
    EXPECT_EQ(list->bestsellerDataSource()->displayData().size(), 20) << "the first page of the new list only";
    // After a switch the current list is known to the data source and the frame; the inner screen
    // still answers with the category it was made for.
    EXPECT_EQ(list->category()->categoryId(), "8012") << "the screen's own category stays";

    // Unpinned: a switch slides the panel out.
    frame->pinButonAction(header->pinButton());
    EXPECT_FALSE(container->isSideMenuPinned());
    // While it slides out a pin is refused, and the button says so.
    frame->pinButonAction(header->pinButton());
    EXPECT_FALSE(container->isSideMenuPinned());
    EXPECT_FALSE(header->pinButton()->isSelected());
    // Brings the unpinned panel into view again, so that the next check sees it being hidden by
    // the switch and not by the unpinning before.
    container->contentView()->setOptionSliderViewHidden(false);
    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(2, 0));
    EXPECT_TRUE(container->contentView()->isOptionSliderViewHidden());
    // The third list of the first group is not among the favourites, so the heart empties again.
    EXPECT_FALSE(heartSelected(*frame));
}

TEST_F(InspirationCategoryListsTest, ATabletListThatNamesItselfHasNoPanel)
{
    testsupport::IdiomScope pad(Device::Idiom::Pad);
    auto* frame = static_cast<MZRBestsellerCategoryDetailViewController_iPad*>(
        MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category("8012"), false));
    // Made by the test and not part of the menu. It is set before show(), so the frame comes up
    // with a category it cannot mark.
    auto unknown = MZRShopCategory::categoryWithIdAndName("424242", "Unbekannt");
    frame->setSelectedCategory(unknown);
    show(frame);
    EXPECT_TRUE(frame->sideMenuContainerController()->isSliderPanelDisabled());
    EXPECT_FALSE(frame->sideMenuContainerController()->isSideMenuPinned()) << "a disabled panel shows nowhere";
    EXPECT_TRUE(frame->sideMenuContainerController()->contentView()->isOptionSliderViewHidden());
    // With false the list names itself, on the tablet too, so the 44 of the header remain and the
    // panel is disabled instead.
    EXPECT_EQ(frame->bestsellerController()->articleCollectionViewController()->layout()->headerReferenceSize().height(), 44);
    EXPECT_TRUE(frame->categoriesController()->tableView()->indexPathForSelectedRow().isEmpty()) << "an unknown list marks no row";
    EXPECT_TRUE(runUntil([] { return MZRWebService::networkActivityCount() == 0; })) << "its loads end";
}

// --- current recommendations

TEST_F(InspirationCategoryListsTest, TheRecommendationsMenuListsTheCategoryFirstOrNothing)
{
    struct Case {
        const char* id;
        QStringList rows;
    };
    // 8100 has three subcategories, so its menu has four rows with the category itself on top.
    // 8200 has none, and then even its own row is left out.
    for (const Case& c : {Case{"8100", {"Aktuelle Empfehlungen", "Neu im Frühling", "Unsere Krimi-Tipps", "Bücher zum Verschenken"}},
                          Case{"8200", {}}}) {
        SCOPED_TRACE(c.id);
        // The wait below looks for any request, so those of the earlier case have to go first.
        backend.clearRequests();
        // The second case has no first row to take a name from, and value() falls back to "Leer"
        // there.
        auto root = MZRShopCategory::categoryWithIdAndName(c.id, c.rows.value(0, "Leer"));
        root->setForcedShopType(MZRShopTypeBooks);
        auto* menu = new MZRCurrentRecommendationsCategoriesTableViewController;
        menu->setRootCategory(root);
        show(menu);
        // An idle network alone would be true before the load has begun; together with a request
        // seen, it means the load is over.
        ASSERT_TRUE(runUntil([&] { return !backend.requests().empty() && MZRWebService::networkActivityCount() == 0; }));
        // The answer is in but may still be queued for the menu. Without this the empty case could
        // pass before the menu had its say.
        testsupport::runUntilMainQueueIdle();
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(menu->nestedDataSource()->displayData().isEmpty()) << "not the category alone";
        } else {
            ASSERT_TRUE(runUntil([&] { return !menu->nestedDataSource()->displayData().isEmpty(); }));
            EXPECT_EQ(names(menu->nestedDataSource()->displayData().at(0).toList()), c.rows);
            EXPECT_DOUBLE_EQ(*menu->heightForHeaderInSection(*menu->tableView(), 0), 0.01) << "no header on the phone";
            // A tap opens the tapped category's books grid.
            menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(2, 0));
            ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 2; }));
            auto* grid = qobject_cast<MZRBaseInspirationCategoryDetailViewController*>(navigation->topViewController());
            ASSERT_TRUE(grid);
            // Row 2 counting from 0, with the root category in row 0.
            EXPECT_EQ(grid->title(), "Unsere Krimi-Tipps");
            EXPECT_EQ(grid->collectionViewLayoutMode(), 0u);
        }
        // The same order as in TearDown, needed here as well because the next case shows its own
        // screen.
        navigation->popToRootViewController(false);
        window.reset();
    }
}

TEST_F(InspirationCategoryListsTest, TheTabletRecommendationsToggleTheSharedLayoutAndSwitchTheHeart)
{
    testsupport::IdiomScope pad(Device::Idiom::Pad);
    // Sets a known start, as the toggles below are checked for 1 and then 0.
    MZRUserSettings().setLayoutMode(0);
    auto root = MZRShopCategory::categoryWithIdAndName("8100", "Aktuelle Empfehlungen");
    root->setForcedShopType(MZRShopTypeBooks);
    // The frame is built around an ordinary inspiration grid, which on its own ignores the shared
    // layout setting.
    auto* frame = new MZRCurrentRecommendationsCategoryDetailViewController_iPad(
        MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(root));
    show(frame);
    MZRCurrentRecommendationsCategoriesTableViewController* menu = frame->categoriesController();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(runUntil([&] { return !menu->nestedDataSource()->displayData().isEmpty(); }));
    EXPECT_EQ(menu->nestedDataSource()->titlesForSections(), QStringList{localizedString("inspiration_current_recommendations")});
    // The phone hides this header at 0.01; the tablet shows the group's title in it, while the
    // label of the table header above stays empty.
    EXPECT_DOUBLE_EQ(*menu->heightForHeaderInSection(*menu->tableView(), 0), 44);
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    MZRSideMenuTitleTableHeader* header = frame->sideMenueTableHeader();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->titleLabel()->text().isEmpty());
    EXPECT_TRUE(header->showsLayoutToggleButton());
    EXPECT_TRUE(header->pinButton()->isSelected());

    // One toggle has to reach four places: the frame's mode, the stored setting, the button and
    // the grid inside. The second toggle takes it back to 0.
    frame->toggleLayout();
    EXPECT_EQ(frame->layoutMode(), 1u);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u) << "shared with every article list";
    EXPECT_TRUE(header->layoutToggleButton()->isSelected());
    EXPECT_EQ(frame->detailViewController()->articleCollectionViewController()->layoutMode(), 1u);
    frame->toggleLayout();
    EXPECT_FALSE(header->layoutToggleButton()->isSelected());
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
    // Coming back applies what another list stored meanwhile.
    MZRUserSettings().setLayoutMode(1);
    // The setting was changed behind the frame's back. Covering the frame with another screen and
    // returning makes it appear anew, and that is when it must take the value over.
    navigation->pushViewController(new platform::ui::ViewController, false);
    navigation->popViewController(false);
    ASSERT_TRUE(runUntil([&] { return frame->layoutMode() == 1u; }));
    EXPECT_TRUE(header->layoutToggleButton()->isSelected());

    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, "Unsere Krimi-Tipps",
                                                                 quint64(MZRShopTypeBooks), "8102"));
    // 8102 is stored while 8100 is shown, so the heart is empty until row 2 is chosen.
    mzr_updateNavigationItemStates(*frame);
    EXPECT_FALSE(heartSelected(*frame));
    menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(2, 0));
    EXPECT_EQ(frame->title(), "Unsere Krimi-Tipps");
    // The favourite on offer has to follow the category shown; if it stayed at 8100, a tap on the
    // heart would store the wrong one.
    EXPECT_EQ(frame->favoriteItem()->parameter(), "8102");
    EXPECT_TRUE(heartSelected(*frame));
}

} // namespace
