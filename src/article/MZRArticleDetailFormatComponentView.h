#pragma once

#include "MZRArticleDetailComponentView.h"

#include "MZRAttributedTextLabel.h"
#include "MZRBorderedButton.h"

#include "ui/Button.h"

#include <optional>

// The article's format and, when the work has others, a button to the format picker
// (the page connects both buttons to it) with the other formats named below.
class MZRArticleDetailFormatComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    static constexpr double kOriginalButtonHeight = 36;
    static constexpr double kOriginalSpacing = 8;

    explicit MZRArticleDetailFormatComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // "article_other_formats_prefix" and the distinct formats of the other editions, or
    // none when they have no format text.
    std::optional<platform::ui::AttributedString> multipleFormatsString() const;
    // Hides or shows the format button with its room.
    void setFormatButtonHidden(bool hidden);

    MZRBorderedButton* formatButton() const { return m_formatButton; }
    platform::ui::Button* formatButton2() const { return m_formatButton2; }
    MZRAttributedTextLabel* formatsLabel() const { return m_formatsLabel; }
    platform::ui::LayoutConstraint* buttonHeightConstraint() const { return m_buttonHeightConstraint; }
    platform::ui::LayoutConstraint* spacingConstraint() const { return m_spacingConstraint; }
    double originalSpacing() const { return m_originalSpacing; }
    double originalButtonHeight() const { return m_originalButtonHeight; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    MZRBorderedButton* m_formatButton = nullptr;
    // Covers the label: a tap on the formats opens the picker too.
    platform::ui::Button* m_formatButton2 = nullptr;
    MZRAttributedTextLabel* m_formatsLabel = nullptr;
    platform::ui::LayoutConstraint* m_buttonHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_spacingConstraint = nullptr;
    double m_originalSpacing = 0;
    double m_originalButtonHeight = 0;
};
