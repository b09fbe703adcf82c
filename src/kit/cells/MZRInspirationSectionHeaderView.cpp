/*
 * Turns an inspiration module into a section header. prepareWithModule chooses the look, the
 * title, the button's visibility and the picture, and updateImageViewWithImage stores the
 * picture's width and gap for the layout. layoutSubviews then places lines, picture, button and
 * title in that order, because the title's area is worked out from the button's frame. Reuse
 * clears the content but leaves the colours and fonts, which the next prepareWithModule sets.
 */
#include "MZRInspirationSectionHeaderView.h"

#include "GVKTheming.h"
#include "MZRInspirationModule.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::View;

namespace {

// The picture keeps this far from the lines.
constexpr double kImageInset = 6.0;

// Takes either a ready image or a string, which is looked up as an image name. Any other value
// gives a null image, and that hides the picture.
platform::ui::Image moduleImage(const QVariant& image)
{
    // The exact type test keeps out values that are merely convertible to an image, so a string
    // goes on to the name lookup below.
    if (image.canConvert<Image>() && image.metaType() == QMetaType::fromType<Image>())
        return image.value<Image>();
    if (image.metaType() == QMetaType::fromType<QString>())
        return Image::imageNamed(image.toString());
    return {};
}

} // namespace

MZRInspirationSectionHeaderView* MZRInspirationSectionHeaderView::headerView()
{
    // The size is only a start: layoutSubviews works from the current bounds. The view comes
    // without a superview, so the caller has to add it.
    return new MZRInspirationSectionHeaderView(QRectF(0, 0, 320, kDefaultHeight));
}

MZRInspirationSectionHeaderView::MZRInspirationSectionHeaderView(const QRectF& frame)
    : CollectionReusableView(frame)
    , m_titleLabel(new Label)
    , m_actionButton(new Button(Button::ButtonType::System))
    , m_borderTop(MZRViewElements::separatorViewWithWidth(0))
    , m_borderBottom(MZRViewElements::separatorViewWithWidth(0))
    , m_imageView(new platform::ui::ImageView)
{
    m_titleLabel->setAccessibilityIdentifier(QStringLiteral("titleLabel"));
    m_actionButton->setAccessibilityIdentifier(QStringLiteral("actionButton"));
    m_imageView->setAccessibilityIdentifier(QStringLiteral("imageView"));
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_actionButton->setTitle(platform::localizedString(QStringLiteral("generic_more_text")));
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    addSubview(m_actionButton);
    addSubview(m_borderTop);
    addSubview(m_borderBottom);

    // Virtual, but called from a constructor, so this version runs even when a subclass overrides
    // it; a subclass must apply its own look itself.
    setDefaultLayout();
    const double margin = platform::Device::isPad() ? kContentPaddingLeftRightPad : kContentPaddingLeftRightPhone;
    m_labelMargin = margin;
    m_moreButtonMargin = margin;
    // Starts without a picture: image view hidden, width and gap 0.
    updateImageViewWithImage(Image());
}

void MZRInspirationSectionHeaderView::prepareForReuse()
{
    CollectionReusableView::prepareForReuse();
    m_titleLabel->setText(QString());
    // Stays hidden until prepareWithModule decides by the module's type whether to show it.
    m_actionButton->setHidden(true);
    m_actionButton->setImage(Image());
    m_actionButton->setTitle(platform::localizedString(QStringLiteral("generic_more_text")));
    updateImageViewWithImage(Image());
    m_borderTop->setHidden(false);
    m_borderBottom->setHidden(false);
}

void MZRInspirationSectionHeaderView::prepareWithModule(const std::shared_ptr<MZRInspirationModule>& module)
{
    // A null module leaves the header exactly as it was, old content included.
    if (!module)
        return;
    QString title = module->title();
    // An articles module is headed by its first sub-element's title; with no sub-elements, or a
    // null first one, the module's own title stays.
    if (module->type() == MZRInspirationModuleTypeArticles && !module->subElements().empty()
        && module->subElements().front())
        title = module->subElements().front()->title();

    const quint64 type = module->type();
    // Set in both directions, since a reused header arrives with its button hidden and has to show
    // it again for the other types.
    m_actionButton->setHidden(type == MZRInspirationModuleTypeCategoryCollection
                              || type == MZRInspirationModuleTypeSortiment);
    // Group headers are tested first, so one never gets the favourites look, even if it also
    // counts as a favourites module.
    if (type == MZRInspirationModuleTypeGroupHeader) {
        const bool booksellers = module->identifier() == kMZRInspirationModuleIdentifierBooksellerGroup;
        if (booksellers)
            setReviewsHeaderLayout();
        else
            setDefaultLayout();
        m_actionButton->setTintColor(gvk_colorWithName(booksellers ? QStringLiteral("CB1") : QStringLiteral("CB2")));
        // Overrides the choice made above, which would have shown the button for a group header.
        m_actionButton->setHidden(true);
    } else if (module->isFavoritesModule()) {
        setFavoritesLayout();
    } else {
        setDefaultLayout();
    }
    m_titleLabel->setText(title);
    updateImageViewWithImage(moduleImage(module->image()));
    setNeedsLayout();
}

void MZRInspirationSectionHeaderView::setDefaultLayout()
{
    setBackgroundColorName(*this, QStringLiteral("CSf5"));
    setFontClass(*m_titleLabel, QStringLiteral("FRbLa"));
    setFontClass(*m_actionButton, QStringLiteral("FB3"));
    setBackgroundColorName(*m_borderTop, QStringLiteral("CL2"));
    setBackgroundColorName(*m_borderBottom, QStringLiteral("CL2"));
}

void MZRInspirationSectionHeaderView::setFavoritesLayout()
{
    // The lines keep the colour of the look before.
    setClearBackgroundColor(*this);
    setFontClass(*m_titleLabel, QStringLiteral("FRbLa"));
    setFontClass(*m_actionButton, QStringLiteral("FB3"));
}

void MZRInspirationSectionHeaderView::setReviewsHeaderLayout()
{
    setBackgroundColorName(*this, QStringLiteral("CSf6"));
    setFontClass(*m_titleLabel, QStringLiteral("FRH1St"));
    setFontClass(*m_actionButton, QStringLiteral("FB1"));
    setBackgroundColorName(*m_borderTop, QStringLiteral("CL3"));
    setBackgroundColorName(*m_borderBottom, QStringLiteral("CL3"));
}

// Keeps the stored measures in step with the picture: an image 24 wide gives width 24 and gap 8, a
// null image gives 0 for both, so the title moves back to the margin.
void MZRInspirationSectionHeaderView::updateImageViewWithImage(const Image& image)
{
    m_imageView->setImage(image);
    m_imageView->setHidden(image.isNull());
    m_imageViewHorizontalSpacing = image.isNull() ? 0 : kImageSpacing;
    m_imageViewWidth = image.isNull() ? 0 : image.size().width();
    setNeedsLayout();
}

// Example: in a 320 by 44 header with margins of 10, a picture 24 wide and a button 50 wide, the
// title starts at 10 + 24 + 8 = 42. The button begins at 260, so the title ends at 252 and is 210
// wide. With the button hidden it would end at 310.
QRectF MZRInspirationSectionHeaderView::textArea() const
{
    const QRectF all = bounds();
    // The same formula as in layoutSubviews, and the two must change together or the title would
    // overlap the picture or drift from it. At height 44 a picture 60 wide is cut to 32.
    const double side = std::max(0.0, std::min(m_imageViewWidth, all.height() - 2 * kImageInset));
    const double left = m_labelMargin + side + (side > 0 ? m_imageViewHorizontalSpacing : 0);
    double right = all.width() - m_moreButtonMargin;
    if (!m_actionButton->isHidden())
        right = m_actionButton->frame().left() - kImageSpacing;
    // Clamped at 0, so a narrow header gives an empty area instead of a negative width.
    return QRectF(left, 0, std::max(0.0, right - left), all.height());
}

double MZRInspirationSectionHeaderView::heightThatFits(double width) const
{
    const double text = std::ceil(m_titleLabel->sizeThatFits(QSizeF(std::max(0.0, width - 2 * m_labelMargin), 0)).height());
    // A text 40.3 high is rounded up to 41 and gives 53; one 20 high would give 32 and is raised
    // to 44.
    return std::max(kDefaultHeight, text + 2 * kImageInset);
}

void MZRInspirationSectionHeaderView::layoutSubviews()
{
    CollectionReusableView::layoutSubviews();
    const QRectF all = bounds();
    // The thickness is read back from the line's own frame and raised to at least 1, so repeated
    // passes keep the same value.
    const double line = std::max(1.0, m_borderTop->frame().height());
    m_borderTop->setFrame(QRectF(0, 0, all.width(), line));
    m_borderBottom->setFrame(QRectF(0, all.height() - line, all.width(), line));

    // The picture is a square of its width, or smaller in a low header.
    const double side = std::max(0.0, std::min(m_imageViewWidth, all.height() - 2 * kImageInset));
    m_imageView->setFrame(QRectF(m_labelMargin, std::floor((all.height() - side) / 2), side, side));

    // The button must have its frame before textArea() is called, or the title would be cut to the
    // button's previous place.
    const QSizeF button = m_actionButton->sizeThatFits(all.size());
    m_actionButton->setFrame(QRectF(all.width() - m_moreButtonMargin - button.width(), 0, button.width(), all.height()));
    m_titleLabel->setFrame(textArea());
}
