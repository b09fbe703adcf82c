#pragma once

#include "MZRArrayTableViewDataSource.h"

#include <memory>

class MZRReviewer;

// The top booksellers in the server's order, each row numbered from "1." and ending in
// the tinted arrow.
class MZRTopBooksellersTableViewDataSource : public MZRArrayTableViewDataSource {
public:
    MZRTopBooksellersTableViewDataSource();

    std::shared_ptr<MZRReviewer> booksellerAtRow(qsizetype row) const;

    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
};
