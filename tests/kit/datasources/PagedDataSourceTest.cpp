/*
 * Runs a paged data source on its own and then under a collection view, with the test playing the
 * server. PagedList stores the completion handler of each requested page instead of fetching, so a
 * test chooses when, in what order and with what content a page is answered. Calling a handler
 * merges the page into the display data and posts a load-finished notification, which Finished
 * records for the checks. PagedCollection adds a layout, cells and a footer, so that there the
 * last cell or the footer's button makes the request. The last test checks the has-more answer of
 * the paging controller alone.
 */
#include "InstalledTheme.h"
#include "MZRBackendNotifications.h"
#include "MZRBasePagingController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewFlowLayout.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

using platform::ui::IndexPath;

namespace {

// Pages are answered by the test, in any order.
class PagedList : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    // Empty leaves the answer to the base class, which works from the limit; a value overrides it,
    // as a server's word would.
    std::optional<bool> moreAvailable;
    bool infinite = true;
    // Handlers in the order the pages were asked for, so the size counts the requests. A handler
    // stays here after it is called unless the test takes it out, which lets a test call the same
    // one twice.
    QList<LoadMoreCompletionHandler> requests;
    int resets = 0;

    bool isMoreDataAvailable() const override
    {
        return moreAvailable.value_or(MZRFetchMoreArrayCollectionViewDataSource::isMoreDataAvailable());
    }
    bool infiniteScrolling() const override { return infinite; }

protected:
    // Returns without calling the completion, so the source stays in its loading state until the
    // test answers.
    void loadNextPage(LoadMoreCompletionHandler completion) override { requests.append(std::move(completion)); }
    void resetPaging() override { ++resets; }
};

// The load-finished notifications of one data source.
class Finished {
public:
    explicit Finished(const MZRFetchMoreArrayCollectionViewDataSource& source)
    {
        // The lambda captures `this`, so the destructor has to remove the observer under the same
        // key. Passing the source as sender keeps out the notifications of other data sources.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& notification) { received.append(notification.userInfo); },
            static_cast<const void*>(&source));
    }
    ~Finished() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    // Needs at least one received notification, as last() may not be called on an empty list.
    qulonglong lastState() const { return received.last().value(MZRNotificationDataLoadingStateKey).toULongLong(); }

    QList<QVariantMap> received;
};

// Counts up from `from`: numbers(1000, 3) is 1000, 1001, 1002, and a count of 0 gives an empty
// list. Different starting values let a check tell new items from those already shown.
QVariantList numbers(int from, int count)
{
    QVariantList list;
    for (int n = from; n < from + count; ++n)
        list.append(n);
    return list;
}

const platform::Error offline(QStringLiteral("NSURLErrorDomain"), -1009);

} // namespace

TEST(PagedDataSource, PageCompletionMergesWithinTheLimitAndAnnouncesStateAndResults)
{
    const struct {
        const char* name;
        int shown;
        // 0 puts no cap on merging. With 90 shown and a limit of 100 there is room for 10, so of
        // the page 1000 to 1019 only 1000 to 1009 are added.
        quint64 limit;
        // The page takes the place of the items shown and is not cut: 120 items replace 10
        // although the limit is 100.
        bool replace;
        std::optional<int> page; // none: a nil page
        bool failed;
        // The cases add up as 1 when the list was empty before, 2 when the page was nil and 4 when
        // it failed. A failure with no page on an empty list gives 1 + 2 + 4 = 7. A page that the
        // limit cuts to nothing does not count as nil, so "limit reached" stays at 0.
        qulonglong state;
        int countAfter;
        // What was announced, which is not always what was merged: a page that came with an error
        // is listed here while the count stays as it was.
        std::optional<QVariantList> results; // none: no results key
    } cases[] = {
        {"first page, no limit", 0, 0, false, 20, false, 1, 20, numbers(1000, 20)},
        {"cut to the limit", 90, 100, false, 20, false, 0, 100, numbers(1000, 10)},
        {"limit reached", 100, 100, false, 5, false, 0, 100, std::nullopt},
        {"replace ignores the limit", 10, 100, true, 120, false, 0, 120, numbers(1000, 120)},
        {"failed first page", 0, 0, false, 3, true, 5, 0, numbers(1000, 3)},
        {"failed further page", 5, 0, false, 3, true, 4, 5, numbers(1000, 3)},
        {"empty first page", 0, 0, false, std::nullopt, false, 3, 0, std::nullopt},
        {"empty further page", 5, 0, false, std::nullopt, false, 2, 5, std::nullopt},
        {"failed with nothing", 0, 0, false, std::nullopt, true, 7, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PagedList source;
        source.setDisplayData(numbers(0, c.shown));
        source.setLimitOfFetchedArticles(c.limit);
        source.setShouldReplaceData(c.replace);
        Finished finished(source);

        // The handler is called with no loadMore() before it, so merging and announcing must not
        // depend on a page being out.
        source.loadMoreCompletionHandler()(c.page ? numbers(1000, *c.page) : QVariantList(),
                                           c.failed ? offline : platform::Error());

        ASSERT_EQ(finished.received.size(), 1);
        const QVariantMap& info = finished.received.first();
        EXPECT_EQ(finished.lastState(), c.state);
        EXPECT_EQ(source.displayData().size(), c.countAfter);
        // Looks for the key itself, because a missing key and an empty list would read the same
        // through value().
        EXPECT_EQ(info.contains(MZRNotificationResultsKey), c.results.has_value());
        if (c.results) {
            EXPECT_EQ(info.value(MZRNotificationResultsKey).toList(), *c.results);
        }
        EXPECT_EQ(info.contains(MZRNotificationErrorKey), c.failed);
        if (c.failed) {
            EXPECT_EQ(info.value(MZRNotificationErrorKey).value<platform::Error>(), offline);
        }
    }
}

TEST(PagedDataSource, BaseHasMoreDataOnlyBelowANonZeroLimit)
{
    PagedList source;
    // A limit of 0 means no cap when merging, but here it means there is nothing more to ask for.
    EXPECT_FALSE(source.isMoreDataAvailable());
    source.setLimitOfFetchedArticles(100);
    source.setDisplayData(numbers(0, 90));
    EXPECT_TRUE(source.isMoreDataAvailable());
    // 90 shown plus 20 is cut to 100, which is no longer below the limit, so the answer turns to
    // false.
    source.loadMoreCompletionHandler()(numbers(100, 20), {});
    EXPECT_FALSE(source.isMoreDataAvailable());
    EXPECT_EQ(source.totalNumberOfItems(), 100u);
}

TEST(PagedDataSource, TheHandlerIsMadeOnceAndAnswersForAGoneDataSourceAreDropped)
{
    auto source = std::make_unique<PagedList>();
    Finished finished(*source);
    const auto handler = source->loadMoreCompletionHandler();
    source->loadMore();
    // Copied out of the source, because `requests` is destroyed together with it.
    const auto pending = source->requests.first();
    // Both handlers now outlive their source. They have to notice that it is gone, and neither
    // merge nor post anything.
    source.reset();
    handler(numbers(0, 3), {});
    pending(numbers(0, 3), {});
    EXPECT_TRUE(finished.received.isEmpty());
}

TEST(PagedDataSource, OnePageIsOutAtATime)
{
    PagedList source;
    Finished finished(source);

    source.loadMore();
    // Ignored, because the first page has not been answered yet.
    source.loadMore();
    ASSERT_EQ(source.requests.size(), 1);
    EXPECT_TRUE(source.isLoadingMore());

    // at() leaves the handler in the list, so that it can be called a second time below.
    source.requests.at(0)(numbers(0, 20), {});
    EXPECT_FALSE(source.isLoadingMore());
    source.requests.at(0)(numbers(0, 20), {}); // a stray second call of the same answer
    EXPECT_EQ(source.displayData(), numbers(0, 20));
    ASSERT_EQ(finished.received.size(), 1);

    source.loadMore();
    ASSERT_EQ(source.requests.size(), 2);
    source.requests.at(1)(numbers(20, 20), {});
    EXPECT_EQ(source.displayData(), numbers(0, 40));
    EXPECT_EQ(finished.lastState(), 0u);
}

TEST(PagedDataSource, AResetDropsTheAnswerOfThePageAskedForBeforeIt)
{
    PagedList source;
    source.setDisplayData(numbers(0, 20));
    Finished finished(source);

    source.loadMore();
    // Empties the list, calls resetPaging() once and ends the loading state although an answer is
    // still out. If that state stayed on, the loadMore() below would be swallowed.
    source.resetData();
    EXPECT_TRUE(source.displayData().isEmpty());
    EXPECT_EQ(source.resets, 1);
    EXPECT_FALSE(source.isLoadingMore());

    source.loadMore(); // the fresh start's first page
    ASSERT_EQ(source.requests.size(), 2);
    source.requests.at(0)(numbers(20, 20), {}); // the old query's page comes late
    EXPECT_TRUE(finished.received.isEmpty());
    // The late answer must not end the loading state either, since that now belongs to the second
    // request.
    EXPECT_TRUE(source.isLoadingMore());

    source.requests.at(1)(numbers(100, 3), {});
    EXPECT_EQ(source.displayData(), numbers(100, 3));
    ASSERT_EQ(finished.received.size(), 1);
    EXPECT_EQ(finished.lastState(), 1u);
}

namespace {

class Cell : public platform::ui::CollectionViewCell {};

// Shows the source in a 320 by 480 view with rows 40 high, so 12 rows fill it. A list of 5 ends at
// 200 and leaves its footer in sight, while one of 40 runs to 1600 and has to be scrolled.
class PagedCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
        layout->setItemSize(QSizeF(320, 40));
        layout->setMinimumLineSpacing(0);
        layout->setFooterReferenceSize(QSizeF(320, 60));
        view = std::make_unique<platform::ui::CollectionView>(QRectF(0, 0, 320, 480), layout);
        view->registerCellClass<Cell>(QStringLiteral("Cell"));
        view->registerSupplementaryViewClass<MZRLoadMoreFooterView>(platform::ui::CollectionView::elementKindSectionFooter,
                                                                   MZRLoadMoreFooterView::defaultReuseIdentifier());
        source.setCellReuseIdentifier(QStringLiteral("Cell"));
    }
    void show(int items)
    {
        source.setDisplayData(numbers(0, items));
        view->setDataSource(&source);
        view->reloadData();
        // Makes the cells at once, so a request caused by the last cell is already in `requests`
        // when show() returns.
        view->layoutIfNeeded();
    }

    InstalledTheme theme;
    PagedList source;
    std::shared_ptr<platform::ui::CollectionViewFlowLayout> layout;
    // Declared last and so destroyed first, while the source it points to and the layout still
    // exist.
    std::unique_ptr<platform::ui::CollectionView> view;
};

} // namespace

TEST_F(PagedCollection, TheLastCellLoadsTheNextPageOnlyWhenMoreDataIsThere)
{
    const struct {
        const char* name;
        int items;
        std::optional<bool> more; // none: the base answer
        quint64 limit;
        bool scrollToEnd;
        bool infinite;
        int requests;
    } cases[] = {
        {"short list with more", 5, true, 0, false, true, 1},
        {"short list at its end", 5, false, 0, false, true, 0},
        {"base with limit 0", 5, std::nullopt, 0, false, true, 0},
        {"base below its limit", 5, std::nullopt, 50, false, true, 1},
        {"last cell not shown yet", 40, true, 0, false, true, 0},
        {"last cell scrolled into view", 40, true, 0, true, true, 1},
        {"button mode", 5, true, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One source serves all the cases. Without the reset, a page left unanswered by one case
        // would block the request of the next.
        source.requests.clear();
        source.resetData();
        source.moreAvailable = c.more;
        source.setLimitOfFetchedArticles(c.limit);
        source.infinite = c.infinite;
        // The case that scrolls to the end would otherwise leave its offset to the case after it.
        view->setContentOffset(QPointF(0, 0));
        show(c.items);
        if (c.scrollToEnd) {
            // Content height less visible height is the furthest offset, which brings the last row
            // and the footer into view.
            view->setContentOffset(QPointF(0, view->contentSize().height() - view->bounds().height()));
            view->layoutIfNeeded();
        }
        EXPECT_EQ(source.requests.size(), c.requests);

        auto* footer = source.loadMoreFooterView();
        // With 40 items and no scrolling the footer lies far below the visible part, so nothing is
        // checked for it.
        if (c.scrollToEnd || c.items < 10) {
            ASSERT_NE(footer, nullptr);
            const bool spins = c.infinite && source.isMoreDataAvailable();
            EXPECT_EQ(footer->activityIndicator()->isAnimating(), spins);
            // Endless loading hides the button even when no more data is there; button mode shows
            // it in both situations.
            EXPECT_EQ(footer->loadMoreButton()->isHidden(), c.infinite);
        }
    }
}

// A failed page is followed by the list's reload, which makes the last cell again: it asks
// for no page at once (each failure would ask again, for as long as the server fails). So
// does a page that brings nothing while the server still says there is more (each such
// answer would ask again, without end). The footer stops spinning and offers its button,
// whose tap asks again; a page that comes brings endless loading back.
TEST_F(PagedCollection, AFailedOrEmptyPageIsNotAskedForAgainByTheReloadThatFollowsIt)
{
    const struct {
        const char* name;
        platform::Error error;
    } cases[] = {{"a failed page", offline}, {"an empty page", platform::Error()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.requests.clear();
        source.resetData();
        source.moreAvailable = true;
        show(5);
        ASSERT_EQ(source.requests.size(), 1);
        // Taking the handler out empties `requests`, so whatever the list holds after the reload
        // is a new request.
        source.requests.takeFirst()({}, c.error);
        view->reloadData();
        view->layoutIfNeeded();
        EXPECT_TRUE(source.requests.isEmpty());
        MZRLoadMoreFooterView* footer = source.loadMoreFooterView();
        ASSERT_TRUE(footer);
        EXPECT_FALSE(footer->activityIndicator()->isAnimating());
        ASSERT_FALSE(footer->loadMoreButton()->isHidden());

        testsupport::tap(footer->loadMoreButton());
        ASSERT_EQ(source.requests.size(), 1);
        source.requests.takeFirst()(numbers(5, 5), platform::Error());
        // The list now has 10 rows, 400 high, so the new last cell and the footer below it still
        // fit into 480.
        view->reloadData();
        view->layoutIfNeeded();
        EXPECT_EQ(source.requests.size(), 1) << "the new last cell asks for the next page";
        ASSERT_TRUE(source.loadMoreFooterView());
        EXPECT_TRUE(source.loadMoreFooterView()->loadMoreButton()->isHidden());
    }
}

// A reset (another sort, filter or term) may leave the list without a footer: the one that
// spun goes back to the pool stopped, not turning unseen for as long as the list lives.
TEST_F(PagedCollection, AResetStopsTheFootersSpinner)
{
    source.moreAvailable = true;
    show(5);
    // A QPointer turns null when its object is destroyed, so the later check proves that the
    // footer outlived the reset and its spinner state can be read.
    QPointer<MZRLoadMoreFooterView> footer = source.loadMoreFooterView();
    ASSERT_TRUE(footer);
    ASSERT_TRUE(footer->activityIndicator()->isAnimating());

    source.resetData();
    source.moreAvailable = false;
    // As the lists size it: no more to load, no footer.
    layout->setFooterReferenceSize(QSizeF(320, 0));
    show(3);
    ASSERT_TRUE(footer);
    EXPECT_FALSE(source.loadMoreFooterView());
    EXPECT_FALSE(footer->activityIndicator()->isAnimating());
}

TEST_F(PagedCollection, ButtonModeShowsTheLoadMoreTitleAndATapLoadsWhenMoreDataIsThere)
{
    // The bundle is shared by the whole process, so the previous one is kept and put back at the
    // end.
    const auto previous = platform::LocalizedStrings::setMainBundle(std::make_shared<platform::LocalizedStrings>(
        QHash<QString, QString>{{QStringLiteral("generic_load_more"), QStringLiteral("Mehr laden")}}));
    source.infinite = false;
    for (bool more : {true, false}) {
        SCOPED_TRACE(more ? "more data" : "no more data");
        source.requests.clear();
        source.resetData();
        source.moreAvailable = more;
        show(5);
        MZRLoadMoreFooterView* footer = source.loadMoreFooterView();
        ASSERT_NE(footer, nullptr);
        platform::ui::Button* button = footer->loadMoreButton();
        EXPECT_EQ(button->titleForState(platform::ui::Button::Normal), "Mehr laden");
        EXPECT_FALSE(button->isHidden());
        // At the end of the list the button stays visible but disabled, and the tap below then
        // loads nothing.
        EXPECT_EQ(button->isEnabled(), more);
        EXPECT_EQ(footer->activityIndicator()->isAnimating(), false);

        view->reloadData();
        view->layoutIfNeeded();
        testsupport::tap(source.loadMoreFooterView()->loadMoreButton());
        EXPECT_EQ(source.requests.size(), more ? 1 : 0);
        if (more) {
            // While the page is out the button is made transparent, not hidden, and the spinner
            // runs. The answer alone reverses both, with no reload in between.
            EXPECT_EQ(button->alpha(), 0.0);
            EXPECT_TRUE(footer->activityIndicator()->isAnimating());
            source.requests.first()(numbers(5, 5), {});
            EXPECT_EQ(button->alpha(), 1.0);
            EXPECT_FALSE(footer->activityIndicator()->isAnimating());
        }
    }
    platform::LocalizedStrings::setMainBundle(previous);
}

TEST(PagingController, HasNoMoreArticlesBeforeTheFirstAnswerAndAfterReset)
{
    MZRBasePagingController controller;
    EXPECT_FALSE(controller.moreArticlesAvailable());
    // Set to something other than 0 so that the return to 0 after reset() can be seen.
    controller.lastLoadedPage = 3;
    controller.pagingData = std::make_shared<MZRPagingInfo>();
    controller.pagingData->setNextPageAvailable(true);
    EXPECT_TRUE(controller.moreArticlesAvailable());
    controller.reset();
    EXPECT_FALSE(controller.moreArticlesAvailable());
    EXPECT_EQ(controller.lastLoadedPage, 0);
}
