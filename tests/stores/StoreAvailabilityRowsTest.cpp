/*
 * Drives a real table of store rows and checks how each row learns and shows whether one article
 * is available in its store. The fixture puts the table into a key window. A test first hands it a
 * data source bound to an article, then fills a single section with stores, and reads the result
 * back from the cells, the data source and the backend's request log. Checks run asynchronously,
 * so tests wait on the virtual clock until the spinners stop before they read final values. The
 * last two tests cover the spinner's shared clock and the plain store cell without the table.
 */
#include "ServiceTestSupport.h"

#include "InstalledTheme.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRStoreSelectionDataSource.h"
#include "MZRStoreSelectionSectionHeaderView.h"
#include "MZRStoreSelectionTableViewCell.h"
#include "MZRTurningImageView.h"
#include "StoreFixtures.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <cmath>

using platform::ui::IndexPath;
using servicetest::ServiceTest;

namespace {

class StoreAvailabilityRowsTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        article = std::make_shared<MZRShopArticle>();
        article->setArtikelId(1001);
        article->setEan("9783000010010");
        table = new platform::ui::TableView(QRectF(0, 0, 375, 600));
        // The identifier has to match the one useDataSource() gives the section, or the data
        // source cannot get a cell from the table.
        table->registerCellClass([] { return new MZRStoreSelectionTableViewCell; }, "store");
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        root->view()->addSubview(table);
    }

    // Must run before showStores(), which dereferences the data source. One identifier is enough
    // because the tests fill only section 0. A null article is valid input and has its own test
    // below.
    void useDataSource(std::shared_ptr<MZRShopArticle> reference)
    {
        dataSource = std::make_unique<MZRStoreSelectionDataSource>(std::move(reference));
        dataSource->setCellReuseIdentifierForSections({"store"});
        table->setDataSource(dataSource.get());
    }

    // Display data is a list of sections, so the rows are wrapped in an outer list with one
    // element: {4711, 4712} becomes section 0 with the rows "Filiale 4711" and "Filiale 4712".
    // Reload and layout run at once so that the cells can be read on return.
    void showStores(const QList<qint64>& ids)
    {
        QVariantList rows;
        for (qint64 id : ids)
            rows << QVariant::fromValue(storetests::fullStore(id, QStringLiteral("Filiale %1").arg(id)));
        dataSource->setDisplayData({QVariant(rows)});
        table->reloadData();
        table->layoutIfNeeded();
    }

    // Null if the row has no cell or one of another class. Tests look the cell up again each time
    // instead of keeping the pointer, since a reload may put a different cell at the row.
    MZRStoreSelectionTableViewCell* cellAt(int row) const
    {
        return qobject_cast<MZRStoreSelectionTableViewCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Counts just these four stores. A test that shows another id has to add its path here, or an
    // "asks nothing" check would pass without looking at it.
    std::size_t availabilityRequests() const { return requestsTo("/rest/availability/store/4711").size() + requestsTo("/rest/availability/store/4712").size() + requestsTo("/rest/availability/store/123").size() + requestsTo("/rest/availability/store/610").size(); }

    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 600)};
    platform::ui::ViewController* root = nullptr;
    platform::ui::TableView* table = nullptr;
    // The table gets a bare pointer to it; ownership stays with the fixture.
    std::unique_ptr<MZRStoreSelectionDataSource> dataSource;
    std::shared_ptr<MZRShopArticle> article;
};

TEST_F(StoreAvailabilityRowsTest, EachStoreIsCheckedOnceAndItsAnswerKept)
{
    useDataSource(article);
    showStores({4711, 4712, 123});
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(cellAt(row));
        // 4 is the value of a check still under way, which goes with the spinner and the checking
        // icon.
        EXPECT_EQ(cellAt(row)->availability(), 4u) << row;
        EXPECT_TRUE(cellAt(row)->showsSpinningAnimation()) << row;
        EXPECT_EQ(cellAt(row)->availabilityImageName(), "ic_vf_pruefen");
    }
    // Shown again while the checks run: nothing more is asked.
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !cellAt(0)->showsSpinningAnimation() && !cellAt(2)->showsSpinningAnimation(); }));
    settle();
    // Three stores and two loads of the table still make three requests. The count comes after
    // settle() so that a late repeat would show.
    EXPECT_EQ(availabilityRequests(), 3u);
    EXPECT_EQ(cellAt(0)->availability(), 1u); // gelb
    EXPECT_EQ(cellAt(1)->availability(), 3u); // an unknown light
    EXPECT_EQ(cellAt(2)->availability(), 0u); // gruen
    EXPECT_EQ(cellAt(0)->availabilityImageName(), "ic_vf_gelb");
    // The answer is kept by the data source and not just by the cell. As 0 is a real answer
    // (green), the separate has-query is what tells it from no answer at all.
    EXPECT_EQ(dataSource->availabilityForIndexPath(IndexPath::forRow(2, 0)), 0u);
    EXPECT_TRUE(dataSource->hasAvailabilityForIndexPath(IndexPath::forRow(2, 0)));

    table->reloadData();
    table->layoutIfNeeded();
    settle();
    EXPECT_EQ(availabilityRequests(), 3u);
    EXPECT_EQ(cellAt(0)->availability(), 1u);
}

TEST_F(StoreAvailabilityRowsTest, AFailedCheckShowsUndeterminedAndIsNotRepeated)
{
    backend.addFault({.path = "/rest/availability/store/4711", .count = -1, .status = 500});
    useDataSource(article);
    showStores({4711});
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !cellAt(0)->showsSpinningAnimation(); }));
    EXPECT_EQ(cellAt(0)->availabilityImageName(), "ic_vf_rogation");
    // The number sent so far is recorded rather than taken to be one, because the pipeline may
    // resend a failed request by itself. What matters is that a reload adds nothing to it.
    const std::size_t asked = requestsTo("/rest/availability/store/4711").size();
    table->reloadData();
    table->layoutIfNeeded();
    settle();
    EXPECT_EQ(requestsTo("/rest/availability/store/4711").size(), asked);
}

// An article with a code but no id (as the page reads it: "no statement") is asked nothing
// here either: asked as "0", the service would answer its standard light.
TEST_F(StoreAvailabilityRowsTest, AnArticleWithoutAnIdIsNeverAskedAndReadsUndetermined)
{
    auto withoutId = std::make_shared<MZRShopArticle>();
    withoutId->setEan("9783000010010");
    useDataSource(withoutId);
    showStores({4711, 4712});
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !cellAt(0)->showsSpinningAnimation() && !cellAt(1)->showsSpinningAnimation(); }));
    settle();
    EXPECT_EQ(availabilityRequests(), 0u);
    // The same value as for the unknown light in the first test: the spinner ends and the row
    // reads undetermined although no request went out.
    EXPECT_EQ(cellAt(0)->availability(), 3u);
    EXPECT_EQ(cellAt(1)->availability(), 3u);
}

TEST_F(StoreAvailabilityRowsTest, WithoutAnArticleNothingIsAskedAndNoIconShows)
{
    useDataSource(nullptr);
    showStores({4711, 4712});
    settle();
    EXPECT_EQ(availabilityRequests(), 0u);
    // Differs from an article without an id: that one shows the undetermined state, while no
    // article at all hides the icon and leaves its name empty.
    EXPECT_FALSE(cellAt(0)->displayAvailability());
    EXPECT_TRUE(cellAt(0)->availabilityStatusImageView()->isHidden());
    EXPECT_TRUE(cellAt(0)->availabilityImageName().isEmpty());
}

TEST_F(StoreAvailabilityRowsTest, AnswersForReplacedRowsLandNowhere)
{
    // The delay keeps the answer for 4711 outstanding while the rows are replaced.
    backend.addFault({.path = "/rest/availability/store/4711", .count = 1, .delayMs = 300});
    useDataSource(article);
    showStores({4711});
    ASSERT_TRUE(cellAt(0)->showsSpinningAnimation());

    // New rows at the same position before the answer: the new store is checked, and the
    // old store's answer does not show on it.
    showStores({610});
    EXPECT_EQ(cellAt(0)->storeInfo()->storeId().toLongLong(), 610);
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return requestsTo("/rest/availability/store/4711").size() == 1
                                      && !cellAt(0)->showsSpinningAnimation(); }));
    settle();
    EXPECT_EQ(cellAt(0)->availability(), 0u) << "610 has the standard green light";
    showStores({4711});
    // Read straight after the reload, without waiting: 4 shows that a new check has begun and that
    // no earlier answer was reused for 4711.
    EXPECT_EQ(cellAt(0)->availability(), 4u) << "a store of replaced rows is checked afresh";
}

TEST_F(StoreAvailabilityRowsTest, TheCheckingIconTurnsAQuarterEveryHalfSecond)
{
    MZRTurningImageView first;
    MZRTurningImageView second;
    EXPECT_EQ(first.currentAngle(), 0.0);
    first.startSpinning();
    home.clock().advance(0.25);
    second.startSpinning();
    const double start = first.currentAngle();
    // The second icon started a quarter second later and still has the same angle, so the angle
    // follows the common clock and not each icon's own start.
    EXPECT_DOUBLE_EQ(second.currentAngle(), start) << "one clock for every icon";
    home.clock().advance(0.5);
    // Adding 360 before the modulo copes with a turn past the full circle: from 315 to 45 gives 45
    // - 315 + 360 = 90, and from 10 to 100 gives 450, which is 90 again.
    EXPECT_NEAR(std::fmod(first.currentAngle() - start + 360.0, 360.0), 90.0, 1e-6);
    first.stopSpinning();
    EXPECT_EQ(first.currentAngle(), 0.0);
}

TEST_F(StoreAvailabilityRowsTest, TheMainStoreIsMarkedAndTheCityStandsInForTheAddition)
{
    MZRStoreInfo::setMainStore(storetests::makeStore(2));
    MZRStoreSelectionTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 375, 70));
    cell.prepareWithObject(QVariant::fromValue(storetests::makeStore(2, {{"name", "Am Markt"}, {"city", "Graz"}, {"address", "Markt 1"}})));
    EXPECT_EQ(cell.textLabel()->text(), "Graz");
    EXPECT_EQ(cell.storeNameLabel()->text(), "Am Markt");
    EXPECT_EQ(cell.detailTextLabel()->text(), "Markt 1, Graz");
    EXPECT_FALSE(cell.imageView()->image().isNull());
    // The same cell is filled again on purpose: the mark left by store 2 has to go when store 3
    // moves in.
    cell.prepareWithObject(QVariant::fromValue(storetests::makeStore(3, {{"name", "Andere"}})));
    EXPECT_TRUE(cell.imageView()->image().isNull()) << "the phone marks only the main store";

    MZRStoreSelectionSectionHeaderView header;
    header.setFrame(QRectF(0, 0, 375, 30));
    // The frames compared next are set by layout, so it has to run first.
    header.layoutIfNeeded();
    EXPECT_GT(header.amountLabel()->frame().x(), header.storeInfoHeaderLabel()->frame().right());
}

} // namespace
