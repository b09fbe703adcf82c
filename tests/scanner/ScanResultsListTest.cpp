/*
 * Checks the list of scan results as it is kept in the user settings, from two sides. The refresh
 * tests store a list, run the controller's static update against the local backend and compare
 * what is stored afterwards, including the date and the requests sent. The later tests load the
 * same stored list into a data source behind a grid and change it there, where the shown and the
 * stored list have to stay equal. In the compared ids an exclamation mark follows an entry that is
 * marked deprecated.
 */
#include "ScanResultsFixture.h"

#include "ArticleRoutes.h"

#include "MZRBackendService.h"
#include "MZRCodeScannerResultsCollectionViewController.h"
#include "MZRCodeScannerResultsDataSource.h"
#include "MZRShopArticleAbstractCellView.h"
#include "MZRToastView.h"

#include "foundation/KeyedArchive.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"

#include "SyntheticTap.h"

using scanresults::Articles;

namespace {

// Builds an article from a bare id without asking the backend, titled for example "Artikel
// 9600001". The backend may still know the id: 1001 gets its real record on a refresh, while
// 9600001 goes unanswered.
std::shared_ptr<MZRShopArticle> unknownArticle(qint64 id)
{
    return MZRShopArticle::createWithArticleId(id, QString(), QString(), QStringLiteral("Artikel %1").arg(id));
}

class ScanResultsRefresh : public scanresults::ScanResultsTest {
protected:
    // Runs a refresh to its end; false when it never completed.
    bool refresh()
    {
        bool completed = false;
        MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion([&] { completed = true; });
        return runUntil([&] { return completed; });
    }
    // A refresh of one request that fails twice: the service sends it again after its
    // retry delay.
    bool refreshThroughRetry()
    {
        bool completed = false;
        MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion([&] { completed = true; });
        // The clock jumps over the client's short wait before it asks again.
        return runUntil([&] {
            // Called on each turn of the wait, because the delay begins only once the first
            // attempt has failed, and that moment is not known beforehand.
            home.jumpOverShortDelay(2.0);
            return completed;
        });
    }
    // Picks the detail requests out of the backend's log, with the ids still in the path in the
    // order asked. The log also holds earlier fetches, so a test that fetched its articles clears
    // it before comparing.
    std::vector<std::string> detailRequests() const
    {
        std::vector<std::string> paths;
        for (const auto& request : backend.requests())
            if (request.path.rfind("/rest/articles/", 0) == 0 && request.path.ends_with("/detail"))
                paths.push_back(request.path);
        return paths;
    }
};

TEST_F(ScanResultsRefresh, MarksExactlyTheUnansweredEntriesAndKeepsTheOrder)
{
    // The withdrawn article is found by its EAN but no longer by its id.
    Articles withdrawn;
    bool found = false;
    MZRBackendService::fullMetaDataOfArticlesWithEANs({samplebackend::kWithdrawnArticleEAN},
                                                      [&](const auto& articles, const platform::Error&) {
                                                          withdrawn = articles;
                                                          found = true;
                                                      });
    ASSERT_TRUE(runUntil([&] { return found; }));
    ASSERT_EQ(withdrawn.size(), 1u);
    Articles list = fetch({"1001", "2001", "3001"});
    // The second insertion counts the first: 1001, 2001, 3001 becomes 1001, 9500001, 2001, 3001,
    // and index 3 then puts 9600001 before 3001.
    list.insert(list.begin() + 1, withdrawn.front());
    list.insert(list.begin() + 3, unknownArticle(9600001));
    MZRCodeScannerComponentViewController::persistArticles(list);
    // Time passes between storing and refreshing, so the date checked below can only be that of
    // the refresh.
    home.clock().advance(10);
    backend.clearRequests();

    ASSERT_TRUE(refresh());
    EXPECT_EQ(storedIds(), QStringList({"1001", "9500001!", "2001", "9600001!", "3001"}));
    EXPECT_EQ(stored().at(1)->titel(), withdrawn.front()->titel()); // its stored data stays
    EXPECT_EQ(lastUpdate(), home.clock().now());
    // One request names all the stored ids in list order. The entries to mark are those asked for
    // here and left out of the answer.
    EXPECT_EQ(detailRequests(), std::vector<std::string>({"/rest/articles/1001,9500001,2001,9600001,3001/detail"}));

    // A later answer that has the article again brings it back fresh.
    MZRCodeScannerComponentViewController::persistArticles({stored().at(0), stored().at(1)});
    ASSERT_TRUE(refresh());
    // An entry that is already marked is asked for again, and keeps its mark when it again goes
    // unanswered.
    EXPECT_EQ(storedIds(), QStringList({"1001", "9500001!"}));
    // Stored with a made-up title, so the fetched title found afterwards shows that the entry was
    // replaced by the answer and not merely kept.
    MZRCodeScannerComponentViewController::persistArticles({unknownArticle(1001)});
    ASSERT_TRUE(refresh());
    EXPECT_EQ(storedIds(), QStringList({"1001"}));
    EXPECT_EQ(stored().at(0)->titel(), fetchOne("1001")->titel());
}

// Not found counts as a finished refresh in which none of the articles exist, not as a failure:
// both entries are marked and the date is set.
TEST_F(ScanResultsRefresh, ANotFoundAnswerMarksEveryEntry)
{
    MZRCodeScannerComponentViewController::persistArticles({unknownArticle(9600001), unknownArticle(9600002)});
    ASSERT_TRUE(refresh()); // the backend answers 404
    EXPECT_EQ(storedIds(), QStringList({"9600001!", "9600002!"}));
    EXPECT_TRUE(lastUpdate().isValid());
}

// A failed refresh says nothing about the articles: list and date stay as they were.
TEST_F(ScanResultsRefresh, AFailureChangesNeitherListNorDate)
{
    struct Case {
        const char* name;
        samplebackend::Fault fault;
        QString toast;
    };
    const QString offline = platform::localizedString(QStringLiteral("generic_no_connection"));
    const QString noService = platform::localizedString(QStringLiteral("offline_no_service_title"));
    samplebackend::Fault serverError;
    serverError.status = 500;
    samplebackend::Fault malformed;
    malformed.body = "{\"not\": an array";
    samplebackend::Fault lost;
    lost.drop = true;
    samplebackend::Fault noList;
    noList.body = "{}";
    const std::vector<Case> cases = {
        // Only a failure without an answer is a lost connection.
        {"server error", serverError, noService},
        {"malformed body", malformed, noService},
        {"a success that is no list", noList, noService},
        {"lost connection", lost, offline},
    };
    // The toast is looked for among this window's children, so a key window has to be up before
    // the refresh fails.
    platform::ui::Window window;
    auto* root = new platform::ui::ViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // Two hours back, so that a date wrongly set by the failed refresh would differ from it.
    const QDateTime earlier = home.clock().now().addSecs(-7200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRCodeScannerComponentViewController::persistArticles(fetch({"1001", "2001"}));
        MZRArchivedUserSettings().setScanResultsLastUpdate(earlier);
        samplebackend::Fault fault = c.fault;
        fault.path = "/rest/articles/1001,2001/detail";
        // Covers the first attempt and the repeated one. With a count of 1 the second attempt
        // would succeed and refresh the list.
        fault.count = 2;
        // Added after the fetch above, which asks for the same two ids and would otherwise run
        // into the fault itself. For the same reason the faults are cleared before the next row.
        backend.addFault(fault);
        backend.clearRequests();
        ASSERT_TRUE(refreshThroughRetry());
        EXPECT_EQ(storedIds(), QStringList({"1001", "2001"}));
        EXPECT_EQ(lastUpdate(), earlier);
        const QList<MZRToastView*> toasts = window.findChildren<MZRToastView*>();
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first()->title(), c.toast);
        backend.clearFaults();
        // Removes this row's toast, so that the next row again finds exactly one, its own.
        qDeleteAll(window.findChildren<MZRToastView*>());
    }
}

TEST_F(ScanResultsRefresh, AnEmptyListSendsNothing)
{
    bool completed = false;
    MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion([&] { completed = true; });
    // The completion is not called for an empty list, so there is nothing to wait for. Running the
    // queue until it is idle would bring out a late call or request.
    testsupport::runUntilMainQueueIdle();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(detailRequests().empty());
    EXPECT_FALSE(lastUpdate().isValid());
}

// The answer is applied by id to the list stored when it arrives.
TEST_F(ScanResultsRefresh, ChangesMadeMeanwhileSurvive)
{
    const Articles fetched = fetch({"1001", "3001"});
    MZRCodeScannerComponentViewController::persistArticles({fetched[0], unknownArticle(9600001), fetched[1]});
    bool completed = false;
    MZRCodeScannerComponentViewController::updateScannedArticlesWithCompletion([&] { completed = true; });
    // Meanwhile a find at the front (an article the refresh never asked for), 3001 deleted
    // and 9600001 moved to the end.
    MZRCodeScannerComponentViewController::persistArticles({unknownArticle(9700001), fetched[0], unknownArticle(9600001)});
    ASSERT_TRUE(runUntil([&] { return completed; }));
    // The refresh asked for 1001, 9600001 and 3001. 9700001 was not asked for and stays unmarked,
    // 9600001 was asked for and went unanswered, and 3001 was answered but is not brought back
    // because it is no longer stored.
    EXPECT_EQ(storedIds(), QStringList({"9700001", "1001", "9600001!"}));
}

TEST_F(ScanResultsRefresh, LongListsGoInBatchesWithOneDate)
{
    Articles list;
    for (qint64 id = 1; id <= 150; ++id)
        list.push_back(unknownArticle(id));
    MZRCodeScannerComponentViewController::persistArticles(list);
    ASSERT_TRUE(refresh());
    std::vector<long> idsPerRequest;
    // Ids are joined by commas, so a path with 99 commas carries 100 ids.
    for (const std::string& path : detailRequests())
        idsPerRequest.push_back(long(std::count(path.begin(), path.end(), ',')) + 1);
    // Sorted because the order in which the batches are sent does not matter here; 150 ids make
    // one request of 100 and one of 50.
    std::sort(idsPerRequest.begin(), idsPerRequest.end());
    EXPECT_EQ(idsPerRequest, std::vector<long>({50, 100}));
    EXPECT_EQ(stored().size(), 150u);
    // Each answer lacks the ids of the other batch. Judging it against the whole list instead of
    // its own ids would mark articles that do exist.
    for (const auto& article : stored())
        EXPECT_FALSE(article->deprecated()) << article->artikelId().toLongLong();
    // The last entry, index 149 for id 150, shows that the refresh reached the end of the list.
    EXPECT_EQ(stored().at(149)->titel(), samplebackend::generatedTitle(150)); // fresh records
    EXPECT_EQ(lastUpdate(), home.clock().now());
}

TEST_F(ScanResultsRefresh, NeedsAnUpdateAnHourAwayEitherWay)
{
    // No date has been stored yet, and that alone does not call for an update.
    EXPECT_FALSE(MZRCodeScannerComponentViewController::needsArticleUpdate());
    const QDateTime now = home.clock().now();
    // The distance counts in both directions and the limit is included: 3599 seconds away is too
    // little, 3600 is enough. A date in the future also asks for an update, so a clock that was
    // set back does not block refreshing.
    const std::vector<std::pair<qint64, bool>> cases = {{-3599, false}, {-3600, true}, {3600, true}, {-86400, true}, {0, false}};
    for (const auto& [offset, expected] : cases) {
        MZRArchivedUserSettings().setScanResultsLastUpdate(now.addSecs(offset));
        EXPECT_EQ(MZRCodeScannerComponentViewController::needsArticleUpdate(), expected) << offset;
    }
}

// What the cards read comes back from the settings as it went in; anything but a list of
// articles reads as no list.
TEST_F(ScanResultsRefresh, StoredEntriesKeepWhatTheCardsRead)
{
    Articles list = fetch({"1001", "4001"});
    // Set by hand so that the comparison below covers a marked entry as well as an unmarked one.
    list[1]->setDeprecated(true);
    MZRCodeScannerComponentViewController::persistArticles(list);
    const Articles read = stored();
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->titel(), list[i]->titel());
        EXPECT_EQ(read[i]->hasReadingSamples(), list[i]->hasReadingSamples());
        EXPECT_EQ(read[i]->articleSamples().size(), list[i]->articleSamples().size());
        EXPECT_EQ(read[i]->hasMultipleFormats(), list[i]->hasMultipleFormats());
        EXPECT_EQ(read[i]->isPurchasableable(), list[i]->isPurchasableable());
        EXPECT_EQ(read[i]->onlineAvailabilityState(), list[i]->onlineAvailabilityState());
        EXPECT_EQ(read[i]->verkaufspreis(), list[i]->verkaufspreis());
        EXPECT_EQ(read[i]->deprecated(), list[i]->deprecated());
    }
    // The loop would also pass if both sides had lost their reading samples, so one value is
    // checked outright.
    EXPECT_TRUE(read[0]->hasReadingSamples());

    home.defaults().setObject("MZRUserDefaultsScanResultsKey", QByteArray("bplist00 damaged"));
    EXPECT_TRUE(stored().empty());
    // This archive can be read, but its root is a single article. It has to be turned down for its
    // type, not for damaged data.
    home.defaults().setObject("MZRUserDefaultsScanResultsKey", platform::KeyedArchiver::archivedDataWithRootObject(*list[0]));
    EXPECT_TRUE(stored().empty());
}

// The shown list on the grid, as the screen changes it.
class ScanResultsShown : public scanresults::ScanResultsTest, public MZRCodeScannerResultsDataSourceDelegate {
protected:
    // The fixture is the source's delegate, so presses on the grid end up in its counters. The
    // grid and host are plain pointers that are valid while the window stands.
    void SetUp() override
    {
        ScanResultsTest::SetUp();
        source = std::make_shared<MZRCodeScannerResultsDataSource>();
        source->setDelegate(this);
        grid = new MZRCodeScannerResultsCollectionViewController(source, MZRShopTypeToys);
        host = new articlelists::ListHost(grid);
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
    }
    // The window and its screens go first, while the settings and the backend of the base are
    // still there.
    void TearDown() override
    {
        window.reset();
        ScanResultsTest::TearDown();
    }
    void show(const Articles& list)
    {
        // The list takes the way through the settings, so the shown and stored lists start out
        // equal. The second layout below picks up what the drained events changed.
        MZRCodeScannerComponentViewController::persistArticles(list);
        source->loadPersistedArticles(grid->collectionView());
        window->layoutIfNeeded();
        testsupport::drainEvents();
        window->layoutIfNeeded();
    }
    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto& article : source->articles())
            ids << QString::number(article->artikelId().toLongLong()) + (article->deprecated() ? "!" : "");
        return ids;
    }
    platform::ui::Button* removeButtonOfItem(qsizetype item)
    {
        // Laid out first, because a cell can be found only after the grid has made it. Null comes
        // back when there is no cell or it holds no article view.
        window->layoutIfNeeded();
        auto* cell = grid->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(item, 0));
        auto* view = cell ? cell->findChild<MZRShopArticleAbstractCellView*>() : nullptr;
        return view ? view->removeDeprecatedArticleButton() : nullptr;
    }

    void codeScannerResultsDataSourceDidPressDeleteButton(MZRCodeScannerResultsDataSource&) override { ++deleteAllPresses; }
    // A press on an entry's button only asks the delegate. The entry goes because this calls back
    // into the source, and the index is noted first so that tests can check what was asked.
    void codeScannerResultsDataSourceDeleteArticleAtIndex(MZRCodeScannerResultsDataSource&, qsizetype index) override
    {
        deleteRequests << index;
        source->removeArticleAtIndex(index, grid->collectionView());
    }

    std::shared_ptr<MZRCodeScannerResultsDataSource> source;
    MZRCodeScannerResultsCollectionViewController* grid = nullptr;
    articlelists::ListHost* host = nullptr;
    std::unique_ptr<platform::ui::Window> window;
    QList<qsizetype> deleteRequests;
    int deleteAllPresses = 0;
};

TEST_F(ScanResultsShown, AFindGoesToTheFrontOnce)
{
    Articles list = fetch({"1001", "2001", "3001"});
    list[2]->setDeprecated(true);
    show(list);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 4); // with the delete cell

    struct Case {
        const char* name;
        std::shared_ptr<MZRShopArticle> found;
        QStringList expected;
    };
    // A fresh copy of a known article: the entry keeps its own data and mark.
    auto again = fetchOne("3001");
    again->setTitel(QStringLiteral("Neu"));
    // The rows build on one another. 4001 goes in front of three entries, 3001 then moves from
    // index 3 to the front with its mark, and finding it there once more changes nothing.
    const std::vector<Case> cases = {
        {"new article", fetchOne("4001"), {"4001", "1001", "2001", "3001!"}},
        {"known one further down", again, {"3001!", "4001", "1001", "2001"}},
        {"the front one", fetchOne("3001"), {"3001!", "4001", "1001", "2001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool finished = false;
        source->addArticleToResults(c.found, grid->collectionView(), [&] { finished = true; });
        EXPECT_FALSE(finished); // after the grid's update
        EXPECT_EQ(shownIds(), c.expected);
        EXPECT_EQ(storedIds(), c.expected);
        // One more than the entries because of the delete cell. It stays at 5 in all rows, since a
        // known article is moved and not added again.
        EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), c.expected.size() + 1);
        EXPECT_TRUE(runUntil([&] { return finished; }));
    }
    EXPECT_NE(stored().at(0)->titel(), QStringLiteral("Neu"));
    EXPECT_FALSE(lastUpdate().isValid()); // finds are no refresh
}

TEST_F(ScanResultsShown, RemovingADeprecatedEntryAfterAnEarlierDeletionRemovesThatEntry)
{
    Articles list = fetch({"1001", "2001", "3001", "4001"});
    list[1]->setDeprecated(true);
    list[3]->setDeprecated(true);
    show(list);
    source->removeArticleAtIndex(0, grid->collectionView());
    ASSERT_EQ(shownIds(), QStringList({"2001!", "3001", "4001!"}));

    // 4001 was item 3 when the list was shown and is item 2 after the removal. A button still
    // reporting 3 would point past the last entry.
    platform::ui::Button* remove = removeButtonOfItem(2);
    ASSERT_TRUE(remove);
    testsupport::tap(remove);
    EXPECT_EQ(deleteRequests, QList<qsizetype>({2}));
    EXPECT_EQ(shownIds(), QStringList({"2001!", "3001"}));
    // Looked up again, because the earlier button belonged to the entry that has just gone.
    remove = removeButtonOfItem(0);
    ASSERT_TRUE(remove);
    testsupport::tap(remove);
    EXPECT_EQ(shownIds(), QStringList({"3001"}));
    EXPECT_EQ(storedIds(), QStringList({"3001"}));
}

// A removal goes to the stored list when that changed under the shown one: storing the
// shown list brought back what a logout had emptied.
TEST_F(ScanResultsShown, ARemovalAfterTheStoredListChangedKeepsWhatIsStoredNow)
{
    const struct {
        const char* name;
        std::function<void()> change;
        QStringList left;
    } cases[] = {
        {"emptied by a logout", [] { MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataScanResults); }, {}},
        {"a find stored elsewhere",
         [this] { MZRCodeScannerComponentViewController::persistArticles(fetch({"4101", "1001", "2001", "3001"})); },
         {"4101", "1001", "3001"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        show(fetch({"1001", "2001", "3001"}));
        // The change goes past the source, which still shows the three entries.
        each.change();
        // Index 1 counts in the shown list, where it is 2001. In the second case the stored list
        // has 1001 at that index, so the removal has to go by the article: 4101, 1001 and 3001
        // stay, and the shown list takes over what is stored.
        source->removeArticleAtIndex(1, grid->collectionView());
        EXPECT_EQ(storedIds(), each.left);
        EXPECT_EQ(shownIds(), each.left);
    }
}

TEST_F(ScanResultsShown, DeletingTheLastEntryRemovesTheStoredList)
{
    show(fetch({"1001"}));
    source->removeArticleAtIndex(0, grid->collectionView());
    EXPECT_TRUE(source->articles().empty());
    // An emptied list is kept as no key at all, not as an empty array.
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRUserDefaultsScanResultsKey"));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1); // the delete cell alone
    source->removeArticleAtIndex(0, grid->collectionView()); // nothing left: nothing happens

    show(fetch({"1001", "2001"}));
    window->layoutIfNeeded();
    // The delete cell follows the entries, so with items 0 and 1 taken it is item 2.
    auto* deleteCell = grid->collectionView()->cellForItemAtIndexPath(platform::ui::IndexPath::forItem(2, 0));
    ASSERT_TRUE(deleteCell);
    testsupport::tap(deleteCell->findChild<platform::ui::Button*>());
    // The press is only reported; the list stays until removeAllArticles is called.
    EXPECT_EQ(deleteAllPresses, 1);
    source->removeAllArticles(grid->collectionView());
    EXPECT_FALSE(home.defaults().containsPersistentKey("MZRUserDefaultsScanResultsKey"));
    EXPECT_EQ(source->articleWithId(1001), nullptr);
}

} // namespace
