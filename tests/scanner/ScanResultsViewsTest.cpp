/*
 * Checks the views that present a scanned article: the column of buttons beside a card, the cards
 * of the grid and list layouts, and the container that puts the grid under a title bar. The tests
 * hand in a made-up article or a fixed frame, then compare frames, hidden states and cell classes
 * with worked-out numbers. Results depend on two globals, the shared reachability and the device
 * idiom, so the fixture sets both again after each test.
 */
#include "MZRCodeScannerResultsButtonContainerView.h"
#include "MZRCodeScannerResultsCollectionViewCell.h"
#include "MZRCodeScannerResultsCollectionViewController.h"
#include "MZRCodeScannerResultsDataSource.h"
#include "MZRScanResultsContainerView.h"

#include "InstalledTheme.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"

#include "TestSupport.h"

#include "foundation/Device.h"
#include "net/Reachability.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using platform::net::Reachability;
using platform::ui::Button;

namespace {

// The samples flag decides whether the column shows its reading button, purchasable whether it
// shows the cart. The card test reads the id 1001 back from the column.
std::shared_ptr<MZRShopArticle> article(bool samples, bool purchasable)
{
    auto made = MZRShopArticle::createWithArticleId(1001, QStringLiteral("9783000010010"), QString(), QStringLiteral("Buch"));
    made->setHasReadingSamples(samples);
    made->setHasTrailer(true); // offered by the article, never by the column
    made->setOnlineAvailabilityState(purchasable ? quint64(MZRShopArticle::OnlineAvailabilityK) : quint64(0));
    return made;
}

class ScanResultsViews : public ::testing::Test {
protected:
    // setShared returns the instance it replaces, which TearDown puts back. The fixed Wi-Fi status
    // keeps the tests independent of the machine's own connection.
    void SetUp() override { m_previous = Reachability::setShared(Reachability::fixed(Reachability::Status::ReachableViaWiFi)); }
    void TearDown() override
    {
        Reachability::setShared(m_previous);
        // The card test ends its last pass on Pad and the idiom is global, so without this line
        // later tests would run as on a tablet.
        platform::Device::setIdiom(platform::Device::Idiom::Phone);
    }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    std::shared_ptr<Reachability> m_previous;
};

// The column shows, top down, reading sample (with samples), cart (when it can be bought)
// and wish list, each with a line above and one below the last; the reading sample's
// image is the unit of the column.
TEST_F(ScanResultsViews, ButtonColumnShowsWhatTheArticleOffers)
{
    struct Case {
        bool samples;
        bool purchasable;
        bool online;
        QStringList shown;
    };
    // Taken from the image, so the expected positions follow the artwork. With a height of 0 they
    // would all collapse to 0 or 1, hence the assertion.
    const double unit = platform::ui::Image::imageNamed(QStringLiteral("ic_leseprobe")).size().height();
    ASSERT_GT(unit, 0);
    const std::vector<Case> cases = {
        {true, true, true, {"reading", "cart", "wishlist"}},
        {true, false, true, {"reading", "wishlist"}},
        {false, true, true, {"cart", "wishlist"}},
        {false, false, false, {"wishlist"}},
        {true, true, false, {"reading", "cart", "wishlist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("samples %1 purchasable %2 online %3").arg(c.samples).arg(c.purchasable).arg(c.online).toStdString());
        Reachability::shared().setStatus(c.online ? Reachability::Status::ReachableViaWiFi : Reachability::Status::NotReachable);
        MZRCodeScannerResultsButtonContainerView column;
        column.setArticle(article(c.samples, c.purchasable));
        const QList<std::pair<QString, Button*>> named = {{"reading", column.readingButton()},
                                                          {"trailer", column.trailerButton()},
                                                          {"cart", column.shoppingCartButton()},
                                                          {"wishlist", column.wishlistButton()}};
        QStringList shown;
        for (const auto& [name, button] : named) {
            if (button->isHidden())
                continue;
            // The number of buttons already found visible is the slot this one must fill, since
            // hidden buttons take no space. With all three shown the tops are 0, unit + 1 and 2 *
            // unit + 1: the 1 is added once, not per button.
            const qsizetype n = shown.size();
            EXPECT_EQ(button->frame().y(), unit * double(n) + (n > 0 ? 1 : 0)) << name.toStdString();
            // A lost connection disables buttons but hides none: the fifth case is offline and
            // still shows three.
            EXPECT_EQ(button->isEnabled(), c.online) << name.toStdString();
            EXPECT_EQ(column.separators().at(n)->frame().y(), button->frame().y());
            shown << name;
        }
        EXPECT_EQ(shown, c.shown);
        int lines = 0;
        for (platform::ui::View* separator : column.separators())
            lines += separator->isHidden() ? 0 : 1;
        EXPECT_EQ(lines, shown.size() + 1);
        // The wish list is shown in each case, so it ends the column. Lines are used from index 0
        // on: with two buttons shown, index 2 is the closing one.
        const Button* last = named.at(3).second;
        EXPECT_EQ(column.separators().at(shown.size())->frame().y(), last->frame().bottom() + 1);
    }

    // No article keeps what the column shows.
    MZRCodeScannerResultsButtonContainerView column;
    column.setArticle(article(true, true));
    column.setArticle(nullptr);
    EXPECT_FALSE(column.readingButton()->isHidden());
}

TEST_F(ScanResultsViews, CardsOfGridAndList)
{
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        platform::Device::setIdiom(idiom);
        const bool pad = idiom == platform::Device::Idiom::Pad;
        SCOPED_TRACE(pad ? "tablet" : "phone");
        const double width = pad ? 49 : 44;
        const double margin = pad ? 15 : 10;
        // The size builds on the shop's own grid card and adds room for the column: 44 x 20 on the
        // phone, 49 x 20 on the tablet.
        EXPECT_EQ(MZRCodeScannerResultsCollectionViewCell::defaultCellSize(MZRShopTypeToys),
                  MZRShopArticleGridCollectionViewCell::defaultCellSize(MZRShopTypeToys) + QSizeF(width, 20));

        MZRCodeScannerResultsCollectionViewCell cell(MZRShopTypeToys);
        cell.setFrame(QRectF(QPointF(), MZRCodeScannerResultsCollectionViewCell::defaultCellSize(MZRShopTypeToys)));
        cell.prepareWithObject(QVariant::fromValue(article(true, true)));
        cell.layoutIfNeeded();
        const QRectF articleFrame = cell.articleView()->frame();
        EXPECT_EQ(articleFrame.x(), margin);
        // The column ends one margin before the right edge and takes its top and height from the
        // article view. On the phone it starts 10 + 44 = 54 before that edge, on the tablet 64.
        EXPECT_EQ(cell.buttonContainer()->frame(),
                  QRectF(cell.contentView()->frame().right() - margin - width, articleFrame.y(), width, articleFrame.height()));
        EXPECT_EQ(cell.buttonContainer()->article()->artikelId().toLongLong(), 1001);

        // The list has no button column: the phone's own small card, the tablet's plain one.
        auto dataSource = std::make_shared<MZRCodeScannerResultsDataSource>();
        MZRCodeScannerResultsCollectionViewController grid(dataSource, MZRShopTypeToys);
        const MZRShopArticleCellClass list = grid.cellClassForLayoutMode(1);
        EXPECT_EQ(list.reuseIdentifier, pad ? QStringLiteral("MZRShopArticleListCollectionViewCell")
                                            : QStringLiteral("MZRCodeScannerResultsListCell"));
        EXPECT_EQ(list.defaultCellSize(MZRShopTypeToys), pad ? QSizeF(384, 160) : QSizeF(240, 140));
        std::unique_ptr<MZRShopArticleCollectionViewCell> listCell(list.make(MZRShopTypeToys));
        EXPECT_TRUE(listCell->findChildren<MZRCodeScannerResultsButtonContainerView*>().isEmpty());
        EXPECT_EQ(grid.cellClassForLayoutMode(0).reuseIdentifier, QStringLiteral("MZRCodeScannerResultsCollectionViewCell"));
        EXPECT_FALSE(grid.cellClassForLayoutMode(2));
    }
}

TEST_F(ScanResultsViews, ContainerHostsTheGridBelowItsTitleBar)
{
    MZRScanResultsContainerView container;
    container.setFrame(QRectF(0, 0, 375, 300));
    container.layoutIfNeeded();
    EXPECT_EQ(container.titleBar()->frame(), QRectF(0, 0, 375, MZRScanResultsContainerView::kTitleBarHeight));
    // The bar's height is written out here, which pins the constant as well: 300 - 44 leaves 256
    // for the grid.
    EXPECT_EQ(container.collectionViewContainer()->frame(), QRectF(0, 44, 375, 256));
    EXPECT_FALSE(container.titleLabel()->text().isEmpty());
    EXPECT_FALSE(container.emptyLabel()->text().isEmpty());
    EXPECT_FALSE(container.isFullscreen());
}

} // namespace
