/*
 * Builds a screen around a table view that calls back into it. loadView makes the table, registers
 * the screen as its data source and delegate, then installs it as the root view. From then on each
 * layout pass of the table ends in the screen's viewDidLayoutSubviews.
 */
#include "ui/TableViewController.h"

#include "foundation/Device.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace platform::ui {

namespace {

// The screen's table: its layout pass is followed by the screen's.
class ControllerTableView : public TableView {
public:
    ControllerTableView(const QRectF& frame, TableView::Style style, std::function<void()> didLayoutSubviews)
        : TableView(frame, style), m_didLayoutSubviews(std::move(didLayoutSubviews))
    {
    }

protected:
    void layoutSubviews() override
    {
        TableView::layoutSubviews();
        m_didLayoutSubviews();
    }

private:
    std::function<void()> m_didLayoutSubviews;
};

} // namespace

TableViewController::TableViewController(TableView::Style style, QObject* parent)
    : ViewController(parent), m_style(style)
{
}

// The cast is unchecked, so a subclass that overrides loadView must still install a TableView as
// the root view.
TableView* TableViewController::tableView() { return static_cast<TableView*>(view()); }

void TableViewController::loadView()
{
    // The table holds this callback and may outlive the screen; the guarded pointer then reads
    // null and the layout pass tells nobody.
    QPointer<TableViewController> self(this);
    auto* table = new ControllerTableView(QRectF(QPointF(), Device::screenSize()), m_style, [self] {
        if (self)
            self->viewDidLayoutSubviews();
    });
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

// Fits the zero rows above; a subclass that reports rows must override this too.
TableViewCell* TableViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) { return nullptr; }

} // namespace platform::ui
