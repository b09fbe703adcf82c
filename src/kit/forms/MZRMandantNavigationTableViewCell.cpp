/*
 * Shows a tenant image before the title and, for the ticked type, keeps the checkmark and the
 * item's selected flag in step. Preparing the cell stores the item through the base class, then
 * applies the state the row's type calls for. Layout lets the base class place the title first and
 * then shifts it right to make room for the image.
 */
#include "MZRMandantNavigationTableViewCell.h"

#include "MZRDefaultReuseIdentifier.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>

using platform::ui::ImageView;

namespace {

constexpr quint64 kTickType = 6;
constexpr quint64 kArrowType = 7;
constexpr quint64 kFixedType = 8;
// The tenant's logo fits a box of this height and at most twice as wide.
constexpr double kImageHeight = 28;
constexpr double kImageGap = 10;

} // namespace

MZRMandantNavigationTableViewCell::MZRMandantNavigationTableViewCell(const QString& reuseIdentifier)
    : MZRNavigationTableViewCell(reuseIdentifier)
{
    m_mandantImageView = new ImageView;
    m_mandantImageView->setContentMode(platform::ui::View::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_mandantImageView);
    titleLabel()->setLineBreakMode(platform::ui::Label::LineBreakMode::TruncateTail);
}

MZRMandantNavigationTableViewCell* MZRMandantNavigationTableViewCell::navigationTableViewCellWithType(quint64 type)
{
    return new MZRMandantNavigationTableViewCell(mzr_defaultReuseIdentifier<MZRMandantNavigationTableViewCell>()
                                                 + QString::number(type));
}

void MZRMandantNavigationTableViewCell::prepareCellWithNavigationTableItem(const Item& item)
{
    // Must come first: it stores the item that setSelected() reads below. m_selectable is reset
    // before that call too, since false would make it return early.
    MZRNavigationTableViewCell::prepareCellWithNavigationTableItem(item);
    m_selectable = true;
    if (item->type() == kTickType)
        setSelected(item->selected());
    else if (item->type() == kArrowType)
        setCellAccessory(DisclosureArrow);
    else if (item->type() == kFixedType)
        m_selectable = false;
    m_mandantImageView->setImage(item->image());
    setNeedsLayout();
}

void MZRMandantNavigationTableViewCell::setSelected(bool selected)
{
    // The base class drops the highlight whatever the argument, so the checkmark is what shows the
    // selection.
    MZRNavigationTableViewCell::setSelected(selected);
    const Item& item = navigationTableCellItem();
    // There is no item before the first preparation or after prepareForReuse().
    if (!item || item->type() != kTickType || !m_selectable)
        return;
    setCellAccessory(selected ? Checkmark : None);
    // Written back to the shared item, so the tick is restored when the row is prepared again.
    item->setSelected(selected);
}

void MZRMandantNavigationTableViewCell::layoutSubviews()
{
    MZRNavigationTableViewCell::layoutSubviews();
    const double height = bounds().height();
    double x = titleX();
    const QSizeF imageSize = m_mandantImageView->image().size();
    // An image with no width or no height counts as none, which also keeps the division below from
    // dividing by zero.
    const bool hasImage = !imageSize.isEmpty();
    m_mandantImageView->setHidden(!hasImage);
    if (hasImage) {
        // In a row 44 high the box is 28 high and starts at y = 8. A 100 by 100 image gets a width
        // of 28 and moves the title by 38; a 300 by 100 one would need 84 and is capped at 56.
        const double boxHeight = std::min(kImageHeight, height);
        const double width = std::min(2 * boxHeight, imageSize.width() * boxHeight / imageSize.height());
        m_mandantImageView->setFrame(QRectF(x, (height - boxHeight) / 2, width, boxHeight));
        x += width + kImageGap;
    }
    const QRectF title = titleLabel()->frame();
    titleLabel()->setFrame(QRectF(x, title.y(), std::max(0.0, contentRight() - x), title.height()));
}
