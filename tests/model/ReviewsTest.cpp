/*
 * Maps reviews and reviewers from JSON and checks their values, the one-line preview, the line
 * that names the reviewer, and the split of an article's reviews into booksellers and customers.
 * The reviewer line depends on state: a reviewer counts as anonymous only once its name has been
 * read, and from then on the line loses its prefix. Tests that look at this state therefore map
 * their own objects and keep to a fixed order of calls. Texts come from a table given to the test
 * environment, so the expected strings do not depend on a real translation.
 */
#include "ModelTestSupport.h"

#include "MZRArticleReview.h"
#include "MZRDisplayDateFormat.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

#include <gtest/gtest.h>

namespace {

// Maps the fixture again on every call. A test that wants to see state carried over must keep one
// result; one that wants an untouched reviewer calls this again.
std::vector<std::shared_ptr<MZRArticleReview>> fixtureReviews()
{
    return MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(
        modeltest::fixtureObject("reviews-article.json").value("bewertungen").toArray());
}

const QHash<QString, QString> kTexts{{"article_detail_bookseller_default", "Ihre Buchhandlung"},
                                     {"article_detail_customer_default", "Kundin oder Kunde"},
                                     {"generic_by", "von"},
                                     {"generic_date_on", "am"}};

} // namespace

TEST(ReviewMapping, ReviewsOfAnArticle)
{
    const auto reviews = fixtureReviews();
    ASSERT_EQ(reviews.size(), 3u);
    const auto& first = *reviews[0];
    EXPECT_EQ(first.title(), "Wunderbar leicht");
    // Ratings arrive in tenths and are rounded to whole numbers: 45 becomes 4.5 and then 5, while
    // 4 becomes 0.4 and then 0.
    EXPECT_EQ(first.rating().toInt(), 5) << "45 tenths";
    EXPECT_EQ(first.date(), QDateTime::fromMSecsSinceEpoch(1714521600000, Qt::UTC));
    EXPECT_EQ(first.numberOfTotalReviewRatings().toInt(), 12);
    EXPECT_EQ(first.numberOfPositiveReviewRatings().toInt(), 10);
    EXPECT_EQ(first.articleId().toInt(), 1001);
    EXPECT_EQ(first.reviewSource(), "FILIALE");
    ASSERT_TRUE(first.reviewer());
    EXPECT_EQ(first.reviewer()->reviewerId().toInt(), 77);
    EXPECT_EQ(reviews[1]->rating().toInt(), 3);
    EXPECT_EQ(reviews[2]->rating().toInt(), 0) << "4 tenths";
    // The start of the epoch is a real date here and must not be taken for a missing one.
    EXPECT_EQ(reviews[2]->date(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(reviews[2]->reviewer());
    // A record without a rating leaves an invalid value, which differs from the valid 0 of the
    // third review.
    EXPECT_FALSE(MZRArticleReview::mzr_objectWithJSONDictionary({{"titel", "x"}})->rating().isValid());
}

TEST(ReviewMapping, PreviewIsOneLineOfWords)
{
    EXPECT_EQ(fixtureReviews()[0]->previewText(),
              QStringLiteral("Ein Buch f\u00fcr lange Sommerabende. Klare Empfehlung!"));
    MZRArticleReview review;
    // Runs of white space shrink to one space and the ends are trimmed. The input mixes line
    // feeds, a carriage return and an em space, so splitting at plain spaces alone would not do.
    review.setText(QStringLiteral("\n\n  eins \u2003 zwei\r\n"));
    EXPECT_EQ(review.previewText(), "eins zwei");
}

TEST(ReviewMapping, AnonymousBooksellerLinesLoseTheirPrefixAfterTheFirst)
{
    modeltest::ModelEnvironment environment({}, kTexts);
    const auto review = fixtureReviews()[0];
    const auto& reviewer = review->reviewer();
    // This check has to come before the line is built, because building it reads the name and so
    // turns the flag.
    EXPECT_FALSE(reviewer->isAnonymous()) << "not before the name is read";
    const QString date = mzr_dateString(review->date());

    const auto first = review->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->string(), "von Ihre Buchhandlung am " + date);
    EXPECT_TRUE(reviewer->isAnonymous());
    // "von " takes positions 0 to 3, so position 0 carries the secondary font class and position 4
    // is the first letter of the name, in the primary class.
    EXPECT_EQ(first->attributesAtIndex(0).value("FontClass"), "FDate");
    EXPECT_EQ(first->attributesAtIndex(4).value("FontClass"), "FName");

    // The same review is asked a second time. Its reviewer is now known as anonymous, and "von" is
    // gone although no value was set in between.
    EXPECT_EQ(review->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate")->string(),
              "Ihre Buchhandlung am " + date);
    // A review without a reviewer gives no line at all, not an empty one.
    EXPECT_FALSE(fixtureReviews()[2]->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate"));

    // Without its date the line ends with the name, not with a bare "am".
    for (const QJsonValue& date : {QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue("gestern")}) {
        QJsonObject record{{"titel", "x"}, {"bewerterProfil", QJsonObject{{"identNr", 7}, {"name", "Lesefuchs"}, {"buchHaendler", false}}}};
        // An undefined value stands for a record without the key, so the loop covers a key that is
        // absent, one that is null and one holding a text that is no date.
        if (!date.isUndefined())
            record.insert("angelegtAm", date);
        const auto undated = MZRArticleReview::mzr_objectWithJSONDictionary(record);
        ASSERT_TRUE(undated->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate"));
        EXPECT_EQ(undated->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate")->string(), "Lesefuchs");
    }
}

TEST(ReviewMapping, CustomerWithoutNameAndNamedCustomer)
{
    modeltest::ModelEnvironment environment({}, kTexts);
    auto customer = MZRReviewer::mzr_objectWithJSONDictionary({{"identNr", 5}, {"buchHaendler", false}});
    // The name must be read before the flag is asked: filling in the default text is what marks
    // the customer as anonymous.
    EXPECT_EQ(customer->name(), "Kundin oder Kunde");
    EXPECT_TRUE(customer->isAnonymous());
    const auto named = fixtureReviews()[1];
    // A reviewer with a name of its own gets no "von", even in the first line built.
    EXPECT_EQ(named->attributedReviewerInfoStringWithPrimaryFontClass("FName", "FDate")->string(),
              "Lesefuchs am " + mzr_dateString(named->date()));
    EXPECT_FALSE(named->reviewer()->isAnonymous());
}

TEST(ReviewerMapping, BooksellerProfile)
{
    const auto reviewer = MZRReviewer::mzr_objectWithJSONDictionary(modeltest::fixtureObject("reviewer.json"));
    EXPECT_EQ(reviewer->reviewerId().toInt(), 77);
    EXPECT_EQ(reviewer->customerId().toInt(), 556677);
    EXPECT_EQ(reviewer->name(), "Petra Sommerfeld");
    EXPECT_EQ(reviewer->profilImageUrl(), "petra-sommerfeld.jpg");
    EXPECT_EQ(reviewer->storeId().toInt(), 4711);
    EXPECT_EQ(reviewer->city(), QStringLiteral("M\u00fcnster"));
    EXPECT_EQ(reviewer->department(), "Belletristik");
    EXPECT_TRUE(reviewer->isBookseller().toBool());
    EXPECT_EQ(reviewer->favoriteArticleEANs(), (QVariantList{"9783000010010", "9783000020019", "9783000030018"}))
        << "the members \"1\", \"2\", \"10\" in their order, not sorted by name";
}

TEST(ArticleReviews, SplitByTheReviewersBooksellerFlag)
{
    MZRShopArticle article;
    auto reviews = fixtureReviews();
    // A fourth review whose reviewer has a name but no bookseller flag. Together with the
    // fixture's third review, which has no reviewer, it covers both ways of belonging to neither
    // list.
    reviews.push_back(
        MZRArticleReview::mzr_objectWithJSONDictionary({{"bewerterProfil", QJsonObject{{"name", "ohne Angabe"}}}}));
    article.setReviews(reviews);
    const auto booksellers = article.booksellerReviews();
    const auto customers = article.customerReviews();
    ASSERT_EQ(booksellers.size(), 1u);
    // Pointers are compared, so the split must hand out the article's own review objects and not
    // copies of them.
    EXPECT_EQ(booksellers[0], reviews[0]);
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0], reviews[1]) << "reviews without reviewer or without the flag are in neither list";
}
