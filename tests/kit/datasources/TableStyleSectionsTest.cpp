/*
 * Checks table-style rows, section headers and footers, first as single views, then as handed out
 * by their data source, and last as laid out by a collection view. HeaderDelegate supplies the
 * header's title and counts its taps. HeaderList stores the handler of each requested page, and a
 * test answers by first moving the paging info on and then calling the handler. The item count and
 * the paging info together decide whether the header and footer are hidden and whether more can be
 * loaded.
 */
#include "InstalledTheme.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRInspirationModuleSubElement.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRPagingInfo.h"
#include "MZRShopCategory.h"
#include "MZRTableCellDummy.h"
#include "MZRTableCellHeaderCollectionViewCell.h"
#include "MZRTableCellHeaderCollectionViewDataSource.h"

#include "SyntheticTap.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/DisclosureIndicatorView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// The theme is built before a test's body runs and destroyed after it, so it outlasts the views
// that the test creates on its stack.
class TableStyleSections : public ::testing::Test {
protected:
    InstalledTheme theme;
};

class HeaderDelegate : public MZRTableCellHeaderCollectionViewCellDelegate {
public:
    void tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(
        MZRTableCellHeaderCollectionViewCell& cell, MZRTableCellHeaderCollectionViewCell& headerCell) override
    {
        // The header passes itself as both arguments.
        EXPECT_EQ(&cell, &headerCell);
        ++selections;
    }
    QString tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(MZRTableCellHeaderCollectionViewCell&,
                                                                        const IndexPath&) override
    {
        return title;
    }

    int selections = 0;
    // A null string stands for no title, in which case the header's label is left alone.
    QString title;
};

// Pages are answered by the test.
class HeaderList : public MZRTableCellHeaderCollectionViewDataSource {
public:
    QList<LoadMoreCompletionHandler> requests;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override { requests.append(std::move(completion)); }
};

// The header and footer classes the table-style data source dequeues.
void registerHeaderAndFooter(CollectionView& view)
{
    view.registerSupplementaryViewClass<MZRTableCellHeaderCollectionViewCell>(
        CollectionView::elementKindSectionHeader, mzr_defaultReuseIdentifier<MZRTableCellHeaderCollectionViewCell>());
    view.registerSupplementaryViewClass<MZRLoadMoreFooterView>(CollectionView::elementKindSectionFooter,
                                                               MZRLoadMoreFooterView::defaultReuseIdentifier());
}

} // namespace

TEST_F(TableStyleSections, TheItemHostsAnArrowRowThatFillsItAndFollowsItsInsets)
{
    MZRTableItemCollectionViewCell cell(QRectF(0, 0, 320, 44));
    // The margins are left, top, right, bottom: 15 on the left and 10 on the right.
    cell.setInsets(QMarginsF(15, 0, 10, 0));
    cell.resize(QSize(320, 44));
    cell.layoutIfNeeded();

    MZRTableCellDummy* row = cell.contentCell();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->frame(), QRectF(0, 0, 320, 44));
    EXPECT_EQ(row->cellAccessory(), 1u);
    // findChildren() searches the whole subtree, so a size of 1 also rules out a second arrow
    // nested deeper in the row.
    EXPECT_EQ(row->findChildren<platform::ui::DisclosureIndicatorView*>().size(), 1);
    EXPECT_EQ(row->insets(), QMarginsF(15, 0, 10, 0));
    // Compares pointers: the item hands out the row's own label, so text set through the item
    // appears in the row.
    EXPECT_EQ(cell.textLabel(), row->textLabel());
    // The right inset ends the usable width at 320 - 10 = 310, and an x of 298 leaves the arrow 12
    // up to there.
    EXPECT_EQ(row->accessoryView()->frame().x(), 298);
    EXPECT_EQ(cell.textLabel()->frame().x(), 15);
    // The row lets taps through to the item.
    const platform::ui::View* hit = cell.hitTest(QPointF(100, 20));
    // Either view will do, as long as it is not the row: a row that took the touch would keep it
    // from the item.
    EXPECT_TRUE(hit == &cell || hit == cell.contentView());

    // Text that arrives after a layout pass still gets room.
    cell.prepareWithObject(QStringLiteral("Bestsellers"));
    // The label was first laid out without text. The new text has to ask for another pass, because
    // layoutIfNeeded() does nothing when no layout is due.
    cell.layoutIfNeeded();
    EXPECT_GT(cell.textLabel()->frame().height(), 0);

    cell.setFrame(QRectF(0, 0, 200, 60));
    cell.layoutIfNeeded();
    EXPECT_EQ(row->frame(), QRectF(0, 0, 200, 60));
}

TEST_F(TableStyleSections, HighlightShowsBehindTheRowButSelectionNeverShows)
{
    MZRTableItemCollectionViewCell cell(QRectF(0, 0, 320, 44));
    cell.layoutIfNeeded();
    EXPECT_TRUE(cell.highlightedView()->isHidden());
    // A lower place among the children puts the highlight behind the row, so it does not cover the
    // text and the arrow.
    EXPECT_LT(cell.children().indexOf(cell.highlightedView()), cell.children().indexOf(cell.contentCell()));

    cell.setHighlighted(true);
    EXPECT_FALSE(cell.highlightedView()->isHidden());
    EXPECT_EQ(cell.highlightedView()->frame(), cell.bounds());
    cell.setHighlighted(false);
    EXPECT_TRUE(cell.highlightedView()->isHidden());

    // The item refuses the selected state altogether; it does not merely leave it undrawn.
    cell.setSelected(true);
    EXPECT_FALSE(cell.isSelected());
}

TEST_F(TableStyleSections, PrepareShowsTitlesNamesAndStringsAndKeepsTheTextOtherwise)
{
    auto element = std::make_shared<MZRInspirationModuleSubElement>();
    element->setTitle(QStringLiteral("Crime"));
    std::shared_ptr<MZRShopCategory> category = MZRShopCategoryDummy::initWithId(QStringLiteral("7"));
    category->setName(QStringLiteral("Poetry"));

    const struct {
        const char* name;
        // The number matters because a QVariant holding 42 converts to the string "42". A cell
        // that relied on conversion would show it, whereas here only a value that really is a
        // string counts.
        QVariant object;
        // "before" means that the label was not touched.
        QString text;
    } cases[] = {
        {"inspiration entry", QVariant::fromValue(element), "Crime"},
        {"category", QVariant::fromValue(category), "Poetry"},
        {"string", QVariant(QStringLiteral("Bestsellers")), "Bestsellers"},
        {"number", QVariant(42), "before"},
        {"nothing", QVariant(), "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cell for each case, so no text is carried over from the one before.
        MZRTableItemCollectionViewCell cell;
        // Starting with text tells keeping from clearing: a cell that cleared its label for an
        // unknown object would end up empty.
        cell.textLabel()->setText(QStringLiteral("before"));
        cell.prepareWithObject(c.object);
        EXPECT_EQ(cell.textLabel()->text(), c.text);
    }
}

TEST_F(TableStyleSections, TheHeaderReportsATapOnlyWhenTheFingerIsLiftedOnIt)
{
    // Declared before the header, which holds a pointer to it, and therefore destroyed after it.
    HeaderDelegate delegate;
    MZRTableCellHeaderCollectionViewCell header(QRectF(0, 0, 320, 44));
    header.setDelegate(&delegate);

    testsupport::tap(&header);
    EXPECT_EQ(delegate.selections, 1);
    EXPECT_FALSE(header.isHighlighted());

    // Slid off before lifting: un-highlighted and not selected.
    testsupport::pressAndRelease(&header, QPointF(100, 20), QPointF(100, 80));
    // Still the one selection from the tap above: the press at y 20 was inside the header, which
    // is 44 high, but the lift at y 80 was below it.
    EXPECT_EQ(delegate.selections, 1);
    EXPECT_FALSE(header.isHighlighted());
    EXPECT_TRUE(header.highlightedView()->isHidden());
}

TEST_F(TableStyleSections, TheHeaderListPagesFromZeroAndRestartsAfterAReset)
{
    HeaderList source;
    // Before any answer this list assumes that there is more, otherwise the first page could not
    // be asked for.
    EXPECT_TRUE(source.isMoreDataAvailable());
    EXPECT_EQ(source.totalNumberOfItems(), 0u);
    // -1 stands for no page loaded yet, so that adding one gives page 0 as the first.
    EXPECT_EQ(source.pagingInfo()->currentPage(), -1);

    source.loadMore();
    ASSERT_EQ(source.requests.size(), 1);
    // The test does the loader's part here: the paging info is moved on, from -1 to 0, before the
    // handler is called, so it is already current when the items are merged.
    source.pagingInfo()->setCurrentPage(source.pagingInfo()->currentPage() + 1);
    source.pagingInfo()->setNextPageAvailable(false);
    source.requests.takeFirst()({1, 2, 3}, platform::Error());
    EXPECT_EQ(source.totalNumberOfItems(), 3u);
    // Follows the next-page flag set above, not the number of items.
    EXPECT_FALSE(source.isMoreDataAvailable());
    EXPECT_EQ(source.pagingInfo()->currentPage(), 0);

    // Brings back both the empty list and the starting page of -1, so the next load asks for page
    // 0 again.
    source.resetData();
    EXPECT_EQ(source.totalNumberOfItems(), 0u);
    EXPECT_TRUE(source.isMoreDataAvailable());
    EXPECT_EQ(source.pagingInfo()->currentPage(), -1);
}

TEST_F(TableStyleSections, HeaderAndFooterShowOnlyWithItemsAndTheHeaderIsFilledFromTheDelegate)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    CollectionView view(QRectF(0, 0, 320, 480), layout);
    registerHeaderAndFooter(view);
    HeaderDelegate delegate;
    delegate.title = QStringLiteral("Top booksellers");
    HeaderList source;
    source.setHeaderCellDelegate(&delegate);
    const IndexPath path{0, 0};

    // The source is asked directly and is not set on the view, which only supplies the registered
    // classes.
    auto* header = qobject_cast<MZRTableCellHeaderCollectionViewCell*>(
        source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionHeader, path));
    ASSERT_NE(header, nullptr);
    auto* footer = source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionFooter, path);
    ASSERT_NE(footer, nullptr);
    // With no items both views are still returned, only hidden. The header is filled all the same,
    // as the title, insets and separators checked below show.
    EXPECT_TRUE(header->isHidden());
    EXPECT_TRUE(footer->isHidden());
    EXPECT_EQ(header->textLabel()->text(), QStringLiteral("Top booksellers"));
    EXPECT_EQ(header->delegate(), &delegate);
    // The value 3 goes with the top and bottom separators being shown and the left one staying
    // hidden.
    EXPECT_EQ(header->outlineOption(), 3u);
    EXPECT_FALSE(header->topSeparator()->isHidden());
    EXPECT_FALSE(header->bottomSeparator()->isHidden());
    EXPECT_TRUE(header->leftSeparator()->isHidden());
    EXPECT_EQ(header->insets(), QMarginsF(10, 0, 10, 0));
    // A kind other than header or footer gets no view at all.
    EXPECT_EQ(source.viewForSupplementaryElementOfKind(view, QStringLiteral("Badge"), path), nullptr);

    // A single item is enough to show both views.
    source.setDisplayData({1});
    delegate.title = QString(); // no title: nothing is written
    header = qobject_cast<MZRTableCellHeaderCollectionViewCell*>(
        source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionHeader, path));
    footer = source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionFooter, path);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->isHidden());
    EXPECT_FALSE(footer->isHidden());
    EXPECT_TRUE(header->textLabel()->text().isEmpty());
}

// Laid out by a collection view, which places its header and footer again on every pass:
// they stay hidden while the list is empty (a first page that failed), show once items
// came, and the same pooled views hide again when the list is emptied.
TEST_F(TableStyleSections, TheCollectionKeepsTheHeaderAndFooterOfAnEmptyListHidden)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(320, 100));
    layout->setHeaderReferenceSize(QSizeF(320, 44));
    layout->setFooterReferenceSize(QSizeF(320, 60));
    CollectionView view(QRectF(0, 0, 320, 480), layout);
    view.registerCellClass<platform::ui::CollectionViewCell>(QStringLiteral("Item"));
    registerHeaderAndFooter(view);
    HeaderDelegate delegate;
    delegate.title = QStringLiteral("Top booksellers");
    HeaderList source;
    // Has to match the identifier registered on the view, or the items of the second case would
    // have no cell to use.
    source.setCellReuseIdentifier(QStringLiteral("Item"));
    source.setHeaderCellDelegate(&delegate);
    view.setDataSource(&source);

    const struct {
        const char* name;
        QVariantList items;
        bool shown;
    } cases[] = {
        {"before the first page", {}, false},
        {"with items", {1, 2}, true},
        {"emptied again", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.setDisplayData(c.items);
        view.reloadData();
        // The second pass runs without a reload, so it shows that the hidden state survives when
        // the layout places the same views again.
        for (int pass = 0; pass < 2; ++pass) {
            // Without this the second layoutIfNeeded() would have nothing to do and the pass would
            // prove nothing.
            view.setNeedsLayout();
            view.layoutIfNeeded();
            for (const QString& kind :
                 {CollectionView::elementKindSectionHeader, CollectionView::elementKindSectionFooter}) {
                platform::ui::CollectionReusableView* element =
                    view.supplementaryViewForElementKind(kind, IndexPath::forItem(0, 0));
                // Even for an empty list the views must exist: the layout gives them a size, and
                // the source hides them instead of leaving them out.
                ASSERT_NE(element, nullptr) << kind.toStdString();
                EXPECT_EQ(element->isHidden(), !c.shown) << kind.toStdString() << ", pass " << pass;
            }
        }
    }
}

// A first page that brought nothing while the server has more (a page of customer reviews
// only, which the list leaves out) shows no row that could ask for the next: the footer's
// button does. Without more pages the empty list shows no footer.
TEST_F(TableStyleSections, AnEmptyFirstPageWithMorePagesOffersTheLoadMoreButton)
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    CollectionView view(QRectF(0, 0, 320, 480), layout);
    registerHeaderAndFooter(view);
    for (const bool more : {true, false}) {
        SCOPED_TRACE(more ? "more pages" : "last page");
        // A new source for each round, so its paging starts again from no page loaded.
        HeaderList source;
        source.loadMore();
        ASSERT_EQ(source.requests.size(), 1);
        // Set before the handler runs, so that when the empty page arrives the source already
        // knows whether another one follows.
        source.pagingInfo()->setCurrentPage(0);
        source.pagingInfo()->setNextPageAvailable(more);
        source.requests.takeFirst()({}, platform::Error());

        const IndexPath path{0, 0};
        auto* footer = qobject_cast<MZRLoadMoreFooterView*>(
            source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionFooter, path));
        ASSERT_NE(footer, nullptr);
        // The header stays hidden in both rounds, since it depends on items alone; the footer also
        // takes the next-page flag into account.
        EXPECT_TRUE(source.viewForSupplementaryElementOfKind(view, CollectionView::elementKindSectionHeader, path)->isHidden());
        EXPECT_EQ(footer->isHidden(), !more);
        if (!more)
            continue;
        ASSERT_FALSE(footer->loadMoreButton()->isHidden());
        EXPECT_TRUE(footer->loadMoreButton()->isEnabled());
        // Emits the button's signal directly, which checks the connection from button to source
        // without the footer having been laid out in the view.
        Q_EMIT footer->loadMoreButton()->tapped();
        // The first handler was taken out above, so this one entry is the new request.
        EXPECT_EQ(source.requests.size(), 1) << "the button asks for the next page";
    }
}

TEST_F(TableStyleSections, TheLabelHeaderAnswersToItsClassName)
{
    // The identifier is the class name itself, so renaming the class changes what it has to be
    // registered under.
    EXPECT_EQ(MZRLabelCollectionHeaderView::defaultReuseIdentifier(), QStringLiteral("MZRLabelCollectionHeaderView"));
    MZRLabelCollectionHeaderView header(QRectF(0, 0, 320, 30));
    header.layoutIfNeeded();
    // The title keeps 10 free on each side, 320 - 2 * 10 = 300, and uses the full height.
    EXPECT_EQ(header.titleLabel()->frame(), QRectF(10, 0, 300, 30));
}
