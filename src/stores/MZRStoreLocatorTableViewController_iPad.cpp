/*
 * Turns the start list into a menu: a tapped row is passed on to the delegate, while a selection
 * made from code only marks its row and tells the delegate nothing.
 */
#include "MZRStoreLocatorTableViewController_iPad.h"

#include "MZRStoreLocatorTableViewControllerDelegate.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

MZRStoreLocatorTableViewController_iPad::MZRStoreLocatorTableViewController_iPad(TableView::Style style, QObject* parent)
    : MZRStoreLocatorTableViewController(style, parent)
{
}

void MZRStoreLocatorTableViewController_iPad::setDelegate(MZRStoreLocatorTableViewControllerDelegate* delegate)
{
    m_delegate = delegate;
    // The table base gets the same object, so passing null here clears both.
    setControllerDelegate(delegate);
}

void MZRStoreLocatorTableViewController_iPad::setSelectedNavigationItem(qsizetype item)
{
    if (item == m_selectedNavigationItem)
        return;
    m_selectedNavigationItem = item;
    tableView()->selectRowAtIndexPath(IndexPath::forRow(item, 0), false, TableView::ScrollPositionCenteredVertically);
}

void MZRStoreLocatorTableViewController_iPad::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // Without a delegate a tap has no further effect.
    if (m_delegate)
        m_delegate->didSelectNavigationItem(this, indexPath.row());
}
