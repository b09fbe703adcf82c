#include "GVKTreeNode.h"

#include <gtest/gtest.h>

using platform::ui::IndexPath;

TEST(TreeNode, ChildrenKnowTheirParentAndTheirPathFromTheRoot)
{
    auto root = std::make_shared<GVKTreeNode>();
    auto group = std::make_shared<GVKTreeNode>();
    auto first = std::make_shared<GVKTreeNode>();
    auto second = std::make_shared<GVKTreeNode>();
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
