#pragma once

// STAND-IN for the profile's review list, until the list with its header comes: pages
// the reviewer's reviewed articles plainly, so the screen around it can be built and
// tested. To be replaced by MZRBooksellerProfileReviewsCollectionViewDataSource.

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include <memory>

class MZRReviewer;

class MZRBooksellerProfileListStandIn : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit MZRBooksellerProfileListStandIn(std::shared_ptr<MZRReviewer> reviewer);

    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    void setReviewer(const std::shared_ptr<MZRReviewer>& reviewer);

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override { *m_nextPage = 0; }

private:
    std::shared_ptr<MZRReviewer> m_reviewer;
    // Shared with the answers, which may outlive the list.
    std::shared_ptr<qint64> m_nextPage = std::make_shared<qint64>(0);
};
