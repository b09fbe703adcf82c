/*
 * Builds tab buttons whose title label can show plain or attributed text. The label type is fixed
 * at construction, and updateTitleLabel picks between a stored attributed string and the plain
 * title of the control state. Image, padding and size are set up in that order by buttonWithTitle,
 * since each step depends on the one before.
 */
#include "GVKPagingTabBarButton.h"

#include "GVKColorLightAndDark.h"
#include "MZRAttributedTextLabel.h"

#include "ui/Label.h"

using platform::ui::AttributedString;
using platform::ui::Color;
using platform::ui::Image;

GVKPagingTabBarButton::GVKPagingTabBarButton()
    : Button(ButtonType::Custom, new MZRAttributedTextLabel)
{
}

MZRAttributedTextLabel* GVKPagingTabBarButton::attributedTitleLabel() const
{
    // The cast holds because the constructor, the one way to make a button, hands a label of this
    // type to the base class.
    return static_cast<MZRAttributedTextLabel*>(titleLabel());
}

GVKPagingTabBarButton* GVKPagingTabBarButton::buttonWithTitle(const QString& title, const Image& image)
{
    auto* button = new GVKPagingTabBarButton;
    button->setTitle(title, Normal);
    button->titleLabel()->setLineBreakMode(platform::ui::Label::LineBreakMode::TruncateTail);
    if (!image.isNull()) {
        button->setImage(image.renderingMode() == Image::RenderingMode::Automatic
                             ? image.withRenderingMode(Image::RenderingMode::AlwaysTemplate)
                             : image,
                         Normal);
    }
    // Comes after the image, whose presence decides the insets, and before sizeToFit, so that the
    // size includes them.
    button->setHorizontalPadding(kDefaultPadding);
    button->sizeToFit();
    return button;
}

void GVKPagingTabBarButton::setHorizontalPadding(double padding)
{
    m_horizontalPadding = padding;
    // The opposite insets move image and title apart, and the content insets grow by the same
    // amount to make room. With padding 10 the sides get 14 with an image and 10 without. The
    // image is looked up in this call only, so one set later needs another call.
    const double spacing = imageForState(Normal).isNull() ? 0.0 : kImageTitleSpacing;
    setImageEdgeInsets(QMarginsF(-spacing, 0, spacing, 0));
    setTitleEdgeInsets(QMarginsF(spacing, 0, -spacing, 0));
    setContentEdgeInsets(QMarginsF(padding + spacing, 0, padding + spacing, 0));
}

void GVKPagingTabBarButton::setTintColor(const Color& color)
{
    Button::setTintColor(color);
    setTitleColor(color, Normal);
    setTitleColor(gvk_highlightedColor(color), Highlighted);
    setTitleColor(gvk_disabledColor(color), Disabled);
}

void GVKPagingTabBarButton::setAttributedTitle(const AttributedString& title, ControlState state)
{
    if (title.isEmpty())
        m_attributedTitles.remove(state.toInt());
    else
        m_attributedTitles.insert(state.toInt(), title);
    updateContent();
}

AttributedString GVKPagingTabBarButton::attributedTitleForState(ControlState state) const
{
    const AttributedString* title = valueForState(m_attributedTitles, state);
    return title ? *title : AttributedString();
}

void GVKPagingTabBarButton::updateTitleLabel(ControlState state)
{
    // Through the attributed label's own setText, which drops an attributed text shown before.
    if (const AttributedString title = attributedTitleForState(state); !title.isEmpty())
        attributedTitleLabel()->setAttributedText(title);
    else
        attributedTitleLabel()->setText(titleForState(state));
}
