/*
 * Extends loadUnloadedData to the top booksellers list, which is skipped when unset or already
 * destroyed, since QPointer then reads null.
 */
#include "MZRBooksellerReviewsCollectionViewController_iPad.h"

#include "MZRLoadMoreFooterView.h"

#include "ui/ActivityIndicatorView.h"

void MZRBooksellerReviewsCollectionViewController_iPad::loadUnloadedData()
{
    MZRBooksellerReviewsCollectionViewController::loadUnloadedData();
    if (m_topBooksellerTableViewController)
        m_topBooksellerTableViewController->reloadData();
}
