/*
 * Lays out and paints one alert banner and reports its taps. Setters and addButtonWithTitle only
 * record changes; layoutSubviews then applies the look, computes all frames and places the views.
 * The same frame calculation serves sizeThatFits, so measured and laid-out heights follow one set
 * of rules. The order of the button container's subviews is shared state: a button's position
 * there is its action index, its slot in the row and the number sent to the delegate.
 */
#include "GVKFloatingAlertView.h"

#include "MZRAutoLayoutLabel.h"

#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QPainter>

#include <algorithm>

using platform::ui::Button;
using platform::ui::ImageView;
using platform::ui::View;

namespace {

// Space around the banner's content and between title and message.
constexpr double kMargin = 10;
constexpr double kTitleMessageSpacing = 4;

} // namespace

GVKFloatingAlertView::GVKFloatingAlertView(const QRectF& frame)
    : View(frame)
    , m_titleLabel(new MZRAutoLayoutLabel)
    , m_messageLabel(new MZRAutoLayoutLabel)
    , m_imageView(new ImageView)
    , m_closeButton(new Button(Button::ButtonType::System))
    , m_buttonContainerView(new View)
    , m_floatingAlertLayout(GVKFloatingAlertLayout::defaultLayout())
{
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    // The look's close image replaces this mark when it has one.
    m_closeButton->setTitle(QStringLiteral("\u2715"));
    // Hidden means not closeable, so a new banner reserves no close column until
    // setCloseable(true).
    m_closeButton->setHidden(true);
    m_closeButton->addTarget(this, [this] { buttonAction(m_closeButton); });

    addSubview(m_imageView);
    addSubview(m_titleLabel);
    addSubview(m_messageLabel);
    addSubview(m_closeButton);
    addSubview(m_buttonContainerView);
}

void GVKFloatingAlertView::setFloatingAlertLayout(const std::shared_ptr<GVKFloatingAlertLayout>& layout)
{
    // Compares the objects, not their colours or fonts: changing a layout in place and setting it
    // again has no effect here.
    if (layout == m_floatingAlertLayout)
        return;
    m_floatingAlertLayout = layout;
    m_lookNeedsApplying = true;
}

void GVKFloatingAlertView::setMaxActionButtonCount(quint64 count)
{
    // Existing buttons are neither added, removed nor retitled, so set the limit before adding
    // buttons; addButtonWithTitle reads it on each call.
    m_maxActionButtonCount = count;
    setNeedsLayout();
}

bool GVKFloatingAlertView::isCloseable() const
{
    // The button's hidden flag is the only record of this state, and framesForWidth reads it
    // through this method.
    return !m_closeButton->isHidden();
}

void GVKFloatingAlertView::setCloseable(bool closeable)
{
    m_closeButton->setHidden(!closeable);
    setNeedsLayout();
}

QList<Button*> GVKFloatingAlertView::actionButtons() const
{
    QList<Button*> buttons;
    for (View* view : m_buttonContainerView->subviews())
        buttons.append(static_cast<Button*>(view));
    return buttons;
}

void GVKFloatingAlertView::addButtonWithTitle(const QString& title)
{
    Q_ASSERT_X(!title.isNull(), "addButtonWithTitle", "Invalid parameter not satisfying: title");
    // Counts from 1. With a limit of 2, the first two calls keep their titles, the third makes the
    // "..." button at index 2, and a fourth adds nothing.
    const quint64 number = quint64(m_buttonContainerView->subviews().size()) + 1;
    if (number > maxActionButtonCount() + 1)
        return;
    auto* button = new Button(Button::ButtonType::System);
    button->setTitle(number == maxActionButtonCount() + 1 ? QStringLiteral("...") : title);
    button->addTarget(this, [this, button] { buttonAction(button); });
    m_buttonContainerView->addSubview(button);
    // The layout object has not changed, so without this flag applyLook would return early and
    // leave the new button unstyled.
    m_lookNeedsApplying = true;
    setNeedsLayout();
}

void GVKFloatingAlertView::buttonAction(View* sender)
{
    if (!m_delegate)
        return;
    // The close button is not in the container, so it needs its own index; the largest qint64
    // cannot collide with a position in the row.
    if (sender == m_closeButton) {
        m_delegate->didSelectActionButtonAtIndex(*this, closeButtonIndex());
        return;
    }
    m_delegate->didSelectActionButtonAtIndex(*this, m_buttonContainerView->subviews().indexOf(sender));
}

// Computes every frame from the current content without moving a view. Example at width 320 with
// image and close button: text starts at 10 + 54 + 8 = 72 and is 320 - 30 - 72 = 218 wide.
GVKFloatingAlertView::Frames GVKFloatingAlertView::framesForWidth(double width) const
{
    Frames frames;
    const bool hasImage = !m_imageView->image().isNull();
    const double imageWidth = hasImage ? kImageColumnWidth : 0;
    const double imageSpacing = hasImage ? kImageTextSpacing : 0;
    const double closeWidth = isCloseable() ? kCloseButtonColumnWidth : 0;

    frames.image = QRectF(kMargin, kMargin, imageWidth, imageWidth);
    frames.close = QRectF(width - closeWidth, 0, closeWidth, closeWidth);
    const double textX = kMargin + imageWidth + imageSpacing;
    // The close column takes the place of the right margin rather than adding to it; the clamp
    // keeps very narrow banners from getting a negative text width.
    const double textWidth = std::max(0.0, width - std::max(kMargin, closeWidth) - textX);

    const auto textHeight = [textWidth](const MZRAutoLayoutLabel* label) {
        return label->text().isEmpty() ? 0.0 : label->sizeThatFits(QSizeF(textWidth, 0)).height();
    };
    frames.title = QRectF(textX, kMargin, textWidth, textHeight(m_titleLabel));
    // The gap is added only between two texts that are both there, so a lone title or message gets
    // no stray space.
    const double messageY =
        frames.title.bottom() + (frames.title.height() > 0 && !m_messageLabel->text().isEmpty() ? kTitleMessageSpacing : 0);
    frames.message = QRectF(textX, messageY, textWidth, textHeight(m_messageLabel));

    // The tallest column decides. Without an image, a title of 20 and a message of 36 end at 10 +
    // 20 + 4 + 36 = 70, so the banner is 80 high without buttons and 80 + 47 = 127 with them.
    const double contentBottom = std::max({frames.message.bottom(), frames.image.bottom(), frames.close.bottom()});
    const QList<View*> buttons = m_buttonContainerView->subviews();
    if (buttons.isEmpty()) {
        frames.buttonContainer = QRectF(0, contentBottom + kMargin, width, 0);
        frames.height = contentBottom + kMargin;
        return frames;
    }

    // The regular buttons share equally what the overflow button leaves.
    const qsizetype overflowIndex = qsizetype(overflowButtonIndex());
    const bool hasOverflow = buttons.size() > overflowIndex;
    const qsizetype regularCount = hasOverflow ? buttons.size() - 1 : buttons.size();
    // At width 320 with two regular buttons and the overflow button, each regular one gets (320 -
    // 44) / 2 = 138 and the overflow button starts at 276. Without overflow they get 160 each. The
    // count check avoids dividing by zero.
    const double regularWidth =
        regularCount > 0 ? std::max(0.0, width - (hasOverflow ? kOverflowButtonWidth : 0)) / double(regularCount) : 0;
    double x = 0;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const double buttonWidth = i == overflowIndex ? kOverflowButtonWidth : regularWidth;
        frames.buttons.append(QRectF(x, 0, buttonWidth, kActionButtonHeight));
        x += buttonWidth;
    }
    frames.buttonContainer = QRectF(0, contentBottom + kMargin, width, kActionButtonHeight + kActionButtonBottomMargin);
    frames.height = frames.buttonContainer.bottom();
    return frames;
}

void GVKFloatingAlertView::applyLook()
{
    // Skips the work when neither layout nor buttons changed. A null layout also returns here,
    // leaving the look last applied in place.
    if (!m_floatingAlertLayout || (!m_lookNeedsApplying && m_appliedLayout == m_floatingAlertLayout))
        return;
    const GVKFloatingAlertLayout& look = *m_floatingAlertLayout;
    setBackgroundColor(look.backgroundColor());
    m_titleLabel->setFont(look.titleFont());
    m_titleLabel->setTextColor(look.titleColor());
    m_messageLabel->setFont(look.textFont());
    m_messageLabel->setTextColor(look.textColor());
    m_closeButton->setImage(look.closeButtonImage());
    // Mark and image exclude each other, so switching back to a layout without an image restores
    // the mark.
    m_closeButton->setTitle(look.closeButtonImage().isNull() ? QStringLiteral("\u2715") : QString());
    m_closeButton->setTitleColor(look.actionButtonTitleColor());
    const QList<Button*> buttons = actionButtons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        buttons[i]->setTitleColor(look.actionButtonTitleColor());
        buttons[i]->titleLabel()->setFont(look.actionButtonTitleFont());
        if (quint64(i) == overflowButtonIndex())
            buttons[i]->setImage(look.overflowButtonImage());
    }
    // Holding the applied layout keeps it alive, so a new layout cannot reuse its address and be
    // mistaken for it.
    m_appliedLayout = m_floatingAlertLayout;
    m_lookNeedsApplying = false;
    update();
}

void GVKFloatingAlertView::layoutSubviews()
{
    // The look first, so that its fonts count in this pass.
    applyLook();
    const Frames frames = framesForWidth(bounds().width());
    m_imageView->setFrame(frames.image);
    m_closeButton->setFrame(frames.close);
    m_titleLabel->setFrame(frames.title);
    m_messageLabel->setFrame(frames.message);
    m_buttonContainerView->setFrame(frames.buttonContainer);
    const QList<View*> buttons = m_buttonContainerView->subviews();
    // Frames and buttons match by index, as framesForWidth appends one frame per subview in the
    // same order.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons[i]->setFrame(frames.buttons.value(i));
    update();
}

QSizeF GVKFloatingAlertView::sizeThatFits(const QSizeF& size) const
{
    // A width of zero or less means measuring at the banner's present width.
    const double width = size.width() > 0 ? size.width() : bounds().width();
    return QSizeF(width, framesForWidth(width).height);
}

QList<QLineF> GVKFloatingAlertView::buttonBorderLines() const
{
    const QList<View*> buttons = m_buttonContainerView->subviews();
    if (buttons.isEmpty())
        return {};
    const QRectF area = m_buttonContainerView->bounds();
    // The container is taller than the row by the bottom margin: of its 47 points, the lower line
    // sits at 37.
    const double rowBottom = area.bottom() - kActionButtonBottomMargin;
    QList<QLineF> lines{QLineF(0, 0, area.right(), 0), QLineF(0, rowBottom, area.right(), rowBottom)};
    // Starts at the second button, because a divider stands at a button's left edge. The frames
    // come from the last layout pass; in the 320 example the dividers are at 138 and 276.
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        const double x = buttons[i]->frame().left();
        lines.append(QLineF(x, 0, x, rowBottom));
    }
    return lines;
}

void GVKFloatingAlertView::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_floatingAlertLayout)
        return;
    const QList<QLineF> lines = buttonBorderLines();
    if (lines.isEmpty())
        return;
    painter.save();
    // The lines are in the container's coordinates but are painted on the banner, so the origin
    // moves to the container first. The surrounding save and restore keep this shift and the pen
    // from affecting later painting.
    painter.translate(m_buttonContainerView->frame().topLeft());
    painter.setPen(QPen(m_floatingAlertLayout->buttonBorderColor().toQColor(), 1.0));
    // Centred on the half point, so the top line is not cut in half by the container's edge.
    painter.translate(0.5, 0.5);
    painter.drawLines(lines);
    painter.restore();
}
