#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/AttributedString.h"
#include "ui/Label.h"

#include <optional>

class MZRAttributedTextLabel;

// The price block of the article page: the selling price; with a strike price the struck
// price after its prefix, a raised " *" when the backend gives a reason for it (the page
// puts the reason under its VAT note), and the saving in whole percent.
class MZRArticleDetailPriceComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    // The laid-out lengths: the space of the strike-price line, the space below the
    // saving line, the labels' leading space and the width of a cover beside them (none
    // on the page, whose cover stands above).
    static constexpr double kOriginalSpacing = 4;
    static constexpr double kOriginalBottomSpacing = 4;
    static constexpr double kSavingsSpacing = 2;
    // How far the reason's asterisk stands above the line.
    static constexpr double kAsteriskBaselineOffset = 1;

    explicit MZRArticleDetailPriceComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // The strike-price text: the prefix (never struck) and a space, the struck price and,
    // with a reason, the raised " *"; none without a strike price.
    static std::optional<platform::ui::AttributedString> formattedOriginalPriceOfArticle(const MZRShopArticle& article,
                                                                                        const QString& prefix);
    // The saving in whole percent, truncated; none unless both prices are there and the
    // strike price is above 0.
    static std::optional<qint64> savingsPercent(const MZRShopArticle& article);

    // The page writes the subscription price and its note into the first two.
    MZRAttributedTextLabel* priceLabel() const { return m_priceLabel; }
    MZRAttributedTextLabel* originalPriceLabel() const { return m_originalPriceLabel; }
    platform::ui::Label* savingsLabel() const { return m_savingsLabel; }

    platform::ui::LayoutConstraint* spacingConstraint() const { return m_spacingConstraint; }
    platform::ui::LayoutConstraint* bottomSpacingConstraint() const { return m_bottomSpacingConstraint; }
    platform::ui::LayoutConstraint* leftConstraint() const { return m_leftConstraint; }
    platform::ui::LayoutConstraint* coverImageWidthConstraint() const { return m_coverImageWidthConstraint; }
    double originalSpacing() const { return m_originalSpacing; }
    double originalBottomSpacing() const { return m_originalBottomSpacing; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    void recordLayout();
    void restoreLayout();
    void applyAudioBookDownloadLayout();
    void contentChanged();

    MZRAttributedTextLabel* m_priceLabel = nullptr;
    MZRAttributedTextLabel* m_originalPriceLabel = nullptr;
    platform::ui::Label* m_savingsLabel = nullptr;
    platform::ui::LayoutConstraint* m_spacingConstraint = nullptr;
    platform::ui::LayoutConstraint* m_bottomSpacingConstraint = nullptr;
    platform::ui::LayoutConstraint* m_leftConstraint = nullptr;
    platform::ui::LayoutConstraint* m_coverImageWidthConstraint = nullptr;
    double m_originalSpacing = 0;
    double m_originalBottomSpacing = 0;
    // What the download layout changes, as laid out before the first set-up; each set-up
    // starts from it, so a reused page draws a book where a book belongs.
    bool m_layoutRecorded = false;
    double m_originalLeft = 0;
    platform::ui::Label::TextAlignment m_originalAlignment = platform::ui::Label::TextAlignment::Left;
};
