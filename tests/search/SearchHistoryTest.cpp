/*
 * Checks the search history at two levels: as a list kept in step with a file, and as table rows
 * whose selection is reported to a delegate. The first tests drive a provider directly on a path
 * in a temporary home, then compare its list with the file and with a second provider that reads
 * that file. The later ones build view controllers on top of the search fixture, where the history
 * comes from a shared provider that has to be set before the controllers are made. Delegate calls
 * are logged as strings, so one comparison covers both their content and their order.
 */
#include "SearchFixture.h"

#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRSearchHistoryTableViewController.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/PropertyList.h"
#include "ui/TableView.h"

#include <QFile>

namespace {

class SearchHistory : public ::testing::Test {
protected:
    QString path() const { return home.path() + QStringLiteral("/cache/searchTermHistory.cache"); }
    QStringList file() const { return platform::PropertyList::readFile(path()).toStringList(); }
    // Builds a new object on each call, so two providers share nothing but the file. A second call
    // therefore shows what was really stored, not what the first one holds in memory.
    std::shared_ptr<MZRSearchHistoryDataProvider> provider() const
    {
        return std::make_shared<MZRSearchHistoryDataProvider>(path());
    }
    void add(MZRSearchHistoryDataProvider& history, const QStringList& terms)
    {
        for (const QString& term : terms)
            history.addSearchTermToHistory(term);
    }

    testsupport::TemporaryHome home;
};

} // namespace

TEST_F(SearchHistory, TermsGoOnTopOnceAndTheOldestLeavesPastTen)
{
    struct Case {
        const char* name;
        QStringList before; // added in this order
        QString added;
        QStringList after; // newest first
    };
    // Lists read newest first, so the expected order reverses the adding order. In the "Sommer"
    // case the stack before the last add is b, c, d, Sommer; "SOMMER" matches index 3 regardless
    // of case, and the stored spelling moves to the top.
    const Case cases[] = {
        {"a then b", {"a"}, "b", {"b", "a"}},
        {"stored in other case at index 3 moves up as stored",
         {"Sommer", "d", "c", "b"},
         "SOMMER",
         {"Sommer", "b", "c", "d"}},
        {"an eleventh term evicts the oldest",
         {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"},
         "t11",
         {"t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"}},
        {"an empty term changes nothing", {"a", "b"}, "", {"b", "a"}},
        // What XML cannot carry is kept as U+FFFD, in memory as in the file.
        {"a scanned code's group separator", {"a"}, "0104012345\x1d" "10AB", {"0104012345\uFFFD10AB", "a"}},
        {"a carriage return", {}, "a\rb", {"a\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start without a file, or terms from the case before would show up in its
        // list.
        QFile::remove(path());
        auto history = provider();
        add(*history, c.before);
        // The flag is read right after the call, so the completion has to run before
        // addSearchTermToHistory returns.
        bool completed = false;
        history->addSearchTermToHistory(c.added, [&completed](const platform::Error& error) {
            EXPECT_FALSE(error);
            completed = true;
        });
        EXPECT_TRUE(completed);
        EXPECT_EQ(history->searchTermStack(), c.after);
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(provider()->searchTermStack(), c.after) << "a new launch reads the same list";
    }
}

TEST_F(SearchHistory, AMissingOrDamagedFileGivesAnEmptyHistoryWithTheBarcodeRowAndADamagedOneIsSetAside)
{
    // A null array stands for no file at all, while the empty one makes a file of zero bytes. The
    // third is cut-off XML, and the last is a well-formed property list whose root is a dictionary
    // instead of a list.
    const QByteArray contents[] = {QByteArray(), QByteArray(""), QByteArray("<plist><dict><key>a</key></dict"),
                                   platform::PropertyList::write(QVariantMap{{"a", "b"}})};
    const QString aside = path() + QStringLiteral(".damaged");
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.constData());
        QFile::remove(path());
        // A copy set aside in the previous round would otherwise be mistaken for this round's.
        QFile::remove(aside);
        if (!content.isNull()) {
            // QFile::open creates a file but not its missing parent directories.
            QDir().mkpath(home.path() + QStringLiteral("/cache"));
            QFile damaged(path());
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(content);
        }
        auto history = provider();
        EXPECT_TRUE(history->searchTermStack().isEmpty());
        const QVariantList rows = history->searchTermHistoryDataSource().displayData();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toList(), QVariantList{platform::localizedString("search_codescanner_button_title")});
        EXPECT_TRUE(rows[1].toList().isEmpty());
        QFile setAside(aside);
        if (content.isNull()) {
            EXPECT_FALSE(setAside.exists());
        } else {
            // The damaged file has to be moved away, not copied, with its bytes unchanged.
            EXPECT_FALSE(QFile::exists(path()));
            ASSERT_TRUE(setAside.open(QIODevice::ReadOnly)) << "the damaged file is kept beside";
            EXPECT_EQ(setAside.readAll(), content);
        }
        history->addSearchTermToHistory(QStringLiteral("neu"));
        EXPECT_EQ(file(), QStringList{"neu"}) << "the next add writes a new file";
    }
}

TEST_F(SearchHistory, TheFileIsReadableByItsOwnerOnly)
{
    provider()->addSearchTermToHistory(QStringLiteral("geheim"));
    // Owner bits are masked out: mode 0600 leaves no flags and passes, while 0640 leaves ReadGroup
    // and fails.
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

namespace {

// Acts as the delegate itself, so a test can pass `this` to the controller and read the calls back
// from `events`.
class SearchHistoryScreen : public searchtest::SearchTest, public MZRSearchHistoryTableViewControllerDelegate {
protected:
    void searchHistoryTableViewControllerDidSelectBarcodeScannerButton(MZRSearchHistoryTableViewController&) override
    {
        events << "barcode";
    }
    void searchHistoryTableViewControllerDidSelectTableEntry(MZRSearchHistoryTableViewController&, const QString& term) override
    {
        events << "term " + term;
    }
    void searchHistoryTableViewControllerWantsKeyboardDismissed(MZRSearchHistoryTableViewController&) override
    {
        events << "dismiss";
    }

    QStringList events;
};

} // namespace

// Two search screens (the root and a pushed subcategory screen) each add a term: the
// file keeps both, as both screens share one list.
TEST_F(SearchHistoryScreen, TwoScreensAddingTermsKeepEachOthersTerms)
{
    MZRSearchHistoryDataProvider(historyFilePath()).addSearchTermToHistory(QStringLiteral("alt"));
    // SetUp installed its provider before "alt" was written, so a new one replaces it to start
    // from the file as it is now.
    MZRSearchHistoryDataProvider::setSharedProvider(std::make_shared<MZRSearchHistoryDataProvider>(historyFilePath()));
    auto* root = new MZRSearchHistoryTableViewController;
    auto* pushed = new MZRSearchHistoryTableViewController;
    root->view();
    pushed->view();
    root->dataProvider()->addSearchTermToHistory(QStringLiteral("eins"));
    pushed->dataProvider()->addSearchTermToHistory(QStringLiteral("zwei"));

    const QStringList expected{"zwei", "eins", "alt"};
    // Reads through a separate provider to test the file. With a list per screen, the second add
    // would write zwei, alt and lose "eins".
    EXPECT_EQ(MZRSearchHistoryDataProvider(historyFilePath()).searchTermStack(), expected);
    delete root;
    delete pushed;
}

TEST_F(SearchHistoryScreen, ChoosingRowsAndScrolling)
{
    auto* history = new MZRSearchHistoryTableViewController;
    history->setDelegate(this);
    window.setRootViewController(history);
    window.layoutIfNeeded();
    platform::ui::TableView& table = *history->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);
    // The cast gives null for another view type, hence the assertion before the title is read.
    auto* header = dynamic_cast<MZRSearchHistorySectionHeaderView*>(history->viewForHeaderInSection(table, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), platform::localizedString("search_history_note"));
    delete header;

    history->dataProvider()->addSearchTermToHistory(QStringLiteral("a"));
    history->dataProvider()->addSearchTermToHistory(QStringLiteral("b"));
    history->reloadData();
    // The stack is now b, a, so row 1 of the history section is "a". The barcode row is alone in
    // section 0.
    history->didSelectRowAtIndexPath(table, platform::ui::IndexPath::forRow(1, 1));
    history->didSelectRowAtIndexPath(table, platform::ui::IndexPath::forRow(0, 0));
    history->scrollViewDidScroll(table);
    EXPECT_EQ(events, (QStringList{"term a", "barcode", "dismiss"}));
    EXPECT_EQ(history->dataProvider()->searchTermStack(), (QStringList{"a", "b"})) << "a chosen term moves to the top";
    // Choosing "a" reorders the two terms and must not add a third row.
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
}
