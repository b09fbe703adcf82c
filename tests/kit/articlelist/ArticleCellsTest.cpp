/*
 * Checks the grid and list cells of an article list, first on cells built by hand and then on
 * whole lists fed by the local backend. The hand-made cells get positions, articles and layout
 * attributes by direct calls, and their labels, article views and sizes are read back. Device
 * idiom, class-wide shop type and grid size provider are shared state, so a test that changes one
 * undoes it before it ends.
 */
#include "ArticleListFixture.h"

#include "MZROutlineCollectionViewCellLayoutAttributes.h"
#include "MZRShopArticleCollectionViewCell.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCollectionViewCell.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"

using namespace articlelists;
using platform::Device;

namespace {

// Holds a device idiom for one scope. Scopes nest: leaving a Pad scope opened inside a Phone scope
// brings Phone back, and the outer one then restores what was set before it.
class IdiomScope {
public:
    // The old idiom is read in the initialiser list, before the body sets the new one; read any
    // later, the destructor would restore the test's own idiom.
    explicit IdiomScope(Device::Idiom idiom) : m_previous(Device::idiom()) { Device::setIdiom(idiom); }
    ~IdiomScope() { Device::setIdiom(m_previous); }

private:
    Device::Idiom m_previous;
};

std::shared_ptr<MZRShopArticle> article(int id)
{
    return MZRShopArticle::createWithArticleId(id, QString(), QString(), QStringLiteral("Titel %1").arg(id));
}

// A list that never loads: for the screen's geometry alone.
class NoArticles : public MZRFetchMoreArrayCollectionViewDataSource {};

} // namespace

TEST(ArticleCells, ThePositionShowsFromOneAndAReusedCellStartsEmpty)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    IdiomScope phone(Device::Idiom::Phone);
    MZRShopArticleGridCollectionViewCell cell(MZRShopTypeBooks, QRectF(0, 0, 106, 165));
    // This one pointer is read to the end of the test, so the cell has to keep its label and hide
    // or clear it, not make a new one.
    platform::ui::Label* label = cell.positionLabel();
    EXPECT_EQ(label->frame().size(), QSizeF(23, 23));
    EXPECT_TRUE(label->isHidden());

    cell.setCollectionViewPosition(12);
    cell.layoutIfNeeded();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("12"));
    const QRectF view = cell.articleView()->frame();
    // Half of the 106 by 165 cell is (53, 82.5).
    EXPECT_EQ(view.center(), QPointF(53, 82.5)) << "the view keeps its size, centred";
    EXPECT_EQ(label->frame().bottomLeft(),
              QPointF(view.left(), view.bottom() - cell.articleView()->metadataViewSize().height()))
        << "bottom left of the cover area";

    cell.setCollectionViewPosition(0);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(label->text().isEmpty());

    const auto shown = article(1);
    cell.prepareWithObject(QVariant::fromValue(shown));
    EXPECT_EQ(cell.articleView()->article(), shown);
    // A string variant holds no article pointer, so the cell must keep the article it has rather
    // than clear it.
    cell.prepareWithObject(QStringLiteral("kein Artikel"));
    EXPECT_EQ(cell.articleView()->article(), shown) << "other objects change nothing";
    // The position went back to 0 above; it is set again so that prepareForReuse has something to
    // clear.
    cell.setCollectionViewPosition(12);
    cell.prepareForReuse();
    EXPECT_FALSE(cell.articleView()->article());
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(cell.collectionViewPosition(), 0u);

    // A new cell is built under the Pad idiom and its label is measured without a layout pass, so
    // the size must be there from construction.
    IdiomScope pad(Device::Idiom::Pad);
    EXPECT_EQ(MZRShopArticleGridCollectionViewCell(MZRShopTypeBooks).positionLabel()->frame().size(), QSizeF(28, 28));
}

TEST(ArticleCells, OnlyTheArticleLayoutsAttributesSetTheOutline)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    MZRShopArticleListCollectionViewCell cell(QRectF(0, 0, 320, 155));
    MZROutlineCollectionViewCellLayoutAttributes outlined;
    outlined.setOutlineOptions(11);
    cell.applyLayoutAttributes(outlined);
    EXPECT_EQ(cell.outlineOption(), 11u);
    // Plain attributes carry no outline, and the cell must leave 11 standing instead of resetting
    // it.
    cell.applyLayoutAttributes(platform::ui::CollectionViewLayoutAttributes());
    EXPECT_EQ(cell.outlineOption(), 11u);

    const auto shown = article(2);
    cell.prepareWithObject(QVariant::fromValue(shown));
    EXPECT_EQ(cell.articleView()->article(), shown);
    cell.prepareForReuse();
    EXPECT_FALSE(cell.articleView()->article());
}

TEST(ArticleCells, AListCellHasOneSizePerDeviceWhateverTheShop)
{
    for (const auto& [idiom, size] : {std::pair{Device::Idiom::Phone, QSizeF(320, 155)},
                                      std::pair{Device::Idiom::Pad, QSizeF(384, 160)}}) {
        IdiomScope scope(idiom);
        for (const quint64 shopType : {0, 1, 3, 5, 7, 9, 12}) {
            EXPECT_EQ(MZRShopArticleListCollectionViewCell::defaultCellSize(MZRShopType(shopType)), size)
                << "shop type " << shopType;
        }
        EXPECT_EQ(MZRShopArticleCollectionViewCell::defaultCellSize(MZRShopTypeBooks), QSizeF(0, 0));
    }
}

TEST(ArticleCells, ABandHasAtLeastOneCellAndNeverDividesByZero)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    IdiomScope phone(Device::Idiom::Phone);
    MZRShopArticleCollectionViewController list(std::make_shared<NoArticles>(), MZRShopTypeBooks);
    list.view()->setFrame(QRectF(0, 0, 320, 480));
    struct Case {
        const char* name;
        QSizeF defaultSize;
        QMarginsF insets;
        QSizeF band;
    };
    // The width inside the insets is shared by as many whole default widths as fit, rounded down:
    // 320 / 100 gives 3 cells and 320 / 3 gives 106; with 10 off each side, 300 / 3 gives 100. A
    // default of 400 does not fit and 0 cannot divide, so both end as one cell of 320. The height
    // passes through unchanged.
    const Case cases[] = {
        {"three fit", {100, 165}, {}, {106, 165}},
        {"insets narrow the band", {100, 165}, {10, 0, 10, 0}, {100, 165}},
        {"the view is narrower than one cell", {400, 165}, {}, {320, 165}},
        {"no default width", {0, 165}, {}, {320, 165}},
        {"no size at all", {0, 0}, {}, {320, 0}},
    };
    for (const Case& c : cases) {
        MZRShopArticleCellClass cellClass = MZRShopArticleCellClass::of<MZRShopArticleGridCollectionViewCell>();
        cellClass.defaultCellSize = [size = c.defaultSize](MZRShopType) { return size; };
        EXPECT_EQ(list.articleBandCellSizeForCellClass(cellClass, c.insets), c.band) << c.name;
    }
}

TEST(ArticleCells, TheClassWideShopTypeIsSharedAndServesCellsMadeWithoutOne)
{
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    IdiomScope phone(Device::Idiom::Phone);
    const MZRShopType before = MZRShopArticleCollectionViewCell::cellShopType();
    MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
    MZRShopArticleListCollectionViewCell::setCellShopType(MZRShopTypeGames);
    // Set through the list class and read through the grid class, the type is one value for both.
    EXPECT_EQ(MZRShopArticleGridCollectionViewCell::cellShopType(), MZRShopTypeGames);
    MZRShopArticleGridCollectionViewCell cell;
    EXPECT_EQ(cell.shopType(), MZRShopTypeGames);
    EXPECT_STREQ(cell.articleView()->metaObject()->className(), "MZRGamesShopArticleView");
    // Without a bootstrap no shop has a layout of its own: the book layout's size.
    EXPECT_EQ(MZRUtils::defaultArticleGridCellSize(), QSizeF(100, 165));
    // A failed EXPECT does not leave the test, so these two resets still run and later tests do
    // not start with games or the installed provider.
    MZRShopArticleCollectionViewCell::setCellShopType(before);
    MZRUtils::setDefaultArticleGridCellSizeProvider(nullptr);
}

// Lists of the local backend's shops, each with its own layout.
class ArticleCellsOfShops : public ArticleListTest {};

TEST_F(ArticleCellsOfShops, TwoListsOfDifferentShopsAtOnceKeepTheirOwnCellsAndSizes)
{
    IdiomScope phone(Device::Idiom::Phone);
    MZRUserSettings().setLayoutMode(0);
    struct Case {
        MZRShopType shopType;
        const char* viewClass;
        QSizeF cellSize;
    };
    const Case cases[] = {
        {MZRShopTypeGames, "MZRGamesShopArticleView", {100, 155}},
        {MZRShopTypeBooks, "MZRBookShopArticleView", {100, 165}},
        {MZRShopTypeAudioBooks, "MZRShopArticleGridCellView", {100, 120}},
    };
    std::vector<Shown> lists;
    for (const Case& c : cases)
        lists.push_back(show(kLargeCategory, c.shopType));
    for (const Shown& shown : lists)
        ASSERT_TRUE(loaded(shown, 20));
    // A later list makes no difference to the cells an earlier one makes now.
    lists.front().list->collectionView()->setContentOffset(QPointF(0, 600));

    for (std::size_t i = 0; i < lists.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.viewClass);
        MZRShopArticleCollectionViewController& list = *lists[i].list;
        // Lays out the cells for the current offset first; visibleCells could otherwise still
        // describe the list before the scroll.
        list.collectionView()->layoutIfNeeded();
        EXPECT_EQ(list.layout()->minimumItemSize(), c.cellSize);
        const QList<platform::ui::CollectionViewCell*> cells = list.collectionView()->visibleCells();
        ASSERT_FALSE(cells.isEmpty());
        for (platform::ui::CollectionViewCell* cell : cells) {
            auto* grid = qobject_cast<MZRShopArticleGridCollectionViewCell*>(cell);
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->shopType(), c.shopType);
            EXPECT_STREQ(grid->articleView()->metaObject()->className(), c.viewClass);
            // Only the height is compared, because the width may be stretched to fill the row, as
            // 100 becomes 106 in a 320-point view.
            EXPECT_EQ(grid->frame().height(), c.cellSize.height());
        }
    }
}
