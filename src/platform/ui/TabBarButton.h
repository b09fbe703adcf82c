#pragma once

#include "ui/View.h"

#include <QPointer>

namespace platform::ui {

class ImageView;
class Label;
class TabBarItem;

// One item of a tab bar: icon over title, with a red badge at the icon's corner when
// the item has a badge value. Follows the item's changed(); greyed out and deaf to
// taps while the item is disabled.
class TabBarButton : public View {
    Q_OBJECT

public:
    explicit TabBarButton(TabBarItem* item, const QRectF& frame = QRectF());

    TabBarItem* item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Title colours; an invalid colour: grey for normal, the tint for selected.
    void setTitleColors(const Color& normal, const Color& selected);

    ImageView* imageView() const { return m_imageView; }
    Label* titleLabel() const { return m_titleLabel; }
    // Hidden without a badge value.
    Label* badgeLabel() const { return m_badgeLabel; }

    void layoutSubviews() override;

Q_SIGNALS:
    // A tap while the item is enabled.
    void tapped();

protected:
    void tintColorDidChange() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateContent();

    QPointer<TabBarItem> m_item;
    bool m_selected = false;
    bool m_tracking = false;
    Color m_normalTitleColor;
    Color m_selectedTitleColor;
    ImageView* m_imageView = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_badgeLabel = nullptr;
};

} // namespace platform::ui
