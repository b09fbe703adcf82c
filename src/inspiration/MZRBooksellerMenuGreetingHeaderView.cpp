#include "MZRBooksellerMenuGreetingHeaderView.h"

#include "MZRAttributedTextLabel.h"

#include <algorithm>

namespace {
// In line with the section titles of the navigation tables.
constexpr double kSideInset = 15;
constexpr double kTopGap = 8;
constexpr double kBottomGap = 6;
} // namespace

MZRBooksellerMenuGreetingHeaderView::MZRBooksellerMenuGreetingHeaderView(const QRectF& frame) : View(frame)
{
    setBackgroundColor(platform::ui::Color::clearColor());
    m_textLabel = new MZRAttributedTextLabel;
    m_textLabel->setNumberOfLines(0);
    addSubview(m_textLabel);
}

void MZRBooksellerMenuGreetingHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const QSizeF size = bounds().size();
    const double width = std::max(0.0, size.width() - 2 * kSideInset);
    const double room = std::max(0.0, size.height() - kTopGap - kBottomGap);
    const double height = std::min(room, m_textLabel->sizeThatFits(QSizeF(width, room)).height());
    // The text sits on the first row, as a section title does.
    m_textLabel->setFrame(QRectF(kSideInset, std::max(kTopGap, size.height() - height - kBottomGap), width, height));
}
