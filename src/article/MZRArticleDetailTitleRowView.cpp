/*
 * Places the title component at the left and the graph button at the right of one row. Both
 * measuring and layout take the title's width from titleWidth, which subtracts the current values
 * of the two constraints, so changing those constraints is what gives the title more or less room.
 */
#include "MZRArticleDetailTitleRowView.h"

#include "ui/Image.h"

#include <algorithm>

MZRArticleDetailTitleRowView::MZRArticleDetailTitleRowView(const QRectF& frame)
    : View(frame)
{
    m_titleComponentView = new MZRArticleDetailTitleComponentView;
    addSubview(m_titleComponentView);
    m_nextGraphButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    m_nextGraphButton->setAccessibilityIdentifier(QStringLiteral("nextGraphButton"));
    m_nextGraphButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("bt_graph")));
    addSubview(m_nextGraphButton);
    m_nextGraphButtonWidth = new platform::ui::LayoutConstraint(QStringLiteral("nextGraphButtonWidth"), kGraphButtonWidth, this);
    m_nextGraphButtonHorizontalSpacing =
        new platform::ui::LayoutConstraint(QStringLiteral("nextGraphButtonHorizontalSpacing"), kGraphButtonSpacing, this);
}

// At a width of 320 the title gets 320 - 44 - 10 = 266; with both constraints at 0 it gets the
// full 320.
double MZRArticleDetailTitleRowView::titleWidth(double width) const
{
    return std::max(0.0, width - m_nextGraphButtonWidth->value() - m_nextGraphButtonHorizontalSpacing->value());
}

QSizeF MZRArticleDetailTitleRowView::sizeThatFits(const QSizeF& size) const
{
    const double title = m_titleComponentView->sizeThatFits(QSizeF(titleWidth(size.width()), 0)).height();
    // Height follows the hidden flag, while width follows the constraints. Code that collapses the
    // button has to change both, or the row keeps a height of at least 44.
    const double button = m_nextGraphButton->isHidden() ? 0 : kGraphButtonWidth;
    return QSizeF(size.width(), std::max(title, button));
}

void MZRArticleDetailTitleRowView::layoutSubviews()
{
    const double width = bounds().width();
    const double title = titleWidth(width);
    // The title keeps its own height at the top of the row, even when the button is taller.
    m_titleComponentView->setFrame(
        QRectF(0, 0, title, m_titleComponentView->sizeThatFits(QSizeF(title, 0)).height()));
    const double buttonWidth = m_nextGraphButtonWidth->value();
    m_nextGraphButton->setFrame(QRectF(width - buttonWidth, 0, buttonWidth, kGraphButtonWidth));
}
