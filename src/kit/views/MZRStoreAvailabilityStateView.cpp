/*
 * Shows a store's availability as a status icon beside a text of up to two lines, with an optional
 * title above. The state drives the icon and the text is set separately, except that the checking
 * state sets both and turns the icon. The turning is a chain of single animation steps, each
 * started when the one before completes, with m_showsSpinningAnimation saying whether to go on.
 * sizeThatFits and layoutSubviews compute the same heights and must be changed together.
 */
#include "MZRStoreAvailabilityStateView.h"

#include "GVKTheming.h"
#include "MZRTurningImageView.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Label;

namespace {

// The height of the whole text at this width, so two lines when it wraps, rounded up to whole
// points. The width is clamped because callers subtract the icon and gap from it, which may go
// below zero.
double lineHeight(const Label& label, double width)
{
    return std::ceil(label.sizeThatFits(QSizeF(std::max(0.0, width), 0)).height());
}

} // namespace

MZRStoreAvailabilityStateView::MZRStoreAvailabilityStateView(const QRectF& frame)
    : platform::ui::View(frame)
    , m_storeAvailabilityTitleLabel(new Label)
    , m_storeAvailabilityStatusImageView(new MZRTurningImageView)
    , m_storeAvailabilityLabel(new Label)
{
    setFontClass(*m_storeAvailabilityTitleLabel, QStringLiteral("FLa"));
    m_storeAvailabilityTitleLabel->setText(platform::localizedString(QStringLiteral("wishlist_store_availability_title")));
    setFontClass(*m_storeAvailabilityLabel, QStringLiteral("FB5"));
    m_storeAvailabilityLabel->setNumberOfLines(2);
    m_storeAvailabilityLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    m_storeAvailabilityStatusImageView->setContentMode(platform::ui::View::ContentMode::ScaleAspectFit);
    addSubview(m_storeAvailabilityTitleLabel);
    addSubview(m_storeAvailabilityStatusImageView);
    addSubview(m_storeAvailabilityLabel);
    setStoreAvailability(m_storeAvailability);
    setAvailabilityText(QString());
}

MZRStoreAvailabilityStateView* MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(bool withTitle)
{
    auto* view = new MZRStoreAvailabilityStateView;
    if (!withTitle) {
        delete view->m_storeAvailabilityTitleLabel;
        // Null is how sizeThatFits and layoutSubviews know that there is no title, so this must
        // come before the view is measured.
        view->m_storeAvailabilityTitleLabel = nullptr;
    }
    view->setFrame(QRectF(QPointF(0, 0), view->sizeThatFits(QSizeF(300, 0))));
    return view;
}

void MZRStoreAvailabilityStateView::setStoreAvailability(uint storeAvailability)
{
    m_storeAvailability = storeAvailability;
    // Tested before the values are clamped. Leaving this state changes only the icon; the label
    // keeps the checking text until setAvailabilityText replaces it.
    if (storeAvailability == kStoreAvailabilityChecking) {
        showSpinningIndicator();
        return;
    }
    // Has to come before the new icon is set, as stopping the spinner clears the image.
    hideSpinningIndicator();
    // Values above 3 share the image of 3, so 7 is looked up as 3.
    setStatusImageName(MZRUtils::availabilityImageNameFromAvailability(int(std::min(storeAvailability, 3u))));
}

void MZRStoreAvailabilityStateView::setAvailabilityText(const QString& text)
{
    m_storeAvailabilityLabel->setText(
        text.isEmpty() ? platform::localizedString(QStringLiteral("wishlist_store_availability_state_unknown")) : text);
    sizeMayHaveChanged();
}

void MZRStoreAvailabilityStateView::showSpinningIndicator()
{
    // A second "checking" keeps the chain that runs: one step at a time, never two.
    if (m_showsSpinningAnimation)
        return;
    // Set before the first step starts, because the step's completion tests it to decide on the
    // next one.
    m_showsSpinningAnimation = true;
    setStatusImageName(QStringLiteral("ic_vf_pruefen"));
    m_storeAvailabilityLabel->setText(platform::localizedString(QStringLiteral("wishlist_store_availability_state_checking")));
    animateSpinner();
    sizeMayHaveChanged();
}

void MZRStoreAvailabilityStateView::hideSpinningIndicator()
{
    if (!m_showsSpinningAnimation)
        return;
    // Cleared before the animations are removed, so that a completion run by the cut finds the
    // chain ended.
    m_showsSpinningAnimation = false;
    setStatusImageName(QString());
    // Cuts the running step; the icon stands upright before the next one shows.
    m_storeAvailabilityStatusImageView->removeAllAnimations();
}

void MZRStoreAvailabilityStateView::animateSpinner()
{
    // The completion may run after the view is gone; the guarded pointer is then null and the
    // chain stops.
    QPointer<MZRStoreAvailabilityStateView> self(this);
    m_storeAvailabilityStatusImageView->turnBy(kSpinnerStepDegrees, kSpinnerStepSeconds, [self](bool finished) {
        // A cut step ends the chain: the row stopped turning, or a new chain replaced it.
        if (finished && self && self->m_showsSpinningAnimation)
            self->animateSpinner();
    });
}

void MZRStoreAvailabilityStateView::setStatusImageName(const QString& name)
{
    m_statusImageName = name;
    m_storeAvailabilityStatusImageView->setImage(name.isEmpty() ? platform::ui::Image()
                                                                : platform::ui::Image::imageNamed(name));
}

void MZRStoreAvailabilityStateView::sizeMayHaveChanged()
{
    setNeedsLayout();
    // The text may wrap to another line and change this view's height, so the superview has to
    // place its content again as well.
    if (superview())
        superview()->setNeedsLayout();
}

QSizeF MZRStoreAvailabilityStateView::sizeThatFits(const QSizeF& size) const
{
    // Only the width of the given size counts; without one, the current width is used.
    const double width = size.width() > 0 ? size.width() : bounds().width();
    double height = 0;
    if (m_storeAvailabilityTitleLabel)
        height += lineHeight(*m_storeAvailabilityTitleLabel, width) + kTitleGap;
    // The row is as high as the taller of icon and text.
    height += std::max(kIconSize, lineHeight(*m_storeAvailabilityLabel, width - kIconSize - kIconTextGap));
    return QSizeF(width, height);
}

void MZRStoreAvailabilityStateView::layoutSubviews()
{
    platform::ui::View::layoutSubviews();
    const double width = bounds().width();
    double y = 0;
    if (m_storeAvailabilityTitleLabel) {
        const double titleHeight = lineHeight(*m_storeAvailabilityTitleLabel, width);
        m_storeAvailabilityTitleLabel->setFrame(QRectF(0, 0, width, titleHeight));
        y = titleHeight + kTitleGap;
    }
    const double textWidth = std::max(0.0, width - kIconSize - kIconTextGap);
    const double textHeight = lineHeight(*m_storeAvailabilityLabel, textWidth);
    const double rowHeight = std::max(kIconSize, textHeight);
    // The icon sits by the first line of the text.
    const double firstLine = std::min(rowHeight, std::ceil(m_storeAvailabilityLabel->font().lineHeight()));
    m_storeAvailabilityStatusImageView->setFrame(QRectF(0, y + std::max(0.0, (firstLine - kIconSize) / 2), kIconSize, kIconSize));
    // A text lower than the icon is centred against it; a taller one starts at the top of the row.
    m_storeAvailabilityLabel->setFrame(QRectF(kIconSize + kIconTextGap, y + std::max(0.0, (kIconSize - textHeight) / 2),
                                              textWidth, textHeight));
}
