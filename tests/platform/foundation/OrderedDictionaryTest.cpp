/*
 * Checks that a dictionary keeps its keys in insertion order while values are replaced, moved,
 * removed and copied. Most checks compare the full key list, since a lookup by key would not
 * notice a wrong place.
 */
#include "foundation/MutableOrderedDictionary.h"

#include <QString>

#include <gtest/gtest.h>

using platform::MutableOrderedDictionary;
using platform::OrderedDictionary;

namespace {

using Dict = MutableOrderedDictionary<QString, int>;

QStringList keysOf(const OrderedDictionary<QString, int>& dict) { return dict.allKeys(); }

} // namespace

TEST(OrderedDictionary, KeysKeepTheOrderOfTheirFirstInsertion)
{
    Dict dict{{"c", 1}, {"a", 2}, {"b", 3}};
    dict.setObject(20, "a"); // replacing keeps the place
    dict.setObject(4, "d");  // a new key goes last
    EXPECT_EQ(keysOf(dict), QStringList({"c", "a", "b", "d"}));
    EXPECT_EQ(dict.allValues(), QList<int>({1, 20, 3, 4}));
    EXPECT_EQ(dict.objectForKey("a"), 20);
    // A missing key gives an empty optional, which stays distinct from a stored 0.
    EXPECT_EQ(dict.objectForKey("zz"), std::nullopt);
    EXPECT_EQ(dict.keyAtIndex(3), "d");
    EXPECT_EQ(dict.objectAtIndex(1), 20);
}

TEST(OrderedDictionary, RemovalAndReinsertionAndMoves)
{
    Dict dict{{"a", 1}, {"b", 2}, {"c", 3}};
    dict.removeObjectForKey("a");
    dict.removeObjectForKey("missing");
    dict.setObject(1, "a"); // back in, now at the end
    EXPECT_EQ(keysOf(dict), QStringList({"b", "c", "a"}));

    dict.insertObject(9, "a", 0); // a present key moves
    dict.insertObject(7, "x", 99); // past the end appends
    // The list was b, c, a: putting a at index 0 makes it a, b, c without a second entry, and
    // index 99 is cut back to the end for x.
    EXPECT_EQ(keysOf(dict), QStringList({"a", "b", "c", "x"}));
    EXPECT_EQ(dict.objectForKey("a"), 9);
    EXPECT_EQ(dict.count(), 4);
}

TEST(OrderedDictionary, CopiesKeepTheOrderAndStandAlone)
{
    Dict dict{{"z", 1}, {"y", 2}};
    // Copied before dict is emptied below, so it shows that the removal does not reach earlier
    // copies.
    const OrderedDictionary<QString, int> frozen = dict;
    Dict copy(frozen);
    copy.setObject(3, "a");
    dict.removeAllObjects();
    EXPECT_EQ(keysOf(frozen), QStringList({"z", "y"}));
    EXPECT_EQ(keysOf(copy), QStringList({"z", "y", "a"}));
    EXPECT_TRUE(dict.isEmpty());

    // Same pairs in another order are another dictionary.
    EXPECT_FALSE((Dict{{"a", 1}, {"b", 2}} == Dict{{"b", 2}, {"a", 1}}));

    QStringList visited;
    copy.enumerateKeysAndObjects([&](const QString& key, const int&, bool& stop) {
        visited.append(key);
        // Set at the second of three keys, so a is not visited.
        stop = key == "y";
    });
    EXPECT_EQ(visited, QStringList({"z", "y"}));
}
