/*
 * Measures wrapped text at the offered width, or at the remembered one if the offer is zero or
 * less.
 */
#include "MZRAutoLayoutLabel.h"

MZRAutoLayoutLabel::MZRAutoLayoutLabel(const QRectF& frame)
    : Label(frame)
{
    setNumberOfLines(0);
}

void MZRAutoLayoutLabel::layoutSubviews()
{
    Label::layoutSubviews();
    // Replaces any width set by hand before this layout.
    m_preferredMaxLayoutWidth = bounds().width();
}

double MZRAutoLayoutLabel::measuringWidth(const QSizeF& size) const
{
    return size.width() > 0 ? size.width() : m_preferredMaxLayoutWidth;
}

QSizeF MZRAutoLayoutLabel::sizeThatFits(const QSizeF& size) const
{
    return Label::sizeThatFits(QSizeF(measuringWidth(size), size.height()));
}
