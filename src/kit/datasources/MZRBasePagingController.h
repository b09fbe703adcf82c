#pragma once

#include "MZRPagingInfo.h"

#include <QVariantList>

#include "foundation/Error.h"

#include <functional>
#include <memory>

// Fetches a server list page by page for a paged data source. Subclasses request page
// lastLoadedPage + 1; when the answer carries a list they count the page and keep its
// paging info, then call the completion, which the data source's page completion fits.
class MZRBasePagingController {
public:
    using Completion = std::function<void(const QVariantList& items, const platform::Error& error)>;

    virtual ~MZRBasePagingController() = default;

    virtual void nextShopArticlesWithCompletion(Completion completion);
    // No more before the first answer and after reset.
    bool moreArticlesAvailable() const { return pagingData && pagingData->isNextPageAvailable(); }
    virtual void reset();

    // Read and written by subclasses as they go.
    qint64 lastLoadedPage = 0;
    std::shared_ptr<MZRPagingInfo> pagingData;
};
