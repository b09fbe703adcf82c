#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRArticleCoverImageView.h"

namespace platform::ui {
class Label;
}

// The article's picture at the top of the page: its cover, centred at the detail size of
// its shop type, or a tilted label where there is no cover to be had; the page opens the
// image viewer on a tap.
class MZRArticleDetailImagesComponentView : public MZRArticleDetailComponentView, public MZRArticleCoverImageViewDelegate {
    Q_OBJECT

public:
    // The empty label's tilt: 5 degrees counter-clockwise.
    static constexpr double kEmptyLabelRotation = -0.0872664626;

    explicit MZRArticleDetailImagesComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    // Shows the cover of an article before its full record is there.
    void showCoverOfArticle(const std::shared_ptr<MZRShopArticle>& article);

    MZRArticleCoverImageView* coverImageView() const { return m_coverImageView; }
    platform::ui::Label* emptyLabel() const { return m_emptyLabel; }

    void coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView, bool didFinishLoading) override;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    QSizeF coverSize() const;

    MZRArticleCoverImageView* m_coverImageView = nullptr;
    platform::ui::Label* m_emptyLabel = nullptr;
};
