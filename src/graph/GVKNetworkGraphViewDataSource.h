#pragma once

#include "ui/IndexPath.h"

class GVKNetworkGraphView;
class GVKNetworkGraphItemView;

// The shape of the graph's tree and one view per item. Counts are asked per item on
// every layout pass: answer them from memory.
class GVKNetworkGraphViewDataSource {
public:
    virtual ~GVKNetworkGraphViewDataSource() = default;
    // The number of children of the item at the path, 0 or more.
    virtual qsizetype numberOfSubItemsAtIndexPath(GVKNetworkGraphView& graphView,
                                                  const platform::ui::IndexPath& indexPath) = 0;
    // Asked once per item, when it is inserted; the graph view takes the view over.
    virtual GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView& graphView,
                                                            const platform::ui::IndexPath& indexPath) = 0;
};
