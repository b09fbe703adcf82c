#pragma once

#include "MZRNavigationTableViewDataSource.h"

#include "MZRBaseTableViewController.h"

#include <memory>

// A grouped table screen built from navigation items: subclasses fill
// navigationDataSource() after viewDidLoad and read the form's values from its items.
class MZRBaseNavigationItemTableViewController : public MZRBaseTableViewController {
    Q_OBJECT

public:
    // Grouped, whatever style is asked for.
    explicit MZRBaseNavigationItemTableViewController(platform::ui::TableView::Style style =
                                                          platform::ui::TableView::Style::Grouped,
                                                      QObject* parent = nullptr);
    ~MZRBaseNavigationItemTableViewController() override;

    // Made when the view loads; nullptr before.
    MZRNavigationTableViewDataSource* navigationDataSource() const { return m_navigationDataSource.get(); }

    // A segmented row takes touches on its control only: the row itself is never tapped.
    bool shouldHighlightRowAtIndexPath(platform::ui::TableView& tableView,
                                       const platform::ui::IndexPath& indexPath) override;
    // A new header for every section, with the section's title or none.
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    // A footer with text is as high as its lines.
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void willDisplayFooterView(platform::ui::TableView& tableView, platform::ui::View& view,
                               qsizetype section) override;

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<MZRNavigationTableViewDataSource> m_navigationDataSource;
};
