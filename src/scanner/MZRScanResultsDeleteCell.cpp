/*
 * Puts one trash button into the cell's content view and, on each layout, gives it a fixed 44 by
 * 44 frame centred there, whatever size the cell has.
 */
#include "MZRScanResultsDeleteCell.h"

#include "ui/Button.h"
#include "ui/Image.h"

MZRScanResultsDeleteCell::MZRScanResultsDeleteCell()
{
    m_deleteButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom);
    m_deleteButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("ic_trash")));
    contentView()->addSubview(m_deleteButton);
}

void MZRScanResultsDeleteCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    m_deleteButton->setFrame(QRectF(0, 0, 44, 44));
    m_deleteButton->setCenter(contentView()->bounds().center());
}
