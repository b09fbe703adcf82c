/*
 * Maps JSON answers to links and articles and checks what comes through. Each list is taken out of
 * its answer by key and handed to the array mapper of the model class, and the results are
 * compared by position, so the order of the records counts as well as their values.
 */
#include "ModelTestSupport.h"

#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

#include <gtest/gtest.h>

TEST(WZWLinkMapping, LinksOfARecommendationAnswer)
{
    const QJsonObject answer = modeltest::fixtureObject("recommendations.json");
    const auto links = MZRWZWLink::mzr_arrayOfObjectsWithJSONArray(answer.value("wzWEmpfehlungen").toArray());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->werkId1().toInt(), 500);
    EXPECT_EQ(links[0]->werkId2().toInt(), 610);
    EXPECT_EQ(links[0]->booksellerIds(), (QVariantList{qint64(77), qint64(78)}));
    EXPECT_TRUE(links[1]->booksellerIds().isEmpty()) << "a record without \"bhIds\"";

    const auto group = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(
        answer.value("gruppen").toObject().value("empfehlungen").toObject().value("artikelliste").toArray());
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0]->werkId().toInt(), 610);
}

TEST(WZWLinkMapping, OnlyNumbersAreBooksellerIds)
{
    // The text in the middle is dropped on its own: 7, "x", 9 gives 7 and 9, so one bad entry does
    // not cost the whole list.
    const auto link
        = MZRWZWLink::mzr_objectWithJSONDictionary({{"werkId1", 1}, {"werkId2", 2}, {"bhIds", QJsonArray{7, "x", 9}}});
    EXPECT_EQ(link->booksellerIds(), (QVariantList{qint64(7), qint64(9)}));
}

TEST(ArticleListAnswer, APageOfACategory)
{
    // The "DE" environment stands while the records are mapped; the comma and the euro sign
    // expected of the price below are that tenant's form.
    modeltest::ModelEnvironment environment("DE");
    const QJsonObject answer = modeltest::fixtureObject("navigation-articles.json");
    const auto articles = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(answer.value("artikelliste").toArray());
    ASSERT_EQ(articles.size(), 4u);
    QList<qint64> ids;
    for (const auto& a : articles)
        ids.append(a->artikelId().toLongLong());
    EXPECT_EQ(ids, (QList<qint64>{1001, 1002, 2001, 4001}));
    EXPECT_EQ(articles[0]->otherLinkedArticles().size(), 2u);
    EXPECT_EQ(articles[0]->verkaufspreis(), QStringLiteral("22,00\u2006\u20ac"));
    EXPECT_EQ(articles[2]->autorInterpret(), QStringList{"Elias Brandt"});
    // Read from the answer itself and not from the mapped list: 97 here against the 4 articles of
    // the page.
    EXPECT_EQ(answer.value("gesamtanzahlArtikel").toInt(), 97);
}
