/*
 * Lays out a band with a title on the left, a button on the right and a separator along the bottom
 * edge. The button is measured first and the title gets what is left of the width. Frames are set
 * in layoutSubviews, so the constructor creates the views without placing them.
 */
#include "MZRInspirationSectionHeaderViewStandIn.h"

#include "GVKTheming.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <algorithm>

MZRInspirationSectionHeaderViewStandIn* MZRInspirationSectionHeaderViewStandIn::headerView()
{
    return new MZRInspirationSectionHeaderViewStandIn;
}

MZRInspirationSectionHeaderViewStandIn::MZRInspirationSectionHeaderViewStandIn()
{
    setBackgroundColor(gvk_colorWithName(QStringLiteral("CBg2")));
    m_titleLabel = new platform::ui::Label;
    setFontClass(*m_titleLabel, QStringLiteral("FSecH"));
    addSubview(m_titleLabel);
    m_actionButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    addSubview(m_actionButton);
    m_separator = MZRViewElements::separatorViewWithWidth(0);
    addSubview(m_separator);
}

void MZRInspirationSectionHeaderViewStandIn::layoutSubviews()
{
    View::layoutSubviews();
    const double margin = platform::Device::idiom() == platform::Device::Idiom::Pad ? 20 : 10;
    const QRectF content = bounds();
    const QSizeF button = m_actionButton->sizeThatFits(content.size());
    m_actionButton->setFrame(QRectF(content.width() - margin - button.width(), 0, button.width(), content.height()));
    // One margin stays free on either side of the title: width 320, margin 10 and a button 60 wide
    // put the button at 250 and give the title 230. A button that leaves no room makes the width
    // 0, not negative.
    m_titleLabel->setFrame(QRectF(margin, 0, std::max(0.0, m_actionButton->frame().x() - 2 * margin), content.height()));
    // The separator keeps the thickness it already has; 1 is used when it has no height.
    const double line = m_separator->frame().height() > 0 ? m_separator->frame().height() : 1.0;
    m_separator->setFrame(QRectF(0, content.height() - line, content.width(), line));
}
