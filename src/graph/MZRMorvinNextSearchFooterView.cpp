/*
 * Stacks a centred text above a button of fixed height. The constructor adds both to the view and
 * keeps weak pointers to them, and layoutSubviews() places them from the bounds alone.
 */
#include "MZRMorvinNextSearchFooterView.h"

#include "GVKTheming.h"

#include "ui/Button.h"
#include "ui/Label.h"

using platform::ui::Button;
using platform::ui::Label;

namespace {
constexpr double kMargin = 20;
constexpr double kButtonHeight = 44;
} // namespace

MZRMorvinNextSearchFooterView::MZRMorvinNextSearchFooterView(const QRectF& frame) : CollectionReusableView(frame)
{
    auto* text = new Label;
    text->setNumberOfLines(0);
    text->setTextAlignment(Label::TextAlignment::Center);
    setFontClass(*text, QStringLiteral("FLa"));
    addSubview(text);
    m_textLabel = text;

    auto* button = new Button(Button::ButtonType::System);
    // A long title shrinks to the width and is clipped rather than wrapped.
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->titleLabel()->setLineBreakMode(Label::LineBreakMode::Clip);
    addSubview(button);
    m_actionButton = button;
    setClipsToBounds(true);
}

void MZRMorvinNextSearchFooterView::layoutSubviews()
{
    CollectionReusableView::layoutSubviews();
    const QRectF area = bounds().adjusted(kMargin, 0, -kMargin, 0);
    // At a height of 120 the text gets 120 - 44 - 20 = 56, from 10 to 66, where the button begins
    // and runs to 110. Below a height of 64 the text is held at 0 instead of going negative.
    const double textHeight = std::max(0.0, area.height() - kButtonHeight - kMargin);
    m_textLabel->setFrame(QRectF(area.left(), area.top() + kMargin / 2, area.width(), textHeight));
    m_actionButton->setFrame(QRectF(area.left(), area.bottom() - kButtonHeight - kMargin / 2, area.width(), kButtonHeight));
}
