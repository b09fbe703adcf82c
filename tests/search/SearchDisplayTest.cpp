#include "SearchFixture.h"

#include "MZRAppearance.h"
#include "MZRCoreDataController.h"
#include "MZRLocalizedFormat.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRMandant.h"
#include "MZRScopeBar.h"
#include "MZRScopeButton.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchAutoSuggestTableViewController.h"
#include "MZRSearchBar.h"
#include "MZRSearchConstants.h"
#include "MZRSearchDisplayController.h"
#include "MZRSearchDisplayViewController.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRSearchViewController.h"
#include "MZRUserSettings.h"
#include "MZRShopCategory.h"
#include "MZRWebService.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "net/OperationQueue.h"
#include "net/Reachability.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <functional>
#include <vector>

using searchtest::SearchTest;

namespace {

class SearchDisplay : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        if (HasFatalFailure())
            return;
        home.defaults().registerDefaults({{QStringLiteral("SearchInputDelay"), 0.4}});
        screen = new MZRSearchViewController;
        navigation = new platform::ui::NavigationController(screen);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        settleAll();
        backend.clearRequests();
        rootTitle = screen->navigationItem()->title();
    }

    MZRSearchDisplayViewController* displayOf(MZRSearchViewController* searchScreen) const
    {
        return searchScreen->articleSearchDisplayController()->searchDisplayViewController();
    }
    MZRSearchDisplayViewController* display() const { return displayOf(screen); }

    // The field fills the bar up to the cart, a margin short of it.
    void expectFieldBeforeCart(const char* step) const
    {
        SCOPED_TRACE(step);
        const platform::ui::BarButtonItem* cart = screen->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(cart && cart->customView()) << "the phone's bar shows the cart";
        platform::ui::View* bar = screen->searchBar()->superview();
        ASSERT_NE(bar, nullptr);
        bar->layoutIfNeeded();
        const QRectF field = screen->searchBar()->frame();
        const QRectF cartFrame = cart->customView()->frame();
        EXPECT_EQ(field.left(), 8);
        EXPECT_EQ(cartFrame.right(), bar->bounds().right() - 8);
        EXPECT_EQ(cartFrame.left() - field.right(), 8);
    }
    void turn(bool landscape)
    {
        platform::Device::setOrientation(landscape ? platform::Device::Orientation::Landscape
                                                   : platform::Device::Orientation::Portrait);
        window.setFrame(QRectF(0, 0, landscape ? 667 : 375, landscape ? 375 : 667));
        window.layoutIfNeeded();
        settleAll();
    }
    platform::ui::SearchBar& bar() const { return *display()->searchBar(); }

    // Runs the event loop until every search and suggestion has ended, without moving
    // the clock (the input delay stays pending).
    void settleAll()
    {
        const auto idle = [this] {
            return display()->searchResultsViewController()->searchTaskQueue()->operationCount() == 0
                   && display()->autoSuggestQueue()->operationCount() == 0;
        };
        // The event loop only: the pipeline's settling would move the clock past the input delay.
        int quiet = 0;
        ASSERT_TRUE(testsupport::runUntil([&quiet, idle] {
            quiet = idle() && MZRWebService::networkActivityCount() == 0 ? quiet + 1 : 0;
            return quiet >= 3;
        }));
    }
    void type(const QString& text)
    {
        bar().setText(text);
        display()->searchBarTextDidChange(bar(), text);
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        settleAll();
    }
    QStringList suggestQueries() const
    {
        QStringList queries;
        for (const auto& request : requestsTo("/rest/suggest"))
            queries << servicetest::queryOf(request).value("query");
        return queries;
    }
    QMap<QString, QString> lastSearch() const
    {
        const auto requests = requestsTo("/rest/suche/v1");
        return requests.empty() ? QMap<QString, QString>() : servicetest::queryOf(requests.back());
    }
    void searchAndWait(const QString& term)
    {
        type(term);
        display()->searchBarSearchButtonClicked(bar());
        settleAll();
    }

    // Another screen over the root and back, as after opening an article.
    void leaveAndComeBack()
    {
        navigation->pushViewController(new platform::ui::ViewController, false);
        settleAll();
        navigation->popViewController(false);
        window.layoutIfNeeded();
        settleAll();
    }
    // The root as the user sees it: its field in the bar, no subcategory title.
    void expectTheRootShowsItsField() const
    {
        const platform::ui::BarButtonItem* item = screen->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(item) << "the field's item is gone";
        EXPECT_EQ(item->customView(), screen->searchBar());
        EXPECT_EQ(screen->navigationItem()->title(), rootTitle) << "no subcategory's title";
    }

    MZRSearchViewController* screen = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    QString rootTitle;
};

} // namespace

TEST_F(SearchDisplay, SuggestionsAreAskedForTheLastTextAfterTheDelayFromTheThirdCharacter)
{
    type("Som");
    type("So");
    advance(0.5);
    EXPECT_TRUE(suggestQueries().isEmpty()) << "the timer of \"Som\" fires, but the text is too short by then";
    EXPECT_FALSE(display()->isShowingAutoSuggest());

    for (const char* text : {"Som", "Somm", "Somme"}) {
        type(text);
        advance(0.1);
    }
    EXPECT_TRUE(suggestQueries().isEmpty()) << "each key restarts the delay";
    advance(0.4);
    EXPECT_EQ(suggestQueries(), QStringList{"Somme"});
    EXPECT_TRUE(display()->isShowingAutoSuggest());
    EXPECT_EQ(display()->autoSuggestTableViewController()->autoSuggestResults().value(0).value("name"), "Somme Roman");
    // Each row: the product's name over the shop's name as the service gives it.
    window.layoutIfNeeded();
    const auto* row = qobject_cast<MZRAutoSuggestResultCell*>(
        display()->autoSuggestTableViewController()->tableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "Somme Hörbuch");
    EXPECT_EQ(row->shopLabel()->text(), "Hörbücher");

    // Active again with the same text: the loaded suggestions, no request.
    display()->setIsActive(false);
    display()->hideAutoSuggest();
    display()->setIsActive(true);
    settleAll();
    EXPECT_EQ(suggestQueries().size(), 1);
    EXPECT_TRUE(display()->isShowingAutoSuggest());
}

TEST_F(SearchDisplay, ClearingTheTextBringsTheHistoryAndThePreselectionBack)
{
    searchAndWait("Sommer");
    ASSERT_FALSE(display()->isShowingSearchHistory());
    ASSERT_TRUE(display()->isInAfterSearchNavigation());
    const auto paging = display()->searchResultsViewController()->searchDataSource()->pagingController();
    ASSERT_FALSE(paging->availableFilterOptions().empty());

    type("");
    EXPECT_TRUE(display()->isShowingSearchHistory());
    EXPECT_FALSE(display()->isInAfterSearchNavigation());
    EXPECT_TRUE(paging->availableFilterOptions().empty()) << "the last result's options are forgotten";
    EXPECT_EQ(display()->searchOptionsBar()->scopes().allKeys(),
              (QList<QString>{kMZRSearchScopeCategories, kMZRSearchScopeSorting}));

    // A search still out when the field is emptied: its page, when it comes, leaves the
    // history with the preselection.
    backend.addFault({.path = "/rest/suche/v1", .hold = true});
    type("Herbst");
    display()->searchBarSearchButtonClicked(bar());
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/suche/v1") == 1; }));
    type("");
    backend.releaseHeldRequests();
    settleAll();
    EXPECT_TRUE(display()->isShowingSearchHistory());
    EXPECT_FALSE(display()->isInAfterSearchNavigation());
    EXPECT_EQ(display()->searchOptionsBar()->scopes().allKeys(),
              (QList<QString>{kMZRSearchScopeCategories, kMZRSearchScopeSorting}));
}

// A search's first page that comes while another screen covers the search brings the options
// of after the search all the same.
TEST_F(SearchDisplay, AFirstPageThatComesWhileTheSearchIsAwayBringsItsOptions)
{
    backend.addFault({.path = "/rest/suche/v1", .hold = true});
    type("Sommer");
    display()->searchBarSearchButtonClicked(bar());
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/suche/v1") == 1; }));
    navigation->pushViewController(new platform::ui::ViewController, false);
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([this] { return requestsTo("/rest/suche/v1").size() == 1; }));
    settleAll();
    navigation->popViewController(false);
    window.layoutIfNeeded();
    settleAll();
    EXPECT_TRUE(display()->isInAfterSearchNavigation());
    EXPECT_NE(display()->searchOptionsBar()->scopes().allKeys(),
              (QList<QString>{kMZRSearchScopeCategories, kMZRSearchScopeSorting}))
        << "the options of before the search";
}

// Emptying the field closes the suggestions with the history; the next text shows them
// again, in front of the history.
TEST_F(SearchDisplay, ClearingTheTextClosesTheSuggestionsUntilTheNextText)
{
    type("Somme");
    advance(0.4);
    ASSERT_TRUE(display()->isShowingAutoSuggest());

    type("");
    EXPECT_FALSE(display()->isShowingAutoSuggest());
    EXPECT_TRUE(display()->isShowingSearchHistory());

    type("Herbst");
    advance(0.4);
    EXPECT_EQ(suggestQueries(), (QStringList{"Somme", "Herbst"}));
    EXPECT_TRUE(display()->isShowingAutoSuggest());
    EXPECT_EQ(display()->view()->subviews().constLast(), display()->autoSuggestTableViewController()->tableView())
        << "the list in front of the history";
}

// An answer still on its way when the text becomes empty or too short is dropped.
TEST_F(SearchDisplay, ASuggestionAnswerOnItsWayIsDroppedWhenTheTextGetsTooShort)
{
    for (const QString shorter : {"", "So"}) {
        SCOPED_TRACE(shorter.toStdString());
        backend.addFault({.path = "/rest/suggest", .hold = true});
        type("Herbst");
        home.clock().advance(0.4);
        ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/suggest") == 1; }));
        type(shorter);
        backend.releaseHeldRequests();
        settleAll();
        EXPECT_FALSE(display()->isShowingAutoSuggest());
        EXPECT_TRUE(display()->autoSuggestTableViewController()->autoSuggestResults().isEmpty()) << "the late answer is dropped";
        display()->hideAutoSuggest();
    }
}

// Typed on while a text's suggestions are on their way: that answer is not shown under the
// newer text; the newer text's own comes after the delay.
TEST_F(SearchDisplay, ASuggestionAnswerForAnEarlierTextIsNotShownUnderANewerOne)
{
    backend.addFault({.path = "/rest/suggest", .hold = true});
    type("Herbst");
    home.clock().advance(0.4);
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/suggest") == 1; }));
    type("Herbstlaub");
    backend.releaseHeldRequests();
    settleAll();
    EXPECT_TRUE(display()->autoSuggestTableViewController()->autoSuggestResults().isEmpty());
    EXPECT_FALSE(display()->isShowingAutoSuggest());

    advance(0.4);
    EXPECT_EQ(suggestQueries(), (QStringList{"Herbst", "Herbstlaub"}));
}

// The suggestions shown again on activation are those of the text in the field: a request
// for a newer text that was cancelled leaves the older ones loaded, but not for this text.
TEST_F(SearchDisplay, ActiveAgainTheFieldShowsOnlyTheSuggestionsOfItsOwnText)
{
    type("Somme");
    advance(0.4);
    ASSERT_EQ(suggestQueries(), QStringList{"Somme"});
    backend.addFault({.path = "/rest/suggest", .hold = true});
    type("Herbst");
    home.clock().advance(0.4);
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/suggest") == 1; }));
    display()->cancelPendingSuggestions();
    backend.releaseHeldRequests();
    settleAll();

    display()->setIsActive(false);
    display()->setIsActive(true);
    settleAll();
    EXPECT_EQ(suggestQueries(), (QStringList{"Somme", "Herbst", "Herbst"}));
    EXPECT_EQ(display()->autoSuggestTableViewController()->autoSuggestResults().value(0).value("name"), "Herbst Roman");
}

TEST_F(SearchDisplay, TheSearchButtonSearchesShortTermsAndSavesThem)
{
    ASSERT_TRUE(bar().becomeFirstResponder());
    testsupport::drainEvents();
    ASSERT_TRUE(bar().isEditing());
    EXPECT_TRUE(display()->isActive()) << "the field's focus makes the area active";
    searchAndWait("ab");
    EXPECT_EQ(lastSearch().value("suchbegriff"), "ab");
    EXPECT_EQ(MZRSearchHistoryDataProvider::sharedProvider()->searchTermStack(), QStringList{"ab"});
    EXPECT_FALSE(bar().isEditing());
}

// A search within the input delay, by the search button or a history row, and leaving the
// field then, ask for no suggestions when the delay ends: no list over the results.
TEST_F(SearchDisplay, NoSuggestionsFollowASearchOrLeavingTheFieldWithinTheInputDelay)
{
    struct Road {
        const char* name;
        std::function<void()> act;
        QStringList searched;
    };
    const std::vector<Road> roads{
        {"the search button", [this] { display()->searchBarSearchButtonClicked(bar()); }, {"Somme"}},
        {"a history row",
         [this] {
             display()->searchHistoryTableViewControllerDidSelectTableEntry(*display()->searchHistoryTableViewController(),
                                                                             "Herbst");
         },
         {"Herbst"}},
        {"leaving the field", [this] { bar().resignFirstResponder(); }, {}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        bar().setText(QString());
        ASSERT_TRUE(bar().becomeFirstResponder());
        testsupport::drainEvents();
        settleAll();
        backend.clearRequests();
        type("Somme");
        road.act();
        testsupport::drainEvents();
        settleAll();
        advance(0.5);
        EXPECT_EQ(searchedTerms(), road.searched);
        EXPECT_TRUE(suggestQueries().isEmpty());
        EXPECT_FALSE(display()->isShowingAutoSuggest());
    }
}

TEST_F(SearchDisplay, OnlyTheNewestSuggestionAnswerIsShown)
{
    backend.addFault({.path = "/rest/suggest", .delayMs = 300});
    display()->searchAutoSuggestWithTerm("alt");
    ASSERT_TRUE(testsupport::runUntil([this] { return !requestsTo("/rest/suggest").empty(); }));
    display()->searchAutoSuggestWithTerm("neu");
    settleAll();
    EXPECT_EQ(suggestQueries(), (QStringList{"alt", "neu"}));
    EXPECT_EQ(display()->autoSuggestTableViewController()->autoSuggestResults().value(0).value("name"), "neu Roman");

    // An empty answer leaves an empty list on the phone.
    backend.addFault({.path = "/rest/suggest", .body = "[]"});
    display()->searchAutoSuggestWithTerm("leer");
    settleAll();
    EXPECT_TRUE(display()->autoSuggestTableViewController()->autoSuggestResults().isEmpty());
    EXPECT_TRUE(display()->isShowingAutoSuggest());
}

TEST_F(SearchDisplay, AChosenSuggestionIsSearchedAndSavedEvenWhenShort)
{
    display()->autoSuggestTableViewControllerDidSelectSuggestion(*display()->autoSuggestTableViewController(),
                                                                 {{"name", "Ab"}, {"shop", "books"}});
    settleAll();
    EXPECT_EQ(lastSearch().value("suchbegriff"), "Ab");
    EXPECT_EQ(bar().text(), "Ab");
    EXPECT_FALSE(display()->isShowingAutoSuggest());
    EXPECT_EQ(MZRSearchHistoryDataProvider::sharedProvider()->searchTermStack().value(0), "Ab");
}

// Terms and option values go into the query through the client's one encoder.
TEST_F(SearchDisplay, TermsWithQuerySyntaxReachTheBackendUnchanged)
{
    for (const QString term : {"C++", "a&b=c", "50%", "#1", "Ärger"}) {
        SCOPED_TRACE(term.toStdString());
        backend.clearRequests();
        display()->selectedSearchOptions().insert("filterPREIS", term);
        searchAndWait(term);
        EXPECT_EQ(lastSearch().value("suchbegriff"), term);
        EXPECT_EQ(lastSearch().value("filterPREIS"), term);
        display()->searchAutoSuggestWithTerm(term);
        settleAll();
        EXPECT_EQ(suggestQueries().value(0), term);
    }
}

TEST_F(SearchDisplay, AnInitialTermIsSearchedOnceBeforeOrAfterTheViewLoaded)
{
    screen->setInitialSearchTerm("ab");
    settleAll();
    EXPECT_EQ(searchedTerms(), QStringList{"ab"}) << "loaded: at once, below the minimum length too";
    EXPECT_TRUE(screen->initialSearchTerm().isEmpty());

    auto* later = new MZRSearchViewController;
    later->setInitialSearchTerm("zuerst");
    later->setInitialSearchTerm("dann");
    navigation->pushViewController(later, false);
    window.layoutIfNeeded();
    settleAll();
    EXPECT_EQ(searchedTerms(), (QStringList{"ab", "dann"})) << "not loaded: on the first appearance, the last term";
    EXPECT_EQ(MZRSearchHistoryDataProvider::sharedProvider()->searchTermStack(), (QStringList{"dann", "ab"}));
}

// The subcategory's options come with its term; what the user chose on the screen since
// stays when it shows again (back from an article) and goes with the next search.
TEST_F(SearchDisplay, ASubcategoryScreenKeepsTheChoicesMadeOnItWhenShownAgainAndSearchesOnce)
{
    auto* sub = new MZRSearchViewController;
    const QVariantMap initial{{kMZRSearchScopeCategories, "4711"}, {"filterKATEGORIEN_2", "101"}};
    sub->setInitialSearchOptions(initial);
    sub->setInitialCategoryName("Romane");
    sub->setInitialSearchTerm("Sommer");
    navigation->pushViewController(sub, false);
    window.layoutIfNeeded();
    settleAll();
    EXPECT_EQ(lastSearch().value("filterKATEGORIEN_2"), "101");
    EXPECT_EQ(sub->navigationItem()->title(),
              mzr_localizedStringWithFormat(QStringLiteral("search_subcategory_view_title"), QStringLiteral("Sommer"),
                                            QStringLiteral("Romane")));

    displayOf(sub)->selectedSearchOptions().insert("filterPREIS", "0-10");
    auto* above = new MZRSearchViewController;
    navigation->pushViewController(above, false);
    settleAll();
    navigation->popViewController(false);
    settleAll();
    QVariantMap chosen = initial;
    chosen.insert("filterPREIS", "0-10");
    EXPECT_EQ(displayOf(sub)->selectedSearchOptions(), chosen);
    EXPECT_EQ(searchedTerms(), QStringList{"Sommer"});
    EXPECT_EQ(sub->navigationItem()->title(),
              mzr_localizedStringWithFormat(QStringLiteral("search_subcategory_view_title"), QStringLiteral("Sommer"),
                                            QStringLiteral("Romane")));
}

TEST_F(SearchDisplay, TheMainCategoryAnyIsNeverSentAnotherGoesAsTheCategoryFilter)
{
    searchAndWait("Sommer");
    EXPECT_FALSE(lastSearch().contains(kMZRSearchScopeCategories));
    display()->simpleOptionChosen(kMZRSearchScopeCategories, "4711", "Bücher");
    settleAll();
    EXPECT_EQ(lastSearch().value(kMZRSearchScopeCategories), "4711");

    const auto searches = requestsTo("/rest/suche/v1").size();
    display()->simpleOptionChosen(kMZRSearchScopeCategories, "4711", "Bücher");
    settleAll();
    EXPECT_EQ(requestsTo("/rest/suche/v1").size(), searches) << "the active option again sends nothing";
}

TEST_F(SearchDisplay, TheFilterScopeIsMarkedOnlyByAnActiveFilterOutsideTheCategories)
{
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "4711");
    searchAndWait("Sommer");
    MZRScopeBar& scopes = *display()->searchOptionsBar();
    ASSERT_TRUE(scopes.scopeButton(kMZRSearchScopeFilter));
    EXPECT_FALSE(scopes.scopeButton(kMZRSearchScopeFilter)->isSelected());

    display()->filterOptionsChosen({{"filterPREIS", "0-10"}, {"filterSPRACHE", MZRFilterOptionAny}});
    settleAll();
    EXPECT_EQ(lastSearch().value("filterPREIS"), "0-10");
    EXPECT_FALSE(lastSearch().contains("filterSPRACHE")) << "\"any\" drops the group";
    EXPECT_EQ(lastSearch().value(kMZRSearchScopeCategories), "4711") << "a filter keeps the main category";
    EXPECT_TRUE(display()->searchOptionsBar()->scopeButton(kMZRSearchScopeFilter)->isSelected());

    display()->filterOptionsChosen({{"filterPREIS", MZRFilterOptionAny}});
    settleAll();
    EXPECT_FALSE(lastSearch().contains("filterPREIS"));
}

// A filter is offered only over results: one kept from the last term would narrow the next
// term out of sight, to no results and no sheet to take it off. An emptied field lets the
// filters go, and so does a term handed in from another screen (the graph's shop search);
// the main category and the sort stay.
TEST_F(SearchDisplay, AnEmptiedFieldOrAHandedTermLetsTheFiltersOfTheLastTermGo)
{
    for (const bool handed : {false, true}) {
        display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "4711");
        searchAndWait("Sommer");
        display()->simpleOptionChosen(kMZRSearchScopeSorting, "Preis_asc", "Preis aufsteigend");
        display()->filterOptionsChosen({{"filterPREIS", "0-10"}});
        settleAll();
        ASSERT_EQ(lastSearch().value("filterPREIS"), "0-10") << handed;

        if (handed) {
            screen->setInitialSearchTerm("Winter");
            settleAll();
            EXPECT_EQ(lastSearch().value("suchbegriff"), "Winter");
        } else {
            type(QString());
            searchAndWait("Winter");
        }
        EXPECT_FALSE(lastSearch().contains("filterPREIS")) << handed;
        EXPECT_EQ(lastSearch().value(kMZRSearchScopeCategories), "4711") << handed;
        EXPECT_EQ(lastSearch().value(kMZRSearchScopeSorting), "Preis_asc") << handed;
    }
}

// The sort a screen shows, ticks and compares is the one its own list was searched with, not
// the one another screen's search (a subcategory's) stored last.
TEST_F(SearchDisplay, TheSortShownIsTheOneOfTheScreensOwnList)
{
    searchAndWait("Sommer");
    MZRUserSettings().setActiveSortOptionIdentifierSearch("Preis_asc");
    leaveAndComeBack();
    display()->updateSearchOptions();
    ASSERT_TRUE(display()->searchOptionsBar()->scopeButton(kMZRSearchScopeSorting));
    EXPECT_TRUE(display()->searchOptionsBar()->scopeButton(kMZRSearchScopeSorting)->currentTitle().startsWith("Relevanz"));

    const auto searches = requestsTo("/rest/suche/v1").size();
    display()->simpleOptionChosen(kMZRSearchScopeSorting, "Preis_asc", "Preis aufsteigend");
    settleAll();
    EXPECT_EQ(requestsTo("/rest/suche/v1").size(), searches + 1) << "the sort not shown is searched";
    EXPECT_EQ(lastSearch().value(kMZRSearchScopeSorting), "Preis_asc");
    EXPECT_TRUE(display()->searchOptionsBar()->scopeButton(kMZRSearchScopeSorting)->currentTitle().startsWith("Preis aufsteigend"));
}

TEST_F(SearchDisplay, FiltersBlacklistedForTheMainCategoryAreNotOffered)
{
    const auto offered = [this] {
        QStringList names;
        for (const auto& filter :
             display()->searchResultsViewController()->searchDataSource()->pagingController()->availableFilterOptions())
            names << filter->parameterName();
        return names;
    };
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "1001");
    searchAndWait("Sommer");
    EXPECT_TRUE(offered().contains("filterFORMAT"));
    display()->simpleOptionChosen(kMZRSearchScopeCategories, "1002", "Bereich 1002");
    settleAll();
    EXPECT_FALSE(offered().contains("filterFORMAT"));
    EXPECT_TRUE(offered().contains("filterPREIS"));
    // Any main category searches without one: what 1002 hides is offered again.
    display()->simpleOptionChosen(kMZRSearchScopeCategories, kMZRSearchOptionAny, "Alle");
    settleAll();
    EXPECT_FALSE(lastSearch().contains(kMZRSearchScopeCategories));
    EXPECT_TRUE(offered().contains("filterFORMAT"));
}

// The groups of an answer live in the shared object store: those the screen leaves out, and
// a whole screen's when it goes, are deleted there, so searching does not fill it up.
TEST_F(SearchDisplay, FilterGroupsLeaveTheStoreWithTheBlacklistAndWithTheirScreen)
{
    const auto* store = MZRCoreDataController::defaultController().defaultManagedObjectContext();
    ASSERT_TRUE(store);
    const auto offered = [this] {
        return display()->searchResultsViewController()->searchDataSource()->pagingController()->availableFilterOptions();
    };
    // Groups and elements in the store against those the root's search offers.
    const auto expectOnlyTheOffered = [&](const char* when) {
        std::size_t elements = 0;
        for (const auto& filter : offered())
            elements += filter->elements().size();
        EXPECT_EQ(store->countForEntityForName(QStringLiteral("MZRFilter")), offered().size()) << when;
        EXPECT_EQ(store->countForEntityForName(QStringLiteral("MZRFilterElement")), elements) << when;
    };
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "1001");
    searchAndWait("Sommer");
    ASSERT_FALSE(offered().empty());
    expectOnlyTheOffered("a first answer");
    display()->simpleOptionChosen(kMZRSearchScopeCategories, "1002", "Bereich 1002");
    settleAll();
    expectOnlyTheOffered("a blacklisted group left out");

    auto* sub = new MZRSearchViewController;
    sub->setInitialSearchOptions({{kMZRSearchScopeCategories, "1001"}, {"filterKATEGORIEN_2", "101"}});
    sub->setInitialSearchTerm("Sommer");
    navigation->pushViewController(sub, false);
    window.layoutIfNeeded();
    settleAll();
    ASSERT_GT(store->countForEntityForName(QStringLiteral("MZRFilter")), offered().size()) << "the screen above has its own";
    navigation->popViewController(false);
    settleAll();
    testsupport::drainEvents();
    expectOnlyTheOffered("the screen above gone");
}

TEST_F(SearchDisplay, ASubcategoryOpensAScreenHalfASecondLaterThatSearchesIt)
{
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "4711");
    searchAndWait("Sommer");
    display()->subcategoryChosen("101");
    advance(0.4);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    advance(0.1);
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    window.layoutIfNeeded();
    settleAll();
    EXPECT_EQ(lastSearch().value("filterKATEGORIEN_2"), "101");
    EXPECT_EQ(lastSearch().value(kMZRSearchScopeCategories), "4711");
    EXPECT_EQ(lastSearch().value("suchbegriff"), "Sommer");

    // A main category chosen there searches on the root without filters and levels.
    auto* sub = dynamic_cast<MZRSearchViewController*>(navigation->viewControllers().at(1));
    ASSERT_TRUE(sub);
    displayOf(sub)->selectedSearchOptions().insert("filterPREIS", "0-10");
    displayOf(sub)->setResetSearchOnSelection(true);
    displayOf(sub)->simpleOptionChosen(kMZRSearchScopeCategories, "815", "eBooks");
    settleAll();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    const QVariantMap rootOptions = display()->selectedSearchOptions();
    EXPECT_EQ(rootOptions.value(kMZRSearchScopeCategories), "815");
    EXPECT_FALSE(rootOptions.contains("filterKATEGORIEN_2"));
    EXPECT_FALSE(rootOptions.contains("filterPREIS"));
    EXPECT_TRUE(rootOptions.contains(kMZRSearchScopeSorting)) << "the sort stays";
    EXPECT_EQ(lastSearch().value(kMZRSearchScopeCategories), "815");
    EXPECT_FALSE(lastSearch().contains("filterKATEGORIEN_2"));
    window.layoutIfNeeded();
    settleAll();
    expectTheRootShowsItsField();
}

// A main category chosen on the root, either through the subcategory sheet's back arrow
// after a search or in the preselection bar with a typed term, leaves the root the
// search: its field stays when it is shown again, as the one way to a new search.
// The field fills the bar up to the cart, a margin short of it, in the orientation shown:
// after a turn and back it neither keeps the landscape width (over the cart) nor the
// portrait one; a turn while another screen is shown counts when the field shows again.
TEST_F(SearchDisplay, TheFieldEndsAMarginBeforeTheCartAfterATurnAndBack)
{
    expectFieldBeforeCart("portrait");
    turn(true);
    expectFieldBeforeCart("landscape");
    turn(false);
    expectFieldBeforeCart("portrait again");

    navigation->pushViewController(new platform::ui::ViewController, false);
    settleAll();
    turn(true);
    navigation->popViewController(false);
    window.layoutIfNeeded();
    settleAll();
    expectFieldBeforeCart("turned while covered");
    turn(false);
    expectFieldBeforeCart("back");
}

TEST_F(SearchDisplay, TheFieldEndsAMarginBeforeTheCartAfterATurnWhileItsTabWasAway)
{
    // The search in a tab of its own, beside another.
    auto* tabs = new platform::ui::TabBarController;
    screen = new MZRSearchViewController;
    navigation = new platform::ui::NavigationController(screen);
    tabs->setViewControllers({navigation, new platform::ui::ViewController});
    window.setRootViewController(tabs);
    window.layoutIfNeeded();
    settleAll();
    turn(true);
    expectFieldBeforeCart("landscape");

    tabs->setSelectedIndex(1);
    turn(false);
    tabs->setSelectedIndex(0);
    window.layoutIfNeeded();
    settleAll();
    expectFieldBeforeCart("turned on another tab");
}

TEST_F(SearchDisplay, TheRootKeepsItsFieldAfterAMainCategoryChoice)
{
    struct Road {
        const char* name;
        std::function<void()> choose;
    };
    const std::vector<Road> roads{
        {"the sheet's back arrow after a search",
         [this] {
             display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "4711");
             searchAndWait("Sommer");
             display()->setResetSearchOnSelection(true);
             display()->simpleOptionChosen(kMZRSearchScopeCategories, "815", "eBooks");
         }},
        {"the preselection bar with a typed term",
         [this] {
             type("Herbst");
             display()->simpleOptionChosen(kMZRSearchScopeCategories, "4711", "Bücher");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        type("");
        settleAll();
        road.choose();
        settleAll();
        ASSERT_FALSE(display()->isShowingSearchHistory()) << "the choice searched";
        leaveAndComeBack();
        expectTheRootShowsItsField();
    }
}

// A main category chosen in the preselection bar names itself there, also when the sheet's
// back arrow was tapped earlier and the sheet then left without a choice.
TEST_F(SearchDisplay, APreselectionChoiceAfterTheSheetWasLeftNamesItsCategory)
{
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "4711");
    searchAndWait("Sommer");
    display()->setResetSearchOnSelection(true);
    type("");
    settleAll();
    display()->simpleOptionChosen(kMZRSearchScopeCategories, "815", "eBooks");
    settleAll();
    MZRScopeButton* scope = display()->searchOptionsBar()->scopeButton(kMZRSearchScopeCategories);
    ASSERT_TRUE(scope);
    EXPECT_TRUE(scope->currentTitle().startsWith(display()->nameOfCatalogWithFilterId("815"))) << scope->currentTitle().toStdString();
}

// The glue shows the area in front of the host and gives it the focus, and hides it
// without: at each change, and only then.
TEST_F(SearchDisplay, TheAreaShowsHidesAndShowsAgainInFront)
{
    MZRSearchDisplayController& glue = *screen->articleSearchDisplayController();
    platform::ui::View* area = display()->view();
    glue.showSearchController(true);
    EXPECT_FALSE(area->isHidden());
    EXPECT_FALSE(display()->isActive()) << "shown already: nothing changes";

    glue.showSearchController(false);
    EXPECT_TRUE(area->isHidden());
    EXPECT_FALSE(display()->isActive());

    auto* cover = new platform::ui::View(screen->view()->bounds());
    screen->view()->addSubview(cover);
    glue.showSearchController(true);
    testsupport::drainEvents();
    EXPECT_FALSE(area->isHidden());
    EXPECT_EQ(screen->view()->subviews().constLast(), area) << "in front of what came meanwhile";
    EXPECT_TRUE(display()->isActive());
    EXPECT_TRUE(bar().isEditing());

    glue.showSearchController(false);
    testsupport::drainEvents();
    EXPECT_TRUE(area->isHidden());
    EXPECT_FALSE(display()->isActive());
    EXPECT_FALSE(bar().isEditing());

    glue.showSearchController(true);
    EXPECT_FALSE(area->isHidden());
    EXPECT_TRUE(display()->isActive());
}

TEST_F(SearchDisplay, AVanishedMainCategoryFallsBackToAny)
{
    display()->selectedSearchOptions().insert(kMZRSearchScopeCategories, "gone");
    display()->setIsInAfterSearchNavigation(false);
    display()->updateSearchOptions();
    EXPECT_EQ(display()->selectedSearchOptions().value(kMZRSearchScopeCategories), kMZRSearchOptionAny);
    EXPECT_EQ(display()->searchOptionsBar()->scopes().objectForKey(kMZRSearchScopeCategories).value_or(QVariant()).toString(),
              platform::localizedString("search_option_ANY"));
}

namespace {

class TenantListener : public MZRSearchBarDelegate {
public:
    void searchBarSelectedMandantChanged(platform::ui::SearchBar&, const std::shared_ptr<MZRMandant>& mandant) override
    {
        heard.push_back(mandant);
    }
    std::vector<std::shared_ptr<MZRMandant>> heard;
};

} // namespace

TEST_F(SearchDisplay, TheSearchFieldHearsTenantChangesThatNameATenant)
{
    MZRSearchBar field;
    TenantListener listener;
    field.setDelegate(&listener);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(MZRApplicationMandantChangedNotification, nullptr, {});
    center.post(MZRApplicationMandantChangedNotification, nullptr, {{"mandant", QVariant()}});
    EXPECT_TRUE(listener.heard.empty());
    const auto mandant = MZRMandant::applicationMandant();
    ASSERT_TRUE(mandant);
    center.post(MZRApplicationMandantChangedNotification, nullptr, {{"mandant", QVariant::fromValue(mandant)}});
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], mandant);
    field.setDelegate(nullptr);
}

// The placeholder names the shop, the last word of the tenant's text without its brackets.
TEST_F(SearchDisplay, ATenantChangeNamesTheShopInThePlaceholder)
{
    const auto mandant = MZRMandant::applicationMandant();
    ASSERT_TRUE(mandant);
    ASSERT_NE(mandant->name(), mandant->text());
    display()->searchBarSelectedMandantChanged(bar(), mandant);
    EXPECT_EQ(bar().placeholder(), platform::localizedString(QStringLiteral("search_searchbar_placeholder_text"))
                                       .replace(QStringLiteral("%@"), mandant->name()));
}

TEST(SearchBarSize, ShortInputLandscapeAndPortrait)
{
    EXPECT_EQ(mzr_searchBarSizeForTraitCollection(true, true), QSizeF(150, 44));
    EXPECT_EQ(mzr_searchBarSizeForTraitCollection(true, false), QSizeF(300, 44));
    EXPECT_EQ(mzr_searchBarSizeForTraitCollection(false, false), QSizeF(200, 44));
}

// On the tablet the suggestions are a popover at the field; an empty answer closes it.
TEST_F(SearchDisplay, AnEmptyAnswerClosesTheTabletPopover)
{
    const auto previous = platform::Device::idiom();
    platform::Device::setIdiom(platform::Device::Idiom::Pad);
    auto* tablet = new MZRSearchViewController;
    navigation->pushViewController(tablet, false);
    window.layoutIfNeeded();
    MZRSearchDisplayViewController* area = displayOf(tablet);
    settleAll();

    area->searchAutoSuggestWithTerm("Som");
    ASSERT_TRUE(testsupport::runUntil([area] { return area->isShowingAutoSuggest(); }));
    EXPECT_EQ(area->autoSuggestTableViewController()->presentingViewController(), area);
    backend.addFault({.path = "/rest/suggest", .body = "[]"});
    area->searchAutoSuggestWithTerm("Somx");
    EXPECT_TRUE(testsupport::runUntil([area] { return !area->isShowingAutoSuggest(); }));
    platform::Device::setIdiom(previous);
}

// The field's focus stands for the keyboard: off Wi-Fi it limits the covers to the first
// rows while it edits; losing it saves the term, half typed or not, and lifts the limit.
TEST_F(SearchDisplay, TheFieldsFocusIsTheKeyboard)
{
    const auto previous = platform::net::Reachability::setShared(
        platform::net::Reachability::fixed(platform::net::Reachability::Status::ReachableViaWWAN));
    const auto results = display()->searchResultsViewController()->searchDataSource();
    ASSERT_TRUE(bar().becomeFirstResponder());
    testsupport::drainEvents();
    EXPECT_TRUE(results->lowTrafficMode());
    EXPECT_EQ(results->numberOfItemsPerRow(), 3) << "the phone grid's columns";

    type("Somm");
    bar().resignFirstResponder();
    testsupport::drainEvents();
    EXPECT_FALSE(display()->isActive());
    EXPECT_FALSE(results->lowTrafficMode());
    EXPECT_EQ(MZRSearchHistoryDataProvider::sharedProvider()->searchTermStack(), QStringList{"Somm"});
    platform::net::Reachability::setShared(previous);
}
