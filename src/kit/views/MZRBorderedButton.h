#pragma once

#include "ui/Button.h"

// A button with a thin outline with rounded corners, in the colour last given as a title
// colour (for any state) or as its tint.
class MZRBorderedButton : public platform::ui::Button {
    Q_OBJECT

public:
    static constexpr double kBorderWidth = 1.0;
    static constexpr double kCornerRadius = 5.0;

    explicit MZRBorderedButton(ButtonType type = ButtonType::Custom, const QRectF& frame = QRectF());

    void setTitleColor(const platform::ui::Color& color, ControlState state = Normal) override;
    void setTintColor(const platform::ui::Color& color) override;

    // No colour (nothing given yet) draws no outline.
    platform::ui::Color borderColor() const { return m_borderColor; }
    void updateBorderWithColor(const platform::ui::Color& color);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    platform::ui::Color m_borderColor;
};
