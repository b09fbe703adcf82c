/*
 * Drives a search screen from the events of its field. Typing leads, after a delay, to a
 * suggestion request; the search button, a history row or a suggestion leads to
 * beginSearchWithSearchText, which swaps the results and history layers and hands the term to the
 * data source. Each page that arrives comes back as a notification and decides whether the options
 * bar changes. Three flags carry the state between these paths: active, history shown, and
 * after-search navigation. Callbacks that may outlive the controller hold it through a QPointer.
 * The view must be loaded before field events are handled, since loading creates the suggestion
 * list they use.
 */
#include "MZRSearchDisplayViewController.h"

#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRBootstrapSettings.h"
#include "MZRConfiguration.h"
#include "MZRFilter.h"
#include "MZRFilterElement.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"
#include "MZROptionsController.h"
#include "MZRScopeBar.h"
#include "MZRScopeButton.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRSearchConstants.h"
#include "MZRSearchDisplayView.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRSearchResultsCollectionViewController.h"
#include "MZRSearchViewController.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopCategory.h"
#include "MZRSortOption.h"
#include "MZRStringAddition.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "net/OperationQueue.h"
#include "ui/PopoverPresentationController.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"

#include "MZRAutoSuggestOperation.h"
#include "MZRWebService.h"

using platform::ui::View;

namespace {

// Height only; the popover's width follows the search field, see showAutoSuggest.
constexpr double kAutoSuggestPopoverHeight = 300;

// Room kept free at the bottom of the embedded suggestion list, so that its last row can be
// scrolled clear of the tab bar.
constexpr double kTabBarInset = 49;


} // namespace

MZRSearchDisplayViewController::MZRSearchDisplayViewController(platform::ui::SearchBar* searchBar, QObject* parent)
    : MZRBaseViewController(parent), m_searchBar(searchBar), m_autoSuggestQueue(new platform::net::OperationQueue(1, this))
{
    // The options are built from the category tree and cached, so a newly loaded tree and a change
    // of mandant both make the cache stale.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, MZRCategoryTreeLoadingFinishedNotification, [this](const platform::Notification&) {
        invalidateSearchOptions();
    });
    center.addObserver(this, MZRApplicationMandantChangedNotification, [this](const platform::Notification&) {
        invalidateSearchOptions();
    });
}

MZRSearchDisplayViewController::~MZRSearchDisplayViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The field outlives or precedes this controller at its owner's will, and another controller
    // may have taken over its delegate: only our own entry is cleared.
    if (m_searchBar && m_searchBar->delegate() == this)
        m_searchBar->setDelegate(nullptr);
    m_autoSuggestQueue->cancelAllOperations();
    // A list once dismissed has no parent any more.
    if (m_autoSuggestTableViewController && !m_autoSuggestTableViewController->parent())
        delete m_autoSuggestTableViewController.data();
}

// Created on first use, so callers need not care whether the view has loaded. Only viewDidLoad
// puts it into the view hierarchy. The QPointer turns null if the object is deleted elsewhere, and
// the next call would then make a new, unembedded one.
MZRSearchResultsCollectionViewController* MZRSearchDisplayViewController::searchResultsViewController()
{
    if (!m_searchResultsViewController)
        m_searchResultsViewController = new MZRSearchResultsCollectionViewController;
    return m_searchResultsViewController;
}

MZRSearchHistoryTableViewController* MZRSearchDisplayViewController::searchHistoryTableViewController()
{
    if (!m_searchHistoryTableViewController) {
        m_searchHistoryTableViewController = new MZRSearchHistoryTableViewController;
        m_searchHistoryTableViewController->setDelegate(this);
    }
    return m_searchHistoryTableViewController;
}

// Usable before loadView, which hands out this same object: contentView() and the controller's
// view are one, and the layers and the options bar are ordered among its subviews.
MZRSearchDisplayView* MZRSearchDisplayViewController::contentView()
{
    if (!m_contentView) {
        m_contentView = new MZRSearchDisplayView;
        m_contentView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    }
    return m_contentView;
}

void MZRSearchDisplayViewController::loadView() { setView(contentView()); }

void MZRSearchDisplayViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    // The child fills its container at once and follows its size from then on through the flexible
    // mask.
    const auto embed = [this](platform::ui::ViewController* child, View* container) {
        addChildViewController(child);
        child->view()->setFrame(container->bounds());
        child->view()->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        container->addSubview(child->view());
    };
    embed(searchResultsViewController(), contentView()->searchResultsContainer());
    embed(searchHistoryTableViewController(), contentView()->historyViewContainer());
    // The history layer starts on top of the results, so the flag has to agree before the first
    // search.
    m_isShowingSearchHistory = true;

    m_autoSuggestTableViewController = new MZRSearchAutoSuggestTableViewController(this);
    // On an iPad the list is presented as a popover; elsewhere it is added as a child view. The
    // show, hide and state methods below all split along this same line.
    if (MZRUtils::isDeviceiPad()) {
        m_autoSuggestTableViewController->setModalPresentationStyle(ModalPresentationStyle::Popover);
        // Shown again after every dismissal (also one of the whole modal search it sits in).
        m_autoSuggestTableViewController->setKeptAfterDismissal(true);
    }
    m_autoSuggestTableViewController->setDelegate(this);

    setupSearchOptionsBar();
    // Done after the children and the suggestion list exist: the field's callbacks reach
    // setIsActive, which reads the list without a null check.
    if (m_searchBar)
        m_searchBar->setDelegate(this);
    // Heard while away too: a first page that came meanwhile left the options of before the
    // search over its results, for good.
    const auto source = searchResultsViewController()->searchDataSource();
    // The last argument limits the observer to this screen's own data source, so pages loaded by
    // another search screen leave these options alone.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification& notification) { loadMoreFinished(notification); },
        static_cast<const MZRFetchMoreArrayCollectionViewDataSource*>(source.get()));
}

// Reports results and history only while they are children of this controller. The suggestion list
// is left out, even when it is embedded as a child.
QList<platform::ui::ViewController*> MZRSearchDisplayViewController::shownChildViewControllers() const
{
    QList<platform::ui::ViewController*> shown;
    if (m_searchResultsViewController && m_searchResultsViewController->parentViewController() == this)
        shown << m_searchResultsViewController.data();
    if (m_searchHistoryTableViewController && m_searchHistoryTableViewController->parentViewController() == this)
        shown << m_searchHistoryTableViewController.data();
    return shown;
}

void MZRSearchDisplayViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // Both are needed because the title is made from the field's text and the category name;
    // whether this is a subcategory screen at all is checked in the called method.
    if (!m_currentCategoryName.isEmpty() && !searchText().isEmpty())
        didDisplaySearchSubcategory();
    // The grid is the authority on the layout and may have changed while this screen was away. The
    // state is taken over first, as the image is picked from it.
    auto* grid = searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController();
    setLayoutToggleButtonState(grid->layoutMode());
    if (m_searchOptionsBar)
        m_searchOptionsBar->setImage(layoutImageForContentViewLayout(m_layoutToggleButtonState), kMZRScopeLayout, false);
}

void MZRSearchDisplayViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // Skipped only on an iPad with text in the field; an iPad with an empty field and every other
    // device update the bar on each appearance.
    if (!MZRUtils::isDeviceiPad() || searchText().isEmpty())
        updateSearchOptions();
}

void MZRSearchDisplayViewController::viewWillDisappear(bool animated)
{
    MZRBaseViewController::viewWillDisappear(animated);
    cancelAllAutoSuggestOperations();
}

// A destroyed field reads as an empty text, which callers handle like a field nobody has typed in.
QString MZRSearchDisplayViewController::searchText() const
{
    return m_searchBar ? mzr_stringByTrimmingWhitespaces(m_searchBar->text()) : QString();
}

void MZRSearchDisplayViewController::setSearchText(const QString& text)
{
    if (m_searchBar)
        m_searchBar->setText(mzr_stringByTrimmingWhitespaces(text));
}

// --- focus and keyboard

void MZRSearchDisplayViewController::keyboardWillShow()
{
    // Low traffic mode is entered only off WiFi, but keyboardWillHide leaves it unconditionally,
    // so a change of network while typing cannot leave it switched on.
    if (MZRWebService::isUsingWiFi())
        return;
    const auto source = searchResultsViewController()->searchDataSource();
    auto* grid = searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController();
    source->setLowTrafficMode(true);
    source->setNumberOfItemsPerRow(qint64(grid->layout()->numberOfColumns()));
}

void MZRSearchDisplayViewController::keyboardWillHide()
{
    saveSearchTextToHistory();
    // The mode has to be off before the reload, so that the cells are asked for again under normal
    // conditions. A grid whose view was never loaded has nothing to redraw.
    searchResultsViewController()->searchDataSource()->setLowTrafficMode(false);
    auto* grid = searchResultsViewController()->articleDisplayViewController()->articleCollectionViewController();
    if (grid->isViewLoaded())
        grid->collectionView()->reloadData();
}

void MZRSearchDisplayViewController::searchBarTextDidBeginEditing(platform::ui::SearchBar&)
{
    // Runs on every gain of focus, also when already active; the delegate's pair of calls below
    // comes only with a real change of state.
    keyboardWillShow();
    if (m_active)
        return;
    if (m_delegate)
        m_delegate->searchDisplayViewControllerWillBecomeActive(*this);
    setIsActive(true, true);
    if (m_delegate)
        m_delegate->searchDisplayViewControllerDidBecomeActive(*this);
}

void MZRSearchDisplayViewController::searchBarTextDidEndEditing(platform::ui::SearchBar&)
{
    // Entered again when setIsActive takes the focus away and the field reports the end of
    // editing. By then m_active is false, so the delegate hears of the change once.
    if (m_active) {
        if (m_delegate)
            m_delegate->searchDisplayViewControllerWillResignActive(*this);
        setIsActive(false, true);
        if (m_delegate)
            m_delegate->searchDisplayViewControllerDidResignActive(*this);
    }
    // The input delay would otherwise bring the list back over what follows.
    cancelPendingSuggestions();
    // A hidden keyboard saves the term, half typed or not.
    keyboardWillHide();
}

void MZRSearchDisplayViewController::searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar)
{
    // Cancel counts as the end of editing. The field may still have the focus here; setIsActive
    // then gives it up.
    searchBarTextDidEndEditing(searchBar);
}

bool MZRSearchDisplayViewController::searchBarShouldBeginEditing(platform::ui::SearchBar&) { return true; }

void MZRSearchDisplayViewController::setIsActive(bool active, bool animated)
{
    (void)animated;
    if (active == m_active)
        return;
    // Set before the focus moves: the editing callbacks this causes must already see the new
    // state, or they would start the same change again.
    m_active = active;
    if (!active) {
        hideKeyboardAndSaveSearchText();
        return;
    }
    showKeyboard();
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    // The length is that of the raw text, spaces included. With a minimum of 3, "mi" gets the
    // keyboard but no suggestions.
    if (quint64(text.size()) < searchResultsViewController()->minSearchTextLength())
        return;
    // Returning to an unchanged field shows the held list without a request. If the last answer
    // was empty, or belongs to another text, the term is asked again.
    if (!m_autoSuggestTableViewController->autoSuggestResults().isEmpty() && m_lastAutoSuggestSearchTerm == text)
        showAutoSuggest();
    else
        searchAutoSuggestWithTerm(text);
}

// Does nothing if the field is being edited already, as when the activation itself came from the
// user tapping into it.
void MZRSearchDisplayViewController::showKeyboard()
{
    if (m_searchBar && !m_searchBar->isEditing())
        m_searchBar->becomeFirstResponder();
}

void MZRSearchDisplayViewController::hideKeyboardAndSaveSearchText()
{
    // Without the focus nothing is saved either. A caller that needs the term stored in any case
    // must call saveSearchTextToHistory itself, as the choice of a suggestion does.
    if (!m_searchBar || !m_searchBar->isEditing())
        return;
    saveSearchTextToHistory();
    m_searchBar->resignFirstResponder();
}

// --- typing

void MZRSearchDisplayViewController::searchBarTextDidChange(platform::ui::SearchBar&, const QString& text)
{
    if (text.isEmpty() || quint64(text.size()) < searchResultsViewController()->minSearchTextLength()) {
        // No list for such a text: neither the one up nor one on its way or due after the delay.
        cancelPendingSuggestions();
        // Only an emptied field brings the history back at once. With a minimum of 3, going from
        // "mil" to "mi" drops the suggestions but leaves the layer shown as it is.
        if (text.isEmpty())
            beginSearchWithSearchText(QString(), false);
        return;
    }
    // The answer on its way is an earlier text's: the field's own is asked after the delay.
    cancelAllAutoSuggestOperations();
    QPointer<MZRSearchDisplayViewController> self(this);
    // The delay is read from the settings at each change, so a new value counts from the next
    // keystroke. The text is captured by value, independent of what the field holds later.
    m_incrementalSearchTimer.start(MZRUserSettings().searchInputDelay(), [self, text] {
        if (self)
            self->performDelayedSearchTimer(text);
    });
}

void MZRSearchDisplayViewController::performDelayedSearchTimer(const QString& text)
{
    // Checked again because the field may have been shortened or replaced by code during the
    // delay.
    if (m_searchBar && quint64(m_searchBar->text().size()) >= searchResultsViewController()->minSearchTextLength())
        searchAutoSuggestWithTerm(text);
}

void MZRSearchDisplayViewController::searchBarSearchButtonClicked(platform::ui::SearchBar&)
{
    // No suggestions over the results, also none due after the input delay.
    cancelPendingSuggestions();
    // The term goes on as typed and without the validity check; an empty field leads to the
    // history instead of a search.
    beginSearchWithSearchText(m_searchBar ? m_searchBar->text() : QString(), false);
    hideKeyboardAndSaveSearchText();
}

// --- searching

void MZRSearchDisplayViewController::beginSearchWithSearchText(const QString& term, bool checkSearchTermValidity)
{
    // Called for its side effect: loading the view embeds both layers and sets up the options bar,
    // which are reordered below.
    if (!isViewLoaded())
        view();
    if (!term.isEmpty()) {
        // A rejected term leaves the layers, the flags and the delegate untouched.
        if (checkSearchTermValidity && !searchResultsViewController()->isValidSearchTerm(term))
            return;
        contentView()->bringSubviewToFront(contentView()->searchResultsContainer());
        m_isShowingSearchHistory = false;
        // A copy, so the removal below does not reach the stored selection. "Any" category means
        // no restriction, and that is expressed by sending no category key at all.
        QVariantMap options = selectedSearchOptions();
        if (options.value(kMZRSearchScopeCategories).toString() == kMZRSearchOptionAny)
            options.remove(kMZRSearchScopeCategories);
        // Must follow the layer's move to the front: the layer covers the whole view and would
        // hide the bar.
        if (m_searchOptionsBar)
            contentView()->bringSubviewToFront(m_searchOptionsBar);
        performSearchWithTerm(term, options);
        if (m_delegate)
            m_delegate->searchDisplayViewControllerDidBeginSearch(*this);
        return;
    }
    searchResultsViewController()->searchDataSource()->pagingController()->resetAvailableSearchAndFilterOptions();
    // Filters are offered only over results: kept for the next term, one could narrow it to
    // none, out of sight. The category levels are the screen's, the sort is the user's.
    removeChosenFilters();
    m_currentCategoryName.clear();
    // The flag is set once an answer has arrived or a subcategory is shown; otherwise the bar
    // still has its options from before a search and needs no update. It is cleared first, so that
    // the update runs in the new state.
    if (m_isInAfterSearchNavigation) {
        m_isInAfterSearchNavigation = false;
        updateSearchOptions();
    }
    contentView()->bringSubviewToFront(contentView()->historyViewContainer());
    // From here on loadMoreFinished treats a late page of the abandoned search as not shown.
    m_isShowingSearchHistory = true;
    if (m_searchOptionsBar)
        contentView()->bringSubviewToFront(m_searchOptionsBar);
    if (m_delegate)
        m_delegate->searchDisplayViewControllerDidShowHistory(*this);
}

// Virtual, so a subclass can send the term elsewhere while beginSearchWithSearchText still handles
// layers, options and delegate.
void MZRSearchDisplayViewController::performSearchWithTerm(const QString& term, const QVariantMap& options)
{
    searchResultsViewController()->displayResultsForSearchTerm(term, options);
}

// Runs for every page, not just the first, and each path ends in DidEndSearch, also after an
// error. The delegate can therefore hear several ends for one begin.
void MZRSearchDisplayViewController::loadMoreFinished(const platform::Notification& notification)
{
    const platform::Error error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    if (error)
        MZR_LOG_ERROR(QStringLiteral("Error after search: %1").arg(error.localizedDescription()));
    // The page of a search the user left by emptying the field: the history keeps the
    // preselection, not the options of a list no longer shown.
    if (m_isShowingSearchHistory && !m_isInAfterSearchNavigation) {
        if (m_delegate)
            m_delegate->searchDisplayViewControllerDidEndSearch(*this);
        return;
    }
    // A failed page leaves the flag as it was: if the first page fails, the options from before
    // the search stay; if a later one fails, those of the results stay.
    if (!error)
        m_isInAfterSearchNavigation = true;
    updateSearchOptions();
    if (m_delegate)
        m_delegate->searchDisplayViewControllerDidEndSearch(*this);
}

// --- history

void MZRSearchDisplayViewController::saveSearchTextToHistory()
{
    if (!m_shouldSaveToHistory)
        return;
    // Taken now, as the field may hold something else by the time the provider answers.
    const QString term = searchText();
    QPointer<MZRSearchDisplayViewController> self(this);
    // A failure is logged even if this screen is gone by then; the reload needs both the screen
    // and its history list alive.
    MZRSearchHistoryDataProvider::sharedProvider()->addSearchTermToHistory(term, [self, term](const platform::Error& error) {
        if (error)
            MZR_LOG_ERROR(QStringLiteral("Adding searchTerm '%1' to history failed with error: %2")
                              .arg(term, error.localizedDescription()));
        else if (self && self->m_searchHistoryTableViewController)
            self->m_searchHistoryTableViewController->reloadData();
    });
}

void MZRSearchDisplayViewController::searchHistoryTableViewControllerDidSelectTableEntry(MZRSearchHistoryTableViewController&,
                                                                                       const QString& term)
{
    // Comes first, so that no suggestion for the text typed before can open over the results of
    // the chosen term.
    cancelPendingSuggestions();
    setSearchText(term);
    beginSearchWithSearchText(searchText(), false);
    hideKeyboardAndSaveSearchText();
}

void MZRSearchDisplayViewController::searchHistoryTableViewControllerDidSelectBarcodeScannerButton(
    MZRSearchHistoryTableViewController&)
{
    if (m_delegate)
        m_delegate->searchDisplayViewControllerDidSelectBarcodeButton(*this);
}

void MZRSearchDisplayViewController::searchHistoryTableViewControllerWantsKeyboardDismissed(MZRSearchHistoryTableViewController&)
{
    hideKeyboardAndSaveSearchText();
}

bool MZRSearchDisplayViewController::showsSubcategory() const
{
    // The cast gives null without a parent or with one of another type, and both count as no
    // subcategory.
    const auto* host = dynamic_cast<const MZRSearchViewController*>(parentViewController());
    return host && !host->initialCategoryName().isEmpty();
}

void MZRSearchDisplayViewController::didDisplaySearchSubcategory()
{
    // The root keeps its field: without it no new search could begin.
    if (!showsSubcategory())
        return;
    if (auto* parent = parentViewController()) {
        // The parent's item is used because this controller is embedded and the parent is the one
        // in the navigation stack.
        parent->navigationItem()->setLeftBarButtonItem(nullptr);
        parent->navigationItem()->setTitle(mzr_localizedStringWithFormat(QStringLiteral("search_subcategory_view_title"),
                                                                         m_searchBar ? m_searchBar->text() : QString(),
                                                                         m_currentCategoryName));
    }
    // Also keeps loadMoreFinished from discarding the page: it ignores pages only while the
    // history is shown and this flag is off.
    m_isInAfterSearchNavigation = true;
}

void MZRSearchDisplayViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // The bar sits right below the top inset and pushes the history list down by its height. With
    // a top inset of 64 and a bar of 44, the bar starts at 64 and the list's top inset becomes
    // 108. Without a bar the insets pass unchanged.
    double barHeight = 0;
    if (m_searchOptionsBar) {
        barHeight = m_searchOptionsBar->frame().height();
        m_searchOptionsBar->setFrame(QRectF(0, insets.top(), view()->bounds().width(), barHeight));
    }
    searchHistoryTableViewController()->setContentInsets(insets + QMarginsF(0, barHeight, 0, 0));
}

void MZRSearchDisplayViewController::searchBarSelectedMandantChanged(platform::ui::SearchBar& searchBar,
                                                                     const std::shared_ptr<MZRMandant>& mandant)
{
    searchBar.setPlaceholder(mzr_localizedStringWithFormat(QStringLiteral("search_searchbar_placeholder_text"),
                                                           mandant ? mandant->name() : QString()));
}

// --- suggestions

void MZRSearchDisplayViewController::searchAutoSuggestWithTerm(const QString& term)
{
    auto operation = std::make_shared<MZRAutoSuggestOperation>();
    operation->setSearchTerm(term);
    QPointer<MZRSearchDisplayViewController> self(this);
    operation->setFinishBlock([self, term](const QList<QVariantMap>& suggestions) {
        if (!self)
            return;
        // The term of the suggestions the list holds: a request cancelled before its answer
        // leaves the older ones, which are not this term's.
        self->m_lastAutoSuggestSearchTerm = term;
        MZRSearchAutoSuggestTableViewController* list = self->m_autoSuggestTableViewController;
        list->setAutoSuggestResults(suggestions);
        list->tableView()->reloadData();
        list->tableView()->setContentOffset(QPointF(0, 0));
        // An empty answer closes the popover on an iPad. Elsewhere the list is shown, or stays,
        // even without rows.
        if (suggestions.isEmpty() && MZRUtils::isDeviceiPad())
            self->hideAutoSuggest();
        else if (!self->isShowingAutoSuggest())
            self->showAutoSuggest();
    });
    // Must come before the new operation is queued, or it would cancel that one as well. It also
    // keeps an older, slower answer from replacing the newer one.
    cancelAllAutoSuggestOperations();
    m_autoSuggestQueue->addOperation(operation);
}

void MZRSearchDisplayViewController::cancelAllAutoSuggestOperations() { m_autoSuggestQueue->cancelAllOperations(); }

// All three steps are needed: a list merely hidden would return with the answer on its way or at
// the end of the input delay.
void MZRSearchDisplayViewController::cancelPendingSuggestions()
{
    m_incrementalSearchTimer.stop();
    cancelAllAutoSuggestOperations();
    hideAutoSuggest();
}

void MZRSearchDisplayViewController::showAutoSuggest()
{
    MZRSearchAutoSuggestTableViewController* list = m_autoSuggestTableViewController;
    if (!list)
        return;
    if (MZRUtils::isDeviceiPad()) {
        // Already presented: presenting the same controller a second time is avoided here.
        if (list->presentingViewController())
            return;
        // Under the field, as wide as it: without an anchor it would cover the window.
        if (m_searchBar) {
            platform::ui::PopoverPresentationController* popover = list->popoverPresentationController();
            popover->setSourceView(m_searchBar);
            popover->setSourceRect(m_searchBar->bounds());
            popover->setPermittedArrowDirections(platform::ui::PopoverPresentationController::ArrowUp);
            // Never narrower than 320: a field 280 wide gives 320, one 600 wide gives 600.
            list->setPreferredContentSize(QSizeF(std::max(320.0, m_searchBar->bounds().width()), kAutoSuggestPopoverHeight));
        }
        presentViewController(list);
        return;
    }
    // The parent relation doubles as the mark that the list is up, so it is not added twice.
    if (list->parentViewController() == this)
        return;
    addChildViewController(list);
    platform::ui::TableView* table = list->tableView();
    // Covers the whole view and is added last, so it lies over both layers and the options bar.
    table->setFrame(view()->bounds());
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(table);
    table->setContentInset(QMarginsF(0, 0, 0, kTabBarInset));
    table->setScrollIndicatorInsets(QMarginsF(0, 0, 0, kTabBarInset));
    table->setContentOffset(QPointF(0, 0));
}

void MZRSearchDisplayViewController::hideAutoSuggest()
{
    MZRSearchAutoSuggestTableViewController* list = m_autoSuggestTableViewController;
    if (!list)
        return;
    if (MZRUtils::isDeviceiPad()) {
        if (list->presentingViewController())
            list->dismissViewController();
        return;
    }
    if (list->parentViewController() != this)
        return;
    list->removeFromParentViewController();
    // Ownership comes back here: the list lives as long as this screen.
    list->setParent(this);
}

// Derived from the presenter or parent, not from a flag of its own, so a popover the user
// dismissed by tapping outside also counts as hidden.
bool MZRSearchDisplayViewController::isShowingAutoSuggest() const
{
    if (!m_autoSuggestTableViewController)
        return false;
    if (MZRUtils::isDeviceiPad())
        return m_autoSuggestTableViewController->presentingViewController() != nullptr;
    return m_autoSuggestTableViewController->parentViewController() == this;
}

void MZRSearchDisplayViewController::autoSuggestTableViewControllerDidSelectSuggestion(MZRSearchAutoSuggestTableViewController&,
                                                                                       const QVariantMap& suggestion)
{
    hideAutoSuggest();
    // A suggestion without a name yields an empty string, and the search call at the end then
    // shows the history.
    const QString name = suggestion.value(QStringLiteral("name")).toString();
    if (m_searchBar)
        m_searchBar->setText(name);
    hideKeyboardAndSaveSearchText();
    // The keyboard may already be gone (a click on the list takes the focus): the name is
    // saved all the same.
    saveSearchTextToHistory();
    // Uses the name itself, not the field's text, so the search also works when the field is gone.
    beginSearchWithSearchText(name, false);
}
