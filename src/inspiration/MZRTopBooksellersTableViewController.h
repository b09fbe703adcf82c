#pragma once

#include "MZRBaseTableViewController.h"
#include "MZRTopBooksellersTableViewControllerDelegate.h"

#include "ui/Button.h"

#include <QPointer>

#include <memory>

class MZRTopBooksellersTableViewDataSource;

// The backend's top booksellers, ranked in the order it sends them. On the phone a
// screen of its own that pushes the picked bookseller's profile; on the tablet the side
// panel of the bookseller tips, whose container takes the selection as delegate and
// gives it a title header with a pin button.
class MZRTopBooksellersTableViewController : public MZRBaseTableViewController,
                                             public MZRTopBooksellersTableViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 60.0;
    static constexpr double kTabletHeaderHeight = 60.0;

    explicit MZRTopBooksellersTableViewController(QObject* parent = nullptr);
    ~MZRTopBooksellersTableViewController() override;

    MZRTopBooksellersTableViewDataSource* topBooksellersDataSource() const { return m_topBooksellersDataSource.get(); }
    MZRTableViewDataSource* tableDataSource() override;

    // The screen itself until a container takes its place; not owned. Null goes back to
    // the screen.
    MZRTopBooksellersTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRTopBooksellersTableViewControllerDelegate* delegate);

    // The title header's pin button; null until setupTableHeaderViewWithHeight made it.
    platform::ui::Button* pinButton() const { return m_pinButton.data(); }
    // The tablet panel's title header, as wide as the table; the container listens to
    // the pin button.
    void setupTableHeaderViewWithHeight(double height);

    // Asks for the booksellers again; a failure empties the list without a message. Only
    // the latest request fills it.
    void reloadData() override;

    // Deselects the row and hands its bookseller to the delegate.
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    // As its own delegate: pushes the bookseller's profile on the screen's stack.
    void didSelectBookseller(MZRTopBooksellersTableViewController& controller,
                             const std::shared_ptr<MZRReviewer>& bookseller) override;

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<MZRTopBooksellersTableViewDataSource> m_topBooksellersDataSource;
    MZRTopBooksellersTableViewControllerDelegate* m_delegate = nullptr;
    QPointer<platform::ui::Button> m_pinButton;
    quint64 m_loadGeneration = 0;
};
