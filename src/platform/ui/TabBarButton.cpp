/*
 * Shows a tab bar item as an icon, a title and a badge, and turns a left press and a release
 * inside the bounds into tapped(). What is shown is worked out in one place, updateContent(),
 * which runs again when the item, the selection, the title colours or the tint change, and then
 * asks for a new layout. The item is held weakly: once it is gone the button has no text or icon
 * and acts as disabled.
 */
#include "ui/TabBarButton.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TabBarItem.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform::ui {

namespace {
constexpr double kIconSize = 30;
constexpr double kBadgeHeight = 18;
constexpr float kDisabledAlpha = 0.35f;
} // namespace

TabBarButton::TabBarButton(TabBarItem* item, const QRectF& frame) : View(frame), m_item(item)
{
    m_imageView = new ImageView;
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);

    m_titleLabel = new Label;
    m_titleLabel->setFont(Font::systemFontOfSize(10));
    m_titleLabel->setTextAlignment(Label::TextAlignment::Center);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);

    m_badgeLabel = new Label;
    m_badgeLabel->setFont(Font::systemFontOfSize(12));
    m_badgeLabel->setTextAlignment(Label::TextAlignment::Center);
    m_badgeLabel->setTextColor(Color::whiteColor());
    m_badgeLabel->setBackgroundColor(Color::redColor());
    // Half the height makes the ends round, and a badge of the least width a circle.
    m_badgeLabel->setCornerRadius(kBadgeHeight / 2);
    m_badgeLabel->setClipsToBounds(true);
    m_badgeLabel->setUserInteractionEnabled(false);
    addSubview(m_badgeLabel);

    if (item)
        connect(item, &TabBarItem::changed, this, &TabBarButton::updateContent);
    // The signal tells only of later changes, so the first content is filled in here.
    updateContent();
}

void TabBarButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateContent();
}

void TabBarButton::setTitleColors(const Color& normal, const Color& selected)
{
    // The bar hands its colours to every button on each change of selection.
    if (normal == m_normalTitleColor && selected == m_selectedTitleColor)
        return;
    m_normalTitleColor = normal;
    m_selectedTitleColor = selected;
    updateContent();
}

void TabBarButton::tintColorDidChange()
{
    updateContent();
    View::tintColorDidChange();
}

void TabBarButton::updateContent()
{
    const bool enabled = m_item && m_item->isEnabled();
    // The title colour set for the state wins, then the tint or grey; a disabled item overrides
    // both below.
    Color color = m_selected ? (m_selectedTitleColor.isValid() ? m_selectedTitleColor : tintColor())
                             : (m_normalTitleColor.isValid() ? m_normalTitleColor : Color::grayColor());
    if (!enabled)
        color = Color::grayColor().withAlphaComponent(kDisabledAlpha);
    m_titleLabel->setText(m_item ? m_item->title() : QString());
    const QString label = m_item ? m_item->accessibilityLabel() : QString();
    // The item's own accessibility label comes first, and its title stands in when that is empty.
    setAccessibleName(label.isEmpty() && m_item ? m_item->title() : label);
    setAccessibleDescription(m_item ? m_item->accessibilityHint() : QString());
    m_titleLabel->setTextColor(color);

    Image image;
    // A selected item without a selected image keeps its normal one.
    if (m_item)
        image = m_selected && !m_item->selectedImage().isNull() ? m_item->selectedImage() : m_item->image();
    // The icon takes the title's colour unless its image asks to keep its own colours.
    if (!image.isNull() && image.renderingMode() != Image::RenderingMode::AlwaysOriginal)
        image = image.tinted(color);
    m_imageView->setImage(image);
    m_imageView->setAlpha(enabled ? 1.0 : kDisabledAlpha);

    const QString badge = m_item ? m_item->badgeValue() : QString();
    m_badgeLabel->setText(badge);
    m_badgeLabel->setHidden(badge.isEmpty());
    setNeedsLayout();
}

void TabBarButton::layoutSubviews()
{
    const QRectF area = bounds();
    // In a button of 64 by 49 the icon spans x 17 to 47 and y 3 to 33, which leaves the title 49 -
    // 33 - 1 = 15 points of height.
    const QRectF icon(area.center().x() - kIconSize / 2, area.top() + 3, kIconSize, kIconSize);
    m_imageView->setFrame(icon);
    m_titleLabel->setFrame(QRectF(area.left() + 1, icon.bottom(), std::max(0.0, area.width() - 2),
                                  std::max(0.0, area.bottom() - icon.bottom() - 1)));
    if (!m_badgeLabel->isHidden()) {
        // Five points on either side of the text, but never narrower than high: text 6 wide gives
        // 18, text 20 wide gives 30.
        const double width = std::max(kBadgeHeight, m_badgeLabel->sizeThatFits(QSizeF()).width() + 10);
        m_badgeLabel->setFrame(QRectF(icon.right() - 8, area.top() + 1, width, kBadgeHeight));
    }
}

void TabBarButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken even while disabled, so that the tap does not fall through to the bar.
    m_tracking = m_item && m_item->isEnabled();
}

void TabBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the button cancels the tap.
    const bool tap = m_tracking && pointInside(pointFromWidgetPosition(event->position()));
    m_tracking = false;
    // The item is checked again because it can be disabled or deleted between press and release.
    if (tap && m_item && m_item->isEnabled())
        Q_EMIT tapped();
}

} // namespace platform::ui
