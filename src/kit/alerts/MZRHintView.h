#pragma once

#include "ui/View.h"

#include <QString>

#include <functional>

namespace platform::ui {
class Label;
}

// A small speech bubble of one line beside an anchor view, its arrow pointing at the
// anchor: on the phone to the left of the anchor with the arrow on its right, on the
// tablet to the right with the arrow on its left. It fades in, stays two seconds and
// fades out by itself, taking no touches. One hint per container at a time.
//
// The view covers the box and the arrow (a view paints only inside its frame); the
// box is `width` - 20 points wide, the arrow the 20 points on its anchor's side.
class MZRHintView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kArrowLength = 20.0;

    // The completion runs with true once the hint has faded out and gone; a hint dropped
    // because its container already shows one never shows, and its completion never runs.
    static void presentHintWithTitle(const QString& title, platform::ui::View* centeredVerticalToView,
                                     std::function<void(bool)> completion);
    // Takes the hint; deletes it when it is dropped.
    static void showHint(MZRHintView* hint, const QString& title, platform::ui::View* centeredVerticalToView,
                         std::function<void(bool)> completion);

    MZRHintView();

    // Box and arrow: 150 on the phone, 200 on the tablet.
    double width() const { return m_width; }
    double height() const { return m_height; }
    bool arrowRight() const { return m_arrowRight; }
    void setArrowRight(bool arrowRight);

    // In the superview's coordinates.
    QRectF boxFrame() const;
    QPointF arrowTip() const;
    platform::ui::Label* label() const { return m_label; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QRectF boxRectInBounds() const;

    double m_width;
    double m_height = 40.0;
    bool m_arrowRight = false;
    platform::ui::Color m_fillColor;
    platform::ui::Label* m_label = nullptr;
};
