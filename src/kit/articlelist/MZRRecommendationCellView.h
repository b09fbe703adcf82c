#pragma once

#include "MZRBooksellerIconView.h"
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
class MZRRecommendationCellView : public MZRShopArticleGridCellView, public MZRBooksellerIconViewDelegate {
    Q_OBJECT

public:
    explicit MZRRecommendationCellView(const QRectF& frame = QRectF());
    ~MZRRecommendationCellView() override;

    // A view of the grid content size of the shop type's layout.
    static MZRRecommendationCellView* shopArticleViewForShopType(MZRShopType shopType);

    MZRBooksellerIconView* booksellerImageView() const { return m_booksellerImageView; }
    platform::ui::Button* booksellerButton() const;
    // Where the avatar goes, in the cover container (which starts at the view's corner).
    QRectF booksellerImageFrame() const;
    // The stars and the price under the cover.
    double metaDataHeight() const { return m_metaDataHeight; }
    void setMetaDataHeight(double height);
    QSizeF metadataViewSize() const override;

    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    // Only another reviewer object refreshes the view.
    void setReviewer(std::shared_ptr<MZRReviewer> reviewer);
    // Not owned; the owner clears it before it goes.
    MZRRecommendationCellViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRRecommendationCellViewDelegate* delegate) { m_delegate = delegate; }

    void prepareForReuse();
    void updateSubviews() override;
    // The bookseller's picture in place of the default icon, if the view still shows
    // that bookseller when it comes.
    void loadReviewerImage();

    void booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button) override;

protected:
    void layoutSubviews() override;

private:
    MZRBooksellerIconView* m_booksellerImageView = nullptr;
    double m_metaDataHeight = 0;
    std::shared_ptr<MZRReviewer> m_reviewer;
    MZRRecommendationCellViewDelegate* m_delegate = nullptr;
};
