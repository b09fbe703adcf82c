#pragma once

#include "GVKNetworkGraphViewDataSource.h"
#include "GVKNetworkGraphViewDelegate.h"
#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include "net/OperationQueue.h"

#include <memory>

class GVKNetworkGraphView;
class MZRNextTreeNode;

// Developer builds: the radial graph over the local backend's linked works of work 500,
// for a look: the centre, its 20 ring works (more than the ring holds, so the overflow
// button shows) and five works around each, lines, and ring work 4 selected. The works
// come through the linked-works operations as the graph screen loads them; the graph is
// laid out once all have come. With `overflowSteps` the window then steps that often.
class MZRGraphSampleRadial : public MZRBaseViewController,
                             public MZRFirstLoadReporting,
                             public GVKNetworkGraphViewDataSource,
                             public GVKNetworkGraphViewDelegate,
                             public GVKNetworkGraphViewItemSizes {
    Q_OBJECT

public:
    static constexpr int kRingPageSize = 20;
    static constexpr qsizetype kSelectedRingWork = 4;

    explicit MZRGraphSampleRadial(int overflowSteps = 0, QObject* parent = nullptr);
    ~MZRGraphSampleRadial() override;

    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }
    GVKNetworkGraphView* graphView() const { return m_graphView; }

    qsizetype numberOfSubItemsAtIndexPath(GVKNetworkGraphView& graphView, const platform::ui::IndexPath& indexPath) override;
    GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView& graphView,
                                                    const platform::ui::IndexPath& indexPath) override;
    QSizeF sizeForItemsWithDepth(GVKNetworkGraphView& graphView, std::size_t depth) override;

protected:
    void viewDidLoad() override;

private:
    void centreLoaded(const std::shared_ptr<MZRNextTreeNode>& tree);
    void ringWorkLoaded(const std::shared_ptr<MZRNextTreeNode>& node, const std::shared_ptr<MZRNextTreeNode>& tree);
    void showGraph();
    // Reports the first load once the graph has no animated pass left, lines shown again.
    void finishWhenSettled();

    int m_overflowSteps = 0;
    GVKNetworkGraphView* m_graphView = nullptr;
    std::shared_ptr<MZRNextTreeNode> m_tree;
    platform::net::OperationQueue m_queue{3};
    std::size_t m_ringWorksLeft = 0;
    bool m_loadingFirstContent = true;
};
