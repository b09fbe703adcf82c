#pragma once

#include "ui/IndexPath.h"

#include <QString>

namespace platform::ui {

class TableView;
class TableViewCell;

// Where a table view gets its rows. Cells come from the table view's dequeue calls
// or are made by the data source with their reuse identifier.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual qsizetype numberOfSectionsInTableView(TableView& tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual qsizetype numberOfRowsInSection(TableView& tableView, qsizetype section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // A null string: no title.
    virtual QString titleForHeaderInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return QString();
    }
    virtual QString titleForFooterInSection(TableView& tableView, qsizetype section)
    {
        (void)tableView;
        (void)section;
        return QString();
    }
};

} // namespace platform::ui
