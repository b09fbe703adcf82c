/*
 * Checks the tree of linked articles in both directions, from an index path to a node and from an
 * article id to the path of its node, and then the table cell with its two buttons. The lookup
 * tests build a small tree in memory and compare its answers, mostly row by row from a table of
 * cases. The cell test lays out one cell, taps its buttons through a counting delegate and sets
 * the selected state by direct calls. The tests share no state, since each builds its own tree or
 * cell.
 */
#include "MZRLinkedArticleTableViewCell.h"
#include "MZRLinkedArticlesTreeNode.h"
#include "MZRShopArticle.h"

#include "SyntheticTap.h"

#include "ui/Button.h"
#include "ui/Image.h"

#include <gtest/gtest.h>

using platform::ui::Image;
using platform::ui::IndexPath;

namespace {

// Takes a QVariant instead of a number, so that a test can also build a node whose article has no
// valid id.
std::shared_ptr<MZRLinkedArticlesTreeNode> articleNode(const QVariant& id)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(id);
    auto node = std::make_shared<MZRLinkedArticlesTreeNode>();
    node->setArticle(article);
    // An invalid id gives an empty string here, so such a node still has an article and a caption,
    // only without a number.
    node->setCaption1(QStringLiteral("format %1").arg(id.toString()));
    return node;
}

// Root with two groups: hardcover 11, 12, 13 and paperback 21, 12 (12 in both).
struct FormatTree {
    std::shared_ptr<MZRLinkedArticlesTreeNode> root = std::make_shared<MZRLinkedArticlesTreeNode>();
    std::shared_ptr<MZRLinkedArticlesTreeNode> hardcover = std::make_shared<MZRLinkedArticlesTreeNode>();
    std::shared_ptr<MZRLinkedArticlesTreeNode> paperback = std::make_shared<MZRLinkedArticlesTreeNode>();

    FormatTree()
    {
        // The order of these two calls fixes the first index of each expected path: 0 is
        // hardcover, 1 is paperback. Article 12 thus sits at both {0, 1} and {1, 1}.
        root->addChild(hardcover);
        root->addChild(paperback);
        for (const qint64 id : {11, 12, 13})
            hardcover->addChild(articleNode(id));
        for (const qint64 id : {21, 12})
            paperback->addChild(articleNode(id));
    }
};

} // namespace

TEST(LinkedArticlesTree, ItemAtIndexPathFindsTheDeepestExistingNode)
{
    FormatTree tree;
    // A path that runs too deep stops at the last node it reached: hardcover has children 0 to 2,
    // so {0, 3} gives hardcover, and {0, 2, 0} gives the childless node of 13. A path that fails
    // at its first step, or has no steps, gives null and not the root.
    const struct {
        IndexPath path;
        std::shared_ptr<MZRLinkedArticlesTreeNode> expected;
    } cases[] = {
        {IndexPath{0}, tree.hardcover},
        {IndexPath{1, 0}, std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(tree.paperback->children()[0])},
        {IndexPath{2}, nullptr},
        {IndexPath{0, 3}, tree.hardcover},
        {IndexPath{0, 2, 0}, std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(tree.hardcover->children()[2])},
        {IndexPath{}, nullptr},
        {IndexPath{-1}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree.root->itemAtIndexPath(c.path), c.expected) << c.path.debugDescription().toStdString();
}

TEST(LinkedArticlesTree, ArticleIdGivesThePathOfItsFirstOccurrence)
{
    FormatTree tree;
    // Ids match by numeric value across number types, but text never matches, even when it reads
    // as the same number. An id that is not in the tree and an invalid id both give the empty
    // path.
    const struct {
        QVariant id;
        IndexPath expected;
    } cases[] = {
        {QVariant(qint64(13)), IndexPath{0, 2}},
        {QVariant(qint64(12)), IndexPath{0, 1}}, // also in the second group
        {QVariant(21), IndexPath{1, 0}},         // another kind of number, the same value
        {QVariant(21.0), IndexPath{1, 0}},
        {QVariant(qint64(99)), IndexPath{}},
        {QVariant(), IndexPath{}},
        {QVariant(QStringLiteral("21")), IndexPath{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree.root->indexPathOfChildNodeWithArticleId(c.id), c.expected) << c.id.toString().toStdString();
    // Relative to the node asked, and its own article is not looked at.
    EXPECT_EQ(tree.paperback->indexPathOfChildNodeWithArticleId(12), (IndexPath{1}));
    // The node has the id that is looked for but no children, so the answer is the empty path.
    auto lone = articleNode(5);
    EXPECT_TRUE(lone->indexPathOfChildNodeWithArticleId(5).isEmpty());
}

TEST(LinkedArticlesTree, NodesWithoutArticleNeverMatch)
{
    auto root = std::make_shared<MZRLinkedArticlesTreeNode>();
    auto group = std::make_shared<MZRLinkedArticlesTreeNode>();
    root->addChild(group);
    group->addChild(std::make_shared<MZRLinkedArticlesTreeNode>());
    // Unlike its sibling, this node has an article, but one whose id is invalid.
    auto noId = articleNode(QVariant());
    group->addChild(noId);
    // Two invalid variants compare equal, so a plain comparison would find the node without an id.
    EXPECT_TRUE(root->indexPathOfChildNodeWithArticleId(QVariant()).isEmpty());
    // An invalid variant converts to the number 0, so a lookup that compared converted numbers
    // would match here.
    EXPECT_TRUE(root->indexPathOfChildNodeWithArticleId(0).isEmpty());
}

namespace {
// Counts the taps per button and keeps the address of the reporting cell, which it does not own.
struct TapCounter : MZRLinkedArticleTableViewCellDelegate {
    int wishlist = 0;
    int cart = 0;
    MZRLinkedArticleTableViewCell* lastCell = nullptr;
    void linkedArticleCellDidTapWishlistButton(MZRLinkedArticleTableViewCell& cell) override
    {
        ++wishlist;
        lastCell = &cell;
    }
    void linkedArticleCellDidTapShoppingCartButton(MZRLinkedArticleTableViewCell& cell) override
    {
        ++cart;
        lastCell = &cell;
    }
};
} // namespace

TEST(LinkedArticleCell, ButtonsOnlyReportAndIconsFollowTheSelection)
{
    MZRLinkedArticleTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 320, 66));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.layoutMargins(), QMarginsF());
    EXPECT_EQ(cell.wishlistButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_merkzettel")));
    EXPECT_EQ(cell.shoppingCartButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_warenkorb")));
    // The selected icon has to exist, or the comparison after selecting could hold between two
    // null images.
    EXPECT_FALSE(Image::imageNamed(QStringLiteral("ic_warenkorb_select")).isNull());

    TapCounter delegate;
    cell.setDelegate(&delegate);
    testsupport::tap(cell.shoppingCartButton());
    EXPECT_EQ(delegate.cart, 1);
    EXPECT_EQ(delegate.wishlist, 0);
    EXPECT_EQ(delegate.lastCell, &cell);
    // The tap alone changes no icon: the picker selects once the article is in the cart.
    EXPECT_EQ(cell.shoppingCartButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_warenkorb")));
    testsupport::tap(cell.wishlistButton());
    EXPECT_EQ(delegate.wishlist, 1);

    cell.selectShoppingCartButton(true);
    cell.selectWishlistButton(true);
    EXPECT_EQ(cell.shoppingCartButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_warenkorb_select")));
    EXPECT_EQ(cell.wishlistButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_merkzettel_select")));
    // Deselecting has to bring back the first icon, so the switch works both ways.
    cell.selectShoppingCartButton(false);
    EXPECT_EQ(cell.shoppingCartButton()->imageForState(platform::ui::Button::Normal), Image::imageNamed(QStringLiteral("ic_warenkorb")));
}
