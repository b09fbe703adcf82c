#pragma once

#include "ui/View.h"

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Stands in for the inspiration page's section header until the stores can reach it: a
// light band with a title and a "more" button, what the region headers use of it.
class MZRInspirationSectionHeaderViewStandIn : public platform::ui::View {
    Q_OBJECT

public:
    static MZRInspirationSectionHeaderViewStandIn* headerView();
    MZRInspirationSectionHeaderViewStandIn();

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }

    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    platform::ui::View* m_separator = nullptr;
};
