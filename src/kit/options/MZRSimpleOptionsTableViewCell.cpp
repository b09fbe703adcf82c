/*
 * Moves the detail label next to the title after the base layout.
 */
#include "MZRSimpleOptionsTableViewCell.h"

#include "ui/Label.h"

MZRSimpleOptionsTableViewCell::MZRSimpleOptionsTableViewCell(Style style, const QString& reuseIdentifier)
    : MZRBaseTableViewCell(style, reuseIdentifier)
{
}

void MZRSimpleOptionsTableViewCell::layoutSubviews()
{
    // Must run first: the move below starts from the frames it sets.
    MZRBaseTableViewCell::layoutSubviews();
    platform::ui::Label* detail = detailTextLabel();
    if (!detail)
        return;
    QRectF frame = detail->frame();
    // A title ending at 120 puts the detail at 128, its width unchanged.
    frame.moveLeft(textLabel()->frame().right() + kDetailGap);
    detail->setFrame(frame);
}
