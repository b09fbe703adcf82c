/*
 * Declares the article detail component for the description, which keeps no text of its own but
 * passes it to one expandable label that callers can reach.
 */
#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRExpandableLabel.h"

// The product description, shortened with a "more" link when it is long.
class MZRArticleDetailDescriptionComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    // Both limits are handed to the label again on each setup with an article, before its text.
    static constexpr unsigned kMaxAllowedLength = 490;
    static constexpr unsigned kTruncatedLength = 390;

    explicit MZRArticleDetailDescriptionComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    MZRExpandableLabel* descriptionLabel() const { return m_descriptionLabel; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    MZRExpandableLabel* m_descriptionLabel = nullptr;
};
