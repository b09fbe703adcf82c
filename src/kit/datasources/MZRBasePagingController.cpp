/*
 * Supplies the paging base's defaults: the fetch only logs an error and never calls its
 * completion, and reset forgets all progress.
 */
#include "MZRBasePagingController.h"

#include "foundation/Log.h"

void MZRBasePagingController::nextShopArticlesWithCompletion(Completion completion)
{
    (void)completion;
    MZR_LOG_ERROR(QStringLiteral("%1 Method not Implemented, Must implement in subclass")
                      .arg(QStringLiteral("MZRBasePagingController::nextShopArticlesWithCompletion")));
}

void MZRBasePagingController::reset()
{
    lastLoadedPage = 0;
    pagingData.reset();
}
