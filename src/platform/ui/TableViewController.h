#pragma once

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace platform::ui {

// A screen whose root view is a table. The screen is the table's data source (no rows
// until a subclass says otherwise) and delegate; a subclass may hand either to another
// object through tableView().
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    explicit TableViewController(TableView::Style style = TableView::Style::Plain, QObject* parent = nullptr);

    TableView* tableView();
    TableView::Style style() const { return m_style; }

    // On by default: the rows selected when the screen went away are deselected before
    // it shows again.
    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelectionOnViewWillAppear; }
    void setClearsSelectionOnViewWillAppear(bool clears) { m_clearsSelectionOnViewWillAppear = clears; }

    void viewWillAppear(bool animated) override;

    qsizetype numberOfRowsInSection(TableView& tableView, qsizetype section) override;
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    // After each layout pass of the table (rows placed), as long as the table is the
    // screen's view.
    virtual void viewDidLayoutSubviews() {}

private:
    TableView::Style m_style;
    bool m_clearsSelectionOnViewWillAppear = true;
};

} // namespace platform::ui
