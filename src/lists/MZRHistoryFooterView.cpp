/*
 * Builds and lays out a footer whose load-more button, created by the base class, shares a row
 * with a delete button. The constructor adds the delete button and the separator once, and each
 * layout pass then places both buttons outward from the separator.
 */
#include "MZRHistoryFooterView.h"

#include "GVKTheming.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"

#include <cmath>

MZRHistoryFooterView::MZRHistoryFooterView(const QRectF& frame) : MZRLoadMoreFooterView(frame)
{
    m_deleteButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    setFontClass(*m_deleteButton, QStringLiteral("FLi"));
    addSubview(m_deleteButton);
    m_separator = new platform::ui::View(QRectF(0, 0, kSeparatorWidth, kSeparatorHeight));
    setBackgroundColorName(*m_separator, QStringLiteral("CL2"));
    addSubview(m_separator);
    // The base fills the footer with its button; here it shares the row.
    loadMoreButton()->setAutoresizingMask(platform::ui::View::AutoresizingNone);
}

void MZRHistoryFooterView::setDeleteAction(std::function<void()> action)
{
    // Without this, a reused footer would run the earlier action as well on each press.
    QObject::disconnect(m_deleteConnection);
    m_deleteConnection = m_deleteButton->addTarget(this, std::move(action));
}

void MZRHistoryFooterView::layoutSubviews()
{
    // The base lays out first, so the frames set below are the ones that stay.
    MZRLoadMoreFooterView::layoutSubviews();
    const QRectF area = bounds();
    // In a 320 by 45 area the separator starts at x 159.5 and y 16, load-more ends at 149.5 and
    // delete starts at 170.5.
    const double middle = std::floor(area.center().x());
    m_separator->setFrame(QRectF(middle - kSeparatorWidth / 2, std::round(area.center().y() - kSeparatorHeight / 2),
                                 kSeparatorWidth, kSeparatorHeight));
    const double loadMoreWidth = loadMoreButton()->sizeThatFits(area.size()).width();
    const double deleteWidth = m_deleteButton->sizeThatFits(area.size()).width();
    loadMoreButton()->setFrame(
        QRectF(m_separator->frame().left() - kButtonSpacing - loadMoreWidth, area.top(), loadMoreWidth, area.height()));
    m_deleteButton->setFrame(QRectF(m_separator->frame().right() + kButtonSpacing, area.top(), deleteWidth, area.height()));
}
