/*
 * Shows an item's title at the left and its text as a right-aligned value. Preparing fills the
 * value label after the base has dealt with the item, and layout measures both texts to divide the
 * row between them.
 */
#include "MZRTitleTextNavigationTableViewCell.h"

#include "MZRDefaultReuseIdentifier.h"

#include "GVKTheming.h"

#include "ui/Label.h"

#include <algorithm>

using platform::ui::Label;

namespace {
constexpr double kGap = 8;
} // namespace

MZRTitleTextNavigationTableViewCell::MZRTitleTextNavigationTableViewCell(const QString& reuseIdentifier)
    : MZRNavigationTableViewCell(reuseIdentifier)
{
    m_textValueLabel = new Label;
    setFontClass(*m_textValueLabel, QStringLiteral("FTabEnum"));
    m_textValueLabel->setTextAlignment(Label::TextAlignment::Right);
    m_textValueLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    contentView()->addSubview(m_textValueLabel);
}

MZRTitleTextNavigationTableViewCell* MZRTitleTextNavigationTableViewCell::navigationTableViewCellWithType(quint64 type)
{
    return new MZRTitleTextNavigationTableViewCell(mzr_defaultReuseIdentifier<MZRTitleTextNavigationTableViewCell>()
                                                   + QString::number(type));
}

void MZRTitleTextNavigationTableViewCell::prepareCellWithNavigationTableItem(const Item& item)
{
    MZRNavigationTableViewCell::prepareCellWithNavigationTableItem(item);
    // Set without a check, so an item with no text clears what a reused cell showed before.
    m_textValueLabel->setText(item->text());
}

void MZRTitleTextNavigationTableViewCell::layoutSubviews()
{
    MZRNavigationTableViewCell::layoutSubviews();
    const double height = bounds().height();
    const double x = titleX();
    const double right = contentRight();
    const double available = std::max(0.0, right - x);
    // The title gives way to the value only beyond half the row.
    const QSizeF titleSize = titleLabel()->sizeThatFits(QSizeF(available, height));
    // The value is measured with no width limit set by the title, to learn how much it would like.
    const double valueWidth = m_textValueLabel->sizeThatFits(QSizeF(0, height)).width();
    // With 300 available, a title of 250 and a value of 180, the title gets max(150, 112) = 150
    // and the value the remaining 142, where it is truncated. With a value of 30 the title has its
    // full 250.
    const double titleWidth = std::min(titleSize.width(), std::max(available / 2, available - valueWidth - kGap));
    titleLabel()->setFrame(QRectF(x, (height - titleSize.height()) / 2, titleWidth, titleSize.height()));
    // An empty title takes no gap, so the value gets the whole width.
    const double valueX = titleWidth > 0 ? x + titleWidth + kGap : x;
    const double valueHeight = m_textValueLabel->sizeThatFits(QSizeF(0, height)).height();
    m_textValueLabel->setFrame(
        QRectF(valueX, (height - valueHeight) / 2, std::max(0.0, right - valueX), valueHeight));
}
