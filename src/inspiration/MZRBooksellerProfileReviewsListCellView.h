#pragma once

#include "MZRShopArticleListCellView.h"

class MZRExpandableLabel;
class MZRRatingBar;

// A list row of a bookseller profile: the article row, and under it the bookseller's
// review of it: the date and the stars, then the review's excerpt (shortened after 350
// characters to 300, in landscape after 230 to 180), whose tap the list decides on.
class MZRBooksellerProfileReviewsListCellView : public MZRShopArticleListCellView {
    Q_OBJECT

public:
    static constexpr unsigned kMaxAllowedLength = 350;
    static constexpr unsigned kTruncatedLength = 300;
    static constexpr unsigned kLandscapeMaxAllowedLength = 230;
    static constexpr unsigned kLandscapeTruncatedLength = 180;

    explicit MZRBooksellerProfileReviewsListCellView(const QRectF& frame = QRectF());
    ~MZRBooksellerProfileReviewsListCellView() override;

    // A new row; the caller owns it.
    static MZRBooksellerProfileReviewsListCellView* shopArticleListCellView();

    MZRExpandableLabel* reviewTextLabel() const { return m_reviewTextLabel; }
    platform::ui::Label* dateLabel() const { return m_dateLabel; }
    MZRRatingBar* reviewerRatingBar() const { return m_reviewerRatingBar; }

    void updateSubviews() override;

protected:
    void layoutSubviews() override;
    // Everything below the cover belongs to the review.
    double bottomAreaHeight() const override;

private:
    MZRExpandableLabel* m_reviewTextLabel = nullptr;
    platform::ui::Label* m_dateLabel = nullptr;
    MZRRatingBar* m_reviewerRatingBar = nullptr;
};
