#pragma once

#include "GVKFloatingAlertLayout.h"
#include "GVKFloatingAlertViewDelegate.h"

#include "ui/View.h"

#include <QLineF>
#include <QList>

#include <limits>
#include <memory>

class MZRAutoLayoutLabel;

namespace platform::ui {
class Button;
class ImageView;
} // namespace platform::ui

// One banner of the floating-alerts stack: an image at the left, title and message
// beside it, a close button at the right, and under them a row of action buttons that
// ends in an overflow button "..." when there are more actions than buttons. Hairlines
// in the look's border colour run above and under the row and between its buttons.
// Every tap goes to the delegate as a button index.
class GVKFloatingAlertView : public platform::ui::View {
    Q_OBJECT

public:
    // Column widths and the row's measures, in points.
    static constexpr double kImageColumnWidth = 54;
    static constexpr double kImageTextSpacing = 8;
    static constexpr double kCloseButtonColumnWidth = 30;
    static constexpr double kActionButtonHeight = 37;
    static constexpr double kActionButtonBottomMargin = 10;
    static constexpr double kOverflowButtonWidth = 44;

    // With the component's default look.
    explicit GVKFloatingAlertView(const QRectF& frame = QRectF());

    MZRAutoLayoutLabel* titleLabel() const { return m_titleLabel; }
    MZRAutoLayoutLabel* messageLabel() const { return m_messageLabel; }
    platform::ui::ImageView* imageView() const { return m_imageView; }
    platform::ui::Button* closeButton() const { return m_closeButton; }
    // Holds the action buttons and the overflow button, nothing else.
    platform::ui::View* buttonContainerView() const { return m_buttonContainerView; }

    std::shared_ptr<GVKFloatingAlertLayout> floatingAlertLayout() const { return m_floatingAlertLayout; }
    // Shows from the next layout pass; the same layout object again changes nothing.
    void setFloatingAlertLayout(const std::shared_ptr<GVKFloatingAlertLayout>& layout);

    GVKFloatingAlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(GVKFloatingAlertViewDelegate* delegate) { m_delegate = delegate; }

    // How many actions get a button of their own; 0 reads as 2.
    quint64 maxActionButtonCount() const { return m_maxActionButtonCount == 0 ? 2 : m_maxActionButtonCount; }
    void setMaxActionButtonCount(quint64 count);
    quint64 overflowButtonIndex() const { return maxActionButtonCount(); }
    static constexpr qint64 closeButtonIndex() { return std::numeric_limits<qint64>::max(); }

    bool isCloseable() const;
    void setCloseable(bool closeable);

    // The action buttons, then the overflow button.
    QList<platform::ui::Button*> actionButtons() const;
    // Adds one button to the row: up to maxActionButtonCount() buttons, then the overflow
    // button "..."; further calls add nothing (those actions are in the overflow sheet).
    void addButtonWithTitle(const QString& title);

    // The hairlines in the button container's coordinates: above the row, under it, and
    // before every button after the first. None without buttons.
    QList<QLineF> buttonBorderLines() const;

    void layoutSubviews() override;
    // The height the banner needs at the given width.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    struct Frames {
        QRectF image;
        QRectF close;
        QRectF title;
        QRectF message;
        QRectF buttonContainer;
        QList<QRectF> buttons;
        double height = 0;
    };
    Frames framesForWidth(double width) const;
    void applyLook();
    void buttonAction(platform::ui::View* sender);

    MZRAutoLayoutLabel* m_titleLabel;
    MZRAutoLayoutLabel* m_messageLabel;
    platform::ui::ImageView* m_imageView;
    platform::ui::Button* m_closeButton;
    platform::ui::View* m_buttonContainerView;

    std::shared_ptr<GVKFloatingAlertLayout> m_floatingAlertLayout;
    // The look last applied; a new layout or a new button applies it again.
    std::shared_ptr<GVKFloatingAlertLayout> m_appliedLayout;
    bool m_lookNeedsApplying = true;
    GVKFloatingAlertViewDelegate* m_delegate = nullptr;
    quint64 m_maxActionButtonCount = 0;
};
