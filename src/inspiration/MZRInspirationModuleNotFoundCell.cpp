#include "MZRInspirationModuleNotFoundCell.h"

#include "GVKTheming.h"

#include "ui/Label.h"

MZRInspirationModuleNotFoundCell::MZRInspirationModuleNotFoundCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    m_titleLabel = new platform::ui::Label;
    m_titleLabel->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(2);
    setFontClass(*m_titleLabel, QStringLiteral("FB3"));
    contentView()->addSubview(m_titleLabel);
}

void MZRInspirationModuleNotFoundCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    m_titleLabel->setFrame(bounds().adjusted(10, 0, -10, 0));
}
