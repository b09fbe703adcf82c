#pragma once

#include "MZRShopArticleGridCellView.h"

#include <memory>

class MZRRecommendationCellView;
class MZRReviewer;

// Told when the bookseller avatar of a recommendation is pressed.
class MZRRecommendationCellViewDelegate {
public:
    virtual ~MZRRecommendationCellViewDelegate() = default;
    virtual void recommendationCellView(MZRRecommendationCellView& cellView, const std::shared_ptr<MZRReviewer>& bookseller)
    {
        (void)cellView;
        (void)bookseller;
    }
};

// A recommended article: the grid cell's cover, stars and price, and the avatar of the
// bookseller behind the recommendation when there is one.
class MZRRecommendationCellView : public MZRShopArticleGridCellView {
    Q_OBJECT

public:
    explicit MZRRecommendationCellView(const QRectF& frame = QRectF());
    ~MZRRecommendationCellView() override;

    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    // Only another reviewer object refreshes the view.
    void setReviewer(std::shared_ptr<MZRReviewer> reviewer);
    // Not owned; the owner clears it before it goes.
    MZRRecommendationCellViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRRecommendationCellViewDelegate* delegate) { m_delegate = delegate; }

    void prepareForReuse();

private:
    std::shared_ptr<MZRReviewer> m_reviewer;
    MZRRecommendationCellViewDelegate* m_delegate = nullptr;
};
