#pragma once

#include "ui/View.h"

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The table header of the side menus that are not a side-menu table: an optional
// grid/list toggle at the left, a title of up to two lines, and a pin button at the
// right. It wires no actions; its users add targets and set the selected states.
class MZRSideMenuTitleTableHeader : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kMinimumHeight = 44;
    static constexpr double kButtonSize = 44;
    static constexpr double kTitleTop = 13;

    // A frame lower than 44 points is raised to 44.
    explicit MZRSideMenuTitleTableHeader(const QRectF& frame = QRectF());

    platform::ui::Button* pinButton() const { return m_pinButton; }
    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* layoutToggleButton() const { return m_layoutToggleButton; }
    bool showsLayoutToggleButton() const { return m_showsLayoutToggleButton; }
    void setShowsLayoutToggleButton(bool shows);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_pinButton = nullptr;
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_layoutToggleButton = nullptr;
    bool m_showsLayoutToggleButton = false;
};
