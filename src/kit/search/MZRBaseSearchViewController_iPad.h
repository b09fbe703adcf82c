#pragma once

#include "MZRArticleSearchViewController.h"
#include "MZRBaseViewController.h"
#include "MZRModalSearchNavigationController.h"
#include "MZRNavigationBarItems.h"

#include "ui/BarButtonItem.h"
#include "ui/SearchBar.h"

#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>

class MZRMandant;

namespace platform {
struct Notification;
}

// The tab bar's identifier of the More entry of the modal search's tab bar.
inline const QString kMZRMoreIdentifier = QStringLiteral("__more__");

// A search field delegate that hears which tenant the field serves (the search feature's
// tenant-aware field tells it when it moves into a window and on every tenant change).
class MZRSearchBarDelegate : public platform::ui::SearchBarDelegate {
public:
    virtual void searchBarSelectedMandantChanged(platform::ui::SearchBar& /*searchBar*/,
                                                 const std::shared_ptr<MZRMandant>& /*mandant*/)
    {
    }
};

// Where the wrapper meets the search feature, which installs its own; until then the
// defaults keep the wrapper working.
struct MZRSearchHooks {
    // The one modal search, made for the root tab bar; by default the stand-in.
    std::function<MZRModalSearchNavigationController*(platform::ui::TabBarController* tabBarController)>
        modalSearchViewControllerWithTabBarController;
    // The field in the bar (the search feature's tenant-aware one); by default the plain one.
    std::function<platform::ui::SearchBar*()> makeSearchBar;
    // The field's size: 44 high; 150 wide when short, else 300 in landscape, 200 in portrait.
    std::function<QSizeF(bool landscape, bool shortInput)> searchBarSize;
    // Searches a term from any screen (the search feature's); nothing until installed.
    std::function<void(const QString& term)> openSearchWithTerm;

    static MZRSearchHooks& shared();
};

// A tablet tab screen with a search field in its navigation bar; a tap on the field opens
// the app's one modal search. Subclassed by tab screens that draw their own content, or
// wrapping any content screen (`initWithContentController`), which is how a list screen
// is wrapped for the tablet. With `showSearchBarButtonItems` (inside the modal search) the
// bar shows close and new-search buttons instead.
class MZRBaseSearchViewController_iPad : public MZRBaseViewController,
                                         public MZRSearchBarDelegate,
                                         public MZRModalSearchNavigationControllerDelegate,
                                         public MZRArticleSearchViewController,
                                         public MZRNavigationBarItemsMask,
                                         public MZRNavigationBarItemsBooksellerSupport {
    Q_OBJECT

public:
    explicit MZRBaseSearchViewController_iPad(QObject* parent = nullptr);
    // Wraps the content screen, taking ownership.
    explicit MZRBaseSearchViewController_iPad(platform::ui::ViewController* contentController, QObject* parent = nullptr);
    ~MZRBaseSearchViewController_iPad() override;

    // The process's modal search: made by the first wrapper whose view loads, kept for
    // the process. A test replaces it (nullptr: the next wrapper makes one again).
    static MZRModalSearchNavigationController* modalSearch();
    static void setModalSearch(MZRModalSearchNavigationController* modalSearch);

    platform::ui::ViewController* contentController() const { return m_contentController; }
    // Made on first use, with the screen as its delegate.
    platform::ui::SearchBar* searchBar();
    bool showSearchBarButtonItems() const { return m_showSearchBarButtonItems; }
    // Read once, when the view loads.
    void setShowSearchBarButtonItems(bool show) { m_showSearchBarButtonItems = show; }

    void setFrameForSearchBar();
    void searchForTerm(const QString& term);
    void openSearchWithInitialTerm(const QString& term);
    // Disabled, the field is greyed to alpha 0.75 and ignores touches.
    void setSearchBarEnabled(bool enabled);
    void backendLoadingFinishedAction(const platform::Notification& notification);
    void updateSearchBarPlacholderTextWithMandant(const std::shared_ptr<MZRMandant>& mandant);
    void updateSearchBarsWithSearchTerm(const QString& term);
    void updateNavigationItem();
    void cancelSearch();
    void initiateNewSearch();

    // MZRSearchBarDelegate: the field never takes the keyboard, it opens the modal search.
    bool searchBarShouldBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSelectedMandantChanged(platform::ui::SearchBar& searchBar,
                                         const std::shared_ptr<MZRMandant>& mandant) override;
    // MZRModalSearchNavigationControllerDelegate
    void modalSearchViewControllerDidSelectTabWithIdentifier(MZRModalSearchNavigationController& modalSearch,
                                                             const QString& identifier) override;
    void modalSearchViewControllerDidCancel(MZRModalSearchNavigationController& modalSearch) override;
    // MZRArticleSearchViewController
    void updateSearchBarWithTerm(const QString& term) override;
    // The content's bar items and bookseller article; none without content.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRShopArticle> booksellerArticle() const override;

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The content shows with the wrapper, so it appears and disappears with it.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<platform::ui::ViewController> m_contentController;
    QPointer<platform::ui::SearchBar> m_searchBar;
    bool m_showSearchBarButtonItems = false;
    QList<QPointer<platform::ui::BarButtonItem>> m_searchBarButtonItems;
};
