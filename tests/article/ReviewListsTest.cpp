/*
 * Checks the two review lists of the article page, the booksellers' tips and the customers'
 * reviews, alone on a bare screen and then inside the real page. The tests on a bare screen
 * describe reviews as small drafts, turn them into records and an article, hand that to a list and
 * read back rows, heights, headings, open texts and the calls its delegate got. The tests on the
 * page open book 1101 from the local backend and compare the lists with the constraints, frames
 * and scroll offset around them. Store names and portraits arrive later than the rows, so a test
 * has to wait for the answers before it reads them.
 */
#include "ArticlePageFixture.h"
#include "SyntheticTap.h"

#include "MZRArticleDetailBooksellerReviewTableViewController.h"
#include "MZRArticleDetailView.h"
#include "MZRArticleDetailViewController.h"
#include "MZRArticleReview.h"
#include "MZRBooksellerHooks.h"
#include "MZRExpandableLabel.h"
#include "MZRImageManager.h"
#include "MZRLocalizedFormat.h"
#include "MZRPlaceholderViewController.h"
#include "MZRReviewTableViewCell.h"
#include "MZRReviewer.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace articletest;
using platform::ui::IndexPath;
using List = MZRArticleDetailReviewTableViewController;

namespace {

// What a test wants to say about one review; the defaults give a customer's short review with no
// store, no votes and no picture. Tests set fields by designated initializers, which must follow
// the order of declaration here, so a new field belongs where the existing initializers stay in
// order.
struct ReviewDraft {
    bool bookseller = false;
    QString text = QStringLiteral("Gern gelesen.");
    qint64 storeId = 0; // 0: none
    // Zero leaves both vote counts out of the record, so positive has an effect only together with
    // a total.
    int total = 0;
    int positive = 0;
    QString picture;
};

// Builds the review through the JSON reader, so the tests get the same kind of object as from a
// record. The id feeds all that tells reviews apart: id 1 gives reviewer 501, the name "Leser 1"
// and the title "Titel 1".
std::shared_ptr<MZRArticleReview> makeReview(const ReviewDraft& draft, int id)
{
    QJsonObject reviewer{{"identNr", 500 + id}, {"name", QStringLiteral("Leser %1").arg(id)}, {"buchHaendler", draft.bookseller}};
    // Store, picture and votes are left out when unset rather than sent as 0 or an empty string,
    // so a draft can stand for a record that lacks the key.
    if (draft.storeId)
        reviewer.insert("filialId", draft.storeId);
    if (!draft.picture.isEmpty())
        reviewer.insert("profilBildUrl", draft.picture);
    QJsonObject record{{"identNr", id}, {"titel", QStringLiteral("Titel %1").arg(id)}, {"text", draft.text},
                       {"bewertung", 40}, {"bewerterProfil", reviewer}};
    if (draft.total) {
        record.insert("bewertetAnzahl", draft.total);
        record.insert("bewertetPositiv", draft.positive);
    }
    return MZRArticleReview::mzr_objectWithJSONDictionary(record);
}

// Numbers the reviews from 1 in the order of the drafts, so five drafts get the ids 1 to 5. Both
// kinds of reviewer go into the one review list of the article; which of them a list shows is up
// to its key path. The id in the JSON is a placeholder that setArtikelId replaces.
std::shared_ptr<MZRShopArticle> articleWith(const std::vector<ReviewDraft>& drafts, qint64 id = 1)
{
    auto article = articleFromJSON(R"({"artikelId":1,"shop":{"identNr":1,"text":"books"}})");
    article->setArtikelId(id);
    std::vector<std::shared_ptr<MZRArticleReview>> reviews;
    int number = 1;
    for (const ReviewDraft& draft : drafts)
        reviews.push_back(makeReview(draft, number++));
    article->setReviews(reviews);
    return article;
}

// Equal drafts; the reviews made from them differ by the number that articleWith gives each. The
// round brackets matter: they choose the constructor that takes a count and a value.
std::vector<ReviewDraft> booksellers(int count, qint64 storeId = 0)
{
    return std::vector<ReviewDraft>(std::size_t(count), ReviewDraft{.bookseller = true, .storeId = storeId});
}

std::vector<ReviewDraft> customers(int count, const QString& text = QStringLiteral("Gern gelesen."))
{
    return std::vector<ReviewDraft>(std::size_t(count), ReviewDraft{.text = text});
}

// One unbroken word, so its length in UTF-16 units is exactly `units` and there are no blanks to
// fold.
QString longText(int units) { return QString(units, QLatin1Char('w')); }

// Asks the table, not the data source, so the tests see the count the table works with.
qsizetype rows(List* list) { return list->tableView()->numberOfRowsInSection(0); }

// What a list told its delegate. A toggle is kept as the tapped row, then the row that was open
// before; the second is a default IndexPath if none was open.
struct Told {
    int willLoadMore = 0;
    int didLoadMore = 0;
    QList<std::pair<IndexPath, IndexPath>> toggles;
};

// Takes the page's place as the delegate of a list on its own: it counts the calls around loading
// more and answers a toggle as well as noting it.
class RecordingDelegate : public MZRArticleDetailReviewTableViewControllerDelegate {
public:
    void willLoadMoreReviewsInArticleDetailReviewTableViewController(List&) override { ++told.willLoadMore; }
    void didLoadMoreReviewsInArticleDetailReviewTableViewController(List&) override { ++told.didLoadMore; }
    void articleDetailReviewTableViewController(List& list, const IndexPath& indexPath, const IndexPath& oldIndexPath) override
    {
        told.toggles.append({indexPath, oldIndexPath});
        // Brings the cells up to date after a text was opened or closed; the tests read the open
        // state from the cells right afterwards.
        list.updateTableViewCells();
    }
    Told told;
};

// One list on its own, 375 points wide, as the page embeds it.
class ReviewLists : public ArticlePageTest {
protected:
    // Sets up a list before its view joins the screen: booksellers start with one row, customers
    // with two, and both grow by up to three. The frame is 3000 points tall to give the few rows
    // of a test room. All lists made in a test report to the same delegate.
    List* makeList(bool forBooksellers)
    {
        List* list = forBooksellers ? new MZRArticleDetailBooksellerReviewTableViewController : new List;
        list->setReviewsKeyPath(forBooksellers ? List::kBooksellerReviewsKeyPath : List::kCustomerReviewsKeyPath);
        list->setInitialNumberOfReviews(forBooksellers ? 1 : 2);
        list->setNumberOfReviewsToLoad(3);
        list->setDelegate(&delegate);
        root->addChildViewController(list);
        root->view()->addSubview(list->view());
        list->view()->setFrame(QRectF(0, 0, 375, 3000));
        window.layoutIfNeeded();
        return list;
    }
    // The list keeps the footer in footerView() while it is hidden and gives it up to the table
    // when it is shown. Shown therefore means nothing held back and a footer set in the table.
    static bool footerShown(List* list) { return list->footerView() == nullptr && list->tableView()->tableFooterView() != nullptr; }
    // Lays the table out first, so that a pending change has made its cells. The result is null
    // when the row has no cell or one of another class, so check it where a failure should stop
    // the test.
    MZRReviewTableViewCell* cellAt(List* list, qsizetype row)
    {
        list->tableView()->layoutIfNeeded();
        return qobject_cast<MZRReviewTableViewCell*>(list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Until no store lookup and no picture is on its way.
    void answered() { settle(); waitFor([] { return MZRImageManager::sharedInstance().loadsInFlight() == 0; }); }

    // Its counts add up over all lists and cases of a test, so a test that loops has to reset them
    // or compare with an earlier count.
    RecordingDelegate delegate;
};

// Walks each list through its steps and one step past the end. Five tips go 1, then 1 + 3 = 4,
// then 5, as only one is left; five customer reviews go 2, then 5.
TEST_F(ReviewLists, ShowTheirReviewsInStepsOfThree)
{
    struct Case {
        const char* name;
        bool forBooksellers;
        std::vector<ReviewDraft> reviews;
        std::vector<qsizetype> rowsPerStep; // before the first step, then after each
    };
    const QString tip = platform::localizedString(QStringLiteral("article_detail_bookseller_tip"));
    const QString tips = platform::localizedString(QStringLiteral("article_detail_bookseller_tips"));
    // Five tips and two customer reviews in one article: the first two cases use the same article
    // and must each see their own kind.
    std::vector<ReviewDraft> mixed = booksellers(5);
    // Held in a variable because insert needs begin and end of the same vector; two calls of
    // customers(2) would give iterators of two different ones.
    const auto twoCustomers = customers(2);
    mixed.insert(mixed.end(), twoCustomers.begin(), twoCustomers.end());
    const Case cases[] = {
        {"five by booksellers", true, mixed, {1, 4, 5}},
        {"two by customers", false, mixed, {2}},
        {"five by customers", false, customers(5), {2, 5}},
        {"one by a bookseller", true, booksellers(1), {1}},
        {"two by booksellers", true, booksellers(2), {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List* list = makeList(c.forBooksellers);
        QList<double> heights;
        // Connected before setupWithArticle so that the first height is caught too. The lambda
        // refers to the local `heights`, which is declared after the list but outlives it, because
        // the list is deleted at the end of the pass.
        QObject::connect(list, &List::contentHeightChanged, list, [&heights](double height) { heights.append(height); });
        list->setupWithArticle(articleWith(c.reviews));
        for (std::size_t step = 0; step < c.rowsPerStep.size(); ++step) {
            const bool last = step + 1 == c.rowsPerStep.size();
            EXPECT_EQ(rows(list), c.rowsPerStep[step]) << "step " << step;
            EXPECT_EQ(list->dataSource().canLoadMore(), !last) << "step " << step;
            EXPECT_EQ(footerShown(list), !last) << "step " << step;
            // If no height has been told yet, the index is -1 and value() gives the fallback -1,
            // which cannot pass for a real height.
            EXPECT_EQ(list->contentHeight(), heights.value(heights.size() - 1, -1)) << "the last height told is the content's";
            // Not each list has a heading. Where there is one, it is singular for the first step
            // and plural after it, even if the first step shows one tip out of five.
            if (list->headerLabel()) {
                EXPECT_EQ(list->headerLabel()->text(), step == 0 ? tip : tips) << "step " << step;
            }
            const qsizetype told = heights.size();
            // Also called in the last step, when nothing is left to load; the checks after the
            // loop rely on that extra call.
            list->loadMore();
            if (!last) {
                EXPECT_GT(heights.size(), told) << "a grown list tells its new height";
            }
        }
        // Past the end nothing changes, not even the heading.
        EXPECT_EQ(rows(list), c.rowsPerStep.back());
        // A single tip never grows, so its heading stays singular even after the extra call.
        if (list->headerLabel()) {
            EXPECT_EQ(list->headerLabel()->text(), c.rowsPerStep.size() > 1 ? tips : tip);
        }
        EXPECT_EQ(delegate.told.willLoadMore, delegate.told.didLoadMore);
        // Three entries in rowsPerStep mean three calls of loadMore but two that showed more: five
        // tips tell the delegate twice, a single tip not at all.
        EXPECT_EQ(delegate.told.didLoadMore, int(c.rowsPerStep.size()) - 1) << "only steps that show more are told";
        // The next case starts with fresh counts and without this list on the screen.
        delegate.told = {};
        delete list;
    }
}

// Covers a list that is empty from the start, one that loses its reviews and gets them back, and
// the data source's own reset.
TEST_F(ReviewLists, WithoutReviewsHideHeadingAndButtonAndResetToTheirFirstRows)
{
    List* booksellerList = makeList(true);
    List* customerList = makeList(false);
    // Reviews by booksellers only: the customers' list is empty.
    const auto article = articleWith(booksellers(5));
    booksellerList->setupWithArticle(article);
    customerList->setupWithArticle(article);
    EXPECT_EQ(rows(customerList), 0);
    EXPECT_FALSE(customerList->dataSource().canLoadMore());
    EXPECT_FALSE(footerShown(customerList));
    EXPECT_NE(customerList->footerView(), nullptr) << "the button is kept for a list that gets reviews";
    EXPECT_EQ(customerList->contentHeight(), 0.0);

    // The heading is handed over like the footer: headerView() is null while the table shows it
    // and holds it while it is hidden.
    EXPECT_EQ(booksellerList->headerView(), nullptr) << "a list with reviews shows its heading";
    booksellerList->setupWithArticle(articleWith({}));
    EXPECT_NE(booksellerList->headerView(), nullptr) << "an empty list keeps its heading hidden";
    EXPECT_NE(booksellerList->tableView()->tableHeaderView(), booksellerList->headerView());
    EXPECT_EQ(booksellerList->contentHeight(), 0.0);
    booksellerList->setupWithArticle(article);
    // The shown heading is recognised by its label, whose superview must be the table's header
    // view, so some other view in its place would fail here.
    EXPECT_EQ(booksellerList->tableView()->tableHeaderView(), booksellerList->headerLabel()->superview())
        << "the real heading comes back";

    booksellerList->loadMore();
    // After loadMore four rows were allowed; the reset drops the reviews and goes back to the
    // first step of one row.
    booksellerList->dataSource().resetData();
    EXPECT_TRUE(booksellerList->dataSource().displayData().isEmpty());
    EXPECT_EQ(booksellerList->dataSource().currentNumberOfRows(), 1u);
    // Five reviews set right after the reset still show as one row, so the number of rows follows
    // the current step and not the amount of data. The list holds the same review five times,
    // which is enough for counting.
    booksellerList->dataSource().setDisplayData(QVariantList(5, QVariant::fromValue(makeReview(ReviewDraft{.bookseller = true}, 1))));
    EXPECT_EQ(booksellerList->dataSource().numberOfRowsInSection(*booksellerList->tableView(), 0), 1);
}

// Another format or a sent review refills the list without the page being reused: an
// article without reviews must not leave the last article's reviews, steps or open text.
TEST_F(ReviewLists, AnotherArticleStartsTheListOver)
{
    // Leaves all three kinds of state behind before the article changes: five reviews, four rows
    // instead of one, and an open text.
    List* list = makeList(true);
    list->setupWithArticle(articleWith(booksellers(5), 1)); // ids 1..5
    list->loadMore();
    // The third review, which is among the four rows shown after loadMore.
    list->dataSource().setExpandedReview(list->dataSource().reviewAt(2));

    list->setupWithArticle(articleWith({}, 2));
    EXPECT_EQ(rows(list), 0);
    EXPECT_TRUE(list->dataSource().displayData().isEmpty());
    EXPECT_EQ(list->dataSource().currentNumberOfRows(), 1u);
    EXPECT_EQ(list->dataSource().expandedReview(), nullptr);
    EXPECT_FALSE(footerShown(list));
    EXPECT_EQ(list->contentHeight(), 0.0);

    list->setupWithArticle(articleWith(booksellers(5), 3));
    EXPECT_EQ(rows(list), 1) << "the next article starts with the first step";
    ASSERT_TRUE(list->headerLabel());
    EXPECT_EQ(list->headerLabel()->text(), platform::localizedString("article_detail_bookseller_tip")) << "and its heading";
    // No article at all counts as an article without reviews.
    list->setupWithArticle(nullptr);
    EXPECT_EQ(rows(list), 0);
}

// Opens row 0, then row 3, then closes row 3 again, and follows the delegate's calls, the data
// source and the cells through it.
TEST_F(ReviewLists, OneTextOpenAtATime)
{
    List* list = makeList(false);
    // 400 units are well over the length at which a text is cut, so each row can be opened;
    // loadMore is needed because row 3 is not among the first two.
    list->setupWithArticle(articleWith(customers(5, longText(400))));
    list->loadMore();
    // Looks the cell up anew for each tap, since the refresh after a toggle may have changed which
    // cell stands for the row. A failed ASSERT leaves just this lambda; the test itself goes on.
    const auto tapText = [&](qsizetype row) {
        MZRReviewTableViewCell* cell = cellAt(list, row);
        ASSERT_NE(cell, nullptr);
        testsupport::tap(cell->reviewTextLabel());
    };
    tapText(0);
    tapText(3);
    ASSERT_EQ(delegate.told.toggles.size(), 2);
    // Each pair is the tapped row and the row open before: nothing at first, then row 0, which has
    // to close when row 3 opens.
    EXPECT_EQ(delegate.told.toggles[0], std::make_pair(IndexPath::forRow(0, 0), IndexPath()));
    EXPECT_EQ(delegate.told.toggles[1], std::make_pair(IndexPath::forRow(3, 0), IndexPath::forRow(0, 0)));
    EXPECT_EQ(list->dataSource().expandedReview(), list->dataSource().reviewAt(3));
    EXPECT_FALSE(cellAt(list, 0)->reviewTextLabel()->isExpanded()) << "the first one closed";
    EXPECT_TRUE(cellAt(list, 3)->reviewTextLabel()->isExpanded());
    EXPECT_GT(list->tableView()->rectForRowAtIndexPath(IndexPath::forRow(3, 0)).height(),
              list->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height())
        << "the open row is measured open";

    tapText(3);
    // Closing names the same row twice, which is how a delegate can tell it from opening another
    // one.
    EXPECT_EQ(delegate.told.toggles.last(), std::make_pair(IndexPath::forRow(3, 0), IndexPath::forRow(3, 0)));
    EXPECT_EQ(list->dataSource().expandedReview(), nullptr);
    EXPECT_FALSE(cellAt(list, 3)->reviewTextLabel()->isExpanded());
}

// Two of the five reviews are shown, so three rounds of layout and refresh may cost two
// measurements in all. Narrowing the list to 320 points adds one for each of the two rows, which
// makes four.
TEST_F(ReviewLists, RowsAreMeasuredOncePerWidthAndState)
{
    List* list = makeList(false);
    list->setupWithArticle(articleWith(customers(5, longText(400))));
    for (int pass = 0; pass < 3; ++pass) {
        list->tableView()->setNeedsLayout();
        window.layoutIfNeeded();
        list->updateTableViewCells();
    }
    EXPECT_EQ(list->rowMeasurementCount(), 2);
    list->view()->setFrame(QRectF(0, 0, 320, 3000));
    window.layoutIfNeeded();
    list->contentHeight();
    EXPECT_EQ(list->rowMeasurementCount(), 4) << "a new width measures again";
}

// A pager page swiped in laid its rows out when it loaded ahead; making them again at its
// appearance cost a fifth of the swipe.
TEST_F(ReviewLists, AppearingRemakesTheRowsOnlyWhenTheirReviewsChanged)
{
    // Passes each question on to the list's own data source and counts the cells made. It holds a
    // reference, so the list must stay alive as long as this is used.
    struct CountingRows : platform::ui::TableViewDataSource {
        explicit CountingRows(MZRReviewTableDataSource& source) : source(source) {}
        qsizetype numberOfSectionsInTableView(platform::ui::TableView& table) override
        {
            return source.numberOfSectionsInTableView(table);
        }
        qsizetype numberOfRowsInSection(platform::ui::TableView& table, qsizetype section) override
        {
            return source.numberOfRowsInSection(table, section);
        }
        platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& table, const IndexPath& indexPath) override
        {
            ++made;
            return source.cellForRowAtIndexPath(table, indexPath);
        }
        MZRReviewTableDataSource& source;
        int made = 0;
    };
    List* list = makeList(false);
    list->setupWithArticle(articleWith(customers(5)));
    CountingRows counting(list->dataSource());
    list->tableView()->setDataSource(&counting);
    // Lets the list disappear and settle before the count is set to zero, so that `made` holds
    // just the cells made by the new appearance.
    const auto appearAgain = [&] {
        list->beginAppearanceTransition(false, false);
        list->endAppearanceTransition();
        list->tableView()->layoutIfNeeded();
        counting.made = 0;
        list->beginAppearanceTransition(true, false);
        list->endAppearanceTransition();
        list->tableView()->layoutIfNeeded();
    };

    // Nothing changed since the rows were laid out, so no cell may be made again.
    appearAgain();
    EXPECT_EQ(counting.made, 0);
    EXPECT_EQ(rows(list), 2);

    // The cases run in order on one list and build on each other: the third keeps the five rows
    // that the second loaded.
    struct Case {
        const char* name;
        std::function<void()> change;
        qsizetype rows;
    };
    const Case cases[] = {
        {"other reviews", [&] { list->dataSource().setDisplayData({QVariant::fromValue(makeReview({}, 9))}); }, 1},
        {"a step more", [&] {
             // The five new reviews are brought into the table first, which leaves the step from
             // two rows to five as the change that the appearance has to notice. The step goes to
             // the data source directly, not through the list's own loadMore.
             list->dataSource().setDisplayData(
                 QVariantList(5, QVariant::fromValue(makeReview({}, 8))));
             list->updateTableViewCells();
             list->dataSource().loadMore();
         }, 5},
        {"a text opened", [&] { list->dataSource().setExpandedReview(list->dataSource().reviewAt(0)); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        appearAgain();
        EXPECT_GT(counting.made, 0);
        EXPECT_EQ(rows(list), c.rows);
    }
    list->tableView()->setDataSource(&list->dataSource());
}

// The limit is counted in UTF-16 units after blanks are folded: 229 letters and the smiley make
// 229 + 2 = 231 and are cut, while 115 letters, four blanks and 114 letters fold to 115 + 1 + 114
// = 230 and stay whole.
TEST_F(ReviewLists, LongTextsAreCutAfter230Units)
{
    struct Case {
        const char* name;
        QString text;
        bool cut;
    };
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const Case cases[] = {
        {"230 units", longText(230), false},
        {"231 units", longText(231), true},
        {"229 units and a character of two", longText(229) + smiley, true},
        {"blanks folded to 230", longText(115) + QStringLiteral(" \n\t ") + longText(114), false},
    };
    List* list = makeList(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setupWithArticle(articleWith({ReviewDraft{.text = c.text}}));
        MZRReviewTableViewCell* cell = cellAt(list, 0);
        ASSERT_NE(cell, nullptr);
        MZRExpandableLabel* label = cell->reviewTextLabel();
        EXPECT_EQ(label->isExpandable(), c.cut);
        if (c.cut) {
            // A cut text keeps the first 180 units, not 230, and then the ellipsis. In both cut
            // cases these 180 are plain letters, so no character is split here.
            EXPECT_TRUE(label->truncatedText().startsWith(cell->review()->previewText().left(180) + QStringLiteral("…")))
                << label->truncatedText().toStdString();
        } else {
            EXPECT_EQ(label->truncatedText(), cell->review()->previewText());
        }
        // The delegate's list grows over the cases, so the count before the tap is what the one
        // after it is compared with.
        const int toggles = int(delegate.told.toggles.size());
        testsupport::tap(label);
        EXPECT_EQ(delegate.told.toggles.size(), toggles + (c.cut ? 1 : 0)) << "a whole text ignores taps";
        EXPECT_EQ(label->isExpanded(), c.cut);
    }
}

// A customer's review has the votes on its second line, here 3 helpful ones out of 4; a
// bookseller's review has the name of the store instead.
TEST_F(ReviewLists, SecondLineShowsHelpfulnessOrTheStore)
{
    List* list = makeList(false);
    list->setupWithArticle(articleWith({ReviewDraft{.total = 4, .positive = 3}, ReviewDraft{}}));
    EXPECT_EQ(cellAt(list, 0)->reviewerInfoLabel2()->text(),
              mzr_localizedStringWithFormat(QStringLiteral("article_detail_review_rating"), QStringLiteral("3"), QStringLiteral("4")));
    // Both sides of the comparison above come from the same format, so this is what shows that the
    // number really gets into the text.
    EXPECT_TRUE(cellAt(list, 0)->reviewerInfoLabel2()->text().contains(QLatin1String("3")));
    EXPECT_TRUE(cellAt(list, 1)->reviewerInfoLabel2()->text().isEmpty()) << "no ratings, no line";
    EXPECT_TRUE(cellAt(list, 1)->avatarImageViewContainer()->isHidden()) << "customers have no portrait";

    List* booksellerList = makeList(true);
    booksellerList->setupWithArticle(articleWith({ReviewDraft{.bookseller = true, .storeId = 4711}}));
    // The store's name is looked up after the row is made; without the wait the line could still
    // be empty.
    answered();
    MZRReviewTableViewCell* cell = cellAt(booksellerList, 0);
    EXPECT_FALSE(cell->reviewerInfoLabel2()->text().isEmpty());
    // The cache is keyed by the store's number as a string.
    EXPECT_EQ(booksellerList->dataSource().storeNameCache().value(QStringLiteral("4711")), cell->reviewerInfoLabel2()->text());
    EXPECT_FALSE(cell->avatarImageViewContainer()->isHidden());
}

// The row of a bookseller's review is measured with one line for the store's name, which
// comes late: a long name is cut on that line and moves nothing below it.
TEST_F(ReviewLists, ALongStoreNameStaysOnTheBooksellersLine)
{
    List* list = makeList(true);
    list->setupWithArticle(articleWith({ReviewDraft{.bookseller = true, .storeId = 4711}}));
    answered();
    MZRReviewTableViewCell* cell = cellAt(list, 0);
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    // Taken once the real name is in place, so the frames to compare with belong to a filled line.
    const QRectF nameLine = cell->reviewerInfoLabel2()->frame();
    const QRectF text = cell->reviewTextLabel()->frame();

    // Sets the long name on the label itself and forces a new layout, as the backend's store has a
    // name of its own.
    cell->reviewerInfoLabel2()->setText(QStringLiteral("Mönchengladbach, Hindenburgstraße 121-135, im Einkaufszentrum am Markt"));
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->reviewerInfoLabel2()->frame(), nameLine);
    EXPECT_EQ(cell->reviewTextLabel()->frame(), text);
}

// One tip is shown first, so store 4711 is asked once before the requests are cleared. loadMore
// then shows four rows: the second one of 4711 is served from the cache, the two of 999 ask once
// each.
TEST_F(ReviewLists, StoreNamesAreAskedOncePerStoreButANamelessStoreAgain)
{
    List* list = makeList(true);
    // Two of store 4711, then two of the closed store 999, which answers without a store.
    list->setupWithArticle(articleWith({ReviewDraft{.bookseller = true, .storeId = 4711}, ReviewDraft{.bookseller = true, .storeId = 4711},
                                        ReviewDraft{.bookseller = true, .storeId = 999}, ReviewDraft{.bookseller = true, .storeId = 999}}));
    answered();
    const QString name = cellAt(list, 0)->reviewerInfoLabel2()->text();
    ASSERT_FALSE(name.isEmpty());
    backend.clearRequests();
    list->loadMore();
    answered();
    EXPECT_EQ(cellAt(list, 1)->reviewerInfoLabel2()->text(), name) << "from the cache";
    EXPECT_TRUE(requestsTo("/rest/stores/info/4711").empty());
    EXPECT_EQ(requestsTo("/rest/stores/info/999").size(), 2u) << "each display of the nameless store asks";
    EXPECT_TRUE(cellAt(list, 2)->reviewerInfoLabel2()->text().isEmpty());
    // The nameless store does get an entry, but a null one. An entry alone therefore does not mean
    // that the name is known; a null value is asked for again.
    EXPECT_TRUE(list->dataSource().storeNameCache().contains(QStringLiteral("999")));
    EXPECT_TRUE(list->dataSource().storeNameCache().value(QStringLiteral("999")).isNull());

    list->updateTableViewCells();
    answered();
    EXPECT_TRUE(requestsTo("/rest/stores/info/4711").empty());
    // The requests were not cleared in between: two from loadMore and two from this refresh make
    // four.
    EXPECT_EQ(requestsTo("/rest/stores/info/999").size(), 4u);
}

// The answers arrive after the cell was reused for another review: neither the store's
// name nor the bookseller's picture may land in it, and the name is still kept.
TEST_F(ReviewLists, LateAnswersStayOutOfAReusedCell)
{
    List* list = makeList(true);
    list->setupWithArticle(articleWith({ReviewDraft{.bookseller = true, .storeId = 4711, .picture = QStringLiteral("late-one.png")}}));
    MZRReviewTableViewCell* cell = cellAt(list, 0);
    ASSERT_NE(cell, nullptr);
    // Both answers must still be outstanding at this point. If either had arrived already, the
    // checks below would pass without testing a late answer.
    ASSERT_EQ(MZRImageManager::sharedInstance().loadsInFlight(), 1) << "the picture is on its way";
    ASSERT_TRUE(list->dataSource().storeNameCache().isEmpty()) << "the store's name is on its way";

    // Reused before the answers came, for a customer's review.
    cell->prepareForReuse();
    // Fills the cell by hand, as the table would on reuse. A customer's review without votes has
    // an empty second line, so any text found there later must be the late store name.
    cell->prepareWithObject(QVariant::fromValue(makeReview(ReviewDraft{}, 9)));
    answered();

    EXPECT_FALSE(list->dataSource().storeNameCache().value(QStringLiteral("4711")).isEmpty()) << "the name is kept anyway";
    EXPECT_TRUE(cell->reviewerInfoLabel2()->text().isEmpty()) << cell->reviewerInfoLabel2()->text().toStdString();
    const platform::ui::Image shown = cell->avatarImageView()->booksellerIcon()->image();
    EXPECT_EQ(shown.size(), platform::ui::Image::imageNamed(QStringLiteral("booksellerDefaultIcon")).size())
        << "the default portrait, not the late one";
}

// Loads a bookseller's portrait into the row and then taps it, which must push exactly one screen
// for that bookseller.
TEST_F(ReviewLists, PortraitAndAvatarTap)
{
    List* list = makeList(true);
    list->setupWithArticle(articleWith({ReviewDraft{.bookseller = true, .picture = QStringLiteral("marta-berger.png")}}));
    MZRReviewTableViewCell* cell = cellAt(list, 0);
    answered();
    EXPECT_EQ(requestsTo("/images/booksellers/marta-berger.png").size(), 1u);
    // Pictures are told apart by size alone, so the portrait served by the backend must not have
    // the size of the default icon.
    EXPECT_NE(cell->avatarImageView()->booksellerIcon()->image().size(),
              platform::ui::Image::imageNamed(QStringLiteral("booksellerDefaultIcon")).size());

    const qsizetype screens = navigation->viewControllers().size();
    testsupport::tap(cell->avatarImageView()->booksellerButton());
    // An ASSERT, because the next line takes the last screen as the one just pushed.
    ASSERT_EQ(navigation->viewControllers().size(), screens + 1);
    auto* profile = qobject_cast<MZRPlaceholderViewController*>(navigation->viewControllers().last());
    ASSERT_NE(profile, nullptr) << "the stand-in until the bookseller pages come";
    EXPECT_EQ(profile->className(), QStringLiteral("MZRBooksellerProfileViewController"));
    // The name that makeReview gives to review 1, so the tapped reviewer is the one handed on.
    EXPECT_EQ(profile->title(), QStringLiteral("Leser 1"));
}

// The page with book 1101 of the local backend: five tips of booksellers and five
// customer reviews.
class ReviewListsOnThePage : public ArticlePageTest {
protected:
    // Returns null if the page is of another class, so callers check the result. ASSERT cannot be
    // used here because it needs a function that returns nothing. The layout at the end turns the
    // constraints set while loading into frames.
    MZRArticleDetailViewController* openBook()
    {
        auto* page = qobject_cast<MZRArticleDetailViewController*>(open(1101));
        EXPECT_TRUE(loaded(page));
        window.layoutIfNeeded();
        return page;
    }
};

// The lists do not size themselves on the page: their content height goes into a constraint of the
// container, and the frame follows at the next layout. The test checks this with reviews and again
// after the page was emptied.
TEST_F(ReviewListsOnThePage, ContainersTakeTheListsHeights)
{
    MZRArticleDetailViewController* page = openBook();
    ASSERT_NE(page, nullptr);
    List* booksellerList = page->booksellerReviewTableViewController();
    List* customerList = page->customerReviewTableViewController();
    ASSERT_TRUE(booksellerList && customerList);
    EXPECT_EQ(rows(booksellerList), 1);
    EXPECT_EQ(rows(customerList), 2);
    EXPECT_GT(booksellerList->contentHeight(), 0.0);
    EXPECT_EQ(page->booksellerReviewsHeightConstraint()->constant(), booksellerList->contentHeight());
    EXPECT_EQ(page->customerReviewsHeightConstraint()->constant(), customerList->contentHeight());
    EXPECT_EQ(page->booksellerReviewsView()->frame().height(), booksellerList->contentHeight());
    EXPECT_FALSE(page->customerReviewsSeparatorView()->isHidden()) << "more tips can come above the customers";

    // The page goes to another article of its pager: the lists empty until its record.
    page->prepareForReuse();
    EXPECT_EQ(rows(booksellerList), 0);
    // Back to the first step as well, so the next article does not start with the rows the last
    // one had loaded.
    EXPECT_EQ(booksellerList->dataSource().currentNumberOfRows(), 1u);
    EXPECT_EQ(page->booksellerReviewsHeightConstraint()->constant(), 0.0);
    EXPECT_EQ(page->customerReviewsHeightConstraint()->constant(), 0.0);
}

// Taps the button until all five tips are shown, first 1 + 3 = 4 rows, then 5. The container grows
// while the scroll offset must stay at 400.
TEST_F(ReviewListsOnThePage, LoadingMoreKeepsThePageWhereItIs)
{
    MZRArticleDetailViewController* page = openBook();
    ASSERT_NE(page, nullptr);
    List* list = page->booksellerReviewTableViewController();
    auto* scrollView = page->contentView()->contentScrollView();
    const double before = page->booksellerReviewsView()->frame().height();
    const QPointF offset(0, 400);
    scrollView->setContentOffset(offset);
    testsupport::tap(list->loadMoreButton());
    settle();
    window.layoutIfNeeded();
    EXPECT_EQ(rows(list), 4);
    EXPECT_GT(page->booksellerReviewsView()->frame().height(), before);
    EXPECT_EQ(page->booksellerReviewsView()->frame().height(), list->contentHeight());
    EXPECT_EQ(scrollView->contentOffset(), offset);
    // The page's own note of the offset has to agree with the scroll view, not just the visible
    // position.
    EXPECT_EQ(page->originalOffset(), offset);

    testsupport::tap(list->loadMoreButton());
    settle();
    EXPECT_EQ(rows(list), 5);
    EXPECT_TRUE(page->customerReviewsSeparatorView()->isHidden()) << "all tips shown: no separator";
}

// Opening a text scrolls the page so that the review begins at the upper edge, or as near to it as
// the page can scroll.
TEST_F(ReviewListsOnThePage, AnOpenedReviewStartsAtTheTop)
{
    MZRArticleDetailViewController* page = openBook();
    ASSERT_NE(page, nullptr);
    List* list = page->customerReviewTableViewController();
    auto* scrollView = page->contentView()->contentScrollView();
    // Starts at the very top, so an offset above zero at the end proves that the page scrolled.
    scrollView->setContentOffset(QPointF(0, 0));
    auto* cell = qobject_cast<MZRReviewTableViewCell*>(list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->reviewTextLabel()->isExpandable());
    const double closed = list->contentHeight();
    testsupport::tap(cell->reviewTextLabel());
    window.layoutIfNeeded();
    EXPECT_GT(list->contentHeight(), closed);
    EXPECT_EQ(page->customerReviewsView()->frame().height(), list->contentHeight());
    const QRectF row = list->tableView()->rectForRowAtIndexPath(IndexPath::forRow(1, 0));
    // The row's rectangle is in the table's coordinates and the offset in the scroll view's, so
    // the corner is converted before the two are compared.
    const double top = list->tableView()->convertPointToView(row.topLeft(), scrollView).y();
    // Near the end of the page the offset stops at its maximum: with the row at 1200 and a maximum
    // of 900, 900 is expected, and the review then starts 300 points below the edge.
    EXPECT_NEAR(scrollView->contentOffset().y(), std::min(top, scrollView->maximumContentOffset().y()), 0.5);
    EXPECT_GT(scrollView->contentOffset().y(), 0.0);
    EXPECT_LE(top - scrollView->contentOffset().y(), scrollView->bounds().height()) << "the review is in view";
}

// The actions for a look at the lists, as --article-action sends them.
TEST_F(ReviewListsOnThePage, ActionsShowTheListsAStepOnAndAnOpenReview)
{
    // One action takes both lists a step on, from 1 to 4 and from 2 to 5 rows, and scrolls to the
    // tips; the other opens the first customer review.
    MZRArticleDetailViewController* page = openBook();
    ASSERT_NE(page, nullptr);
    auto* scrollView = page->contentView()->contentScrollView();
    ASSERT_TRUE(page->performAction(QStringLiteral("loadMoreReviews")));
    settle();
    EXPECT_EQ(rows(page->booksellerReviewTableViewController()), 4);
    EXPECT_EQ(rows(page->customerReviewTableViewController()), 5);
    const double top = page->booksellerReviewsView()->convertPointToView(QPointF(), scrollView).y();
    EXPECT_NEAR(scrollView->contentOffset().y(), std::min(top, scrollView->maximumContentOffset().y()), 0.5);

    ASSERT_TRUE(page->performAction(QStringLiteral("openReview")));
    List* customerList = page->customerReviewTableViewController();
    EXPECT_EQ(customerList->dataSource().expandedReview(), customerList->dataSource().reviewAt(0));
}

} // namespace
