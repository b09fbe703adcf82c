#pragma once

#include "ui/Color.h"

#include <QString>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Small additions to the platform's views.

// Whether the label's text, wrapped at the label's width, needs more height than its
// frame has.
bool mzr_isTruncated(const platform::ui::Label& label);

// Texts by localization key (a missing key shows the key); a null key changes nothing.
void setLocalizedTitle(platform::ui::Button& button, const QString& key);
void setLocalizedText(platform::ui::Label& label, const QString& key);

// A random opaque colour of medium to full saturation and brightness, for debugging
// layouts.
platform::ui::Color mzr_anyColor();
