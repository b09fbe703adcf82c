#pragma once

#include "ui/View.h"

namespace platform::ui {
class Button;
class Label;
}

// The results area of the code scanner screen: a title bar with the title, the layout
// toggle and the fullscreen button, the container that hosts the results grid at its
// bounds, and the hint shown while the list is empty (the container and the title are
// hidden then).
class MZRScanResultsContainerView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kTitleBarHeight = 44;

    static MZRScanResultsContainerView* scanResultsContainerView() { return new MZRScanResultsContainerView; }
    MZRScanResultsContainerView();

    platform::ui::View* titleBar() const { return m_titleBar; }
    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* fullscreenButton() const { return m_fullscreenButton; }
    platform::ui::Button* layoutToggleButton() const { return m_layoutToggleButton; }
    platform::ui::View* collectionViewContainer() const { return m_collectionViewContainer; }
    platform::ui::Label* emptyLabel() const { return m_emptyLabel; }
    // Owned by the screen.
    bool isFullscreen() const { return m_isFullscreen; }
    void setIsFullscreen(bool fullscreen) { m_isFullscreen = fullscreen; }

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* m_titleBar = nullptr;
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_fullscreenButton = nullptr;
    platform::ui::Button* m_layoutToggleButton = nullptr;
    platform::ui::View* m_collectionViewContainer = nullptr;
    platform::ui::Label* m_emptyLabel = nullptr;
    bool m_isFullscreen = false;
};
