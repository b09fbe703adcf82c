/*
 * Runs the tablet's article page, its recommendations panel and the panel's header in test windows
 * and compares frames, flags and backend requests with expected values. The fixtures build on one
 * another: the first sets the Pad idiom and owns the windows, later ones add a header, page
 * loading and a shown grid. A window's shape stands for the orientation, so a test turns the
 * tablet by resizing the window and laying it out. The panel's state is a number: 0 open, 1
 * collapsed, 2 maximized. Animated changes need the clock advanced or a wait before their end can
 * be checked.
 */
#include "ArticlePageFixture.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "SyntheticTap.h"
#include "MZRArticleDetailViewController_iPad.h"
#include "MZRUnlimitedRecommendationCollectionDataSource.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRRecommendationHeaderView_iPad.h"
#include "MZRReviewTableViewCell.h"
#include "MZRExpandableLabel.h"
#include "MZRRecommendationViewState.h"
#include "MZRArticleDetailOnlineAvailabilityComponentView.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "foundation/NotificationCenter.h"
#include "ui/CollectionViewLayout.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/ViewAnimator.h"

#include <gtest/gtest.h>

using platform::Device;
using Page = MZRArticleDetailViewController_iPad;

namespace {

// Base of the fixtures below. It changes the process-wide device idiom for the length of a test,
// so a derived fixture that overrides SetUp or TearDown has to call through to this one, or later
// tests would run with the wrong idiom.
class TabletArticlePage : public articletest::ArticlePageTest {
protected:
    // The earlier idiom is read before it is overwritten; the other way round, TearDown would
    // restore Pad and leave it set for the tests that follow.
    void SetUp() override
    {
        ArticlePageTest::SetUp();
        previousIdiom = Device::idiom();
        Device::setIdiom(Device::Idiom::Pad);
    }
    // Undoes SetUp in reverse order. The root controllers are taken off while the windows still
    // exist, then the windows are deleted, and the base fixture is torn down last.
    void TearDown() override
    {
        for (platform::ui::Window* shown : windows)
            shown->setRootViewController(nullptr);
        qDeleteAll(windows);
        Device::setIdiom(previousIdiom);
        ArticlePageTest::TearDown();
    }
    // A tablet page as the whole screen of a window of the size.
    Page* pageInWindow(const QSizeF& size)
    {
        // The window joins the list as soon as it exists, so TearDown deletes it even when an
        // assertion ends the test early.
        auto* shown = new platform::ui::Window(QRectF(QPointF(), size));
        windows.append(shown);
        auto* page = new Page;
        shown->setRootViewController(page);
        shown->makeKeyAndVisible();
        // Tests read frames straight after this helper returns, so the first layout pass has to be
        // done here.
        shown->layoutIfNeeded();
        return page;
    }
    // The page fills its window from the origin, so this frame can be compared directly with
    // window coordinates, as in {768, 0, 256, 768} for the open panel in a 1024 x 768 window.
    static QRectF panel(Page* page) { return page->tabletView()->recommendationsContainerView()->frame(); }

    Device::Idiom previousIdiom = Device::Idiom::Phone;
    // Owns its windows: whatever a test appends here is deleted in TearDown, so a test must not
    // delete such a window itself.
    QList<platform::ui::Window*> windows;
};

// The line over the panel shows in portrait only, also after a turn made while another
// screen covered the page (which hears of no turn then).
TEST_F(TabletArticlePage, ThePanelsLineFollowsATurnMadeWhileThePageWasCovered)
{
    // Built by hand and not with pageInWindow, because the page has to sit in a navigation stack
    // for another screen to cover it.
    auto* shown = new platform::ui::Window(QRectF(0, 0, 768, 1024));
    windows.append(shown);
    auto* page = new Page;
    auto* stack = new platform::ui::NavigationController(page);
    shown->setRootViewController(stack);
    shown->makeKeyAndVisible();
    shown->layoutIfNeeded();
    // Fetched once and used over both turns, so the test also relies on the header keeping the
    // same separator view.
    platform::ui::View* line = page->recommendationHeaderView()->separator();
    EXPECT_FALSE(line->isHidden()) << "portrait";
    // The page starts in portrait, so the landscape size comes first; the second round turns it
    // back. Both directions are thus real changes made while the page is covered.
    for (const QSizeF size : {QSizeF(1024, 768), QSizeF(768, 1024)}) {
        const bool landscape = size.width() > size.height();
        // The cover goes on before the resize and comes off after it. Resizing with the page on
        // top would let the page see the turn itself, and the case under test would not arise.
        stack->pushViewController(new platform::ui::ViewController, false);
        settle();
        shown->setFrame(QRectF(QPointF(), size));
        shown->layoutIfNeeded();
        settle();
        stack->popViewController(false);
        shown->layoutIfNeeded();
        settle();
        EXPECT_EQ(line->isHidden(), landscape) << (landscape ? "landscape" : "portrait");
    }
}

TEST_F(TabletArticlePage, ThePanelTakesItsFramePerStateAndOrientation)
{
    // One row of the table: window size, state and rows needed go in; the panel's frame, the left
    // edge of the columns and their joint width come out.
    struct Case {
        QSizeF window;
        unsigned state;
        int rowsNeeded;
        QRectF panel;
        double contentLeft;
        double contentWidth;
    };
    // The portrait height is a header of 50 plus 190 for a row: one row gives 240, two give 430,
    // and five are cut to three, 50 + 3 * 190 = 620, so the top lies at 1024 - 620 = 404. Zero
    // rows needed still gives one row. Collapsed leaves the 50 of the header. In landscape the
    // width changes instead, 256 or 60, and the rows play no part.
    const QList<Case> cases{
        {{1024, 768}, 0, 0, {768, 0, 256, 768}, 0, 768},
        {{1024, 768}, 1, 0, {964, 0, 60, 768}, 98, 768},
        {{1024, 768}, 2, 5, {768, 0, 256, 768}, 0, 768},
        {{768, 1024}, 0, 0, {0, 784, 768, 240}, 0, 768},
        {{768, 1024}, 1, 0, {0, 974, 768, 50}, 0, 768},
        {{768, 1024}, 2, 5, {0, 404, 768, 620}, 0, 768},
        {{768, 1024}, 2, 0, {0, 784, 768, 240}, 0, 768},
        {{768, 1024}, 2, 2, {0, 594, 768, 430}, 0, 768},
    };
    for (const Case& c : cases) {
        Page* page = pageInWindow(c.window);
        // The row count is set before the state, so that it is already known when state 2 works
        // out the panel's height. The state is set without animation, which lets the frames be
        // read after one layout pass.
        page->tabletView()->setNumberOfRecoRows(c.rowsNeeded);
        page->setRecommendationViewState(c.state, false);
        page->view()->layoutIfNeeded();
        const QString label = QStringLiteral("%1 x %2, state %3, %4 rows")
                                  .arg(c.window.width()).arg(c.window.height()).arg(c.state).arg(c.rowsNeeded);
        EXPECT_EQ(panel(page), c.panel) << label.toStdString();
        const QRectF main = page->contentView()->contentScrollView()->frame();
        const QRectF right = page->tabletView()->rightContentScrollView()->frame();
        // The two columns keep a joint width of 768 and are centred in what the panel leaves:
        // collapsed in landscape that is 1024 - 60 = 964, so the left edge lies at (964 - 768) / 2
        // = 98.
        EXPECT_EQ(main.x(), c.contentLeft) << label.toStdString();
        EXPECT_EQ(right.right() - main.left(), c.contentWidth) << label.toStdString();
        // In landscape the panel stands beside the columns, which run the full height. In portrait
        // it lies below them and they end at its top, for instance at 1024 - 240 = 784.
        EXPECT_EQ(main.bottom(), c.window.width() > c.window.height() ? c.window.height() : c.window.height() - c.panel.height())
            << label.toStdString();
        // The panel lies over the columns and ends where the page ends.
        EXPECT_EQ(panel(page).bottom(), c.window.height()) << label.toStdString();
        // The last subview is drawn on top, so adding a view to the page after the panel would
        // break this.
        EXPECT_EQ(page->view()->subviews().last(), page->tabletView()->recommendationsContainerView());
    }
}

TEST_F(TabletArticlePage, AStateChangeMovesThePanelOverTheAnimationAndTheSameStateChangesNothing)
{
    Page* page = pageInWindow({1024, 768});
    // The left edge has to travel from 768 to 964. After 0.2 it must lie strictly between them,
    // which rules out both a jump to the end and an animation that has not started.
    page->setRecommendationViewState(1u, true);
    EXPECT_TRUE(platform::ui::ViewAnimator::shared().hasAnimations(page->tabletView()->recommendationsContainerView()));
    home.clock().advance(0.2);
    const QRectF midway = panel(page);
    EXPECT_GT(midway.x(), 768);
    EXPECT_LT(midway.x(), 964);
    // Brings the clock to 0.35 in total. The end is awaited and not read at once, and the frame is
    // compared once no animation is left on the panel.
    home.clock().advance(0.15);
    EXPECT_TRUE(waitFor([&] { return !platform::ui::ViewAnimator::shared().hasAnimations(page->tabletView()->recommendationsContainerView()); }));
    EXPECT_EQ(panel(page), QRectF(964, 0, 60, 768));

    // The layout is noted before state 1 is set a second time. Though animation is asked for
    // again, the repeat must start none and leave the layout equal.
    const auto before = page->tabletView()->panelLayout();
    page->setRecommendationViewState(1u, true);
    EXPECT_FALSE(platform::ui::ViewAnimator::shared().hasAnimations(page->tabletView()->recommendationsContainerView()));
    EXPECT_EQ(page->tabletView()->panelLayout(), before);
}

TEST_F(TabletArticlePage, BothColumnsTakeTheTopInsetAndABottomByTabBarAndOrientation)
{
    struct Case {
        QSizeF window;
        bool inTabBar;
        double bottom;
    };
    // The bottom depends on two things: 49 without a tab bar and 0 inside one, plus 5 in portrait.
    // That gives 49 and 54 on its own, 0 and 5 in a tab bar.
    for (const Case& c : QList<Case>{{{1024, 768}, false, 49}, {{768, 1024}, false, 54}, {{1024, 768}, true, 0}, {{768, 1024}, true, 5}}) {
        auto* shown = new platform::ui::Window(QRectF(QPointF(), c.window));
        windows.append(shown);
        auto* page = new Page;
        if (c.inTabBar) {
            auto* tabs = new platform::ui::TabBarController;
            tabs->setViewControllers({page});
            shown->setRootViewController(tabs);
        } else {
            shown->setRootViewController(page);
        }
        shown->makeKeyAndVisible();
        shown->layoutIfNeeded();
        // Of the proposed margins (left 10, top 64, right 10, bottom 30) just the top comes
        // through: the sides become 0 and the bottom is replaced by the value from the table. The
        // odd 10 and 30 make a margin passed on by mistake visible.
        page->setViewContentInsetWithProposedInsets(QMarginsF(10, 64, 10, 30));
        const QMarginsF expected(0, 64, 0, c.bottom);
        // The casts give both pointers the same type, which the braced list needs for the loop to
        // deduce its element type.
        for (platform::ui::ScrollView* scrollView : {static_cast<platform::ui::ScrollView*>(page->contentView()->contentScrollView()),
                                                      static_cast<platform::ui::ScrollView*>(page->tabletView()->rightContentScrollView())}) {
            EXPECT_EQ(scrollView->contentInset(), expected) << c.window.width() << " tab bar " << c.inTabBar;
            EXPECT_EQ(scrollView->scrollIndicatorInsets(), expected);
        }
    }
}

TEST_F(TabletArticlePage, AStateChangeFromAnySenderReachesEveryTabletPage)
{
    Page* shown = pageInWindow({768, 1024});
    Page* neighbour = pageInWindow({768, 1024});
    // A sender that neither page knows: a page that listened just to its own header would miss
    // this post, and the test would fail.
    QObject someHeader;
    platform::NotificationCenter::defaultCenter().post(
        MZRRecommendationViewStateChangedNotification, &someHeader,
        {{MZRRecommendationViewStateNewStateKey, 2u}, {MZRRecommendationViewStateNumberOfRowsKey, 5}});
    // Both pages animate to the new frame, so the clock goes past the animation and the main queue
    // is drained before the frames are read. Five rows are cut to three, hence 620 high.
    home.clock().advance(0.35);
    testsupport::runUntilMainQueueIdle();
    for (Page* page : {shown, neighbour}) {
        EXPECT_EQ(page->recommendationViewState(), 2);
        EXPECT_EQ(page->tabletView()->numberOfRecoRows(), 5);
        EXPECT_EQ(panel(page), QRectF(0, 404, 768, 620));
    }
}

TEST_F(TabletArticlePage, TheTabletGetsItsOwnPageThatCarriesThePanelStateAndItsBarItems)
{
    // The factory chooses the page class by the device idiom, which SetUp has set to Pad. The
    // second half of the test switches to Phone and expects something other than the tablet page.
    auto* page = MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(articletest::fixtureArticle(1101), 0);
    auto* tablet = qobject_cast<Page*>(page);
    ASSERT_TRUE(tablet);
    EXPECT_EQ(tablet->mzr_navigationBarItems(), 4u);
    // The state is reached from the base pointer through the interface, the way a caller that does
    // not know the tablet class can carry it from one page to the next.
    auto* support = dynamic_cast<MZRRecommendationViewStateSupport*>(page);
    ASSERT_TRUE(support);
    support->setRecommendationViewState(1);
    EXPECT_EQ(support->recommendationViewState(), 1);
    // The page was never put in a window, so neither the window list nor TearDown deletes it; the
    // test has to.
    delete page;

    // Changing the idiom in mid-test is harmless to later tests, because TearDown restores the one
    // saved in SetUp and not this one.
    Device::setIdiom(Device::Idiom::Phone);
    auto* phone = MZRArticleDetailBaseViewController::articleDetailViewControllerWithArticle(articletest::fixtureArticle(1101), 0);
    EXPECT_FALSE(qobject_cast<Page*>(phone));
    delete phone;
}

TEST_F(TabletArticlePage, ADownloadNotBySubscriptionHidesItsBlockAndOtherShopTypesStay)
{
    Page* page = pageInWindow({1024, 768});
    auto download = articletest::fixtureArticle(1101);
    // Both conditions matter for hiding the block: the shop type is a download and the article is
    // not available in the subscription. The second half changes the shop type and expects the
    // block to stay.
    download->setShopType(MZRShopTypeAudioBookDownloads);
    download->setAvailableViaSubscription(false);
    page->setArticle(download);
    page->updateAudioBookSection();
    EXPECT_TRUE(page->audioBookDownloadComponentView()->componentViewHidden());

    // A new page, so that the block hidden on the first one cannot influence the result.
    Page* other = pageInWindow({1024, 768});
    auto book = articletest::fixtureArticle(1101);
    book->setShopType(MZRShopTypeBooks);
    other->setArticle(book);
    other->updateAudioBookSection();
    EXPECT_FALSE(other->audioBookDownloadComponentView()->componentViewHidden());
}

// Audio book 5101 is a download in the subscription: its online line shows the two
// subscription notes, also once the page was shown again.
TEST_F(TabletArticlePage, ADownloadInTheSubscriptionShowsItsNotesOnItsOnlineLine)
{
    // Uses the base fixture's own window, since open() shows its page there. The size is set
    // first, so the page is laid out in landscape from the start.
    window.setFrame(QRectF(0, 0, 1024, 768));
    auto* page = qobject_cast<Page*>(open(5101));
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(page->article()->availableViaSubscription());
    // Called by hand to run the display step once more after loading; the notes must survive it.
    page->didDisplay();
    window.layoutIfNeeded();
    MZRArticleDetailOnlineAvailabilityComponentView* online = page->onlineAvailabilityComponentView();
    EXPECT_FALSE(online->componentViewHidden());
    // The two notes are expected joined with nothing between them. Taking them from the localized
    // strings keeps the check independent of the language the tests run in.
    EXPECT_EQ(online->onlineAvailabilityLabel()->text(), platform::localizedString("aritcle_detail_subscription_info_1")
                                                             + platform::localizedString("aritcle_detail_subscription_info_2"));
}

// Book 1101 has five customer reviews; the right column holds their list.
// A column scrolled to its end shows more of itself when its view grows (a taller window, a
// turn, a panel that gives room back): it stays within its content, with nothing blank under it.
TEST_F(TabletArticlePage, AColumnAtItsEndStaysWithinItsContentWhenItsViewGrowsTaller)
{
    // The height of 420 is there to make both columns overflow. In a window that shows a whole
    // column there would be no end to scroll to, and the test would prove nothing.
    window.setFrame(QRectF(0, 0, 1024, 420));
    auto* page = qobject_cast<Page*>(open(1101));
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    window.layoutIfNeeded();
    platform::ui::ScrollView* columns[] = {page->tabletView()->contentScrollView(), page->tabletView()->rightContentScrollView()};
    for (platform::ui::ScrollView* column : columns) {
        ASSERT_GT(column->maximumContentOffset().y(), 0.0) << "the column scrolls in the low window";
        column->setContentOffset(column->maximumContentOffset());
    }
    window.setFrame(QRectF(0, 0, 1024, 768));
    window.layoutIfNeeded();
    for (platform::ui::ScrollView* column : columns) {
        // When the content has become shorter than the view, the maximum offset can lie below the
        // minimum, and the column then rests at its minimum. The larger of the two is therefore
        // the furthest offset allowed.
        const double highest = std::max(column->minimumContentOffset().y(), column->maximumContentOffset().y());
        EXPECT_LE(column->contentOffset().y(), highest);
    }
}

TEST_F(TabletArticlePage, AnOpenedReviewKeepsTheRightColumnUnlessItsTopIsOutOfView)
{
    // Low enough for the column to scroll past the review's top.
    window.setFrame(QRectF(0, 0, 1024, 420));
    auto* page = qobject_cast<Page*>(open(1101));
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    window.layoutIfNeeded();
    MZRArticleDetailReviewTableViewController* list = page->customerReviewTableViewController();
    platform::ui::TableView* table = list->tableView();
    auto* scrollView = page->tabletView()->rightContentScrollView();
    const platform::ui::IndexPath second = platform::ui::IndexPath::forRow(1, 0);
    // Measures the row's top in the scroll view's content coordinates, the same ones contentOffset
    // uses, so the two can be compared directly. It is a lambda because the value has to be
    // measured anew after each change of layout.
    const auto top = [&] { return table->convertPointToView(table->rectForRowAtIndexPath(second).topLeft(), scrollView).y(); };
    // Looks the cell up on each call, since the table may show another cell for the row after its
    // height changed. The layout pass at the end lets callers read heights and offsets at once.
    const auto toggle = [&] {
        auto* cell = qobject_cast<MZRReviewTableViewCell*>(table->cellForRowAtIndexPath(second));
        ASSERT_TRUE(cell && cell->reviewTextLabel()->isExpandable());
        testsupport::tap(cell->reviewTextLabel());
        window.layoutIfNeeded();
    };

    // In view, a little under the column's top: the column stays.
    const QPointF inView(0, std::clamp(top() - 100, 0.0, scrollView->maximumContentOffset().y()));
    scrollView->setContentOffset(inView);
    // Together with the next check this makes sure the row's top really is on screen; otherwise
    // the test would exercise the other case, where the column is expected to move.
    ASSERT_GE(top(), scrollView->contentOffset().y());
    ASSERT_LT(top(), scrollView->contentOffset().y() + scrollView->bounds().height());
    // The height with all reviews closed is the yardstick for the rest of the test: larger means a
    // review is open, equal means it closed completely.
    const double closed = list->contentHeight();
    toggle();
    ASSERT_GT(list->contentHeight(), closed) << "the review opened";
    EXPECT_EQ(scrollView->contentOffset(), inView);

    // Its top above the column's top: the review starts at the top.
    const QPointF past(0, top() + 40);
    ASSERT_LE(past.y(), scrollView->maximumContentOffset().y()) << "the column is long enough to scroll past the top";
    scrollView->setContentOffset(past);
    toggle();
    EXPECT_EQ(list->contentHeight(), closed) << "the review closed";
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, top()));

    // The last review closed in view with the column at its end (a taller window): the column
    // shortens, and it stays within its content.
    window.setFrame(QRectF(0, 0, 1024, 768));
    window.layoutIfNeeded();
    // Rows count from 0, so with five reviews the last one is row 4.
    const platform::ui::IndexPath last = platform::ui::IndexPath::forRow(table->numberOfRowsInSection(0) - 1, 0);
    const auto toggleLast = [&] {
        auto* cell = qobject_cast<MZRReviewTableViewCell*>(table->cellForRowAtIndexPath(last));
        ASSERT_TRUE(cell && cell->reviewTextLabel()->isExpandable());
        testsupport::tap(cell->reviewTextLabel());
        window.layoutIfNeeded();
    };
    // The cell can be looked up and tapped when it is on screen, so the column goes to its end
    // first.
    scrollView->setContentOffset(scrollView->maximumContentOffset());
    window.layoutIfNeeded();
    // An ASSERT inside a lambda leaves just the lambda. This wrapper makes a failure in there end
    // the test as well, before the heights below are compared.
    ASSERT_NO_FATAL_FAILURE(toggleLast());
    ASSERT_GT(list->contentHeight(), closed);
    // Opening the review made the content longer, so the earlier offset is no longer the end. The
    // column has to stand at the new end for the closing to shorten the content beneath it.
    scrollView->setContentOffset(scrollView->maximumContentOffset());
    window.layoutIfNeeded();
    ASSERT_NO_FATAL_FAILURE(toggleLast());
    EXPECT_EQ(list->contentHeight(), closed);
    EXPECT_LE(scrollView->contentOffset().y(), scrollView->maximumContentOffset().y());
}

} // namespace

namespace {

// Notes the states a header reports, in order and with repeats, so tests can see both a missing
// call and one too many.
struct HeaderDelegate : MZRRecommendationHeaderViewDelegate_iPad {
    void recommendationHeaderViewDidChangeToState(MZRRecommendationHeaderView_iPad&, unsigned state) override { told.append(state); }
    QList<unsigned> told;
};

// A header in a window of the size, laid out.
class TabletRecommendationHeader : public TabletArticlePage {
protected:
    // Window size and header width are separate on purpose: the window's shape decides the
    // orientation, while the width decides the room for title and buttons. A landscape header is
    // 256 wide in a window of 1024.
    MZRRecommendationHeaderView_iPad* headerIn(const QSizeF& windowSize, double width)
    {
        auto* shown = new platform::ui::Window(QRectF(QPointF(), windowSize));
        windows.append(shown);
        shown->makeKeyAndVisible();
        auto* header = new MZRRecommendationHeaderView_iPad(QRectF(0, 0, width, 50));
        shown->addSubview(header);
        // Far too long for the room at the widths used, so that the title has to shrink.
        header->setTitle(QStringLiteral("Das könnte Ihnen auch gefallen, und noch viel mehr davon, aus allen Sparten"), 0);
        header->setMaximizeButtonTitle(QStringLiteral("mehr"), 0);
        // The delegate is a member of the fixture and so outlives TearDown, which deletes the
        // windows that hold the headers.
        header->setDelegate(&delegate);
        header->layoutIfNeeded();
        return header;
    }
    // Shared by all headers of a test, so a test that builds several clears the record between
    // them.
    HeaderDelegate delegate;
};

TEST_F(TabletRecommendationHeader, EachButtonGoesToItsStateAndTellsTheDelegateEveryTime)
{
    struct Case {
        unsigned from;
        unsigned afterExpandCollapse;
        unsigned afterMaximize;
    };
    // Expanding or collapsing leads from 0 and 2 to 1, and from 1 back to 0. Maximizing leads from
    // 0 to 2 and from 2 to 0, but from 1 it stays at 1, and the delegate is told even then.
    for (const Case& c : QList<Case>{{0, 1, 2}, {1, 0, 1}, {2, 1, 0}}) {
        auto* header = headerIn({768, 1024}, 768);
        header->setState(c.from);
        header->expandCollapseButton()->tapped();
        EXPECT_EQ(header->state(), c.afterExpandCollapse) << "from " << c.from;
        header->setState(c.from);
        header->maximizeButton()->tapped();
        EXPECT_EQ(header->state(), c.afterMaximize) << "from " << c.from;
        // Exactly two entries, though the state was changed four times: the two calls of setState
        // report nothing, just the taps do. Were setState to report as well, a delegate that
        // passes states on could be called in a circle.
        EXPECT_EQ(delegate.told, (QList<unsigned>{c.afterExpandCollapse, c.afterMaximize})) << "from " << c.from;
        delegate.told.clear();
    }
}

TEST_F(TabletRecommendationHeader, TheMaximizeButtonShowsOnlyInPortraitOutsideTheCollapsedState)
{
    for (const bool landscape : {false, true}) {
        for (const unsigned state : {0u, 1u, 2u}) {
            // A new header for each of the six combinations, with the width the panel has in that
            // orientation. The button is visible in two of them, portrait with state 0 or 2.
            auto* header = headerIn(landscape ? QSizeF(1024, 768) : QSizeF(768, 1024), landscape ? 256 : 768);
            header->setState(state);
            header->layoutIfNeeded();
            EXPECT_EQ(header->maximizeButton()->isHidden(), landscape || state == 1) << landscape << " " << state;
            EXPECT_EQ(header->expandCollapseButton()->isSelected(), state == 1);
            EXPECT_EQ(header->maximizeButton()->isSelected(), state == 2);
            // The collapsed strip of landscape shows the arrow alone.
            EXPECT_EQ(header->expandCollapseButton()->titleLabel()->alpha(), landscape && state == 1 ? 0.0 : 1.0);
        }
    }
}

TEST_F(TabletRecommendationHeader, TheTitleKeepsClearOfTheImageAndTheMaximizeButtonAndShrinksToFit)
{
    auto* header = headerIn({768, 1024}, 500);
    const double image = header->expandCollapseButton()->currentImage().size().width();
    EXPECT_EQ(image, 30);
    // Comes to 360: the width less the image, a margin of 20 and the maximize button, whose 98
    // count 8 less. The title's button may thus reach 360 + 30 + 20 = 410, which is 8 past the
    // maximize button's left edge at 402.
    EXPECT_EQ(header->availableTitleWidth(), 500 - 30 - 20 - (98 - 8));
    EXPECT_LE(header->expandCollapseButton()->frame().width(), 360 + 30 + 20);
    // Flush with the right edge, 500 - 98 = 402, and centred in the height, (50 - 32) / 2 = 9.
    EXPECT_EQ(header->maximizeButton()->frame(), QRectF(402, 9, 98, 32));
    platform::ui::Label* title = header->expandCollapseButton()->titleLabel();
    // The scale has to be below 1, as the title is too long, yet not below 0.5, the smallest size
    // allowed for it here.
    EXPECT_LT(title->fontScaleForWidth(title->frame().width()), 1.0);
    EXPECT_GE(title->fontScaleForWidth(title->frame().width()), 0.5);
    EXPECT_FALSE(header->expandCollapseButton()->adjustsImageWhenHighlighted());
    // In landscape the hidden maximize button leaves its room to the title from the first layout.
    auto* narrow = headerIn({1024, 768}, 256);
    // With the maximize button hidden its 90 are not taken off: 256 - 30 - 20 = 206.
    EXPECT_EQ(narrow->availableTitleWidth(), 256 - 30 - 20);
}

TEST_F(TabletRecommendationHeader, TheSameStateAgainUpdatesNothing)
{
    auto* header = headerIn({768, 1024}, 768);
    EXPECT_FALSE(header->maximizeButton()->isHidden());
    // Goes against the header's own rule, which shows the button in portrait at state 0. Setting
    // state 0 again is no change and must not apply the rule; the change to 2 does and brings the
    // button back.
    header->setMaximizeButtonHidden(true);
    header->setState(0);
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "the owner's choice holds until the next update";
    header->setState(2);
    EXPECT_FALSE(header->maximizeButton()->isHidden());
}

TEST_F(TabletArticlePage, TheHeaderActionsCollapseAndMaximizeEveryTabletPage)
{
    Page* page = pageInWindow({768, 1024});
    Page* neighbour = pageInWindow({768, 1024});
    EXPECT_TRUE(page->actionNames().contains(QStringLiteral("collapseRecommendations")));
    ASSERT_TRUE(page->performAction(QStringLiteral("collapseRecommendations")));
    // One page performs the action and both must follow, which shows that the change travels by
    // notification and not within the page alone.
    EXPECT_TRUE(waitFor([&] { return panel(neighbour) == QRectF(0, 974, 768, 50) && panel(page) == QRectF(0, 974, 768, 50); }));
    EXPECT_EQ(neighbour->recommendationHeaderView()->state(), 1u);
    // Needed before maximizing: this second call opens the panel again, from 1 to 0. From the
    // collapsed state the maximize action would stay at 1.
    ASSERT_TRUE(page->performAction(QStringLiteral("collapseRecommendations")));
    ASSERT_TRUE(page->performAction(QStringLiteral("maximizeRecommendations")));
    // The state is 2, but with no rows known the panel takes the height of one, 50 + 190 = 240,
    // and its frame equals that of the open state.
    EXPECT_TRUE(waitFor([&] { return panel(neighbour) == QRectF(0, 784, 768, 240); })) << "no rows needed: one row";
    EXPECT_EQ(neighbour->recommendationViewState(), 2);
}

} // namespace

namespace {

using Panel = MZRArticleDetailRecommendationsComponentViewController_iPad;

// Adds the loading of recommendations, either for a bare panel or for a whole page opened through
// the base fixture.
class TabletRecommendationsPanel : public TabletArticlePage {
protected:
    // Loads the panel's next page and waits until it arrived.
    bool loadPage(Panel& panel)
    {
        // The recorder has to listen before the load starts, or an answer that comes quickly would
        // be missed. The result is false when the notification does not come, so callers assert on
        // it.
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        panel.dataSource()->loadMore();
        return waitFor([&] { return finished.count() == 1; });
    }
    // The article's page on the portrait tablet, loaded, its panel showing recommendations
    // and settled; null (with the failure reported) otherwise.
    Page* pageShowingRecommendations(qint64 id)
    {
        window.setFrame(QRectF(0, 0, 768, 1024));
        auto* page = qobject_cast<Page*>(open(id));
        // The order matters: the pointer is tested before loaded() and the wait use it. A loaded
        // article alone is not enough, as its recommendations arrive with a request of their own.
        if (!page || !loaded(page)
            || !waitFor([&] { return !page->recommendationsPanel()->dataSource()->displayData().isEmpty(); })) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // pointer. The failure is added by hand, and callers stop on the null.
            ADD_FAILURE() << "article " << id << " did not load with recommendations";
            return nullptr;
        }
        settle();
        return page;
    }
};

// A header action waiting for the panel's first page goes with its page: the next list's
// page end, even one posted under the same data source address, finds nothing of it.
TEST_F(TabletRecommendationsPanel, AHeaderActionLeftWaitingGoesWithItsPage)
{
    window.setFrame(QRectF(0, 0, 768, 1024));
    // Holding the request keeps the panel in the middle of its first load, which is what makes the
    // header action wait.
    backend.addFault({.path = "/rest/recommendations/mzr-wzwempfehlungen", .hold = true});
    auto* page = qobject_cast<Page*>(open(1001));
    ASSERT_TRUE(page && loaded(page));
    ASSERT_TRUE(page->recommendationsPanel()->dataSource()->isLoadingMore());
    ASSERT_TRUE(page->performAction(QStringLiteral("collapseRecommendations")));
    // Cast to the base class first, because the address of a base part can differ from that of the
    // whole object. The address is taken before the page is deleted and from then on serves just
    // as the sender's key.
    const void* sender = static_cast<const void*>(
        static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(page->recommendationsPanel()->dataSource().get()));
    // Proves that the action really is waiting; without an observer the rest of the test would
    // pass for the wrong reason.
    EXPECT_TRUE(platform::NotificationCenter::defaultCenter().hasObserver(page, MZRLoadMoreFinishedNotification));
    delete page;
    platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification, sender);
    settle();
    // The held answer is let through after the page has gone, so the late reply is tested as well
    // as the notification.
    backend.releaseHeldRequests();
    settle();
}

TEST_F(TabletRecommendationsPanel, RowsNeededFollowTheServersTotalAndNeverDivideByZero)
{
    // Cells are 100 wide at steps of 110 from an inset of 22, as the grid tests below measure. Six
    // end at 672 and a seventh would end at 782, past 768. Nine end at 1002, within 1024. In 40
    // not even one fits, which gives the zero the table below has to cope with.
    EXPECT_EQ(Panel::numberOfArticleCellsInRowForWidth(768), 6u);
    EXPECT_EQ(Panel::numberOfArticleCellsInRowForWidth(1024), 9u);
    EXPECT_EQ(Panel::numberOfArticleCellsInRowForWidth(40), 0u);
    Panel panel;
    panel.setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(loadPage(panel));
    // The server's 30 and the complementing article before them.
    ASSERT_EQ(panel.dataSource()->totalNumberOfItems(), 31u);
    struct Case {
        quint64 cellsPerRow;
        int rows;
    };
    // Rows are the 31 items divided by the cells per row and rounded up: 31 / 6 gives 6, 31 / 4
    // gives 8, 31 / 30 gives 2. Zero per row counts as one and gives 31, where a plain division
    // would fail.
    for (const Case& c : QList<Case>{{6, 6}, {4, 8}, {31, 1}, {30, 2}, {0, 31}}) {
        panel.dataSource()->setNumberOfArticleCellsInRow(c.cellsPerRow);
        EXPECT_EQ(panel.numberOfRowsNeeded(), c.rows) << c.cellsPerRow << " per row";
    }
}

TEST_F(TabletRecommendationsPanel, AnotherArticleStartsTheListOver)
{
    Panel panel;
    auto first = articletest::fixtureArticle(1001);
    panel.setupWithArticle(first);
    ASSERT_TRUE(loadPage(panel));
    ASSERT_FALSE(panel.dataSource()->displayData().isEmpty());
    // Setting up with the same article must not empty the list, or a page that passes its article
    // on again would lose what it has loaded.
    panel.setupWithArticle(first);
    EXPECT_FALSE(panel.dataSource()->displayData().isEmpty()) << "the same article keeps its list";

    // Nothing is loaded between this call and the checks: list and total have to be empty at once,
    // not when the next answer arrives.
    panel.setupWithArticle(articletest::fixtureArticle(1103));
    EXPECT_TRUE(panel.dataSource()->displayData().isEmpty()) << "no recommendations of the other article";
    EXPECT_EQ(panel.dataSource()->totalNumberOfItems(), 0u);
}

TEST_F(TabletRecommendationsPanel, CollapsingFadesTheGridOutAndTheHeaderFollows)
{
    auto* shown = new platform::ui::Window(QRectF(0, 0, 768, 1024));
    windows.append(shown);
    auto* panel = new Panel;
    MZRRecommendationHeaderView_iPad header(QRectF(0, 0, 768, 50));
    panel->setHeaderView(&header);
    shown->setRootViewController(panel);
    shown->makeKeyAndVisible();
    shown->layoutIfNeeded();
    // The header takes the new state immediately, while the grid's alpha follows over the
    // animation. The test therefore checks the one at once and the other midway and at the end.
    panel->setRecommendationViewState(1);
    EXPECT_EQ(header.state(), 1u);
    home.clock().advance(0.2);
    EXPECT_GT(panel->collectionContainerView()->alpha(), 0.0);
    EXPECT_LT(panel->collectionContainerView()->alpha(), 1.0);
    EXPECT_TRUE(waitFor([&] { return panel->collectionContainerView()->alpha() == 0.0; }));
    panel->setRecommendationViewState(0);
    EXPECT_TRUE(waitFor([&] { return panel->collectionContainerView()->alpha() == 1.0; }));
    // Not left to TearDown: the header is a local of this test and is gone by then, while the
    // panel still refers to it.
    shown->setRootViewController(nullptr);
}

TEST_F(TabletRecommendationsPanel, ResetShowsEverythingOutsideTheCollapsedStateAndAUserChangeTwoRows)
{
    Panel panel;
    MZRRecommendationHeaderView_iPad header(QRectF(0, 0, 768, 50));
    panel.setHeaderView(&header);
    // reset() and updateVisibleItems() both go by the state the panel has when they are called, so
    // the state is set before each of them. In state 0 they differ: a reset shows everything, an
    // update cuts the grid to two rows.
    panel.setRecommendationViewState(0);
    panel.reset();
    EXPECT_TRUE(panel.dataSource()->showAllRecommendations());
    panel.updateVisibleItems();
    EXPECT_FALSE(panel.dataSource()->showAllRecommendations()) << "a user's change to the open state";
    panel.setRecommendationViewState(1);
    panel.reset();
    EXPECT_FALSE(panel.dataSource()->showAllRecommendations());
    EXPECT_TRUE(header.maximizeButton()->isHidden());
    panel.setRecommendationViewState(2);
    panel.updateVisibleItems();
    EXPECT_TRUE(panel.dataSource()->showAllRecommendations());
}

} // namespace

namespace {

TEST_F(TabletRecommendationsPanel, TheGridShowsTheLoadedRecommendationsInRowsOfTheTabletsWidth)
{
    auto* shown = new platform::ui::Window(QRectF(0, 0, 768, 1024));
    windows.append(shown);
    auto* panel = new Panel;
    shown->setRootViewController(panel);
    shown->makeKeyAndVisible();
    shown->layoutIfNeeded();
    panel->setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(panel->collectionView());
    ASSERT_TRUE(loadPage(*panel));
    shown->layoutIfNeeded();
    EXPECT_EQ(panel->dataSource()->numberOfArticleCellsInRow(), 6u);
    // The page loaded holds more than this; in state 0 the grid offers two rows of the six cells
    // that fit a width of 768.
    EXPECT_EQ(panel->collectionView()->numberOfItemsInSection(0), 12) << "two rows of six";
    ASSERT_FALSE(panel->collectionView()->visibleCells().isEmpty());
    auto* cell = panel->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(cell);
    // A cell of 100 x 180 at steps of 110 and 190 leaves a gap of 10 both ways.
    EXPECT_EQ(cell->layoutFrame(), QRectF(22, 10, 100, 180)) << "the avatar's overhang lies outside it";
    shown->setRootViewController(nullptr);
}

} // namespace

namespace {

// The panel alone as the screen of a portrait tablet, with its header.
class TabletRecommendationsGrid : public TabletRecommendationsPanel {
protected:
    // With a pointer given, the panel becomes the root of a navigation stack, which is handed back
    // through it. Without one the panel itself is the window's root.
    Panel* shownPanel(platform::ui::ViewController** screen = nullptr)
    {
        shown = new platform::ui::Window(QRectF(0, 0, 768, 1024));
        windows.append(shown);
        auto* panel = new Panel;
        // In the window: its portrait comes from the window's shape.
        header = new MZRRecommendationHeaderView_iPad(QRectF(0, 0, 768, 50));
        panel->setHeaderView(header);
        platform::ui::ViewController* root = panel;
        if (screen)
            root = *screen = new platform::ui::NavigationController(panel);
        shown->setRootViewController(root);
        shown->makeKeyAndVisible();
        shown->addSubview(header);
        shown->layoutIfNeeded();
        return panel;
    }
    // A shown panel with article 1001's first page, opened to all its rows.
    Panel* shownMaximizedPanel()
    {
        // Null when the page did not load, so callers assert on the result. Setting state 2 is
        // followed by updateVisibleItems(), which makes the grid offer all loaded items and not
        // just two rows.
        Panel* panel = shownPanel();
        panel->setupWithArticle(articletest::fixtureArticle(1001));
        if (!loadPage(*panel))
            return nullptr;
        panel->setRecommendationViewState(2);
        panel->updateVisibleItems();
        shown->layoutIfNeeded();
        return panel;
    }
    // The panel at the root of a navigation stack, its taps opening the app's swipe screen.
    Panel* shownPanelOpeningPages(platform::ui::NavigationController** pages)
    {
        // Replaces a factory in the shared hooks, which outlive the test; TearDown puts the
        // earlier one back.
        MZRArticleDetailPageSlideViewController::installArticlePager();
        platform::ui::ViewController* screen = nullptr;
        Panel* panel = shownPanel(&screen);
        *pages = static_cast<platform::ui::NavigationController*>(screen);
        return panel;
    }
    void TearDown() override
    {
        MZRArticleFeatureHooks::shared().makeArticlePager = previousPager;
        TabletRecommendationsPanel::TearDown();
    }
    // Counts the items the grid offers, including those scrolled out of view.
    static qsizetype cells(Panel* panel) { return panel->collectionView()->numberOfItemsInSection(0); }

    platform::ui::Window* shown = nullptr;
    MZRRecommendationHeaderView_iPad* header = nullptr;
    // Read when the fixture object is constructed, before the test body can install another
    // factory, so it holds the value to restore.
    decltype(MZRArticleFeatureHooks::makeArticlePager) previousPager = MZRArticleFeatureHooks::shared().makeArticlePager;
};

TEST_F(TabletRecommendationsGrid, ATapOpensTheSwipeScreenOverTheRecommendationsInTheSearchWrapper)
{
    platform::ui::NavigationController* pages = nullptr;
    Panel* panel = shownPanelOpeningPages(&pages);
    panel->setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(loadPage(*panel));
    shown->layoutIfNeeded();
    platform::ui::CollectionViewCell* cell = panel->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(3, 0));
    ASSERT_TRUE(cell);
    testsupport::tap(cell);

    auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(pages->topViewController());
    ASSERT_TRUE(wrapper) << "the swipe screen in the tablet's search wrapper";
    EXPECT_FALSE(wrapper->showSearchBarButtonItems()) << "search buttons only inside the modal search";
    auto* pager = qobject_cast<MZRArticleDetailPageSlideViewController*>(wrapper->contentController());
    ASSERT_TRUE(pager);
    // The swipe screen works on the panel's own data source, not on a copy, so the tapped cell's
    // index, 3, is valid there unchanged.
    EXPECT_EQ(pager->dataSource(), panel->dataSource());
    EXPECT_EQ(pager->selectedArticleIndex(), 3);
    settle();
    shown->setRootViewController(nullptr);
}

// The complementing articles lead the list: the swipe screen over it reaches its last
// recommendation, and a tap on that one opens it.
TEST_F(TabletRecommendationsGrid, TheSwipeScreenReachesTheLastRecommendationBehindTheComplementingArticles)
{
    platform::ui::NavigationController* pages = nullptr;
    Panel* panel = shownPanelOpeningPages(&pages);
    auto article = articletest::fixtureArticle(1001);
    // Without a complementing article in front, the indices of list and recommendations would
    // agree and the test would miss its case.
    ASSERT_FALSE(article->complementingArticles().empty());
    panel->setupWithArticle(article);
    // An empty list counts as unfinished too, which starts the first load. A load that fails ends
    // the test, so the loop cannot go round for ever.
    while (panel->dataSource()->displayData().isEmpty() || panel->dataSource()->isMoreDataAvailable())
        ASSERT_TRUE(loadPage(*panel));
    const QVariantList items = panel->dataSource()->displayData();
    EXPECT_EQ(panel->dataSource()->totalNumberOfItems(), quint64(items.size()));
    // Open, the grid would offer 12 items and the last index would not exist in it.
    panel->setRecommendationViewState(2);
    panel->updateVisibleItems();
    shown->layoutIfNeeded();
    const qsizetype last = items.size() - 1;
    platform::ui::CollectionView* grid = panel->collectionView();
    // A cell exists for items on screen, so the last one is scrolled into view before it is looked
    // up.
    grid->scrollToItemAtIndexPath(platform::ui::IndexPath::forItem(last, 0), platform::ui::CollectionView::ScrollPositionBottom);
    shown->layoutIfNeeded();
    platform::ui::CollectionViewCell* cell = grid->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(last, 0));
    ASSERT_TRUE(cell);
    testsupport::tap(cell);
    auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(pages->topViewController());
    ASSERT_TRUE(wrapper);
    auto* pager = qobject_cast<MZRArticleDetailPageSlideViewController*>(wrapper->contentController());
    ASSERT_TRUE(pager);
    ASSERT_TRUE(pager->pageViewController()->displayedArticleViewController());
    // Compares shared pointers: the screen must show the very article object from the list, not
    // merely one with the same number.
    EXPECT_EQ(pager->pageViewController()->displayedArticleViewController()->article(), items.at(last).value<std::shared_ptr<MZRShopArticle>>());
    settle();
    shown->setRootViewController(nullptr);
}

TEST_F(TabletRecommendationsGrid, TheMaximizedGridHasALoadingFooterWhileTheServiceHasAFurtherPage)
{
    Panel* panel = shownMaximizedPanel();
    ASSERT_TRUE(panel);
    // Asks the layout anew on each call, since the footer comes and goes with the data; the result
    // tests false when there is none.
    const auto footer = [&] {
        return panel->collectionView()->collectionViewLayout()->layoutAttributesForSupplementaryViewOfKind(
            platform::ui::CollectionView::elementKindSectionFooter, platform::ui::IndexPath::forItem(0, 0));
    };
    ASSERT_TRUE(footer());
    EXPECT_EQ(footer()->frame.size(), QSizeF(768, 60)) << "as wide as the grid";

    // The last loaded cell shown asks for the last page; then the footer goes.
    platform::ui::CollectionView* grid = panel->collectionView();
    grid->setContentOffset(grid->maximumContentOffset());
    shown->layoutIfNeeded();
    // The server's 30 and the complementing article before them.
    ASSERT_TRUE(waitFor([&] { return panel->dataSource()->totalNumberOfItems() == 31 && !panel->dataSource()->isMoreDataAvailable(); }));
    settle();
    shown->layoutIfNeeded();
    // One request for the first page and one for the second. More would mean that the last cell
    // had asked repeatedly.
    EXPECT_EQ(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size(), 2u);
    EXPECT_EQ(cells(panel), panel->dataSource()->displayData().size());
    EXPECT_FALSE(footer());
    shown->setRootViewController(nullptr);
}

// A failed further page waits for the footer's button: the reload after the failure shows
// the last cell again, and that asks nothing.
TEST_F(TabletRecommendationsGrid, AFailedFurtherPageIsNotAskedForAgainByTheLastCell)
{
    Panel* panel = shownMaximizedPanel();
    ASSERT_TRUE(panel);
    // Added after the first page has loaded, so it is the further page that fails.
    backend.addFault({.path = "/rest/recommendations/mzr-wzwempfehlungen", .count = -1, .status = 503});

    platform::ui::CollectionView* grid = panel->collectionView();
    grid->setContentOffset(grid->maximumContentOffset());
    shown->layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] { return requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size() >= 2 && !panel->dataSource()->isLoadingMore(); }));
    settle();
    // The number is noted after things have settled and may not grow from here. The four rounds
    // below give a reload that shows the last cell again time to ask.
    const std::size_t asked = requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size();
    for (int turn = 0; turn < 4; ++turn) {
        settle();
        shown->layoutIfNeeded();
    }
    EXPECT_EQ(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size(), asked);
    shown->setRootViewController(nullptr);
}

TEST_F(TabletRecommendationsGrid, ATurnCutsAGridAResetOpenedBackToTwoRows)
{
    Panel* panel = shownPanel();
    panel->setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(loadPage(*panel));
    // The state is still 0, so this opens the grid to all loaded items without maximizing the
    // panel.
    panel->reset();
    EXPECT_EQ(cells(panel), panel->dataSource()->displayData().size());
    EXPECT_TRUE(panel->collectionView()->isScrollEnabled());

    shown->setFrame(QRectF(0, 0, 1024, 768));
    shown->layoutIfNeeded();
    // The turn cuts to 2 * 6 = 12. The 1024 of the window would hold nine to a row, but the count
    // of the portrait width stays in use.
    EXPECT_TRUE(waitFor([&] { return cells(panel) == 12; })) << "two rows of six, the portrait width's";
    EXPECT_TRUE(panel->collectionView()->isScrollEnabled()) << "landscape scrolls in every state";
    shown->setFrame(QRectF(0, 0, 768, 1024));
    shown->layoutIfNeeded();
    EXPECT_TRUE(waitFor([&] { return !panel->collectionView()->isScrollEnabled(); })) << "two rows in portrait stand still";
    shown->setRootViewController(nullptr);
}

TEST_F(TabletRecommendationsGrid, OneRowOfRecommendationsHidesTheMaximizeButtonAfterEachPageAndReset)
{
    QJsonArray five;
    // Five cells fit in one row of six, so there is nothing a maximized panel could show in
    // addition.
    for (int index = 0; index < 5; ++index)
        five.append(QJsonObject{{"artikelId", 800 + index}, {"werkId", 8000 + index}, {"titel", "Empfohlen"}});
    const QJsonObject answer{
        {"paginierung", QJsonObject{{"aktuelleSeite", 1}, {"anzahlArtikelProSeite", 20}, {"naechsteSeiteVerfuegbar", false}, {"anzahlSeiten", 1}}},
        {"gruppen", QJsonObject{{"empfehlungen", QJsonObject{{"artikelliste", five}, {"gesamtanzahlArtikel", 5}}}}},
        {"wzWEmpfehlungen", QJsonArray()}};
    backend.addFault({"/rest/recommendations/mzr-wzwempfehlungen", "", -1, 200, 0, QJsonDocument(answer).toJson().toStdString()});
    Panel* panel = shownPanel();
    auto shownArticle = articletest::fixtureArticle(1001);
    // Complementing articles are put in front of the list; without them it holds exactly the five
    // from the answer.
    shownArticle->setComplementingArticles({});
    panel->setupWithArticle(shownArticle);
    // Made visible on purpose, so that finding it hidden below is the work of the loaded page.
    header->setMaximizeButtonHidden(false);
    ASSERT_TRUE(loadPage(*panel));
    ASSERT_EQ(panel->dataSource()->displayData().size(), 5);
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "after the page";
    // A layout pass may apply the header's own rule, which shows the button in portrait. The
    // panel's decision has to outlast it.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "a layout pass after the page";
    header->setState(2); // a user's change: the header's own rule shows it in portrait
    ASSERT_FALSE(header->maximizeButton()->isHidden());
    panel->setRecommendationViewState(0);
    panel->reset();
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "after the reset";
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "a layout pass after the reset";
    // A turn lays the header out again: back in portrait one row still shows them all.
    for (const QSizeF& size : {QSizeF(1024, 768), QSizeF(768, 1024)}) {
        shown->setFrame(QRectF(QPointF(), size));
        shown->layoutIfNeeded();
        EXPECT_TRUE(header->maximizeButton()->isHidden()) << "turned to " << size.width() << " x " << size.height();
    }
    shown->setRootViewController(nullptr);
}

// The button a landscape panel hid comes back with the turn when one row holds too few.
TEST_F(TabletRecommendationsGrid, ATurnToPortraitShowsTheMaximizeButtonForMoreThanOneRow)
{
    Panel* panel = shownPanel();
    panel->setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(loadPage(*panel));
    // More than the six of one row, so the button has something to offer in portrait.
    ASSERT_GT(panel->dataSource()->displayData().size(), 6);
    shown->setFrame(QRectF(0, 0, 1024, 768));
    shown->layoutIfNeeded();
    // The reset happens in landscape, where the button is hidden in any case. The turn back must
    // decide afresh and not keep that result.
    panel->reset();
    EXPECT_TRUE(header->maximizeButton()->isHidden()) << "landscape";
    shown->setFrame(QRectF(0, 0, 768, 1024));
    shown->layoutIfNeeded();
    EXPECT_FALSE(header->maximizeButton()->isHidden()) << "portrait";
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_FALSE(header->maximizeButton()->isHidden()) << "a layout pass after the turn";
    shown->setRootViewController(nullptr);
}

} // namespace

namespace {

// The panel as the page hosts it, under its header along the bottom of a portrait tablet.
TEST_F(TabletRecommendationsPanel, ThePagesPanelShowsRowsOfSixInsetFromItsEdgeAndAllWhenMaximized)
{
    Page* page = pageInWindow({768, 1024});
    Panel* shownPanel = page->recommendationsPanel();
    ASSERT_TRUE(shownPanel) << "the tablet page hosts the tablet panel, not the phone's grid";
    shownPanel->setupWithArticle(articletest::fixtureArticle(1001));
    ASSERT_TRUE(loadPage(*shownPanel));
    page->view()->layoutIfNeeded();
    platform::ui::CollectionView* grid = shownPanel->collectionView();
    ASSERT_TRUE(grid);
    platform::ui::View* container = page->tabletView()->recommendationsContainerView();
    // Gives a cell's corner in the container's coordinates with the scrolling taken off. The point
    // (-1, -1) stands for a cell that is not there and matches none of the expected positions.
    const auto origin = [&](qsizetype item) {
        platform::ui::CollectionViewCell* cell = grid->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(item, 0));
        return cell ? grid->convertPointToView(cell->layoutFrame().topLeft() - grid->contentOffset(), container) : QPointF(-1, -1);
    };
    EXPECT_EQ(origin(0), QPointF(22, 50 + 10)) << "under the header, inset from the panel's edge";
    EXPECT_EQ(origin(5), QPointF(22 + 5 * 110, 60)) << "six to a row";
    EXPECT_EQ(origin(6), QPointF(22, 60 + 190));

    // The header's maximize button: every loaded recommendation, the panel three rows high.
    const qsizetype loaded = shownPanel->dataSource()->displayData().size();
    page->recommendationHeaderView()->onMaximizeButtonToggleAction();
    // The item count changes with the tap, while the panel's frame takes the animation; hence the
    // clock and the wait before the frame is compared. Its 620 is the limit of three rows, 50 + 3
    // * 190, however many are loaded.
    EXPECT_EQ(grid->numberOfItemsInSection(0), loaded);
    home.clock().advance(0.35);
    EXPECT_TRUE(waitFor([&] { return panel(page) == QRectF(0, 404, 768, 620); }));
    page->recommendationHeaderView()->onMaximizeButtonToggleAction();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 12) << "back to two rows";
}

} // namespace

namespace {

TEST_F(TabletArticlePage, APageShownAgainLoadsTheRecommendationsItCouldNotLoad)
{
    window.setFrame(QRectF(0, 0, 768, 1024));
    backend.addFault({"/rest/recommendations/mzr-wzwempfehlungen", "", -1, 500});
    auto* page = qobject_cast<Page*>(open(1001));
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    Panel* panel = page->recommendationsPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitFor([&] { return !requestsTo("/rest/recommendations/mzr-wzwempfehlungen").empty(); }));
    settle();
    ASSERT_TRUE(panel->dataSource()->displayData().isEmpty());
    backend.clearFaults();
    // Counted after the failure has settled and the fault is gone, so the one request more at the
    // end can come just from showing the page again.
    const std::size_t asked = requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size();

    // Covering the page and uncovering it makes it appear a second time, without a new article
    // being set.
    navigation->pushViewController(new platform::ui::ViewController, false);
    window.layoutIfNeeded();
    navigation->popViewController(false);
    window.layoutIfNeeded();
    EXPECT_TRUE(waitFor([&] { return !panel->dataSource()->displayData().isEmpty(); }));
    EXPECT_EQ(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size(), asked + 1);
}

} // namespace

namespace {

// The panel maximized, the user picks another format: the new article's grid shows every
// loaded recommendation, as the band is laid out for, and goes on paging.
TEST_F(TabletRecommendationsPanel, AnotherFormatKeepsTheMaximizedPanelShowingAll)
{
    auto* page = pageShowingRecommendations(1001);
    ASSERT_TRUE(page);
    Panel* shownPanel = page->recommendationsPanel();
    page->recommendationHeaderView()->onMaximizeButtonToggleAction();
    ASSERT_TRUE(shownPanel->dataSource()->showAllRecommendations());

    // The picker hands the page the article chosen; 2101 has many recommendations.
    MZRLinkedArticlesViewController picker;
    page->helper()->linkedArticlesViewControllerDidSelectArticle(picker, articletest::fixtureArticle(2101));
    // All three conditions are needed: the page has its full record, the panel has taken over the
    // same article, and the list is filled. The list alone could still be that of article 1001.
    ASSERT_TRUE(waitFor([&] {
        return page->helper()->hasFullMetaData() && shownPanel->article() == page->article()
               && !shownPanel->dataSource()->displayData().isEmpty();
    }));
    settle();
    EXPECT_EQ(page->article()->artikelId().toLongLong(), 2101);
    EXPECT_EQ(shownPanel->recommendationViewState(), 2u);
    const qsizetype loadedCount = shownPanel->dataSource()->displayData().size();
    // More than two rows of six, or a grid cut to two rows would pass the next check as well.
    ASSERT_GT(loadedCount, 12);
    EXPECT_EQ(shownPanel->collectionView()->numberOfItemsInSection(0), loadedCount);
    ASSERT_TRUE(shownPanel->dataSource()->isMoreDataAvailable());
    const std::size_t asked = requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size();
    platform::ui::CollectionView* grid = shownPanel->collectionView();
    grid->setContentOffset(grid->maximumContentOffset());
    page->view()->layoutIfNeeded();
    EXPECT_TRUE(waitFor([&] { return requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size() == asked + 1; }))
        << "the last loaded cell asks for the next page";
    settle();
}

// A page taken out of service drops its recommendations: the panel lies over the loading
// indicator, so a reused page would show the old ones until its record came.
TEST_F(TabletRecommendationsPanel, APageOutOfServiceShowsAndLoadsNoRecommendations)
{
    auto* page = pageShowingRecommendations(1001);
    ASSERT_TRUE(page);
    Panel* shownPanel = page->recommendationsPanel();
    ASSERT_GT(shownPanel->collectionView()->numberOfItemsInSection(0), 0);
    const std::size_t asked = requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size();

    // The grid must be empty right after this call, without waiting, since the page may be shown
    // again before its next record arrives.
    page->prepareForReuse();
    EXPECT_EQ(shownPanel->collectionView()->numberOfItemsInSection(0), 0);
    page->reloadRecommendations(); // as when it comes on screen before its next record
    settle();
    EXPECT_EQ(requestsTo("/rest/recommendations/mzr-wzwempfehlungen").size(), asked)
        << "nothing loads for the article it showed before";
    EXPECT_TRUE(shownPanel->dataSource()->displayData().isEmpty());
}

// A failed load hides both columns (a page reused from the pool would show the article it
// showed before) and the whole panel, its header's buttons too; the retry that loads
// brings them back.
TEST_F(TabletArticlePage, AFailedLoadHidesBothColumnsAndThePanelWithItsHeader)
{
    window.setFrame(QRectF(0, 0, 768, 1024));
    // Fails the article's own record, not the recommendations, so the page has nothing to show at
    // all.
    backend.addFault({.path = "/rest/articles/1001/detail", .count = -1, .status = 503});
    auto* page = qobject_cast<Page*>(open(1001));
    ASSERT_TRUE(page);
    // loaded() also holds when the load ended in a failure. After the retry the test therefore
    // waits for hasFullMetaData(), which tells success from failure.
    ASSERT_TRUE(loaded(page));
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);
    EXPECT_TRUE(page->leftContentView()->isHidden());
    EXPECT_TRUE(page->rightContentView()->isHidden());
    EXPECT_TRUE(page->recommendationsView()->isHidden());
    EXPECT_TRUE(page->recommendationHeaderView()->isHidden());

    backend.clearFaults();
    page->reloadArticle();
    ASSERT_TRUE(waitFor([&] { return page->helper()->hasFullMetaData(); }));
    settle();
    EXPECT_FALSE(page->leftContentView()->isHidden());
    EXPECT_FALSE(page->rightContentView()->isHidden());
    EXPECT_FALSE(page->recommendationsView()->isHidden());
    EXPECT_FALSE(page->recommendationHeaderView()->isHidden());
}

} // namespace
