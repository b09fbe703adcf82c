#pragma once

#include "MZRBaseTableViewControllerDelegate.h"
#include "MZRBooksellerMenuTableViewController.h"

#include "ui/NavigationController.h"

#include <QPointer>

#include <memory>

class MZRBooksellerMenuHeaderTableViewController_iPad;
class MZRSegmentedControlNavigationTableCellItem;

// Hears which of the bookseller's lists the header's segments ask for.
class MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad : public MZRBaseTableViewControllerDelegate {
public:
    virtual void headerViewController(MZRBooksellerMenuHeaderTableViewController_iPad& controller,
                                      qint64 didSelectSegment) = 0;
};

// The bookseller menu as the tablet page's list header: the greeting, the next book to
// edit and a segmented row that picks the list below; the support note is the page's.
// It is no child screen: its table sits in the page's list, and the page pushes through
// the navigation controller given here.
class MZRBooksellerMenuHeaderTableViewController_iPad : public MZRBooksellerMenuTableViewController {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuHeaderTableViewController_iPad(platform::ui::NavigationController* navigationController,
                                                             QObject* parent = nullptr);
    ~MZRBooksellerMenuHeaderTableViewController_iPad() override;

    platform::ui::NavigationController* menuNavigationController() const override { return m_navigationController; }
    // The page's stack, once it has one.
    void setMenuNavigationController(platform::ui::NavigationController* navigationController)
    {
        m_navigationController = navigationController;
    }

    const std::shared_ptr<MZRSegmentedControlNavigationTableCellItem>& segmentedTableItem() const
    {
        return m_segmentedTableItem;
    }
    // 0 while there is no segmented row.
    qint64 selectedSegment() const;

    // Not owned; also told of every reload.
    MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad* delegate() const { return m_delegate; }
    void setDelegate(MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad* delegate);

    // What an appearance of a menu does (the name, then the rows); the page calls it on
    // its own appearances.
    void fetchBooksellerNameIfNeeded();

    void setUpNavigationItemsWithBooksellerName(const QString& name) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<platform::ui::NavigationController> m_navigationController;
    std::shared_ptr<MZRSegmentedControlNavigationTableCellItem> m_segmentedTableItem;
    MZRBooksellerMenuHeaderTableViewControllerDelegate_iPad* m_delegate = nullptr;
};
