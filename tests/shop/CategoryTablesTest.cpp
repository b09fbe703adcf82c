/*
 * Shows the shop's category columns in a window, reloads them against a sample backend and checks
 * rows, selection, section gaps and the layout of the cells. A recording delegate takes the place
 * of the column's owner and collects selections, finished reloads and errors. Reloads finish
 * later, so tests wait for a number of notices before they look at the rows. Where one notice too
 * many would be wrong, they let everything settle before counting. The cell tests at the end need
 * neither window nor column and force the layout themselves.
 */
#include "ShopFixture.h"

#include "MZRArrayTableViewDataSource.h"
#include "MZRFilterElement.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"
#include "MZRWebShopCategoriesTableViewController_iPad.h"
#include "MZRWebShopFusedCategoriesTableViewController_iPad.h"
#include "MZRWebShopMainCategoryTableViewCell.h"
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "GVKTheming.h"
#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

using platform::ui::IndexPath;
using shoptest::OrientationScope;
using CategoryPtr = std::shared_ptr<MZRShopCategory>;

namespace {

// What a column told its owner.
struct RecordingDelegate : MZRWebShopCategoriesTableViewControllerDelegate {
    // A variant that holds no category is recorded as an empty id, so such a call still shows up
    // in the list.
    void didSelectCategory(MZRWebShopCategoriesTableViewController_iPad&, const QVariant& category) override
    {
        const auto chosen = category.value<CategoryPtr>();
        selections << (chosen ? chosen->categoryId() : QString());
    }
    void tableViewControllerDidReloadData(MZRBaseTableViewController&) override { ++reloads; }
    void failedToReloadDataWithError(MZRBaseTableViewController&, const platform::Error& error) override
    {
        errors.push_back(error);
    }
    // Counts both outcomes. Waiting on this instead of on reloads alone lets a test go on after an
    // unexpected failure and report it, rather than run into the timeout.
    int notices() const { return reloads + int(errors.size()); }

    QStringList selections;
    int reloads = 0;
    std::vector<platform::Error> errors;
};

// Each row must hold a category, since the pointer is used without a check.
QStringList ids(const QVariantList& rows)
{
    QStringList list;
    for (const QVariant& row : rows)
        list << row.value<CategoryPtr>()->categoryId();
    return list;
}

QStringList ids(const std::vector<CategoryPtr>& categories)
{
    QStringList list;
    for (const auto& category : categories)
        list << category->categoryId();
    return list;
}

// Each section's category ids.
QList<QStringList> sectionIds(MZRWebShopFusedCategoriesTableViewController_iPad& column)
{
    // Keeps the sections apart, so a comparison also covers their number and order and not just
    // the ids in them.
    QList<QStringList> sections;
    for (const QVariant& section : column.nestedCategoryDataSource()->displayData())
        sections << ids(section.toList());
    return sections;
}

class CategoryTablesTest : public shoptest::ShopTest {
protected:
    // A template so that the caller gets its concrete column type back. The column must have been
    // created with new; the tests hand it to the window and do not delete it.
    template <typename Column>
    Column* show(Column* column, const CategoryPtr& root)
    {
        // Delegate and root come before the window is shown, because a fused column starts loading
        // as it appears. Set later, that load would run without a root and its notice could be
        // missed.
        column->setDelegate(&recorder);
        column->setRootCategory(root);
        window.setRootViewController(column);
        window.makeKeyAndVisible();
        column->tableView()->layoutIfNeeded();
        return column;
    }

    // Tests clear it by assigning an empty value. The object stays in place, so the delegate
    // pointer the column holds keeps pointing at it.
    RecordingDelegate recorder;
};

} // namespace

TEST_F(CategoryTablesTest, APlainColumnListsTheRootsChildrenInStoredOrderAndOthersByName)
{
    auto* column = show(new MZRWebShopCategoriesTableViewController_iPad, MZRShopCategory::rootCategory());
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 1; }));
    // Compared with the root's own list instead of fixed ids, so the test states the order without
    // repeating the backend's data.
    EXPECT_EQ(ids(column->categoryDataSource()->displayData()), ids(MZRShopCategory::rootCategory()->subCategories()))
        << "the main categories keep the backend's order";

    // "Romane" (101), "Krimis & Thriller" (102), "Sachbuch" (103) in the tree.
    column->setRootCategory(MZRShopCategory::findCategoryWithID("100"));
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 2; }));
    // By name, "Krimis & Thriller" comes before "Romane" and "Sachbuch", which puts 102 ahead of
    // 101 although the tree has them the other way round.
    EXPECT_EQ(ids(column->categoryDataSource()->displayData()), (QStringList{"102", "101", "103"}));
    EXPECT_TRUE(recorder.selections.isEmpty()) << "a reload without a stored selection selects nothing";
}

TEST_F(CategoryTablesTest, OnlyTheStoredSelectionIsFoundByIdAndComesBackAfterEachReload)
{
    auto* column = show(new MZRWebShopCategoriesTableViewController_iPad, MZRShopCategory::findCategoryWithID("100"));
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 1; }));

    // A tap tells the owner once; its row stays selected until the next reload, which
    // selects nothing again (it would tell the owner again).
    column->selectIndexPath(IndexPath::forRow(2, 0));
    // The rows are 102, 101 and 103, so row 2 is 103.
    EXPECT_EQ(recorder.selections, QStringList{"103"});
    EXPECT_EQ(column->selectedCategory()->categoryId(), "103") << "the selected row's";
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 2; }));
    EXPECT_EQ(recorder.selections, QStringList{"103"});
    // A tap is not stored. After the reload there is no selected row, and selectedCategory() has
    // nothing to fall back on.
    EXPECT_TRUE(column->tableView()->indexPathForSelectedRow().isEmpty());
    EXPECT_EQ(column->selectedCategory(), nullptr);

    // Another object of the same category, as another fetch would give.
    recorder.selections.clear();
    const auto romane = MZRShopCategory::categoryWithIdAndName(QStringLiteral("101"), QStringLiteral("Romane"));
    // The object differs from the one in the list but has the same id, and row 1 is found for it.
    // Unlike a tap, this stores the category for later reloads.
    column->setSelectedCategory(romane);
    EXPECT_EQ(recorder.selections, QStringList{"101"});
    EXPECT_EQ(column->tableView()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    // Setting the same category again must stay silent, or an owner that answers a selection by
    // setting it would be told over and over.
    column->setSelectedCategory(romane);
    EXPECT_EQ(recorder.selections, QStringList{"101"}) << "the stored category again tells nobody";

    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 3; }));
    EXPECT_EQ(recorder.selections, (QStringList{"101", "101"})) << "the reload selects it again, as a tap would";
    EXPECT_EQ(column->tableView()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));

    // A tap after it leaves the stored category the one that comes back.
    column->selectIndexPath(IndexPath::forRow(2, 0));
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 4; }));
    // In order: the category set, its return after a reload, the tap on 103, and 101 again after
    // the last reload. The tap changed the visible row but not the stored category.
    EXPECT_EQ(recorder.selections, (QStringList{"101", "101", "103", "101"}));
    EXPECT_EQ(column->selectedCategory()->categoryId(), "101");
}

TEST_F(CategoryTablesTest, AnEmptyColumnReportsItsReloadAndItsDefaultSelectionTellsNobody)
{
    // "eBook-Romane" has no children.
    auto* column = show(new MZRWebShopCategoriesTableViewController_iPad, MZRShopCategory::findCategoryWithID("201"));
    // Category 101 is not among the children of 201, so there is no row to select and the owner
    // hears nothing.
    column->setSelectedCategory(MZRShopCategory::findCategoryWithID("101"));
    EXPECT_TRUE(recorder.selections.isEmpty()) << "an unlisted category is stored, not selected";
    column->reloadData();
    // Waits for either outcome; the next check then tells a finished reload from an error.
    ASSERT_TRUE(runUntil([&] { return recorder.notices() == 1; }));
    EXPECT_EQ(recorder.reloads, 1);
    EXPECT_TRUE(column->categoryDataSource()->displayData().isEmpty());

    // With no rows there is no default to choose. The call still drops the stored 101, so a later
    // reload would not bring it back.
    column->setDefaultSelectionIfNeeded();
    EXPECT_TRUE(recorder.selections.isEmpty());
    EXPECT_EQ(column->selectedCategory(), nullptr) << "the stored selection is cleared";
}

TEST_F(CategoryTablesTest, AFailedPlainLoadKeepsTheRowsAndReportsTheError)
{
    auto* column = show(new MZRWebShopCategoriesTableViewController_iPad, MZRShopCategory::findCategoryWithID("100"));
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.reloads == 1; }));

    // A category whose children are not loaded yet; the request and its resend fail.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    // The root changes before the load, but the rows are replaced only by a load that succeeds.
    // After the failure the column still lists the children of 100.
    column->setRootCategory(MZRShopCategory::findCategoryWithID("100101"));
    column->reloadData();
    ASSERT_TRUE(runUntil([&] { return recorder.errors.size() == 1; }));
    EXPECT_EQ(ids(column->categoryDataSource()->displayData()), (QStringList{"102", "101", "103"}));
    // The count stays at the first reload's 1: a failure is reported as an error and not as a
    // finished reload too.
    EXPECT_EQ(recorder.reloads, 1);
}

TEST_F(CategoryTablesTest, TheFusedColumnShowsEditorialAndSubcategorySectionsByOrientation)
{
    struct Case {
        const char* name;
        platform::Device::Orientation orientation;
        QString root;
        QList<QStringList> sections;
        // Counts tree requests of depth 1. The editorial request is not among them: landscape
        // shows an editorial category that had to be loaded, and yet expects 0 here.
        std::size_t subcategoryRequests;
    };
    using O = platform::Device::Orientation;
    // A generated category: one editorial child, five subcategories, none loaded yet.
    const QStringList generated{"1001011", "1001012", "1001013", "1001014", "1001015"};
    // Portrait shows both sections and asks for the subcategories once. Landscape leaves them out
    // and does not ask for them either. Category 200 has one section because it has no editorial
    // children, and its subcategories need no request.
    const std::vector<Case> cases{
        {"portrait", O::Portrait, "100101", {{"1001019"}, generated}, 1},
        {"landscape", O::Landscape, "100101", {{"1001019"}}, 0},
        {"no editorial categories", O::Portrait, "200", {{"202", "201"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the column is shown, since the load that starts then picks its
        // sections by orientation.
        OrientationScope orientation(c.orientation);
        recorder = {};
        backend.clearRequests();
        // Appearing loads the column for the current orientation.
        auto* column = show(new MZRWebShopFusedCategoriesTableViewController_iPad,
                            MZRShopCategory::findCategoryWithID(c.root));
        ASSERT_TRUE(runUntil([&] { return recorder.notices() == 1; }));
        // Gives a second notice or a surplus request time to arrive before both are counted.
        settle();
        EXPECT_EQ(recorder.reloads, 1);
        EXPECT_EQ(column->shouldShowOnlyEditorialData(), c.orientation == O::Landscape);
        EXPECT_EQ(sectionIds(*column), c.sections);
        EXPECT_EQ(treeRequestsWithDepth(1), c.subcategoryRequests);

        auto& table = *column->tableView();
        // The gap belongs between two sections. With two of them the first gets a footer of 30 and
        // the last none; with one section there is no footer at all.
        const bool gap = c.sections.size() > 1;
        EXPECT_EQ(column->heightForFooterInSection(table, 0), gap ? 30.0 : 0.0);
        // The view comes back as a raw pointer that the test has to delete. It is null when there
        // is no gap, and deleting null does nothing.
        platform::ui::View* footer = column->viewForFooterInSection(table, 0);
        EXPECT_EQ(footer != nullptr, gap);
        delete footer;
        // Also asked when there is just one section, so the column has to accept an index past its
        // last section here.
        EXPECT_EQ(column->heightForFooterInSection(table, 1), 0.0);
        testsupport::screenshot(&window, testsupport::screenshotPath(QStringLiteral("shop-fused-column-%1.png").arg(c.name)));
    }
}

TEST_F(CategoryTablesTest, AFailedEditorialRequestIsReportedEvenWhenTheSubcategoriesArrive)
{
    // The editorial request and its resend fail; the subcategory request after them does not.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .status = 500});
    auto* column = show(new MZRWebShopFusedCategoriesTableViewController_iPad, MZRShopCategory::findCategoryWithID("100101"));
    ASSERT_TRUE(runUntil([&] { return recorder.notices() == 1; }));
    ASSERT_EQ(recorder.errors.size(), 1u);
    // One failed part makes the whole load an error. The owner gets that single notice and no
    // reload beside it, although rows did arrive.
    EXPECT_EQ(recorder.reloads, 0);
    EXPECT_EQ(sectionIds(*column),
              (QList<QStringList>{{"1001011", "1001012", "1001013", "1001014", "1001015"}}))
        << "the subcategories that came are shown, without a gap";
    // The missing editorial section is left out rather than shown empty, so a single section
    // remains and needs no gap.
    EXPECT_EQ(column->heightForFooterInSection(*column->tableView(), 0), 0.0);
}

TEST_F(CategoryTablesTest, AnswersOfASupersededFusedLoadAreDropped)
{
    // Two reloads while the first runs: only the second one's sections appear, once.
    auto* column = show(new MZRWebShopFusedCategoriesTableViewController_iPad, MZRShopCategory::findCategoryWithID("100101"));
    column->reloadData();
    // Accepts one notice or more and settles afterwards, so that a late notice from the first load
    // would be caught by the exact count.
    ASSERT_TRUE(runUntil([&] { return recorder.notices() >= 1; }));
    settle();
    EXPECT_EQ(recorder.notices(), 1) << "the superseded load tells nobody";
    // Two sections, not four: the first load's answers were not added to the second's.
    EXPECT_EQ(sectionIds(*column).size(), 2);

    // A turn to landscape while the subcategories of a portrait load are on their way.
    recorder = {};
    // A category not used before in this test, so its children still have to be fetched and both
    // requests go out.
    const auto category = MZRShopCategory::findCategoryWithID("100102");
    // The answers come late, so the turn falls between the two requests.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = 2, .delayMs = 200});
    column->setRootCategory(category);
    column->reloadData();
    // Marks the moment between the two answers: the editorial part is in and the subcategory
    // request is out. Turning earlier would leave no subcategory answer to drop.
    ASSERT_TRUE(runUntil([&] { return category->isCachingSubcategories(); })) << "the portrait load asks for subcategories";
    {
        // The scope includes settle(), so the late subcategory answer arrives while the device is
        // still in landscape.
        OrientationScope landscape(platform::Device::Orientation::Landscape);
        column->reloadDataForCurrentInterfaceOrientation();
        settle();
    }
    EXPECT_EQ(sectionIds(*column), (QList<QStringList>{{"1001029"}})) << "no subcategory section in landscape";
    // The one notice is the landscape load's; the portrait load it replaced ends without telling
    // the owner.
    EXPECT_EQ(recorder.notices(), 1);
}

TEST_F(CategoryTablesTest, ARowShowsAFilterValuesCountBesideTheNameAndHidesItWhenTheNameFillsTheRow)
{
    MZRWebShopSubcategoryTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    EXPECT_EQ(cell.cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);

    auto element = std::make_shared<MZRFilterElement>();
    element->setName(QStringLiteral("Taschenbuch"));
    element->setHitsValue(12);
    cell.prepareWithObject(QVariant::fromValue(element));
    // The frames are computed during layout, so each change of content is followed by a layout
    // before any position is read.
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.detailTextLabel()->text(), "(12)");
    EXPECT_EQ(cell.textLabel()->frame().x(), 10) << "the phone's inset";
    // The count follows the name at a distance of 4 and is not aligned to the right edge, so its
    // place depends on the width of the name.
    EXPECT_DOUBLE_EQ(cell.detailTextLabel()->frame().x(), cell.textLabel()->frame().right() + 4);
    EXPECT_FALSE(cell.detailTextLabel()->isHidden());

    element->setName(QStringLiteral("Ein Name so lang, dass er die ganze Zeile füllt"));
    // The cell was given this same element before, but a new name on it reaches the labels only
    // through another call.
    cell.prepareWithObject(QVariant::fromValue(element));
    cell.layoutIfNeeded();
    // The name takes precedence: the count is hidden instead of shortening the name for it, and
    // the name itself still ends within the content view.
    EXPECT_TRUE(cell.detailTextLabel()->isHidden());
    EXPECT_LE(cell.textLabel()->frame().right(), cell.contentView()->bounds().width());

    // A category has no count, also in a row that showed one; other objects change nothing.
    cell.prepareWithObject(QVariant::fromValue(MZRShopCategory::findCategoryWithID("101")));
    EXPECT_EQ(cell.textLabel()->text(), "Romane");
    EXPECT_TRUE(cell.detailTextLabel()->text().isEmpty());
    // A number is neither a filter value nor a category. The row keeps the name it had and is not
    // blanked.
    cell.prepareWithObject(QVariant(42));
    EXPECT_EQ(cell.textLabel()->text(), "Romane");

    testsupport::IdiomScope pad(platform::Device::Idiom::Pad);
    // A change of device kind does not mark the cell as outdated. Without this call
    // layoutIfNeeded() could find nothing to do and leave the old inset of 10.
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.textLabel()->frame().x(), 20) << "the tablet's inset";
}

TEST_F(CategoryTablesTest, ASelectedMainCategoryRowIsUnderlinedAsWideAsItsName)
{
    MZRWebShopMainCategoryTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.prepareWithObject(QVariant::fromValue(MZRShopCategory::findCategoryWithID("100")));
    cell.setSelected(true);
    cell.layoutIfNeeded();

    // Both frames are read after the layout, because the underline is placed from the finished
    // title frame.
    const QRectF title = cell.textLabel()->frame();
    const QRectF underline = cell.underlineView()->frame();
    EXPECT_EQ(title.x(), 20);
    // The line starts at the lower edge of the title, is 2 high and takes its width from the
    // title, not from the 320 wide row.
    EXPECT_EQ(underline, QRectF(title.x(), title.bottom(), title.width(), 2));
    EXPECT_FALSE(cell.underlineView()->isHidden());
    EXPECT_TRUE(cell.textLabel()->isHighlighted());
    EXPECT_EQ(cell.textLabel()->highlightedTextColor(), gvk_colorWithName(QStringLiteral("CB2")));
    EXPECT_EQ(cell.cellAccessory(), MZRBaseTableViewCell::None);

    cell.setSelected(false);
    // Visibility follows the selection at once; no layout runs between the call and this check.
    EXPECT_TRUE(cell.underlineView()->isHidden());
    EXPECT_FALSE(cell.textLabel()->isHighlighted());
}
