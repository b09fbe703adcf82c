#pragma once

#include "MZRStoreLocatorTableViewController.h"

class MZRStoreLocatorTableViewControllerDelegate;

// The tablet's store locator menu: the start list, whose rows stay selected and are
// reported to the delegate instead of opening screens.
class MZRStoreLocatorTableViewController_iPad : public MZRStoreLocatorTableViewController {
    Q_OBJECT

public:
    static constexpr qsizetype kNotFound = -1;

    explicit MZRStoreLocatorTableViewController_iPad(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);

    MZRStoreLocatorTableViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; also the controller delegate of the table base.
    void setDelegate(MZRStoreLocatorTableViewControllerDelegate* delegate);

    // kNotFound until set.
    qsizetype selectedNavigationItem() const { return m_selectedNavigationItem; }
    // Selects the row of a new item; the same item again does nothing.
    void setSelectedNavigationItem(qsizetype item);

    // Tells the delegate; the row stays selected and nothing is pushed.
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

private:
    MZRStoreLocatorTableViewControllerDelegate* m_delegate = nullptr;
    qsizetype m_selectedNavigationItem = kNotFound;
};
