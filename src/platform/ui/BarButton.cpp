/*
 * Sets up a padded system button for bars and turns the title attributes of an appearance value
 * into its title colour and font; other keys go to Button.
 */
#include "ui/BarButton.h"

#include "ui/AppearanceKeys.h"
#include "ui/AttributedString.h"
#include "ui/Label.h"

namespace platform::ui {

BarButton::BarButton(const QString& title) : Button(ButtonType::System)
{
    setTitle(title);
    setContentEdgeInsets(QMarginsF(8, 0, 8, 0));
}

bool BarButton::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == appearance::kTitleTextAttributesKey) {
        const TextAttributes attributes = value.toMap();
        const Color color = Color::fromVariant(attributes.value(kForegroundColorAttributeName));
        if (color.isValid())
            setTitleColor(color);
        // A font missing from the map leaves the present one as it is; the key still counts as
        // handled.
        const QVariant font = attributes.value(kFontAttributeName);
        if (font.canConvert<Font>())
            titleLabel()->setFont(font.value<Font>());
        return true;
    }
    return Button::applyAppearanceValue(key, value);
}

} // namespace platform::ui
