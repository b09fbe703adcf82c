/*
 * Shows the history page in a phone-sized window over the two stored lists, viewed articles and
 * reading samples, and checks what it displays and how it reacts to taps, returns and changed
 * widths. Section 0 is the heading of the reading samples and section 1 their row, section 2 is
 * the heading of the articles, and the days start at section 3. A test usually fills the stored
 * lists, calls showPage and then reads the list's data source, its size callbacks or its views.
 * The helpers use the pointers that showPage sets, so they need that call first. Changes made to
 * the stores afterwards are mostly brought in by leaving the page and coming back.
 */
#include "HistoryTestSupport.h"

#include "MZRArticlePagerStandIn.h"
#include "MZRHistoryArticleCollectionViewController.h"
#include "MZRHistoryCollectionViewDataSource.h"
#include "MZRHistoryFooterView.h"
#include "MZRHistoryGroupHeaderView.h"
#include "MZRHistoryPagingDataSource.h"
#include "MZRHistoryViewController.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRReadingSamplesHistoryViewController.h"

#include "GVKFloatingAlertsViewController.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include "MZRDateAddition.h"


using historytest::article;
using historytest::ids;
using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// Holds the page under test with its list and data source, and turns index paths and optional
// sizes into values that are easy to compare. A second showPage in one test replaces all three
// pointers, so views fetched earlier belong to the earlier page.
class HistoryPage : public historytest::HistoryTest {
protected:
    // The list and the data source are fetched only after show() has put the page in a window and
    // laid it out. Entries stored before the call are there for the first appearance.
    MZRHistoryViewController* showPage()
    {
        page = new MZRHistoryViewController;
        show(page);
        list = page->historyCollectionViewController();
        source = page->historyDataSource();
        return page;
    }
    // 25 entries, 5 a day (ids 100-104, 110-114, ...), more than the batch of 20 the page
    // shows, and the given reading samples.
    void showTwentyFiveEntriesOverFiveDays(const MZRArticleListItems& samples)
    {
        // The article cap goes up to 50 before the list is filled, so all 25 entries fit in it.
        setCaps(50, 20);
        MZRArticleListItems items;
        for (int day = 0; day < 5; ++day) {
            // The days do not share ids: day 2 gets 120 to 124, dated two days back and then a
            // minute earlier for each further entry.
            MZRArticleListItems ofDay = dated(5, 100 + day * 10, now().addDays(-day));
            items.insert(items.end(), ofDay.begin(), ofDay.end());
        }
        MZRArticleList::defaultArticleHistory().setListItems(items);
        MZRArticleList::defaultReadingSamplesHistory().setListItems(samples);
        showPage();
    }
    CollectionView* collection() const { return list->collectionView(); }
    // Counts the three fixed sections as well as the days. With no articles it is still 4, because
    // one empty day section remains.
    qsizetype sections() const { return source->displayData().size(); }
    // Joins the day sections in display order, leaving out the reading-sample row. It sees the
    // batches shown so far, not the whole stored history.
    QList<qint64> shownArticles() const
    {
        QList<qint64> shown;
        for (qsizetype section = MZRHistoryCollectionViewDataSource::kFirstDaySection; section < sections(); ++section)
            shown << ids(source->articlesInSection(section));
        return shown;
    }
    // Asks the list's own size callback instead of measuring a view, so it also works for sections
    // scrolled out of sight. A callback that gives no size counts as height 0.
    QSizeF header(qsizetype section) const
    {
        return list->referenceSizeForHeaderInSection(*collection(), *collection()->collectionViewLayout(), section)
            .value_or(QSizeF());
    }
    // Works as header() does, for the space below a section.
    QSizeF footer(qsizetype section) const
    {
        return list->referenceSizeForFooterInSection(*collection(), *collection()->collectionViewLayout(), section)
            .value_or(QSizeF());
    }
    // Scrolls to the last item of the last section and lays out, so that the footer below it is on
    // screen when it is asked for. The last section must hold an item: an empty one would give
    // item -1. The result is null if no footer of this class is there.
    MZRHistoryFooterView* footerView()
    {
        collection()->scrollToItemAtIndexPath(IndexPath::forItem(source->articlesInSection(sections() - 1).size() - 1,
                                                                 sections() - 1),
                                              CollectionView::ScrollPositionBottom);
        window->layoutIfNeeded();
        return qobject_cast<MZRHistoryFooterView*>(
            collection()->supplementaryViewForElementKind(CollectionView::elementKindSectionFooter, {sections() - 1, 0}));
    }
    // Lays out first so that the heading matches the current data. Unlike footerView it does not
    // scroll, so it suits headings near the top. Null means there is no heading of that class in
    // the section.
    MZRHistoryGroupHeaderView* groupHeader(qsizetype section)
    {
        window->layoutIfNeeded();
        return qobject_cast<MZRHistoryGroupHeaderView*>(
            collection()->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {section, 0}));
    }
    // Counts the requests whose path begins with the articles prefix; a match further inside the
    // path does not count. The total runs from the last clearRequests.
    int refreshRequests() const
    {
        int count = 0;
        for (const auto& request : backend.requests())
            count += request.path.rfind("/rest/articles/", 0) == 0 ? 1 : 0;
        return count;
    }

    // Null until showPage has run; the helpers above use list and source without checking them.
    MZRHistoryViewController* page = nullptr;
    MZRHistoryArticleCollectionViewController* list = nullptr;
    std::shared_ptr<MZRHistoryCollectionViewDataSource> source;
};

// Today's entries are 10 and 11, yesterday's is 20, and 30 and 31 are a week old. They are stored
// with the oldest day first, so sections 3, 4 and 5 come out right only if the page orders the
// days itself.
TEST_F(HistoryPage, DaysFollowNewestFirstUnderRelativeTitlesThenWeekdayAndDate)
{
    const QDateTime today = now().addSecs(-60);
    MZRArticleListItems items = dated(2, 10, today);
    MZRArticleListItems yesterday = dated(1, 20, today.addDays(-1));
    MZRArticleListItems weekAgo = dated(2, 30, today.addDays(-7));
    // Stored out of order: the page sorts by date.
    items.insert(items.begin(), weekAgo.begin(), weekAgo.end());
    items.insert(items.end(), yesterday.begin(), yesterday.end());
    MZRArticleList::defaultArticleHistory().setListItems(items);
    showPage();

    // The titles are in day order, so the title at index n belongs to section 3 + n.
    const QStringList expected{platform::localizedString(QStringLiteral("generic_date_today")),
                               platform::localizedString(QStringLiteral("generic_date_yesterday")),
                               // A week before the clock's 1 January 2026, in the app's language.
                               platform::appLanguage() == QLatin1String("de") ? QStringLiteral("Donnerstag, 25.12.2025")
                                                                               : QStringLiteral("Thursday, 25.12.2025")};
    EXPECT_EQ(source->sectionHeaderTitles(), expected);
    // Three fixed sections and three days.
    ASSERT_EQ(sections(), 6);
    EXPECT_EQ(ids(source->articlesInSection(3)), (QList<qint64>{10, 11}));
    EXPECT_EQ(ids(source->articlesInSection(4)), (QList<qint64>{20}));
    EXPECT_EQ(ids(source->articlesInSection(5)), (QList<qint64>{30, 31}));
    EXPECT_EQ(header(2).height(), 45.0) << "the articles' heading with its toggle";
    EXPECT_EQ(header(0).height(), 0.0) << "no reading samples, no heading for them";
    // Each day has a heading 30 high, while only section 5, the last one, leaves 60 for the
    // footer.
    for (qsizetype section = 3; section < 6; ++section) {
        EXPECT_EQ(header(section).height(), 30.0);
        EXPECT_EQ(footer(section).height(), section == 5 ? 60.0 : 0.0) << "the footer follows the last day only";
    }
    // The heading view is read after a layout pass, so that it has been made and filled.
    window->layoutIfNeeded();
    // Section 4 is yesterday, whose title is at index 1.
    auto* day = qobject_cast<MZRLabelCollectionHeaderView*>(
        collection()->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, {4, 0}));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->titleLabel()->text(), expected.at(1));
}

// Thirty entries an hour apart cover more than one day, and the batch counts entries, not days.
// The first batch shows 20; the second would reach 40 but ends at the 30 stored.
TEST_F(HistoryPage, LoadMoreShowsTheNextBatchUntilAllAreThereAndEachAppearanceStartsOver)
{
    // The numbers below rest on this batch size, so the test stops here if the configuration has
    // another one.
    ASSERT_EQ(MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize(), 20);
    MZRArticleList::defaultArticleHistory().setListItems(dated(30, 100, now(), 3600));
    showPage();
    EXPECT_EQ(shownArticles().size(), 20);
    EXPECT_EQ(shownArticles().first(), 100) << "newest first";

    MZRHistoryFooterView* more = footerView();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->loadMoreButton()->isEnabled());
    EXPECT_EQ(more->deleteButton()->currentTitle(), platform::localizedString(QStringLiteral("history_delete_list")));
    testsupport::tap(more->loadMoreButton());
    EXPECT_EQ(shownArticles().size(), 30);
    // The footer is fetched again, since the ten added entries may have moved it below a later
    // day.
    EXPECT_FALSE(footerView()->loadMoreButton()->isEnabled()) << "nothing more to show";

    leaveAndComeBack();
    EXPECT_EQ(shownArticles().size(), 20) << "an appearance shows one batch again";
    // One batch is the lowest step: 1 stands for 20 entries, 2 for up to 40.
    EXPECT_EQ(source->increment(), 1);
}

// A history cleared while the page shows (a logout, another user's login) takes its rows.
TEST_F(HistoryPage, AHistoryClearedWhileThePageShowsTakesItsRows)
{
    MZRArticleList::defaultArticleHistory().setListItems(dated(3, 100, now(), 3600));
    showPage();
    ASSERT_EQ(shownArticles().size(), 3);

    MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataHistories);
    // Lets a reaction queued by the clearing run before the rows are checked.
    testsupport::drainEvents();
    EXPECT_TRUE(shownArticles().isEmpty());
}

// A screen presented over the page covers it without its disappearing: what was viewed
// under it (an article in the tablet's search, a reading sample) shows once it went.
TEST_F(HistoryPage, WhatWasViewedUnderAPresentedScreenShowsOnceItWent)
{
    // The samples are 500, 501 and 502, a minute apart, so 502 is the oldest and stands last in
    // the row.
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(3, 500, now(), 60));
    showPage();
    ASSERT_TRUE(shownArticles().isEmpty());
    // The page stays on the navigation stack under the presented screen, so this is not the same
    // as the push and pop of leaveAndComeBack.
    page->presentViewController(new platform::ui::ViewController);
    testsupport::drainEvents();
    MZRArticleList::defaultArticleHistory().addArticle(article(7));
    // 502 is already in the list. Adding it again makes it the newest, which the check below sees
    // as a move from the last place to the first.
    MZRArticleList::defaultReadingSamplesHistory().addArticle(article(502));
    page->dismissViewController();
    testsupport::drainEvents();
    EXPECT_EQ(shownArticles(), QList<qint64>{7});
    // value(0) gives 0 for an empty row, so a missing sample fails the check without reading past
    // the end.
    EXPECT_EQ(ids(source->articlesInSection(MZRHistoryCollectionViewDataSource::kReadingSamplesSection)).value(0), 502);
}

// The limit counts as passed at exactly 60 seconds: 59 asks nothing, 60 asks once. A list without
// an update date asks nothing either.
TEST_F(HistoryPage, AnAppearanceRefreshesTheArticlesOnlyWhenTheListIsAMinuteOld)
{
    const struct {
        const char* name;
        std::optional<double> age;
        int refreshes;
    } cases[] = {
        {"never written", std::nullopt, 0},
        {"changed 30 s ago", 30.0, 0},
        {"changed 59 s ago", 59.0, 0},
        {"changed exactly 60 s ago", 60.0, 1},
        {"changed 2 min ago", 120.0, 1},
    };
    for (const auto& c : cases) {
        MZRArticleList& history = MZRArticleList::defaultArticleHistory();
        // The default list is shared by the cases, so each one starts by emptying it.
        history.removeAllArticles();
        if (c.age) {
            history.setListItems(dated(2, 1001, now()));
            // The date is set after the list is filled, so that the age of the case is the one the
            // page finds. An age of 59.0 becomes 59000 milliseconds before now.
            history.setLastUpdateDate(now().addMSecs(-qint64(*c.age * 1000)));
        } else {
            history.setLastUpdateDate(QDateTime());
        }
        // Requests left from the case before must not count for this one.
        backend.clearRequests();
        showPage();
        if (c.refreshes > 0) {
            // The request may go out after showPage has returned, so a case that expects one waits
            // for it. A case that expects none has nothing to wait for and goes on to the idle
            // check.
            EXPECT_TRUE(runUntil([&] { return refreshRequests() == c.refreshes; })) << c.name;
        }
        // The count is taken again once the queue is idle, so a second request, or one that should
        // not have come, is noticed.
        ASSERT_TRUE(testsupport::runUntilMainQueueIdle()) << c.name;
        EXPECT_EQ(refreshRequests(), c.refreshes) << c.name;
        if (c.refreshes > 0) {
            // The refresh renews the date: the next appearance asks nothing.
            ASSERT_TRUE(runUntil([&] { return !mzr_isTimeIntervalPassed(history.lastUpdateDate(), 60); })) << c.name;
            // The date is fresh by now, so this appearance must leave the count as it is.
            leaveAndComeBack();
            ASSERT_TRUE(testsupport::runUntilMainQueueIdle());
            EXPECT_EQ(refreshRequests(), c.refreshes) << c.name;
        }
        // The refresh keeps both entries on the page; the case without a date stored none.
        EXPECT_EQ(shownArticles().size(), c.age ? 2 : 0) << c.name;
    }
}

// The row shows as many covers as fit, and its heading's button depends on whether that is all of
// them: it carries a text that leads to the full list, or an image that deletes.
TEST_F(HistoryPage, TheReadingSampleRowShowsWhatFitsWithMoreOrDelete)
{
    showPage();
    // A 375-point phone holds three 100-point covers, each 125 points wide in the row.
    const unsigned fits = 3;
    // The counts below hold only for this width: 375 / 100 gives 3 whole covers, and 375 / 3 gives
    // 125 for each.
    ASSERT_EQ(collection()->bounds().width(), 375.0);

    // The order matters. The last case leaves exactly three samples, all of them shown, and the
    // deletion after the loop starts from that state.
    const struct {
        unsigned samples;
        bool all;
    } cases[] = {{fits + 1, false}, {fits - 1, true}, {fits, true}};
    for (const auto& c : cases) {
        MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(int(c.samples), 500, now()));
        leaveAndComeBack();
        // Four samples give three cells and two samples give two; the row is never padded.
        EXPECT_EQ(ids(source->articlesInSection(1)).size(), qsizetype(std::min(c.samples, fits))) << c.samples;
        EXPECT_EQ(ids(source->articlesInSection(1)).first(), 500) << "the newest first";
        EXPECT_EQ(header(0).height(), 45.0);
        EXPECT_EQ(list->isDisplayingAllReadingSamples(), c.all) << c.samples;
        // Fetched anew for each case, because the return to the page may have put another view in
        // its place.
        MZRHistoryGroupHeaderView* heading = groupHeader(0);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->actionButton()->currentTitle(),
                  c.all ? QString() : platform::localizedString(QStringLiteral("generic_more_text")));
        EXPECT_EQ(heading->actionButton()->currentImage().isNull(), !c.all) << "the close image asks to delete";
        // A cell of the row shares the width with the others.
        const QSizeF cell = list->readingSampleCellSize();
        // The width comes from the number of cells that fit, not from the number shown: with two
        // samples a cell is still 125 wide, not 187.5.
        EXPECT_EQ(cell.width(), 125.0);
        EXPECT_EQ(cell.height(), MZRReadingSampleHistoyCollectionViewCell::defaultCellSize().height());
    }

    // All shown: the button asks before it deletes; the articles stay.
    MZRArticleList::defaultArticleHistory().setListItems(dated(3, 10, now()));
    leaveAndComeBack();
    testsupport::tap(groupHeader(0)->actionButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Cancel));
    // Cancelling leaves all three samples stored, which the second tap needs to bring up the
    // question again.
    EXPECT_EQ(MZRArticleList::defaultReadingSamplesHistory().contentCount(), fits);
    testsupport::tap(groupHeader(0)->actionButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Destructive));
    EXPECT_EQ(MZRArticleList::defaultReadingSamplesHistory().contentCount(), 0u);
    EXPECT_TRUE(source->articlesInSection(1).isEmpty());
    // With the samples gone the heading takes no space, while the three articles below stay.
    EXPECT_EQ(header(0).height(), 0.0);
    EXPECT_EQ(shownArticles().size(), 3);

    // More than fit: the button opens the whole reading-sample history.
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(int(fits) + 2, 500, now()));
    leaveAndComeBack();
    testsupport::tap(groupHeader(0)->actionButton());
    // Five samples are stored and three fit, so this time the same button opens a screen and asks
    // nothing.
    EXPECT_NE(qobject_cast<MZRReadingSamplesHistoryViewController*>(navigation->topViewController()), nullptr);
}

// The row's count depends on the list's width, the articles' count on the batches loaded. The test
// changes the width after a second batch was loaded and checks that only the row follows.
TEST_F(HistoryPage, TheFirstAppearanceFillsTheRowOnceTheListHasItsWidth)
{
    // The page appears before its list is laid out; the row follows the width it gets.
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(8, 500, now()));
    MZRArticleList::defaultArticleHistory().setListItems(dated(25, 10, now()));
    showPage();
    ASSERT_EQ(collection()->bounds().width(), 375.0);
    // Eight samples are stored, so the width alone limits the row to three here and to seven after
    // the change.
    EXPECT_EQ(source->articlesInSection(1).size(), 3);
    testsupport::tap(footerView()->loadMoreButton());
    ASSERT_EQ(shownArticles().size(), 25);
    // A new width keeps the batches shown.
    list->view()->setFrame(QRectF(QPointF(), QSizeF(collection()->bounds().width() * 2, collection()->bounds().height())));
    // The layout pass carries the new frame to the list, which then works out its row again: 750 /
    // 100 gives 7.
    window->layoutIfNeeded();
    EXPECT_EQ(source->articlesInSection(1).size(), 7) << "750 points hold seven covers";
    EXPECT_EQ(shownArticles().size(), 25);
}

// At 40 points no 100-point cover fits, so the row is empty. The cell size still divides by at
// least one, 40 / 1, and so never by zero.
TEST_F(HistoryPage, ANarrowListStillGivesTheReadingSampleRowOneCellOfItsWidth)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(3, 500, now()));
    showPage();
    list->view()->setFrame(QRectF(0, 0, 40, 400));
    // The collection gets its frame directly, because no layout pass follows that would carry the
    // width over from the view around it.
    collection()->setFrame(QRectF(0, 0, 40, 400));
    // Makes the list work out its row for the width just set.
    list->reloadData();
    EXPECT_EQ(source->numberOfArticleCellsInRow(), 0u);
    EXPECT_TRUE(source->articlesInSection(1).isEmpty());
    EXPECT_EQ(list->readingSampleCellSize().width(), 40.0) << "fewer than one cell per row counts as one";
}

// The footer's delete button asks first, and only the destructive answer empties the article
// history. The other list is left alone.
TEST_F(HistoryPage, DeletingTheArticleHistoryAfterTheWarningKeepsTheReadingSamples)
{
    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(2, 500, now()));
    MZRArticleList::defaultArticleHistory().setListItems(dated(5, 10, now()));
    showPage();
    testsupport::tap(footerView()->deleteButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Cancel));
    EXPECT_EQ(shownArticles().size(), 5) << "cancelled: nothing changes";

    // The footer is looked up again, as the page may have replaced it while the alert was shown.
    testsupport::tap(footerView()->deleteButton());
    ASSERT_TRUE(answerAlert(platform::ui::AlertController::ActionStyle::Destructive));
    EXPECT_EQ(MZRArticleList::defaultArticleHistory().contentCount(), 0u);
    EXPECT_EQ(ids(source->articlesInSection(1)), (QList<qint64>{500, 501}));
    // The three fixed sections and one empty day section.
    ASSERT_EQ(sections(), 4);
    EXPECT_TRUE(shownArticles().isEmpty());
    EXPECT_EQ(header(2).height(), 0.0);
    EXPECT_EQ(footer(3).height(), 0.0) << "no footer without articles";
    // The notice is for a page with nothing on it; two reading samples are still shown here.
    EXPECT_FALSE(list->floatingAlertsViewController()->containsFloatingAlertWithIdentifier(kArticleHistoryFloatingAlert));
}

TEST_F(HistoryPage, AnArticleOpensThePagerOverItsWholeListAtItsPlace)
{
    // The third article of the second day is entry 7 of the list.
    showTwentyFiveEntriesOverFiveDays(dated(2, 500, now()));
    ASSERT_EQ(shownArticles().size(), 20);

    // Section 4 is the second day and holds entries 5 to 9 of the list, so its item 2 is entry 5 +
    // 2 = 7, with id 110 + 2 = 112.
    list->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(2, 4));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(navigation->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->selectedArticleIndex(), 7);
    EXPECT_EQ(page->pagingDataSource()->totalNumberOfItems(), 25u) << "the whole history, beyond the batch";
    EXPECT_EQ(ids(page->pagingDataSource()->displayData()).value(7), 112);

    // Coming back from another article of the pager, the page remembers it and shows it,
    // past the batch the page showed.
    page->didDisplayArticleAtIndex(*pager, 21);
    // Entry 21 is the second of the fifth day, since 21 = 4 * 5 + 1, so its id is 141. It lies
    // past the first 20 and needs a second batch.
    EXPECT_EQ(page->selectedArticle()->artikelId().toLongLong(), 141);
    // The pop makes the page appear again, and the layout pass after it settles the scroll
    // position before the visible cells are read.
    navigation->popViewController(false);
    window->layoutIfNeeded();
    EXPECT_EQ(shownArticles().size(), 25) << "the batches that reach it";
    // article(141) makes a new object, so the lookup has to match by the article's id and not by
    // the pointer.
    const std::optional<IndexPath> shownLast = source->indexPathForObject(QVariant::fromValue(article(141)));
    ASSERT_TRUE(shownLast);
    EXPECT_TRUE(collection()->indexPathsForVisibleItems().contains(*shownLast));

    // The reading-sample row pages through the reading samples; the headings' sections
    // are no articles.
    list->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(1, 1));
    // The pager now has the samples as its data, so the index counts within the row: item 1 is
    // 501.
    pager = qobject_cast<MZRArticlePagerStandIn*>(navigation->topViewController());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->selectedArticleIndex(), 1);
    EXPECT_EQ(ids(page->pagingDataSource()->displayData()), (QList<qint64>{500, 501}));
    navigation->popViewController(false);
    // Section 2 is the heading of the articles; selecting there must open nothing, so the page
    // stays on top.
    page->didSelectArticleAtIndexPath(*list, QVariant(), IndexPath::forItem(0, 2));
    EXPECT_EQ(navigation->topViewController(), page);
}

// An article also among the reading samples (a sample opened from its page): back from the
// pager over the article history, the page reaches and shows it in its day.
TEST_F(HistoryPage, BackFromThePagerOnAnArticleAlsoAmongTheReadingSamplesShowsItsDay)
{
    // 141 is put first among the samples, so it stands in the row of section 1 as well as in the
    // last day of the article history.
    MZRArticleListItems samples = dated(1, 141, now());
    MZRArticleListItems other = dated(1, 500, now());
    samples.insert(samples.end(), other.begin(), other.end());
    showTwentyFiveEntriesOverFiveDays(samples);
    ASSERT_EQ(shownArticles().size(), 20);

    list->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(2, 4));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(navigation->topViewController());
    ASSERT_NE(pager, nullptr);
    // Entry 21 of the article history is 141 again, but now two places on the page could answer to
    // it.
    page->didDisplayArticleAtIndex(*pager, 21);
    ASSERT_EQ(page->selectedArticle()->artikelId().toLongLong(), 141);
    navigation->popViewController(false);
    window->layoutIfNeeded();
    EXPECT_EQ(shownArticles().size(), 25) << "the batches that reach it";
    const std::optional<IndexPath> shownLast = source->indexPathForObject(QVariant::fromValue(article(141)));
    ASSERT_TRUE(shownLast);
    // A match in section 1 would leave the page at the top. The lookup has to give the place in
    // the day, which is further down.
    EXPECT_GE(shownLast->section(), MZRHistoryCollectionViewDataSource::kFirstDaySection);
    EXPECT_TRUE(collection()->indexPathsForVisibleItems().contains(*shownLast));
}

// With nothing stored the four sections remain but take no height, and a notice stands in their
// place.
TEST_F(HistoryPage, BothHistoriesEmptyShowOneNoticeThatCannotBeClosed)
{
    showPage();
    ASSERT_EQ(sections(), 4);
    for (qsizetype section = 0; section < 4; ++section) {
        EXPECT_TRUE(source->articlesInSection(section).isEmpty()) << section;
        EXPECT_EQ(header(section).height(), 0.0) << section;
        EXPECT_EQ(footer(section).height(), 0.0) << section;
    }
    // A second appearance must not add a second notice.
    leaveAndComeBack();
    const QList<GVKFloatingAlert> alerts = list->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().identifier(), kArticleHistoryFloatingAlert);
    EXPECT_EQ(alerts.first().title(), platform::localizedString(QStringLiteral("history_empty_title")));
    EXPECT_FALSE(alerts.first().isClosable());
    // A new width rebuilds the row; the notice stays.
    list->view()->setFrame(QRectF(QPointF(), QSizeF(collection()->bounds().width() * 2, collection()->bounds().height())));
    // Lets the doubled width take effect, which makes the list work out its row anew.
    window->layoutIfNeeded();
    EXPECT_EQ(list->floatingAlertsViewController()->floatingAlerts().size(), 1);

    MZRArticleList::defaultReadingSamplesHistory().setListItems(dated(1, 500, now()));
    // One reading sample is enough to take the notice away, even with no articles.
    leaveAndComeBack();
    EXPECT_TRUE(list->floatingAlertsViewController()->floatingAlerts().isEmpty()) << "an entry removes the notice";
}

// The toggle in the articles' heading changes the mode of this page only, and a second tap brings
// back the first mode.
TEST_F(HistoryPage, TheToggleSwitchesThePageBetweenGridAndListWithoutTheUserSetting)
{
    MZRArticleList::defaultArticleHistory().setListItems(dated(3, 10, now()));
    // Remembered before the page is shown, so that a change made by showing it would be noticed
    // too.
    const quint64 setting = MZRUserSettings().layoutMode();
    showPage();
    MZRHistoryGroupHeaderView* heading = groupHeader(2);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(list->layoutMode(), 0u);
    testsupport::tap(heading->actionButton());
    EXPECT_EQ(list->layoutToggleButtonState(), 1u);
    EXPECT_EQ(list->layoutMode(), 1u);
    // Read through a new settings object, so the comparison uses the value as it is stored now.
    EXPECT_EQ(MZRUserSettings().layoutMode(), setting) << "the page's own mode";
    // The heading is fetched again, since the change of layout may have replaced it.
    testsupport::tap(groupHeader(2)->actionButton());
    EXPECT_EQ(list->layoutMode(), 0u);
}

} // namespace
