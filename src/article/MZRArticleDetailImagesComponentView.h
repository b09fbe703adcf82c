#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRArticleCoverImageView.h"

// The article's picture at the top of the page: for now its cover alone, centred at
// the detail size of its shop type; the page opens the image viewer on a tap.
class MZRArticleDetailImagesComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    explicit MZRArticleDetailImagesComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    // Shows the cover of an article before its full record is there.
    void showCoverOfArticle(const std::shared_ptr<MZRShopArticle>& article);

    MZRArticleCoverImageView* coverImageView() const { return m_coverImageView; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    QSizeF coverSize() const;

    MZRArticleCoverImageView* m_coverImageView = nullptr;
};
