#pragma once

#include "GVKNetworkGraphItemView.h"
#include "MZRArticleCoverImageViewDelegate.h"

#include "ui/Color.h"

#include <QMarginsF>
#include <QSizeF>

#include <memory>

class MZRArticleCoverImageView;
class MZRShopArticle;

namespace platform::ui {
class Button;
}

// One item of the linked-works graph: the article's cover in a white frame standing on a
// flat, offset shadow, with the reading-sample button over the cover's lower right
// corner. The graph screen sets insets, shadow and button; the graph view sizes it.
class MZRNextGraphItemView : public GVKNetworkGraphItemView, private MZRArticleCoverImageViewDelegate {
    Q_OBJECT

public:
    // Below the cover's bottom edge the button reaches this far up, and beyond its right
    // edge this far out.
    static constexpr double kReadingSampleButtonRise = 20;
    static constexpr double kReadingSampleButtonOverhang = 7;

    // The article may be null: such a view lays nothing out.
    explicit MZRNextGraphItemView(std::shared_ptr<MZRShopArticle> article);

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    MZRArticleCoverImageView* coverImageView() const { return m_coverImageView; }
    platform::ui::Button* readingSampleButton() const { return m_readingSampleButton; }
    platform::ui::View* contentView() const { return m_contentView; }
    platform::ui::View* shadowView() const { return m_shadowView; }

    // Room between the frame's edge and the cover; none by default.
    const QMarginsF& coverInsets() const { return m_coverInsets; }
    void setCoverInsets(const QMarginsF& insets);
    const platform::ui::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const platform::ui::Color& color);
    // How far the shadow lies right of and below the frame; none by default.
    const QSizeF& shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QSizeF& offset);

    // The button when it is shown and under the point, otherwise this view or nothing: the
    // frame and cover take no touches, so they land here, where the graph sees them.
    platform::ui::View* hitTest(const QPointF& point) override;
    // The white frame; nothing, in the middle, without an article.
    QRectF drawnRectForSize(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;

private:
    // The white frame in a view of that size, with an article.
    QRectF contentFrameForSize(const QSizeF& size) const;
    // The picture has come: the frame takes its proportions.
    void coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView, bool didFinishLoading) override;

    std::shared_ptr<MZRShopArticle> m_article;
    platform::ui::View* m_shadowView = nullptr;
    platform::ui::View* m_contentView = nullptr;
    MZRArticleCoverImageView* m_coverImageView = nullptr;
    platform::ui::Button* m_readingSampleButton = nullptr;
    QMarginsF m_coverInsets;
    platform::ui::Color m_shadowColor;
    QSizeF m_shadowOffset;
};
