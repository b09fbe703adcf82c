/*
 * Makes related shades by scaling saturation and brightness in HSV; the four public functions
 * differ only in their factors.
 */
#include "GVKColorLightAndDark.h"

#include <algorithm>

using platform::ui::Color;

namespace {

Color scaled(const Color& color, float saturationFactor, float brightnessFactor)
{
    if (!color.isValid())
        return {};
    float hue = 0, saturation = 0, brightness = 0, alpha = 0;
    color.toQColor().getHsvF(&hue, &saturation, &brightness, &alpha);
    // Qt reports hue -1 for greys; raising it to 0 changes nothing at saturation 0. Brightness 0.9
    // times 1.3 would be 1.17 and stops at 1.
    return Color::fromQColor(QColor::fromHsvF(std::max(hue, 0.0f), std::min(saturation * saturationFactor, 1.0f),
                                              std::min(brightness * brightnessFactor, 1.0f), alpha)
                                 .toRgb());
}

} // namespace

Color gvk_lighterColor(const Color& color) { return scaled(color, 1.0f, 1.3f); }
Color gvk_darkerColor(const Color& color) { return scaled(color, 1.0f, 0.75f); }
Color gvk_disabledColor(const Color& color) { return scaled(color, 0.5f, 1.0f); }
Color gvk_highlightedColor(const Color& color) { return scaled(color, 0.25f, 1.0f); }
