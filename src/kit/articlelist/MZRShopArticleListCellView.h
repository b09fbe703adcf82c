#pragma once

#include "MZRShopArticleAbstractCellView.h"

#include <QSizeF>

class MZRArticleCoverImageView;
class MZRAttributedTextLabel;
class MZRRatingBar;
class MZRShopArticleListCellViewDelegate;

// One article in a row of an article list: the cover on the left, sized per shop type;
// beside it title, author line, format, other formats (a button asks the delegate for
// the format picker), publisher with release date, old and current price, availability
// and star rating. The publisher line collapses with its gap when there is none.
class MZRShopArticleListCellView : public MZRShopArticleAbstractCellView {
    Q_OBJECT

public:
    static inline const QString kFullStarImageName = QStringLiteral("stern_gelb_medium");
    static inline const QString kEmptyStarImageName = QStringLiteral("stern_beige_medium");
    static constexpr double kStarSpacing = 4.0;
    // The gap above a shown publisher line.
    static constexpr double kPublisherLabelSpacing = 10.0;

    explicit MZRShopArticleListCellView(const QRectF& frame = QRectF());
    ~MZRShopArticleListCellView() override;

    // A new list view; the caller owns it.
    static MZRShopArticleListCellView* shopArticleListCellView();

    MZRShopArticleListCellViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRShopArticleListCellViewDelegate* delegate) { m_delegate = delegate; }

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Label* authorLabel() const { return m_authorLabel; }
    platform::ui::Label* formatLabel() const { return m_formatLabel; }
    platform::ui::Label* additionalFormatsLabel() const { return m_additionalFormatsLabel; }
    platform::ui::Label* publisherLabel() const { return m_publisherLabel; }
    platform::ui::Label* priceLabel() const { return m_priceLabel; }
    MZRAttributedTextLabel* oldPriceLabel() const { return m_oldPriceLabel; }
    platform::ui::Label* availabilityLabel() const { return m_availabilityLabel; }
    platform::ui::Button* additionalFormatsButton() const { return m_additionalFormatsButton; }
    platform::ui::View* ratingBarContainer() const { return m_ratingBarContainer; }
    platform::ui::View* coverImageViewContainter() const { return m_coverImageViewContainter; }
    // Made on first access; moved into their containers at the first refresh.
    MZRArticleCoverImageView* coverImageView();
    MZRRatingBar* ratingBar();

    // The cover's size for the article's shop type (zero without an article).
    QSizeF coverImageSize() const { return m_coverImageSize; }
    // The publisher line and its gap above are taken out of the arrangement.
    bool isPublisherLabelCollapsed() const { return m_publisherLabelCollapsed; }
    // 10 while the publisher line shows, 0 while it is collapsed.
    double publisherLabelVerticalSpacing() const { return m_publisherLabelCollapsed ? 0.0 : kPublisherLabelSpacing; }

    void updateSubviews() override;
    void updatePublisherLabel();
    void updateFormatsLabel();
    // Takes the cover size of the article's shop type from its layout; runs inside each
    // refresh, before its layout pass.
    virtual void updateConstraints();
    void formatSelectorButtonPressed(platform::ui::Button* sender);

    // How many layout passes the view has run (each article change runs one).
    int layoutPassCount() const { return m_layoutPassCount; }

protected:
    void layoutSubviews() override;
    // Room a subclass keeps free at the bottom for rows of its own; the cover, the texts
    // and the price row stay above it.
    virtual double bottomAreaHeight() const { return 0; }

private:
    // The price row answers its top, where the text column has to end.
    double layoutPriceRow(double x, double width);
    void layoutTextColumn(double x, double width, double bottom);

    MZRShopArticleListCellViewDelegate* m_delegate = nullptr;
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_authorLabel = nullptr;
    platform::ui::Label* m_formatLabel = nullptr;
    platform::ui::Label* m_additionalFormatsLabel = nullptr;
    platform::ui::Label* m_publisherLabel = nullptr;
    platform::ui::Label* m_priceLabel = nullptr;
    MZRAttributedTextLabel* m_oldPriceLabel = nullptr;
    platform::ui::Label* m_availabilityLabel = nullptr;
    platform::ui::Button* m_additionalFormatsButton = nullptr;
    platform::ui::View* m_ratingBarContainer = nullptr;
    platform::ui::View* m_coverImageViewContainter = nullptr;
    MZRArticleCoverImageView* m_coverImageView = nullptr;
    MZRRatingBar* m_ratingBar = nullptr;
    QSizeF m_coverImageSize{0, 0};
    bool m_publisherLabelCollapsed = false;
    int m_layoutPassCount = 0;
};
