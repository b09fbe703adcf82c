#pragma once

#include "ui/View.h"

#include <memory>

class MZRShopArticle;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The base of every article view, grid or list: it holds the article and, while the
// article is no longer sold, covers itself with a notice and a close button. The notice
// is made for the first such article and afterwards only added or taken away.
class MZRShopArticleAbstractCellView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kRemoveDeprecatedArticleButtonSize = 30.0;

    explicit MZRShopArticleAbstractCellView(const QRectF& frame = QRectF());
    ~MZRShopArticleAbstractCellView() override;

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // A different object (identity) is stored and refreshes the view; the same one
    // again does nothing.
    void setArticle(std::shared_ptr<MZRShopArticle> article);

    // Null until the first deprecated article.
    platform::ui::View* deprecatedArticleOverlayContainer() const { return m_deprecatedArticleOverlayContainer; }
    platform::ui::Label* deprecatedInfoLabel() const { return m_deprecatedInfoLabel; }
    // Has no action of its own: the owner wires it.
    platform::ui::Button* removeDeprecatedArticleButton() const { return m_removeDeprecatedArticleButton; }

    // Fills the view from the article; subclasses extend it, calling this first.
    virtual void updateSubviews();
    // Makes the notice (once; later calls leave it as it is).
    void setupDeprecatedArticleViews();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<MZRShopArticle> m_article;
    platform::ui::View* m_deprecatedArticleOverlayContainer = nullptr;
    platform::ui::Label* m_deprecatedInfoLabel = nullptr;
    platform::ui::Button* m_removeDeprecatedArticleButton = nullptr;
};
