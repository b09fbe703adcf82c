/*
 * Makes the title and image buttons of a scope bar and keeps their look through later changes. The
 * factories go through the overridden setters before sizing, so a title button's width includes
 * its triangle. An image set later renews the pressed copy in the same way.
 */
#include "MZRScopeButton.h"

#include "GVKTheming.h"

#include <QEvent>
#include <QPainter>

using platform::ui::Image;

namespace {
const QString kTriangle = QStringLiteral(" \u25BE");
constexpr double kDisabledAlpha = 0.5;

// The image under a veil of black, as a pressed image button shows it.
Image darkened(const Image& image)
{
    if (image.isNull())
        return image;
    QImage pixels = image.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pixels);
    // SourceAtop keeps the image's own alpha, so transparent parts stay transparent. The veil is
    // 85 / 255, one third black: white 255 becomes 170.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(pixels.rect(), QColor(0, 0, 0, 85));
    painter.end();
    return Image(pixels, image.scale(), image.renderingMode());
}
} // namespace

MZRScopeButton::MZRScopeButton(ButtonType type, const QRectF& frame)
    : Button(type, frame)
{
}

MZRScopeButton* MZRScopeButton::scopeButtonWithTitle(const QString& title)
{
    auto* button = new MZRScopeButton(ButtonType::System);
    setFontClass(*button, QStringLiteral("FLiBar"));
    button->setTitle(title, Normal);
    button->sizeToFit();
    button->setTintColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    return button;
}

MZRScopeButton* MZRScopeButton::scopeButtonWithImage(const Image& image)
{
    auto* button = new MZRScopeButton(ButtonType::Custom);
    button->setTintColor(gvk_colorWithName(QStringLiteral("CEm")));
    button->setImage(image, Normal);
    button->sizeToFit();
    return button;
}

void MZRScopeButton::setTitle(const QString& title, ControlState state)
{
    // An empty title that is not null shows the triangle alone; the bar passes null to remove the
    // title when it switches to an image.
    Button::setTitle(title.isNull() ? title : title + kTriangle, state);
}

void MZRScopeButton::setImage(const Image& image, ControlState state)
{
    Button::setImage(image, state);
    // A null image passes through darkened unchanged, so clearing the normal image clears the
    // pressed one too.
    if (state == Normal && buttonType() == ButtonType::Custom)
        Button::setImage(darkened(image), Highlighted);
}

void MZRScopeButton::changeEvent(QEvent* event)
{
    Button::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setAlpha(isEnabled() ? 1.0 : kDisabledAlpha);
}
