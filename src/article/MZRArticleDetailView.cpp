/*
 * Lays out a scrollable page holding one column of content. The scroll view contains a container,
 * and the container holds the column; when the column reports a new content height, the view lays
 * itself out again. layoutColumn does the work on the views passed to it: it measures the column,
 * sizes the container and scroll area to match, and then corrects the scroll position.
 */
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
    layoutColumn(*m_contentScrollView, *m_contentContainerView, *m_leftContentView, bounds());
}

void MZRArticleDetailView::layoutColumn(platform::ui::ScrollView& scrollView, platform::ui::View& container,
                                        platform::ui::ColumnView& column, const QRectF& frame, double top)
{
    scrollView.setFrame(frame);
    const double columnWidth = std::max(0.0, frame.width() - 2 * kSideMargin);
    // A hidden column counts as 0, but top and the bottom margin still add to the content height.
    const double columnHeight = column.isHidden() ? 0 : column.sizeThatFits(QSizeF(columnWidth, 0)).height();
    column.setFrame(QRectF(kSideMargin, top, columnWidth, columnHeight));
    const double contentHeight = top + columnHeight + kBottomMargin;
    container.setFrame(QRectF(0, 0, frame.width(), contentHeight));
    scrollView.setContentSize(QSizeF(frame.width(), contentHeight));
    // A column grown taller (a turn, a larger window, the panel giving room back) or gone
    // shorter leaves no offset past its end, where only blank would show.
    if (!scrollView.isDragging() && !scrollView.isDecelerating()) {
        // The scroll limits are read only after the new frame and content size are set, since they
        // depend on both. The maximum is raised to the minimum for content shorter than the view.
        const double lowest = scrollView.minimumContentOffset().y();
        const double highest = std::max(lowest, scrollView.maximumContentOffset().y());
        const QPointF offset = scrollView.contentOffset();
        // With a highest offset of 300, a position of 450 moves back to 300 and one of 200 stays.
        // During a drag or its run-out the position is left to the scrolling.
        if (offset.y() > highest)
            scrollView.setContentOffset(QPointF(offset.x(), highest));
    }
}
