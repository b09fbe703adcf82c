/*
 * Checks how the grid tile and the list row present a shop article: variant and size, texts,
 * prices, stars, cover and the notice for a deprecated article. The fixture installs its own image
 * manager and debug settings, aimed at a local backend, and tests that depend on per-shop sizes
 * first call loadBootstrap(). A test makes a view, passes it an article through setArticle() and
 * reads back texts, fonts and frames. Several tests send many articles through one view, because a
 * reused view must drop what the previous article left. The last two tests write pictures to look
 * at.
 */
#include "InstalledTheme.h"
#include "LocalBackend.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "GVKTheming.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBookCoverImageView.h"
#include "MZRBootstrap.h"
#include "MZRGamesPlaceholderImageView.h"
#include "MZRImageManager.h"
#include "MZRRatingBar.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCellViewDelegate.h"
#include "MZRTestDebugSettings.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "net/NetworkAccess.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

using platform::Device;
using platform::localizedString;
using testsupport::runUntil;

namespace {

// Switches the device idiom, which is shared by the whole process, for one block and puts the old
// one back at its end, also when a failed ASSERT leaves the test early. The initializer reads the
// current idiom before the constructor body changes it. Views take their size from the idiom, so
// the scope has to stand before the view is made.
class IdiomScope {
public:
    explicit IdiomScope(Device::Idiom idiom) : m_previous(Device::idiom()) { Device::setIdiom(idiom); }
    ~IdiomScope() { Device::setIdiom(m_previous); }

private:
    Device::Idiom m_previous;
};

// Notes the addresses of the row and button of a press, in order. The pointers are not owned and
// serve for comparison only, so the views have to outlive the checks.
struct RecordingListDelegate : MZRShopArticleListCellViewDelegate {
    std::vector<std::pair<MZRShopArticleListCellView*, platform::ui::Button*>> presses;
    void didPressShowFormatSelectorButton(MZRShopArticleListCellView& view, platform::ui::Button& button) override
    {
        presses.emplace_back(&view, &button);
    }
};

// Implements nothing: the optional method stays the default.
struct SilentListDelegate : MZRShopArticleListCellViewDelegate {};

// Makes an article with just the fields a view needs at least. Tests lean on the default price
// "22,00 €" without setting it, for instance where a view must keep its old price, so changing it
// here changes their expected texts.
std::shared_ptr<MZRShopArticle> article(MZRShopType shopType, const QString& title = QStringLiteral("Der Sommer am See"))
{
    // The counter lives as long as the process, so no two articles made here share an id, not even
    // across tests. The actual number depends on which tests ran before; expect no fixed id.
    static qint64 nextId = 1001;
    auto made = std::make_shared<MZRShopArticle>();
    made->setArtikelId(nextId++);
    made->setShopType(shopType);
    made->setTitel(title);
    made->setVerkaufspreis(QStringLiteral("22,00 €"));
    return made;
}

// The medium is the format name, such as "Taschenbuch", that the views show for a game or list
// among the other formats.
std::shared_ptr<MZRShopArticle> withMedium(MZRShopType shopType, const QString& medium)
{
    auto made = article(shopType);
    made->setMedium(medium);
    return made;
}

// An answer lists the shown format among its linked ones again, as a record of its own (the
// same object would hold itself, and never be freed).
std::shared_ptr<MZRShopArticle> listedAgain(const std::shared_ptr<MZRShopArticle>& shown)
{
    auto made = std::make_shared<MZRShopArticle>();
    // Id, shop type, title and medium are equal to those of the shown article, while the object
    // differs. Only these four are copied; price, rating and linked articles stay unset.
    made->setArtikelId(shown->artikelId());
    made->setShopType(shown->shopType());
    made->setTitel(shown->titel());
    made->setMedium(shown->medium());
    return made;
}

// The local backend's bootstrap settings map each shop to its layout, and its image
// routes serve covers.
class ArticleCellViewsTest : public ::testing::Test {
protected:
    // The shared instances are exchanged before a view exists, and the old ones are kept for
    // TearDown(). Passing nullptr discards the current debug settings, so the sharedInstance()
    // calls after it work on fresh ones. Environment and port have to be set before
    // loadBootstrap() sends its request, or it would not go to this test's backend.
    void SetUp() override
    {
        previousManager = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>());
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
        // Drops settings an earlier test may have loaded. A test that does not call
        // loadBootstrap() thus starts without shop layouts, whatever ran before it.
        MZRBootstrap::resetBootstrap();
    }
    // GoogleTest calls this after a failed ASSERT too, so the shared state is restored in any
    // case. The fixture's members are destroyed only afterwards, which means the backend still
    // exists while the bootstrap, the image manager and the network manager are let go.
    void TearDown() override
    {
        MZRBootstrap::resetBootstrap();
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        MZRImageManager::setSharedInstance(previousManager);
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }
    // Turns the asynchronous load into a blocking one by waiting with runUntil() for the
    // completion. The completion ignores status and error and only marks the end, so success is
    // judged by whether a bootstrap is there afterwards. A timeout and a failed answer both give
    // false, which callers catch with ASSERT_TRUE.
    bool loadBootstrap()
    {
        bool loaded = false;
        MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
        return runUntil([&loaded] { return loaded; }) && MZRBootstrap::applicationBootstrap();
    }
    // Builds the address from the article's id, so an article with id 1001 asks for
    // /images/covers/1001.jpg on this test's own backend. The port belongs to that backend, so the
    // address is of use only within the running test.
    QString coverURL(const std::shared_ptr<MZRShopArticle>& shopArticle) const
    {
        return backend.url(QStringLiteral("/images/covers/%1.jpg").arg(shopArticle->artikelId().toLongLong())).toString();
    }

    // Members are built from top to bottom and destroyed in reverse. The temporary home therefore
    // exists before the theme and the backend start and is removed after both are gone; keep it
    // first.
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    testsupport::LocalBackend backend;
    // Holding the replaced instances as shared pointers keeps them alive while others stand in
    // their place.
    std::shared_ptr<MZRImageManager> previousManager;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
};

using ArticleGridCellViewTest = ArticleCellViewsTest;
using ArticleListCellViewTest = ArticleCellViewsTest;

// The factory returns a raw pointer, so the result is wrapped at once and freed with the test. The
// object may be one of the derived variants even though the pointer names the base class.
std::unique_ptr<MZRShopArticleGridCellView> gridView(MZRShopType shopType)
{
    return std::unique_ptr<MZRShopArticleGridCellView>(MZRShopArticleGridCellView::shopArticleViewForShopType(shopType));
}

// Wraps the raw pointer of the factory, as gridView() does. No shop type is needed: one list row
// class serves them all and adapts when the article is set.
std::unique_ptr<MZRShopArticleListCellView> listView()
{
    return std::unique_ptr<MZRShopArticleListCellView>(MZRShopArticleListCellView::shopArticleListCellView());
}

} // namespace

// --- Grid views ---------------------------------------------------------------------

TEST_F(ArticleGridCellViewTest, TheShopTypePicksTheVariantAndItsLayoutTheSize)
{
    // The sizes per shop come from the bootstrap settings, so they must be loaded before the first
    // view is made.
    ASSERT_TRUE(loadBootstrap());
    struct Case {
        MZRShopType shopType;
        // A std::type_info cannot be copied, so the case holds a reference. The objects that
        // typeid yields last until the program ends, which keeps the reference valid.
        const std::type_info& variant;
        QSizeF phone, tablet;
    };
    // Each pair gives the frame on the phone and on the tablet, width before height.
    const QSizeF book(90, 158), bookPad(140, 240), audio(90, 108), audioPad(140, 160), games(90, 138), gamesPad(140, 210);
    // Variant and size are chosen separately and need not go together: movies use the games
    // variant at the book size of 90 x 158, toys the same variant at 90 x 138. The number 12 and
    // the type None fall back to the book variant.
    const Case cases[] = {
        {MZRShopTypeNone, typeid(MZRBookShopArticleView), book, bookPad},
        {MZRShopTypeBooks, typeid(MZRBookShopArticleView), book, bookPad},
        {MZRShopTypeEBooks, typeid(MZRBookShopArticleView), book, bookPad},
        {MZRShopType(12), typeid(MZRBookShopArticleView), book, bookPad},
        {MZRShopTypeAudioBooks, typeid(MZRShopArticleGridCellView), audio, audioPad},
        {MZRShopTypeAudioBookDownloads, typeid(MZRShopArticleGridCellView), audio, audioPad},
        {MZRShopTypeMusic, typeid(MZRShopArticleGridCellView), audio, audioPad},
        {MZRShopTypeMovies, typeid(MZRGamesShopArticleView), book, bookPad},
        {MZRShopTypeToys, typeid(MZRGamesShopArticleView), games, gamesPad},
        {MZRShopTypeGames, typeid(MZRGamesShopArticleView), games, gamesPad},
        // Unmapped in the bootstrap settings: the book layout's size.
        {MZRShopTypeSoftware, typeid(MZRGamesShopArticleView), book, bookPad},
    };
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        // Declared inside the loop, so the idiom goes back after each round, and before
        // gridView(), which reads it.
        IdiomScope scope(idiom);
        const bool pad = idiom == Device::Idiom::Pad;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "shop type " << c.shopType << (pad ? " on the tablet" : " on the phone"));
            const auto view = gridView(c.shopType);
            // typeid gives the dynamic type only for an expression that denotes the object itself.
            // The named reference supplies one without a call inside typeid, where compilers warn
            // about an operand that gets evaluated.
            const auto& shownView = *view;
            EXPECT_EQ(typeid(shownView), c.variant);
            EXPECT_EQ(view->frame(), QRectF(QPointF(0, 0), pad ? c.tablet : c.phone));
            EXPECT_EQ(view->metadataSpacing(), pad ? 18.0 : 8.0);
            // The metadata strip is as wide as the tile and has a fixed height per idiom: 90 x 28
            // for a book on the phone, 140 x 38 on the tablet.
            EXPECT_EQ(view->metadataViewSize(), QSizeF(view->frame().width(), pad ? 38.0 : 28.0));
            // The cast gives null for another class. Comparing the result with the expected
            // variant checks both directions: a book tile has the book cover view, and the other
            // variants do not.
            const bool bookCover = dynamic_cast<MZRBookCoverImageView*>(view->coverImageView()) != nullptr;
            EXPECT_EQ(bookCover, c.variant == typeid(MZRBookShopArticleView));
            const bool gamesPlaceholder
                = dynamic_cast<MZRGamesPlaceholderImageView*>(view->coverImageView()->placeholderView()) != nullptr;
            EXPECT_EQ(gamesPlaceholder, c.variant == typeid(MZRGamesShopArticleView));
        }
    }
}

TEST_F(ArticleGridCellViewTest, AGameShowsItsMediumAndABookItsAuthorsInThePlaceholder)
{
    const auto game = withMedium(MZRShopTypeGames, QStringLiteral("Nintendo Switch"));
    // The author is a decoy. If the games tile used the author as the book tile does, "Nobody"
    // would appear instead of the medium.
    game->setAutorInterpret({QStringLiteral("Nobody")});
    const auto games = gridView(MZRShopTypeGames);
    games->setArticle(game);
    EXPECT_EQ(games->coverImageView()->placeholderView()->authorLabel()->text(), QStringLiteral("Nintendo Switch"));

    // Here the medium is the decoy, with the authors as the expected text.
    const auto book = withMedium(MZRShopTypeBooks, QStringLiteral("Taschenbuch"));
    book->setAutorInterpret({QStringLiteral("Hanna Lindqvist")});
    const auto books = gridView(MZRShopTypeBooks);
    books->setArticle(book);
    EXPECT_EQ(books->coverImageView()->placeholderView()->authorLabel()->text(), QStringLiteral("Hanna Lindqvist"));
}

TEST_F(ArticleGridCellViewTest, ThePriceFontFollowsTheDiscountOnAReusedView)
{
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        const bool pad = idiom == Device::Idiom::Pad;
        const auto view = gridView(MZRShopTypeBooks);
        const auto regular = article(MZRShopTypeBooks);
        const auto discounted = article(MZRShopTypeBooks);
        // A struck price beside the selling price is what makes the article count as discounted;
        // there is no separate flag to set.
        discounted->setStreichpreis(QStringLiteral("26,00 €"));
        discounted->setVerkaufspreis(QStringLiteral("19,99 €"));
        // The third step repeats the first, so a view that kept the special font after the
        // discounted article would fail there. The regular object can be used twice only because
        // another article is shown in between: setting the object already on show does nothing.
        const struct {
            std::shared_ptr<MZRShopArticle> shown;
            QString fontClass;
        } steps[] = {
            {regular, pad ? "FGrPr" : "FRePr"},
            {discounted, pad ? "FGrSp" : "FReSp"},
            {regular, pad ? "FGrPr" : "FRePr"},
        };
        for (const auto& step : steps) {
            view->setArticle(step.shown);
            // The class name and the resulting font are checked separately: the label has to carry
            // the right theme class and that class has to have taken effect on its font.
            EXPECT_EQ(fontClass(*view->currentPriceLabel()), step.fontClass);
            EXPECT_EQ(view->currentPriceLabel()->font(), gvk_fontWithName(step.fontClass));
            EXPECT_EQ(view->currentPriceLabel()->text(), step.shown->verkaufspreis());
        }
    }
}

// What the customer pays for a reduced article is a price like any other: as large, as bold
// and as red, not a grey footnote under the regular prices around it.
TEST_F(ArticleGridCellViewTest, AReducedPriceIsDrawnAsLargeBoldAndRedAsARegularOne)
{
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        SCOPED_TRACE(idiom == Device::Idiom::Pad ? "tablet" : "phone");
        // Two views are used, not one reused view, so that both labels can be compared while their
        // articles are still on show.
        const auto regularView = gridView(MZRShopTypeBooks);
        const auto regular = article(MZRShopTypeBooks);
        regular->setVerkaufspreis(QStringLiteral("26,00 €"));
        regularView->setArticle(regular);
        const auto reducedView = gridView(MZRShopTypeBooks);
        const auto reduced = article(MZRShopTypeBooks);
        reduced->setStreichpreis(QStringLiteral("26,00 €"));
        reduced->setVerkaufspreis(QStringLiteral("19,99 €"));
        reducedView->setArticle(reduced);
        // Without a discount both views would take the regular path and the comparisons below
        // would agree without proving anything.
        ASSERT_TRUE(reduced->hasDiscount());

        // Both references point into labels that belong to the views, so they hold only while
        // regularView and reducedView exist.
        const platform::ui::Label& price = *regularView->currentPriceLabel();
        const platform::ui::Label& paid = *reducedView->currentPriceLabel();
        EXPECT_EQ(paid.font().weight(), platform::ui::Font::Weight::Bold);
        EXPECT_EQ(paid.font().pointSize(), price.font().pointSize());
        EXPECT_EQ(paid.textColor(), price.textColor());
    }
}

TEST_F(ArticleGridCellViewTest, TheRatingShowsWholeStarsAndNoBarWithoutRating)
{
    // The rating is cut down, not rounded: 4.7 gives 4 stars and 3.9 gives 3. Values below 1 give
    // none, and so do a missing rating and a negative one.
    const struct {
        QVariant rating;
        int stars;
    } cases[] = {{4.7, 4}, {3.9, 3}, {5, 5}, {1, 1}, {0.9, 0}, {0, 0}, {QVariant(), 0}, {-2, 0}};
    const auto view = gridView(MZRShopTypeBooks);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating.toString().toStdString());
        const auto rated = article(MZRShopTypeBooks);
        rated->setRating(c.rating);
        // The bar is also hidden when the price leaves it no room. A price as short as "5 €" rules
        // that out, so here hiding depends on the stars alone.
        rated->setVerkaufspreis(QStringLiteral("5 €"));
        view->setArticle(rated);
        EXPECT_EQ(view->ratingBar()->ratingValue(), c.stars);
        if (c.stars == 0) {
            // Checked before layoutIfNeeded(), because a bar without stars must vanish with the
            // article change itself. Whether a bar with stars shows is settled in the layout pass,
            // which is why the opposite case is checked only after it.
            EXPECT_TRUE(view->ratingBar()->isHidden()) << "no stars: hidden at once, before the layout pass";
        }
        view->layoutIfNeeded();
        EXPECT_EQ(view->ratingBar()->isHidden(), c.stars == 0) << "room beside a short price";
    }
    // Image names and spacing belong to the bar and not to an article, so one look after the loop
    // is enough.
    EXPECT_EQ(view->ratingBar()->fullStarImageName(), QStringLiteral("stern_customer_cell_active"));
    EXPECT_EQ(view->ratingBar()->emptyStarImageName(), QStringLiteral("stern_customer_cell_inactive"));
    EXPECT_EQ(view->ratingBar()->starSpacing(), 1.0);
    EXPECT_FALSE(view->ratingBar()->fullStarImage().isNull()) << "the star images are bundled";
    EXPECT_FALSE(view->ratingBar()->emptyStarImage().isNull());
}

TEST_F(ArticleGridCellViewTest, TheDeprecatedNoticeCoversTheViewAndGoesWithTheNextSoldArticle)
{
    const auto view = gridView(MZRShopTypeBooks);
    view->setArticle(article(MZRShopTypeBooks));
    EXPECT_EQ(view->deprecatedArticleOverlayContainer(), nullptr) << "made only when needed";

    const auto gone = article(MZRShopTypeBooks);
    gone->setDeprecated(true);
    view->setArticle(gone);
    view->layoutIfNeeded();
    // The raw pointer is kept for the rest of the test. The view goes on holding the notice after
    // taking it out of the view tree, so the pointer stays good for the checks that follow.
    platform::ui::View* notice = view->deprecatedArticleOverlayContainer();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(view->subviews().back(), notice) << "on top";
    EXPECT_EQ(notice->frame(), view->bounds());
    EXPECT_EQ(view->deprecatedInfoLabel()->text(), localizedString(QStringLiteral("code_scanner_deprecated_article")));
    // Had the lookup merely handed back its key, the comparison above would compare the key with
    // itself. This line demands a real text.
    EXPECT_NE(view->deprecatedInfoLabel()->text(), QStringLiteral("code_scanner_deprecated_article"));
    // The button is 30 x 30 and ends at the corner of the 90 x 158 tile: 90 - 30 = 60 and 158 - 30
    // = 128.
    EXPECT_EQ(view->removeDeprecatedArticleButton()->frame(), QRectF(60, 128, 30, 30)) << "bottom-right corner";
    EXPECT_FALSE(view->removeDeprecatedArticleButton()->currentImage().isNull());
    // Price and stars are taken away under the notice and have to come back with the next article
    // that is still sold.
    EXPECT_TRUE(view->metaDataViewContainer()->isHidden());

    // A different article without the flag detaches the notice but does not destroy it.
    view->setArticle(article(MZRShopTypeBooks));
    EXPECT_EQ(notice->superview(), nullptr);
    EXPECT_FALSE(view->metaDataViewContainer()->isHidden());

    // The third change shows that the kept notice is attached again. A new one would have another
    // address.
    auto goneAgain = article(MZRShopTypeBooks);
    goneAgain->setDeprecated(true);
    view->setArticle(goneAgain);
    EXPECT_EQ(view->deprecatedArticleOverlayContainer(), notice) << "made once";
    EXPECT_EQ(notice->superview(), view.get());
}

// setArticle() goes by the identity of the object, not by its contents. Whoever changes an article
// that is already on show has to pass another object for the tile to pick the change up.
TEST_F(ArticleGridCellViewTest, TheSameArticleObjectAgainDoesNotRefresh)
{
    const auto view = gridView(MZRShopTypeBooks);
    const auto shown = article(MZRShopTypeBooks);
    view->setArticle(shown);
    // Changes the object behind the view's back. The label keeps "22,00 €" because the second
    // setArticle() with the same pointer returns without refreshing.
    shown->setVerkaufspreis(QStringLiteral("9,99 €"));
    view->setArticle(shown);
    EXPECT_EQ(view->currentPriceLabel()->text(), QStringLiteral("22,00 €"));
    // Null is a valid argument and empties the tile: no price text and no stars.
    view->setArticle(nullptr);
    EXPECT_TRUE(view->currentPriceLabel()->text().isEmpty());
    EXPECT_TRUE(view->ratingBar()->isHidden());
}

TEST_F(ArticleGridCellViewTest, TheStarsEndAtTheCoverAreaUntilABookCoverEndsThem)
{
    const auto view = gridView(MZRShopTypeBooks); // 90 x 158 on the phone
    const auto book = article(MZRShopTypeBooks);
    book->setCoverbild(coverURL(book));
    book->setRating(4);
    // Short enough to leave the stars their room, so the checks below concern only where they
    // stand.
    book->setVerkaufspreis(QStringLiteral("5 €"));
    view->setArticle(book);
    view->layoutIfNeeded();
    // The cover area takes the tile's height less the metadata strip, 158 - 28 = 130. The strip
    // then starts one phone spacing further down, at 130 + 8 = 138.
    EXPECT_EQ(view->coverViewContainer()->frame(), QRectF(0, 0, 90, 130));
    EXPECT_EQ(view->coverImageView()->frame(), QRectF(0, 0, 90, 130));
    EXPECT_EQ(view->metaDataViewContainer()->frame(), QRectF(0, 138, 90, 28)) << "one spacing below the cover area";
    const QRectF price = view->currentPriceLabel()->frame();
    EXPECT_EQ(price.topLeft(), QPointF(0, 0));
    const QRectF bar = view->ratingBar()->frame();
    // Five stars of 7 points with four gaps of 1 point make 39 x 7.
    EXPECT_EQ(bar.size(), QSizeF(5 * 7 + 4 * 1, 7));
    // QRectF::right() is x + width, without the offset of one that QRect::right() has, so 90 is
    // exactly the edge of the cover area and the bar begins at 51.
    EXPECT_EQ(bar.right(), 90) << "before the cover has come";
    EXPECT_DOUBLE_EQ(bar.center().y(), price.center().y());

    // The local backend's covers are 2:3, narrower than the 90 x 130 area: the cover
    // stands flush left and ends before the area does.
    ASSERT_TRUE(runUntil([&] { return !view->coverImageView()->coverImageFrame().isEmpty(); }));
    // The arrived cover moves the end of the stars, and the bar takes its new place only in a
    // further layout pass.
    view->layoutIfNeeded();
    const QRectF cover = view->coverImageView()->coverImageFrame();
    // In an area of 90 x 130 a 2:3 cover is limited by the height and comes out 130 * 2 / 3, about
    // 86.7, wide. The right end of the stars therefore moves from 90 to about 86.7.
    EXPECT_LT(cover.width(), 90);
    EXPECT_DOUBLE_EQ(view->ratingBar()->frame().right(), cover.width());
    EXPECT_FALSE(view->ratingBar()->isHidden());

    // A price too wide to leave the stars their room keeps it; the stars give way.
    const auto expensive = article(MZRShopTypeBooks);
    expensive->setRating(4);
    expensive->setVerkaufspreis(QStringLiteral("1.234,00 €"));
    view->setArticle(expensive);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->ratingBar()->isHidden());
}

TEST_F(ArticleGridCellViewTest, StarsAndPriceShareTheRowBesideABookCover)
{
    // Prices as the app formats them (a six-per-em space before the sign), beside a
    // loaded 2:3 book cover, which leaves the least room on a phone.
    struct Case {
        // The literal holds UTF-8 with the narrow space written as an escape. It goes through
        // QString::fromUtf8() for the label and unchanged into the trace message.
        const char* price;
        bool discounted;
        bool starsOnPhone;
    };
    const Case cases[] = {
        {"4,99\u2006€", false, true},
        {"10,99\u2006€", false, true},
        {"99,99\u2006€", false, true},
        {"19,99\u2006€", true, true},
        // Too long for the 90-point phone tile beside five stars: the stars give way.
        {"129,99\u2006€", false, false},
        {"CHF\u200612.90", false, false},
    };
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        const bool pad = idiom == Device::Idiom::Pad;
        const auto view = gridView(MZRShopTypeBooks);
        const auto first = article(MZRShopTypeBooks);
        // The first article only brings a cover in, so that the cases start with a view whose
        // cover has been loaded once.
        first->setCoverbild(coverURL(first));
        view->setArticle(first);
        ASSERT_TRUE(runUntil([&] { return !view->coverImageView()->coverImageFrame().isEmpty(); }));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pad ? "tablet " : "phone ") + c.price);
            const auto rated = article(MZRShopTypeBooks);
            // The cases share one cover address, which gives them the same cover width.
            // Differences in the row then come from the price alone.
            rated->setCoverbild(first->coverbild());
            rated->setRating(4);
            rated->setVerkaufspreis(QString::fromUtf8(c.price));
            if (c.discounted)
                rated->setStreichpreis(QStringLiteral("26,00\u2006€"));
            view->setArticle(rated);
            // The new article may have to bring its cover in again. Until the frame is filled the
            // stars end at the cover area, not at the cover, and the checks below would measure
            // the wrong state.
            ASSERT_TRUE(runUntil([&] { return !view->coverImageView()->coverImageFrame().isEmpty(); }));
            view->layoutIfNeeded();
            const QRectF price = view->currentPriceLabel()->frame();
            const QRectF stars = view->ratingBar()->frame();
            EXPECT_GT(price.width(), 0);
            // On the tablet the stars are expected beside every price of the table. On the phone a
            // cover about 86.7 wide lets the 39-point bar start near 47.7, and the price plus the
            // gap has to end before that.
            EXPECT_EQ(view->ratingBar()->isHidden(), !(pad || c.starsOnPhone));
            // The place of a hidden bar means nothing, so its frame is compared only when it
            // shows. The height of the price, checked below, counts in both cases.
            if (!view->ratingBar()->isHidden()) {
                EXPECT_GE(stars.left(), price.right() + MZRShopArticleGridCellView::kRatingBarGap);
                EXPECT_DOUBLE_EQ(stars.right(), view->coverImageView()->coverImageFrame().width());
                EXPECT_DOUBLE_EQ(stars.center().y(), price.center().y());
            }
            EXPECT_LE(price.height(), MZRShopArticleGridCellView::kMetadataRowHeight) << "the price fits its row";
        }
    }
}

// --- List view ------------------------------------------------------------------------

TEST_F(ArticleListCellViewTest, TheAuthorLineFollowsTheShopType)
{
    // The expected lines are put together from the same lookup the text comes from, so they do not
    // depend on the language. The assertion after it makes sure that a text was found and not just
    // the key.
    const QString with = localizedString(QStringLiteral("generic_with"));
    ASSERT_NE(with, QStringLiteral("generic_with"));
    struct Case {
        const char* name;
        MZRShopType shopType;
        QStringList authors, actors;
        QString publisher;
        QString line;
    };
    const QStringList two{QStringLiteral("Anna Berg"), QStringLiteral("Ben Roth")};
    // The rows also fill fields that must not be used. The music article has actors, yet its line
    // is "Die Band"; the film without actors has authors, yet its line stays empty, with neither a
    // fallback nor a lone "with" in front.
    const Case cases[] = {
        {"a book's authors", MZRShopTypeBooks, two, {}, QStringLiteral("Verlag"), QStringLiteral("Anna Berg, Ben Roth")},
        {"a music article's artists", MZRShopTypeMusic, {QStringLiteral("Die Band")}, two, {}, QStringLiteral("Die Band")},
        {"a film's actors", MZRShopTypeMovies, two, two, {}, with + QStringLiteral(" Anna Berg, Ben Roth")},
        {"a film without actors", MZRShopTypeMovies, two, {}, {}, QString()},
        // Names only fill the format: a place marker in them stays as it is.
        {"an actor named like a place", MZRShopTypeMovies, {}, {QStringLiteral("%1 %2"), QStringLiteral("%@")}, {},
         with + QStringLiteral(" %1 %2, %@")},
        {"a game's publisher", MZRShopTypeGames, two, {}, QStringLiteral("Nintendo"), QStringLiteral("Nintendo")},
        {"toys' maker", MZRShopTypeToys, {}, {}, QStringLiteral("Ravensburger"), QStringLiteral("Ravensburger")},
        {"no shop type", MZRShopTypeNone, two, two, QStringLiteral("Verlag"), QString()},
        {"an unknown shop type", MZRShopType(12), two, two, QStringLiteral("Verlag"), QString()},
    };
    // One view runs through the cases, so a line left over from the previous article would show up
    // where an empty one is expected.
    const auto view = listView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = article(c.shopType);
        shown->setAutorInterpret(c.authors);
        shown->setActors(c.actors);
        shown->setHerstellerVerlag(c.publisher);
        view->setArticle(shown);
        // Qt treats a null QString and an empty one as equal, so the empty cases hold whichever of
        // the two the label returns.
        EXPECT_EQ(view->authorLabel()->text(), c.line);
        EXPECT_EQ(view->titleLabel()->text(), shown->titel());
    }
}

TEST_F(ArticleListCellViewTest, PublisherAndDateShareALineThatCollapsesWithItsGap)
{
    struct Case {
        const char* name;
        MZRShopType shopType;
        QString publisher, date;
        QString line; // empty: collapsed
    };
    // The line needs a publisher: a date alone collapses it, as with the e-book. Games and music
    // collapse it even with both values present, so the shop type decides first.
    const Case cases[] = {
        {"a book with both", MZRShopTypeBooks, QStringLiteral("Lindenblatt"), QStringLiteral("03.2019"),
         QStringLiteral("Lindenblatt, 03.2019")},
        {"a book without date", MZRShopTypeBooks, QStringLiteral("Lindenblatt"), {}, QStringLiteral("Lindenblatt")},
        {"an audiobook download", MZRShopTypeAudioBookDownloads, QStringLiteral("Hörverlag"), QStringLiteral("2020"),
         QStringLiteral("Hörverlag, 2020")},
        {"an e-book without publisher", MZRShopTypeEBooks, {}, QStringLiteral("2020"), {}},
        {"a game", MZRShopTypeGames, QStringLiteral("Nintendo"), QStringLiteral("2021"), {}},
        {"music", MZRShopTypeMusic, QStringLiteral("Label"), QStringLiteral("2021"), {}},
    };
    const auto view = listView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = article(c.shopType);
        shown->setHerstellerVerlag(c.publisher);
        shown->setReleaseDate(c.date);
        shown->setMedium(QStringLiteral("Taschenbuch"));
        // The list row lays itself out within setArticle(), so the frames can be read right after
        // it without layoutIfNeeded().
        view->setArticle(shown);
        const bool collapsed = c.line.isEmpty();
        EXPECT_EQ(view->publisherLabel()->text(), c.line);
        EXPECT_EQ(view->isPublisherLabelCollapsed(), collapsed);
        EXPECT_EQ(view->publisherLabel()->isHidden(), collapsed);
        // The gap goes together with the line. A collapsed label that kept its 10 points would
        // leave a hole in the column.
        EXPECT_EQ(view->publisherLabelVerticalSpacing(), collapsed ? 0.0 : 10.0);
        // The line above: the format with the stars beside it.
        const QRectF above = view->formatLabel()->frame().united(view->ratingBarContainer()->frame());
        // The row above is as tall as the taller of its two parts, so the gap is measured from the
        // union of format label and star container.
        const QRectF publisher = view->publisherLabel()->frame();
        if (collapsed) {
            EXPECT_EQ(publisher.height(), 0);
            // Two points are allowed for the collapsed label, well under the 10 of a kept gap.
            EXPECT_LE(publisher.top(), above.bottom() + 2) << "no gap kept";
        } else {
            EXPECT_GT(publisher.height(), 0);
            EXPECT_DOUBLE_EQ(publisher.top(), above.bottom() + 10) << "the gap above the line";
        }
    }
}

// Repeated formats are merged before counting. Up to two distinct names are written out; from
// three on, the first stands with the word for "others". Taschenbuch, Taschenbuch, Hörbuch-CD has
// two distinct names and shows both, while Gebunden, Gebunden, Kalender, Karten has three and
// becomes "Gebunden" and others.
TEST_F(ArticleListCellViewTest, OtherFormatsAreNamedOnceAndOpenThePicker)
{
    const QString alsoAs = localizedString(QStringLiteral("article_also_as"));
    const QString others = localizedString(QStringLiteral("generic_others"));
    struct Case {
        const char* name;
        QStringList media;
        QString text; // after "also as"; empty: none
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"a repeat", {QStringLiteral("Taschenbuch"), QStringLiteral("Taschenbuch"), QStringLiteral("Hörbuch-CD")},
         QStringLiteral("Taschenbuch, Hörbuch-CD")},
        {"one", {QStringLiteral("Taschenbuch")}, QStringLiteral("Taschenbuch")},
        {"four distinct", {QStringLiteral("Taschenbuch"), QStringLiteral("Hörbuch-CD"), QStringLiteral("Gebunden"), QStringLiteral("Kalender")},
         QStringLiteral("Taschenbuch, ") + others},
        {"three distinct of four", {QStringLiteral("Gebunden"), QStringLiteral("Gebunden"), QStringLiteral("Kalender"), QStringLiteral("Karten")},
         QStringLiteral("Gebunden, ") + others},
        // A format only fills the format.
        {"a format like a place", {QStringLiteral("%1"), QStringLiteral("%@")}, QStringLiteral("%1, %@")},
    };
    const auto view = listView();
    // The view gets only the address of the delegate, so the delegate has to stay alive until
    // another one, or null, is set.
    RecordingListDelegate delegate;
    view->setDelegate(&delegate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = withMedium(MZRShopTypeBooks, QStringLiteral("Gebunden"));
        // The list starts with the shown format itself, as in a real answer. That entry must not
        // be named: with nothing else linked the text stays empty. It is not left out for its
        // medium, since another article with the medium "Gebunden" does get named.
        MZRShopArticleList linked{listedAgain(shown)};
        for (const QString& medium : c.media)
            linked.push_back(withMedium(MZRShopTypeBooks, medium));
        shown->setLinkedArticles(linked);
        view->setArticle(shown);
        const bool any = !c.text.isEmpty();
        EXPECT_EQ(view->additionalFormatsLabel()->text(), any ? alsoAs + QLatin1Char(' ') + c.text : QString());
        // Text and button go together: without another format there is nothing to pick, and the
        // button is disabled.
        EXPECT_EQ(view->additionalFormatsButton()->isEnabled(), any);

        // View and delegate serve all cases, so the presses of the previous case have to go before
        // the tap.
        delegate.presses.clear();
        testsupport::tap(view->additionalFormatsButton());
        // An ASSERT and not an EXPECT, because the lines below read presses[0] and must not run on
        // an empty vector.
        ASSERT_EQ(delegate.presses.size(), any ? 1u : 0u) << "a disabled button is not pressed";
        if (any) {
            EXPECT_EQ(delegate.presses[0].first, view.get());
            EXPECT_EQ(delegate.presses[0].second, view->additionalFormatsButton());
        }
    }
    // The e-book's short format is its type, not its medium.
    const auto shown = withMedium(MZRShopTypeBooks, QStringLiteral("Gebunden"));
    // The medium "EPUB" is a decoy here; the label has to show the name of the product type
    // instead.
    shown->setLinkedArticles({listedAgain(shown), withMedium(MZRShopTypeEBooks, QStringLiteral("EPUB"))});
    view->setArticle(shown);
    EXPECT_EQ(view->additionalFormatsLabel()->text(),
              alsoAs + QLatin1Char(' ') + localizedString(QStringLiteral("article_detail_product_type_ebook")));

    SilentListDelegate silent;
    view->setDelegate(&silent);
    testsupport::tap(view->additionalFormatsButton()); // nothing to tell, nothing breaks
    // The view was made before both delegates and so is destroyed after them. Taking the delegate
    // away ends the tie in time, and the direct call below shows that the press handler copes with
    // having none.
    view->setDelegate(nullptr);
    view->formatSelectorButtonPressed(view->additionalFormatsButton());
}

TEST_F(ArticleListCellViewTest, TheOldPriceLosesItsPrefixOnlyWhenItDoesNotFit)
{
    const QString prefix = localizedString(QStringLiteral("webshop_detail_original_price"));
    // Makes sure the prefix is a found text and not the key, as the comparisons below build on it.
    ASSERT_NE(prefix, QStringLiteral("webshop_detail_original_price"));
    const auto view = listView();

    const auto regular = article(MZRShopTypeBooks);
    regular->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
    regular->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityK);
    view->setArticle(regular);
    // Plain and attributed text are both checked, because the label can be filled either way and a
    // regular article has to leave both empty.
    EXPECT_TRUE(view->oldPriceLabel()->text().isEmpty());
    EXPECT_TRUE(view->oldPriceLabel()->attributedText().isEmpty());
    EXPECT_EQ(fontClass(*view->priceLabel()), QStringLiteral("FLvPr"));

    const auto discounted = article(MZRShopTypeBooks);
    discounted->setStreichpreis(QStringLiteral("26,00 €"));
    discounted->setVerkaufspreis(QStringLiteral("19,99 €"));
    view->setArticle(discounted);
    EXPECT_EQ(fontClass(*view->priceLabel()), QStringLiteral("FLvSp"));
    EXPECT_EQ(fontClass(*view->oldPriceLabel()), QStringLiteral("FLvSpAlt"));
    // The expected text comes from the article's own formatting with the prefix, so strike-through
    // and fonts are compared along with the characters.
    EXPECT_EQ(view->oldPriceLabel()->attributedText(), *discounted->formattedOriginalPriceWithPrefix(prefix));
    EXPECT_FALSE(view->oldPriceLabel()->isTruncated());

    // A long availability text leaves too little room beside the price.
    const auto crowded = article(MZRShopTypeBooks);
    crowded->setStreichpreis(QStringLiteral("126,00 €"));
    crowded->setVerkaufspreis(QStringLiteral("119,99 €"));
    // The long availability text takes up the width that the prefix would need. The view then
    // falls back to the price without prefix instead of cutting the text off.
    crowded->setOnlineAvailabilityText(QStringLiteral("Lieferbar in drei bis vier Wochen"));
    view->setArticle(crowded);
    EXPECT_EQ(view->oldPriceLabel()->attributedText(), *crowded->formattedOriginalPriceWithPrefix(QString()));
    EXPECT_EQ(view->oldPriceLabel()->text(), QStringLiteral("126,00 €"));
    // A change of frame alone does not redo the layout, so the pass is asked for. The prefix comes
    // back at 600 points, which shows that the choice is made anew at each layout and not once per
    // article.
    view->setFrame(QRectF(0, 0, 600, 155));
    view->layoutIfNeeded();
    EXPECT_EQ(view->oldPriceLabel()->attributedText(), *crowded->formattedOriginalPriceWithPrefix(prefix))
        << "a wider row has room for the prefix again";
    // Back to the width of the phone row, so the last check runs under the same conditions as the
    // first.
    view->setFrame(QRectF(0, 0, 320, 155));

    // The same object as at the start, but not the one on show, so it is taken as a change and
    // replaces old price and availability.
    view->setArticle(regular);
    EXPECT_TRUE(view->oldPriceLabel()->attributedText().isEmpty()) << "a reused view drops the old price";
    EXPECT_EQ(view->availabilityLabel()->text(), QStringLiteral("Sofort lieferbar"));
}

// The list row shows the paid price in the weight and colour of a regular price, with the
// struck former price beside it on the same line.
TEST_F(ArticleListCellViewTest, AReducedPriceReadsAsAPriceWithTheStruckOldPriceBesideIt)
{
    // This row is only the measure for size and colour of a regular price.
    const auto regularView = listView();
    const auto regular = article(MZRShopTypeBooks);
    regular->setVerkaufspreis(QStringLiteral("26,00 €"));
    regularView->setArticle(regular);
    regularView->layoutIfNeeded();

    const auto view = listView();
    const auto reduced = article(MZRShopTypeBooks);
    reduced->setStreichpreis(QStringLiteral("26,00 €"));
    reduced->setVerkaufspreis(QStringLiteral("19,99 €"));
    // The availability text shares the bottom of the row with the prices, so the old price has to
    // find its place with that neighbour present.
    reduced->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
    view->setArticle(reduced);
    view->layoutIfNeeded();

    const platform::ui::Label& paid = *view->priceLabel();
    EXPECT_EQ(paid.font().weight(), platform::ui::Font::Weight::Bold);
    EXPECT_EQ(paid.font().pointSize(), regularView->priceLabel()->font().pointSize());
    EXPECT_EQ(paid.textColor(), regularView->priceLabel()->textColor());

    const platform::ui::Label& old = *view->oldPriceLabel();
    const QRectF oldFrame = old.frame();
    const QRectF paidFrame = paid.frame();
    EXPECT_FALSE(old.isHidden());
    EXPECT_GT(oldFrame.width(), 0);
    // Being unhidden and having a width is not enough: the frame must lie within the row and clear
    // of the paid price.
    EXPECT_TRUE(view->bounds().contains(oldFrame)) << "the old price lies inside the row";
    EXPECT_FALSE(oldFrame.intersects(paidFrame)) << "beside the paid price, not under it";
    // The two fonts may differ in size, so the bottoms need not match exactly. Less than one label
    // height apart means that they stand on the same line.
    EXPECT_LT(std::abs(oldFrame.bottom() - paidFrame.bottom()), paidFrame.height()) << "on the paid price's line";
}

TEST_F(ArticleListCellViewTest, ADownloadShowsItsAvailabilityOnlyInStatesTwoAndThree)
{
    const auto view = listView();
    for (const MZRShopType shopType : {MZRShopTypeBooks, MZRShopTypeEBooks, MZRShopTypeAudioBookDownloads}) {
        const bool download = shopType != MZRShopTypeBooks;
        // The range reaches one state below and one above the two that count, plus zero. Going
        // from 3 to 4 in the same view also shows that a text already on display is taken away
        // again.
        for (quint64 state = 0; state <= 4; ++state) {
            SCOPED_TRACE(testing::Message() << "shop type " << shopType << ", state " << state);
            const auto shown = article(shopType);
            shown->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
            shown->setOnlineAvailabilityState(state);
            view->setArticle(shown);
            // A book shows its availability in any of these states; an e-book or audiobook
            // download shows it in states 2 and 3 only. An e-book in state 1 therefore has an
            // empty label, a book in state 1 does not.
            const bool shows = !download || state == 2 || state == 3;
            EXPECT_EQ(view->availabilityLabel()->text(), shows ? QStringLiteral("Sofort lieferbar") : QString());
        }
    }
}

TEST_F(ArticleListCellViewTest, TheCoverTakesItsShopsSizeAndTheTextsWrapBesideIt)
{
    ASSERT_TRUE(loadBootstrap());
    // Width and height follow the shop and the idiom: a book cover grows from 65 x 100 on the
    // phone to 75 x 115 on the tablet, while an audiobook stays 65 x 65 on both.
    const struct {
        MZRShopType shopType;
        Device::Idiom idiom;
        QSizeF cover;
    } cases[] = {
        {MZRShopTypeBooks, Device::Idiom::Phone, {65, 100}},
        {MZRShopTypeAudioBooks, Device::Idiom::Phone, {65, 65}},
        {MZRShopTypeGames, Device::Idiom::Phone, {65, 88}},
        {MZRShopTypeBooks, Device::Idiom::Pad, {75, 115}},
        {MZRShopTypeAudioBooks, Device::Idiom::Pad, {65, 65}},
    };
    for (const auto& c : cases) {
        IdiomScope scope(c.idiom);
        SCOPED_TRACE(testing::Message() << "shop type " << c.shopType);
        // Made after the scope, since the default size of the row, 320 x 155 or 384 x 160, comes
        // from the idiom.
        const auto view = listView();
        EXPECT_EQ(view->frame().size(), c.idiom == Device::Idiom::Pad ? QSizeF(384, 160) : QSizeF(320, 155));
        // The title, authors, formats, publisher, prices and availability are filled with long or
        // numerous values, to make the row as full as it can get.
        const auto shown = article(c.shopType, QStringLiteral("Eine sehr lange Geschichte über den Sommer am See und alles, was danach kam"));
        shown->setAutorInterpret({QStringLiteral("Hanna Lindqvist"), QStringLiteral("Jonas Weber"), QStringLiteral("Marta Klee"),
                                  QStringLiteral("Ernst Gombrich")});
        shown->setHerstellerVerlag(QStringLiteral("Lindenblatt Verlag für Spiele, Bücher und alles andere"));
        shown->setReleaseDate(QStringLiteral("03.2019"));
        shown->setMedium(QStringLiteral("Gebunden"));
        shown->setLinkedArticles({listedAgain(shown), withMedium(c.shopType, QStringLiteral("Taschenbuch"))});
        shown->setStreichpreis(QStringLiteral("26,00 €"));
        shown->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
        view->setArticle(shown);
        EXPECT_EQ(view->coverImageSize(), c.cover);
        // The container carries the margin of 10 points; the image view fills it from its own
        // origin, so its frame starts at 0, 0.
        EXPECT_EQ(view->coverImageViewContainter()->frame(), QRectF(QPointF(10, 10), c.cover));
        EXPECT_EQ(view->coverImageView()->frame(), QRectF(QPointF(0, 0), c.cover));
        EXPECT_FALSE(view->coverImageView()->useArticleDataInPlaceholder());

        const QRectF title = view->titleLabel()->frame();
        // Margin, cover and gap add up: 10 + 65 + 10 = 85 for a phone row and 10 + 75 + 10 = 95
        // for a book on the tablet. With the right margin the phone title runs from 85 to 310.
        EXPECT_EQ(title.left(), 10 + c.cover.width() + 10);
        EXPECT_EQ(title.right(), view->frame().width() - 10);
        // The height of one unwrapped line in the title's own font. Between 1.5 and 2.5 times this
        // height means two lines, without depending on exact font metrics.
        const double line = platform::ui::Label::textSize(QStringLiteral("X"), view->titleLabel()->font(), 0).height();
        EXPECT_GT(title.height(), 1.5 * line) << "wrapped at its width";
        EXPECT_LT(title.height(), 2.5 * line);
        EXPECT_GT(view->authorLabel()->frame().height(), 0);
        EXPECT_EQ(view->authorLabel()->frame().width(), title.width());
        EXPECT_GE(view->authorLabel()->frame().top(), title.bottom());
        // The price keeps the bottom margin of 10 points, so it ends at 145 in a row of 155.
        EXPECT_EQ(view->priceLabel()->frame().bottom(), view->frame().height() - 10) << "the price on the bottom edge";
        // A full row keeps its text column above the prices: the author, then the title
        // keep to fewer lines.
        double columnBottom = 0;
        // The lowest bottom edge of the five labels counts, because the order and number of filled
        // lines differ by shop type.
        for (platform::ui::Label* label : {view->titleLabel(), view->authorLabel(), view->formatLabel(),
                                           view->additionalFormatsLabel(), view->publisherLabel()})
            columnBottom = std::max(columnBottom, label->frame().bottom());
        EXPECT_LE(columnBottom, view->priceLabel()->frame().top());
    }
}

// A row too low for all its lines leaves out the publisher line, then the other formats,
// and no line runs into the prices; a row high enough shows them all again.
TEST_F(ArticleListCellViewTest, ARowTooLowLeavesOutThePublisherThenTheOtherFormats)
{
    ASSERT_TRUE(loadBootstrap());
    const auto view = listView();
    const auto shown = article(MZRShopTypeBooks, QStringLiteral("Ganz nett"));
    shown->setAutorInterpret({QStringLiteral("Hanna Lindqvist")});
    shown->setMedium(QStringLiteral("Gebunden"));
    shown->setLinkedArticles({listedAgain(shown), withMedium(MZRShopTypeBooks, QStringLiteral("Taschenbuch"))});
    shown->setHerstellerVerlag(QStringLiteral("Lindenblatt Verlag"));
    shown->setReleaseDate(QStringLiteral("01.03.2024"));
    shown->setStreichpreis(QStringLiteral("26,00 €"));
    shown->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
    view->setArticle(shown);
    // The default height is noted first, as the starting point for the computed heights and for
    // the return to it at the end.
    const double full = view->frame().height();
    // Evaluated anew at each call, because the prices move along with the bottom edge. The higher
    // of the two tops counts, as price and availability can differ in height.
    const auto rowTop = [&] { return std::min(view->priceLabel()->frame().top(), view->availabilityLabel()->frame().top()); };
    // What each arrangement needs: its last line, the gap and the price row below.
    const double priceRow = full - rowTop();
    // The least height for an arrangement is the end of its last line, 2 points of gap and the
    // price row. If the publisher ended at 100 and the price row took 35, the limit would be 137,
    // and at 136 the line would have to go.
    const double withPublisher = view->publisherLabel()->frame().bottom() + 2 + priceRow;
    const double withFormats = view->additionalFormatsLabel()->frame().bottom() + 2 + priceRow;
    ASSERT_FALSE(view->publisherLabel()->isHidden());
    // The default row has to have room for every line, or the heights derived from it would
    // describe a layout that had already been shortened.
    ASSERT_LE(withPublisher, full);

    // The cases sit right at the limits. The exact height still shows the publisher, one point
    // less drops it, and one point below the second limit drops the other formats too. The final
    // return to the full height shows that left-out lines come back.
    const struct {
        double height;
        bool publisher;
        bool formats;
    } cases[] = {{withPublisher, true, true}, {withPublisher - 1, false, true}, {withFormats - 1, false, false}, {full, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Only the height changes. With the width kept, the texts wrap as before and the computed
        // limits stay true.
        view->setFrame(QRectF(0, 0, view->frame().width(), c.height));
        view->layoutIfNeeded();
        EXPECT_EQ(view->publisherLabel()->isHidden(), !c.publisher);
        EXPECT_EQ(view->additionalFormatsLabel()->isHidden(), !c.formats);
        // The button lies over the formats label and has to vanish with it, or a press would open
        // a picker for a line nobody sees.
        EXPECT_EQ(view->additionalFormatsButton()->isHidden(), !c.formats);
        double columnBottom = 0;
        for (platform::ui::Label* label : {view->titleLabel(), view->authorLabel(), view->formatLabel(),
                                           view->additionalFormatsLabel(), view->publisherLabel()})
            if (!label->isHidden())
                columnBottom = std::max(columnBottom, label->frame().bottom());
        // Hidden labels were skipped above, since the frame of a left-out line may still reach
        // into the price row.
        EXPECT_LE(columnBottom, rowTop());
    }
}

TEST_F(ArticleListCellViewTest, EachArticleChangeLaysTheViewOutOnce)
{
    const auto view = listView();
    const auto first = article(MZRShopTypeBooks);
    // Old price, publisher and rating each affect the arrangement, so they are set together: their
    // changes have to end in one pass and not in one pass per label.
    first->setStreichpreis(QStringLiteral("26,00 €"));
    first->setHerstellerVerlag(QStringLiteral("Lindenblatt"));
    first->setRating(3);
    view->setArticle(first);
    // The count is already 1 before any event has been handled, so the row is laid out within
    // setArticle() itself.
    EXPECT_EQ(view->layoutPassCount(), 1);
    EXPECT_FALSE(view->needsLayout());
    // A pass that was merely postponed would run here and raise the count.
    testsupport::drainEvents();
    EXPECT_EQ(view->layoutPassCount(), 1) << "nothing left pending";

    view->setArticle(first);
    EXPECT_EQ(view->layoutPassCount(), 1) << "the same article";
    view->setArticle(article(MZRShopTypeEBooks));
    testsupport::drainEvents();
    EXPECT_EQ(view->layoutPassCount(), 2);

    // Emptied for reuse, the row waits for its next article: one pass for both.
    view->setArticle(nullptr);
    // Emptying must not cost a pass of its own: the count goes from 2 to 3 over both calls. Since
    // the row was emptied, the first article counts as new again, though the view has shown it
    // before.
    view->setArticle(first);
    testsupport::drainEvents();
    EXPECT_EQ(view->layoutPassCount(), 3);
}

TEST_F(ArticleListCellViewTest, TheRatingBarShowsMediumStarsAndStaysBlankAtZero)
{
    const auto view = listView();
    const auto rated = article(MZRShopTypeBooks);
    rated->setRating(3.8);
    view->setArticle(rated);
    // The bar belongs to the view and is kept across articles, so the pointer can be used again
    // after the next setArticle().
    MZRRatingBar* bar = view->ratingBar();
    EXPECT_EQ(bar->superview(), view->ratingBarContainer());
    EXPECT_EQ(bar->ratingValue(), 3);
    EXPECT_EQ(bar->fullStarImageName(), QStringLiteral("stern_gelb_medium"));
    EXPECT_EQ(bar->emptyStarImageName(), QStringLiteral("stern_beige_medium"));
    EXPECT_EQ(bar->starSpacing(), 4.0);
    // Five medium stars of 12 points with four gaps of 4 points make 76 x 12.
    EXPECT_EQ(bar->frame().size(), QSizeF(5 * 12 + 4 * 4, 12));

    view->setArticle(article(MZRShopTypeBooks));
    EXPECT_EQ(bar->ratingValue(), 0);
    // Unlike in the grid, a bar without stars stays visible in the list but draws nothing: its
    // place is kept and the list of stars to draw is empty.
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(bar->starsInRect(bar->bounds()).isEmpty());
}

TEST_F(ArticleListCellViewTest, ADeprecatedArticleIsCoveredByTheNotice)
{
    const auto view = listView();
    const auto gone = article(MZRShopTypeBooks);
    gone->setDeprecated(true);
    view->setArticle(gone);
    ASSERT_NE(view->deprecatedArticleOverlayContainer(), nullptr);
    // As in the grid, the notice has to be the last subview to be drawn above the others, and has
    // to fill the bounds to cover the row.
    EXPECT_EQ(view->subviews().back(), view->deprecatedArticleOverlayContainer());
    EXPECT_EQ(view->deprecatedArticleOverlayContainer()->frame(), view->bounds());
    view->setArticle(article(MZRShopTypeBooks));
    EXPECT_EQ(view->deprecatedArticleOverlayContainer()->superview(), nullptr);
}

// --- For a look -------------------------------------------------------------------------

namespace {

// Adds what a tile needs to look real to the basic article and replaces its default price. The
// rating is a QVariant, so whole and fractional values can both be passed.
std::shared_ptr<MZRShopArticle> sampleArticle(MZRShopType shopType, const QString& title, const QStringList& authors,
                                              const QString& price, const QVariant& rating)
{
    auto made = article(shopType, title);
    made->setAutorInterpret(authors);
    made->setVerkaufspreis(price);
    made->setRating(rating);
    return made;
}

} // namespace

TEST_F(ArticleCellViewsTest, ScreenshotsOfGridViews)
{
    ASSERT_TRUE(loadBootstrap());
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        const bool pad = idiom == Device::Idiom::Pad;
        // The flag says whether the tile gets a cover from the backend or stays with its
        // placeholder, so the picture shows both kinds.
        struct Tile {
            MZRShopType shopType;
            std::shared_ptr<MZRShopArticle> shown;
            bool cover;
        };
        auto discounted = sampleArticle(MZRShopTypeBooks, QStringLiteral("Der Sommer am See"), {QStringLiteral("Hanna Lindqvist")},
                                        QStringLiteral("9,99 €"), 4.7);
        discounted->setStreichpreis(QStringLiteral("14,00 €"));
        auto gone = sampleArticle(MZRShopTypeBooks, QStringLiteral("Alte Wege"), {QStringLiteral("Jonas Weber")},
                                  QStringLiteral("12,00 €"), 3);
        gone->setDeprecated(true);
        const Tile tiles[] = {
            {MZRShopTypeBooks, sampleArticle(MZRShopTypeBooks, QStringLiteral("Nachtzug"), {QStringLiteral("Marta Klee")}, QStringLiteral("22,00 €"), 4.2), true},
            {MZRShopTypeBooks, discounted, false},
            {MZRShopTypeAudioBooks, sampleArticle(MZRShopTypeAudioBooks, QStringLiteral("Stimmen im Wind"), {QStringLiteral("Ben Roth")}, QStringLiteral("18,95 €"), 5), true},
            {MZRShopTypeMusic, sampleArticle(MZRShopTypeMusic, QStringLiteral("Blaue Stunde"), {QStringLiteral("Die Band")}, QStringLiteral("15,99 €"), 0), false},
            {MZRShopTypeGames, withMedium(MZRShopTypeGames, QStringLiteral("Nintendo Switch")), false},
            {MZRShopTypeGames, sampleArticle(MZRShopTypeGames, QStringLiteral("Kart Rennen"), {}, QStringLiteral("49,99 €"), 3.5), true},
            {MZRShopTypeBooks, gone, false},
        };
        // Somewhat larger than the tiles, to leave a margin: a book of 90 x 158 in a cell of 100 x
        // 165 has 5 points free on either side.
        const QSizeF cell = pad ? QSizeF(160, 265) : QSizeF(100, 165);
        platform::ui::View row(QRectF(0, 0, cell.width() * std::size(tiles), cell.height()));
        setBackgroundColorName(row, QStringLiteral("CBg1"));
        // Counts the covers that were requested, so the wait below follows the table when tiles
        // are added or their flags change.
        int pending = 0;
        for (std::size_t i = 0; i < std::size(tiles); ++i) {
            const Tile& tile = tiles[i];
            if (tile.cover) {
                tile.shown->setCoverbild(coverURL(tile.shown));
                ++pending;
            }
            if (tile.shopType == MZRShopTypeGames && !tile.cover)
                tile.shown->setTitel(QStringLiteral("Abenteuer auf der Insel"));
            if (!tile.cover && tile.shown->verkaufspreis().isEmpty())
                tile.shown->setVerkaufspreis(QStringLiteral("39,99 €"));
            // No unique_ptr here: the view is handed to the row, which keeps it as a subview.
            MZRShopArticleGridCellView* view = MZRShopArticleGridCellView::shopArticleViewForShopType(tile.shopType);
            row.addSubview(view);
            // Placing by the centre keeps tiles of different heights in the middle of their cells.
            // On the phone the first centre is at x = 50 and the second at x = 150, both at y =
            // 82.5.
            view->setCenter(QPointF(cell.width() * (double(i) + 0.5), cell.height() / 2));
            view->setArticle(tile.shown);
        }
        // The inner image view stays hidden until a cover is shown, so the visible ones are
        // counted. The static_cast relies on the row holding grid views only; another kind of
        // subview would have to be left out here.
        const auto loaded = [&row] {
            int covers = 0;
            for (platform::ui::View* subview : row.subviews())
                covers += !static_cast<MZRShopArticleGridCellView*>(subview)->coverImageView()->coverImageView()->isHidden();
            return covers;
        };
        ASSERT_TRUE(runUntil([&] { return loaded() == pending; }));
        // The stars move to the end of a loaded book cover, so the layout is brought up to date
        // after the last cover and before the picture.
        row.layoutIfNeeded();
        const QString name = pad ? QStringLiteral("article-grid-views-tablet.png") : QStringLiteral("article-grid-views-phone.png");
        EXPECT_TRUE(testsupport::screenshot(&row, testsupport::screenshotPath(name)));
    }
}

TEST_F(ArticleCellViewsTest, ScreenshotsOfListViews)
{
    ASSERT_TRUE(loadBootstrap());
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        IdiomScope scope(idiom);
        const bool pad = idiom == Device::Idiom::Pad;

        // The six rows are chosen to differ: with and without old price, cover, other formats,
        // publisher line and rating.
        auto book = sampleArticle(MZRShopTypeBooks, QStringLiteral("Der Sommer am See"),
                                  {QStringLiteral("Hanna Lindqvist"), QStringLiteral("Jonas Weber")}, QStringLiteral("19,99 €"), 4.6);
        book->setMedium(QStringLiteral("Gebundenes Buch"));
        book->setStreichpreis(QStringLiteral("26,00 €"));
        book->setHerstellerVerlag(QStringLiteral("Lindenblatt Verlag"));
        book->setReleaseDate(QStringLiteral("03.2019"));
        book->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));
        book->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityK);
        book->setCoverbild(coverURL(book));
        book->setLinkedArticles({listedAgain(book), withMedium(MZRShopTypeBooks, QStringLiteral("Taschenbuch")),
                                 withMedium(MZRShopTypeEBooks, QStringLiteral("EPUB"))});

        // The long title shows the wrapping, and the rating of 0 shows a row whose star bar stays
        // blank.
        auto ebook = sampleArticle(MZRShopTypeEBooks, QStringLiteral("Eine sehr lange Geschichte über den Sommer am See und alles, was danach kam"),
                                   {QStringLiteral("Marta Klee")}, QStringLiteral("9,99 €"), 0);
        ebook->setOnlineAvailabilityText(QStringLiteral("Sofort als Download"));
        ebook->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityV);

        auto movie = sampleArticle(MZRShopTypeMovies, QStringLiteral("Die Reise nach Norden"), {}, QStringLiteral("12,99 €"), 3);
        // A film names its actors in the author line, so the list of authors above is left empty.
        movie->setActors({QStringLiteral("Anna Berg"), QStringLiteral("Ben Roth")});
        movie->setMedium(QStringLiteral("Blu-ray"));
        movie->setCoverbild(coverURL(movie));

        auto game = sampleArticle(MZRShopTypeGames, QStringLiteral("Kart Rennen Deluxe"), {}, QStringLiteral("49,99 €"), 5);
        game->setHerstellerVerlag(QStringLiteral("Nintendo"));
        game->setMedium(QStringLiteral("Nintendo Switch"));
        game->setPlatform(QStringLiteral("Nintendo Switch"));
        game->setStreichpreis(QStringLiteral("59,99 €"));
        game->setOnlineAvailabilityText(QStringLiteral("Lieferbar in 3-5 Werktagen"));
        game->setOnlineAvailabilityState(MZRShopArticle::OnlineAvailabilityK);

        auto music = sampleArticle(MZRShopTypeMusic, QStringLiteral("Blaue Stunde"), {QStringLiteral("Die Band")}, QStringLiteral("15,99 €"), 2);
        music->setMedium(QStringLiteral("CD"));
        music->setCoverbild(coverURL(music));
        music->setOnlineAvailabilityText(QStringLiteral("Sofort lieferbar"));

        auto audio = sampleArticle(MZRShopTypeAudioBooks, QStringLiteral("Stimmen im Wind"), {QStringLiteral("Ben Roth")},
                                   QStringLiteral("18,95 €"), 4);
        audio->setHerstellerVerlag(QStringLiteral("Hörverlag"));
        audio->setReleaseDate(QStringLiteral("2021"));
        audio->setMedium(QStringLiteral("MP3-CD"));

        const std::shared_ptr<MZRShopArticle> rows[] = {book, ebook, movie, game, music, audio};
        const QSizeF size = pad ? QSizeF(384, 160) : QSizeF(320, 155);
        // High enough for the six rows without gaps: 6 * 155 = 930 on the phone and 6 * 160 = 960
        // on the tablet.
        platform::ui::View column(QRectF(0, 0, size.width(), size.height() * std::size(rows)));
        setBackgroundColorName(column, QStringLiteral("CBg1"));
        // The column also gets plain views as separators, so the list rows are kept apart here for
        // the wait on their covers.
        std::vector<MZRShopArticleListCellView*> views;
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            MZRShopArticleListCellView* view = MZRShopArticleListCellView::shopArticleListCellView();
            column.addSubview(view);
            view->setFrame(QRectF(QPointF(0, size.height() * double(i)), size));
            // Set after the frame, because the row lays itself out with the article and should do
            // so at its final size.
            view->setArticle(rows[i]);
            // A hairline between the rows, as the list cells draw.
            auto* line = new platform::ui::View(QRectF(0, size.height() * double(i + 1) - 0.5, size.width(), 0.5));
            // The line ends exactly on the border between two rows: the first one covers 154.5 to
            // 155 on the phone. It is added after its row and so is drawn above it.
            setBackgroundColorName(*line, QStringLiteral("CL2"));
            column.addSubview(line);
            views.push_back(view);
        }
        // Three rows ask for a cover: book, movie and music. The number is written out here, so it
        // has to change along with the articles that get a cover address.
        ASSERT_TRUE(runUntil([&] {
            return std::count_if(views.begin(), views.end(), [](MZRShopArticleListCellView* view) {
                       return !view->coverImageView()->coverImageView()->isHidden();
                   }) == 3;
        }));
        column.layoutIfNeeded();
        const QString name = pad ? QStringLiteral("article-list-views-tablet.png") : QStringLiteral("article-list-views-phone.png");
        EXPECT_TRUE(testsupport::screenshot(&column, testsupport::screenshotPath(name)));
    }
}
