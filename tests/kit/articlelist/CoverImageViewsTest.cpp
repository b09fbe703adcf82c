/*
 * Runs the cover image views against a local backend and checks when they show the placeholder or
 * the cover, what they tell their delegate, and where and at what pixel size they draw. Setting an
 * article either answers no at once or starts a load through the shared image manager, whose
 * answer arrives later through the event loop. Tests therefore check the state right after
 * setArticle and again after runUntil. The fixture installs a fresh manager for each test, so
 * counts of loads and memory start from nothing. Requests seen by the backend are counted
 * separately from loads in flight.
 */
#include "InstalledTheme.h"
#include "LocalBackend.h"
#include "TestSupport.h"

#include "MZRArticleCoverImageView.h"
#include "MZRBookCoverImageView.h"
#include "MZRGamesPlaceholderImageView.h"
#include "MZRImageManager.h"
#include "MZRPlaceholderImageView.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "net/NetworkAccess.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QImage>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

using platform::ui::Image;
using samplebackend::Fault;
using testsupport::runUntil;

namespace {

// Keeps the answers in order, so a test can check both what was told and how often. It does not
// record which view spoke, so a test that uses several views clears it or counts the total.
struct RecordingDelegate : MZRArticleCoverImageViewDelegate {
    std::vector<bool> told;
    void coverImageViewDidFinishLoading(MZRArticleCoverImageView&, bool loaded) override { told.push_back(loaded); }
};

Image filledImage(int width, int height)
{
    // A new QImage has undefined pixels, hence the fill. The layout tests depend on the size
    // alone.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    return Image(image);
}

class CoverImageViewsTest : public ::testing::Test {
protected:
    // Also hands back the manager it replaces, which TearDown needs to restore.
    void SetUp() override { previousManager = MZRImageManager::setSharedInstance(std::make_shared<MZRImageManager>()); }
    void TearDown() override
    {
        MZRImageManager::setSharedInstance(previousManager);
        // Its open connections would hold the backend's stop up.
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }

    // An empty path stays an empty address and is not resolved against the backend, which would
    // turn it into something to load. Two authors and a medium are set so that the joined author
    // line and the games placeholder have text to show.
    std::shared_ptr<MZRShopArticle> article(qint64 id, const QString& coverPath, const QString& title = QStringLiteral("Der Zauberberg"))
    {
        auto made = MZRShopArticle::createWithArticleId(id, {}, coverPath.isEmpty() ? QString() : backend.url(coverPath).toString(), title);
        made->setAutorInterpret({QStringLiteral("Thomas Mann"), QStringLiteral("Ernst Gombrich")});
        made->setMedium(QStringLiteral("Nintendo Switch"));
        return made;
    }
    // The three views must agree. A half-finished switch, such as the placeholder hidden but its
    // backdrop still showing, satisfies neither this nor showsCover.
    static bool showsPlaceholder(const MZRArticleCoverImageView& view)
    {
        return !view.placeholderView()->isHidden() && !view.placeholderBackgroundView()->isHidden()
               && view.coverImageView()->isHidden();
    }
    static bool showsCover(const MZRArticleCoverImageView& view)
    {
        // A visible cover view without an image does not count as a cover.
        return view.placeholderView()->isHidden() && view.placeholderBackgroundView()->isHidden()
               && !view.coverImageView()->isHidden() && !view.coverImageView()->image().isNull();
    }
    std::size_t requests(const char* path) const { return backend.requestsTo(path).size(); }

    // Members are built from top to bottom and destroyed in reverse, so the temporary home exists
    // before the theme and the backend and outlives both.
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    testsupport::LocalBackend backend;
    std::shared_ptr<MZRImageManager> previousManager;
    RecordingDelegate delegate;
};

} // namespace

TEST_F(CoverImageViewsTest, WithoutACoverToLoadThePlaceholderStaysAndTheDelegateHearsNoAtOnce)
{
    const struct {
        const char* name;
        const char* coverPath;
        bool loadFromNetwork;
    } cases[] = {
        {"no cover address", "", true},
        {"loading switched off", "/images/covers/1001.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRArticleCoverImageView view(QRectF(0, 0, 100, 155));
        view.setDelegate(&delegate);
        // The delegate is shared by both cases, so what the previous one heard is dropped.
        delegate.told.clear();
        // Must come before setArticle, which decides on the spot whether to load.
        view.setShouldLoadCoverFromNetwork(c.loadFromNetwork);
        view.setArticle(article(1001, c.coverPath));
        // There is no waiting here: the answer has to come from within setArticle itself.
        EXPECT_EQ(delegate.told, std::vector<bool>{false});
        EXPECT_TRUE(showsPlaceholder(view));
        EXPECT_EQ(view.placeholderView()->titleLabel()->text(), QStringLiteral("Der Zauberberg"));
        EXPECT_EQ(view.placeholderView()->authorLabel()->text(), QStringLiteral("Thomas Mann, Ernst Gombrich"));
        EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 0);
    }
    // Looks at the backend as well as the manager: a load that was started and finished would no
    // longer be in flight but would have left a request.
    EXPECT_EQ(requests("/images/covers/1001.jpg"), 0u);
}

TEST_F(CoverImageViewsTest, TheSameArticleAgainAsksNothingButAnotherObjectOfTheSameArticleStartsOver)
{
    MZRBookCoverImageView view(QRectF(0, 0, 100, 155));
    view.setDelegate(&delegate);
    const auto first = article(1001, "/images/covers/1001.jpg");
    view.setArticle(first);
    // The event loop has not run since setArticle, so the cover cannot have arrived yet.
    EXPECT_TRUE(showsPlaceholder(view)) << "the placeholder until the cover comes";
    ASSERT_TRUE(runUntil([&] { return !delegate.told.empty(); }));
    EXPECT_EQ(delegate.told, std::vector<bool>{true});
    EXPECT_TRUE(showsCover(view));
    const Image firstCover = view.coverImageView()->image();

    // The very same object is recognised by its address and nothing starts: no placeholder, no
    // load and no second answer.
    view.setArticle(first);
    EXPECT_TRUE(showsCover(view)) << "no reset";
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 0);
    EXPECT_EQ(delegate.told.size(), 1u);

    // Equal, not identical: a fresh copy of the article, here with another cover address.
    const auto copy = article(1001, "/images/covers/1002.jpg");
    view.setArticle(copy);
    EXPECT_TRUE(showsPlaceholder(view));
    // The old image goes at once, not when the new one arrives, so the first cover cannot show
    // under the second article.
    EXPECT_TRUE(view.coverImageView()->image().isNull());
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1);
    ASSERT_TRUE(runUntil([&] { return delegate.told.size() == 2; }));
    EXPECT_TRUE(delegate.told.back());
    EXPECT_TRUE(showsCover(view));
    EXPECT_NE(view.coverImageView()->image(), firstCover);
    // One request for each address confirms that setting the first article twice cost nothing
    // extra.
    EXPECT_EQ(requests("/images/covers/1001.jpg"), 1u);
    EXPECT_EQ(requests("/images/covers/1002.jpg"), 1u);
}

// An article page shows the list's copy of its article, then the full record: another
// object with the same cover, while that cover still loads.
TEST_F(CoverImageViewsTest, TheSameCoverOfAnotherObjectGoesOnLoadingAndIsAskedForOnce)
{
    // Set up before the first request, because the second object has to arrive while this cover is
    // still on its way.
    backend.addFault(Fault{"/images/covers/1003.jpg", "", 1, 0, 200});
    MZRBookCoverImageView view(QRectF(0, 0, 100, 155));
    view.setDelegate(&delegate);
    view.setArticle(article(1003, "/images/covers/1003.jpg"));
    // Waits until the backend has the request, so the second object meets a load that is really
    // under way and not one that could still be dropped unsent.
    ASSERT_TRUE(runUntil([&] { return requests("/images/covers/1003.jpg") == 1; }));
    view.setArticle(article(1003, "/images/covers/1003.jpg"));
    // One load, neither two nor none: the second object must not start another, and the change of
    // article must not withdraw the one it needs.
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1);
    ASSERT_TRUE(runUntil([&] { return !delegate.told.empty(); }));
    EXPECT_EQ(delegate.told, std::vector<bool>{true}) << "told once, for the article shown";
    EXPECT_TRUE(showsCover(view));
    // Gives a stray second answer or request time to turn up before the final count.
    testsupport::drainEvents();
    EXPECT_EQ(requests("/images/covers/1003.jpg"), 1u);
}

// A reused cell: the cover of the article it showed before must not land on the next.
TEST_F(CoverImageViewsTest, ALateCoverOfAnotherArticleIsNeitherShownNorTold)
{
    backend.addFault(Fault{"/images/covers/1003.jpg", "", 2, 0, 200});
    MZRArticleCoverImageView view(QRectF(0, 0, 100, 155));
    view.setDelegate(&delegate);

    // Nobody else waits for the cover left behind: its load is withdrawn.
    view.setArticle(article(1003, "/images/covers/1003.jpg"));
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1);
    // This article has no cover, so the view leaves the load it was waiting for and hears a no at
    // once. As the last one waiting, it takes the load with it, and the count drops from 1 to 0.
    view.setArticle(article(2000, ""));
    EXPECT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 0);
    EXPECT_EQ(delegate.told, std::vector<bool>{false});

    // Someone else waits: the answer comes, but not to this view.
    view.setArticle(article(1003, "/images/covers/1003.jpg"));
    bool otherGotIt = false;
    // A second party waiting for the same address keeps the load alive when the view moves on,
    // which the first half of this test could not show.
    MZRImageManager::sharedInstance().loadImageWithURL(backend.url("/images/covers/1003.jpg"), nullptr,
                                                        [&](const Image& image, const platform::Error&) {
                                                            otherGotIt = !image.isNull();
                                                        });
    view.setArticle(article(2001, "", QStringLiteral("Effi Briest")));
    ASSERT_TRUE(runUntil([&] { return otherGotIt; }));
    // The other waiter may be served before the view would be, so remaining events are run before
    // the view is checked.
    testsupport::drainEvents();
    // One no for each of the two articles without a cover and nothing for 1003. The outer
    // parentheses keep the macro from splitting its arguments at the comma between the braces.
    EXPECT_EQ(delegate.told, (std::vector<bool>{false, false}));
    EXPECT_TRUE(showsPlaceholder(view));
    EXPECT_TRUE(view.coverImageView()->image().isNull());
    EXPECT_EQ(view.placeholderView()->titleLabel()->text(), QStringLiteral("Effi Briest"));
}

// The article page shows its no-cover text on NO: a load that brings no image must say so.
TEST_F(CoverImageViewsTest, ALoadThatBringsNoImageTellsTheDelegateNo)
{
    const struct {
        const char* name;
        QString cover;
    } cases[] = {
        {"not found", backend.url("/images/covers/unknown.jpg").toString()},
        {"no image in the answer", backend.url("/images/covers/1046.jpg").toString()},
        {"a refused address", QStringLiteral("file:///etc/passwd")},
    };
    // Answers the second case with a page of HTML: the request itself succeeds, and yet no image
    // can be made of it.
    backend.addFault(Fault{"/images/covers/1046.jpg", "", 1, 200, 0, "<html/>", "text/html"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRArticleCoverImageView view(QRectF(0, 0, 100, 155));
        view.setDelegate(&delegate);
        delegate.told.clear();
        // Made directly, not through the fixture's helper, because the last address does not lie
        // on the backend.
        auto shown = MZRShopArticle::createWithArticleId(1046, {}, c.cover, QStringLiteral("Titel"));
        view.setArticle(shown);
        // Waiting suits a refusal given at once as well as one that comes after a network answer.
        ASSERT_TRUE(runUntil([&] { return !delegate.told.empty(); }));
        testsupport::drainEvents();
        // Exactly one no: a failure reported twice would make the list longer.
        EXPECT_EQ(delegate.told, std::vector<bool>{false});
        EXPECT_TRUE(showsPlaceholder(view));
    }
}

// The image keeps its shape and grows until it meets the width or the height, whichever comes
// first. A 100 x 100 image in a 90 x 150 view becomes 90 x 90 and stands at y = 150 - 90 = 60. A
// 50 x 100 image in a 100 x 150 view becomes 75 x 150, and centring puts it at x = (100 - 75) / 2
// = 12.5.
TEST_F(CoverImageViewsTest, ABookCoverStandsOnTheBottomEdgeFittedTightly)
{
    const struct {
        const char* name;
        QSizeF view;
        QSize image;
        bool centre;
        QRectF expected;
    } cases[] = {
        {"square in a tall view fills the width", QSizeF(90, 150), QSize(100, 100), false, QRectF(0, 60, 90, 90)},
        {"square in a wide view fills the height, flush left", QSizeF(200, 100), QSize(50, 50), false,
         QRectF(0, 0, 100, 100)},
        {"square in a wide view, centred", QSizeF(200, 100), QSize(50, 50), true, QRectF(50, 0, 100, 100)},
        {"as tall as the view's shape fills the width", QSizeF(100, 150), QSize(120, 180), false,
         QRectF(0, 0, 100, 150)},
        {"taller than the view fills the height", QSizeF(100, 150), QSize(50, 100), true, QRectF(12.5, 0, 75, 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRBookCoverImageView view(QRectF(QPointF(), c.view));
        EXPECT_EQ(view.coverImageFrame(), QRectF()) << "no image, no frame";
        view.setCenterImage(c.centre);
        // Put in directly without a load, so the geometry is tested on its own.
        view.coverImageView()->setImage(filledImage(c.image.width(), c.image.height()));
        // The frame is worked out from the image and the bounds on request and is right even
        // before a layout has run.
        EXPECT_EQ(view.coverImageFrame(), c.expected);
        view.layoutIfNeeded();
        // A second layout must land on the same frame; one that started from the frame already set
        // could shrink or shift it.
        view.setNeedsLayout();
        view.layoutIfNeeded();
        EXPECT_EQ(view.coverImageView()->frame(), c.expected);
        EXPECT_EQ(view.coverImageView()->imageRect(), QRectF(QPointF(), c.expected.size())) << "the image fills it";
    }
    // For contrast, the plain view gives the image view its whole bounds and leaves the fitting to
    // it: 90 x 90 in a height of 150 leaves (150 - 90) / 2 = 30 above and below.
    MZRArticleCoverImageView plain(QRectF(0, 0, 90, 150));
    plain.coverImageView()->setImage(filledImage(100, 100));
    plain.layoutIfNeeded();
    EXPECT_EQ(plain.coverImageFrame(), QRectF(0, 0, 90, 150));
    EXPECT_EQ(plain.coverImageView()->imageRect(), QRectF(0, 30, 90, 90)) << "the plain view centres in its bounds";
}

TEST_F(CoverImageViewsTest, ThePlaceholderIsTurnedInsideItsBackdropWithTitleAboveAndAuthorsBelowTheMiddle)
{
    MZRArticleCoverImageView view(QRectF(0, 0, 100, 155), article(1001, ""));
    view.layoutIfNeeded();
    MZRPlaceholderImageView* placeholder = view.placeholderView();
    EXPECT_EQ(placeholder->superview(), view.placeholderBackgroundView());
    EXPECT_EQ(view.placeholderBackgroundView()->frame(), QRectF(0, 0, 100, 155));
    // Inset by 5 on each side: 100 - 10 = 90 wide and 155 - 10 = 145 high. The frame is that of
    // the unturned placeholder.
    EXPECT_EQ(placeholder->frame(), QRectF(5, 5, 90, 145));
    EXPECT_DOUBLE_EQ(placeholder->rotation(), -M_PI / 60);
    // Minus pi / 60 is a turn of three degrees. It widens the 90 x 145 box to about 97.5 x 149.5,
    // which still fits into 100 x 155; a smaller inset or a larger angle could push the corners
    // out.
    const QRectF turned = placeholder->transformedFrame();
    EXPECT_TRUE(QRectF(0, 0, 100, 155).contains(turned)) << "the turned corners stay on the backdrop";

    placeholder->layoutIfNeeded();
    const QRectF title = placeholder->titleLabel()->frame();
    const QRectF author = placeholder->authorLabel()->frame();
    // The middle is at 72.5. The title ends 2 above it at 70.5 and the authors begin 2 below it at
    // 74.5, so each half has (145 - 4) / 2 = 70.5 to fill.
    EXPECT_NEAR(title.bottom(), 145.0 / 2 - 2, 1e-9);
    EXPECT_NEAR(author.top(), 145.0 / 2 + 2, 1e-9);
    EXPECT_GE(title.width(), 90);
    EXPECT_LE(title.height(), (145 - 4) / 2.0);

    // Without the article's data: only the no-image text, filling the placeholder.
    view.setUseArticleDataInPlaceholder(false);
    // A new article makes the placeholder fill in its text again, now under the changed setting.
    view.setArticle(article(1002, ""));
    placeholder->layoutIfNeeded();
    EXPECT_TRUE(placeholder->authorLabel()->isHidden());
    EXPECT_EQ(placeholder->titleLabel()->text(), platform::localizedString(QStringLiteral("list_view_no_image")));
    // With the authors hidden, the title label no longer stops at the middle but takes the whole
    // placeholder less 5 on each side: 80 x 135 of 90 x 145.
    EXPECT_EQ(placeholder->titleLabel()->frame(), QRectF(5, 5, 80, 135));

    // Without an article even the no-image text goes.
    view.setArticle(nullptr);
    EXPECT_TRUE(placeholder->titleLabel()->text().isEmpty());
}

// A phone's audio grid draws its card some 80 x 70 points: a long title measured without a
// limit started above the card and lost its beginning, a long author list ran past its end.
TEST_F(CoverImageViewsTest, ALongTitleOrAuthorListStaysInItsHalfOfThePlaceholderAndEndsWithAnEllipsis)
{
    // Has no space to break at and is meant to be wider than the label, so wrapping at words alone
    // cannot make it fit.
    const QString compound = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänswitwenrente");
    struct Case {
        const char* name;
        QString title;
        QStringList authors;
        bool cut;
    } const cases[] = {
        {"short", QStringLiteral("Meer"), {QStringLiteral("Ana Ruiz")}, false},
        {"a long title", QStringLiteral("Die Geschichte vom Leuchtturmwärter, der jeden Abend das Meer zählte und nie fertig wurde"),
         {QStringLiteral("Ana Ruiz")}, true},
        {"one long word", compound + QStringLiteral(" ") + compound, {QStringLiteral("Ana Ruiz")}, true},
        {"twelve authors", QStringLiteral("Meer"),
         QStringList(12, QStringLiteral("Hanna Lindqvist")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = article(1001, "", c.title);
        made->setAutorInterpret(c.authors);
        // The inset of 5 leaves a placeholder of 80 x 70. Its half is 35, so the title has to end
        // at 33 and the authors begin at 37, with 33 points of height for each.
        MZRArticleCoverImageView view(QRectF(0, 0, 90, 80), made);
        view.layoutIfNeeded();
        MZRPlaceholderImageView* placeholder = view.placeholderView();
        // The order matters: the cover view's layout gives the placeholder its size, and only then
        // can the placeholder divide it between its labels.
        placeholder->layoutIfNeeded();
        const double half = placeholder->bounds().height() / 2;
        const QRectF title = placeholder->titleLabel()->frame();
        const QRectF authors = placeholder->authorLabel()->frame();
        // The title is anchored at its bottom edge and grows upwards, so text that is too long
        // would show as a negative top.
        EXPECT_GE(title.top(), 0);
        EXPECT_NEAR(title.bottom(), half - 2, 1e-9);
        EXPECT_NEAR(authors.top(), half + 2, 1e-9);
        EXPECT_LE(authors.bottom(), placeholder->bounds().height());
        // What is cut is what the whole text would need beyond the room it got.
        const auto needs = [](const platform::ui::Label& label) {
            return platform::ui::Label::textSize(label.text(), label.font(), label.bounds().width(), 0,
                                                 platform::ui::Label::LineBreakMode::WordWrap)
                .height();
        };
        // Half a point of slack keeps rounding in the text measurement from counting as a cut. A
        // cut in either label is enough, as each case overfills one of them at most.
        const bool cut = needs(*placeholder->titleLabel()) > title.height() + 0.5
                      || needs(*placeholder->authorLabel()) > authors.height() + 0.5;
        EXPECT_EQ(cut, c.cut);
    }
}

TEST_F(CoverImageViewsTest, AGamesPlaceholderPutInPlaceShowsTheMedium)
{
    MZRArticleCoverImageView view(QRectF(0, 0, 100, 155));
    MZRPlaceholderImageView* old = view.placeholderView();
    auto* games = new MZRGamesPlaceholderImageView;
    view.setPlaceholderView(games);
    EXPECT_EQ(view.placeholderView(), games);
    // The replacement goes into the cover view itself, while the built-in placeholder sits inside
    // the backdrop.
    EXPECT_EQ(games->superview(), &view);
    const auto subviews = view.subviews();
    // Later subviews are drawn over earlier ones, so a lower position would put the placeholder
    // behind its own backdrop.
    EXPECT_EQ(subviews.indexOf(games), subviews.indexOf(view.placeholderBackgroundView()) + 1) << "just above the backdrop";
    // The old placeholder is asked here after its removal, so setPlaceholderView must not destroy
    // it on the spot.
    EXPECT_EQ(old->superview(), nullptr);

    view.setArticle(article(1001, ""));
    view.layoutIfNeeded();
    // The games placeholder uses the author line for the medium; the title line stays the same.
    EXPECT_EQ(games->authorLabel()->text(), QStringLiteral("Nintendo Switch"));
    EXPECT_EQ(games->titleLabel()->text(), QStringLiteral("Der Zauberberg"));
    EXPECT_EQ(games->frame(), QRectF(5, 5, 90, 145)) << "in the cover view, where the backdrop's inset lies";
}

// For a look: the placeholder and a loaded cover, in the book, plain and games views.
TEST_F(CoverImageViewsTest, Screenshot)
{
    // Six views of 100 x 155 with gaps of 10: 6 * 110 + 10 = 670 wide and 10 + 155 + 10 = 175
    // high.
    platform::ui::View row(QRectF(0, 0, 6 * 110 + 10, 175));
    row.setBackgroundColor(platform::ui::Color::whiteColor());
    std::vector<MZRArticleCoverImageView*> views;
    for (int i = 0; i < 6; ++i) {
        const QRectF frame(10 + i * 110, 10, 100, 155);
        // Views 0 and 1 are book views, 2 and 3 plain ones, 4 and 5 plain ones with the games
        // placeholder. In each pair the even one has no cover and the odd one loads 1002, 1004 or
        // 1006.
        MZRArticleCoverImageView* view = i < 2 ? new MZRBookCoverImageView(frame) : new MZRArticleCoverImageView(frame);
        if (i >= 4)
            view->setPlaceholderView(new MZRGamesPlaceholderImageView);
        // Set before the article, since a view without a cover answers during setArticle. Set
        // later, those three answers would be lost and the wait for six would time out.
        view->setDelegate(&delegate);
        view->setArticle(article(1001 + i, i % 2 ? QStringLiteral("/images/covers/%1.jpg").arg(1001 + i) : QString(),
                                 i >= 4 ? QStringLiteral("Mario Kart 8 Deluxe") : QStringLiteral("Der Zauberberg")));
        row.addSubview(view);
        views.push_back(view);
    }
    ASSERT_TRUE(runUntil([&] { return delegate.told.size() == 6; }));
    // Three covers loaded; the other three answers are the immediate no of the views without an
    // address.
    EXPECT_EQ(std::count(delegate.told.begin(), delegate.told.end(), true), 3);
    row.layoutIfNeeded();
    EXPECT_TRUE(testsupport::screenshot(&row, testsupport::screenshotPath(QStringLiteral("mzr-kit-cover-views.png"))));
}

// A grid of small covers holds small covers: the view asks for its cover at the pixels it
// draws, on a screen of high density too (the program runs again with QT_SCALE_FACTOR=2),
// and the loader's memory holds those (their bytes counted), not the picture as decoded
// (120 x 180 here). A view made larger asks again rather than drawing it blurred.
TEST_F(CoverImageViewsTest, ACoverIsHeldAtTheSizeItIsDrawnAndAskedAgainWhenItGrows)
{
    const double ratio = qApp->devicePixelRatio();
    // Guards the second run: if the scale factor did not take effect, the rest would pass at
    // ordinary density and prove nothing about a dense screen.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    // Rounded up, so a fractional ratio never leaves the image a pixel short. At a ratio of 2, 40
    // x 60 points become 80 x 120 pixels.
    const auto pixels = [ratio](int width, int height) { return QSize(qCeil(width * ratio), qCeil(height * ratio)); };
    // Four bytes a pixel: 40 x 60 costs 9600 bytes at a ratio of 1 and 38400 at 2. The whole 120 x
    // 180 picture would cost 86400.
    const auto bytes = [](QSize size) { return qint64(size.width()) * size.height() * 4; };
    MZRImageManager& images = MZRImageManager::sharedInstance();
    MZRArticleCoverImageView view(QRectF(0, 0, 40, 60));
    view.setArticle(article(1001, "/images/covers/1001.jpg"));
    ASSERT_TRUE(runUntil([&] { return showsCover(view); }));
    // The pixels held shrink to what is drawn, while the image still reports the picture's own 120
    // x 180 as its size. Layout works with the latter, so scaling down does not move the cover.
    EXPECT_EQ(view.coverImageView()->image().qimage().size(), pixels(40, 60));
    EXPECT_EQ(view.coverImageView()->image().size(), QSizeF(120, 180)) << "drawn in the same place";
    EXPECT_EQ(images.memoryCacheCost(), bytes(pixels(40, 60)));

    // A new cell gets its article before its frame.
    MZRArticleCoverImageView unsized;
    // At this point the view has no size to ask for. The pixels checked below have to come from
    // the frame it gets afterwards.
    unsized.setArticle(article(1002, "/images/covers/1002.jpg"));
    unsized.setFrame(QRectF(0, 0, 40, 60));
    unsized.layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return showsCover(unsized); }));
    EXPECT_EQ(unsized.coverImageView()->image().qimage().size(), pixels(40, 60));
    // Two covers at the drawn size and nothing more. A decoded picture left in memory, even for
    // the view that had no size at first, would raise the sum.
    EXPECT_EQ(images.memoryCacheCost(), 2 * bytes(pixels(40, 60))) << "the decoded picture is not kept";

    view.setFrame(QRectF(0, 0, 80, 120));
    view.layoutIfNeeded();
    // Never more than the picture has.
    EXPECT_TRUE(runUntil([&] {
        // At a ratio of 1 the larger view needs 80 x 120 pixels and gets them. At 2 it would need
        // 160 x 240, and the picture's own 120 x 180 is the limit. The old image may stay until
        // the new one arrives, hence the wait.
        return view.coverImageView()->image().qimage().size() == pixels(80, 120).boundedTo(QSize(120, 180));
    }));
}
