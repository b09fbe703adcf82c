#include "ui/TableViewController.h"

#include "foundation/Device.h"

namespace platform::ui {

TableViewController::TableViewController(TableView::Style style, QObject* parent)
    : ViewController(parent), m_style(style)
{
}

TableView* TableViewController::tableView() { return static_cast<TableView*>(view()); }

void TableViewController::loadView()
{
    auto* table = new TableView(QRectF(QPointF(), Device::screenSize()), m_style);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (!m_clearsSelectionOnViewWillAppear)
        return;
    TableView* table = tableView();
    for (const IndexPath& indexPath : table->indexPathsForSelectedRows())
        table->deselectRowAtIndexPath(indexPath, animated);
}

qsizetype TableViewController::numberOfRowsInSection(TableView&, qsizetype) { return 0; }

TableViewCell* TableViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) { return nullptr; }

} // namespace platform::ui
