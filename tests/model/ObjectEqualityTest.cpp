/*
 * Checks that objects wrapped in a QVariant are compared by what they stand for. The helpers build
 * fresh objects on each call, so the two sides of a model row are separate objects even when they
 * must be equal. Each row goes through mzr_objectsEqual in both directions, and mzr_indexOfObject
 * is then checked for its first match and for a list without a match.
 */
#include "MZRArticleListItem.h"
#include "MZRFavorite.h"
#include "MZRObjectEquality.h"
#include "MZRShopArticle.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MZRShopArticle> articleWithId(const QVariant& id)
{
    return MZRShopArticle::createWithArticleId(id, QString(), QString(), QString());
}

QVariant item(const QVariant& id)
{
    return QVariant::fromValue(MZRArticleListItem::initWithArticle(articleWithId(id)));
}

QVariant favorite(quint64 type, const QString& parameter)
{
    return QVariant::fromValue(MZRFavorite::favoriteWithType(type, QStringLiteral("Titel"), 1, parameter));
}

} // namespace

// Objects loaded again are new objects: they equal the old ones by what the model says
// identifies them, never by where they live.
TEST(ObjectEquality, ModelObjectsCompareByTheirOwnIdentityOthersAsValues)
{
    const auto shared = articleWithId(7);
    // A typed null pointer, not an empty QVariant: the comparison gets a value of the article type
    // with no article behind it.
    const QVariant noArticle = QVariant::fromValue(std::shared_ptr<MZRShopArticle>());
    struct Case {
        const char* name;
        QVariant a, b;
        bool equal;
    };
    // The first row passes 7 and 7.0, so ids must match as numbers although their QVariant types
    // differ. The row with an article and its list item uses 7 on both sides, which shows that the
    // same number under another kind of object is not equality.
    const Case cases[] = {
        {"two objects of one article", QVariant::fromValue(articleWithId(7)), QVariant::fromValue(articleWithId(7.0)),
         true},
        {"two articles", QVariant::fromValue(articleWithId(7)), QVariant::fromValue(articleWithId(8)), false},
        {"an article and its read-only pointer", QVariant::fromValue(shared),
         QVariant::fromValue(std::shared_ptr<const MZRShopArticle>(articleWithId(7))), true},
        {"an article and no article", QVariant::fromValue(shared), noArticle, false},
        {"list items of one article", item(7), item(7), true},
        {"list items of two articles", item(7), item(8), false},
        {"an article and its list item", QVariant::fromValue(shared), item(7), false},
        {"favourites of one parameter and type", favorite(1, "101"), favorite(1, "101"), true},
        {"favourites of two types", favorite(1, "101"), favorite(0, "101"), false},
        {"equal texts", QStringLiteral("b"), QStringLiteral("b"), true},
        {"two texts", QStringLiteral("b"), QStringLiteral("c"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mzr_objectsEqual(c.a, c.b), c.equal);
        // The swapped call catches a comparison that looks only at the type of its first operand.
        EXPECT_EQ(mzr_objectsEqual(c.b, c.a), c.equal);
    }
    EXPECT_EQ(mzr_indexOfObject({item(1), item(7), item(7)}, item(7)), 1) << "the first equal element";
    EXPECT_EQ(mzr_indexOfObject({item(1)}, item(7)), -1);
}
