#pragma once

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/View.h"

#include <QList>

namespace platform::ui {
class ScrollView;
class ViewController;
}

class GVKPagingTabBarButton;
class GVKPagingTabBarDelegate;

// A sideways scrolling row of tab buttons, one per page, with hairline separators between
// them, a line along the bottom and a coloured indicator under the selected button.
// View tree: bar -> scroll view (indicator, buttons, separators), bar -> bottom separator.
class GVKPagingTabBar : public platform::ui::View {
    Q_OBJECT

public:
    // The share of the bar's width a button may take at most.
    static constexpr double kMaximumButtonWidthFraction = 0.75;
    // A neighbour of the selected button shows a third of its width, within these bounds.
    static constexpr double kMinimumPeek = 35.0;
    static constexpr double kMaximumPeek = 50.0;
    static constexpr double kIndicatorAnimationDuration = 0.25;

    explicit GVKPagingTabBar(const QRectF& frame = QRectF());

    GVKPagingTabBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(GVKPagingTabBarDelegate* delegate) { m_delegate = delegate; }

    // Replaces the buttons and separators: one button per controller, from its tab bar
    // item's title and image. The selected index stays as it is.
    void setupWithViewControllers(const QList<platform::ui::ViewController*>& viewControllers);
    // Null past the last button.
    GVKPagingTabBarButton* tabBarButtonAtIndex(unsigned index) const;
    // Scrolls the button into view with a part of its neighbours and moves the indicator
    // under it in 0.25 s; an index past the last button does nothing.
    void selectButtonAtIndex(unsigned index);
    void scrollToButtonAtIndex(unsigned index);
    // Places the indicator under the selected button, without animation.
    void updateSelectionBarFrame();
    // A new separator painted in the bar's tint.
    platform::ui::View* createSeparatorView() const;

    unsigned selectedIndex() const { return m_selectedIndex; }
    // Only the index: the indicator follows with the next layout pass.
    void setSelectedIndex(unsigned index);

    // No colour until one is set (the indicator stays invisible).
    platform::ui::Color selectionIndicatorColor() const { return m_selectionIndicatorColor; }
    void setSelectionIndicatorColor(const platform::ui::Color& color);
    // Separators start in the tint.
    platform::ui::Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const platform::ui::Color& color);
    // The buttons', the separators' and the indicator's colour all at once.
    void setTintColor(const platform::ui::Color& color) override;
    platform::ui::Font buttonFont() const { return m_buttonFont; }
    void setButtonFont(const platform::ui::Font& font);
    double selectionIndicatorHeight() const { return m_selectionIndicatorHeight; }
    void setSelectionIndicatorHeight(double height);
    // Given to the buttons there are; buttons made later keep their own 10.
    double horizontalButtonPadding() const { return m_horizontalButtonPadding; }
    void setHorizontalButtonPadding(double padding);
    void setTitleForTabButtonAtIndex(const QString& title, unsigned index);
    // Shown in place of the plain title (a title with a count in a font of its own, say);
    // runs without a font or colour take the bar's font and the button's title colours.
    void setAttributedTitleForTabButtonAtIndex(const platform::ui::AttributedString& title, unsigned index);

    QList<GVKPagingTabBarButton*> tabBarButtons() const { return m_tabBarButtons; }
    QList<platform::ui::View*> buttonSeparators() const { return m_buttonSeparators; }
    platform::ui::View* bottomSeparator() const { return m_bottomSeparator; }
    platform::ui::ScrollView* internalScrollView() const { return m_internalScrollView; }
    platform::ui::View* selectionIndicatorBar() const { return m_selectionIndicatorBar; }

    void layoutSubviews() override;

private:
    void tabButtonAction(GVKPagingTabBarButton* button);
    static double hairline();

    GVKPagingTabBarDelegate* m_delegate = nullptr;
    platform::ui::Color m_selectionIndicatorColor;
    platform::ui::Color m_separatorColor;
    platform::ui::Font m_buttonFont;
    double m_selectionIndicatorHeight = 4.0;
    double m_horizontalButtonPadding = 0.0;
    unsigned m_selectedIndex = 0;
    QList<GVKPagingTabBarButton*> m_tabBarButtons;
    QList<platform::ui::View*> m_buttonSeparators;
    platform::ui::View* m_bottomSeparator = nullptr;
    platform::ui::ScrollView* m_internalScrollView = nullptr;
    platform::ui::View* m_selectionIndicatorBar = nullptr;
};
