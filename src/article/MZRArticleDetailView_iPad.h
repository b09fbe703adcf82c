#pragma once

#include "MZRArticleDetailView.h"

// The tablet page's root view: the main column and a right column, each in its own scroll
// view, and the recommendations panel, on the right edge in landscape and along the bottom
// in portrait. Landscape is a window wider than high. The view ends where the bars begin,
// so the panel reaches the view's bottom edge (no room is kept for bars over it).
class MZRArticleDetailView_iPad : public MZRArticleDetailView {
    Q_OBJECT

public:
    static constexpr double kPanelWidth = 256;
    static constexpr double kCollapsedPanelWidth = 60;
    static constexpr double kPanelHeight = 240;
    static constexpr double kHeaderHeight = 50;
    static constexpr double kRecommendationRowHeight = 190;
    static constexpr int kMaximumRecommendationRows = 3;
    static constexpr double kMaximumContentWidth = 768;
    static constexpr double kAnimationDuration = 0.35;
    // The main column starts with the cover's own margin; the right one gets the same.
    static constexpr double kRightColumnTopMargin = 15;

    // The lengths the layout takes from the state and orientation, set together.
    struct PanelLayout {
        double left = 0;      // content inset on the left
        double bottom = 0;    // content inset at the bottom
        double recosLeft = 0; // the panel's left edge
        double recosTop = 0;  // the panel's top edge
        double top = 0;
        double contentWidth = 0;
        bool operator==(const PanelLayout&) const = default;
    };

    explicit MZRArticleDetailView_iPad(const QRectF& frame = QRectF());

    MZRArticleDetailContentScrollView* rightContentScrollView() const { return m_rightContentScrollView; }
    platform::ui::View* rightContentContainerView() const { return m_rightContentContainerView; }
    platform::ui::ColumnView* rightContentView() const { return m_rightContentView; }
    platform::ui::View* recommendationsContainerView() const { return m_recommendationsContainerView; }
    // What the panel shows: its header along the top, the recommendations below it.
    void setRecommendationsViews(platform::ui::View* header, platform::ui::View* content);

    int numberOfRecoRows() const { return m_numberOfRecoRows; }
    void setNumberOfRecoRows(int rows) { m_numberOfRecoRows = rows; }
    unsigned recommendationViewState() const { return m_recommendationViewState; }
    // The same state again does nothing.
    void setRecommendationViewState(unsigned state, bool animated = false);

    bool isLandscape() const { return isLandscapeAround(*this); }
    // Whether the window the view is in (the view itself outside one) is wider than high.
    static bool isLandscapeAround(const platform::ui::View& view);
    QRectF frameOfRecommendationContainerForState(unsigned state, bool landscape) const;
    // Sets the lengths for the state; animated, the frames move there over 0.35 s.
    void layoutSubviewsForInterfaceOrientation(bool landscape, bool animated);
    PanelLayout panelLayout() const { return m_layout; }

    void layoutSubviews() override;

private:
    PanelLayout layoutForState(unsigned state, bool landscape) const;
    void applyLayout();

    MZRArticleDetailContentScrollView* m_rightContentScrollView = nullptr;
    platform::ui::View* m_rightContentContainerView = nullptr;
    platform::ui::ColumnView* m_rightContentView = nullptr;
    platform::ui::View* m_recommendationsContainerView = nullptr;
    platform::ui::View* m_recommendationsHeaderView = nullptr;
    platform::ui::View* m_recommendationsContentView = nullptr;
    int m_numberOfRecoRows = 0;
    unsigned m_recommendationViewState = 0;
    PanelLayout m_layout;
};
