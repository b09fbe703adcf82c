/*
 * Loads a small tree of linked works and shows it as a radial graph, for which this screen is both
 * data source and delegate. The centre's works come first, then one queued operation per ring work
 * hangs further works below it. A countdown of outstanding ring works triggers the layout, so the
 * graph view is reloaded only when the tree is complete. The end of the first load is reported
 * later still, when no animated update is left.
 */
#include "MZRGraphSampleRadial.h"

#include "GVKNetworkGraphView.h"
#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRMorvinNextOperation.h"
#include "MZRNextArticle.h"
#include "MZRNextGraphItemView.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/Button.h"

#include <QPointer>

namespace {

constexpr qint64 kCentreArticleId = 1001;
constexpr qint64 kCentreWorkId = 500;

} // namespace

MZRGraphSampleRadial::MZRGraphSampleRadial(int overflowSteps, QObject* parent)
    : MZRBaseViewController(parent)
    , m_overflowSteps(overflowSteps)
{
    setTitle(QStringLiteral("Radial graph"));
}

// Stops the ring work operations with the screen; completions that still arrive find their
// QPointer null and do nothing.
MZRGraphSampleRadial::~MZRGraphSampleRadial() { m_queue.cancelAllOperations(); }

void MZRGraphSampleRadial::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const bool pad = MZRUtils::isDeviceiPad();
    view()->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")));

    m_graphView = new GVKNetworkGraphView(view()->bounds());
    m_graphView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    m_graphView->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")));
    m_graphView->setMinimumSpreadFactor(pad ? 0.63 : 0.7);
    m_graphView->setMaximumSpreadFactor(pad ? 1.0 : 2.0);
    // Starts at the lower limit, so the limits must be set before this line.
    m_graphView->setSpreadFactor(m_graphView->minimumSpreadFactor(), false);
    m_graphView->setRotationOffset(2.3736477827122884);
    m_graphView->setDepthShrinkFactor(0.8, false);
    m_graphView->setLineColor(platform::ui::Color::whiteColor());
    m_graphView->setLineWidth(pad ? 4 : 2);
    platform::ui::Button* more = m_graphView->overflowButton();
    more->setTitle(platform::localizedString(QStringLiteral("generic_more_text")).trimmed());
    more->setFrame(QRectF(0, 0, pad ? 72 : 52, pad ? 72 : 52));
    // Half the button's side, 36 of 72 or 26 of 52, which makes it a circle.
    more->setCornerRadius(pad ? 36 : 26);
    m_graphView->setDataSource(this);
    m_graphView->setDelegate(this);
    view()->addSubview(m_graphView);

    auto centre = MZRShopArticle::createWithArticleId(kCentreArticleId, QString(), QString(), QString());
    centre->setWerkId(kCentreWorkId);
    QPointer<MZRGraphSampleRadial> self(this);
    // The error is not looked at: centreLoaded() takes a null tree as one without ring works.
    MZRBackendService::morvinNextLinkedArticlesForArticle(
        centre, 1, kRingPageSize, [self](const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error&) {
            if (self)
                self->centreLoaded(tree);
        });
}

void MZRGraphSampleRadial::centreLoaded(const std::shared_ptr<MZRNextTreeNode>& tree)
{
    m_tree = tree;
    // The full count is set before the first operation is queued, so an early answer cannot bring
    // it to zero while others are still to be added.
    m_ringWorksLeft = tree ? tree->children().size() : 0;
    // Without ring works no operation would ever call showGraph(), so it is called here and the
    // first load can still end.
    if (m_ringWorksLeft == 0) {
        showGraph();
        return;
    }
    QPointer<MZRGraphSampleRadial> self(this);
    for (std::size_t i = 0; i < tree->children().size(); ++i) {
        auto operation = std::make_shared<MZRMorvinNextOperation>();
        const auto ringNode = tree->childAt(i);
        operation->setNode(ringNode);
        // The completion keeps the ring node itself, so answers may come in any order and still
        // reach the right parent.
        operation->setCompletion([self, ringNode](const std::shared_ptr<MZRNextTreeNode>& works, const platform::Error&) {
            if (self)
                self->ringWorkLoaded(ringNode, works);
        });
        m_queue.addOperation(operation);
    }
}

// Each added node is a new one made from the article alone, so children of the loaded nodes are
// not taken over. A null tree adds nothing.
void MZRGraphSampleRadial::ringWorkLoaded(const std::shared_ptr<MZRNextTreeNode>& node,
                                          const std::shared_ptr<MZRNextTreeNode>& tree)
{
    // Five works around each ring work; what lies further out stays out of the look.
    for (std::size_t i = 0; tree && i < tree->children().size(); ++i)
        node->addChild(MZRNextTreeNode::initWithArticle(tree->childAt(i)->article()));
    // A ring work that failed or has no works counts down as well; otherwise one failure would
    // keep the graph from showing. With 20 ring works the twentieth answer shows it.
    if (--m_ringWorksLeft == 0)
        showGraph();
}

void MZRGraphSampleRadial::showGraph()
{
    // The items must be loaded and laid out before one can be selected or the overflow stepped.
    m_graphView->reloadData();
    m_graphView->layoutIfNeeded();
    // The look shows where the items end up, not their way there.
    m_graphView->invalidateLayoutAnimated(false);
    m_graphView->selectItemAtIndexPath(platform::ui::IndexPath{0, kSelectedRingWork});
    // A duration of 0 is passed for each step, as the look needs only the end position.
    for (int step = 0; step < m_overflowSteps; ++step)
        m_graphView->showNextOverflowItemWithDuration(0);
    m_loadingFirstContent = false;
    // The check waits for the next main queue turn, and the QPointer covers a screen deleted
    // before then.
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self)
            self->finishWhenSettled();
    });
}

void MZRGraphSampleRadial::finishWhenSettled()
{
    // A pass the window's first layout asks for can still move the items, lines hidden.
    if (m_graphView->animatedUpdatesCount() > 0) {
        // Looks again every 0.1 s until the count is zero; only then is the first load reported.
        platform::dispatchMainAfter(0.1, [self = QPointer(this)] {
            if (self)
                self->finishWhenSettled();
        });
        return;
    }
    firstLoadDidFinish();
}

qsizetype MZRGraphSampleRadial::numberOfSubItemsAtIndexPath(GVKNetworkGraphView&, const platform::ui::IndexPath& indexPath)
{
    // The node is a bare pointer into m_tree, which keeps it alive. A path that leads to no node
    // counts as having no sub-items.
    const GVKTreeNode* node = GVKTreeNode::nodeAtIndexPath(indexPath, m_tree.get());
    return node ? qsizetype(node->children().size()) : 0;
}

GVKNetworkGraphItemView* MZRGraphSampleRadial::viewForItemAtIndexPath(GVKNetworkGraphView&,
                                                                      const platform::ui::IndexPath& indexPath)
{
    // The cast relies on m_tree holding MZRNextTreeNode objects throughout, as the nodes added in
    // ringWorkLoaded() are.
    const auto* node = static_cast<const MZRNextTreeNode*>(GVKTreeNode::nodeAtIndexPath(indexPath, m_tree.get()));
    // Depth is the path length less one: the selected path {0, 4} has length 2 and so depth 1. A
    // path must therefore not be empty.
    return MZRNextGraphViewController::makeItemView(node ? node->article() : nullptr, std::size_t(indexPath.length() - 1));
}

QSizeF MZRGraphSampleRadial::sizeForItemsWithDepth(GVKNetworkGraphView&, std::size_t depth)
{
    // Sizes come from the same class as the item views, so both follow the same depth.
    return MZRNextGraphViewController::itemSizeForDepth(depth);
}
