#pragma once

#include "MZRBooksellerReviewsViewController.h"

class MZRTopBooksellersTableViewController;

// The tablet's tips, beside the top booksellers of the side panel.
class MZRBooksellerReviewsViewController_iPad : public MZRBooksellerReviewsViewController {
    Q_OBJECT

public:
    using MZRBooksellerReviewsViewController::MZRBooksellerReviewsViewController;

    // Hands the side panel's list to the tips' list, which refreshes it on every appearance.
    void setTopBooksellersTableViewController(MZRTopBooksellersTableViewController* list);
};
