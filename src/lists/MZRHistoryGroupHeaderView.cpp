/*
 * Builds a reusable heading whose button is sized first at the right edge, leaving the title the
 * width that remains. The button holds one connection at a time, which setting a new action or
 * preparing for reuse cuts.
 */
#include "MZRHistoryGroupHeaderView.h"

#include "GVKTheming.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

MZRHistoryGroupHeaderView::MZRHistoryGroupHeaderView(const QRectF& frame) : platform::ui::CollectionReusableView(frame)
{
    m_titleLabel = new platform::ui::Label;
    setFontClass(*m_titleLabel, QStringLiteral("FB3"));
    addSubview(m_titleLabel);
    m_actionButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    setFontClass(*m_actionButton, QStringLiteral("FLi"));
    m_actionButton->setAccessibilityIdentifier(QStringLiteral("historyGroupAction"));
    addSubview(m_actionButton);
}

void MZRHistoryGroupHeaderView::setAction(std::function<void()> action)
{
    // Connections add up, so the former one must go first or a press would run both actions.
    QObject::disconnect(m_action);
    m_action = m_actionButton->addTarget(this, std::move(action));
}

void MZRHistoryGroupHeaderView::prepareForReuse()
{
    platform::ui::CollectionReusableView::prepareForReuse();
    m_actionButton->setTitle(QString());
    m_actionButton->setImage(platform::ui::Image());
    // A heading reused without a new action must not run the one of its former place.
    QObject::disconnect(m_action);
    m_action = {};
}

void MZRHistoryGroupHeaderView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    const QRectF area = bounds();
    const QSizeF button = m_actionButton->sizeThatFits(area.size());
    // The button is at least 44 wide, so a short or empty title still leaves room to press. In a
    // width of 320, a button needing 30 gets 44 and starts at 261; the title then runs from 10 to
    // 251.
    const double buttonWidth = std::ceil(std::max(button.width(), 44.0));
    m_actionButton->setFrame(QRectF(area.right() - kButtonInset - buttonWidth, area.top(), buttonWidth, area.height()));
    m_titleLabel->setFrame(QRectF(area.left() + kTitleInset, area.top(),
                                  std::max(0.0, m_actionButton->frame().left() - kTitleInset - area.left() - kTitleInset),
                                  area.height()));
}
