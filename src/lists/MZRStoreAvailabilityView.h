#pragma once

#include "ui/CollectionReusableView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The header bar of the wish list's article section: the store icon, "availability in"
// over the store's name, and a button that opens the store picker. The wish list's data
// source fills labels and button; the bar itself asks nothing.
class MZRStoreAvailabilityView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    static constexpr double kPhoneIconWidth = 30.0;
    static constexpr double kTabletIconWidth = 50.0;
    static constexpr double kHeight = 54.0;

    explicit MZRStoreAvailabilityView(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier();

    platform::ui::Label* availabilityLabel() const { return m_availabilityLabel; }
    platform::ui::Label* storeNameLabel() const { return m_storeNameLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }
    platform::ui::ImageView* iconView() const { return m_iconView; }
    // The width of the bar's icon: 50 on the tablet, 30 on the phone.
    double iconWidthConstraint() const { return m_iconWidthConstraint; }

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::ImageView* m_iconView = nullptr;
    platform::ui::Label* m_availabilityLabel = nullptr;
    platform::ui::Label* m_storeNameLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    platform::ui::View* m_bottomLine = nullptr;
    double m_iconWidthConstraint = kPhoneIconWidth;
};
