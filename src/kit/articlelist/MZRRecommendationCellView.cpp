/*
 * Ties the view's content to its reviewer: another reviewer object refreshes the subviews, and
 * preparing for reuse clears it, which refreshes only if one was set.
 */
#include "MZRRecommendationCellView.h"

#include "MZRReviewer.h"

MZRRecommendationCellView::MZRRecommendationCellView(const QRectF& frame) : MZRShopArticleGridCellView(frame) {}

MZRRecommendationCellView::~MZRRecommendationCellView() = default;

void MZRRecommendationCellView::setReviewer(std::shared_ptr<MZRReviewer> reviewer)
{
    if (reviewer == m_reviewer)
        return;
    m_reviewer = std::move(reviewer);
    updateSubviews();
}

void MZRRecommendationCellView::prepareForReuse()
{
    setReviewer(nullptr);
}
