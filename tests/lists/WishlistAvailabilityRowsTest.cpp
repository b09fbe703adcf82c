/*
 * Drives a wish list cell and its row through real layout, painting and taps, and checks what a
 * user would see, hear or trigger. The usual path is the same: a store is written to the settings,
 * an article goes in through the cell's prepareWithObject, availability is set on the row itself,
 * and the row's views are then inspected. The selected store is state outside the cell and has to
 * be in place before the article is filled in. Frames are read only after a layout has been forced
 * or the pending events have been drained. Tables of cases mostly share one cell, so a state left
 * over from the previous article shows up as a failure.
 */
#include "MZRArchivedUserSettings.h"
#include "MZRArticleCoverImageView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleListCellView.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreAvailabilityView.h"
#include "MZRShopArticleListCellViewDelegate.h"
#include "MZRStoreInfo.h"
#include "MZRTurningImageView.h"
#include "MZRWishlistArticleListCellView.h"
#include "MZRWishlistArticleListCellViewDelegate.h"
#include "MZRWishlistArticleListCollectionViewCell.h"

#include "InstalledTheme.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

// The default state K is one that gives a book its cart button, so tests that pass no state get
// the full row. Every article made here has the id 1001; a test that needs two different ones has
// to change an id itself.
std::shared_ptr<MZRShopArticle> article(MZRShopType shopType, quint64 onlineState = MZRShopArticle::OnlineAvailabilityK)
{
    auto made = std::make_shared<MZRShopArticle>();
    made->setArtikelId(1001);
    made->setTitel(QStringLiteral("Der Sommer am See"));
    made->setShopType(shopType);
    made->setVerkaufspreis(QStringLiteral("22,00 €"));
    made->setOnlineAvailabilityState(onlineState);
    return made;
}

std::shared_ptr<MZRStoreInfo> store(qint64 id)
{
    auto made = std::make_shared<MZRStoreInfo>();
    made->setStoreId(id);
    made->setValueForKey(QStringLiteral("city"), QStringLiteral("München"));
    made->setValueForKey(QStringLiteral("address"), QStringLiteral("Marktplatz 1"));
    return made;
}

// Keeps the address of the reporting row for each press, in order and with repeats. Comparing with
// a list of one row therefore proves both who reported and that it happened exactly once. The rows
// are not owned.
class RecordingDelegate : public MZRWishlistArticleListCellViewDelegate {
public:
    void wishlistArticleListCellViewDidPressDeleteButton(MZRWishlistArticleListCellView& cellView) override
    {
        deleted << &cellView;
    }
    void wishlistArticleListCellViewDidPressAddToShoppingCartButton(MZRWishlistArticleListCellView& cellView) override
    {
        moved << &cellView;
    }
    QList<MZRWishlistArticleListCellView*> deleted;
    QList<MZRWishlistArticleListCellView*> moved;
};

// The same kind of record for the formats button, which reports through the delegate of the base
// list row and so hands over the base type.
class RecordingFormatsDelegate : public MZRShopArticleListCellViewDelegate {
public:
    void didPressShowFormatSelectorButton(MZRShopArticleListCellView& view, platform::ui::Button& button) override
    {
        Q_UNUSED(button);
        presses << &view;
    }
    QList<MZRShopArticleListCellView*> presses;
};

// The views below the row that would be on the screen with it.
QList<QWidget*> shownViews(QWidget* row)
{
    QList<QWidget*> shown;
    // isVisibleTo asks whether the widget would be visible if the row were shown, so the tests
    // work without ever opening a window. findChildren descends into nested views, and a child of
    // a hidden view is left out.
    for (QWidget* widget : row->findChildren<QWidget*>())
        if (widget->isVisibleTo(row))
            shown << widget;
    return shown;
}

// isAncestorOf is false for a widget and itself, hence the separate comparison. A label or image
// inside a button counts as part of that button.
bool isOrIsIn(const QWidget* widget, const QWidget* view)
{
    return widget == view || view->isAncestorOf(widget);
}

// The members are built in the order they are declared, so the temporary home exists before the
// theme is installed and is removed after it.
class WishlistAvailabilityRows : public ::testing::Test {
protected:
    // The cell's row, given a book with its author.
    static MZRWishlistArticleListCellView* filledWithABook(MZRWishlistArticleListCollectionViewCell& cell)
    {
        auto book = article(MZRShopTypeBooks);
        book->setAutorInterpret({QStringLiteral("Hanna Berg")});
        cell.prepareWithObject(QVariant::fromValue(book));
        return cell.wishlistArticleView();
    }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
};

// The book without a store stands at both ends of the table: first on a fresh row, last after rows
// that had shown the bar, which proves that the bar is also taken away again.
TEST_F(WishlistAvailabilityRows, OnlyABookShowsItsAvailabilityAndOnlyWhileAStoreIsSelected)
{
    enum class Store { None, Main, Temporary };
    const struct {
        MZRShopType shopType;
        Store store;
        bool shown;
    } cases[] = {
        {MZRShopTypeBooks, Store::None, false},   {MZRShopTypeBooks, Store::Main, true},
        {MZRShopTypeBooks, Store::Temporary, true}, {MZRShopTypeEBooks, Store::Main, false},
        {MZRShopTypeEBooks, Store::Temporary, false}, {MZRShopTypeToys, Store::Main, false},
        {MZRShopTypeBooks, Store::None, false},
    };
    // One cell for all, as the list reuses its cells: each article decides afresh.
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = cell.wishlistArticleView();
    // State and text are set once, before any article. The refills below must neither reset nor
    // replace them, which the checks after the loop rely on.
    row->setAvailability(1);
    row->setAvailabilityText(QStringLiteral("1 Stück"));
    for (const auto& c : cases) {
        // Both stores are written in every pass, with null for the one not wanted, so none
        // survives from the case before. For the Temporary case the main store is null and store
        // 610 is selected; for None both are null.
        MZRStoreInfo::setMainStore(c.store == Store::Main ? store(4711) : nullptr);
        MZRArchivedUserSettings().setSelectedTemporaryStore(c.store == Store::Temporary ? store(610) : nullptr);
        // The fill comes after the stores because it is the step at which the row decides about
        // its bar.
        cell.prepareWithObject(QVariant::fromValue(article(c.shopType)));
        EXPECT_EQ(!row->storeAvailabilityContainer()->isHidden(), c.shown)
            << int(c.shopType) << " store " << int(c.store);
    }
    EXPECT_EQ(row->availability(), 1u) << "a reused row keeps its state until it is given another";

    // A reused row's refresh lays it out once, with the wish list's own spacings.
    testsupport::drainEvents();
    // The loop's own layout requests have been drained by now, so the difference counts just the
    // refresh that follows. Emptying the cell and filling it again must be merged into one pass; a
    // layout forced in either step would make it two.
    const int passes = row->layoutPassCount();
    cell.prepareForReuse();
    cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeBooks)));
    testsupport::drainEvents();
    EXPECT_EQ(row->layoutPassCount(), passes + 1);
    EXPECT_EQ(row->storeAvailabilityView()->storeAvailabilityLabel()->text(), "1 Stück");
    ASSERT_NE(row->storeAvailabilityView()->storeAvailabilityTitleLabel(), nullptr) << "the wish list's row has its title";
}

// Both the state and the type decide: a book has the button in states K and V but not in N, while
// an e-book has none even in state K. The delete button does not depend on either.
TEST_F(WishlistAvailabilityRows, OnlyWhatCanBeBoughtHasTheCartButtonAndTheButtonsTellTheDelegate)
{
    const struct {
        MZRShopType shopType;
        quint64 onlineState;
        bool cart;
    } cases[] = {
        {MZRShopTypeBooks, MZRShopArticle::OnlineAvailabilityK, true},
        {MZRShopTypeBooks, MZRShopArticle::OnlineAvailabilityV, true},
        {MZRShopTypeBooks, MZRShopArticle::OnlineAvailabilityN, false},
        {MZRShopTypeToys, MZRShopArticle::OnlineAvailabilityG, false},
        {MZRShopTypeEBooks, MZRShopArticle::OnlineAvailabilityK, false},
    };
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = cell.wishlistArticleView();
    RecordingDelegate delegate;
    row->setWishlistCellDelegate(&delegate);
    for (const auto& c : cases) {
        cell.prepareWithObject(QVariant::fromValue(article(c.shopType, c.onlineState)));
        EXPECT_EQ(!row->addToShoppingCartButton()->isHidden(), c.cart) << int(c.shopType) << " " << c.onlineState;
        // The separator stands between the two buttons, so it has to come and go with the cart
        // button.
        EXPECT_EQ(!row->buttonSeparator()->isHidden(), c.cart);
        EXPECT_FALSE(row->deleteButton()->isHidden());
    }

    // The last case left an e-book in the row, which has no cart button to tap, so a book that can
    // be bought is filled in first.
    cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeBooks)));
    testsupport::tap(row->deleteButton());
    testsupport::tap(row->addToShoppingCartButton());
    // One entry in each list shows that a tap is reported once and that neither button triggers
    // the other's callback.
    EXPECT_EQ(delegate.deleted, QList<MZRWishlistArticleListCellView*>{row});
    EXPECT_EQ(delegate.moved, QList<MZRWishlistArticleListCellView*>{row});
}

// The expected edges come from the table. On the phone the bar starts at 10, the cart button ends
// at 320 - 10 = 310 and the bottoms lie at 198 - 12 = 186; on the pad these are 20, 384 - 20 = 364
// and 213 - 23 = 190.
TEST_F(WishlistAvailabilityRows, SizesAndSpacingsFollowTheDeviceAndTheBarStaysBelowTheContent)
{
    const struct {
        platform::Device::Idiom idiom;
        QSizeF cell;
        double iconWidth;
        double horizontal;
        double vertical;
    } cases[] = {
        {platform::Device::Idiom::Phone, QSizeF(320, 198), 30, 10, 12},
        {platform::Device::Idiom::Pad, QSizeF(384, 213), 50, 20, 23},
    };
    // Without a selected store the book would not show its bar, and the bar's frame is measured
    // below.
    MZRStoreInfo::setMainStore(store(4711));
    for (const auto& c : cases) {
        // The scope is opened before the bar and the cell are built, and being declared first it
        // ends after both are gone. Each view thus lives under one idiom from construction to
        // destruction.
        testsupport::IdiomScope idiom(c.idiom);
        EXPECT_EQ(MZRWishlistArticleListCollectionViewCell::defaultCellSize(), c.cell);
        MZRStoreAvailabilityView bar;
        EXPECT_EQ(bar.iconWidthConstraint(), c.iconWidth);
        bar.setFrame(QRectF(0, 0, c.cell.width(), MZRStoreAvailabilityView::kHeight));
        // The constraint is only the wanted width; the icon's frame shows it once the layout has
        // run, so the value is checked both before and after.
        bar.layoutIfNeeded();
        EXPECT_EQ(bar.iconView()->frame().width(), c.iconWidth);

        MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), c.cell));
        MZRWishlistArticleListCellView* row = cell.wishlistArticleView();
        EXPECT_EQ(row->horizontalDynamicLayoutConstraints(), c.horizontal);
        EXPECT_EQ(row->verticlaDynamicLayoutConstraints(), c.vertical);

        cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeBooks)));
        cell.layoutIfNeeded();
        // The bar keeps the device's spacings to the row's edges; the list row's content
        // stays above it.
        const QRectF availability = row->storeAvailabilityContainer()->frame();
        const QRectF remove = row->deleteButton()->frame();
        const QRectF cart = row->addToShoppingCartButton()->frame();
        EXPECT_EQ(availability.left(), c.horizontal);
        EXPECT_EQ(cart.right(), c.cell.width() - c.horizontal);
        EXPECT_EQ(remove.bottom(), c.cell.height() - c.vertical);
        EXPECT_EQ(availability.bottom(), c.cell.height() - c.vertical);
        // The bar may touch the remove button, but the two buttons need a real gap between them,
        // hence LE here and LT in the next check.
        EXPECT_LE(availability.right(), remove.left());
        EXPECT_LT(remove.right(), cart.left());
        EXPECT_LE(row->priceLabel()->frame().bottom(), availability.top()) << "prices above the bar";
        EXPECT_LE(row->coverImageViewContainter()->frame().bottom(), availability.top());
        // This view lies inside the container and its frame is relative to it, so the limits are 0
        // and the container's height, not the bar's position in the row.
        EXPECT_GE(row->storeAvailabilityView()->frame().top(), 0.0);
        EXPECT_LE(row->storeAvailabilityView()->frame().bottom(), availability.height());

        // Without the cart button the remove button takes the edge.
        cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeEBooks)));
        cell.layoutIfNeeded();
        // On the phone this is again 320 - 10 = 310, the right edge that the cart button held for
        // the book.
        EXPECT_EQ(row->deleteButton()->frame().right(), c.cell.width() - c.horizontal);
    }
    EXPECT_EQ(MZRStoreAvailabilityView::defaultReuseIdentifier(), "MZRStoreAvailabilityView");
}

// Painting texts instead of showing labels takes them away from assistive technology, so the test
// checks both halves together: no views besides the buttons, and an accessible name that carries
// the painted texts.
TEST_F(WishlistAvailabilityRows, TheRowPaintsItsTextsShowsOnlyItsButtonsAndNamesWhatItPaints)
{
    MZRStoreInfo::setMainStore(store(4711));
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = filledWithABook(cell);
    row->setAvailability(1);
    row->setAvailabilityText(QStringLiteral("1 Stück"));
    cell.layoutIfNeeded();

    // Each shown widget costs a scrolling list its show and paint event: the texts, cover
    // and availability are drawn by the row, only the buttons take touches as views.
    for (QWidget* shown : shownViews(row)) {
        EXPECT_TRUE(isOrIsIn(shown, row->deleteButton()) || isOrIsIn(shown, row->addToShoppingCartButton()))
            << shown->metaObject()->className();
    }
    // The loop above would also pass with no view shown at all, so both buttons are asked for by
    // name.
    EXPECT_TRUE(row->deleteButton()->isVisibleTo(row));
    EXPECT_TRUE(row->addToShoppingCartButton()->isVisibleTo(row));

    // What is painted is still said: the row's accessible name holds its texts in order.
    const QString name = row->accessibleName();
    const QStringList said{QStringLiteral("Der Sommer am See"), QStringLiteral("Hanna Berg"), QStringLiteral("22,00 €"),
                           row->storeAvailabilityView()->storeAvailabilityTitleLabel()->text(), QStringLiteral("1 Stück")};
    // Each search starts where the previous text was found, which makes the order count and not
    // just the presence. A missing text gives -1 and fails, since from is never below 0; max keeps
    // from at its old place then, so the remaining texts are still searched from a valid position.
    qsizetype from = 0;
    for (const QString& text : said) {
        const qsizetype at = name.indexOf(text, from);
        EXPECT_GE(at, from) << text.toStdString() << " in " << name.toStdString();
        from = std::max(from, at);
    }
    // Only the text changes here, without a new fill or layout, so the setter itself has to bring
    // the name up to date. The availability is the last text in the name.
    row->setAvailabilityText(QStringLiteral("3 Stück"));
    EXPECT_TRUE(row->accessibleName().endsWith(QStringLiteral("3 Stück"))) << row->accessibleName().toStdString();

    // An e-book has no availability in the store: nor has its name.
    cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeEBooks)));
    EXPECT_TRUE(row->accessibleName().startsWith(QStringLiteral("Der Sommer am See"))) << row->accessibleName().toStdString();
    // The row was given "3 Stück" just before and the fill brings no other text, so the name must
    // leave out a text that the row may still hold.
    EXPECT_FALSE(row->accessibleName().contains(QStringLiteral("Stück"))) << row->accessibleName().toStdString();
}

// State 4 is the running check; 0 to 3 are answers, each with its own light. State 4 appears twice
// among the books with an answer in between, so the icon has to stop and start again on the same
// row.
TEST_F(WishlistAvailabilityRows, OnlyARunningCheckShowsItsTurningIconWhereTheRowsLightStands)
{
    MZRStoreInfo::setMainStore(store(4711));
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = cell.wishlistArticleView();
    const struct {
        MZRShopType shopType;
        uint state;
        bool turning;
        QString light;
    } cases[] = {
        {MZRShopTypeBooks, 4, true, QStringLiteral("ic_vf_pruefen")}, {MZRShopTypeBooks, 0, false, QStringLiteral("ic_vf_gruen")},
        {MZRShopTypeBooks, 4, true, QStringLiteral("ic_vf_pruefen")}, {MZRShopTypeBooks, 1, false, QStringLiteral("ic_vf_gelb")},
        {MZRShopTypeBooks, 2, false, QStringLiteral("ic_vf_rot")},  {MZRShopTypeBooks, 3, false, QStringLiteral("ic_vf_rogation")},
        // A row without its availability shows no check either.
        {MZRShopTypeToys, 4, false, QStringLiteral("ic_vf_pruefen")},
    };
    for (const auto& c : cases) {
        cell.prepareWithObject(QVariant::fromValue(article(c.shopType)));
        // A fill keeps the state of the article before, so the case's state is set afterwards.
        row->setAvailability(c.state);
        cell.layoutIfNeeded();
        const auto trace = std::to_string(int(c.shopType)) + " state " + std::to_string(c.state);
        // Visibility and motion are checked separately, because a hidden icon that still spins
        // would keep causing work without anyone seeing it.
        EXPECT_EQ(row->checkingSpinner()->isVisibleTo(row), c.turning) << trace;
        EXPECT_EQ(row->checkingSpinner()->isSpinning(), c.turning) << trace;
        EXPECT_EQ(row->storeAvailabilityView()->statusImageName(), c.light) << trace;
        // The light's hidden flag follows the turning icon and not the bar. The toy in state 4 is
        // therefore expected to have an unhidden light with the name for checking, although its
        // row shows no availability.
        EXPECT_EQ(row->storeAvailabilityView()->storeAvailabilityStatusImageView()->isHidden(), c.turning)
            << trace << ": the light is painted unless the turning icon stands in its place";
        if (c.turning) {
            // Both frames are compared in the row's coordinates, so the icon has to lie within the
            // bar without any conversion.
            const QRectF bar = row->storeAvailabilityContainer()->frame();
            const QRectF icon = row->checkingSpinner()->frame();
            EXPECT_TRUE(bar.contains(icon)) << trace;
            EXPECT_EQ(icon.size(), QSizeF(MZRStoreAvailabilityStateView::kIconSize, MZRStoreAvailabilityStateView::kIconSize));
        }
    }
    // The row's own icon turns; the unshown one it paints from does not wake the clock.
    cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeBooks)));
    row->setAvailability(4);
    testsupport::drainEvents();
    EXPECT_FALSE(row->storeAvailabilityView()->storeAvailabilityStatusImageView()->isTurning());
    // An answer that arrives while the check runs has to remove the icon by itself, with no refill
    // in between.
    row->setAvailability(2);
    EXPECT_FALSE(row->checkingSpinner()->isVisibleTo(row));
}

// The row is painted once as a whole and then once for each small region into a fresh image.
// Inside the region the two pictures must match pixel for pixel.
TEST_F(WishlistAvailabilityRows, APartOfTheRowRepaintedLooksAsInTheWholeRow)
{
    // A turning icon or an answer repaints a small part of the row, which then paints only
    // the views that part reaches: nothing the part shows may go missing, the cover's
    // turned stand-in included.
    MZRStoreInfo::setMainStore(store(4711));
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = filledWithABook(cell);
    row->setAvailability(1, QStringLiteral("1 Stück"));
    cell.layoutIfNeeded();

    // The images are measured in pixels and the frames in the layout's units. At a scale of 2, a
    // row of 320 by 198 would need an image of 640 by 396.
    const double scale = platform::Device::scale();
    const QSize pixels = (row->bounds().size() * scale).toSize();
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Both images start out transparent, so pixels that the
    // row leaves unpainted are equal too.
    whole.fill(Qt::transparent);
    row->render(&whole);
    const QRectF cover = row->coverImageView()->frame();
    // The light's frame is relative to the availability view, which in turn lies in the container.
    // Adding both origins moves it into the row's coordinates, as the other parts already are.
    const QRectF light = row->storeAvailabilityView()->storeAvailabilityStatusImageView()->frame().translated(
        row->storeAvailabilityContainer()->frame().topLeft() + row->storeAvailabilityView()->frame().topLeft());
    // The parts are chosen to cut through views: the cover's strip reaches 4 to either side of its
    // right edge, and the strip across the row is 6 high and crosses whatever stands at half
    // height.
    const struct {
        const char* what;
        QRectF part;
    } parts[] = {
        {"the availability's light", light},
        {"the cover's edge", QRectF(cover.right() - 4, cover.top(), 8, cover.height())},
        {"the title's line", row->titleLabel()->frame()},
        {"a strip across the row", QRectF(0, row->bounds().height() / 2 - 3, row->bounds().width(), 6)},
    };
    for (const auto& c : parts) {
        // toAlignedRect grows outwards to whole pixels, so a part from 10.5 to 18.5 becomes 10 to
        // 19. The intersection then cuts off what would lie outside the image.
        const QRect region = QRectF(c.part.topLeft() * scale, c.part.size() * scale).toAlignedRect().intersected(whole.rect());
        // Qt takes an empty region as the whole widget, so the comparison would pass without
        // having tested a partial repaint.
        ASSERT_FALSE(region.isEmpty()) << c.what;
        QImage part(pixels, QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        // The region's corner is passed as the target offset as well, so the part lands at the
        // same place as in the whole picture and one rectangle can cut out both.
        row->render(&part, region.topLeft(), QRegion(region));
        EXPECT_TRUE(part.copy(region) == whole.copy(region)) << c.what;
    }
}

// The line is drawn by the row and its button is not a shown view, so the taps go to the row with
// a position, and the row has to work out what was hit.
TEST_F(WishlistAvailabilityRows, ATapOnTheOtherFormatsLineTheRowDrawsAsksForTheFormats)
{
    MZRWishlistArticleListCollectionViewCell cell(QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
    MZRWishlistArticleListCellView* row = cell.wishlistArticleView();
    RecordingFormatsDelegate formats;
    row->setDelegate(&formats);
    auto book = article(MZRShopTypeBooks);
    auto ebook = article(MZRShopTypeEBooks);
    // An id of its own makes this a different article from the shown book, which keeps 1001.
    ebook->setArtikelId(1002);
    // The answer lists the shown book again as a record of its own (itself it would hold for good).
    book->setLinkedArticles({article(MZRShopTypeBooks), ebook});
    cell.prepareWithObject(QVariant::fromValue(book));
    cell.layoutIfNeeded();
    // If the line were missing, the taps below would say nothing about it, so the test stops here.
    ASSERT_FALSE(row->additionalFormatsLabel()->text().isEmpty());

    testsupport::tap(row, row->titleLabel()->frame().center());
    EXPECT_TRUE(formats.presses.isEmpty()) << "the title is no button";
    testsupport::tap(row, row->additionalFormatsButton()->frame().center());
    EXPECT_EQ(formats.presses, QList<MZRShopArticleListCellView*>{row});

    // Without other formats the line is gone, and so is its button.
    formats.presses.clear();
    // The position is taken while the line still exists. After the refill the same spot is tapped,
    // which would find a button left behind from the previous book.
    const QPointF line = row->additionalFormatsButton()->frame().center();
    cell.prepareWithObject(QVariant::fromValue(article(MZRShopTypeBooks)));
    cell.layoutIfNeeded();
    testsupport::tap(row, line);
    EXPECT_TRUE(formats.presses.isEmpty());
    // The recorder is declared after the cell and is destroyed before it, so the row must let go
    // of it first.
    row->setDelegate(nullptr);
}

} // namespace
