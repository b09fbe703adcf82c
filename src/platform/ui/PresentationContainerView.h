#pragma once

#include "ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {

class PopoverPresentationController;

// What a sheet or a popover stands on: a backdrop over the whole window that places the
// presented screen's view where the presentation wants it, draws a popover's rounded
// box and arrow, and reports taps that land outside the presented view.
class PresentationContainerView : public View {
    Q_OBJECT

public:
    PresentationContainerView(View* content, const Color& backdrop);

    View* contentView() const { return m_content; }
    // The content's frame for the container's bounds; run at every layout.
    void setPlacement(std::function<QRectF(const QRectF& bounds)> placement);
    // Draws the popover box with its arrow pointing at the popover's anchor.
    void setPopover(std::shared_ptr<PopoverPresentationController> popover) { m_popover = std::move(popover); }
    void setTapOutsideHandler(std::function<void()> handler) { m_tapOutside = std::move(handler); }

    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    View* m_content;
    std::function<QRectF(const QRectF&)> m_placement;
    std::shared_ptr<PopoverPresentationController> m_popover;
    std::function<void()> m_tapOutside;
    QRectF m_anchor;
    bool m_pressedOutside = false;
};

} // namespace platform::ui
