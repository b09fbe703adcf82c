#pragma once

#include "ui/View.h"

#include <QMarginsF>
#include <QPointer>
#include <QScroller>

namespace platform::ui {

class ScrollViewDelegate;

// A view that shows a part of a larger content: its bounds origin is the content
// offset, so subviews are placed in content coordinates and scroll with it. Content
// may also lie above or left of the origin, inside the content inset (a strip at
// y = -its height in the top inset shows when the view is scrolled to its top).
//
// Dragging with the mouse scrolls kinetically (QScroller). A press on a control
// inside is held back until it is clear that it is not the start of a drag, so a
// drag that starts on a button scrolls without pressing it.
class ScrollView : public View {
    Q_OBJECT

public:
    enum class KeyboardDismissMode { None, OnDrag };

    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    // Not clamped: code may place the content anywhere; drags and the wheel keep it
    // inside the scrollable range. Not animated: `animated` is accepted for callers
    // that pass it along.
    void setContentOffset(const QPointF& offset, bool animated = false);
    QMarginsF contentInset() const { return m_contentInset; }
    // A view resting at its top stays at its top, so what the new top inset
    // uncovers is shown. Neither inset asks for a layout pass, so screens may set
    // them from their layout code; an equal inset changes nothing at all.
    void setContentInset(const QMarginsF& inset);
    QMarginsF scrollIndicatorInsets() const { return m_scrollIndicatorInsets; }
    void setScrollIndicatorInsets(const QMarginsF& insets);

    // The offsets a drag can reach: from minus the top-left inset to the content's
    // end plus the bottom-right inset, never less than the minimum.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    // Kept for callers; the content never bounces past its ends here.
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Whether Tab and Backtab may move the focus into a subview (the window asks while
    // it walks its focus chain); content held out of sight, that no scrolling shows,
    // answers no. All subviews by default.
    virtual bool tabReachesSubview(const QWidget& subview) const
    {
        (void)subview;
        return true;
    }

    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    // Kept for callers: there is no status bar to tap.
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }
    // On drag: the start of a drag takes the keyboard focus away (the keyboard "goes").
    KeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_keyboardDismissMode = mode; }

    // Scrolls as little as needed to show the rectangle (content coordinates) inside
    // the inset visible area; a rectangle larger than that shows its top-left part.
    void scrollRectToVisible(const QRectF& rect, bool animated = false);

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    ScrollViewDelegate* scrollViewDelegate() const { return m_delegate; }
    void setScrollViewDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

Q_SIGNALS:
    void contentSizeChanged(QSizeF contentSize);

protected:
    // The offset changed; the default asks for a layout pass.
    virtual void contentOffsetDidChange() { setNeedsLayout(); }
    // A drag starts: whatever a press inside began is cancelled.
    virtual void draggingWillBegin() {}

    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollerStateChanged(QScroller::State state);
    void cancelPressInside();
    QPointF clampedOffset(const QPointF& offset) const;
    void updateIndicators();

    QSizeF m_contentSize;
    QMarginsF m_contentInset;
    QMarginsF m_scrollIndicatorInsets;
    bool m_scrollEnabled = true;
    bool m_showsVerticalIndicator = true;
    bool m_showsHorizontalIndicator = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollsToTop = true;
    KeyboardDismissMode m_keyboardDismissMode = KeyboardDismissMode::None;
    bool m_dragging = false;
    bool m_decelerating = false;
    // Set while a step of the scroller is applied: only other changes end a glide.
    bool m_applyingScrollerStep = false;
    bool m_stoppingScroller = false;
    ScrollViewDelegate* m_delegate = nullptr;
    // Where the scroller's last press went down, in pixels of this widget.
    QPointF m_pressPosition;
    QWidget* m_verticalIndicator = nullptr;
    QWidget* m_horizontalIndicator = nullptr;
};

} // namespace platform::ui
