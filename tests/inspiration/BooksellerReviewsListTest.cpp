// The paged review list of a bookseller profile over the local backend (reviewer 77 has
// 75 reviews, 30 a page), its header and its list cell.

#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate.h"
#include "MZRBooksellerProfileReviewsListCellView.h"
#include "MZRBooksellerProfileReviewsListCollectionViewCell.h"
#include "MZRBooksellerProfileReviewsPagingController.h"
#include "MZRBooksellerIconView.h"
#include "MZRExpandableLabel.h"
#include "MZRImageManager.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRModelEnvironment.h"
#include "MZRRatingBar.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QJsonObject>

using platform::Error;
using servicetest::queryOf;

namespace {

// Both the request log and the injected fault use this path, so they refer to the same calls.
const std::string kReviewsOf77 = "/rest/reviews/bewerter/77";

// Builds a new object on each call, even for the same id. The paging tests rely on that to tell
// the same reviewer object from an equal one. The id is inserted last, so it replaces any
// "identNr" in the extra fields.
std::shared_ptr<MZRReviewer> reviewer(qint64 id, const QJsonObject& more = {})
{
    QJsonObject record = more;
    record.insert("identNr", id);
    return MZRReviewer::mzr_objectWithJSONDictionary(record);
}

// The rating is given here in the record's own scale, not in stars: the default 40 shows as 4 in
// the rating bar.
std::shared_ptr<MZRArticleReview> review(const QString& text, int rating = 40)
{
    return MZRArticleReview::mzr_objectWithJSONDictionary(
        QJsonObject{{"titel", "Ein Titel"}, {"text", text}, {"bewertung", rating * 10 / 10}, {"angelegtAm", qint64(1714521600000)}});
}

// Returns an article that already carries one review, without a request to the backend. The review
// gets the article's id before both go to addReviews, and callers then read it back through
// reviews().front().
std::shared_ptr<MZRShopArticle> articleWithReview(qint64 id, const QString& text)
{
    auto article = MZRShopArticle::mzr_objectWithJSONDictionary(QJsonObject{{"artikelId", id}, {"titel", "Artikel"}});
    MZRBackendService::addReviews({[&] {
                                      auto r = review(text);
                                      r->setArticleId(id);
                                      return r;
                                  }()},
                                  {article});
    return article;
}

// Keeps what the data source reports, in the order of the calls, so that a test can check both how
// often and with what it was called. The reviews are held as shared pointers and can be compared
// by identity.
class RecordingDelegate : public MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate {
public:
    void booksellerProfileReviewsCollectionViewDataSourceShowFullReview(MZRBooksellerProfileReviewsCollectionViewDataSource&,
                                                                        const std::shared_ptr<MZRArticleReview>& shown) override
    {
        reviews.push_back(shown);
    }
    void booksellerProfileReviewsCollectionViewDataSourceLayoutChanged(MZRBooksellerProfileReviewsCollectionViewDataSource&,
                                                                       quint64 mode) override
    {
        modes.push_back(mode);
    }
    std::vector<std::shared_ptr<MZRArticleReview>> reviews;
    std::vector<quint64> modes;
};

// Runs the data source against the local backend with a real article provider in place. The
// provider is global state in MZRModelEnvironment, so the fixture saves it before each test and
// puts it back afterwards. Most paging tests call loadPage and then read the request log through
// pagesAsked.
class BooksellerReviewsListTest : public servicetest::ServiceTest {
protected:
    // The reviewed articles come from the local backend, as in the app.
    void SetUp() override
    {
        servicetest::ServiceTest::SetUp();
        // The setter hands back the provider it replaces. Setting null first is how the old one is
        // obtained before the backend's own provider is installed.
        m_previousMetaData = MZRModelEnvironment::setListMetaDataProvider(nullptr);
        MZRBackendService::installArticleMetaDataProvider();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the provider goes back before the base class tears
        // down its part.
        MZRModelEnvironment::setListMetaDataProvider(m_previousMetaData);
        servicetest::ServiceTest::TearDown();
    }

    // Asks for the next page and runs until it has ended.
    bool loadPage(MZRBooksellerProfileReviewsCollectionViewDataSource& source)
    {
        // True means only that the load has ended, not that it succeeded: a failed page also
        // clears isLoadingMore. Tests that care about the outcome look at the notification or the
        // display data.
        source.loadMore();
        return runUntil([&] { return !source.isLoadingMore(); });
    }
    // The pages asked for, from the `from`th request on.
    QStringList pagesAsked(std::size_t from = 0) const
    {
        // Lists the page numbers in the order of the requests, resends included. Each request
        // looked at is also checked for the page size of 30. A test that has already made requests
        // passes their number as `from` to leave them out.
        QStringList pages;
        const auto requests = requestsTo(kReviewsOf77);
        for (std::size_t index = from; index < requests.size(); ++index) {
            const auto& request = requests[index];
            const auto query = queryOf(request);
            EXPECT_EQ(query.value("seitenAnzahl"), "30");
            pages << query.value("seite");
        }
        return pages;
    }

    InstalledTheme theme;

private:
    MZRModelEnvironment::ListMetaDataProvider m_previousMetaData;
};

TEST_F(BooksellerReviewsListTest, WithoutReviewerTheFirstPageEndsAtOnceEmptyAndWithoutError)
{
    MZRBooksellerProfileReviewsCollectionViewDataSource source(nullptr);
    // Has to exist before loadMore, because without a reviewer the notification is posted inside
    // that call.
    servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
    source.loadMore();
    // Within the call: nothing is asked of the server.
    EXPECT_FALSE(source.isLoadingMore());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.last().userInfo.contains(MZRNotificationErrorKey));
    EXPECT_TRUE(source.displayData().isEmpty());
    EXPECT_FALSE(source.isMoreDataAvailable());
    // Gives queued work a chance to run, so a request sent late would still show up in the log.
    settle();
    EXPECT_TRUE(requestsTo(kReviewsOf77).empty());
}

// The 75 reviews arrive as 30, 30 and 15. The list shows articles, not reviews, so the two reviews
// that share an article make it one shorter throughout: 29, 59, 74. The total still counts reviews
// and stays at 75.
TEST_F(BooksellerReviewsListTest, PagesZeroOneAndTwoOfThirtyThenNoMore)
{
    MZRBooksellerProfileReviewsCollectionViewDataSource source(reviewer(77));
    struct Step {
        qsizetype shown;
        bool more;
    };
    // The first page's two newest reviews are of one article.
    const Step steps[] = {{29, true}, {59, true}, {74, false}};
    // One source is used for all steps, since each load has to continue where the last one ended.
    for (const Step& step : steps) {
        ASSERT_TRUE(loadPage(source));
        EXPECT_EQ(source.displayData().size(), step.shown);
        EXPECT_EQ(source.isMoreDataAvailable(), step.more);
        EXPECT_EQ(source.totalNumberOfItems(), 75u);
    }
    EXPECT_EQ(pagesAsked(), (QStringList{"0", "1", "2"}));
    const auto first = source.displayData().first().value<std::shared_ptr<MZRShopArticle>>();
    // Stops the test here if the reviews were not joined to the articles fetched for them.
    ASSERT_FALSE(first->reviews().empty()) << "each article carries its review";
}

TEST_F(BooksellerReviewsListTest, AFailedPageIsAskedForAgain)
{
    // The reviews fail, or (the page lost before) only the page's articles do.
    struct Case {
        const char* name;
        bool articlesFail;
    };
    for (const Case c : {Case{"reviews", false}, Case{"articles", true}}) {
        SCOPED_TRACE(c.name);
        // The request log goes on growing over both cases, so the requests of the earlier case are
        // counted here and skipped later.
        const std::size_t earlier = requestsTo(kReviewsOf77).size();
        MZRBooksellerProfileReviewsCollectionViewDataSource source(reviewer(77));
        ASSERT_TRUE(loadPage(source));
        // Serves as a guard for the global provider: its deleter puts the old one back, either at
        // the explicit reset or when a failed ASSERT leaves the loop early. In the "reviews" case
        // it stays empty and resetting it does nothing.
        std::shared_ptr<void> restore;
        if (c.articlesFail) {
            auto previous = MZRModelEnvironment::setListMetaDataProvider(
                [](const QStringList&, MZRModelEnvironment::ArticlesCompletion completion) {
                    // Reports the failure through the main queue rather than inside the call, so
                    // the load is still under way when the provider returns.
                    platform::dispatchMainAsync([completion] { completion({}, Error(kMZRBackendServiceErrorDomain, 1)); });
                });
            // A shared_ptr made with a deleter runs it even for a null pointer. The cast is needed
            // because reset cannot deduce a pointer type from a plain nullptr.
            restore.reset(static_cast<void*>(nullptr), [previous](void*) { MZRModelEnvironment::setListMetaDataProvider(previous); });
        } else {
            // Two failures, so that the automatic resend fails as well and the error reaches the
            // data source.
            backend.addFault({.path = kReviewsOf77, .count = 2, .status = 500});
        }
        // Created after the first page has loaded, so that page's notification is not among those
        // recorded.
        servicetest::NotificationRecorder finished(MZRLoadMoreFinishedNotification);
        ASSERT_TRUE(loadPage(source));
        EXPECT_TRUE(finished.last().userInfo.contains(MZRNotificationErrorKey));
        // The failed page adds nothing and removes nothing: the 29 articles of page zero remain.
        EXPECT_EQ(source.displayData().size(), 29);
        // Must come before the next load, or the articles would fail again.
        restore.reset();
        ASSERT_TRUE(loadPage(source));
        EXPECT_EQ(source.displayData().size(), 59);
        // The failed page again, not the one after it (the pipeline's own resend aside).
        const QStringList pages = pagesAsked(earlier);
        // Only the first page, the last page and the absence of page 2 are checked, because the
        // number of requests for page 1 depends on resends.
        EXPECT_EQ(pages.first(), "0");
        EXPECT_EQ(pages.last(), "1");
        EXPECT_FALSE(pages.contains("2"));
    }
}

// What counts is the identity of the reviewer object, not its id. Setting the same object leaves
// the paging alone, so page 1 follows; a new object with id 77 starts again at page 0.
TEST_F(BooksellerReviewsListTest, OnlyAnotherReviewerObjectStartsThePagingAgain)
{
    const auto petra = reviewer(77);
    struct Case {
        const char* name;
        std::shared_ptr<MZRReviewer> next;
        QString pageAsked;
    };
    for (const Case& c : {Case{"same object", petra, "1"}, Case{"equal new object", reviewer(77), "0"}}) {
        SCOPED_TRACE(c.name);
        MZRBooksellerProfileReviewsCollectionViewDataSource source(petra);
        ASSERT_TRUE(loadPage(source));
        source.setReviewer(c.next);
        ASSERT_TRUE(loadPage(source));
        // Only the last entry is read, since the log holds the requests of both cases.
        EXPECT_EQ(pagesAsked().last(), c.pageAsked);
    }
}

TEST_F(BooksellerReviewsListTest, ResetDataKeepsTheReviewerAndStartsAtPageZero)
{
    MZRBooksellerProfileReviewsCollectionViewDataSource source(reviewer(77));
    ASSERT_TRUE(loadPage(source));
    source.resetData();
    EXPECT_TRUE(source.displayData().isEmpty());
    ASSERT_TRUE(source.reviewer());
    ASSERT_TRUE(loadPage(source));
    // Had the page counter survived the reset, the second entry would be 1.
    EXPECT_EQ(pagesAsked(), (QStringList{"0", "0"}));
}

// The data source decides on a tap by whether the label had to shorten its text. With a limit of
// 350, the 13 characters of the first review stay whole and its tap is ignored, while the 400 of
// the second are cut and its tap reaches the delegate.
TEST_F(BooksellerReviewsListTest, ATapOpensTheFullReviewOnlyWhenTheExcerptWasShortened)
{
    MZRBooksellerProfileReviewsCollectionViewDataSource source;
    RecordingDelegate delegate;
    source.setDelegate(&delegate);
    const auto shortArticle = articleWithReview(1, QStringLiteral("Kurz und gut."));
    const auto longArticle = articleWithReview(2, QString(400, u'x'));
    // The articles are set directly, so this test needs neither a reviewer nor a page load.
    source.setDisplayData({QVariant::fromValue(shortArticle), QVariant::fromValue(longArticle)});
    for (int item : {0, 1}) {
        const auto article = source.displayData()[item].value<std::shared_ptr<MZRShopArticle>>();
        MZRExpandableLabel label;
        label.setMaxAllowedLength(350);
        label.setTruncatedLength(300);
        label.setText(article->reviews().front()->previewText());
        // The tag carries the item's index, which is how the data source finds the article that
        // belongs to the tapped label.
        label.setTag(item);
        source.didReceiveTapOnExpandableLabel(label);
    }
    ASSERT_EQ(delegate.reviews.size(), 1u);
    // Compares pointers: the delegate must get the article's own review, not a copy.
    EXPECT_EQ(delegate.reviews[0], longArticle->reviews().front());
}

// Cell size and text limits depend on idiom and orientation together. Only the phone in landscape
// gets the lower, wider cell, and there the text is shortened sooner.
TEST_F(BooksellerReviewsListTest, ListCellsFollowDeviceAndOrientation)
{
    struct Case {
        platform::Device::Idiom idiom;
        platform::Device::Orientation orientation;
        QSizeF size;
        int shortenedAfter;
        int shortenedTo;
    };
    const Case cases[] = {
        {platform::Device::Idiom::Pad, platform::Device::Orientation::Portrait, {450, 250}, 350, 300},
        {platform::Device::Idiom::Phone, platform::Device::Orientation::Landscape, {600, 230}, 230, 180},
        {platform::Device::Idiom::Phone, platform::Device::Orientation::Portrait, {320, 350}, 350, 300},
    };
    // The orientation is global and set by hand in the loop, so it is saved here and put back
    // after the last case. The idiom is tied to a scope object and ends with each pass.
    const auto previousOrientation = platform::Device::orientation();
    for (const Case& c : cases) {
        testsupport::IdiomScope idiom(c.idiom);
        platform::Device::setOrientation(c.orientation);
        // The size comes from a static function that reads the device state, so idiom and
        // orientation must be set before this call and before the cell is built.
        EXPECT_EQ(MZRBooksellerProfileReviewsListCollectionViewCell::defaultCellSize(), c.size);
        MZRBooksellerProfileReviewsListCollectionViewCell cell(QRectF(QPointF(), c.size));
        // One character over the limit is enough to shorten: 351 characters come down to at most
        // 303, and in phone landscape 231 to at most 183. The extra three leave room for what
        // marks the cut.
        const auto article = articleWithReview(3, QString(c.shortenedAfter + 1, u'a'));
        cell.prepareWithObject(QVariant::fromValue(article));
        MZRExpandableLabel* label = cell.reviewsArticleView()->reviewTextLabel();
        EXPECT_TRUE(label->isExpandable());
        EXPECT_LE(label->truncatedText().size(), c.shortenedTo + 3);
        EXPECT_EQ(cell.reviewsArticleView()->titleLabel()->text(), "Ein Titel");
        EXPECT_EQ(cell.reviewsArticleView()->reviewerRatingBar()->ratingValue(), 4);
        // Exactly as long as allowed: whole.
        const auto fits = articleWithReview(4, QString(c.shortenedAfter, u'a'));
        // The same cell is filled a second time, as happens when cells are reused, so the
        // expandable state of the longer text must not stick.
        cell.prepareWithObject(QVariant::fromValue(fits));
        EXPECT_FALSE(label->isExpandable());
    }
    platform::Device::setOrientation(previousOrientation);
}

TEST_F(BooksellerReviewsListTest, HeaderLinesOfReviewerAndStore)
{
    const QString notSpecified = platform::localizedString("generic_not_specified");
    MZRBookSellerProfileHeaderView header(QRectF(0, 0, 375, 300));
    // This record has a name but no department, favourite writers or store number. The first two
    // fall back to the "not specified" text, while the store lines stay empty.
    header.setupWithBookseller(reviewer(5, {{"name", "Ohne Angaben"}}));
    EXPECT_EQ(header.booksellerNameLabel()->text(), "Ohne Angaben");
    EXPECT_EQ(header.departmentLabel()->text(), notSpecified);
    EXPECT_EQ(header.favoriteWritersLabel()->text(), notSpecified);
    EXPECT_EQ(header.storeLookupCount(), 0) << "no store number, no lookup";
    EXPECT_TRUE(header.storeNameLabel()->text().isEmpty());

    struct Case {
        QString city;
        QString addition;
        QString shown;
    };
    // The addition is shown only behind a city. With both, they are joined by a space; with an
    // empty city the line stays empty, even though "im Zentrum" is given.
    for (const Case& c : {Case{"Münster", "im Zentrum", "Münster im Zentrum"}, Case{"Münster", "", "Münster"},
                          Case{"", "im Zentrum", ""}}) {
        // Handing over the store directly skips the lookup. The header is the same in every pass,
        // so each store has to replace the lines of the one before.
        header.setStoreInfo(MZRStoreInfo::mzr_objectWithJSONDictionary(
            QJsonObject{{"sapFilialnummer", 1}, {"name", "Filiale"}, {"stadt", c.city}, {"namenszusatz", c.addition}}));
        EXPECT_EQ(header.storeNameAdditionLabel()->text(), c.shown);
        EXPECT_EQ(header.storeNameLabel()->text(), "Filiale");
    }
}

TEST_F(BooksellerReviewsListTest, TheHeaderIsMadeOnceAndLooksUpItsStoreOnce)
{
    platform::ui::CollectionView collectionView(QRectF(0, 0, 375, 667), std::make_unique<platform::ui::CollectionViewFlowLayout>());
    // The class must be registered under this kind and identifier before the data source is asked
    // for the header.
    collectionView.registerSupplementaryViewClass<MZRBookSellerProfileHeaderView>(
        platform::ui::CollectionView::elementKindSectionHeader, MZRBookSellerProfileHeaderView::defaultReuseIdentifier());
    const auto petra = reviewer(77, {{"name", "Petra Sommerfeld"}, {"filialId", 4711}});
    MZRBooksellerProfileReviewsCollectionViewDataSource source(petra);
    RecordingDelegate delegate;
    source.setDelegate(&delegate);
    // Asks for the header the way a collection view would, so the test can repeat the request and
    // compare the results.
    const auto header = [&] {
        return source.viewForSupplementaryElementOfKind(collectionView, platform::ui::CollectionView::elementKindSectionHeader,
                                                        platform::ui::IndexPath::forItem(0, 0));
    };
    auto* first = qobject_cast<MZRBookSellerProfileHeaderView*>(header());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, source.headerView());
    // Taken before the event loop runs, while the store's answer cannot have arrived yet. Measured
    // later, it could already include the store lines.
    const double before = first->heightThatFits(375);
    ASSERT_TRUE(runUntil([&] { return first->storeInfo() != nullptr; }));
    EXPECT_EQ(first->storeNameLabel()->text(), "Buchhandlung Prinzipalmarkt");
    EXPECT_EQ(first->storeNameAdditionLabel()->text(), "Münster im Einkaufszentrum Mitte");
    EXPECT_GT(first->heightThatFits(375), before) << "the store lines count once they are there";

    // Shown again, and given the same reviewer again: the same header, no new lookup.
    EXPECT_EQ(header(), first);
    source.setReviewer(petra);
    // Lets a second lookup reach the backend if one was started; without the wait, the count below
    // could miss it.
    settle();
    EXPECT_EQ(requestsTo("/rest/stores/info/4711").size(), 1u);
    EXPECT_EQ(first->booksellerNameLabel()->text(), "Petra Sommerfeld");

    // The toggle says list when it becomes selected, grid when not.
    source.changeLayout(source.layoutToggleButton());
    source.changeLayout(source.layoutToggleButton());
    // Two toggles of the same button report list first (1) and then grid (0).
    EXPECT_EQ(delegate.modes, (std::vector<quint64>{1, 0}));
}

// A portrait loads in the background while its header may already have been given someone else.
// The test runs the same slow load twice, once with the header left alone and once with it
// switched, and expects the picture only in the first case.
TEST_F(BooksellerReviewsListTest, APortraitThatComesAfterTheHeaderShowsAnotherBooksellerIsDropped)
{
    const auto defaultIcon = platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName);
    // The delay keeps the portrait from arriving before the header can be switched. It is set
    // once, ahead of the loop, and has to cover both passes.
    backend.addFault({.path = "/images/booksellers/petra-sommerfeld.jpg", .count = -1, .delayMs = 200});
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "another bookseller meanwhile" : "the same bookseller");
        // Without this, the second pass could take the portrait from the cache left by the first
        // and never have a late answer to deal with.
        MZRImageManager::sharedInstance().removeAllCachedImages();
        MZRBookSellerProfileHeaderView header(QRectF(0, 0, 375, 300));
        header.setupWithBookseller(reviewer(77, {{"profilBildUrl", "petra-sommerfeld.jpg"}}));
        // The second bookseller has no portrait, so nothing but the default icon may be showing in
        // the end.
        if (switched)
            header.setupWithBookseller(reviewer(78, {{"name", "Ohne Bild"}}));
        ASSERT_TRUE(runUntil([] { return MZRImageManager::sharedInstance().loadsInFlight() == 0; }));
        // The load count can reach zero before the finished image has been handed to the view, so
        // queued work is run before looking.
        settle();
        // One comparison covers both passes: the default icon must be there when the header was
        // switched and must be gone when it was not.
        EXPECT_EQ(header.profileImageView()->image() == defaultIcon, switched);
    }
}

} // namespace
