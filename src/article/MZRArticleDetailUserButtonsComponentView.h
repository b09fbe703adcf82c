#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/Button.h"

#include <array>

// The row of action buttons under the price: reading sample, audio samples, trailer and
// wish list, each shown by its rule; the page connects their taps.
class MZRArticleDetailUserButtonsComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    static constexpr double kShownButtonHeight = 62;

    explicit MZRArticleDetailUserButtonsComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    // The wish-list icon by whether the article is on the wish list.
    void updateWishlistButtonState();

    platform::ui::Button* readingSampleButton() const { return m_readingSampleButton; }
    platform::ui::Button* audioSampleButton() const { return m_audioSampleButton; }
    platform::ui::Button* trailerButton() const { return m_trailerButton; }
    platform::ui::Button* wishlistButton() const { return m_wishlistButton; }
    platform::ui::LayoutConstraint* readingSampleButtonHeightConstraint() const { return m_heights[0]; }
    platform::ui::LayoutConstraint* audioSamplesButtonHeightConstraint() const { return m_heights[1]; }
    platform::ui::LayoutConstraint* trailerButtonHeightConstraint() const { return m_heights[2]; }
    platform::ui::LayoutConstraint* wishlistButtonHeightConstraint() const { return m_heights[3]; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    platform::ui::Button* m_readingSampleButton = nullptr;
    platform::ui::Button* m_audioSampleButton = nullptr;
    platform::ui::Button* m_trailerButton = nullptr;
    platform::ui::Button* m_wishlistButton = nullptr;
    // In the order of the buttons above.
    std::array<platform::ui::LayoutConstraint*, 4> m_heights{};
};
