#include "MZRTableCellDummy.h"

#include "ui/Label.h"

void MZRTableCellDummy::setInsets(const QMarginsF& insets)
{
    if (insets == m_insets)
        return;
    m_insets = insets;
    setNeedsLayout();
}

void MZRTableCellDummy::layoutSubviews()
{
    MZRBaseTableViewCell::layoutSubviews();
    // The accessory's slot is kept even without an accessory, so titles of items
    // with and without an arrow end at the same x.
    const double accessoryX = bounds().right() - kAccessoryWidth - m_insets.right();
    if (View* accessory = accessoryView()) {
        const QRectF frame = accessory->frame();
        accessory->setFrame(QRectF(accessoryX, frame.y(), kAccessoryWidth, frame.height()));
    }
    const QRectF content = contentView()->frame();
    contentView()->setFrame(QRectF(content.topLeft(), QSizeF(accessoryX, content.height())));
    const QRectF title = textLabel()->frame();
    textLabel()->setFrame(QRectF(m_insets.left(), title.y(), accessoryX, title.height()));
}
