#pragma once

#include "MZRBaseTableViewController.h"

#include <functional>
#include <memory>

class MZRNestedArrayTableViewDataSource;
class MZRShopCategory;

// A menu of shop categories in sections, titled by region headers; a tapped row's
// category goes to the selection block. The phone drops the row's selection first, the
// tablet keeps it to mark the category shown beside the menu. Subclasses fill the rows
// in reloadData, which runs once when the view loads.
class MZRBaseInspirationCategoriesTableViewController : public MZRBaseTableViewController {
    Q_OBJECT

public:
    static constexpr double kSectionHeaderHeight = 44.0;
    // A header of no height is not allowed: this is none to the eye.
    static constexpr double kNoSectionHeaderHeight = 0.01;

    using CategorySelectionBlock =
        std::function<void(const std::shared_ptr<MZRShopCategory>& category, const platform::ui::IndexPath& indexPath)>;

    explicit MZRBaseInspirationCategoriesTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);
    ~MZRBaseInspirationCategoriesTableViewController() override;

    // Null: a tap only drops the row's selection (on the phone).
    const CategorySelectionBlock& categorySelectionBlock() const { return m_categorySelectionBlock; }
    void setCategorySelectionBlock(CategorySelectionBlock block) { m_categorySelectionBlock = std::move(block); }

    // Sections of categories with their titles; made empty on first use.
    MZRNestedArrayTableViewDataSource* nestedDataSource();
    MZRTableViewDataSource* tableDataSource() override;
    std::shared_ptr<MZRShopCategory> categoryAtIndexPath(const platform::ui::IndexPath& indexPath);

    // The menu keeps its own insets whatever its container proposes.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override { (void)insets; }

    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString titleForSection(qsizetype section);

    CategorySelectionBlock m_categorySelectionBlock;
    std::unique_ptr<MZRNestedArrayTableViewDataSource> m_nestedDataSource;
};
