#pragma once

#include "ui/TableViewHeaderFooterView.h"

#include <QPointer>

class MZRWebShopSideMenuTableViewSectionHeaderViewDelegate;

namespace platform::ui {
class ImageView;
class TapGestureRecognizer;
} // namespace platform::ui

// The collapsible section header of the tablet side menus: the section's title, an
// open/closed indicator at the right, and a line above and below. A tap on an enabled
// header flips its open state first and then tells the delegate.
class MZRWebShopSideMenuTableViewSectionHeaderView : public platform::ui::TableViewHeaderFooterView {
    Q_OBJECT

public:
    static constexpr double kTextX = 20;
    static constexpr double kIndicatorRightMargin = 20;

    explicit MZRWebShopSideMenuTableViewSectionHeaderView(const QString& reuseIdentifier = defaultReuseIdentifier());
    static QString defaultReuseIdentifier();

    // Not owned; the owner clears it before it goes.
    MZRWebShopSideMenuTableViewSectionHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWebShopSideMenuTableViewSectionHeaderViewDelegate* delegate) { m_delegate = delegate; }

    bool sectionPresented() const { return m_sectionPresented; }
    // Swaps the indicator image only when the value changes.
    void setSectionPresented(bool presented);
    bool isEnabled() const { return m_enabled; }
    // The indicator is hidden while disabled.
    void setEnabled(bool enabled);
    uint section() const { return m_section; }
    void setSection(uint section) { m_section = section; }

    platform::ui::View* topSeparator() const { return m_topSeparator; }
    platform::ui::View* bottomSeparator() const { return m_bottomSeparator; }
    // Made on first use.
    platform::ui::ImageView* sectionIndicatorView();
    platform::ui::TapGestureRecognizer* tapRecognizer() const { return m_tapRecognizer; }

    void sectionHeaderTapped();

protected:
    void layoutSubviews() override;

private:
    void updateIndicatorImage();

    MZRWebShopSideMenuTableViewSectionHeaderViewDelegate* m_delegate = nullptr;
    bool m_sectionPresented = false;
    bool m_enabled = true;
    uint m_section = 0;
    platform::ui::View* m_topSeparator = nullptr;
    platform::ui::View* m_bottomSeparator = nullptr;
    platform::ui::ImageView* m_sectionIndicatorView = nullptr;
    platform::ui::TapGestureRecognizer* m_tapRecognizer = nullptr;
};
