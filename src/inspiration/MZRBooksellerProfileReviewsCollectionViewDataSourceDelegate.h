#pragma once

#include <QtGlobal>

#include <memory>

class MZRArticleReview;
class MZRBooksellerProfileReviewsCollectionViewDataSource;

// The owner of a profile's review list: opens a full review and switches the look.
class MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate {
public:
    virtual ~MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate() = default;
    virtual void booksellerProfileReviewsCollectionViewDataSourceShowFullReview(
        MZRBooksellerProfileReviewsCollectionViewDataSource& dataSource, const std::shared_ptr<MZRArticleReview>& review) = 0;
    // 1 list, 0 grid.
    virtual void booksellerProfileReviewsCollectionViewDataSourceLayoutChanged(
        MZRBooksellerProfileReviewsCollectionViewDataSource& dataSource, quint64 layoutMode) = 0;
};
