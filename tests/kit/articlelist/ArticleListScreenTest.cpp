/*
 * Builds an article list screen inside a window and a navigation stack and checks its scope bar
 * and insets, its hand-over to the article pager and back, and what is destroyed along with it.
 * showList puts the screen up and waits for its data. The tests then tap, push and pop on the
 * OnScreen it returns and read the outcome from the live views. Device idiom, layout mode, the
 * pager factory and the modal search are shared beyond a single screen, so a test sets them before
 * the screen that depends on them is built.
 */
#include "ArticleListFixture.h"

#include "MZRArticleFeatureHooks.h"
#include "MZRArticlePagerStandIn.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRModalSearchNavigationController.h"
#include "MZRScopeBar.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRShopArticleDisplayViewController.h"

#include "LiveObjects.h"
#include "SyntheticTap.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"

using namespace articlelists;
using platform::Device;
using platform::ui::CollectionView;
using platform::ui::IndexPath;
using platform::ui::NavigationController;
using platform::ui::ViewController;

// The tablet's modal search belongs to the search feature; its class name is what counts.
class MZRModalSearchNavigationController_iPad : public NavigationController {
    Q_OBJECT
public:
    using NavigationController::NavigationController;
};

namespace {

// A category's articles under the scope bar, as the category screens build it.
class CategoryListScreen : public MZRShopArticleDisplayViewController {
public:
    // The articles are created in the initialiser list, so they exist by the time the body hands
    // them to the base class. That happens before the view loads.
    CategoryListScreen(const QString& categoryId, bool hideBar)
        : MZRShopArticleDisplayViewController(MZRShopTypeBooks)
        , articles(std::make_shared<CategoryArticles>(categoryId))
        , m_hideBar(hideBar)
    {
        setDataSource(articles);
    }
    // The same object the base class was given, kept under its own type so that tests can read the
    // loaded articles and put others in their place.
    std::shared_ptr<CategoryArticles> articles;

protected:
    // Hiding comes before the scopes are set, so the hidden-bar case also shows that a bar out of
    // sight still receives its two buttons.
    void viewDidLoad() override
    {
        MZRShopArticleDisplayViewController::viewDidLoad();
        // A false flag is not passed on: setHidesScopeBar(false) is itself a request to show the
        // bar, so leaving it out keeps the base class's own choice for the device.
        if (m_hideBar)
            setHidesScopeBar(true);
        setScopes({{QStringLiteral("sorting"), QStringLiteral("Sortierung")},
                   {QStringLiteral("filter"), QStringLiteral("Filter")}});
    }

private:
    bool m_hideBar;
};

class ArticleListScreen : public ArticleListTest {
protected:
    // Owns just the window. The other two pointers are borrowed and dangle once the window is
    // reset, because the stack and its screen go with it.
    struct OnScreen {
        CategoryListScreen* screen = nullptr;
        NavigationController* navigation = nullptr;
        std::unique_ptr<platform::ui::Window> window;
        CollectionView* collection() const { return screen->articleCollectionViewController()->collectionView(); }
    };
    // The list at the root of a navigation stack (of the modal search's class when
    // asked), its first page loaded.
    OnScreen showList(bool hideBar = false, bool inModalSearch = false)
    {
        OnScreen shown;
        shown.screen = new CategoryListScreen(kLargeCategory, hideBar);
        shown.navigation = inModalSearch ? new MZRModalSearchNavigationController_iPad(shown.screen)
                                         : new NavigationController(shown.screen);
        shown.window = std::make_unique<platform::ui::Window>();
        shown.window->setRootViewController(shown.navigation);
        shown.window->makeKeyAndVisible();
        shown.window->layoutIfNeeded();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
        // timeout the test goes on with a short list and fails further down.
        EXPECT_TRUE(runUntil([&] { return shown.screen->articles->displayData().size() >= 20; }));
        // Laid out a second time: the first pass ran before the articles arrived, and tapItem and
        // the frame checks need cells for them.
        shown.collection()->layoutIfNeeded();
        return shown;
    }
    // The item must have a cell, so it has to lie near the top of a freshly shown list. A failed
    // ASSERT here leaves just this helper; the calling test carries on and stops at its own check
    // for the pager.
    static void tapItem(const OnScreen& shown, qsizetype item)
    {
        platform::ui::CollectionViewCell* cell = shown.collection()->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        ASSERT_TRUE(cell);
        testsupport::tap(cell);
    }
    static std::shared_ptr<MZRShopArticle> article(const OnScreen& shown, qsizetype item)
    {
        // An index past the end gives a null article instead of a crash. Two nulls would compare
        // equal, so callers stay below the twenty articles showList waits for.
        return shown.screen->articles->displayData().value(item).value<std::shared_ptr<MZRShopArticle>>();
    }
    // The centre of the item in the list's visible area, less the insets.
    static QPointF itemCentreInVisibleArea(const OnScreen& shown, qsizetype item)
    {
        CollectionView* view = shown.collection();
        view->layoutIfNeeded();
        // The layout's frame is in content coordinates, and so are the bounds, whose origin moves
        // with scrolling. With bounds from y 300, 600 high, and a top inset of 54, the visible
        // area starts at 354 and is 546 high; an item centred at 627 gives 627 - 354 = 273,
        // exactly half of it.
        const QRectF frame = view->collectionViewLayout()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0))->frame;
        const QRectF visible = view->bounds().marginsRemoved(view->contentInset());
        return frame.center() - visible.topLeft();
    }
    // Takes off the same insets as itemCentreInVisibleArea, so half this height is the middle that
    // its result can be compared with.
    static QSizeF visibleSize(const OnScreen& shown)
    {
        CollectionView* view = shown.collection();
        return view->bounds().marginsRemoved(view->contentInset()).size();
    }
};

} // namespace

TEST_F(ArticleListScreen, TheScopeBarSitsAtTheTopOnThePhoneOnlyAndTheListStartsBelowIt)
{
    MZRUserSettings().setLayoutMode(0);
    struct Case {
        const char* name;
        Device::Idiom idiom;
        bool hideBar;
        bool barShown;
        double contentOffsetTop; // beyond the list's own proposed top
        double indicatorOffsetTop;
    };
    // The bar is 44 high and a gap of 10 follows it, so on the phone the rows start at 54 but the
    // scroll indicator already at 44. Without the bar the gap alone remains, and the tablet adds
    // neither.
    const Case cases[] = {
        {"phone with the bar", Device::Idiom::Phone, false, true, 54, 44},
        {"phone, bar hidden", Device::Idiom::Phone, true, false, 10, 0},
        {"tablet", Device::Idiom::Pad, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the screen, so the idiom is in force while the screen is built and still
        // when it is destroyed at the end of the pass.
        testsupport::IdiomScope idiom(c.idiom);
        OnScreen shown = showList(c.hideBar);
        MZRShopArticleDisplayView* view = shown.screen->contentView();
        MZRScopeBar* bar = view->scopeView();
        MZRShopArticleCollectionViewController* list = shown.screen->articleCollectionViewController();
        view->layoutIfNeeded();

        EXPECT_EQ(bar->isHidden(), !c.barShown);
        // Checked for a hidden bar too: hiding leaves its frame alone, and the insets alone tell
        // whether it takes up room.
        EXPECT_EQ(bar->frame(), QRectF(0, 0, view->bounds().width(), 44)) << "at the screen's proposed top";
        EXPECT_EQ(bar->scopeButtons().count(), 2) << "scopes are set even where the bar hides";
        // The expected values are counted from what the list proposes for itself, so they do not
        // depend on the height of whatever lies above it in the window.
        const double ownTop = list->mzr_proposedViewContentInsets().top();
        EXPECT_EQ(shown.collection()->contentInset().top(), ownTop + c.contentOffsetTop);
        EXPECT_EQ(shown.collection()->scrollIndicatorInsets().top(), ownTop + c.indicatorOffsetTop);
        // The first row, where the user sees it: right under the bar plus the gap.
        const QRectF first = shown.collection()->cellForItemAtIndexPath(IndexPath::forItem(0, 0))->frame();
        // Cell frames are in content coordinates, so the scroll offset is taken off. With a
        // proposed top of 0, the unscrolled list has an offset of -54 and its first row a top of
        // 0, which gives 54.
        EXPECT_EQ(first.top() - shown.collection()->contentOffset().y(), ownTop + c.contentOffsetTop);
    }
}

TEST_F(ArticleListScreen, ABarTakenOutOfTheViewTakesNoRoomAtTheNextAppearance)
{
    MZRUserSettings().setLayoutMode(0);
    testsupport::LiveObjects live;
    OnScreen shown = showList();
    const double ownTop = shown.screen->articleCollectionViewController()->mzr_proposedViewContentInsets().top();
    ASSERT_EQ(shown.collection()->contentInset().top(), ownTop + 54);

    // The insets are not looked at right after the removal. Pushing and popping a blank screen
    // makes the list appear again, and that appearance has to bring the content inset from 54 down
    // to 10.
    shown.screen->contentView()->removeScopeView();
    shown.navigation->pushViewController(new ViewController, false);
    shown.navigation->popViewController(false);
    shown.window->layoutIfNeeded();
    EXPECT_EQ(shown.collection()->contentInset().top(), ownTop + 10) << "only the gap above the first row";
    EXPECT_EQ(shown.collection()->scrollIndicatorInsets().top(), ownTop);

    // The appearance asked for a bar again, one in no view; it goes with the screen.
    shown.screen->setHidesScopeBar(false);
    shown.window.reset();
    // Objects given to deleteLater live on until their event is delivered. Delivering those events
    // now keeps the count from including a bar that is already on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(live.count("MZRScopeBar"), 0);
}

TEST_F(ArticleListScreen, AListAndViewAskedForBeforeTheViewLoadedGoWithTheScreen)
{
    testsupport::LiveObjects live;
    // This screen gets no window, so its view never loads. The list and the display view are
    // created on request and have no view hierarchy to delete them, which leaves that to the
    // screen's destructor.
    auto* screen = new CategoryListScreen(kLargeCategory, false);
    screen->articleCollectionViewController();
    screen->setHidesScopeBar(true);
    // Both counts must be one first, or the zeros after the delete would prove nothing.
    ASSERT_EQ(live.count("MZRShopArticleCollectionViewController"), 1);
    ASSERT_EQ(live.count("MZRShopArticleDisplayView"), 1);
    delete screen;
    EXPECT_EQ(live.count("MZRShopArticleCollectionViewController"), 0);
    EXPECT_EQ(live.count("MZRShopArticleDisplayView"), 0);
}

TEST_F(ArticleListScreen, OnTheTabletTheBarNeverStaysAndTheInsetsNeverCountIt)
{
    testsupport::IdiomScope idiom(Device::Idiom::Pad);
    OnScreen shown = showList();
    MZRScopeBar* bar = shown.screen->contentView()->scopeView();
    const double top = shown.collection()->contentInset().top();

    // Bar and flag part ways here: the call shows the bar at once, yet the screen still answers
    // that it hides it. The insets follow the flag, which is why they do not change below.
    shown.screen->setHidesScopeBar(false);
    EXPECT_FALSE(bar->isHidden()) << "shown at once";
    EXPECT_TRUE(shown.screen->hidesScopeBar());

    // Away and back: the appearance hides it again, and the insets stay as they were.
    shown.navigation->pushViewController(new ViewController, false);
    shown.navigation->popViewController(false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(shown.collection()->contentInset().top(), top);

    // Shown once more first, so that the hiding seen next can be put down to setScopes, here even
    // with an empty list.
    shown.screen->setHidesScopeBar(false);
    shown.screen->setScopes({});
    EXPECT_TRUE(bar->isHidden()) << "new scopes hide it too";
}

TEST_F(ArticleListScreen, TheTappedArticleOpensThePagerAndTheListComesBackToTheLastArticleShown)
{
    MZRUserSettings().setLayoutMode(0);
    // The same trip is made with and without scrolling back, each time on a fresh screen, so no
    // selection or offset carries over.
    for (const bool scrollBack : {true, false}) {
        SCOPED_TRACE(scrollBack ? "scrolling back" : "keeping its place");
        OnScreen shown = showList();
        shown.screen->setShouldScrollToArticle(scrollBack);
        const QPointF before = shown.collection()->contentOffset();

        tapItem(shown, 3);
        auto* pager = qobject_cast<MZRArticlePagerStandIn*>(shown.navigation->topViewController());
        ASSERT_TRUE(pager) << "the pager itself on the phone";
        EXPECT_EQ(pager->selectedArticleIndex(), 3) << "the fourth article";
        EXPECT_EQ(shown.screen->selectedArticle(), article(shown, 3)) << "the pager tells what it shows";

        // The user swipes on to the eighth article and goes back.
        pager->setSelectedArticleIndex(7, true);
        // The list lies under the pager at this moment and learns of the new article through the
        // pager's delegate call, not through its own appearance.
        EXPECT_EQ(shown.screen->selectedArticle(), article(shown, 7));
        shown.navigation->popViewController(false);
        ASSERT_EQ(shown.navigation->topViewController(), shown.screen);

        if (scrollBack) {
            // Scrolling back uses the selection up. Without scrolling it is left in place for
            // others to read.
            EXPECT_EQ(shown.screen->selectedArticle(), nullptr);
            const QPointF centre = itemCentreInVisibleArea(shown, 7);
            EXPECT_NEAR(centre.y(), visibleSize(shown).height() / 2, 0.5) << "the eighth article in the middle";
            // Makes sure the list really moved and the eighth article did not happen to be in the
            // middle already.
            EXPECT_NE(shown.collection()->contentOffset(), before);
        } else {
            EXPECT_EQ(shown.screen->selectedArticle(), article(shown, 7)) << "kept for the subclass";
            EXPECT_EQ(shown.collection()->contentOffset(), before);
        }
    }
}

TEST_F(ArticleListScreen, BackFromThePagerTheListFindsTheArticleAmongFreshlyLoadedObjects)
{
    MZRUserSettings().setLayoutMode(0);
    OnScreen shown = showList();
    shown.screen->setShouldScrollToArticle(true);
    tapItem(shown, 3);
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(shown.navigation->topViewController());
    ASSERT_TRUE(pager);
    pager->setSelectedArticleIndex(7, true);

    // Meanwhile the list was loaded again: the same articles, as new objects.
    QVariantList reloaded;
    // Just id, EAN, cover and title are carried over, so the list has to find its article again by
    // what these hold.
    for (const QVariant& old : shown.screen->articles->displayData()) {
        const auto article = old.value<std::shared_ptr<MZRShopArticle>>();
        reloaded.append(QVariant::fromValue(MZRShopArticle::createWithArticleId(article->artikelId(), article->ean(),
                                                                                article->coverbild(), article->titel())));
    }
    shown.screen->articles->setDisplayData(reloaded);
    // The collection view does not watch the data source's array and has to be told to read it
    // again.
    shown.collection()->reloadData();
    // Shared pointers compare by address. The selected article is therefore no longer among the
    // loaded objects, and a search by identity would find nothing to scroll to.
    ASSERT_NE(article(shown, 7), shown.screen->selectedArticle());

    shown.navigation->popViewController(false);
    const QPointF centre = itemCentreInVisibleArea(shown, 7);
    EXPECT_NEAR(centre.y(), visibleSize(shown).height() / 2, 0.5) << "the eighth article in the middle";
}

TEST_F(ArticleListScreen, ClosingTheArticlePagePopsOnlyThePager)
{
    OnScreen shown = showList();
    // The list is the root here, so a pop made without looking at the top screen would have
    // nothing to return to.
    shown.screen->closeArticleDetailPage();
    EXPECT_EQ(shown.navigation->viewControllers().size(), 1) << "the list itself on top stays";

    auto* other = new ViewController;
    shown.navigation->pushViewController(other, false);
    shown.screen->closeArticleDetailPage();
    EXPECT_EQ(shown.navigation->topViewController(), other) << "another screen on top stays";
    shown.navigation->popViewController(false);

    tapItem(shown, 0);
    // Confirms that the tap brought up something pagerOf recognises, which is what sets this case
    // apart from the blank screen above.
    ASSERT_TRUE(MZRArticlePager::pagerOf(shown.navigation->topViewController()));
    shown.screen->closeArticleDetailPage();
    EXPECT_EQ(shown.navigation->topViewController(), shown.screen);
}

TEST_F(ArticleListScreen, OnTheTabletThePagerComesInTheSearchWrapperWithTheModalSearchButtonsOnlyInside)
{
    testsupport::IdiomScope idiom(Device::Idiom::Pad);
    QPointer<MZRModalSearchNavigationController> modalSearch = new MZRModalSearchNavigationController;
    // Set for both passes, so a modal search that merely exists is not enough to bring the
    // buttons. The class of the stack the list stands in makes the difference.
    MZRBaseSearchViewController_iPad::setModalSearch(modalSearch);
    for (const bool inModalSearch : {false, true}) {
        SCOPED_TRACE(inModalSearch ? "inside the modal search" : "in a tab");
        OnScreen shown = showList(false, inModalSearch);
        tapItem(shown, 3);
        auto* wrapper = qobject_cast<MZRBaseSearchViewController_iPad*>(shown.navigation->topViewController());
        ASSERT_TRUE(wrapper);
        auto* pager = qobject_cast<MZRArticlePagerStandIn*>(wrapper->contentController());
        ASSERT_TRUE(pager);
        EXPECT_EQ(pager->selectedArticleIndex(), 3);
        EXPECT_EQ(wrapper->showSearchBarButtonItems(), inModalSearch);

        shown.screen->closeArticleDetailPage();
        EXPECT_EQ(shown.navigation->topViewController(), wrapper) << "a wrapped pager is not recognised";
    }
    // Cleared before the object is deleted, so that the shared setting does not carry a dead modal
    // search into the next test.
    MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
    delete modalSearch;
}

TEST_F(ArticleListScreen, WithoutANavigationStackNothingIsPushedAndAGoneListIsNotTold)
{
    const auto standIn = MZRArticleFeatureHooks::shared().makeArticlePager;
    int made = 0;
    // The replacement counts its calls and passes them on to the factory saved above. It holds a
    // reference to a local variable, so it must be taken out before this test returns.
    MZRArticleFeatureHooks::shared().makeArticlePager =
        [&made, standIn](const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource) {
            ++made;
            return standIn(dataSource);
        };
    auto* screen = new CategoryListScreen(kLargeCategory, false);
    screen->displayPageSlideViewControllerWithDataSource(screen->articles, 0);
    // Without a stack the factory is not even asked, so no pager is made that nobody would own.
    EXPECT_EQ(made, 0);
    delete screen;

    OnScreen shown = showList();
    tapItem(shown, 1);
    // Put back before the next ASSERT, which could leave the test early with the counting factory
    // still in place.
    MZRArticleFeatureHooks::shared().makeArticlePager = standIn;
    EXPECT_EQ(made, 1);
    // A QPointer turns null when its object dies, so the later check shows whether the pager
    // outlived the list.
    QPointer<MZRArticlePagerStandIn> pager = qobject_cast<MZRArticlePagerStandIn*>(shown.navigation->topViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->pagerDelegate(), shown.screen);
    // The list goes first (a stack rebuilt under the pager); the pager no longer tells it.
    QList<ViewController*> stack = shown.navigation->takeViewControllers();
    delete shown.screen;
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->pagerDelegate(), nullptr);
    // With the delegate gone, this change must reach nobody; a pager still holding the old pointer
    // would call into the deleted screen.
    pager->setSelectedArticleIndex(2, false);
    // Taking the controllers off the stack left them to this test. The first one is the screen
    // deleted above, so deletion starts at the second.
    qDeleteAll(stack.mid(1));
}

#include "ArticleListScreenTest.moc"
