#pragma once

#include "MZRBaseViewController.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRSideMenuContainerViewControllerDelegate_iPad.h"

#include <QPointer>

class MZRModalSearchSideMenuTableViewController_iPad;
class MZRSearchDisplayViewController_iPad;

namespace platform::ui {
class SearchBar;
}

// Hears a level's close and cancel items.
class MZRModalSearchContainerViewControllerDelegate : public MZRSideMenuContainerViewControllerDelegate_iPad {
public:
    virtual void modalSearchContainerViewControllerDidCancel(platform::ui::ViewController& container) = 0;
};

// The content of one level of the modal search: the level's search display over the
// whole area, with the room of the modal search's tab bar below its results.
class MZRModalSearchContainerViewController_iPad : public MZRBaseViewController {
    Q_OBJECT

public:
    static constexpr double kTabBarRoom = 49;

    // Neither is owned: the bar belongs to the level's side-menu container, the menu to
    // its panel.
    MZRModalSearchContainerViewController_iPad(platform::ui::SearchBar* searchBar,
                                               MZRModalSearchSideMenuTableViewController_iPad* sideMenu,
                                               QObject* parent = nullptr);
    ~MZRModalSearchContainerViewController_iPad() override;

    // Searched when the container comes on screen at an opening; empty: none.
    const QString& initialSearchTerm() const { return m_initialSearchTerm; }
    void setInitialSearchTerm(const QString& term);
    QString currentSearchTerm() const;
    // Made when the view loads (the first access loads it).
    MZRSearchDisplayViewController_iPad* searchDisplayViewController();
    platform::ui::SearchBar* searchBar() const { return m_searchBar; }
    MZRModalSearchSideMenuTableViewController_iPad* sideMenuController() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QString m_initialSearchTerm;
    // Set with every term given at an opening, cleared once searched.
    bool m_initialSearchPending = false;
    QPointer<platform::ui::SearchBar> m_searchBar;
    QPointer<platform::ui::ViewController> m_sideMenu;
    QPointer<MZRSearchDisplayViewController_iPad> m_searchDisplayViewController;
};

// One level of the modal search: the search container as content, the level's search
// menu in the pinnable panel. The root level has Cancel at the left and the search field
// at the right; a subcategory level the close, separator and new-search items.
class MZRModalSearchSideMenuContainerViewController_iPad : public MZRSideMenuContainerViewController_iPad {
    Q_OBJECT

public:
    explicit MZRModalSearchSideMenuContainerViewController_iPad(QObject* parent = nullptr);
    ~MZRModalSearchSideMenuContainerViewController_iPad() override;

    // Made on first access, sized for the navigation bar.
    platform::ui::SearchBar* searchBar();
    void updateSearchBarFrame();
    bool isDisplayingSearchSubcategory() const { return m_isDisplayingSearchSubcategory; }
    void setIsDisplayingSearchSubcategory(bool subcategory) { m_isDisplayingSearchSubcategory = subcategory; }
    MZRModalSearchContainerViewControllerDelegate* modalDelegate() const;

    // The close and cancel items: tells the delegate, then closes the modal search.
    void cancelSearch();
    // Back to an empty search at the root level; nothing outside the modal search.
    void initiateNewSearch();

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool m_isDisplayingSearchSubcategory = false;
    QPointer<platform::ui::SearchBar> m_searchBar;
};
