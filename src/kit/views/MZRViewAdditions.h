#pragma once

#include "ui/Color.h"

#include <QMarginsF>
#include <QString>

namespace platform::ui {
class Button;
class Label;
class ScrollView;
class TableViewCell;
class TextField;
} // namespace platform::ui

// Small additions to the platform's views.

// Whether the label's text, wrapped at the label's width, needs more height than its
// frame has.
bool mzr_isTruncated(const platform::ui::Label& label);

// Image above title, both centred, `padding` points apart, through the button's image
// and title edge insets. The sizes are those of the button's current layout (laid out
// first if it is due), so set image and title before.
void centerVerticallyWithPadding(platform::ui::Button& button, float padding);
void centerVertically(platform::ui::Button& button);

// Back to the top of the content, the top inset included; the horizontal offset stays.
void mzr_scrollToTopAnimated(platform::ui::ScrollView& scrollView, bool animated);

// Separator inset and layout margins of a table cell at once; table screens call it
// when a cell is about to show.
void mzr_setInsets(platform::ui::TableViewCell& cell, const QMarginsF& insets);

// Texts by localization key (a missing key shows the key); a null key changes nothing.
void setLocalizedTitle(platform::ui::Button& button, const QString& key);
void setLocalizedText(platform::ui::Label& label, const QString& key);
void setLocalizedText(platform::ui::TextField& field, const QString& key);

// A random opaque colour of medium to full saturation and brightness, for debugging
// layouts.
platform::ui::Color mzr_anyColor();
