/*
 * Builds its subviews once in the constructor and places them anew on each layout pass. The title
 * bar takes a fixed strip at the top, with two square buttons at its right end, and the container
 * and the hint share the whole area beneath it. No visibility and no button action is set here:
 * other code reaches the parts through the getters.
 */
#include "MZRScanResultsContainerView.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using platform::ui::Button;
using platform::ui::Label;

MZRScanResultsContainerView::MZRScanResultsContainerView()
{
    setBackgroundColorName(*this, QStringLiteral("CBg1"));

    m_emptyLabel = new Label;
    m_emptyLabel->setFont(gvk_fontWithName(QStringLiteral("FCt")));
    setColorName(*m_emptyLabel, QStringLiteral("CT2"));
    m_emptyLabel->setNumberOfLines(0);
    m_emptyLabel->setTextAlignment(Label::TextAlignment::Center);
    m_emptyLabel->setText(platform::localizedString(QStringLiteral("code_scanner_results_hint")));
    addSubview(m_emptyLabel);

    m_collectionViewContainer = new platform::ui::View;
    addSubview(m_collectionViewContainer);

    // Its height is known before the first layout: the screen places the camera by it.
    m_titleBar = new platform::ui::View(QRectF(0, 0, 0, kTitleBarHeight));
    setBackgroundColorName(*m_titleBar, QStringLiteral("CBg2"));
    addSubview(m_titleBar);
    m_titleLabel = new Label;
    m_titleLabel->setFont(gvk_fontWithName(QStringLiteral("FH3")));
    setColorName(*m_titleLabel, QStringLiteral("CT1"));
    m_titleLabel->setText(platform::localizedString(QStringLiteral("code_scanner_results_title")));
    m_titleBar->addSubview(m_titleLabel);
    m_layoutToggleButton = new Button(Button::ButtonType::Custom);
    m_layoutToggleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("BtnListActive")));
    m_titleBar->addSubview(m_layoutToggleButton);
    m_fullscreenButton = new Button(Button::ButtonType::Custom);
    m_fullscreenButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("scan_ptr_open")));
    m_titleBar->addSubview(m_fullscreenButton);
}

void MZRScanResultsContainerView::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF area = bounds();
    m_titleBar->setFrame(QRectF(0, 0, area.width(), kTitleBarHeight));
    // Both buttons are squares as wide as the bar is high. At a width of 320 this one starts at
    // 276 and the layout toggle at 232.
    m_fullscreenButton->setFrame(QRectF(area.width() - kTitleBarHeight, 0, kTitleBarHeight, kTitleBarHeight));
    m_layoutToggleButton->setFrame(
        QRectF(area.width() - 2 * kTitleBarHeight, 0, kTitleBarHeight, kTitleBarHeight));
    // The title gets what the buttons leave: at a width of 320 it is 320 - 88 - 20 = 212 wide and
    // ends at 227, 5 before the toggle. Below a width of 108 the clamp keeps it at 0.
    m_titleLabel->setFrame(QRectF(15, 0, std::max(0.0, area.width() - 2 * kTitleBarHeight - 20), kTitleBarHeight));
    // A view lower than the title bar gives the container and the hint a height of 0 instead of a
    // negative one.
    const QRectF below(0, kTitleBarHeight, area.width(), std::max(0.0, area.height() - kTitleBarHeight));
    m_collectionViewContainer->setFrame(below);
    m_emptyLabel->setFrame(below.adjusted(30, 0, -30, 0));
}
