#include "GVKPagingTabBarButton.h"

#include "GVKColorLightAndDark.h"

#include "ui/Label.h"

using platform::ui::Color;
using platform::ui::Image;

GVKPagingTabBarButton::GVKPagingTabBarButton() : Button(ButtonType::Custom) {}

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
    button->setHorizontalPadding(kDefaultPadding);
    button->sizeToFit();
    return button;
}

void GVKPagingTabBarButton::setHorizontalPadding(double padding)
{
    m_horizontalPadding = padding;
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
