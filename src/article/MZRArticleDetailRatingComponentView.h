/*
 * Declares a row of the article page that passes an article's rating to a star bar and its count
 * to a label beside it, both refreshed by setupWithArticle.
 */
#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRRatingBar.h"

#include "ui/Label.h"

// The article's stars and, when there are ratings, their number.
class MZRArticleDetailRatingComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    explicit MZRArticleDetailRatingComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    MZRRatingBar* ratingBar() const { return m_ratingBar; }
    platform::ui::Label* numberOfRatingsLabel() const { return m_numberOfRatingsLabel; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    // Both views are made in the constructor, so the accessors work before the first article.
    MZRRatingBar* m_ratingBar = nullptr;
    platform::ui::Label* m_numberOfRatingsLabel = nullptr;
};
