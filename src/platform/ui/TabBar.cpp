/*
 * Shows one button per tab bar item and passes their taps on as itemTapped(), leaving the
 * selection as it is until setSelectedItem() is called. The items are not stored apart: items()
 * reads them back from the buttons. The selected item and the title colours live in the bar, and
 * updateButtons() hands them to the buttons whenever they or the buttons change.
 */
#include "ui/TabBar.h"

#include "ui/AppearanceKeys.h"
#include "ui/AttributedString.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarItem.h"

#include <QPainter>

namespace platform::ui {

TabBar::TabBar(const QRectF& frame) : View(frame) { setBackgroundColor(Color::fromWhite(0.97f)); }

QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> items;
    for (TabBarButton* button : m_buttons)
        items.append(button->item());
    return items;
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    // The same items in the same order keep their buttons.
    if (items == this->items())
        return;
    for (TabBarButton* button : std::as_const(m_buttons)) {
        button->removeFromSuperview();
        // This can run inside a button's own tapped() signal, so the button must live until
        // control is back in the event loop.
        button->deleteLater();
    }
    m_buttons.clear();
    for (TabBarItem* item : items) {
        auto* button = new TabBarButton(item);
        connect(button, &TabBarButton::tapped, this, [this, button] {
            if (TabBarItem* tapped = button->item())
                Q_EMIT itemTapped(tapped);
        });
        addSubview(button);
        m_buttons.append(button);
    }
    updateButtons();
    setNeedsLayout();
}

void TabBar::setSelectedItem(TabBarItem* item)
{
    m_selectedItem = item;
    updateButtons();
}

TabBarButton* TabBar::buttonForItem(const TabBarItem* item) const
{
    for (TabBarButton* button : m_buttons) {
        if (button->item() == item)
            return button;
    }
    return nullptr;
}

void TabBar::updateButtons()
{
    for (TabBarButton* button : std::as_const(m_buttons)) {
        button->setTitleColors(m_itemTitleColor, m_selectedItemTitleColor);
        // Without the first test, a button whose item is gone would look selected while nothing
        // is, as both pointers are null.
        button->setSelected(button->item() && button->item() == m_selectedItem);
    }
}

void TabBar::layoutSubviews()
{
    if (m_buttons.isEmpty())
        return;
    const QRectF area = bounds();
    // Four buttons in a width of 320 get 80 each, the third starting at 160. The early return
    // above keeps this from dividing by zero.
    const double width = area.width() / m_buttons.size();
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setFrame(QRectF(area.left() + i * width, area.top(), width, area.height()));
}

void TabBar::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QRectF area = bounds();
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), 0.5), QColor(0, 0, 0, 60));
}

bool TabBar::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == appearance::kItemTitleTextAttributesKey || key == appearance::kSelectedItemTitleTextAttributesKey) {
        const Color color = Color::fromVariant(value.toMap().value(kForegroundColorAttributeName));
        (key == appearance::kItemTitleTextAttributesKey ? m_itemTitleColor : m_selectedItemTitleColor) = color;
        updateButtons();
        return true;
    }
    return View::applyAppearanceValue(key, value);
}

} // namespace platform::ui
