#pragma once

#include "MZRBaseTableViewCell.h"
#include "MZRSideMenuTableViewController_iPad.h"

#include <QPointer>

#include <memory>
#include <vector>

class MZRFilterElement;
class MZRNestedArrayTableViewDataSource;
class MZRSearchDisplayViewController_iPad;

namespace platform {
struct Notification;
}

// The row of a main category before a search: its name.
class MZRModalSearchPreselectionCategoryCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    using MZRBaseTableViewCell::MZRBaseTableViewCell;
    void prepareWithObject(const QVariant& object) override;
};

// The side menu of one level of the tablet's modal search. Before a search it lists the
// shop's main categories ("any" first) with a checkmark at the chosen one and reports a
// tap as a filter option; after a search it is the framework's menu over the results
// (refine filters, subcategories). The display of its level switches the mode before
// every reloadData(). Pinning and the two sections' open states are the search's
// side-panel settings; while an on-screen keyboard is up the table leaves room for it.
class MZRModalSearchSideMenuTableViewController_iPad : public MZRSideMenuTableViewController_iPad {
    Q_OBJECT

public:
    using Elements = std::vector<std::shared_ptr<MZRFilterElement>>;

    explicit MZRModalSearchSideMenuTableViewController_iPad(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);
    ~MZRModalSearchSideMenuTableViewController_iPad() override;

    bool isInAfterSearchNavigation() const { return m_isInAfterSearchNavigation; }
    void setIsInAfterSearchNavigation(bool after) { m_isInAfterSearchNavigation = after; }
    const Elements& preselectionCategories() const { return m_preselectionCategories; }
    // Makes them the only section of the before-search rows and reloads the table view.
    void setPreselectionCategories(const Elements& categories);
    // The row with the checkmark, compared by identity.
    const std::shared_ptr<MZRFilterElement>& activePreselectionCategory() const { return m_activePreselectionCategory; }
    void setActivePreselectionCategory(const std::shared_ptr<MZRFilterElement>& category)
    {
        m_activePreselectionCategory = category;
    }
    // The display of the same level; not owned.
    MZRSearchDisplayViewController_iPad* searchDisplayViewController() const;
    void setSearchDisplayViewController(MZRSearchDisplayViewController_iPad* display);
    // The before-search rows; made on first access.
    MZRNestedArrayTableViewDataSource* preselectionDataSource();

    // The sort of this level's list (its display's), else the search's stored sort.
    std::shared_ptr<MZRSortOption> activeSortOption() const override;
    QStringList titlesForSectionHeaders() override;
    void reloadData() override;
    bool isSectionEmpty(uint section) override;
    void sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header) override;

    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;

    // Room for an on-screen keyboard: the table's bottom inset becomes the keyboard's
    // height (its own bottom inset is the modal search's 49-point tab bar).
    void keyboardDidShow(const platform::Notification& notification);
    void keyboardDidHide(const platform::Notification& notification);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void applyStoredSectionStates();

    bool m_isInAfterSearchNavigation = false;
    Elements m_preselectionCategories;
    std::shared_ptr<MZRFilterElement> m_activePreselectionCategory;
    QPointer<platform::ui::ViewController> m_searchDisplayViewController;
    std::unique_ptr<MZRNestedArrayTableViewDataSource> m_preselectionDataSource;
};
