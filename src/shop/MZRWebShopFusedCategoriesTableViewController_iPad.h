#pragma once

#include "MZRWebShopSubcategoriesTableViewController_iPad.h"

#include "foundation/Error.h"

class MZRNestedArrayTableViewDataSource;

// Two sections in one column: the root's editorial categories and, except in
// landscape, its subcategories below them, 30 points apart. A part that does not
// arrive leaves its section out. It keeps no selection of its own.
class MZRWebShopFusedCategoriesTableViewController_iPad : public MZRWebShopSubcategoriesTableViewController_iPad {
    Q_OBJECT

public:
    using MZRWebShopSubcategoriesTableViewController_iPad::MZRWebShopSubcategoriesTableViewController_iPad;

    MZRNestedArrayTableViewDataSource* nestedCategoryDataSource();

    // Follows the orientation each time the column is about to show and while it turns.
    bool shouldShowOnlyEditorialData() const { return m_shouldShowOnlyEditorialData; }
    void setShouldShowOnlyEditorialData(bool only) { m_shouldShowOnlyEditorialData = only; }

    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;
    void reloadDataForCurrentInterfaceOrientation();

    void loadDataForRootCategory(const CategoryPtr& category) override;
    // Failure with an error, else the reload notice; nothing without a delegate.
    virtual void notifyDelegateReloadDataCompleteWithError(const platform::Error& error);

    // Only the grouped table's top space above the first section: the gap footer alone
    // parts the sections.
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;

protected:
    std::unique_ptr<MZRArrayTableViewDataSource> makeCategoryDataSource() override;
    void registerCategoryCell(platform::ui::TableView& tableView) override;

private:
    bool m_shouldShowOnlyEditorialData = false;
};
