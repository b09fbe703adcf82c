#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

// The books the bookseller reviewed (state 0) or means to review later (state 1), whole
// in one answer.
class MZRBooksellerReviewStateCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit MZRBooksellerReviewStateCollectionViewDataSource(quint32 reviewState = 0) : m_reviewState(reviewState) {}

    quint32 reviewState() const { return m_reviewState; }
    void setReviewState(quint32 state) { m_reviewState = state; }

    bool isMoreDataAvailable() const override { return false; }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override {}

private:
    quint32 m_reviewState;
};
