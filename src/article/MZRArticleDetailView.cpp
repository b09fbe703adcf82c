#include "MZRArticleDetailView.h"

#include <algorithm>

MZRArticleDetailView::MZRArticleDetailView(const QRectF& frame)
    : View(frame)
{
    m_contentScrollView = new MZRArticleDetailContentScrollView;
    m_contentScrollView->setAccessibilityIdentifier(QStringLiteral("contentScrollView"));
    addSubview(m_contentScrollView);
    m_contentContainerView = new View;
    m_contentScrollView->addSubview(m_contentContainerView);
    m_leftContentView = new platform::ui::ColumnView;
    m_leftContentView->setAccessibilityIdentifier(QStringLiteral("leftContentView"));
    m_leftContentView->setSizesToFitContent(true);
    m_contentContainerView->addSubview(m_leftContentView);
    // One pass over the whole column per change of its content.
    connect(m_leftContentView, &platform::ui::ColumnView::contentHeightChanged, this, [this] { setNeedsLayout(); });
}

void MZRArticleDetailView::layoutSubviews()
{
    const QRectF area = bounds();
    m_contentScrollView->setFrame(QRectF(0, 0, area.width(), area.height()));
    const double columnWidth = std::max(0.0, area.width() - 2 * kSideMargin);
    const double columnHeight =
        m_leftContentView->isHidden() ? 0 : m_leftContentView->sizeThatFits(QSizeF(columnWidth, 0)).height();
    m_leftContentView->setFrame(QRectF(kSideMargin, 0, columnWidth, columnHeight));
    const double contentHeight = columnHeight + kBottomMargin;
    m_contentContainerView->setFrame(QRectF(0, 0, area.width(), contentHeight));
    m_contentScrollView->setContentSize(QSizeF(area.width(), contentHeight));
}
