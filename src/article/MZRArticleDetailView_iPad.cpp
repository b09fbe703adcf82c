/*
 * Splits the page between two scrolling columns and the recommendations panel. The state, the
 * orientation and the row count give the panel's rectangle, layoutForState turns that into the
 * lengths in m_layout, and applyLayout puts them on the frames. A change either asks for a later
 * layout pass or, when animated, runs the last two steps inside the animation block. A layout pass
 * works m_layout out afresh, so the stored state decides and not the lengths left from before.
 */
#include "MZRArticleDetailView_iPad.h"

#include "MZRRecommendationViewState.h"

#include "ui/Window.h"

#include <algorithm>
#include <cmath>

MZRArticleDetailView_iPad::MZRArticleDetailView_iPad(const QRectF& frame)
    : MZRArticleDetailView(frame)
{
    m_rightContentScrollView = new MZRArticleDetailContentScrollView;
    m_rightContentScrollView->setAccessibilityIdentifier(QStringLiteral("rightContentScrollView"));
    addSubview(m_rightContentScrollView);
    m_rightContentContainerView = new View;
    m_rightContentScrollView->addSubview(m_rightContentContainerView);
    m_rightContentView = new platform::ui::ColumnView;
    m_rightContentView->setAccessibilityIdentifier(QStringLiteral("rightContentView"));
    m_rightContentView->setSizesToFitContent(true);
    m_rightContentContainerView->addSubview(m_rightContentView);
    // A column that grows or shrinks changes what its scroll view has to hold, so its new height
    // asks for another pass through applyLayout.
    connect(m_rightContentView, &platform::ui::ColumnView::contentHeightChanged, this, [this] { setNeedsLayout(); });
    m_recommendationsContainerView = new View;
    m_recommendationsContainerView->setAccessibilityIdentifier(QStringLiteral("recommendationsContainerView"));
    addSubview(m_recommendationsContainerView);
}

// Climbs to the topmost superview, since the orientation is the window's and not that of a view
// filling part of it. If the climb ends at something other than a window, the view's own bounds
// decide. A square area counts as portrait.
bool MZRArticleDetailView_iPad::isLandscapeAround(const platform::ui::View& view)
{
    const View* top = &view;
    while (top->superview())
        top = top->superview();
    const auto* shown = qobject_cast<const platform::ui::Window*>(top);
    const QRectF area = shown ? shown->bounds() : view.bounds();
    return area.width() > area.height();
}

// In landscape only the collapsed state changes the width; open and maximized both give 256. The
// portrait rectangle has its top at 0 and serves for its size, as layoutForState works out where
// it stands.
QRectF MZRArticleDetailView_iPad::frameOfRecommendationContainerForState(unsigned state, bool landscape) const
{
    const QRectF area = bounds();
    if (landscape) {
        const double width = state == MZRRecommendationViewStateCollapsed ? kCollapsedPanelWidth : kPanelWidth;
        return QRectF(area.width() - width, 0, width, area.height());
    }
    double height = kPanelHeight;
    if (state == MZRRecommendationViewStateCollapsed)
        height = kHeaderHeight;
    else if (state == MZRRecommendationViewStateMaximized)
        height = kRecommendationRowHeight * std::clamp(m_numberOfRecoRows, 1, kMaximumRecommendationRows) + kHeaderHeight;
    return QRectF(0, 0, area.width(), height);
}

MZRArticleDetailView_iPad::PanelLayout MZRArticleDetailView_iPad::layoutForState(unsigned state, bool landscape) const
{
    const QRectF panel = frameOfRecommendationContainerForState(state, landscape);
    PanelLayout layout;
    if (landscape) {
        // In a view 1024 wide the open panel starts at 768 and the content fills the room beside
        // it. Collapsed, the panel starts at 964, the content stays 768 wide and moves in by (964
        // - 768) / 2 = 98.
        layout.contentWidth = std::min(kMaximumContentWidth, panel.x());
        // The content centred in the room the collapsed strip leaves.
        layout.left = state == MZRRecommendationViewStateCollapsed ? (panel.x() - layout.contentWidth) / 2 : 0;
        layout.recosLeft = panel.x();
    } else {
        layout.contentWidth = bounds().width();
        layout.bottom = panel.height();
        layout.recosLeft = panel.x();
        layout.recosTop = frame().height() - panel.height();
    }
    return layout;
}

void MZRArticleDetailView_iPad::setRecommendationsViews(platform::ui::View* header, platform::ui::View* content)
{
    m_recommendationsHeaderView = header;
    m_recommendationsContentView = content;
    for (View* view : {header, content})
        if (view)
            m_recommendationsContainerView->addSubview(view);
    setNeedsLayout();
}

void MZRArticleDetailView_iPad::setRecommendationViewState(unsigned state, bool animated)
{
    if (state == m_recommendationViewState)
        return;
    // Stored before the layout call, which reads the state from the member.
    m_recommendationViewState = state;
    layoutSubviewsForInterfaceOrientation(isLandscape(), animated);
}

void MZRArticleDetailView_iPad::layoutSubviewsForInterfaceOrientation(bool landscape, bool animated)
{
    if (animated) {
        // Settles pending layout first, so that the animation starts from finished frames and
        // moves only what the new state changes.
        layoutIfNeeded();
        View::animate(kAnimationDuration, [this, landscape] {
            m_layout = layoutForState(m_recommendationViewState, landscape);
            applyLayout();
        });
    } else {
        // The lengths are set at once, so panelLayout() gives the new ones before the pass has
        // moved a frame.
        m_layout = layoutForState(m_recommendationViewState, landscape);
        setNeedsLayout();
    }
    bringSubviewToFront(m_recommendationsContainerView);
}

void MZRArticleDetailView_iPad::layoutSubviews()
{
    m_layout = layoutForState(m_recommendationViewState, isLandscape());
    applyLayout();
    bringSubviewToFront(m_recommendationsContainerView);
}

void MZRArticleDetailView_iPad::applyLayout()
{
    const QRectF area = bounds();
    const bool landscape = isLandscape();
    const QRectF panel = frameOfRecommendationContainerForState(m_recommendationViewState, landscape);
    // A maximized panel can be higher than a low view; the content's height then stops at 0
    // instead of going negative.
    const QRectF content(m_layout.left, m_layout.top, m_layout.contentWidth,
                         std::max(0.0, area.height() - m_layout.top - m_layout.bottom));
    // The right column takes the rest, so the two fill the content exactly: 769 gives 384 and 385.
    const double mainWidth = std::floor(content.width() / 2);
    layoutColumn(*contentScrollView(), *contentContainerView(), *leftContentView(),
                 QRectF(content.x(), content.y(), mainWidth, content.height()));
    layoutColumn(*m_rightContentScrollView, *m_rightContentContainerView, *m_rightContentView,
                 QRectF(content.x() + mainWidth, content.y(), content.width() - mainWidth, content.height()),
                 kRightColumnTopMargin);
    m_recommendationsContainerView->setFrame(QRectF(m_layout.recosLeft, m_layout.recosTop, panel.width(), panel.height()));
    // The header never exceeds the panel, which keeps the height left for the recommendations from
    // going negative. Collapsed in portrait, the header takes all 50 and leaves them 0.
    const double headerHeight = m_recommendationsHeaderView ? std::min(kHeaderHeight, panel.height()) : 0;
    if (m_recommendationsHeaderView)
        m_recommendationsHeaderView->setFrame(QRectF(0, 0, panel.width(), headerHeight));
    if (m_recommendationsContentView)
        m_recommendationsContentView->setFrame(QRectF(0, headerHeight, panel.width(), panel.height() - headerHeight));
}
