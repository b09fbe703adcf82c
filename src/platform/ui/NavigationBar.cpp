#include "ui/NavigationBar.h"

#include "ui/AppearanceKeys.h"
#include "ui/AttributedString.h"
#include "ui/BarButton.h"
#include "ui/Label.h"

#include "foundation/Device.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

NavigationBar::NavigationBar(const QRectF& frame) : View(frame)
{
    setBackgroundColor(Color::fromWhite(0.97f));
    m_titleLabel = new Label;
    m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(Label::TextAlignment::Center);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
    m_backButton = new BarButton;
    m_backButton->setHidden(true);
    addSubview(m_backButton);
    m_rightButton = new BarButton;
    m_rightButton->setHidden(true);
    addSubview(m_rightButton);
}

void NavigationBar::setTranslucent(bool translucent)
{
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    Q_EMIT translucentChanged(translucent);
}

void NavigationBar::layoutSubviews()
{
    const QRectF area = bounds();
    const QSizeF limit(area.width() / 3, area.height());
    double side = 0;
    if (!m_backButton->isHidden()) {
        const double width = std::min(m_backButton->sizeThatFits(limit).width(), limit.width());
        m_backButton->setFrame(QRectF(area.left(), area.top(), width, area.height()));
        side = width;
    }
    if (!m_rightButton->isHidden()) {
        const double width = std::min(m_rightButton->sizeThatFits(limit).width(), limit.width());
        m_rightButton->setFrame(QRectF(area.right() - width, area.top(), width, area.height()));
        side = std::max(side, width);
    }
    // Centred on the bar, whatever sits on either side.
    const double margin = std::max(side, 8.0);
    m_titleLabel->setFrame(QRectF(area.left() + margin, area.top(), std::max(0.0, area.width() - 2 * margin),
                                  area.height()));
}

void NavigationBar::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QRectF area = bounds();
    const Image& background =
        Device::isLandscape() && !m_backgroundImageCompact.isNull() ? m_backgroundImageCompact : m_backgroundImage;
    if (!background.isNull())
        background.draw(painter, area);
    painter.fillRect(QRectF(area.left(), area.bottom() - 0.5, area.width(), 0.5), QColor(0, 0, 0, 60));
}

bool NavigationBar::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == appearance::kBarTintColorKey) {
        setBackgroundColor(Color::fromVariant(value));
        return true;
    }
    if (key == appearance::kBackgroundImageKey || key == appearance::kBackgroundImageCompactKey) {
        (key == appearance::kBackgroundImageKey ? m_backgroundImage : m_backgroundImageCompact) = value.value<Image>();
        update();
        return true;
    }
    if (key == appearance::kTitleTextAttributesKey) {
        const TextAttributes attributes = value.toMap();
        const Color color = Color::fromVariant(attributes.value(kForegroundColorAttributeName));
        if (color.isValid())
            m_titleLabel->setTextColor(color);
        const QVariant font = attributes.value(kFontAttributeName);
        if (font.canConvert<Font>())
            m_titleLabel->setFont(font.value<Font>());
        return true;
    }
    return View::applyAppearanceValue(key, value);
}

} // namespace platform::ui
