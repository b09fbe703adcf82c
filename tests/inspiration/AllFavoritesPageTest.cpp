/*
 * Drives the page that lists all favourites of one type, and the screen that offers to delete a
 * favourite whose target is gone, in a real window with a navigation controller and a test
 * backend. A typical run stores favourites, opens the page, turns the event loop until the page is
 * settled, and then compares modules, cells and the number of requests the backend saw. The
 * favourites store is shared by tests and pages: a test changes it through MZRFavorites() while
 * another screen covers the page, and the page takes the change up on return. Favourites must be
 * stored before the page opens, with the test clock moved on between them, because the order shown
 * follows their time.
 */
#include "ArticleListFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAllFavoritesCollectionViewController.h"
#include "MZRFavorites.h"
#include "MZRInspirationBooksellerFavoriteSectionHeaderView.h"
#include "MZRInspirationModuleNotFoundCell.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRRemoveFavoriteViewController.h"
#include "MZRShopArticleGridCollectionViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/Reachability.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

#include <QUrlQuery>

namespace {

using platform::ui::IndexPath;

// The reviewer id is appended directly, so the slash at the end is needed: "77" gives
// "/rest/reviews/bewerter/77".
const std::string kReviewerPath = "/rest/reviews/bewerter/";

// Builds a new object on each call. Tests also pass such fresh objects to remove or look up a
// stored favourite, which relies on the store comparing type and id rather than object identity.
std::shared_ptr<MZRFavorite> category(const QString& id, const QString& title = QStringLiteral("Kategorie"))
{
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, title, 6, id);
}

// The default title matters where a favourite is stored under another name and then looked up with
// the id alone: the lookup must succeed although the titles differ.
std::shared_ptr<MZRFavorite> bookseller(const QString& id, const QString& title = QStringLiteral("Buchhandlung"))
{
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, title, 6, id);
}

// Keeps a window with a navigation stack for the length of a test, and offers helpers to fill the
// store, open the page, cover it and count requests. The derived fixture for the delete screen
// reuses all of it.
class AllFavoritesPageTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        ArticleListTest::SetUp();
        MZRShopArticleGridCollectionViewCell::installDefaultArticleGridCellSizeProvider();
        MZRBackendService::installModelProviders();
        MZRBackendService::installArticleMetaDataProvider();
        // A fixed size keeps the layout, and with it the cells that exist after a layout pass, the
        // same on every machine.
        window = std::make_unique<platform::ui::Window>(QRectF(0, 0, 375, 667));
        // A plain controller lies at the bottom of the stack, so the favourites page can be popped
        // and opened again within one test.
        navigation = new platform::ui::NavigationController(new platform::ui::ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes before the base class tears down, so that the screens in it are gone
        // while the services they use still stand.
        window.reset();
        ArticleListTest::TearDown();
    }

    // Stored one after the other, so that the list reads newest first.
    void store(const MZRFavoriteList& favorites)
    {
        for (const auto& favorite : favorites) {
            // Gives each favourite its own time. Storing {101, 102} makes 102 the later one, so
            // the page lists 102 first; with equal times the order would not be determined.
            home.clock().advance(1);
            MZRFavorites().mzr_addFavorite(favorite);
        }
    }
    void open(quint64 type)
    {
        // The first layout pass lets the page set up its sections, waiting lets the answers
        // arrive, and the second pass builds the cells from them. A failed assertion in here
        // leaves this helper but not the calling test.
        page = MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(QStringLiteral("Alle"), type,
                                                                                              navigation);
        ASSERT_TRUE(page);
        window->layoutIfNeeded();
        ASSERT_TRUE(runUntil([this] { return page->isSettled(); }));
        window->layoutIfNeeded();
    }
    // Another screen covers the page and leaves again, with `meanwhile` in between.
    void coverAndReturn(const std::function<void()>& meanwhile = {})
    {
        navigation->pushViewController(new platform::ui::ViewController, false);
        // Moves time on before the change, so that a favourite added meanwhile is newer than those
        // stored earlier and comes first on return.
        home.clock().advance(1);
        if (meanwhile)
            meanwhile();
        navigation->popViewController(false);
        // Popping may make the page load again, so its state is read after it has settled and been
        // laid out anew.
        ASSERT_TRUE(runUntil([this] { return page->isSettled(); }));
        window->layoutIfNeeded();
    }
    int articleRequestsFor(const QString& categoryId) const
    {
        int count = 0;
        // Compares the parsed value of the parameter, not a piece of the query text, so "101" does
        // not also count a request for "1011".
        for (const auto& request : backend.requestsTo(articlelists::kArticlesPath))
            count += QUrlQuery(QString::fromStdString(request.query)).queryItemValue("bereich") == categoryId ? 1 : 0;
        return count;
    }
    int reviewerRequestsFor(const std::string& id) const { return int(backend.requestsTo(kReviewerPath + id).size()); }
    QStringList categoryIdsShown() const
    {
        QStringList ids;
        // Takes the id from a module's first sub-element, so it is meant for category modules that
        // have at least one. The order is that of the page's modules.
        for (const auto& module : page->bookInspirationModules())
            ids << module->subElements().front()->navigationsId().toString();
        return ids;
    }
    platform::ui::CollectionView& collection() const { return *page->collectionView(); }

    std::unique_ptr<platform::ui::Window> window;
    // These two pointers own nothing. They turn null when the object is destroyed, for instance
    // with the window.
    QPointer<platform::ui::NavigationController> navigation;
    QPointer<MZRAllFavoritesCollectionViewController> page;
};

TEST_F(AllFavoritesPageTest, EachFavoriteOfTheTypeIsAModuleInTheStoredOrder)
{
    // Types are mixed on purpose: from the stored order 101, 77, 102, 42 the category page must
    // pick 102, 101 and the bookseller page 42, 77.
    store({category("101", "Romane"), bookseller("77", "Petra"), category("102", "Krimis"), bookseller("42", "Anna")});

    open(MZRFavoriteTypeCategory);
    EXPECT_EQ(navigation->topViewController(), page.data()) << "pushed";
    EXPECT_EQ(page->title(), "Alle");
    EXPECT_EQ(categoryIdsShown(), QStringList({"102", "101"})) << "newest first, as stored";
    for (const auto& module : page->bookInspirationModules()) {
        EXPECT_EQ(module->type(), quint64(MZRInspirationModuleTypeArticles));
        EXPECT_TRUE(module->isFavoritesModule());
    }
    EXPECT_EQ(collection().numberOfSections(), 2);
    EXPECT_EQ(articleRequestsFor("101"), 1);
    EXPECT_EQ(articleRequestsFor("102"), 1);
    // The index path is item first, then section: this is the first book in the section of
    // category 102.
    EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 0))));

    // The category page leaves the stack before the next one opens; the member page then points to
    // the new one.
    navigation->popViewController(false);
    open(MZRFavoriteTypeBookseller);
    const auto modules = page->bookInspirationModules();
    ASSERT_EQ(modules.size(), 2u);
    QStringList reviewers;
    for (const auto& module : modules) {
        EXPECT_EQ(module->type(), quint64(MZRInspirationModuleTypeFavoriteBookseller));
        // The reviewer id is read through the reviews class, so the cast must succeed before id
        // and title can be compared.
        const auto reviews = std::dynamic_pointer_cast<MZRInspirationModuleReviews>(module);
        ASSERT_TRUE(reviews);
        reviewers << reviews->reviewerId() + "/" + reviews->title();
    }
    EXPECT_EQ(reviewers, QStringList({"42/Anna", "77/Petra"}));
    // The unknown bookseller ends in the not-found cell, as on the inspiration page.
    EXPECT_TRUE(qobject_cast<MZRInspirationModuleNotFoundCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 0))));
    // Section 1 belongs to 77, whose books are there; a failed section 0 must not keep the next
    // one from showing its content.
    EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 1))));

    // Without favourites of the type there is nothing to show.
    MZRFavorites().mzr_resetAllFavorites();
    // The store is emptied before the new page opens, so this page starts without favourites
    // instead of losing them while shown.
    navigation->popViewController(false);
    open(MZRFavoriteTypeCategory);
    EXPECT_EQ(collection().numberOfSections(), 0);
}

TEST_F(AllFavoritesPageTest, UnchangedFavoritesKeepTheirContentAndAskNothingOnReturn)
{
    store({category("101"), category("102")});
    open(MZRFavoriteTypeCategory);
    // Holds shared pointers, so the later comparison is by address: equal lists mean the very same
    // module objects, not rebuilt ones with equal content.
    const auto modules = page->bookInspirationModules();
    ASSERT_EQ(articleRequestsFor("101"), 1);

    coverAndReturn();
    EXPECT_EQ(page->bookInspirationModules(), modules) << "the same modules";
    EXPECT_EQ(articleRequestsFor("101"), 1) << "and their content: nothing asked again";
    EXPECT_EQ(articleRequestsFor("102"), 1);
    EXPECT_TRUE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(collection().cellForItemAtIndexPath(IndexPath::forItem(0, 0))));

    // A favourite removed on another screen is gone on return; the page shows the rest.
    coverAndReturn([] { MZRFavorites().mzr_removeFavorite(category("102")); });
    // Removing 102 changes the list, so the modules are rebuilt and just 101 is left.
    EXPECT_EQ(categoryIdsShown(), QStringList({"101"}));
    EXPECT_EQ(collection().numberOfSections(), 1);
    // Content is kept per module, so the new module for 101 must have its own entry, while the
    // entries of the two old modules must be gone. That leaves a count of one.
    EXPECT_FALSE(page->subModuleDataForModule(page->bookInspirationModules().front()).empty());
    EXPECT_EQ(page->subModuleDataCount(), 1) << "the replaced modules' content is dropped";
}

TEST_F(AllFavoritesPageTest, ALateAnswerForARemovedFavoriteStoresNothing)
{
    store({category("101"), category("102")});
    // Holds back just the first article request for category 102, by 400 milliseconds; the one for
    // 101 is answered normally.
    backend.addFault({.path = articlelists::kArticlesPath, .count = 1, .delayMs = 400, .query = "bereich=102"});
    // Opened by hand instead of with open(), which would wait until the page is settled and so let
    // the delayed answer in before the favourite is removed.
    page = MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(QStringLiteral("Alle"),
                                                                                          MZRFavoriteTypeCategory, navigation);
    window->layoutIfNeeded();
    // The copy keeps the old modules alive after the page has replaced them, so the page can still
    // be asked about them. The front one is 102, the newest.
    const auto old = page->bookInspirationModules();
    ASSERT_TRUE(page->isModuleLoading(old.front()));

    // Removed while its books are on the way; the other favourite's module is new too.
    coverAndReturn([] { MZRFavorites().mzr_removeFavorite(category("102")); });
    // Waiting for the old module to stop loading makes sure the late answer has been dealt with;
    // checking earlier would prove nothing.
    ASSERT_TRUE(runUntil([&] { return !page->isModuleLoading(old.front()); }));
    EXPECT_TRUE(page->subModuleDataForModule(old.front()).empty());
    EXPECT_EQ(categoryIdsShown(), QStringList({"101"}));
    // The one entry belongs to the new module of 101; an entry stored for the old 102 would make
    // it two.
    EXPECT_EQ(page->subModuleDataCount(), 1);
}

TEST_F(AllFavoritesPageTest, NoBannerNoSpinnerAndTheConfigurationsNoticesChangeNothing)
{
    // A logged-in user would have no reason to see a login banner, so its absence means something
    // only when nobody is logged in.
    ASSERT_FALSE(MZRBackendService::isUserAuthenticated());
    store({category("101")});
    open(MZRFavoriteTypeCategory);
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty()) << "no login banner here";
    coverAndReturn([] { MZRFavorites().mzr_addFavorite(category("102")); });
    // The clock moves on before the check, because a spinner that waits for a while would
    // otherwise simply not be due yet.
    home.clock().advance(2.1);
    EXPECT_FALSE(indicatorShown(*page)) << "never the page's delayed spinner";

    // The books configuration's notices belong to the inspiration page.
    const int requests = articleRequestsFor("101");
    platform::NotificationCenter::defaultCenter().post(MZRInspirationLoadingFinishedNotification, nullptr, {});
    platform::NotificationCenter::defaultCenter().post(MZRBackendLoadingFinishedNotification, nullptr, {});
    // Gives a reload that the notices might have started the time to send its requests before they
    // are counted.
    ASSERT_TRUE(runUntil([this] { return page->isSettled(); }));
    EXPECT_EQ(articleRequestsFor("101"), requests);
    // The last module is 101, the older of the two; its content must have survived both notices.
    EXPECT_FALSE(page->subModuleDataForModule(page->bookInspirationModules().back()).empty());
}

TEST_F(AllFavoritesPageTest, ABooksellerNotYetLoadedShowsTheFavoritesTitle)
{
    store({bookseller("77", "Petra aus dem Laden")});
    // Keeps the reviewer's answer back long enough for the header to be laid out with nothing but
    // the favourite itself to draw on.
    backend.addFault({.path = kReviewerPath + "77", .count = 1, .delayMs = 400});
    page = MZRAllFavoritesCollectionViewController::presentAllFavoritesControllerWithTitle(QStringLiteral("Alle"),
                                                                                          MZRFavoriteTypeBookseller, navigation);
    window->layoutIfNeeded();
    // Looks the header up anew on each call, because a reload may put another view in its place.
    // The result is null when there is no such header.
    auto header = [this] {
        return qobject_cast<MZRInspirationBooksellerFavoriteSectionHeaderView*>(collection().supplementaryViewForElementKind(
            platform::ui::CollectionView::elementKindSectionHeader, IndexPath::forItem(0, 0)));
    };
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->subtitleLabel()->text(), "Petra aus dem Laden");
    ASSERT_TRUE(runUntil([this] { return page->isSettled(); }));
    window->layoutIfNeeded();
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->subtitleLabel()->text(), "Petra Sommerfeld") << "the loaded bookseller's own name";
    // Going from the favourite's title to the loaded name takes a single request.
    EXPECT_EQ(reviewerRequestsFor("77"), 1);
}

// Adds pushing the delete screen to the page fixture. It does not store the favourite, so a test
// decides for itself what the store holds.
class RemoveFavoriteScreenTest : public AllFavoritesPageTest {
protected:
    MZRRemoveFavoriteViewController* push(const std::shared_ptr<MZRFavorite>& favorite)
    {
        // The returned pointer is borrowed: once the screen has left the stack it may be destroyed
        // and must not be used through this pointer.
        auto* screen = MZRRemoveFavoriteViewController::controllerWithFavorite(favorite);
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen;
    }
};

TEST_F(RemoveFavoriteScreenTest, OnlineTheNoticeDeletesTheFavoriteAndLeaves)
{
    struct Case {
        std::shared_ptr<MZRFavorite> favorite;
        QString title;
        QString message;
    };
    const Case cases[] = {
        {bookseller("42", "Anna"), "inspiration_favorite_bookseller_not_found_title", "inspiration_favorite_bookseller_not_found_message"},
        {category("90001", QString()), "inspiration_favorite_category_not_found_title", "inspiration_favorite_category_not_found_message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Category 101 is the bystander that shows whether the deletion takes more than the
        // favourite in question.
        store({c.favorite, category("101")});
        // As the inspiration page builds it: an equal favourite, not the stored object.
        auto* screen = push(MZRFavorite::favoriteWithType(c.favorite->type(), c.favorite->title(), 6, c.favorite->parameter()));
        EXPECT_EQ(screen->title(), c.favorite->title()) << "a favourite without title leaves the screen without one";
        const auto alerts = screen->floatingAlertsViewController()->floatingAlerts();
        ASSERT_EQ(alerts.size(), 1);
        // Refers into the local list of alerts, which therefore has to stay in place until the
        // action has been performed.
        const GVKFloatingAlert& alert = alerts.first();
        EXPECT_EQ(alert.identifier(), kMZRFARemoveFavoriteIdentifier);
        EXPECT_EQ(alert.title(), platform::localizedString(c.title));
        EXPECT_EQ(alert.message(), platform::localizedString(c.message));
        EXPECT_FALSE(alert.isClosable());
        ASSERT_EQ(alert.actions().size(), 1);
        EXPECT_EQ(alert.actions().first()->title(), platform::localizedString("inspiration_favorite_not_found_delete_button"));

        screen->floatingAlertsViewController()->performFloatingAlertAction(alert.actions().first());
        // Leaving may take a few turns of the event loop. The pointer is merely compared and not
        // followed, since the screen may already be gone.
        ASSERT_TRUE(runUntil([this, screen] { return navigation->topViewController() != screen; }));
        EXPECT_FALSE(MZRFavorites().mzr_containsFavorite(*c.favorite));
        EXPECT_TRUE(MZRFavorites().mzr_containsFavorite(*category("101"))) << "only that favourite";
        // Both cases use category 101, so the store is emptied to start the next one from the same
        // state.
        MZRFavorites().mzr_resetAllFavorites();
    }
}

TEST_F(RemoveFavoriteScreenTest, OfflineItOnlySaysSoAndTheFavoriteStays)
{
    store({bookseller("42", "Anna")});
    // The shared reachability is replaced for building the screen and put back right after.
    // Nothing in between can leave the test early, so later tests do not run offline.
    const auto previous = platform::net::Reachability::setShared(
        platform::net::Reachability::fixed(platform::net::Reachability::Status::NotReachable));
    auto* screen = push(bookseller("42", "Anna"));
    platform::net::Reachability::setShared(previous);
    const auto alerts = screen->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(alerts.size(), 1);
    // The notice must be a different one from the deletion notice; its identifier is what tells
    // them apart.
    EXPECT_NE(alerts.first().identifier(), kMZRFARemoveFavoriteIdentifier);
    EXPECT_TRUE(alerts.first().actions().isEmpty()) << "no retry and no deletion";
    EXPECT_FALSE(alerts.first().isClosable());
    EXPECT_EQ(navigation->topViewController(), screen);
    // Stored as "Anna" but looked up under the default title, so a match here rests on type and
    // id.
    EXPECT_TRUE(MZRFavorites().mzr_containsFavorite(*bookseller("42")));
}

} // namespace
