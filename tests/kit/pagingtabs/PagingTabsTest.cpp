/*
 * Drives a paging tab container, its bar and its page scroller together on a shown view tree, with
 * synthetic taps and drags in place of a user. The fixture builds the container at a chosen width,
 * fills it with titled pages and lays it out, so a test can read button, separator and indicator
 * frames straight away. Animations follow the fixture's own clock: a test taps, reads the state in
 * between, advances the clock by 0.25 and reads the end. Swipes run through the real scroller
 * instead, and their end is known only by way of a delegate that counts and forwards, which a test
 * has to install before it swipes.
 */
#include "GVKColorLightAndDark.h"
#include "GVKPagingTabBar.h"
#include "GVKPagingTabBarButton.h"
#include "GVKPagingTabViewController.h"
#include "MZRAttributedTextLabel.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/PageViewController.h"
#include "ui/ScrollView.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QImage>
#include <QScroller>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::AttributedString;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Image;
using platform::ui::PageViewController;
using platform::ui::ScrollView;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// Appearance calls each page got, in order.
class Page : public ViewController {
public:
    explicit Page(const QString& title, const Image& image = {})
    {
        // The tab bar item is filled in the constructor because setPages() hands the pages over
        // right after making them, and the bar's buttons take their titles and images from there.
        tabBarItem()->setTitle(title);
        tabBarItem()->setImage(image);
    }
    void viewDidAppear(bool) override { ++appeared; }
    void viewDidDisappear(bool) override { ++disappeared; }
    int appeared = 0;
    int disappeared = 0;
};

Image squareImage()
{
    // A QImage made from a size holds uninitialised pixels, so it is filled before use; the tests
    // need no more of it than that it is not a null image.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return Image(image);
}

class PagingTabs : public ::testing::Test {
protected:
    // The container on a shown 320 x 480 root, with pages of those titles.
    GVKPagingTabViewController* container(const QStringList& titles, double width = 320)
    {
        // A second call destroys the container of the first, so a bar or button pointer taken
        // before it must not be used after it. Screenshots calls this once per width and fetches
        // the bar anew each time.
        m_container = std::make_unique<GVKPagingTabViewController>();
        View* view = m_container->view();
        // The size is set before the layout passes, because widths are measured against it, such
        // as the limit of 0.75 x 320 for a long title.
        view->setFrame(QRectF(0, 0, width, 480));
        setPages(titles);
        view->show();
        view->layoutIfNeeded();
        // The bar gets a pass of its own, so that button frames are final when the test gets the
        // container back.
        m_container->tabBar()->layoutIfNeeded();
        return m_container.get();
    }
    QList<Page*> setPages(const QStringList& titles)
    {
        // Two lists with the same pointers in the same order: the container takes ViewController
        // pointers, the tests want Page ones, and a QList of one does not convert to a QList of
        // the other.
        QList<Page*> pages;
        QList<ViewController*> controllers;
        for (const QString& title : titles) {
            pages.append(new Page(title));
            controllers.append(pages.last());
        }
        m_container->setViewControllers(controllers);
        // Replaces the earlier set, so a test that still needs the old pages copies m_pages first.
        // Index i here is tab i in the bar.
        m_pages = pages;
        return pages;
    }
    void advance(double seconds)
    {
        // Moving the clock alone changes no view; the events drained after it let the animations
        // that follow the clock take their step.
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    ScrollView* pageScrollView() const { return m_container->pageViewController()->scrollView(); }
    // A finger swiping the page sideways by `distance` points (negative: to the next page),
    // lifted once the page moved that far; true once the pages came to rest. A finger that
    // rests before it is lifted gives the pages no speed: the scroller stops where it is
    // (how fast a real lift is depends on the machine's load).
    bool swipe(double distance, bool resting = false)
    {
        ScrollView* scrollView = pageScrollView();
        // The way is measured from where the content rests now, since a page with a neighbour on
        // its left rests at 320 and not at 0.
        const double start = scrollView->contentOffset().x();
        // The finger starts near the edge it moves away from, so the whole way fits into 320
        // points: a swipe by -250 runs from 300 to 50.
        const QPointF from(distance < 0 ? 300 : 20, 200);
        const bool moved = testsupport::drag(scrollView, from, from + QPointF(distance, 0), [&] {
            // Returning false keeps the finger down. The lift comes when the content has followed
            // to within one point, so a swipe by -64 is lifted once the offset has changed by at
            // least 63.
            if (std::abs(scrollView->contentOffset().x() - start) < std::abs(distance) - 1)
                return false;
            if (resting)
                QScroller::scroller(scrollView)->stop();
            return true;
        });
        // A scroller at rest is not enough, as the pager must also have reported the end. Nothing
        // here resets m_finished, so callers set it to 0 before a further swipe; with a count left
        // over, that half of the condition would hold from the start.
        return moved && testsupport::runUntil([&] {
            return QScroller::scroller(scrollView)->state() == QScroller::Inactive && m_finished > 0;
        });
    }

    // Declared before the container and so destroyed after it: the clock and the temporary home
    // are there for as long as any view is.
    testsupport::TemporaryHome home{true};
    std::unique_ptr<GVKPagingTabViewController> m_container;
    QList<Page*> m_pages;
    // Raised by SwipeCounter through a reference. Without a SwipeCounter set as the pager's
    // delegate it stays 0 and swipe() can never return true.
    int m_finished = 0;
};

// Counts the swipes the container was told of, then hands them on.
class SwipeCounter : public platform::ui::PageViewControllerDelegate {
public:
    // Keeps references to the caller's counter and list, so both must live longer than this
    // object.
    SwipeCounter(GVKPagingTabViewController* container, int& finished, QList<bool>& completed)
        : m_container(container), m_finished(finished), m_completed(completed)
    {
    }
    void didFinishAnimating(PageViewController& pageViewController, bool finished,
                            const QList<ViewController*>& previous, bool transitionCompleted) override
    {
        // Counted before the container hears of it, and for swipes that fell back as well. Those
        // arrive with transitionCompleted false, which is why the list is kept beside the count.
        ++m_finished;
        m_completed.append(transitionCompleted);
        m_container->didFinishAnimating(pageViewController, finished, previous, transitionCompleted);
    }

private:
    GVKPagingTabViewController* m_container;
    int& m_finished;
    QList<bool>& m_completed;
};

} // namespace

TEST_F(PagingTabs, NeighboursPeekByAThirdOfTheirWidthWithinBounds)
{
    struct Case {
        double neighbourWidth;
        // How much of the neighbour stays visible: a third of its width, but at least 35 and at
        // most 50. A width of 60 gives 20, raised to 35; 120 gives 40; 300 gives 100, cut to 50.
        double peek;
    } cases[] = {{60, 35}, {90, 35}, {120, 40}, {150, 50}, {300, 50}};
    GVKPagingTabBar* bar = container({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})->tabBar();
    ScrollView* scrollView = bar->internalScrollView();
    const QList<GVKPagingTabBarButton*> buttons = bar->tabBarButtons();
    // The loop asks for no layout pass, since that would put the buttons back where the bar wants
    // them.
    for (const Case& c : cases) {
        // Frames of our own, the middle button 100 wide between two neighbours of that width.
        buttons[0]->setFrame(QRectF(1000, 0, c.neighbourWidth, 44));
        // The three buttons stay edge to edge. With neighbours of 120 they start at 1000, 1120 and
        // 1220, and the row ends at 1340.
        buttons[1]->setFrame(QRectF(1000 + c.neighbourWidth, 0, 100, 44));
        buttons[2]->setFrame(QRectF(1100 + c.neighbourWidth, 0, c.neighbourWidth, 44));
        // Wide enough that the starting offset of 3000 is a valid one, with 320 points of bar
        // still inside the content.
        scrollView->setContentSize(QSizeF(5000, 44));

        // Coming from the right, the left edge shows the neighbour before.
        scrollView->setContentOffset(QPointF(3000, 0));
        bar->scrollToButtonAtIndex(1);
        // For a neighbour of 120 the button starts at 1120 and the peek is 40, so the bar comes to
        // rest at 1080.
        EXPECT_DOUBLE_EQ(scrollView->contentOffset().x(), 1000 + c.neighbourWidth - c.peek) << c.neighbourWidth;
        // Coming from the left, the right edge shows the neighbour after.
        scrollView->setContentOffset(QPointF(0, 0));
        bar->scrollToButtonAtIndex(1);
        // The offset plus the bar's width of 320 is the right edge on show. For 120 the button
        // ends at 1220, the edge goes to 1260 and the offset is 940.
        EXPECT_DOUBLE_EQ(scrollView->contentOffset().x() + 320, 1100 + c.neighbourWidth + c.peek) << c.neighbourWidth;

        // The first and the last button peek on their inner side only.
        scrollView->setContentOffset(QPointF(3000, 0));
        bar->scrollToButtonAtIndex(0);
        // There is no neighbour before the first button, so its own left edge is the target,
        // without a peek.
        EXPECT_DOUBLE_EQ(scrollView->contentOffset().x(), 1000) << c.neighbourWidth;
        // A last button of 300 and the smallest peek of 35 make 335, more than the 320 on show, so
        // the right edge is not checked for that width.
        if (c.neighbourWidth + 35 <= 320) {
            scrollView->setContentOffset(QPointF(0, 0));
            bar->scrollToButtonAtIndex(2);
            EXPECT_DOUBLE_EQ(scrollView->contentOffset().x() + 320, 1100 + 2 * c.neighbourWidth) << c.neighbourWidth;
        }
    }
}

TEST_F(PagingTabs, ButtonsRowUpWithSeparatorsAndLongTitlesStopAtThreeQuartersOfTheBar)
{
    const QString longTitle = QStringLiteral("A very long title that could never fit into the bar at all");
    GVKPagingTabBar* bar = container({QStringLiteral("Verlauf"), longTitle, QStringLiteral("Merkzettel")})->tabBar();
    const QList<GVKPagingTabBarButton*> buttons = bar->tabBarButtons();
    ASSERT_EQ(buttons.size(), 3);
    // Separators stand between buttons only: three buttons have two.
    ASSERT_EQ(bar->buttonSeparators().size(), 2);
    // The title would need more, but the button stops at 240, three quarters of 320; the shorter
    // title beside it stays below that limit.
    EXPECT_DOUBLE_EQ(buttons[1]->frame().width(), 0.75 * 320);
    EXPECT_LT(buttons[0]->frame().width(), 0.75 * 320);
    EXPECT_EQ(buttons[1]->frame().left(), buttons[0]->frame().right());
    // The separator starts at the same x as the next button, so it takes no room in the row and
    // adds nothing to the content width.
    EXPECT_EQ(bar->buttonSeparators()[0]->frame().left(), buttons[0]->frame().right());
    EXPECT_EQ(buttons[2]->frame().height(), GVKPagingTabViewController::kTabBarHeight);
    EXPECT_DOUBLE_EQ(bar->internalScrollView()->contentSize().width(), buttons[2]->frame().right());
    // The indicator lies under the selected button, at the bar's bottom.
    const QRectF indicator = bar->selectionIndicatorBar()->frame();
    // The indicator's top of 40 and height of 4 end at 44, the same edge at which the bottom
    // separator ends.
    EXPECT_EQ(indicator, QRectF(buttons[0]->frame().left(), 40, buttons[0]->frame().width(), 4));
    EXPECT_EQ(bar->bottomSeparator()->frame().top() + bar->bottomSeparator()->frame().height(), 44);
}

TEST_F(PagingTabs, TheTintReachesButtonsSeparatorsAndIndicator)
{
    GVKPagingTabBar* bar = container({QStringLiteral("A"), QStringLiteral("B")})->tabBar();
    EXPECT_FALSE(bar->selectionIndicatorColor().isValid()) << "no indicator colour before one is set";

    const Color tint(0.0f, 0.4f, 0.8f);
    // One call colours the indicator, both kinds of separator and the button titles; the titles'
    // highlighted colour is derived from it.
    bar->setTintColor(tint);
    EXPECT_EQ(bar->selectionIndicatorBar()->backgroundColor(), tint);
    EXPECT_EQ(bar->buttonSeparators()[0]->backgroundColor(), tint);
    EXPECT_EQ(bar->bottomSeparator()->backgroundColor(), tint);
    GVKPagingTabBarButton* button = bar->tabBarButtonAtIndex(1);
    EXPECT_EQ(button->titleColorForState(platform::ui::Button::Normal), tint);
    EXPECT_EQ(button->titleColorForState(platform::ui::Button::Highlighted), gvk_highlightedColor(tint));
    // The tint (0, 0.4, 0.8) has saturation 1 and value 0.8, so the expected 0.25 and 0.5 are a
    // quarter and a half of its saturation, and the darker value of 0.6 is three quarters of 0.8.
    // The tolerance covers rounding in the colour conversion.
    EXPECT_NEAR(gvk_highlightedColor(tint).toQColor().hsvSaturationF(), 0.25, 1e-3);
    EXPECT_NEAR(gvk_disabledColor(tint).toQColor().hsvSaturationF(), 0.5, 1e-3);
    EXPECT_NEAR(gvk_lighterColor(tint).toQColor().valueF(), 1.0, 1e-3) << "0.8 x 1.3, cut to 1";
    EXPECT_NEAR(gvk_darkerColor(tint).toQColor().valueF(), 0.6, 1e-3);

    // A separator colour set afterwards leaves the indicator alone.
    bar->setSeparatorColor(Color::lightGrayColor());
    EXPECT_EQ(bar->buttonSeparators()[0]->backgroundColor(), Color::lightGrayColor());
    EXPECT_EQ(bar->bottomSeparator()->backgroundColor(), Color::lightGrayColor());
    // The indicator keeps the tint, so its colour is held apart from the separators' although one
    // tint call sets both.
    EXPECT_EQ(bar->selectionIndicatorBar()->backgroundColor(), tint);
}

TEST_F(PagingTabs, PaddingReachesTheButtonsThereAreAndImagesAddTheirSpacing)
{
    struct Case {
        const char* name;
        // The padding goes to the buttons that exist when it is set and is not kept for later
        // ones, so the order of the two calls decides between 24 and a button's own 10.
        bool paddingFirst;
        bool image;
        // An image adds 4 on each side to whichever padding the button has: 10 becomes 14 and 24
        // becomes 28.
        double inset;
    } cases[] = {
        {"padding before the pages: the buttons keep their own 10", true, false, 10},
        {"padding after the pages", false, false, 24},
        {"padding after the pages, with an image", false, true, 28},
        {"padding before the pages, with an image", true, true, 14},
    };
    for (const Case& c : cases) {
        m_container = std::make_unique<GVKPagingTabViewController>();
        GVKPagingTabBar* bar = m_container->tabBar();
        if (c.paddingFirst)
            bar->setHorizontalButtonPadding(24);
        // No view is shown or laid out in this test; the buttons exist and have their insets as
        // soon as the pages are set.
        m_container->setViewControllers({new Page(QStringLiteral("A"), c.image ? squareImage() : Image())});
        if (!c.paddingFirst)
            bar->setHorizontalButtonPadding(24);
        const QMarginsF insets = bar->tabBarButtonAtIndex(0)->contentEdgeInsets();
        EXPECT_EQ(insets.left(), c.inset) << c.name;
        EXPECT_EQ(insets.right(), c.inset) << c.name;
    }
}

// A title with a count in a smaller font: its own runs keep their font, the others take
// the bar's, and the bar makes room for it on its next layout pass.
TEST_F(PagingTabs, AnAttributedTitleShowsInPlaceOfThePlainOneAndTakesItsRoom)
{
    GVKPagingTabBar* bar =
        container({QStringLiteral("Verlauf"), QStringLiteral("Merkzettel"), QStringLiteral("Empfehlungen")})->tabBar();
    const Font countFont = Font::systemFontOfSize(11);
    // This run gets no font attribute on purpose: it is the part that must follow the bar's font,
    // while the count appended next keeps its 11.
    AttributedString title(QStringLiteral("Merkzettel"));
    title.append(QStringLiteral(" 12"), {{platform::ui::kFontAttributeName, QVariant::fromValue(countFont)},
                                        {platform::ui::kForegroundColorAttributeName,
                                         QVariant::fromValue(Color::redColor())}});
    // What the button should measure: its own runs as given, the rest in the bar's font.
    const auto fittedWidth = [&](const Font& barFont) {
        // Builds the same text with the bar's font written out on the first run, then measures it
        // and adds the padding of both sides, so the expected width does not come from the button
        // itself.
        AttributedString measured(QStringLiteral("Merkzettel"), {{platform::ui::kFontAttributeName, QVariant::fromValue(barFont)}});
        measured.append(title.runs().last().text, title.runs().last().attributes);
        return platform::ui::boundingSize(measured, 0).width() + 2 * GVKPagingTabBarButton::kDefaultPadding;
    };
    GVKPagingTabBarButton* button = bar->tabBarButtonAtIndex(1);
    // Kept for the end of the test, where taking the attributed title away must bring back exactly
    // this width.
    const double plainWidth = button->frame().width();
    // The button hands out its label under a more general type; the cast gives access to
    // attributedText().
    auto* label = dynamic_cast<MZRAttributedTextLabel*>(button->titleLabel());
    ASSERT_NE(label, nullptr);

    bar->setAttributedTitleForTabButtonAtIndex(title, 1);
    bar->setAttributedTitleForTabButtonAtIndex(title, 3); // past the last button: nothing
    // The setter does not resize the button itself. It has to mark the bar for layout, as
    // layoutIfNeeded() does nothing when no pass is due.
    bar->layoutIfNeeded();
    EXPECT_EQ(button->attributedTitleForState(platform::ui::Button::Normal), title);
    // No title was set for the highlighted state, so asking for it falls back to the normal
    // state's title.
    EXPECT_EQ(button->attributedTitleForState(platform::ui::Button::Highlighted), title) << "as titles are found";
    // The plain title stays stored beneath the attributed one, which is what lets it return later.
    EXPECT_EQ(button->titleForState(platform::ui::Button::Normal), QStringLiteral("Merkzettel"));
    EXPECT_EQ(label->attributedText(), title);
    EXPECT_DOUBLE_EQ(button->frame().width(), fittedWidth(Font::systemFontOfSize(17)));
    EXPECT_GT(button->frame().width(), plainWidth);
    EXPECT_EQ(bar->tabBarButtonAtIndex(2)->frame().left(), button->frame().right());
    EXPECT_EQ(bar->buttonSeparators()[1]->frame().left(), button->frame().right());
    EXPECT_DOUBLE_EQ(bar->internalScrollView()->contentSize().width(), bar->tabBarButtonAtIndex(2)->frame().right());

    // A bar font set later reaches the runs without a font of their own.
    bar->setButtonFont(Font::systemFontOfSize(13));
    bar->layoutIfNeeded();
    // Only the first run shrinks to 13; the count still measures at 11.
    EXPECT_DOUBLE_EQ(button->frame().width(), fittedWidth(Font::systemFontOfSize(13)));

    // Selected, the indicator lies under the wider button.
    testsupport::tap(button);
    advance(0.25);
    EXPECT_EQ(bar->selectionIndicatorBar()->frame().left(), button->frame().left());
    EXPECT_EQ(bar->selectionIndicatorBar()->frame().width(), button->frame().width());

    // An empty one gives the plain title back.
    bar->setAttributedTitleForTabButtonAtIndex(AttributedString(), 1);
    // The plain width was measured at 17, and the bar's font has been 13 since, so it goes back
    // before the widths are compared.
    bar->setButtonFont(Font::systemFontOfSize(17));
    bar->layoutIfNeeded();
    EXPECT_TRUE(label->attributedText().isEmpty());
    EXPECT_EQ(label->text(), QStringLiteral("Merkzettel"));
    EXPECT_DOUBLE_EQ(button->frame().width(), plainWidth);
}

TEST_F(PagingTabs, TapsShowTheirPageAndASecondSetOfPagesStartsOnItsFirst)
{
    GVKPagingTabViewController* tabs = container({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // A copy of the first set, as setPages() puts the new pages into m_pages further down.
    const QList<Page*> first = m_pages;
    GVKPagingTabBar* bar = tabs->tabBar();

    testsupport::tap(bar->tabBarButtonAtIndex(2));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(bar->selectedIndex(), 2u);
    EXPECT_EQ(tabs->pageViewController()->viewControllers(), QList<ViewController*>{first[2]});
    // The indicator moves over 0.25 s of the clock.
    const double target = bar->tabBarButtonAtIndex(2)->frame().left();
    // Selection and page change at once, but the indicator has not arrived while the clock stands
    // still.
    EXPECT_NE(bar->selectionIndicatorBar()->frame().left(), target);
    advance(0.25);
    EXPECT_EQ(bar->selectionIndicatorBar()->frame().left(), target);

    // Selecting by controller must end at the same index as selecting by number; first[1] is tab
    // 1.
    tabs->setSelectedViewController(first[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u) << "past the last page nothing changes";

    // New pages: the first one shows, and the container and the bar both say 0.
    QPointer<Page> old = first[1];
    const QList<Page*> second = setPages({QStringLiteral("X"), QStringLiteral("Y")});
    // The selection was 1 before the change, an index that also exists in the new set of two, so 0
    // shows that it is reset and not merely kept in range.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(bar->selectedIndex(), 0u);
    EXPECT_EQ(tabs->pageViewController()->viewControllers(), QList<ViewController*>{second[0]});
    EXPECT_EQ(bar->tabBarButtons().size(), 2);
    m_container->view()->layoutIfNeeded();
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->selectionIndicatorBar()->frame().left(), 0);
    // Objects given to deleteLater() wait for an event loop. Sending the DeferredDelete events by
    // hand deletes them now, and the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "pages that were replaced go";
}

TEST_F(PagingTabs, SwipesMoveBetweenNeighboursAndACancelledOneKeepsThePage)
{
    GVKPagingTabViewController* tabs = container({QStringLiteral("A"), QStringLiteral("B")});
    QList<bool> completed;
    SwipeCounter counter(tabs, m_finished, completed);
    // The counter takes the delegate's place and passes each report on to the container. It must
    // be set before the first swipe(), which waits for the count to rise.
    tabs->pageViewController()->setDelegate(&counter);
    PageViewController& pager = *tabs->pageViewController();
    // Asks the container directly for the pages on either side: at both ends there is none, so the
    // pages do not wrap around.
    EXPECT_EQ(tabs->viewControllerBeforeViewController(pager, m_pages[0]), nullptr);
    EXPECT_EQ(tabs->viewControllerAfterViewController(pager, m_pages[0]), m_pages[1]);
    EXPECT_EQ(tabs->viewControllerAfterViewController(pager, m_pages[1]), nullptr);
    EXPECT_DOUBLE_EQ(pageScrollView()->contentSize().width(), 640) << "the first page and the one after it";

    // A fifth of the way, and back it goes.
    ASSERT_TRUE(swipe(-64, true));
    // A swipe that falls back is reported too, once and with false, and the offset returns to 0.
    EXPECT_EQ(completed, QList<bool>{false});
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(pageScrollView()->contentOffset().x(), 0);

    m_finished = 0;
    // 250 of 320 points, well over half the way, and lifted without resting, so the pager goes on
    // to the next page.
    ASSERT_TRUE(swipe(-250));
    EXPECT_EQ(completed.last(), true);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 1u);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{m_pages[1]});
    // After the change the pages are placed anew around the shown one: page 0 lies at 0 and page 1
    // at 320.
    EXPECT_EQ(pageScrollView()->contentOffset().x(), 320) << "the page before it sits on the left";
    EXPECT_DOUBLE_EQ(pageScrollView()->contentSize().width(), 640) << "nothing after the last page";

    // A tap on the shown page's tab while a swipe back is under way keeps that page, in the
    // container and in the bar, and the swipe settles nowhere.
    m_finished = 0;
    ScrollView* scrollView = pageScrollView();
    testsupport::drag(scrollView, QPointF(20, 200), QPointF(240, 200), [&] {
        // The last page rests at 320, so the callback waits until at least 200 points of the way
        // back are done before it selects the tab.
        if (scrollView->contentOffset().x() > 120)
            return false;
        // Calls the container's answer to a bar tap directly, while the drag still has its finger
        // down; index 1 is the page already shown.
        tabs->didSelectButtonAtIndex(*tabs->tabBar(), 1);
        return true;
    });
    // swipe() cannot be used here, as it waits for a finish report and this test expects none.
    ASSERT_TRUE(testsupport::runUntil([&] { return QScroller::scroller(scrollView)->state() == QScroller::Inactive; }));
    // Gives a late report the chance to arrive before the count is checked to be 0.
    testsupport::drainEvents();
    EXPECT_EQ(m_finished, 0);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 1u);
    EXPECT_EQ(pager.viewControllers(), QList<ViewController*>{m_pages[1]});
}

TEST_F(PagingTabs, Screenshots)
{
    for (const double width : {320.0, 768.0}) {
        GVKPagingTabViewController* tabs = container({QStringLiteral("Verlauf"), QStringLiteral("Merkzettel"),
                                                      QStringLiteral("Empfehlungen")},
                                                     width);
        for (Page* page : m_pages)
            page->view()->setBackgroundColor(Color(0.95f, 0.95f, 0.9f));
        GVKPagingTabBar* bar = tabs->tabBar();
        bar->setBackgroundColor(Color::whiteColor());
        bar->setTintColor(Color(0.0f, 0.42f, 0.55f));
        // Comes after the tint, which colours the separators too and would overwrite this grey.
        bar->setSeparatorColor(Color::lightGrayColor());
        bar->setHorizontalButtonPadding(20);
        // The wish list's tab with its count, as the lists tab shows it.
        AttributedString withCount(QStringLiteral("Merkzettel"));
        withCount.append(QStringLiteral(" (12)"),
                         {{platform::ui::kFontAttributeName, QVariant::fromValue(Font::systemFontOfSize(12))}});
        bar->setAttributedTitleForTabButtonAtIndex(withCount, 1);
        testsupport::tap(bar->tabBarButtonAtIndex(1));
        // Takes the indicator to the end of its way, so the picture does not catch it between two
        // tabs.
        advance(0.25);
        tabs->view()->layoutIfNeeded();
        // The width is part of the name, so the second picture does not overwrite the first.
        const QString path = testsupport::screenshotPath(QStringLiteral("mzr-kit-paging-tabs-%1.png").arg(width));
        // Only the call's result is checked; the picture is not compared with a stored one.
        EXPECT_TRUE(testsupport::screenshot(tabs->view(), path)) << path.toStdString();
    }
}
