#include "MZRFloatingAlertLayout.h"

#include "GVKTheming.h"

#include "ui/Image.h"

using platform::ui::Color;
using platform::ui::Image;

namespace {

// Banner images keep their own colours; a tint never reaches them.
Image originalImageNamed(const QString& name)
{
    return Image::imageNamed(name).withRenderingMode(Image::RenderingMode::AlwaysOriginal);
}

} // namespace

std::shared_ptr<MZRFloatingAlertLayout> MZRFloatingAlertLayout::defaultLayout()
{
    // Every part of the plain look is set below: the plain look's widgets, made only to read
    // their fonts, would cost each screen a font lookup.
    auto layout = std::make_shared<MZRFloatingAlertLayout>();
    layout->setTitleFont(gvk_fontWithName(QStringLiteral("FFaH1")));
    layout->setTitleColor(gvk_colorOfFontWithName(QStringLiteral("FFaH1")));
    layout->setTextFont(gvk_fontWithName(QStringLiteral("FFaCt")));
    layout->setTextColor(gvk_colorOfFontWithName(QStringLiteral("FFaCt")));
    layout->setActionButtonTitleFont(gvk_fontWithName(QStringLiteral("FB3")));
    layout->setActionButtonTitleColor(gvk_colorOfFontWithName(QStringLiteral("FB3")));
    layout->setBackgroundColor(Color::whiteColor());
    layout->setButtonBorderColor(gvk_colorWithName(QStringLiteral("CB2")));
    layout->setCloseButtonImage(originalImageNamed(QStringLiteral("icn_floatingalert_close")));
    layout->setOverflowButtonImage(originalImageNamed(QStringLiteral("btnOverflow")));
    return layout;
}

std::shared_ptr<MZRFloatingAlertLayout> MZRFloatingAlertLayout::warningLayout()
{
    auto layout = defaultLayout();
    layout->setTitleFont(gvk_fontWithName(QStringLiteral("FFaH2")));
    layout->setTitleColor(gvk_colorOfFontWithName(QStringLiteral("FFaH2")));
    layout->setTextColor(gvk_colorWithName(QStringLiteral("CPr")));
    return layout;
}
