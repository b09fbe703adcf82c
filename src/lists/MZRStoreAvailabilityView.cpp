/*
 * Lays out a fixed-height bar by hand: an icon column at the left, the button at the right and two
 * stacked labels in the width between them. The constructor builds and styles the subviews and
 * settles the icon width for the device. layoutSubviews() then works out each frame from the
 * current bounds and texts, so texts changed through the accessors need another layout pass before
 * the frames fit them.
 */
#include "MZRStoreAvailabilityView.h"

#include "GVKTheming.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRUtils.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

using platform::ui::Label;

namespace {

constexpr double kMargin = 10.0;
constexpr double kGap = 8.0;
constexpr double kLineGap = 2.0;

// Empty text counts as no height, so the other label can be centred alone. The height is rounded
// up so that a fraction does not cut the text.
double textHeight(const Label& label, double width)
{
    return label.text().isEmpty() ? 0.0 : std::ceil(label.sizeThatFits(QSizeF(std::max(0.0, width), 0)).height());
}

} // namespace

MZRStoreAvailabilityView::MZRStoreAvailabilityView(const QRectF& frame)
    : platform::ui::CollectionReusableView(frame)
    , m_iconView(new platform::ui::ImageView)
    , m_availabilityLabel(new Label)
    , m_storeNameLabel(new Label)
    , m_actionButton(new platform::ui::Button(platform::ui::Button::ButtonType::System))
    , m_bottomLine(new platform::ui::View)
{
    setBackgroundColorName(*this, QStringLiteral("CBg2"));
    m_iconView->setImage(platform::ui::Image::imageNamed(QStringLiteral("filiale")));
    m_iconView->setContentMode(platform::ui::View::ContentMode::ScaleAspectFit);
    m_iconView->setAligning(true);
    m_iconView->setScalesDown(true);
    setFontClass(*m_availabilityLabel, QStringLiteral("FLa"));
    setFontClass(*m_storeNameLabel, QStringLiteral("FFiNa"));
    m_storeNameLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    setFontClass(*m_actionButton, QStringLiteral("FRef"));
    setBackgroundColorName(*m_bottomLine, QStringLiteral("CL2"));
    addSubview(m_iconView);
    addSubview(m_availabilityLabel);
    addSubview(m_storeNameLabel);
    addSubview(m_actionButton);
    addSubview(m_bottomLine);
    // The icon column is wider on the tablet, where the list has wider margins.
    m_iconWidthConstraint = MZRUtils::isDeviceiPad() ? kTabletIconWidth : kPhoneIconWidth;
}

QString MZRStoreAvailabilityView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRStoreAvailabilityView>();
}

QSizeF MZRStoreAvailabilityView::sizeThatFits(const QSizeF& size) const
{
    // A width of zero or less falls back to the current one; the proposed height is ignored.
    return QSizeF(size.width() > 0 ? size.width() : bounds().width(), kHeight);
}

void MZRStoreAvailabilityView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    const QRectF box = bounds();
    m_iconView->setFrame(QRectF(kMargin, 0, m_iconWidthConstraint, box.height()));

    // A button without a title takes no width, and its gap goes too: on a phone bar 320 wide the
    // labels then run from 48 to 310.
    const QSizeF button = m_actionButton->currentTitle().isEmpty() ? QSizeF(0, 0) : m_actionButton->sizeThatFits(QSizeF(0, 0));
    const double buttonWidth = std::ceil(button.width());
    m_actionButton->setFrame(QRectF(box.width() - kMargin - buttonWidth, 0, buttonWidth, box.height()));

    const double x = kMargin + m_iconWidthConstraint + kGap;
    const double right = buttonWidth > 0 ? m_actionButton->frame().left() - kGap : box.width() - kMargin;
    const double width = std::max(0.0, right - x);
    m_storeNameLabel->setNumberOfLines(1);
    const double top = textHeight(*m_availabilityLabel, width);
    const double bottom = textHeight(*m_storeNameLabel, width);
    const double gap = top > 0 && bottom > 0 ? kLineGap : 0;
    // Centres both lines as one block: heights 16 and 18 with the gap of 2 leave (54 - 36) / 2 = 9
    // above, and the name starts at 9 + 18 = 27.
    double y = std::round((box.height() - top - gap - bottom) / 2);
    m_availabilityLabel->setFrame(QRectF(x, y, width, top));
    y += top + gap;
    m_storeNameLabel->setFrame(QRectF(x, y, width, bottom));
    m_bottomLine->setFrame(QRectF(0, box.height() - 1, box.width(), 1));
}
