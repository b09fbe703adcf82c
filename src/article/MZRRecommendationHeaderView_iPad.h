#pragma once

#include "ui/Button.h"
#include "ui/View.h"

class MZRRecommendationHeaderView_iPad;

// Told after every press of a header button, with the state after it (also when the
// press left the state as it was).
class MZRRecommendationHeaderViewDelegate_iPad {
public:
    virtual ~MZRRecommendationHeaderViewDelegate_iPad() = default;
    virtual void recommendationHeaderViewDidChangeToState(MZRRecommendationHeaderView_iPad& header, unsigned state) = 0;
};

// The header of the tablet's recommendations panel: the expand-collapse button on the left
// (title and arrow) and the maximize button on the right. It holds the panel state
// (0 open, 1 collapsed, 2 maximized) and draws its buttons for the state and orientation.
class MZRRecommendationHeaderView_iPad : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kMaximizeButtonWidth = 98;
    static constexpr double kMaximizeButtonHeight = 32;
    // Room kept beside the title, and the part of the maximize button the title may reach.
    static constexpr double kTitleMargin = 20;
    static constexpr double kMaximizeButtonOverlap = 8;
    static constexpr double kPortraitTitleInset = 20;
    static constexpr double kMinimumTitleScale = 0.5;

    explicit MZRRecommendationHeaderView_iPad(const QRectF& frame = QRectF());

    unsigned state() const { return m_state; }
    // The same state again does nothing; the delegate is not told.
    void setState(unsigned state);
    MZRRecommendationHeaderViewDelegate_iPad* delegate() const { return m_delegate; }
    void setDelegate(MZRRecommendationHeaderViewDelegate_iPad* delegate) { m_delegate = delegate; }

    platform::ui::Button* expandCollapseButton() const { return m_expandCollapseButton; }
    platform::ui::Button* maximizeButton() const { return m_maximizeButton; }
    platform::ui::View* separator() const { return m_separator; }

    // The expand-collapse button's title (image) for state 0 (normal) or 1 (selected);
    // other states are ignored.
    void setTitle(const QString& title, unsigned headerState);
    void setImage(const platform::ui::Image& image, unsigned headerState);
    // The maximize button's title for state 2 (selected), else for normal.
    void setMaximizeButtonTitle(const QString& title, unsigned headerState);
    // The owner's hiding holds through layout passes, which add only the orientation's,
    // until the state changes.
    void setMaximizeButtonHidden(bool hidden);

    void onMaximizeButtonToggleAction();
    void onCollapseButtonToggleAction();
    void updateButtonStates();
    // The width the last layout left the title.
    double availableTitleWidth() const { return m_availableTitleWidth; }

    void layoutSubviews() override;

private:
    unsigned m_state = 0;
    MZRRecommendationHeaderViewDelegate_iPad* m_delegate = nullptr;
    platform::ui::Button* m_expandCollapseButton = nullptr;
    platform::ui::Button* m_maximizeButton = nullptr;
    platform::ui::View* m_separator = nullptr;
    bool m_maximizeButtonHiddenByOwner = false;
    double m_availableTitleWidth = 0;
};
