/*
 * Checks how an answer with an article list and nested children becomes a tree of nodes, and how a
 * graph article yields its samples and a shop article. Answers go through the JSON reader first;
 * the tree builder then matches the numbers under "parent" and "children" with the "werkId" of the
 * records in the outermost "articleList". Most tree tests compare titles, where "(none)" stands
 * for a node whose work was not found. The last tests set limits on nesting, children and levels.
 */
#include "ModelTestSupport.h"

#include "MZRJSONReader.h"
#include "MZRNextArticle.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"

#include <gtest/gtest.h>

using platform::ui::IndexPath;

namespace {

QJsonValue answerOf(const char* json)
{
    QJsonParseError error;
    const QJsonValue value = MZRJSONReader::valueWithData(QByteArray(json), &error);
    // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return value;
}

QString titleOf(const std::shared_ptr<MZRNextTreeNode>& node)
{
    // A null node and a node without an article read the same here, so a test that cares about the
    // difference has to check the node first.
    return node && node->article() ? node->article()->title() : QStringLiteral("(none)");
}

QStringList childTitles(const std::shared_ptr<MZRNextTreeNode>& node)
{
    QStringList titles;
    for (std::size_t i = 0; i < node->children().size(); ++i)
        titles.append(titleOf(node->childAt(i)));
    return titles;
}

} // namespace

TEST(NextTree, ChildrenAreNumbersAndObjectsInOrderAndNothingElse)
{
    // Six entries give three nodes: 2, the object and 99. The text "3", null and true are dropped
    // without leaving a gap.
    const auto tree = MZRNextTreeNode::treeWithJSONDictionary(answerOf(R"({
        "articleList": [{"werkId": 1, "titel": "Eins"}, {"werkId": 2, "titel": "Zwei"},
                        {"werkId": 3, "titel": "Drei"}, {"werkId": 4, "titel": "Vier"}],
        "parent": 1,
        "children": [2, "3", {"parent": 3, "children": [4, null, [2], 2.0]}, null, 99, true]
    })"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(titleOf(tree), "Eins");
    EXPECT_EQ(childTitles(tree), (QStringList{"Zwei", "Drei", "(none)"}))
        << "a text, null and a boolean make no node; an unknown work id a node without article";
    // Counted among the nodes made: the object stands at index 2 in the answer but is child 1, as
    // "3" made no node.
    const auto nested = tree->childAt(1);
    EXPECT_EQ(childTitles(nested), (QStringList{"Vier", "Zwei"})) << "2.0 is work 2";
    EXPECT_EQ(nested->parent(), tree);
    // The last number is the position among the siblings.
    EXPECT_EQ(nested->indexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(nested->childAt(1)->indexPath(), (IndexPath{0, 1})) << "built before its parent was attached";
    EXPECT_EQ(tree->childAt(2)->indexPath(), (IndexPath{0, 2}));
}

TEST(NextTree, ArticlesAreFoundByWorkIdInTheOutermostListOnly)
{
    // Work 7 is listed twice, as 7 and 7.0, which are the same number, so the later record
    // replaces the earlier. The record without a "werkId" and the plain text are passed over. Work
    // 9 is listed only in the nested object and so is not found, while 8 is found from inside it.
    const auto tree = MZRNextTreeNode::treeWithJSONDictionary(answerOf(R"({
        "articleList": [{"werkId": 7, "titel": "Früher"}, {"titel": "Ohne Werk", "fuehrendeArtikelId": 70},
                        {"werkId": 8, "titel": "Acht"}, {"werkId": 7.0, "titel": "Später"}, "kein Objekt"],
        "parent": 7,
        "children": [{"parent": 8, "articleList": [{"werkId": 9, "titel": "Innen"}], "children": [9, 8]}]
    })"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(titleOf(tree), "Später") << "the later of two records of one work";
    EXPECT_EQ(childTitles(tree->childAt(0)), (QStringList{"(none)", "Acht"})) << "a nested list counts for nothing";
}

TEST(NextTree, AnswersWithPartsMissing)
{
    // An object always gives a tree, even an empty one; what is missing only costs the article or
    // the children. Numbers written as text match nothing, neither as "werkId" nor as "parent",
    // and "children" must be an array.
    const struct {
        const char* json;
        bool tree;
        const char* rootTitle;
        int children;
    } cases[] = {
        {R"({"parent": 1, "children": [2, 3]})", true, "(none)", 2},
        {R"({"articleList": [{"werkId": 1, "titel": "Eins"}], "children": [1]})", true, "(none)", 1},
        {R"({"articleList": [{"titel": "Ohne Werk"}, {"werkId": "1", "titel": "Text"}], "children": [1]})", true, "(none)", 1},
        {R"({"articleList": [{"werkId": 1, "titel": "Eins"}], "parent": 1})", true, "Eins", 0},
        {R"({"articleList": [{"werkId": 1, "titel": "Eins"}], "parent": "1", "children": {"1": 1}})", true, "(none)", 0},
        {R"({})", true, "(none)", 0},
        {R"([{"parent": 1}])", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto tree = MZRNextTreeNode::treeWithJSONDictionary(answerOf(c.json));
        ASSERT_EQ(bool(tree), c.tree) << c.json;
        // The row that expects no tree has nothing further to compare.
        if (!tree)
            continue;
        EXPECT_EQ(titleOf(tree), c.rootTitle) << c.json;
        EXPECT_EQ(int(tree->children().size()), c.children) << c.json;
    }
    // The text "{}" is a JSON string and is not parsed a second time.
    for (const QJsonValue& notAnObject : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                          QJsonValue(QStringLiteral("{}")), QJsonValue(500)})
        EXPECT_FALSE(MZRNextTreeNode::treeWithJSONDictionary(notAnObject));
}

TEST(NextArticle, ReadingSamplesAreThoseOfTypeOne)
{
    const struct {
        const char* samples;
        bool reading;
    } cases[] = {
        {R"([{"typ": "trailer", "url": "t"}, {"typ": "epub", "url": "e"}, {"typ": "pdf", "url": "p"}])", true},
        {R"([{"sampleType": 1, "sampleURL": "e"}])", true},
        {R"([{"typ": "epub"}, {"typ": "pdf", "url": ""}])", false}, // nothing a reader could open
        {R"([{"typ": "trailer", "url": "t"}, {"typ": "mp3", "url": "m"}])", false},
        {R"([{"typ": "unbekannt", "url": "u"}])", false},
        {R"([])", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        // Each record claims "hasReadingSamples", so the rows that expect false show that the
        // samples decide and not this flag.
        QJsonObject record{{"werkId", 1}, {"hasReadingSamples", true}};
        // The null row leaves "proben" out altogether, unlike the row with an empty array.
        if (c.samples)
            record.insert("proben", answerOf(c.samples));
        const auto article = MZRNextArticle::mzr_objectWithJSONDictionary(record);
        EXPECT_EQ(article->hasReadingSamples(), c.reading) << (c.samples ? c.samples : "no samples");
        EXPECT_EQ(article->readingSamplesAvailable(), c.reading);
    }
}

TEST(NextArticle, TheShopArticleCarriesWhatTheGraphKnows)
{
    modeltest::ModelEnvironment environment("DE");
    const auto article = MZRNextArticle::mzr_objectWithJSONDictionary(answerOf(R"({
        "werkId": 612, "fuehrendeArtikelId": 2101, "artikelIds": [2101, 2102], "titel": "Sterne über dem Fjord",
        "durchschnittsbewertung": 45, "gewichtung": 0.75,
        "coverbild": {"urlPrefix": "http://127.0.0.1:8642/images/covers/", "imageprefixid": "9783000002101",
                      "ordering": 1, "encodedTitel": "Sterne-ueber-dem-Fjord", "platzhalter": false,
                      "breite": 320, "hoehe": 500},
        "proben": [{"typ": "epub", "url": "e"}, {"typ": "epub", "url": "e"}, {"typ": "mp3", "url": "m"}]
    })").toObject());
    EXPECT_EQ(article->articleIds(), (QVariantList{qint64(2101), qint64(2102)}));
    EXPECT_EQ(article->rating().toInt(), 45);
    EXPECT_DOUBLE_EQ(article->weighting().toDouble(), 0.75);
    EXPECT_EQ(article->articleSamples().size(), 2u) << "each sample once";

    const auto shop = article->shopArticle();
    EXPECT_EQ(shop->artikelId().toLongLong(), 2101);
    EXPECT_EQ(shop->werkId().toLongLong(), 612);
    EXPECT_EQ(shop->titel(), "Sterne über dem Fjord");
    // Only the start is compared: the prefix, the image id and the ordering, where 1 is written as
    // "01". What follows is left open.
    EXPECT_TRUE(shop->coverbild().startsWith("http://127.0.0.1:8642/images/covers/9783000002101-01-"))
        << shop->coverbild().toStdString();
    EXPECT_EQ(shop->coverbildSize(), QSizeF(320, 500));
    EXPECT_EQ(shop->articleSamples().size(), 2u);
    EXPECT_TRUE(shop->ean().isEmpty());
    EXPECT_NE(article->shopArticle(), shop) << "a new one every time";

    // Without a leading article the shop article is still made, but its id stays invalid instead
    // of becoming 0, and without a cover its size is zero.
    const auto withoutLead = MZRNextArticle::mzr_objectWithJSONDictionary({{"werkId", 1}, {"titel", "Ohne"}});
    EXPECT_FALSE(withoutLead->shopArticle()->artikelId().isValid());
    EXPECT_EQ(withoutLead->shopArticle()->coverbildSize(), QSizeF(0, 0));
}

// The tree recurses per level of the answer; the reader's nesting limit keeps that bounded.
TEST(NextTree, DeepAnswersGiveATreeOrNoDocument)
{
    // Builds a chain in which each level is the only child of the one above. For depth 2 the outer
    // children hold {"parent": 1, "children": [1]}. Each level costs an object and an array, so
    // depth 500 nests 1000 deep and depth 1000 nests 2000, on either side of the reader's limit.
    const auto nested = [](int depth) {
        QByteArray text = R"({"articleList": [{"werkId": 1, "titel": "Tief"}], "parent": 1, "children": [)";
        for (int level = 1; level < depth; ++level)
            text += R"({"parent": 1, "children": [)";
        text += "1";
        // The outermost object is closed here too, so there is one more closing pair than the loop
        // above opened.
        for (int level = 0; level < depth; ++level)
            text += "]}";
        return text;
    };
    QJsonParseError error;
    const auto tree = MZRNextTreeNode::treeWithJSONDictionary(MZRJSONReader::valueWithData(nested(500), &error));
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_TRUE(tree);
    int depth = 0;
    // Counts the steps from the root to the final plain 1, which is itself a node without
    // children.
    for (auto node = tree; !node->children().empty(); node = node->childAt(0))
        ++depth;
    EXPECT_EQ(depth, 500);

    const QJsonValue tooDeep = MZRJSONReader::valueWithData(nested(1000), &error);
    EXPECT_EQ(error.error, QJsonParseError::DeepNesting);
    // The reader gives no object for such a text, so the tree builder has nothing to recurse into.
    EXPECT_FALSE(MZRNextTreeNode::treeWithJSONDictionary(tooDeep));
}

// Bounds count the nodes made (a text is no child) and stop the reading there; a node at
// the deepest level read has no children. Only the articles of works read are made.
TEST(NextTree, BoundsStopTheReadingOfChildrenAndLevels)
{
    const QJsonValue answer = answerOf(R"({
        "articleList": [{"werkId": 1, "titel": "Eins"}, {"werkId": 2, "titel": "Zwei"},
                        {"werkId": 3, "titel": "Drei"}, {"werkId": 4, "titel": "Vier"},
                        {"werkId": 5, "titel": "Fünf"}],
        "parent": 1,
        "children": [2, "x", {"parent": 3, "children": [4, 5, 2]}, 5]
    })");
    // With 2 children allowed, the ring takes 2, passes over "x", takes the object and stops
    // before 5; the same bound cuts the nested list to 4 and 5. With depth 1 the ring is complete,
    // but the object's own children are not read.
    const struct {
        std::size_t children;
        std::size_t depth;
        QStringList ring;
        QStringList nested;
    } cases[] = {
        {2, 9, {"Zwei", "Drei"}, {"Vier", "Fünf"}},
        {3, 1, {"Zwei", "Drei", "Fünf"}, {}},
        {1, 9, {"Zwei"}, {}},
        {0, 9, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        const auto tree = MZRNextTreeNode::treeWithJSONDictionary(answer, {c.children, c.depth});
        ASSERT_TRUE(tree);
        EXPECT_EQ(titleOf(tree), "Eins");
        EXPECT_EQ(childTitles(tree), c.ring);
        // The node with children of its own is child 1, so it exists only when the ring has at
        // least two; the rows bounded to 1 and 0 skip this check.
        if (tree->children().size() > 1) {
            EXPECT_EQ(childTitles(tree->childAt(1)), c.nested);
        }
    }
}
