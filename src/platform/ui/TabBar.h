#pragma once

#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <QList>
#include <QPointer>

namespace platform::ui {

class TabBarButton;

// The bar along the bottom of a tab bar controller: one button per item, side by side
// in equal widths, the selected one highlighted. Taps on enabled items are reported
// by itemTapped(); the controller decides what they select.
class TabBar : public View {
    Q_OBJECT

public:
    explicit TabBar(const QRectF& frame = QRectF());

    // The items shown, left to right (the More item included when it shows).
    QList<TabBarItem*> items() const;
    void setItems(const QList<TabBarItem*>& items);
    TabBarItem* selectedItem() const { return m_selectedItem; }
    void setSelectedItem(TabBarItem* item);
    // The button that shows the item; nullptr when the item is not shown.
    TabBarButton* buttonForItem(const TabBarItem* item) const;

    void layoutSubviews() override;

Q_SIGNALS:
    void itemTapped(platform::ui::TabBarItem* item);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Also understands appearance::kItemTitleTextAttributesKey and
    // kSelectedItemTitleTextAttributesKey (their foreground colours).
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;

private:
    void updateButtons();

    QList<TabBarButton*> m_buttons;
    QPointer<TabBarItem> m_selectedItem;
    Color m_itemTitleColor;
    Color m_selectedItemTitleColor;
};

} // namespace platform::ui
