/*
 * Passes the bookseller list on to the tablet's collection controller; with any other controller
 * the cast gives null and nothing happens.
 */
#include "MZRBooksellerReviewsViewController_iPad.h"

#include "MZRBooksellerReviewsCollectionViewController_iPad.h"
#include "MZRLoadMoreFooterView.h"

#include "ui/ActivityIndicatorView.h"

void MZRBooksellerReviewsViewController_iPad::setTopBooksellersTableViewController(MZRTopBooksellersTableViewController* list)
{
    if (auto* tips = qobject_cast<MZRBooksellerReviewsCollectionViewController_iPad*>(articleCollectionViewController()))
        tips->setTopBooksellerTableViewController(list);
}
