#pragma once

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

#include <QSizeF>

#include <cstddef>
#include <optional>

class GVKNetworkGraphView;

// The graph view's delegate is its scroll view's delegate. Each of its optional calls is
// a small interface of its own, which the delegate adopts to be told.
class GVKNetworkGraphViewDelegate : public platform::ui::ScrollViewDelegate {};

// The size of the items of a depth, in place of the graph view's itemSize.
class GVKNetworkGraphViewItemSizes {
public:
    virtual ~GVKNetworkGraphViewItemSizes() = default;
    virtual QSizeF sizeForItemsWithDepth(GVKNetworkGraphView& graphView, std::size_t depth) = 0;
};

// After every change of the selection; no path when nothing is selected any more.
class GVKNetworkGraphViewSelection {
public:
    virtual ~GVKNetworkGraphViewSelection() = default;
    virtual void didSelectItemAtIndexPath(GVKNetworkGraphView& graphView,
                                          const std::optional<platform::ui::IndexPath>& indexPath) = 0;
};

// Before the selection changes, when there was one.
class GVKNetworkGraphViewDeselection {
public:
    virtual ~GVKNetworkGraphViewDeselection() = default;
    virtual void didDeselectItemAtIndexPath(GVKNetworkGraphView& graphView, const platform::ui::IndexPath& indexPath) = 0;
};

// After a change of the spread factor that took effect, a pinch's too.
class GVKNetworkGraphViewSpreadFactor {
public:
    virtual ~GVKNetworkGraphViewSpreadFactor() = default;
    virtual void didChangeSpreadFactor(GVKNetworkGraphView& graphView, double spreadFactor) = 0;
};

// At the end of every press of the overflow button, before its steps run.
class GVKNetworkGraphViewOverflow {
public:
    virtual ~GVKNetworkGraphViewOverflow() = default;
    virtual void networkGraphViewDidShowOverflowItems(GVKNetworkGraphView& graphView) = 0;
};
