#include "GVKFloatingAlertLayout.h"

#include "ui/AppearanceRegistry.h"
#include "ui/Button.h"
#include "ui/Label.h"

using platform::ui::Color;
using platform::ui::Font;

namespace {

// The font the appearance registry gives the view where it is; null when none is set.
Font appearanceFont(const QWidget& view)
{
    return platform::ui::AppearanceRegistry::shared().settingsFor(view).value(platform::ui::Label::kFontKey).value<Font>();
}

} // namespace

void GVKFloatingAlertLayout::applyDefaultLook(GVKFloatingAlertLayout& layout)
{
    layout.setBackgroundColor(Color::fromWhite(1.0f));
    layout.setButtonBorderColor(Color::fromWhite(0.75f));
    layout.setTitleColor(Color::fromWhite(0.3f));
    layout.setTextColor(Color::fromWhite(0.5f));
    layout.setActionButtonTitleColor(Color::fromWhite(0.5f));
    const platform::ui::Label label;
    const Font labelFont = appearanceFont(label);
    layout.setTitleFont(labelFont);
    layout.setTextFont(labelFont);
    // A button's title is a label inside the button: the registry's label font for
    // labels contained in buttons.
    const platform::ui::Button button;
    layout.setActionButtonTitleFont(appearanceFont(*button.titleLabel()));
}

std::shared_ptr<GVKFloatingAlertLayout> GVKFloatingAlertLayout::defaultLayout()
{
    auto layout = std::make_shared<GVKFloatingAlertLayout>();
    applyDefaultLook(*layout);
    return layout;
}

std::shared_ptr<GVKFloatingAlertLayout> GVKFloatingAlertLayout::warningLayout()
{
    auto layout = GVKFloatingAlertLayout::defaultLayout();
    layout->setButtonBorderColor(Color(0.75f, 0, 0));
    layout->setTitleColor(Color(1.0f, 0, 0));
    layout->setTextColor(Color(1.0f, 0, 0));
    layout->setActionButtonTitleColor(Color(1.0f, 0, 0));
    return layout;
}
