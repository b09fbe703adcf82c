#include "MZRSearchSampleScreens.h"

#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRModalSearchNavigationController_iPad.h"
#include "MZRModalSearchSideMenuTableViewController_iPad.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRSearchDisplayViewController_iPad.h"
#include "MZRFilterElement.h"
#include "MZRCoreDataController.h"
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
    if (kind == Kind::Subcategory) {
        setInitialSearchOptions({{kMZRSearchScopeCategories, QStringLiteral("4711")},
                                 {QStringLiteral("filterKATEGORIEN_2"), QStringLiteral("101")}});
        setInitialCategoryName(QStringLiteral("Romane"));
        setInitialSearchTerm(QStringLiteral("Sommer"));
    }
}

void MZRSearchSampleScreen::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSuggestions"),
                                            []() { return new MZRSearchSampleScreen(Kind::Suggestions); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleFilterSheet"),
                                            []() { return new MZRSearchSampleScreen(Kind::FilterSheet); });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSubcategory"),
                                            []() { return new MZRSearchSampleScreen(Kind::Subcategory); });
    // The modal search with a subcategory level pushed ("Sommer" in Bücher, Romane).
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleSubcategoryLevel"), []() {
        auto* modal = MZRModalSearchNavigationController_iPad::modalSearchViewControllerWithTabBarController(nullptr);
        MZRSearchDisplayViewController_iPad* root = modal->rootSearchDisplayViewController();
        root->setSearchBarShouldBecomeFirstResponder(false);
        root->setSearchText(QStringLiteral("Sommer"));
        root->selectedSearchOptions().insert(kMZRSearchScopeCategories, QStringLiteral("4711"));
        root->setCurrentCategoryFilterID(QStringLiteral("4711"));
        auto element = MZRFilterElement::insertInManagedObjectContext(
            MZRCoreDataController::defaultController().defaultManagedObjectContext());
        element->setName(QStringLiteral("Romane"));
        element->setParameterName(QStringLiteral("filterKATEGORIEN_2"));
        element->setParameterValue(QStringLiteral("101"));
        modal->didSelectSubcategory(*modal->sideMenuTableViewController(), QVariant::fromValue(element));
        return modal;
    });
    // What the article page pushes for an author and for a performer (shop type 9).
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSampleAuthor"), []() {
        return MZRAuthorArticlesDisplayViewController::authorArticlesScreen(QStringLiteral("Autorin 5"), 0);
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRSearchSamplePerformer"), []() {
        return MZRAuthorArticlesDisplayViewController::authorArticlesScreen(
            QStringLiteral("Interpretin 7"), MZRAuthorArticlesDisplayViewController::searchTypeForShopType(MZRShopType(9)));
    });
}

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
    if (std::exchange(m_started, true))
        return;
    if (m_kind == Kind::Suggestions)
        typeKey(1);
    else if (m_kind == Kind::FilterSheet)
        setInitialSearchTerm(QStringLiteral("Sommer"));
}

void MZRSearchSampleScreen::typeKey(int typed)
{
    MZRSearchDisplayViewController* display = articleSearchDisplayController()->searchDisplayViewController();
    const QString text = kTyped.left(typed);
    display->searchBar()->setText(text);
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
        if (shown->isShowingAutoSuggest() && shown->autoSuggestQueue()->operationCount() == 0) {
            self->done();
            return;
        }
        platform::dispatchMainAfter(kKeyInterval, *waitForList);
    };
    platform::dispatchMainAfter(MZRUserSettings().searchInputDelay(), *waitForList);
}

void MZRSearchSampleScreen::searchDisplayControllerDidEndSearch(MZRSearchDisplayController& controller)
{
    MZRSearchViewController::searchDisplayControllerDidEndSearch(controller);
    if (!m_loading || m_kind == Kind::Suggestions)
        return;
    // The grid's own first load, before the search, ends without a term.
    const auto results = controller.searchDisplayViewController()->searchResultsViewController()->searchDataSource();
    if (!results->searchTerm() || results->searchTerm()->isEmpty())
        return;
    if (m_kind == Kind::FilterSheet) {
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
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}
