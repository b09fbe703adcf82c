/*
 * These tests build small trees of graph items, each owning or lacking a view, and check what
 * taking items out does to parent links, to views and to placement. Taking a view out happens in
 * two steps: it leaves its superview at once, and its object goes only when deferred deletions are
 * delivered. The tests therefore hold views through QPointer, which turns null when the object is
 * destroyed, and send those events by hand.
 */
#include "GVKNetworkGraphItem.h"
#include "GVKNetworkGraphItemView.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A root R with children A(A1, A2) and B, every view a subview of one host view.
struct ItemTree {
    // Members are initialised in this order, and make() adds each view to the host, so the host
    // has to stand before the items. It is also destroyed after them.
    platform::ui::View host{QRectF(0, 0, 400, 600)};
    std::shared_ptr<GVKNetworkGraphItem> r = make(QPointF(200, 300));
    std::shared_ptr<GVKNetworkGraphItem> a = make(QPointF(300, 300));
    std::shared_ptr<GVKNetworkGraphItem> b = make(QPointF(100, 300));
    std::shared_ptr<GVKNetworkGraphItem> a1 = make(QPointF(350, 250));
    std::shared_ptr<GVKNetworkGraphItem> a2 = make(QPointF(350, 350));

    ItemTree()
    {
        r->addChild(a);
        r->addChild(b);
        a->addChild(a1);
        a->addChild(a2);
    }

    std::shared_ptr<GVKNetworkGraphItem> make(const QPointF& position)
    {
        auto* view = new GVKNetworkGraphItemView(QRectF(0, 0, 80, 120));
        host.addSubview(view);
        return std::make_shared<GVKNetworkGraphItem>(view, position);
    }
};

} // namespace

TEST(GraphItem, RemovingTheRootFromTheTreeTakesEveryOtherViewAwayAndKeepsTheRootsView)
{
    ItemTree tree;
    // QPointer lets the same list show first that the views still exist without a superview, and
    // later that they are gone.
    QList<QPointer<GVKNetworkGraphItemView>> childViews{tree.a->view(), tree.b->view(), tree.a1->view(),
                                                         tree.a2->view()};
    tree.r->removeFromTree();

    EXPECT_EQ(tree.r->view()->superview(), &tree.host);
    for (const auto& view : childViews) {
        ASSERT_TRUE(view);
        EXPECT_EQ(view->superview(), nullptr);
    }
    for (const auto& item : {tree.a, tree.b, tree.a1, tree.a2}) {
        EXPECT_EQ(item->parent(), nullptr);
        EXPECT_TRUE(item->isLeaf());
    }
    EXPECT_TRUE(tree.r->isLeaf());
    // The views that were taken out are gone once the event that led there is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& view : childViews)
        EXPECT_FALSE(view);
    // Five views were added and four taken out, which leaves the root's.
    EXPECT_EQ(tree.host.subviews().size(), 1);
}

TEST(GraphItem, RemovingAChildTakesItsViewAway)
{
    ItemTree tree;
    QPointer<GVKNetworkGraphItemView> view = tree.b->view();
    tree.r->removeChild(tree.b);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(tree.b->parent(), nullptr);
    EXPECT_EQ(tree.r->children().size(), 1u);
    // The item going away with its view already leaving deletes nothing twice.
    tree.b.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
}

TEST(GraphItem, ResettingThePositionClearsTheWholeTree)
{
    ItemTree tree;
    tree.r->resetPosition();
    for (const auto& item : {tree.r, tree.a, tree.b, tree.a1, tree.a2}) {
        EXPECT_EQ(item->position(), QPointF());
        EXPECT_FALSE(item->isPlaced());
    }
}

TEST(GraphItem, ADroppedTreeFreesItselfAndAnUnhostedView)
{
    // This view has no superview, so only its item can delete it. The root gets no view at all.
    QPointer<GVKNetworkGraphItemView> loose = new GVKNetworkGraphItemView;
    std::weak_ptr<GVKNetworkGraphItem> child;
    {
        auto root = std::make_shared<GVKNetworkGraphItem>(nullptr, QPointF());
        auto item = std::make_shared<GVKNetworkGraphItem>(loose.data(), QPointF(1, 1));
        child = item;
        root->addChild(item);
    }
    // The weak pointer expires only if parent and child do not keep each other alive.
    EXPECT_TRUE(child.expired());
    EXPECT_FALSE(loose);
}
