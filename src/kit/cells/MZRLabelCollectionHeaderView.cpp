/*
 * Shows one title label across the header, set in a theme font and inset at both sides on each
 * layout pass.
 */
#include "MZRLabelCollectionHeaderView.h"

#include "MZRDefaultReuseIdentifier.h"

#include "GVKTheming.h"

#include "ui/Label.h"

namespace {
// Lined up with the titles of table-look rows.
constexpr double kHorizontalMargin = 10;
} // namespace

MZRLabelCollectionHeaderView::MZRLabelCollectionHeaderView(const QRectF& frame)
    : platform::ui::CollectionReusableView(frame)
{
    m_titleLabel = new platform::ui::Label;
    setFontClass(*m_titleLabel, QStringLiteral("FTab"));
    addSubview(m_titleLabel);
}

QString MZRLabelCollectionHeaderView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRLabelCollectionHeaderView>();
}

void MZRLabelCollectionHeaderView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    // Moves both edges inwards: in a header 320 wide the label runs from 10 to 310, at full
    // height.
    m_titleLabel->setFrame(bounds().adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0));
}
