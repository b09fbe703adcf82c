#pragma once

#include "MZRBooksellerReviewsCollectionViewController.h"
#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRShopArticleDisplayViewController.h"

#include <QPointer>

#include <memory>

namespace platform {
struct Notification;
}

// The bookseller tips of one reviews module: a tapped cover opens the article pager over
// the tips, a tapped portrait that bookseller's profile on this screen's stack.
class MZRBooksellerReviewsViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    explicit MZRBooksellerReviewsViewController(std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> dataSource,
                                                QObject* parent = nullptr);
    ~MZRBooksellerReviewsViewController() override;

    const std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource>& reviewsDataSource() const { return m_reviewsDataSource; }
    // Made with the screen's list.
    MZRBooksellerReviewsCollectionViewController* reviewsCollectionViewController() const { return m_reviewsCollectionViewController; }

    // A portrait tapped in this screen's own list.
    void booksellerProfileButtonPressed(const platform::Notification& notification);
    // The tips have no scope bar and no margins of a category's grid: the list takes the
    // bars' insets as they are.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> m_reviewsDataSource;
    QPointer<MZRBooksellerReviewsCollectionViewController> m_reviewsCollectionViewController;
};
