/*
 * Shows an item's titles as segments and carries the user's choice back to the item. Preparing
 * goes from item to control, while the value-changed action goes from control to item and then to
 * the item's block. Both reach the item through a cast that yields nullptr for other item types,
 * in which case they stop. Layout shares the row between an optional title and the control.
 */
#include "MZRSegmentedControlNavigationTableViewCell.h"

#include "MZRDefaultReuseIdentifier.h"

#include "ui/Label.h"
#include "ui/SegmentedControl.h"

#include <algorithm>

using platform::ui::SegmentedControl;

namespace {
constexpr double kGap = 12;
// Wide rows do not stretch the segments beyond this.
constexpr double kMaximumSegmentWidth = 100;
} // namespace

MZRSegmentedControlNavigationTableViewCell::MZRSegmentedControlNavigationTableViewCell(const QString& reuseIdentifier)
    : MZRNavigationTableViewCell(reuseIdentifier)
{
    m_segmentedControl = new SegmentedControl;
    m_segmentedControl->addTarget(this, [this] { segmentedControlValueChangedAction(m_segmentedControl); });
    contentView()->addSubview(m_segmentedControl);
}

MZRSegmentedControlNavigationTableViewCell*
MZRSegmentedControlNavigationTableViewCell::navigationTableViewCellWithType(quint64 type)
{
    return new MZRSegmentedControlNavigationTableViewCell(
        mzr_defaultReuseIdentifier<MZRSegmentedControlNavigationTableViewCell>() + QString::number(type));
}

std::shared_ptr<MZRSegmentedControlNavigationTableCellItem>
MZRSegmentedControlNavigationTableViewCell::segmentedNavigationItem() const
{
    return std::dynamic_pointer_cast<MZRSegmentedControlNavigationTableCellItem>(navigationTableCellItem());
}

void MZRSegmentedControlNavigationTableViewCell::prepareCellWithNavigationTableItem(const Item& item)
{
    // The base goes first, because segmentedNavigationItem reads the item back from it.
    MZRNavigationTableViewCell::prepareCellWithNavigationTableItem(item);
    const auto segmented = segmentedNavigationItem();
    if (!segmented)
        return;
    // A reused cell still has the last item's segments, and inserting without clearing would add
    // to them.
    m_segmentedControl->removeAllSegments();
    const QStringList& titles = segmented->segmentTitles();
    for (qsizetype index = 0; index < titles.size(); ++index)
        m_segmentedControl->insertSegmentWithTitle(titles.at(index), index, false);
    // Selected last, since the index refers to segments that have to exist by then.
    m_segmentedControl->setSelectedSegmentIndex(segmented->selectedSegementIndex());
}

void MZRSegmentedControlNavigationTableViewCell::segmentedControlValueChangedAction(SegmentedControl* sender)
{
    // This local pointer keeps the item, and with it the block referenced below, alive during the
    // call, even if the block makes the cell drop its item.
    const auto segmented = segmentedNavigationItem();
    if (!segmented)
        return;
    const qsizetype index = sender->selectedSegmentIndex();
    // Stored before the block runs, so a block that reads the item sees the new choice.
    segmented->setSelectedSegementIndex(index);
    if (const auto& block = segmented->segmentedChangedBlock())
        block(index);
}

void MZRSegmentedControlNavigationTableViewCell::setHighlighted(bool highlighted)
{
    (void)highlighted;
    MZRNavigationTableViewCell::setHighlighted(false);
}

bool MZRSegmentedControlNavigationTableViewCell::pointInside(const QPointF& point) const
{
    // The point comes in the cell's coordinates and is converted for the control to judge. A touch
    // on the title therefore counts as outside the cell.
    return m_segmentedControl->pointInside(convertPointToView(point, m_segmentedControl));
}

void MZRSegmentedControlNavigationTableViewCell::layoutSubviews()
{
    // The inherited layout has to run first, as titleX depends on where it puts the text label.
    MZRNavigationTableViewCell::layoutSubviews();
    const double height = bounds().height();
    const double x = titleX();
    const double right = contentRight();
    const double available = std::max(0.0, right - x);
    const QSizeF fitting = m_segmentedControl->sizeThatFits(QSizeF(available, height));
    const double wanted =
        std::max(fitting.width(), m_segmentedControl->numberOfSegments() * kMaximumSegmentWidth);
    double controlX = x;
    double controlWidth = std::min(available, wanted);
    if (!textLabel()->text().isEmpty()) {
        // The title keeps what the control leaves, at least a third of the row; the
        // control stands at the right.
        const QSizeF titleSize = textLabel()->sizeThatFits(QSizeF(available, height));
        // With 290 available, a fitting control width of 180 and a title of 120, the title gets
        // max(98, 96.7) = 98. The control then has the remaining 180.
        const double titleWidth = std::min(titleSize.width(), std::max(available - fitting.width() - kGap, available / 3));
        textLabel()->setFrame(QRectF(x, (height - titleSize.height()) / 2, titleWidth, titleSize.height()));
        const double left = x + titleWidth + kGap;
        // The control takes the space after the title only up to its wanted width, and any surplus
        // stays between the two.
        controlWidth = std::min(std::max(0.0, right - left), wanted);
        controlX = right - controlWidth;
    } else {
        controlX = x + (available - controlWidth) / 2;
    }
    // Keeps at least 4 free above and below: a 32 high control in a 44 high row stays 32, in a 36
    // high row it shrinks to 28.
    const double controlHeight = std::min(fitting.height(), height - 8);
    m_segmentedControl->setFrame(QRectF(controlX, (height - controlHeight) / 2, controlWidth, controlHeight));
}
