#pragma once

#include "ui/Color.h"

// Derived shades of a colour, in hue, saturation, brightness and alpha; hue, the other
// component and alpha stay. No colour in gives no colour out.
platform::ui::Color gvk_lighterColor(const platform::ui::Color& color); // brightness x 1.3, at most 1
platform::ui::Color gvk_darkerColor(const platform::ui::Color& color); // brightness x 0.75
platform::ui::Color gvk_disabledColor(const platform::ui::Color& color); // saturation x 0.5
platform::ui::Color gvk_highlightedColor(const platform::ui::Color& color); // saturation x 0.25
