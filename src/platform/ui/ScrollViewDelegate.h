#pragma once

namespace platform::ui {

class ScrollView;

// What a scroll view tells the object that follows its scrolling. Every call has an
// empty default, so a delegate implements only what it needs.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the content offset, by a drag, the wheel or code.
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    // `willDecelerate`: the content goes on moving after the finger was lifted.
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate)
    {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
};

} // namespace platform::ui
