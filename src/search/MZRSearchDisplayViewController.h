#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseViewController.h"
#include "MZRScopeBar.h"
#include "MZRScopeBarDelegate.h"
#include "MZRSearchAutoSuggestTableViewController.h"
#include "MZRSearchHistoryTableViewController.h"

#include "foundation/MainQueue.h"
#include "foundation/OrderedDictionary.h"
#include "ui/Image.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

class MZRFilterElement;
class MZRSearchDisplayView;
class MZRSortOption;
class MZRSearchDisplayViewController;
class MZRSearchResultsCollectionViewController;

namespace platform {
struct Notification;
namespace net {
class OperationQueue;
}
} // namespace platform

// Hears the search area's state; only the barcode row must be answered.
class MZRSearchDisplayViewControllerDelegate {
public:
    virtual ~MZRSearchDisplayViewControllerDelegate() = default;
    virtual void searchDisplayViewControllerDidSelectBarcodeButton(MZRSearchDisplayViewController& controller) = 0;
    virtual void searchDisplayViewControllerWillBecomeActive(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerDidBecomeActive(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerWillResignActive(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerDidResignActive(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerDidBeginSearch(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerDidEndSearch(MZRSearchDisplayViewController&) {}
    virtual void searchDisplayViewControllerDidShowHistory(MZRSearchDisplayViewController&) {}
};

// The working area under a search field it does not own: the term history or the
// results of the current search, the options bar above them, suggestions while typing
// (asked for after the input delay, from the third character), the start of searches
// and the saving of terms.
class MZRSearchDisplayViewController : public MZRBaseViewController,
                                       public MZRContentInsetsHook,
                                       public MZRSearchHistoryTableViewControllerDelegate,
                                       public MZRScopeBarDelegate,
                                       public MZRSearchAutoSuggestTableViewControllerDelegate,
                                       public MZRSearchBarDelegate {
    Q_OBJECT
public:
    // The field is not owned; its delegate becomes this controller.
    explicit MZRSearchDisplayViewController(platform::ui::SearchBar* searchBar, QObject* parent = nullptr);
    ~MZRSearchDisplayViewController() override;

    MZRSearchResultsCollectionViewController* searchResultsViewController();
    MZRSearchHistoryTableViewController* searchHistoryTableViewController();
    MZRSearchAutoSuggestTableViewController* autoSuggestTableViewController() const { return m_autoSuggestTableViewController; }
    platform::net::OperationQueue* autoSuggestQueue() const { return m_autoSuggestQueue; }
    MZRSearchDisplayView* contentView();
    MZRScopeBar* searchOptionsBar() const { return m_searchOptionsBar; }
    platform::ui::SearchBar* searchBar() const { return m_searchBar; }

    MZRSearchDisplayViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRSearchDisplayViewControllerDelegate* delegate) { m_delegate = delegate; }

    bool isActive() const { return m_active; }
    bool isInAfterSearchNavigation() const { return m_isInAfterSearchNavigation; }
    void setIsInAfterSearchNavigation(bool after) { m_isInAfterSearchNavigation = after; }
    bool isShowingSearchHistory() const { return m_isShowingSearchHistory; }
    bool shouldSaveToHistory() const { return m_shouldSaveToHistory; }
    bool resetSearchOnSelection() const { return m_resetSearchOnSelection; }
    void setResetSearchOnSelection(bool reset) { m_resetSearchOnSelection = reset; }
    const QString& currentCategoryName() const { return m_currentCategoryName; }
    void setCurrentCategoryName(const QString& name) { m_currentCategoryName = name; }
    const QString& lastAutoSuggestSearchTerm() const { return m_lastAutoSuggestSearchTerm; }
    bool hasPendingSuggestionDelay() const { return m_incrementalSearchTimer.isActive(); }

    // The field's text without surrounding white space; setting it writes the trimmed text.
    QString searchText() const;
    void setSearchText(const QString& text);

    void setIsActive(bool active, bool animated = true);
    // A term starts a search (with the check, only a valid one); an empty one brings
    // the history back.
    void beginSearchWithSearchText(const QString& term, bool checkSearchTermValidity);
    virtual void performSearchWithTerm(const QString& term, const QVariantMap& options);
    void saveSearchTextToHistory();
    void hideKeyboardAndSaveSearchText();
    void showKeyboard();
    virtual void didDisplaySearchSubcategory();
    // A screen pushed for a subcategory, not the search tab's root.
    bool showsSubcategory() const;
    void loadMoreFinished(const platform::Notification& notification);
    // The field's focus stands for the keyboard on a desktop.
    void keyboardWillShow();
    void keyboardWillHide();

    // --- suggestions
    void searchAutoSuggestWithTerm(const QString& term);
    void cancelAllAutoSuggestOperations();
    // Stops the input delay, drops the answers on their way and hides the list: for a term
    // put into the field by code, a text too short to suggest for, a search begun and the
    // end of editing.
    void cancelPendingSuggestions();
    void showAutoSuggest();
    void hideAutoSuggest();
    bool isShowingAutoSuggest() const;

    // --- options
    // {"filterKATEGORIEN_1": ["any", the main categories' filter ids], "sortierung": the
    // configured sort values}; kept per category tree.
    QVariantMap searchOptions();
    QVariantMap& selectedSearchOptions();
    void setSelectedSearchOptions(const QVariantMap& options) { m_selectedSearchOptions = options; m_hasSelectedSearchOptions = true; }
    const QHash<QString, QString>& mainCategoryFilterIdsToCategoryIds();
    const QString& selectedMainCategoryFilterId() const { return m_selectedMainCategoryFilterId; }
    void setSelectedMainCategoryFilterId(const QString& filterId) { m_selectedMainCategoryFilterId = filterId; }
    virtual void setupSearchOptionsBar();
    virtual void updateSearchOptions();
    // Drops the filters chosen from the selected options; the category levels and the sort
    // stay.
    void removeChosenFilters();
    // The sort this screen's list goes with: the one chosen on it, else the one its last
    // answer marked, else the search's stored one (another screen may have stored its own).
    std::shared_ptr<MZRSortOption> activeSortOption();
    quint64 layoutToggleButtonState() const { return m_layoutToggleButtonState; }
    void setLayoutToggleButtonState(quint64 state);
    void toggleLayout();
    static platform::ui::Image layoutImageForContentViewLayout(quint64 layout);
    // "any" and a vanished main category give "search_option_ANY".
    QString nameOfCatalogWithFilterId(const QString& filterId);
    static QString localizedStringForSearchOptionKey(const QString& key);
    static QString titleForScope(const QString& scope);
    std::vector<std::shared_ptr<MZRFilterElement>> subcategoriesFilterOptions();
    // The choices the option sheets hand back: a key of a simple sheet (main category
    // before a search, or sort), the ticked value per filter group, a subcategory.
    void simpleOptionChosen(const QString& scope, const QString& key, const QString& title);
    void filterOptionsChosen(const QVariantMap& valuesByGroup);
    void subcategoryChosen(const QString& parameterValue);
    void showMainCategories();
    void didChangeMainCategoryFilter();

    // --- MZRContentInsetsHook
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    // --- history
    void searchHistoryTableViewControllerDidSelectBarcodeScannerButton(MZRSearchHistoryTableViewController& controller) override;
    void searchHistoryTableViewControllerDidSelectTableEntry(MZRSearchHistoryTableViewController& controller,
                                                             const QString& term) override;
    void searchHistoryTableViewControllerWantsKeyboardDismissed(MZRSearchHistoryTableViewController& controller) override;
    // --- scope bar
    void didSelectScope(MZRScopeBar& scopeBar, const QString& identifier) override;
    // --- suggestion list
    void autoSuggestTableViewControllerDidSelectSuggestion(MZRSearchAutoSuggestTableViewController& controller,
                                                           const QVariantMap& suggestion) override;
    // --- search field
    bool searchBarShouldBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar) override;
    void searchBarSelectedMandantChanged(platform::ui::SearchBar& searchBar, const std::shared_ptr<MZRMandant>& mandant) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    void performDelayedSearchTimer(const QString& searchText);
    void showSearchOptionsForScope(const QString& scope);
    void showSimpleOptions(const platform::OrderedDictionary<QString, QString>& options, const QString& scope,
                           const QString& activeKey);
    void showAfterSearchSortOptions();
    void showAfterSearchFilterOptions();
    void showAfterSearchSubcategories();
    void invalidateSearchOptions();

    QPointer<platform::ui::SearchBar> m_searchBar;
    MZRSearchDisplayViewControllerDelegate* m_delegate = nullptr;
    QPointer<MZRSearchResultsCollectionViewController> m_searchResultsViewController;
    QPointer<MZRSearchHistoryTableViewController> m_searchHistoryTableViewController;
    QPointer<MZRSearchAutoSuggestTableViewController> m_autoSuggestTableViewController;
    QPointer<MZRSearchDisplayView> m_contentView;
    QPointer<MZRScopeBar> m_searchOptionsBar;
    platform::net::OperationQueue* m_autoSuggestQueue = nullptr;
    platform::Timer m_incrementalSearchTimer;
    bool m_active = false;
    bool m_isInAfterSearchNavigation = false;
    bool m_isShowingSearchHistory = false;
    bool m_shouldSaveToHistory = true;
    bool m_resetSearchOnSelection = false;
    bool m_hasSelectedSearchOptions = false;
    QVariantMap m_selectedSearchOptions;
    QString m_currentCategoryName;
    QString m_lastAutoSuggestSearchTerm;
    QString m_selectedMainCategoryFilterId;
    quint64 m_layoutToggleButtonState = 0;
    // searchOptions() of the current tree, made again after a tree or tenant change.
    std::optional<QVariantMap> m_searchOptionsCache;
    QHash<QString, QString> m_mainCategoryFilterIdsToCategoryIds;
};
