#pragma once

#include "MZRSearchDisplayViewController.h"

#include <QMarginsF>
#include <QPointer>

#include <memory>
#include <vector>

class MZRFilter;
class MZRFilterElement;
class MZRModalSearchSideMenuTableViewController_iPad;
class MZRSortOption;

// The search area of one level of the tablet's modal search. No options bar: every
// refresh of the options fills the level's side menu, with the main categories before a
// search and with the sorts, filters and subcategories of the results after one. The
// history is a 426-point column in the middle; the result grid leaves room for the
// modal search's tab bar; the field takes the keyboard when the modal search opens.
class MZRSearchDisplayViewController_iPad : public MZRSearchDisplayViewController {
    Q_OBJECT

public:
    static constexpr double kHistoryColumnWidth = 426;

    MZRSearchDisplayViewController_iPad(platform::ui::SearchBar* searchBar, const QMarginsF& contentInsets,
                                        QObject* parent = nullptr);
    ~MZRSearchDisplayViewController_iPad() override;

    bool searchBarShouldBecomeFirstResponder() const { return m_searchBarShouldBecomeFirstResponder; }
    void setSearchBarShouldBecomeFirstResponder(bool become) { m_searchBarShouldBecomeFirstResponder = become; }
    // The side menu of the same level; not owned.
    MZRModalSearchSideMenuTableViewController_iPad* sideMenuTableViewController() const;
    void setSideMenuTableViewController(MZRModalSearchSideMenuTableViewController_iPad* sideMenu);
    const QString& currentCategoryFilterID() const { return m_currentCategoryFilterID; }
    void setCurrentCategoryFilterID(const QString& id) { m_currentCategoryFilterID = id; }
    // Only the bottom is used: the room the grid leaves below its rows.
    const QMarginsF& contentInsets() const { return m_contentInsets; }
    const std::vector<std::shared_ptr<MZRSortOption>>& preselectionSortOptions() const { return m_preselectionSortOptions; }
    // "any" first, then one per main category of the tree; made anew on every refresh.
    const std::vector<std::shared_ptr<MZRFilterElement>>& preselectionCategories() const { return m_preselectionCategories; }

    void setupPreselectionCategories();
    void setupPreselectionSortOptions();
    void updateInsets();

    // The side menu's choices, passed on by the modal search.
    void sortOptionChanged(const QString& parameterValue);
    // Parameter name to value; none after "reset all".
    void filterOptionsChanged(const std::optional<QHash<QString, QString>>& options);

    void setupSearchOptionsBar() override;
    void updateSearchOptions() override;
    void performSearchWithTerm(const QString& term, const QVariantMap& options) override;
    void didDisplaySearchSubcategory() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void deleteMadeEntities();

    bool m_searchBarShouldBecomeFirstResponder = true;
    QPointer<platform::ui::ViewController> m_sideMenuTableViewController;
    QString m_currentCategoryFilterID;
    QMarginsF m_contentInsets;
    std::vector<std::shared_ptr<MZRSortOption>> m_preselectionSortOptions;
    std::vector<std::shared_ptr<MZRFilterElement>> m_preselectionCategories;
    // Taken out of the answer's category group for the menu's subcategories, and the group
    // made when nothing was found: the store holds them until the next update deletes them.
    std::vector<std::shared_ptr<MZRFilterElement>> m_unlinkedSubcategories;
    std::shared_ptr<MZRFilter> m_onlyCategoriesFilter;
    // The answer's category group last rewritten (its subcategories taken out, the main
    // categories put in): that is done once per answer.
    std::weak_ptr<MZRFilter> m_rewrittenCategoryGroup;
};
