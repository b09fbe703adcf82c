#pragma once

#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRBooksellerReviewsViewController_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRTopBooksellersTableViewController.h"
#include "MZRTopBooksellersTableViewControllerDelegate.h"

#include <QPointer>

#include <memory>

namespace platform {
struct Notification;
}
namespace platform::ui {
class Button;
}

// The tablet's bookseller tips with the top booksellers in a side panel that slides in
// or stays pinned. After a first load that failed with nothing to show the panel is
// disabled; a later page with tips enables it again.
class MZRBooksellerReviewsContainerViewController_iPad : public MZRSideMenuContainerViewController_iPad,
                                                         public MZRTopBooksellersTableViewControllerDelegate {
    Q_OBJECT

public:
    explicit MZRBooksellerReviewsContainerViewController_iPad(
        std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> dataSource, QObject* parent = nullptr);
    ~MZRBooksellerReviewsContainerViewController_iPad() override;

    MZRTopBooksellersTableViewController* topBooksellersTableViewController() const { return m_topBooksellers; }
    MZRBooksellerReviewsViewController_iPad* reviewsViewController() const { return m_reviews; }

    void pinButtonPressed(platform::ui::Button* button);
    void loadMoreFinished(const platform::Notification& notification);
    // Opens the bookseller's profile on the container's stack.
    void didSelectBookseller(MZRTopBooksellersTableViewController& controller,
                             const std::shared_ptr<MZRReviewer>& bookseller) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> m_dataSource;
    QPointer<MZRTopBooksellersTableViewController> m_topBooksellers;
    QPointer<MZRBooksellerReviewsViewController_iPad> m_reviews;
};
