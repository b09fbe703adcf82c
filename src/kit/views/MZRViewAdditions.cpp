/*
 * Independent helper functions for the platform's views, which keep nothing between calls. The
 * layout helpers work from the sizes and offsets a view has at the moment of the call, so a later
 * change of text, image or inset needs another call.
 */
#include "MZRViewAdditions.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QRandomGenerator>

#include <cmath>

bool mzr_isTruncated(const platform::ui::Label& label)
{
    const double needed = platform::ui::Label::textSize(label.text(), label.font(), label.bounds().width()).height();
    // Rounded up to whole points: a text needing 33.2 counts as 34, so a frame of 33.5 is too low.
    // The cast to float first drops a tiny excess of the double, which would otherwise add a whole
    // point.
    return label.frame().height() < std::ceil(static_cast<float>(needed));
}

void centerVerticallyWithPadding(platform::ui::Button& button, float padding)
{
    button.layoutIfNeeded();
    // With an image of 20 by 20, a title of 60 by 16 and padding 4 the total is 40. The image gets
    // top -20 and right -60, the title left -20 and bottom -24. Both sizes are read before either
    // inset is set.
    const QSizeF image = button.imageView()->frame().size();
    const QSizeF title = button.titleLabel()->frame().size();
    const double total = image.height() + title.height() + padding;
    // QMarginsF takes left, top, right, bottom.
    button.setImageEdgeInsets(QMarginsF(0, -(total - image.height()), -title.width(), 0));
    button.setTitleEdgeInsets(QMarginsF(-image.width(), 0, 0, -(total - title.height())));
}

void centerVertically(platform::ui::Button& button) { centerVerticallyWithPadding(button, 0.0f); }

void mzr_scrollToTopAnimated(platform::ui::ScrollView& scrollView, bool animated)
{
    // With a top inset of 64 the top of the content is at offset -64, not 0.
    scrollView.setContentOffset(QPointF(scrollView.contentOffset().x(), -scrollView.contentInset().top()), animated);
}

void mzr_setInsets(platform::ui::TableViewCell& cell, const QMarginsF& insets)
{
    cell.setSeparatorInset(insets);
    cell.setLayoutMargins(insets);
}

void setLocalizedTitle(platform::ui::Button& button, const QString& key)
{
    // Only a null key is skipped; an empty one that is not null is still looked up.
    if (!key.isNull())
        button.setTitle(platform::localizedString(key, QString()));
}

void setLocalizedText(platform::ui::Label& label, const QString& key)
{
    if (!key.isNull())
        label.setText(platform::localizedString(key, QString()));
}

void setLocalizedText(platform::ui::TextField& field, const QString& key)
{
    if (!key.isNull())
        field.setText(platform::localizedString(key, QString()));
}

platform::ui::Color mzr_anyColor()
{
    QRandomGenerator& random = *QRandomGenerator::global();
    // The hue stays below 1. Saturation and brightness run from 0.5 to just under 1: a remainder
    // of 64 gives 0.75.
    const double hue = (random.generate() % 256) / 256.0;
    const double saturation = (random.generate() % 128) / 256.0 + 0.5;
    const double brightness = (random.generate() % 128) / 256.0 + 0.5;
    return platform::ui::Color::fromQColor(QColor::fromHsvF(float(hue), float(saturation), float(brightness), 1.0f));
}
