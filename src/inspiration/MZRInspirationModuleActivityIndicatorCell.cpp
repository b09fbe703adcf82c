/*
 * Keeps a gray spinner running from construction onwards and centres it in the cell again on each
 * layout pass.
 */
#include "MZRInspirationModuleActivityIndicatorCell.h"

#include "ui/ActivityIndicatorView.h"

MZRInspirationModuleActivityIndicatorCell::MZRInspirationModuleActivityIndicatorCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    m_activityIndicator = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray);
    contentView()->addSubview(m_activityIndicator);
    m_activityIndicator->startAnimating();
}

void MZRInspirationModuleActivityIndicatorCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QSizeF size = m_activityIndicator->sizeThatFits(bounds().size());
    // Half the leftover space goes on each side: a 20 by 20 spinner in a 320 by 100 cell lands at
    // (150, 40).
    m_activityIndicator->setFrame(QRectF(QPointF((bounds().width() - size.width()) / 2, (bounds().height() - size.height()) / 2), size));
}
