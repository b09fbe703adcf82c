/*
 * Remembers the last colour given as title or tint and strokes it as an outline over whatever the
 * base button draws. Each colour change requests a repaint, and the outline follows the current
 * bounds at every draw.
 */
#include "MZRBorderedButton.h"

#include <QPainter>

MZRBorderedButton::MZRBorderedButton(ButtonType type, const QRectF& frame)
    : Button(type, frame)
{
    // Rounds the background too; the outline itself is drawn in drawRect.
    setCornerRadius(kCornerRadius);
}

void MZRBorderedButton::setTitleColor(const platform::ui::Color& color, ControlState state)
{
    Button::setTitleColor(color, state);
    updateBorderWithColor(color);
}

void MZRBorderedButton::setTintColor(const platform::ui::Color& color)
{
    Button::setTintColor(color);
    updateBorderWithColor(color);
}

void MZRBorderedButton::updateBorderWithColor(const platform::ui::Color& color)
{
    m_borderColor = color;
    update();
}

void MZRBorderedButton::drawRect(QPainter& painter, const QRectF& rect)
{
    Button::drawRect(painter, rect);
    if (!m_borderColor.isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor.toQColor(), kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    // The line lies inside the bounds, as a layer's border does.
    const double inset = kBorderWidth / 2;
    // A stroke is centred on its path, so half the width is taken off each side: a 100 by 30
    // button gets a 99 by 29 path with radius 4.5, whose outer edge meets the background's radius
    // of 5.
    painter.drawRoundedRect(bounds().adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                            kCornerRadius - inset);
    painter.restore();
}
