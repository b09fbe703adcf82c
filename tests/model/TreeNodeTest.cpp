/*
 * Checks how tree nodes are linked, addressed, flattened and taken apart, and how index paths are
 * read without a tree. A path starts with 0 for the root and adds a child position for each level.
 * Tests build a tree with addChild and compare both directions: node to path through indexPath,
 * path to node through itemAtIndexPath. A parent owns its children while a child only refers back,
 * so the shared pointers held by a test decide which nodes live.
 */
#include "GVKNetworkGraphAdditions.h"
#include "GVKTreeNode.h"

#include "foundation/Log.h"

#include <gtest/gtest.h>

using platform::ui::IndexPath;

TEST(TreeNode, ChildrenKnowTheirParentAndTheirPathFromTheRoot)
{
    auto root = std::make_shared<GVKTreeNode>();
    auto group = std::make_shared<GVKTreeNode>();
    auto first = std::make_shared<GVKTreeNode>();
    auto second = std::make_shared<GVKTreeNode>();
    // This unnamed child takes place 0, so that group lands at place 1 and its path shows a real
    // position rather than a default.
    root->addChild(std::make_shared<GVKTreeNode>());
    root->addChild(group);
    group->addChild(first);
    group->addChild(second);

    EXPECT_EQ(root->indexPath(), (IndexPath{0}));
    EXPECT_EQ(group->indexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(second->indexPath(), (IndexPath{0, 1, 1}));
    EXPECT_EQ(second->parent(), group);
    EXPECT_EQ(group->parent(), root);
    EXPECT_EQ(root->parent(), nullptr);
    ASSERT_EQ(group->children().size(), 2u);
    EXPECT_EQ(group->children()[0], first);
}

TEST(TreeNode, ChildrenDoNotKeepTheirParentAlive)
{
    auto child = std::make_shared<GVKTreeNode>();
    {
        auto root = std::make_shared<GVKTreeNode>();
        root->addChild(child);
        ASSERT_TRUE(child->parent());
    }
    EXPECT_EQ(child->parent(), nullptr);
}

namespace {

// R(A(A1, A2), B)
struct SmallTree {
    std::shared_ptr<GVKTreeNode> r = std::make_shared<GVKTreeNode>();
    std::shared_ptr<GVKTreeNode> a = std::make_shared<GVKTreeNode>();
    std::shared_ptr<GVKTreeNode> b = std::make_shared<GVKTreeNode>();
    std::shared_ptr<GVKTreeNode> a1 = std::make_shared<GVKTreeNode>();
    std::shared_ptr<GVKTreeNode> a2 = std::make_shared<GVKTreeNode>();

    SmallTree()
    {
        r->addChild(a);
        r->addChild(b);
        a->addChild(a1);
        a->addChild(a2);
    }
};

// A caller's misuse stops a debug build with the component's text; a release build
// logs that text and leaves everything as it was.
void expectMisuse(const std::function<void()>& misuse, const char* text)
{
#if !defined(QT_NO_DEBUG)
    // The threadsafe style runs the test program again for the dying statement instead of going on
    // in a forked copy, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(misuse(), text);
#else
    QStringList lines;
    // The sink holds a reference to the local lines, so the previous sink has to be back before
    // this function returns.
    const auto previous = platform::log::setSink([&lines](const QString& line) { lines.append(line); });
    misuse();
    platform::log::setSink(previous);
    EXPECT_TRUE(lines.join(u'\n').contains(QLatin1String(text))) << lines.join(u'\n').toStdString();
#endif
}

} // namespace

TEST(TreeNode, ResolvingAPathGivesTheDeepestNodeThatExistsAlongIt)
{
    // Root with two children; the second has three.
    auto root = std::make_shared<GVKTreeNode>();
    std::vector<std::shared_ptr<GVKTreeNode>> main;
    for (int i = 0; i < 2; ++i) {
        main.push_back(std::make_shared<GVKTreeNode>());
        root->addChild(main.back());
    }
    std::vector<std::shared_ptr<GVKTreeNode>> outer;
    for (int i = 0; i < 3; ++i) {
        outer.push_back(std::make_shared<GVKTreeNode>());
        main[1]->addChild(outer.back());
    }
    // The first number is not matched against anything, so {7, 1} finds the same node as {0, 1}.
    // After it each number picks a child, and the first one out of range ends the walk: {0, 1, 2,
    // 0, 4} stops at outer[2], which has no children. A negative number counts as out of range,
    // and an empty path gives null.
    const struct {
        IndexPath path;
        std::shared_ptr<GVKTreeNode> expected;
    } cases[] = {
        {IndexPath{0}, root},
        {IndexPath{0, 5}, root},
        {IndexPath{0, 1, 7}, main[1]},
        {IndexPath{0, 1, 2}, outer[2]},
        {IndexPath{7, 1}, main[1]},
        {IndexPath{0, -1}, root},
        {IndexPath{0, 1, 2, 0, 4}, outer[2]},
        {IndexPath{}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GVKTreeNode::itemAtIndexPath(c.path, root), c.expected) << c.path.debugDescription().toStdString();
    EXPECT_EQ(GVKTreeNode::itemAtIndexPath(IndexPath{0}, nullptr), nullptr);
}

TEST(TreeNode, AnAddedNodeGetsItsParentsPathWithItsPlaceAppended)
{
    auto node = std::make_shared<GVKTreeNode>();
    EXPECT_EQ(node->indexPath(), IndexPath{0});
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_TRUE(node->isLeaf());

    auto root = std::make_shared<GVKTreeNode>();
    for (int i = 0; i < 3; ++i)
        root->addChild(std::make_shared<GVKTreeNode>());
    const auto atTwo = root->children()[2];
    for (int i = 0; i < 3; ++i)
        atTwo->addChild(std::make_shared<GVKTreeNode>());
    atTwo->addChild(node);
    EXPECT_EQ(node->indexPath(), (IndexPath{0, 2, 3}));
    EXPECT_FALSE(atTwo->isLeaf());
}

TEST(TreeNode, FlatteningGoesOnWithTheNodeFoundLast)
{
    SmallTree tree;
    // The order is that of a stack: r puts down a and then b, b is taken first, then a, which puts
    // down a1 and a2, and a2 is taken first.
    EXPECT_EQ(tree.r->flattenedTree(),
              (std::vector<std::shared_ptr<GVKTreeNode>>{tree.r, tree.b, tree.a, tree.a2, tree.a1}));
    EXPECT_EQ(tree.a1->flattenedTree(), std::vector<std::shared_ptr<GVKTreeNode>>{tree.a1});

    // b is put in beforehand to show that earlier content is dropped: it appears once, after r,
    // and not also in front.
    std::vector<GVKTreeNode*> flat{tree.b.get()};
    std::vector<GVKTreeNode*> work;
    tree.r->flattenTreeInto(flat, work);
    EXPECT_EQ(flat, (std::vector<GVKTreeNode*>{tree.r.get(), tree.b.get(), tree.a.get(), tree.a2.get(), tree.a1.get()}));
}

TEST(TreeNode, RemovingFromTheTreeTakesEveryNodeApart)
{
    SmallTree tree;
    std::weak_ptr<GVKTreeNode> a1 = tree.a1;
    tree.r->removeFromTree();
    for (const auto& node : {tree.r, tree.a, tree.b, tree.a1, tree.a2}) {
        EXPECT_EQ(node->parent(), nullptr);
        EXPECT_TRUE(node->isLeaf());
    }
    // The loop's list held shared copies, but they ended with the loop, and the tree's links are
    // cut, so this member is the last owner.
    tree.a1.reset();
    EXPECT_TRUE(a1.expired());

    // An inner node leaves its parent, which keeps its other children.
    SmallTree other;
    other.a->removeFromTree();
    EXPECT_EQ(other.r->children(), std::vector<std::shared_ptr<GVKTreeNode>>{other.b});
    EXPECT_EQ(other.a->parent(), nullptr);
    EXPECT_EQ(other.a1->parent(), nullptr);
}

TEST(TreeNode, MisuseIsReportedWithTheComponentsTexts)
{
    expectMisuse([] { std::make_shared<GVKTreeNode>()->addChild(nullptr); }, "Child must not be nil");
    expectMisuse(
        [] {
            // a1 is in the tree but as a grandchild, and removeChild accepts only direct children.
            SmallTree tree;
            tree.r->removeChild(tree.a1);
        },
        "Object is not child of this node");
}

TEST(TreeNode, GraphPathsNameTheCentreTheMainItemsAndTheirBranches)
{
    EXPECT_EQ(gvk_centerIndexPath(), IndexPath{0});
    // Depth is the path's length less one, held at 0 for an empty path, and item is the last
    // number, or -1 when there is none. The main item is the path cut to its first two numbers, so
    // {0, 3, 2, 9} gives {0, 3}, while the centre {0} is its own main item.
    const struct {
        IndexPath path;
        std::size_t depth;
        qsizetype item;
        IndexPath parent;
        IndexPath mainItem;
    } cases[] = {
        {IndexPath{0}, 0, 0, IndexPath{}, IndexPath{0}},
        {IndexPath{0, 3}, 1, 3, IndexPath{0}, IndexPath{0, 3}},
        {IndexPath{0, 3, 2}, 2, 2, IndexPath{0, 3}, IndexPath{0, 3}},
        {IndexPath{0, 3, 2, 9}, 3, 9, IndexPath{0, 3, 2}, IndexPath{0, 3}},
        {IndexPath{}, 0, -1, IndexPath{}, IndexPath{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.debugDescription().toStdString());
        EXPECT_EQ(gvk_depth(c.path), c.depth);
        EXPECT_EQ(gvk_item(c.path), c.item);
        EXPECT_EQ(gvk_parentIndexPath(c.path), c.parent);
        EXPECT_EQ(gvk_mainItemIndexPath(c.path), c.mainItem);
    }
    EXPECT_TRUE(gvk_isEqualToIndexPath(IndexPath{0, 3}, IndexPath{0, 3}));
    EXPECT_FALSE(gvk_isEqualToIndexPath(IndexPath{0, 3}, IndexPath{0, 3, 0}));
    EXPECT_FALSE(gvk_isEqualToIndexPath(IndexPath{0, 3}, IndexPath{0, 4}));
}
