/*
 * Lays out a row of tab buttons in a scroll view, with separators between them, an indicator bar
 * under the selected one and a line along the bottom. setupWithViewControllers rebuilds the row
 * from the controllers' tab items. Setters that affect the geometry store their value and ask for
 * a layout, and layoutSubviews then derives the frames, the indicator and the scroll position from
 * the buttons and m_selectedIndex. The delegate hears of taps only, not of selections made by
 * code.
 */
#include "GVKPagingTabBar.h"

#include "GVKPagingTabBarButton.h"
#include "GVKPagingTabBarDelegate.h"

#include "foundation/Device.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TabBarItem.h"
#include "ui/ViewController.h"

#include <algorithm>

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::ScrollView;
using platform::ui::View;

GVKPagingTabBar::GVKPagingTabBar(const QRectF& frame)
    : View(frame), m_buttonFont(Font::systemFontOfSize(17.0))
{
    m_internalScrollView = new ScrollView(bounds());
    m_internalScrollView->setShowsHorizontalScrollIndicator(false);
    m_internalScrollView->setShowsVerticalScrollIndicator(false);
    addSubview(m_internalScrollView);
    m_selectionIndicatorBar = new View;
    m_internalScrollView->addSubview(m_selectionIndicatorBar);
    m_bottomSeparator = createSeparatorView();
    // Added after the scroll view, so the line lies above the scrolling buttons.
    addSubview(m_bottomSeparator);
    updateSelectionBarFrame();
}

// One device pixel in points, such as 0.5 at scale 2.
double GVKPagingTabBar::hairline() { return 1.0 / platform::Device::scale(); }

View* GVKPagingTabBar::createSeparatorView() const
{
    auto* separator = new View;
    separator->setBackgroundColor(tintColor());
    return separator;
}

void GVKPagingTabBar::setupWithViewControllers(const QList<platform::ui::ViewController*>& viewControllers)
{
    // Deletion is deferred because a rebuild may be started by the delegate while a button's
    // tapped signal is still being handled.
    for (GVKPagingTabBarButton* button : std::as_const(m_tabBarButtons))
        button->deleteLater();
    for (View* separator : std::as_const(m_buttonSeparators))
        separator->deleteLater();
    // Taken out of the view tree at once, as the deferred deletion would leave the old row in
    // place until the event loop runs.
    for (View* view : m_buttonSeparators + QList<View*>(m_tabBarButtons.begin(), m_tabBarButtons.end()))
        view->removeFromSuperview();
    m_tabBarButtons.clear();
    m_buttonSeparators.clear();

    for (qsizetype i = 0; i < viewControllers.size(); ++i) {
        platform::ui::TabBarItem* item = viewControllers[i]->tabBarItem();
        GVKPagingTabBarButton* button = GVKPagingTabBarButton::buttonWithTitle(item->title(), item->image());
        connect(button, &platform::ui::Button::tapped, this, [this, button] { tabButtonAction(button); });
        button->setTintColor(tintColor());
        button->titleLabel()->setFont(m_buttonFont);
        m_internalScrollView->addSubview(button);
        m_tabBarButtons.append(button);
        // Separators stand between buttons only, so three controllers give two of them.
        if (i + 1 < viewControllers.size()) {
            View* separator = createSeparatorView();
            // Without a colour of its own the separator keeps the tint from createSeparatorView.
            if (m_separatorColor.isValid())
                separator->setBackgroundColor(m_separatorColor);
            m_internalScrollView->addSubview(separator);
            m_buttonSeparators.append(separator);
        }
    }
    setNeedsLayout();
}

GVKPagingTabBarButton* GVKPagingTabBar::tabBarButtonAtIndex(unsigned index) const
{
    // Null past the end is relied on by the callers: the neighbour after the last button is simply
    // missing, and a selected index without a button draws no indicator.
    return index < unsigned(m_tabBarButtons.size()) ? m_tabBarButtons[index] : nullptr;
}

// Takes any index, even before the buttons exist, and shows it without the indicator animation at
// the next layout.
void GVKPagingTabBar::setSelectedIndex(unsigned index)
{
    m_selectedIndex = index;
    setNeedsLayout();
}

// Ignores an index without a button. Works from the button frames of the last layout and does not
// ask for a new one.
void GVKPagingTabBar::selectButtonAtIndex(unsigned index)
{
    if (!tabBarButtonAtIndex(index))
        return;
    m_selectedIndex = index;
    scrollToButtonAtIndex(index);
    View::animate(kIndicatorAnimationDuration, [this] { updateSelectionBarFrame(); });
}

void GVKPagingTabBar::scrollToButtonAtIndex(unsigned index)
{
    const GVKPagingTabBarButton* button = tabBarButtonAtIndex(index);
    if (!button)
        return;
    const auto peek = [](const GVKPagingTabBarButton* neighbour) {
        // A third of the neighbour's width within the two limits, so that part of it shows and
        // hints at more tabs.
        return std::max(kMinimumPeek, std::min(kMaximumPeek, neighbour->frame().width() / 3.0));
    };
    QRectF rect = button->frame();
    if (index > 0) {
        const GVKPagingTabBarButton* before = m_tabBarButtons[index - 1];
        const double beforePeek = peek(before);
        // setLeft keeps the right edge, so the rectangle widens to the left: with a neighbour
        // ending at 100 and a peek of 30 it starts at 70.
        rect.setLeft(before->frame().right() - beforePeek);
    }
    if (const GVKPagingTabBarButton* after = tabBarButtonAtIndex(index + 1))
        rect.setWidth(rect.width() + peek(after));
    m_internalScrollView->scrollRectToVisible(rect, true);
}

void GVKPagingTabBar::updateSelectionBarFrame()
{
    const GVKPagingTabBarButton* button = tabBarButtonAtIndex(m_selectedIndex);
    // Without a selected button the empty rectangle gives the bar a width of 0.
    const QRectF buttonFrame = button ? button->frame() : QRectF();
    m_selectionIndicatorBar->setFrame(QRectF(buttonFrame.left(), bounds().height() - m_selectionIndicatorHeight,
                                             buttonFrame.width(), m_selectionIndicatorHeight));
}

void GVKPagingTabBar::setSelectionIndicatorColor(const Color& color)
{
    m_selectionIndicatorColor = color;
    m_selectionIndicatorBar->setBackgroundColor(color);
}

void GVKPagingTabBar::setSeparatorColor(const Color& color)
{
    // Remembered for the separators that a later setup creates.
    m_separatorColor = color;
    for (View* separator : std::as_const(m_buttonSeparators))
        separator->setBackgroundColor(color);
    m_bottomSeparator->setBackgroundColor(color);
}

// Overwrites the separator and indicator colours as well, so colours that differ from the tint
// must be set after it.
void GVKPagingTabBar::setTintColor(const Color& color)
{
    View::setTintColor(color);
    for (GVKPagingTabBarButton* button : std::as_const(m_tabBarButtons))
        button->setTintColor(color);
    setSeparatorColor(color);
    setSelectionIndicatorColor(color);
}

void GVKPagingTabBar::setButtonFont(const Font& font)
{
    m_buttonFont = font;
    for (GVKPagingTabBarButton* button : std::as_const(m_tabBarButtons))
        button->titleLabel()->setFont(font);
    // A new font changes the fitted widths, and with them the position of each following button.
    setNeedsLayout();
}

void GVKPagingTabBar::setSelectionIndicatorHeight(double height)
{
    m_selectionIndicatorHeight = height;
    setNeedsLayout();
}

void GVKPagingTabBar::setHorizontalButtonPadding(double padding)
{
    m_horizontalButtonPadding = padding;
    for (GVKPagingTabBarButton* button : std::as_const(m_tabBarButtons))
        button->setHorizontalPadding(padding);
    setNeedsLayout();
}

void GVKPagingTabBar::setTitleForTabButtonAtIndex(const QString& title, unsigned index)
{
    if (GVKPagingTabBarButton* button = tabBarButtonAtIndex(index)) {
        button->setTitle(title, platform::ui::Button::Normal);
        setNeedsLayout();
    }
}

void GVKPagingTabBar::setAttributedTitleForTabButtonAtIndex(const platform::ui::AttributedString& title,
                                                            unsigned index)
{
    if (GVKPagingTabBarButton* button = tabBarButtonAtIndex(index)) {
        button->setAttributedTitle(title, platform::ui::Button::Normal);
        setNeedsLayout();
    }
}

void GVKPagingTabBar::tabButtonAction(GVKPagingTabBarButton* button)
{
    const qsizetype index = m_tabBarButtons.indexOf(button);
    // A button that is no longer in the row is ignored.
    if (index < 0)
        return;
    // Selected before the delegate is told, so the delegate already finds the new index in the
    // bar.
    selectButtonAtIndex(unsigned(index));
    if (m_delegate)
        m_delegate->didSelectButtonAtIndex(*this, unsigned(index));
}

void GVKPagingTabBar::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF barBounds = bounds();
    m_internalScrollView->setFrame(barBounds);
    const double widest = kMaximumButtonWidthFraction * barBounds.width();
    const double line = hairline();
    double left = 0;
    for (qsizetype i = 0; i < m_tabBarButtons.size(); ++i) {
        GVKPagingTabBarButton* button = m_tabBarButtons[i];
        button->sizeToFit();
        // The fitted width is capped at a fraction of the bar, so one long title cannot take more
        // than its share.
        const double width = std::min(button->frame().width(), widest);
        button->setFrame(QRectF(left, button->frame().top(), width, barBounds.height()));
        left += width;
        // The separator is drawn over the start of the next button and adds nothing to left, so
        // the buttons stay edge to edge.
        if (i < m_buttonSeparators.size())
            m_buttonSeparators[i]->setFrame(QRectF(left, 0, line, barBounds.height()));
    }
    // These steps follow the loop because they read the new button frames, and the content size is
    // set before scrolling because it limits how far the view can scroll.
    m_internalScrollView->setContentSize(QSizeF(left, barBounds.height()));
    updateSelectionBarFrame();
    scrollToButtonAtIndex(m_selectedIndex);
    m_bottomSeparator->setFrame(QRectF(0, barBounds.height() - line, barBounds.width(), line));
}
