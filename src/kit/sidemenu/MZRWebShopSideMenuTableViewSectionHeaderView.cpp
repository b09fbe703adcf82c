/*
 * Builds the header's parts once in the constructor and places them on every layout pass. A tap
 * runs from the recognizer to one handler, which flips the open state, swaps the indicator image
 * and then calls the delegate. Only the open state and the enabled flag are kept here; nothing in
 * this code touches the rows of the section, so the delegate has to react to the tap.
 */
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "GVKTheming.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderViewDelegate.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"

using platform::ui::Image;
using platform::ui::ImageView;
using platform::ui::View;

MZRWebShopSideMenuTableViewSectionHeaderView::MZRWebShopSideMenuTableViewSectionHeaderView(
    const QString& reuseIdentifier)
{
    setReuseIdentifier(reuseIdentifier);
    setBackgroundColorName(*this, QStringLiteral("CSf5"));
    m_tapRecognizer = new platform::ui::TapGestureRecognizer;
    connect(m_tapRecognizer, &platform::ui::GestureRecognizer::recognized, this,
            [this] { sectionHeaderTapped(); });
    addGestureRecognizer(m_tapRecognizer);
    for (View** separator : {&m_topSeparator, &m_bottomSeparator}) {
        *separator = new View;
        setBackgroundColorName(**separator, QStringLiteral("CL2"));
        addSubview(*separator);
    }
    // Called for its side effect: the indicator must exist before setSectionPresented() can run,
    // because updateIndicatorImage() uses the pointer without a check.
    sectionIndicatorView();
}

QString MZRWebShopSideMenuTableViewSectionHeaderView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRWebShopSideMenuTableViewSectionHeaderView>();
}

ImageView* MZRWebShopSideMenuTableViewSectionHeaderView::sectionIndicatorView()
{
    if (!m_sectionIndicatorView) {
        m_sectionIndicatorView = new ImageView;
        m_sectionIndicatorView->setContentMode(View::ContentMode::Center);
        updateIndicatorImage();
        m_sectionIndicatorView->setHidden(!m_enabled);
        addSubview(m_sectionIndicatorView);
    }
    return m_sectionIndicatorView;
}

void MZRWebShopSideMenuTableViewSectionHeaderView::updateIndicatorImage()
{
    const Image image = Image::imageNamed(m_sectionPresented ? QStringLiteral("ic_section_collapse")
                                                             : QStringLiteral("ic_section_expand"));
    m_sectionIndicatorView->setImage(image);
    // Keeps the corner but takes the new image's size, which layoutSubviews() later reads back
    // from the frame to place the indicator.
    m_sectionIndicatorView->setFrame(QRectF(m_sectionIndicatorView->frame().topLeft(), image.size()));
}

// Does not call the delegate, so code can set the state without causing a tap notice.
void MZRWebShopSideMenuTableViewSectionHeaderView::setSectionPresented(bool presented)
{
    if (presented == m_sectionPresented)
        return;
    m_sectionPresented = presented;
    updateIndicatorImage();
}

// Leaves the open state alone: a section that is open when disabled stays open, and taps no longer
// change it.
void MZRWebShopSideMenuTableViewSectionHeaderView::setEnabled(bool enabled)
{
    m_enabled = enabled;
    sectionIndicatorView()->setHidden(!enabled);
}

void MZRWebShopSideMenuTableViewSectionHeaderView::sectionHeaderTapped()
{
    if (!m_enabled)
        return;
    setSectionPresented(!m_sectionPresented);
    if (m_delegate)
        m_delegate->sectionHeaderViewTapped(*this);
}

void MZRWebShopSideMenuTableViewSectionHeaderView::layoutSubviews()
{
    TableViewHeaderFooterView::layoutSubviews();
    const QSizeF size = bounds().size();
    platform::ui::Label* label = textLabel();
    // Set before the label is measured below, since the font decides the size it needs.
    setFontClass(*label, QStringLiteral("FRbLa"));

    ImageView* indicator = sectionIndicatorView();
    const QSizeF indicatorSize = indicator->frame().size();
    // A 12 by 12 image in a 320 by 44 header lands at x = 320 - 12 - 20 = 288 and y = 16.
    indicator->setFrame(QRectF(size.width() - indicatorSize.width() - kIndicatorRightMargin,
                               (size.height() - indicatorSize.height()) / 2, indicatorSize.width(),
                               indicatorSize.height()));

    // With the indicator at 288 the title may take 268 points. A hidden indicator still reserves
    // its room, and a very narrow header gives 0, not a negative width.
    const double labelWidth = std::max(0.0, indicator->frame().left() - kTextX);
    const QSizeF labelSize = label->sizeThatFits(QSizeF(labelWidth, size.height()));
    label->setFrame(QRectF(kTextX, (size.height() - labelSize.height()) / 2, std::min(labelSize.width(), labelWidth),
                           labelSize.height()));

    m_topSeparator->setFrame(QRectF(0, 0, size.width(), 1));
    // The phone platform draws this line just below the header; views here clip to
    // their bounds, so it lies on the last point row to stay visible.
    m_bottomSeparator->setFrame(QRectF(0, size.height() - 1, size.width(), 1));
}
