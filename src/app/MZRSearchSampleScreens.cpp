/*
 * Drives search screens into a chosen state through the callbacks that handle user input, then
 * reports the first load as finished. In the first class the kind decides the path: suggestions
 * are typed key by key and polled for, the filter sheet opens when a search ends, and the
 * subcategory is done when its search ends. The second class polls the modal search's navigation
 * stack until a pushed level has results. Both start their work on the first appearance only, and
 * both clear `m_loading` before they report.
 */
#include "MZRSearchSampleScreens.h"

#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRModalSearchContainerViewController_iPad.h"
#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRSearchConstants.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchDisplayViewController.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRUserSettings.h"

#include "foundation/MainQueue.h"
#include "net/OperationQueue.h"

#include <QPointer>

namespace {
constexpr double kKeyInterval = 0.1;
const QString kTyped = QStringLiteral("Som");
} // namespace

MZRSearchSampleScreen::MZRSearchSampleScreen(Kind kind, QObject* parent) : MZRSearchViewController(parent), m_kind(kind)
{
    // The subcategory's scope, filter and term are set before the view loads, so `viewDidAppear`
    // has nothing to start for this kind. The other kinds wait until the screen is shown.
    if (kind == Kind::Subcategory) {
        setInitialSearchOptions({{kMZRSearchScopeCategories, QStringLiteral("4711")},
                                 {QStringLiteral("filterKATEGORIEN_2"), QStringLiteral("101")}});
        setInitialCategoryName(QStringLiteral("Romane"));
        setInitialSearchTerm(QStringLiteral("Sommer"));
    }
}

void MZRSearchSampleScreen::registerScreens()
{
    // Each factory makes a new screen when it is called. The names used for the three kinds have
    // to match what `className()` returns for them.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSuggestions"),
                                            []() { return new MZRSearchSampleScreen(Kind::Suggestions); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleFilterSheet"),
                                            []() { return new MZRSearchSampleScreen(Kind::FilterSheet); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSubcategory"),
                                            []() { return new MZRSearchSampleScreen(Kind::Subcategory); });
    // The modal search with a subcategory level pushed ("Sommer", first subcategory).
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSubcategoryLevel"),
                                            []() { return new MZRSearchSampleSubcategoryLevel; });
    // What the article page pushes for an author and for a performer (shop type 9).
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleAuthor"), []() {
        return MZRAuthorArticlesDisplayViewController::authorArticlesScreen(QStringLiteral("Autorin 5"), 0);
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSamplePerformer"), []() {
        return MZRAuthorArticlesDisplayViewController::authorArticlesScreen(
            QStringLiteral("Interpretin 7"), MZRAuthorArticlesDisplayViewController::searchTypeForShopType(MZRShopType(9)));
    });
}

// Three registered screens share this class, so the name comes from the kind. The return after the
// switch serves the subcategory and also gives the function a value on every path.
QString MZRSearchSampleScreen::className() const
{
    switch (m_kind) {
    case Kind::Suggestions:
        return QStringLiteral("MZRSearchSampleSuggestions");
    case Kind::FilterSheet:
        return QStringLiteral("MZRSearchSampleFilterSheet");
    case Kind::Subcategory:
        break;
    }
    return QStringLiteral("MZRSearchSampleSubcategory");
}

void MZRSearchSampleScreen::viewDidAppear(bool animated)
{
    MZRSearchViewController::viewDidAppear(animated);
    // The screen can appear again, for example after something covering it closes; the exchange
    // returns the old value, so only the first appearance gets past this line.
    if (std::exchange(m_started, true))
        return;
    if (m_kind == Kind::Suggestions)
        typeKey(1);
    else if (m_kind == Kind::FilterSheet)
        setInitialSearchTerm(QStringLiteral("Sommer"));
}

// Types one more character per call and schedules itself for the next: 1 gives "S", 2 gives "So",
// 3 gives "Som". After the last one it polls until the suggestions are there, then calls `done()`.
void MZRSearchSampleScreen::typeKey(int typed)
{
    MZRSearchDisplayViewController* display = articleSearchDisplayController()->searchDisplayViewController();
    const QString text = kTyped.left(typed);
    display->searchBar()->setText(text);
    // The delegate method is called directly with the new text, so each step is handled as a
    // change of the input and not just as a new text in the bar.
    display->searchBarTextDidChange(*display->searchBar(), text);
    QPointer<MZRSearchSampleScreen> self(this);
    if (typed < kTyped.size()) {
        platform::dispatchMainAfter(kKeyInterval, [self, typed] {
            if (self)
                self->typeKey(typed + 1);
        });
        return;
    }
    // After the delay and the answer.
    const auto waitForList = std::make_shared<std::function<void()>>();
    *waitForList = [self, waitForList] {
        if (!self)
            return;
        MZRSearchDisplayViewController* shown = self->articleSearchDisplayController()->searchDisplayViewController();
        // Both conditions are needed: the list may already be showing while a request for the
        // latest text is still queued, and an empty queue alone could mean that no request has
        // started yet.
        if (shown->isShowingAutoSuggest() && shown->autoSuggestQueue()->operationCount() == 0) {
            self->done();
            return;
        }
        platform::dispatchMainAfter(kKeyInterval, *waitForList);
    };
    // The first look waits for the user's input delay, as the suggestions are not expected before
    // it has passed; later looks follow every 0.1 seconds.
    platform::dispatchMainAfter(MZRUserSettings().searchInputDelay(), *waitForList);
}

void MZRSearchSampleScreen::searchDisplayControllerDidEndSearch(MZRSearchDisplayController& controller)
{
    MZRSearchViewController::searchDisplayControllerDidEndSearch(controller);
    // Suggestions end through the polling in `typeKey`, so a finished search must not end their
    // loading. After `done()` further searches are ignored here too.
    if (!m_loading || m_kind == Kind::Suggestions)
        return;
    // The grid's own first load, before the search, ends without a term.
    const auto results = controller.searchDisplayViewController()->searchResultsViewController()->searchDataSource();
    if (!results->searchTerm() || results->searchTerm()->isEmpty())
        return;
    if (m_kind == Kind::FilterSheet) {
        // Loading goes on for half a second after the sheet opens. A search that ends in that time
        // would get here again, and the flag keeps it from selecting the filter scope twice.
        if (std::exchange(m_sheetOpened, true))
            return;
        MZRSearchDisplayViewController* display = controller.searchDisplayViewController();
        display->didSelectScope(*display->searchOptionsBar(), kMZRSearchScopeFilter);
        // The sheet slides in.
        QPointer<MZRSearchSampleScreen> self(this);
        platform::dispatchMainAfter(0.5, [self] {
            if (self)
                self->done();
        });
        return;
    }
    done();
}

void MZRSearchSampleScreen::done()
{
    // Several callbacks can lead here, so only the first one reports the end of loading.
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}

MZRSearchSampleSubcategoryLevel::MZRSearchSampleSubcategoryLevel(QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRBaseViewController, parent)
{
}

QString MZRSearchSampleSubcategoryLevel::className() const { return QStringLiteral("MZRSearchSampleSubcategoryLevel"); }

void MZRSearchSampleSubcategoryLevel::viewDidAppear(bool animated)
{
    MZRBaseSearchViewController_iPad::viewDidAppear(animated);
    // A second appearance must not open another search or start a second polling loop.
    if (std::exchange(m_started, true))
        return;
    auto* modal = qobject_cast<MZRModalSearchNavigationController_iPad*>(modalSearch());
    // Made while this screen was not yet in the tab bar, it mirrors no tabs: made again.
    if (modal && modal->viewControllerIdentifiers().isEmpty() && tabBarController()) {
        modal = MZRModalSearchNavigationController_iPad::modalSearchViewControllerWithTabBarController(tabBarController());
        setModalSearch(modal);
    }
    // Without a modal search there is nothing to wait for; reporting the end here keeps a waiting
    // caller from hanging.
    if (!modal) {
        done();
        return;
    }
    openSearchWithInitialTerm(QStringLiteral("Sommer"));
    QPointer<MZRSearchSampleSubcategoryLevel> self(this);
    QPointer<MZRModalSearchNavigationController_iPad> search(modal);
    // The root's results first, then the level's.
    const auto waitForLevel = std::make_shared<std::function<void()>>();
    *waitForLevel = [self, search, waitForLevel] {
        if (!self || !search)
            return;
        MZRModalSearchSideMenuTableViewController_iPad* menu = search->sideMenuTableViewController();
        // One controller on the stack means only the root is there. Its menu must have switched to
        // the state after a search and offer a subcategory before `front()` may be called. Once a
        // level is pushed, the count is above one and later looks skip this block, so the
        // subcategory is selected once.
        if (search->viewControllers().size() == 1) {
            if (!menu->isInAfterSearchNavigation() || menu->subcategories().isEmpty()) {
                platform::dispatchMainAfter(0.1, *waitForLevel);
                return;
            }
            search->didSelectSubcategory(*menu, menu->subcategories().front());
        }
        // Right after the selection the top may not be the new level yet, or its menu may still
        // lack results. The casts give null for another type, and each unmet condition leads to a
        // new look 0.1 seconds later.
        auto* level = qobject_cast<MZRModalSearchSideMenuContainerViewController_iPad*>(search->viewControllers().last());
        auto* levelMenu = level ? qobject_cast<MZRModalSearchSideMenuTableViewController_iPad*>(level->sideMenuViewController()) : nullptr;
        if (!levelMenu || !levelMenu->isInAfterSearchNavigation() || levelMenu->totalNumberOfArticles() == 0) {
            platform::dispatchMainAfter(0.1, *waitForLevel);
            return;
        }
        self->done();
    };
    platform::dispatchMainAfter(0.1, *waitForLevel);
}

void MZRSearchSampleSubcategoryLevel::done()
{
    m_loading = false;
    firstLoadDidFinish();
}
