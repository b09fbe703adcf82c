#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/Button.h"
#include "ui/Label.h"

// The cart button, or the wish-list button for an article that cannot be bought, and
// the note on digital articles under them.
class MZRArticleDetailShoppingCartButtonComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    static constexpr double kButtonHeight = 44;
    static constexpr double kNoteSpacing = 8;

    explicit MZRArticleDetailShoppingCartButtonComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    // Titles, images and which button shows, from the current cart and wish list.
    void updateButtonState();

    platform::ui::Label* digitalContentNoteLabel() const { return m_digitalContentNoteLabel; }
    platform::ui::Button* shoppingCartButton() const { return m_shoppingCartButton; }
    platform::ui::Button* wishlistButton() const { return m_wishlistButton; }
    platform::ui::LayoutConstraint* digitalContentNoteLabelSpacingConstraint() const
    {
        return m_digitalContentNoteLabelSpacingConstraint;
    }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    double noteHeight(double width) const;

    platform::ui::Label* m_digitalContentNoteLabel = nullptr;
    platform::ui::Button* m_shoppingCartButton = nullptr;
    platform::ui::Button* m_wishlistButton = nullptr;
    platform::ui::LayoutConstraint* m_digitalContentNoteLabelSpacingConstraint = nullptr;
    double m_digitalContentNoteLabelSpacingConstraintOriginalConstant = 0;
};
