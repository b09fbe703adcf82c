/*
 * Stacks a round border, a picture nested inside it and a button on top, then sizes all three from
 * the view's bounds at layout. Changing the padding only requests a new layout. A tap travels from
 * the button to the delegate together with the button that sent it.
 */
#include "MZRBooksellerIconView.h"

#include "GVKTheming.h"

#include "ui/Button.h"
#include "ui/ImageView.h"

#include <algorithm>

using platform::ui::Button;

MZRBooksellerIconView* MZRBooksellerIconView::booksellerIconView() { return new MZRBooksellerIconView; }

MZRBooksellerIconView::MZRBooksellerIconView(const QRectF& frame)
    : View(frame)
{
    m_borderView = new View;
    m_borderView->setAccessibilityIdentifier(QStringLiteral("borderView"));
    setBackgroundColorName(*m_borderView, QStringLiteral("CL2"));
    m_borderView->setClipsToBounds(true);
    addSubview(m_borderView);

    m_booksellerIcon = new platform::ui::ImageView;
    m_booksellerIcon->setAccessibilityIdentifier(QStringLiteral("booksellerIcon"));
    m_booksellerIcon->setContentMode(ContentMode::ScaleAspectFill);
    m_booksellerIcon->setClipsToBounds(true);
    // The picture is a child of the border view, so its frame is relative to the square, not to
    // this view.
    m_borderView->addSubview(m_booksellerIcon);

    m_booksellerButton = new Button(Button::ButtonType::Custom);
    m_booksellerButton->setAccessibilityIdentifier(QStringLiteral("booksellerButton"));
    addSubview(m_booksellerButton);
    QPointer<Button> sender(m_booksellerButton);
    m_booksellerButton->addTarget(this, [this, sender] { booksellerButtonClicked(sender); });
}

void MZRBooksellerIconView::setPadding(double padding)
{
    // qFuzzyCompare() is unreliable when one value is 0, the initial padding, so both sides are
    // shifted by 1.
    if (qFuzzyCompare(padding + 1, m_padding + 1))
        return;
    m_padding = padding;
    setNeedsLayout();
}

void MZRBooksellerIconView::booksellerButtonClicked(Button* sender)
{
    if (m_delegate)
        m_delegate->booksellerIconView(*this, sender);
}

void MZRBooksellerIconView::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF all = bounds();
    // Round whatever the owner's frame: the largest centred square.
    const double side = std::min(all.width(), all.height());
    const QRectF square(all.center().x() - side / 2, all.center().y() - side / 2, side, side);
    m_borderView->setFrame(square);
    m_borderView->setCornerRadius(side / 2);
    // Bounds of 60 by 40 with padding 2 give a square of side 40 at x = 10 and a picture of 36
    // with radius 18. Padding above half the side gives an empty picture.
    const double inner = std::max(0.0, side - 2 * m_padding);
    m_booksellerIcon->setFrame(QRectF(m_padding, m_padding, inner, inner));
    m_booksellerIcon->setCornerRadius(inner / 2);
    // Covers the full bounds, so taps beside the circle count too.
    m_booksellerButton->setFrame(all);
}
