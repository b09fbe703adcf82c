/*
 * Tests the image side of an article: the page for one image, the viewer that swipes between such
 * pages, and the cover area of the detail page. Images come from the test backend, and waits run
 * the event loop until a download or update has ended. Time for the spinner comes from the
 * fixture's clock, which the tests move by hand. Idiom and scale are global device settings, so a
 * test that changes them has to put them back.
 */
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleDetailImagesComponentView.h"
#include "MZRBackendService.h"
#include "MZRArticleImageViewController.h"
#include "MZRArticleImagesViewController.h"
#include "MZRShopArticle.h"
#include "MZRViewControllerActivityIndicator.h"

#include "GVKTheming.h"
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageViewController.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using platform::Device;
using platform::ui::Image;
using platform::ui::PageViewController;

namespace {

class ArticleImages : public servicetest::ServiceTest {
protected:
    void TearDown() override
    {
        // The idiom outlives the test, so the value read when the fixture was built goes back
        // before the base class tears down.
        Device::setIdiom(m_idiom);
        servicetest::ServiceTest::TearDown();
    }
    bool spinning(MZRArticleImageViewController& page) const
    {
        const auto* indicator = MZRViewControllerActivityIndicator::existingFor(page);
        // A page that has no indicator yet counts as not spinning, so the check works at any stage
        // of the loading.
        return indicator && indicator->activityIndicator() && indicator->activityIndicator()->isAnimating();
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        // Moving the clock is not enough: work that has become due runs when the events are
        // drained.
        testsupport::drainEvents();
    }

    InstalledTheme theme;
    Device::Idiom m_idiom = Device::idiom();
};

// The viewer shown in a window, paged with the arrow keys' moves.
struct Viewer {
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    MZRArticleImagesViewController* viewer;

    Viewer(const QList<QUrl>& urls) : viewer(new MZRArticleImagesViewController(urls, QSizeF(180, 260)))
    {
        window.setRootViewController(viewer);
        window.makeKeyAndVisible();
        // Lays out at once, so the pager has its real size before a test starts to swipe.
        window.layoutIfNeeded();
    }
    PageViewController& pager() const { return *viewer->pageViewController(); }
    MZRArticleImageViewController* shown() const
    {
        // value(0) gives null when the pager holds no page, and the cast passes null on, so
        // callers can assert on the result.
        return qobject_cast<MZRArticleImageViewController*>(pager().viewControllers().value(0));
    }
    // The result tells whether there was a page to move to; at either end of the list it is false
    // and the shown page stays.
    bool forward() { return pager().showNeighbour(PageViewController::NavigationDirection::Forward); }
    bool back() { return pager().showNeighbour(PageViewController::NavigationDirection::Reverse); }
    // Every page alive belongs to the viewer, or to its page view controller while shown.
    qsizetype pagesAlive() const { return viewer->findChildren<MZRArticleImageViewController*>().size(); }
};

} // namespace

TEST_F(ArticleImages, AnImageIsAtLeastTheCoverSizeLessTheMarginAndAtMostTheViewLessTheMargin)
{
    const struct {
        Device::Idiom idiom;
        QSizeF view;
        QSizeF image;
        // The margin is 12 on the phone and 20 on the pad. It comes off the cover's or image's
        // size once, but off the view on both sides: 180 - 12 = 168, yet 375 - 2 * 12 = 351. The
        // rest is centred, as in (375 - 168) / 2 = 103.5. The last case lies between the limits
        // and keeps its own size less the margin: 400 x 500 gives 380 x 480.
        QRectF frame;
    } cases[] = {
        // Smaller than the cover: the cover's size less the margin, centred.
        {Device::Idiom::Phone, {375, 667}, {100, 150}, {103.5, 209.5, 168, 248}},
        // Smaller in one dimension only: the cover's size, both dimensions.
        {Device::Idiom::Phone, {375, 667}, {300, 100}, {103.5, 209.5, 168, 248}},
        // Larger than the view in one dimension: the view less the margin on every side.
        {Device::Idiom::Phone, {375, 667}, {1000, 1000}, {12, 12, 351, 643}},
        {Device::Idiom::Pad, {768, 1024}, {2000, 1200}, {20, 20, 728, 984}},
        // Wider than the view but lower than the cover: the cover's size wins first.
        {Device::Idiom::Pad, {768, 1024}, {2000, 100}, {304, 392, 160, 240}},
        {Device::Idiom::Pad, {768, 1024}, {400, 500}, {194, 272, 380, 480}},
    };
    for (const auto& c : cases) {
        // The expected margins depend on the idiom, so it is set before the page exists.
        Device::setIdiom(c.idiom);
        std::unique_ptr<MZRArticleImageViewController> page(
            MZRArticleImageViewController::articleImageViewControllerWithURL(QUrl(), QSizeF(180, 260)));
        page->view()->setFrame(QRectF(QPointF(), c.view));
        // The page's own download must be over first; a result arriving later could replace the
        // image set by hand below.
        ASSERT_TRUE(testsupport::runUntil([&] { return !page->isDownloading(); }));
        QImage pixels(c.image.toSize(), QImage::Format_ARGB32);
        pixels.fill(Qt::gray);
        page->imageView()->setImage(Image(pixels));
        page->updateImageView();
        EXPECT_EQ(page->imageView()->frame(), c.frame) << c.image.width() << " x " << c.image.height();
    }
}

TEST_F(ArticleImages, TheArrivedImageShowsAtItsPixelSizeTimesTheScaleAndTheSpinnerOnlyAfterASecond)
{
    const double previousScale = Device::scale();
    Device::setScale(2);
    std::unique_ptr<MZRArticleImageViewController> page(MZRArticleImageViewController::articleImageViewControllerWithURL(
        backend.url(QStringLiteral("/images/covers/7.jpg")), QSizeF(10, 10)));
    page->view()->setFrame(QRectF(0, 0, 2000, 2000));
    ASSERT_TRUE(page->isDownloading());
    // 0.9 and then 0.2 more put the clock on either side of the one second mark, at 0.9 and 1.1.
    // No events are run between making the page and the first step except those that advance
    // drains.
    advance(0.9);
    EXPECT_FALSE(spinning(*page));
    advance(0.2);
    EXPECT_TRUE(spinning(*page)) << "still loading after a second";
    ASSERT_TRUE(testsupport::runUntil([&] { return !page->isDownloading(); }));
    EXPECT_FALSE(spinning(*page));
    const Image shown = page->imageView()->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSizeF(shown.qimage().size()) * 2) << "points are pixels times the screen's scale";
    Device::setScale(previousScale);

    // An image in the caches arrives before the second is up: no spinner ever.
    std::unique_ptr<MZRArticleImageViewController> again(MZRArticleImageViewController::articleImageViewControllerWithURL(
        backend.url(QStringLiteral("/images/covers/7.jpg")), QSizeF(10, 10)));
    again->view();
    ASSERT_TRUE(testsupport::runUntil([&] { return !again->isDownloading(); }));
    // Goes past the mark after the download has ended: a spinner that was still scheduled would
    // appear now.
    advance(1.5);
    EXPECT_FALSE(spinning(*again));
}

// The same address twice: the second occurrence is its own place, and the next swipe goes
// on from there.
TEST_F(ArticleImages, TheViewerPagesByPlaceAlsoOverARepeatedAddress)
{
    const QUrl a = backend.url(QStringLiteral("/images/covers/1.jpg"));
    const QUrl b = backend.url(QStringLiteral("/images/covers/2.jpg"));
    const QUrl c = backend.url(QStringLiteral("/images/covers/3.jpg"));
    // Address a stands at places 0 and 2. A viewer that looked its place up by address would find
    // 0 after the second swipe, and the third would lead to b instead of c.
    Viewer v({a, b, a, c});
    EXPECT_EQ(v.viewer->selectedIndex(), 0);
    EXPECT_FALSE(v.back());
    ASSERT_TRUE(v.forward());
    ASSERT_TRUE(v.forward());
    EXPECT_EQ(v.viewer->selectedIndex(), 2);
    EXPECT_EQ(v.shown()->url(), a);
    ASSERT_TRUE(v.forward());
    EXPECT_EQ(v.viewer->selectedIndex(), 3);
    EXPECT_EQ(v.shown()->url(), c);
    EXPECT_FALSE(v.forward()) << "nothing after the last";
    ASSERT_TRUE(v.back());
    EXPECT_EQ(v.shown()->url(), a);
    EXPECT_EQ(v.viewer->selectedIndex(), 2);
    EXPECT_DOUBLE_EQ(v.pager().interPageSpacing(), MZRArticleImagesViewController::kInterPageSpacing);

    // Pages are made for every request; those out of sight go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LE(v.pagesAlive(), 3);
}

TEST_F(ArticleImages, OneAddressHasNoNeighboursAndNoneShowsOneEmptyPage)
{
    for (const QList<QUrl>& urls : {QList<QUrl>{backend.url(QStringLiteral("/images/covers/1.jpg"))}, QList<QUrl>{}}) {
        Viewer v(urls);
        ASSERT_TRUE(v.shown());
        // For the empty list value(0) is a default QUrl, so the one page shown has an empty
        // address.
        EXPECT_EQ(v.shown()->url(), urls.value(0));
        EXPECT_FALSE(v.forward());
        EXPECT_FALSE(v.back());
        // The content is one page wide plus 20, which leaves no room for a neighbour on either
        // side.
        EXPECT_DOUBLE_EQ(v.pager().scrollView()->contentSize().width(), v.pager().view()->bounds().width() + 20);
        ASSERT_TRUE(testsupport::runUntil([&] { return !v.shown()->isDownloading(); }));
        // The image is null exactly when there was no address to load.
        EXPECT_EQ(v.shown()->imageView()->image().isNull(), urls.isEmpty());
    }
}

TEST_F(ArticleImages, TheCoverAreaHasTheShopTypesSizeAndATiltedLabelWhenNoCoverLoads)
{
    // Made with little more than its id; the shop type that selects the layout below is read after
    // the metadata update has answered.
    const auto article = MZRShopArticle::createWithArticleId(2201, {}, {}, {});
    bool done = false;
    MZRBackendService::updateArticleWithFullMetaData(article, [&](const auto&, const platform::Error&, bool) { done = true; });
    ASSERT_TRUE(testsupport::runUntil([&] { return done; }));

    MZRArticleDetailImagesComponentView component(QRectF(0, 0, 375, 300));
    component.setupWithArticle(article);
    component.layoutIfNeeded();
    const auto layout = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(article->shopType());
    ASSERT_TRUE(layout);
    // The size follows from the shop type's layout and not from the image, so it is already right
    // without one.
    EXPECT_EQ(component.coverImageView()->frame().size(), layout->detailPageImageSize()) << "before the cover has loaded";
    EXPECT_EQ(backgroundColorName(component), QStringLiteral("CBg2"));
    EXPECT_TRUE(component.emptyLabel()->isHidden());
    EXPECT_DOUBLE_EQ(component.emptyLabel()->rotation(), MZRArticleDetailImagesComponentView::kEmptyLabelRotation);

    // Loaded: white behind the cover.
    component.coverImageViewDidFinishLoading(*component.coverImageView(), true);
    EXPECT_EQ(component.backgroundColor(), platform::ui::Color::whiteColor());
    EXPECT_FALSE(component.coverImageView()->isHidden());
    EXPECT_TRUE(component.emptyLabel()->isHidden());

    // A new set-up starts over; a cover that cannot load leaves the label on "CBg2".
    component.setupWithArticle(article);
    // The outcome is reported by calling the callback directly, so the test needs no cover that
    // really fails to load. The background was white from the success before, which shows that the
    // failure case ends on its own colour.
    component.coverImageViewDidFinishLoading(*component.coverImageView(), false);
    EXPECT_TRUE(component.coverImageView()->isHidden());
    EXPECT_FALSE(component.emptyLabel()->isHidden());
    EXPECT_EQ(component.backgroundColor(), gvk_colorWithName(QStringLiteral("CBg2")));
    // The label has just become visible, so the layout is brought up to date before the picture is
    // taken.
    component.layoutIfNeeded();
    EXPECT_TRUE(testsupport::screenshot(&component, testsupport::screenshotPath(QStringLiteral("mzr-article-no-cover.png"))));
}
