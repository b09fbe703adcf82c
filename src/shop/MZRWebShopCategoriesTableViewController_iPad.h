#pragma once

#include "MZRBaseTableViewController.h"

#include "ui/IndexPath.h"

#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class MZRArrayTableViewDataSource;
class MZRShopCategory;
class MZRWebShopCategoriesTableViewControllerDelegate;

// One column of categories: the children of a root category, with a remembered
// selection that survives reloads (matched by category id, so another fetch of the same
// category is found too). Only setSelectedCategory remembers; a tapped row stays
// selected until the next reload but is not selected again by it. The tablet's column
// of main categories, and the base of the other category columns. Always grouped,
// whatever style is asked for.
class MZRWebShopCategoriesTableViewController_iPad : public MZRBaseTableViewController {
    Q_OBJECT

public:
    using CategoryPtr = std::shared_ptr<MZRShopCategory>;

    explicit MZRWebShopCategoriesTableViewController_iPad(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Grouped, QObject* parent = nullptr);
    ~MZRWebShopCategoriesTableViewController_iPad() override;

    // Not owned; also the base table's delegate.
    MZRWebShopCategoriesTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWebShopCategoriesTableViewControllerDelegate* delegate);

    // Null shows an empty column.
    const CategoryPtr& rootCategory() const { return m_rootCategory; }
    void setRootCategory(const CategoryPtr& category) { m_rootCategory = category; }

    // The selected row's category while a row is selected, else the stored one.
    virtual CategoryPtr selectedCategory();
    // The stored one again does nothing; another is stored and, when listed, selected as
    // a tap would be (the delegate hears of it).
    virtual void setSelectedCategory(const CategoryPtr& category);

    // Made on first use; owned by the column.
    virtual MZRArrayTableViewDataSource* categoryDataSource();
    MZRTableViewDataSource* tableDataSource() override;

    // The proposed insets with no room at the top.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // Loads the root's children afresh, or empties the column without a root.
    void reloadData() override;
    // Empties the column without telling the delegate.
    void resetTableView();
    virtual void loadDataForRootCategory(const CategoryPtr& category);

    // Selects the row without animation or scrolling and tells the delegate as a tap would.
    void selectIndexPath(const platform::ui::IndexPath& indexPath);
    // The first row of the column with the category's id.
    std::optional<platform::ui::IndexPath> indexPathForCategory(const CategoryPtr& category);
    CategoryPtr categoryAtIndex(qsizetype row);
    CategoryPtr firstCategory() { return categoryAtIndex(0); }
    // The stored selection when listed, else the first row; nothing on an empty column.
    void setDefaultSelectionIfNeeded();

    // Tells the delegate; the row stays selected.
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    // Rows of the delivered categories, in their order.
    static QVariantList rowsForCategories(const std::vector<CategoryPtr>& categories);

protected:
    void viewDidLoad() override;
    virtual std::unique_ptr<MZRArrayTableViewDataSource> makeCategoryDataSource();
    virtual void registerCategoryCell(platform::ui::TableView& tableView);

    // A load that a later one replaces drops its answer: each load takes a new number,
    // and a completion that carries an older one does nothing.
    quint64 startLoad() { return ++m_loadGeneration; }
    bool isCurrentLoad(quint64 generation) const { return generation == m_loadGeneration; }

private:
    MZRWebShopCategoriesTableViewControllerDelegate* m_delegate = nullptr;
    CategoryPtr m_rootCategory;
    CategoryPtr m_selectedCategory;
    std::unique_ptr<MZRArrayTableViewDataSource> m_categoryDataSource;
    quint64 m_loadGeneration = 0;
};
