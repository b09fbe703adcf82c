#pragma once

#include "MZRArticleDetailComponentView.h"

class MZRArticleDetailOnlineAvailabilityComponentView;
class MZRArticleDetailPriceComponentView;

// The block of an audio-book download: a price component over an online availability
// line, both set up by the block. The page hides the line for download articles.
class MZRArticleDetailAudioBookDownloadComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    static constexpr double kInnerSpacing = 6;

    explicit MZRArticleDetailAudioBookDownloadComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    MZRArticleDetailPriceComponentView* priceComponentView() const { return m_priceComponentView; }
    MZRArticleDetailOnlineAvailabilityComponentView* availabilityComponentView() const
    {
        return m_availabilityComponentView;
    }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    MZRArticleDetailPriceComponentView* m_priceComponentView = nullptr;
    MZRArticleDetailOnlineAvailabilityComponentView* m_availabilityComponentView = nullptr;
};
