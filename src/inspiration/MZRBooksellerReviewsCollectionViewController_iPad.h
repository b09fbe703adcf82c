#pragma once

#include "MZRBooksellerReviewsCollectionViewController.h"
#include "MZRTopBooksellersTableViewController.h"

#include <QPointer>

// The tablet's tips: the top booksellers beside them are fetched again whenever the tips
// show again.
class MZRBooksellerReviewsCollectionViewController_iPad : public MZRBooksellerReviewsCollectionViewController {
    Q_OBJECT

public:
    using MZRBooksellerReviewsCollectionViewController::MZRBooksellerReviewsCollectionViewController;

    // Not owned: the side panel holds it.
    MZRTopBooksellersTableViewController* topBooksellerTableViewController() const { return m_topBooksellerTableViewController; }
    void setTopBooksellerTableViewController(MZRTopBooksellersTableViewController* list) { m_topBooksellerTableViewController = list; }

    void loadUnloadedData() override;

private:
    QPointer<MZRTopBooksellersTableViewController> m_topBooksellerTableViewController;
};
