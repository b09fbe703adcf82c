/*
 * Builds a transparent section header whose single label is kept near the bottom edge. The label
 * is made once in the constructor, and its frame is worked out anew at every layout from the
 * view's size and the text's fitting height.
 */
#include "MZRNavigationTableViewHeaderView.h"

#include "GVKTheming.h"

#include "ui/Label.h"

#include <algorithm>

using platform::ui::Label;

namespace {
// In line with the table's footer texts; row titles are indented further.
constexpr double kTitleX = 15;
constexpr double kRightMargin = 15;
constexpr double kBottomGap = 6;
} // namespace

MZRNavigationTableViewHeaderView::MZRNavigationTableViewHeaderView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(platform::ui::Color::clearColor());
    m_textLabel = new Label;
    setFontClass(*m_textLabel, QStringLiteral("FSecH"));
    m_textLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    addSubview(m_textLabel);
}

MZRNavigationTableViewHeaderView* MZRNavigationTableViewHeaderView::headerView()
{
    return new MZRNavigationTableViewHeaderView;
}

void MZRNavigationTableViewHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const QSizeF size = bounds().size();
    const double width = std::max(0.0, size.width() - kTitleX - kRightMargin);
    // The height is measured at the final width, so the label's bottom can be placed exactly.
    const double height = m_textLabel->sizeThatFits(QSizeF(width, size.height())).height();
    // A 20 high label in a 50 high header starts at 24, leaving 6 below; in a header too low for
    // both it starts at 0.
    m_textLabel->setFrame(QRectF(kTitleX, std::max(0.0, size.height() - height - kBottomGap), width, height));
}
