// The linked-works answer as the graph takes it: the tree of works with their graph
// articles, read through the backend's JSON reader, and the work-to-work links of a
// recommendations answer. Every node carries its place under its parent, the first ring is
// found again under its index paths (the graph addresses its items so), and every work the
// graph shows becomes a shop article.
#include "FuzzSupport.h"

#include "MZRJSONReader.h"
#include "MZRNextArticle.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace {

void useTree(const std::shared_ptr<MZRNextTreeNode>& tree)
{
    std::vector<GVKTreeNode*> nodes;
    std::vector<GVKTreeNode*> work;
    tree->flattenTreeInto(nodes, work);
    for (GVKTreeNode* node : nodes) {
        // A nested node is built before it is attached, so every node's path is [0, its
        // position]; only the first ring's paths lead from the root to the node.
        if (const auto parent = node->parent()) {
            const auto& siblings = parent->children();
            const auto position = std::find_if(siblings.cbegin(), siblings.cend(), [node](const auto& s) { return s.get() == node; });
            fuzz::check(position != siblings.cend()
                            && node->indexPath() == platform::ui::IndexPath{0, qsizetype(position - siblings.cbegin())},
                        "a node's path is its position under its parent", node->indexPath().debugDescription());
            if (parent.get() == tree.get())
                fuzz::check(GVKTreeNode::nodeAtIndexPath(node->indexPath(), tree.get()) == node,
                            "a node of the first ring is found under its path", node->indexPath().debugDescription());
        }
        const auto& next = static_cast<const MZRNextTreeNode&>(*node);
        for (std::size_t i = 0; i <= node->children().size(); ++i)
            fuzz::check(next.childAt(i) == (i < node->children().size() ? node->children()[i] : nullptr),
                        "a child is found by its position, and none past the last");
        const auto& article = next.article();
        if (!article)
            continue;
        fuzz::check(!MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(article->werkId())).isEmpty(),
                    "a node's work is filed under its work id");
        const auto shopArticle = article->shopArticle();
        fuzz::check(shopArticle != nullptr && shopArticle->titel() == article->title(), "a work becomes a shop article with its title");
        (void)shopArticle->hash();
        (void)article->readingSamplesAvailable();
    }
}

void useLinks(const QJsonArray& records)
{
    for (const auto& link : MZRWZWLink::mzr_arrayOfObjectsWithJSONArray(records)) {
        for (const QVariant& work : {link->werkId1(), link->werkId2()})
            fuzz::check(!work.isValid() || mzr_number::isNumber(work), "a linked work is a number or unknown");
        for (const QVariant& bookseller : link->booksellerIds())
            fuzz::check(mzr_number::isNumber(bookseller), "a link's booksellers are numbers");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonValue answer = MZRJSONReader::valueWithData(fuzz::bytes(data, size));
    if (const auto tree = MZRNextTreeNode::treeWithJSONDictionary(answer))
        useTree(tree);
    if (answer.isObject())
        useLinks(answer.toObject().value(QLatin1String("wzWEmpfehlungen")).toArray());
    return 0;
}
