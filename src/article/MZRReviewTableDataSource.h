#pragma once

#include "MZRArrayTableViewDataSource.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class MZRArticleReview;

namespace platform::ui {
class Label;
}

// The reviews of one list of the article page, shown in steps: a first number of rows,
// then more with each loadMore(). Marks the one review whose text is open, and puts the
// store's name under a bookseller's review, asking the backend once per store.
class MZRReviewTableDataSource : public MZRArrayTableViewDataSource {
public:
    MZRReviewTableDataSource();

    unsigned initialNumberOfReviews() const { return m_initialNumberOfReviews; }
    // Also the rows shown from now on.
    void setInitialNumberOfReviews(unsigned number);
    unsigned numberOfReviewsToLoad() const { return m_numberOfReviewsToLoad; }
    void setNumberOfReviewsToLoad(unsigned number) { m_numberOfReviewsToLoad = number; }
    // May pass the number of reviews; the table shows at most all of them.
    unsigned currentNumberOfRows() const { return m_currentNumberOfRows; }

    const std::shared_ptr<MZRArticleReview>& expandedReview() const { return m_expandedReview; }
    void setExpandedReview(const std::shared_ptr<MZRArticleReview>& review) { m_expandedReview = review; }

    // The list's heading, singular or plural by the rows shown: loadMore() and a new first
    // number of rows write it. None: nothing is written.
    platform::ui::Label* headerLabel() const { return m_headerLabel.data(); }
    void setHeaderLabel(platform::ui::Label* label) { m_headerLabel = label; }

    bool canLoadMore() const;
    void loadMore();
    // No reviews, the first number of rows again.
    void resetData();

    std::shared_ptr<MZRArticleReview> reviewAt(qsizetype row) const;
    // Where the review itself (not an equal one) is; -1 when it is not in the list.
    qsizetype rowOfReview(const std::shared_ptr<MZRArticleReview>& review) const;

    // Store id to name; a null name marks a store that had none, which is asked again.
    const QHash<QString, QString>& storeNameCache() const { return *m_storeNameCache; }

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;

private:
    void updateHeading();
    void showStoreNameInCell(platform::ui::TableViewCell* cell, const std::shared_ptr<MZRArticleReview>& review);

    unsigned m_initialNumberOfReviews = 0;
    unsigned m_numberOfReviewsToLoad = 0;
    unsigned m_currentNumberOfRows = 0;
    std::shared_ptr<MZRArticleReview> m_expandedReview;
    QPointer<platform::ui::Label> m_headerLabel;
    // Shared with the lookups on their way, which store their answer even when the
    // list went meanwhile.
    std::shared_ptr<QHash<QString, QString>> m_storeNameCache;
};
