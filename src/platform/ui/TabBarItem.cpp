/*
 * Stores what a tab bar button shows and emits changed() from the setters, so that the tab bar can
 * follow. Apart from setEnabled(), they emit even when the value stays the same.
 */
#include "ui/TabBarItem.h"

namespace platform::ui {

void TabBarItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void TabBarItem::setImage(const Image& image)
{
    m_image = image;
    Q_EMIT changed();
}

void TabBarItem::setSelectedImage(const Image& image)
{
    m_selectedImage = image;
    Q_EMIT changed();
}

void TabBarItem::setBadgeValue(const QString& value)
{
    m_badgeValue = value;
    Q_EMIT changed();
}

void TabBarItem::setEnabled(bool enabled)
{
    // Setting the present state again stays silent, so callers may repeat it without causing an
    // update.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void TabBarItem::setAccessibilityLabel(const QString& label)
{
    m_accessibilityLabel = label;
    Q_EMIT changed();
}

void TabBarItem::setAccessibilityHint(const QString& hint)
{
    m_accessibilityHint = hint;
    Q_EMIT changed();
}

void TabBarItem::setAccessibilityValue(const QString& value)
{
    m_accessibilityValue = value;
    Q_EMIT changed();
}

} // namespace platform::ui
