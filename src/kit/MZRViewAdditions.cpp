/*
 * Helper functions that check whether a label cuts its text, set button and label texts from
 * localization keys, and make random colours.
 */
#include "MZRViewAdditions.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QRandomGenerator>

#include <cmath>

bool mzr_isTruncated(const platform::ui::Label& label)
{
    const double needed = platform::ui::Label::textSize(label.text(), label.font(), label.bounds().width()).height();
    // Narrowing to float drops tiny rounding noise before rounding up, so 20.0000000001 needs 20,
    // not 21; a real fraction such as 20.3 needs 21.
    return label.frame().height() < std::ceil(static_cast<float>(needed));
}

void setLocalizedTitle(platform::ui::Button& button, const QString& key)
{
    // Only a null key is skipped; an empty but non-null key is still looked up.
    if (!key.isNull())
        button.setTitle(platform::localizedString(key, QString()));
}

void setLocalizedText(platform::ui::Label& label, const QString& key)
{
    if (!key.isNull())
        label.setText(platform::localizedString(key, QString()));
}

platform::ui::Color mzr_anyColor()
{
    QRandomGenerator& random = *QRandomGenerator::global();
    const double hue = (random.generate() % 256) / 256.0;
    // Gives 0.5 up to 255/256, as does the brightness.
    const double saturation = (random.generate() % 128) / 256.0 + 0.5;
    const double brightness = (random.generate() % 128) / 256.0 + 0.5;
    return platform::ui::Color::fromQColor(QColor::fromHsvF(float(hue), float(saturation), float(brightness), 1.0f));
}
