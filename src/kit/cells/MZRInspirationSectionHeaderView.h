#pragma once

#include "ui/CollectionReusableView.h"

#include <memory>

class MZRInspirationModule;

namespace platform::ui {
class Button;
class Image;
class ImageView;
class Label;
} // namespace platform::ui

// The header of a section of inspiration modules: an optional picture, the title, a more
// button at the right and thin lines above and below, in one of three looks. The
// bestseller lists use it too, and the category lists and the store regions wrap it.
class MZRInspirationSectionHeaderView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    // The page's left and right margin, which the title and the button keep.
    static constexpr double kContentPaddingLeftRightPhone = 10.0;
    static constexpr double kContentPaddingLeftRightPad = 20.0;
    // The gap between a picture and the title.
    static constexpr double kImageSpacing = 8.0;
    static constexpr double kDefaultHeight = 44.0;

    // A header in the default look, for placing by hand.
    static MZRInspirationSectionHeaderView* headerView();
    explicit MZRInspirationSectionHeaderView(const QRectF& frame = QRectF());

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }
    platform::ui::View* borderTop() const { return m_borderTop; }
    platform::ui::View* borderBottom() const { return m_borderBottom; }
    platform::ui::ImageView* imageView() const { return m_imageView; }

    // The horizontal margins of the title and the button, the gap between picture and
    // title and the picture's width: what the layout keeps to.
    double labelMargin() const { return m_labelMargin; }
    double moreButtonMargin() const { return m_moreButtonMargin; }
    double imageViewHorizontalSpacing() const { return m_imageViewHorizontalSpacing; }
    double imageViewWidth() const { return m_imageViewWidth; }

    // Title, button and look for the module; nothing for none.
    virtual void prepareWithModule(const std::shared_ptr<MZRInspirationModule>& module);
    void prepareForReuse() override;

    virtual void setDefaultLayout();
    void setFavoritesLayout();
    void setReviewsHeaderLayout();

    // No picture hides the image view and closes its gap.
    void updateImageViewWithImage(const platform::ui::Image& image);

    // The height the texts need at the width, at least kDefaultHeight.
    virtual double heightThatFits(double width) const;

protected:
    void layoutSubviews() override;
    // The title's frame; subclasses stack more texts in it.
    QRectF textArea() const;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    platform::ui::View* m_borderTop = nullptr;
    platform::ui::View* m_borderBottom = nullptr;
    platform::ui::ImageView* m_imageView = nullptr;
    double m_labelMargin = 0;
    double m_moreButtonMargin = 0;
    double m_imageViewHorizontalSpacing = 0;
    double m_imageViewWidth = 0;
};
