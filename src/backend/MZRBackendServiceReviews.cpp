// Reviews, reviewers and booksellers for the inspiration and bookseller screens.
#include "MZRBackendService.h"

#include "MZRArticleReview.h"
#include "MZRModelEnvironment.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRUsageEventReporter.h"
#include "MZRWebService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Turns an answer into a reviewer, or null when the answer is no JSON object. The callers take
// that null as the sign of failure and hand on the request's own error beside it.
std::shared_ptr<MZRReviewer> reviewerOfResponse(const QJsonValue& object)
{
    return object.isObject() ? MZRReviewer::mzr_objectWithJSONDictionary(object.toObject()) : nullptr;
}

} // namespace

// Works in two steps: the page of reviews comes first, then loadArticlesForReviews fetches the
// articles of those written by booksellers. The completion gets articles, not reviews; each review
// is reached through its article.
void MZRBackendService::booksellerReviewsWithURL(const QString& url, qint64 page, ArticlesPageCompletion completion)
{
    MZRWebService::booksellerReviewsWithURL(url, page, [completion](const QJsonValue& object, const platform::Error& error) {
        if (!object.isObject()) {
            if (completion)
                completion({}, nullptr, error);
            return;
        }
        // From here on the answer counts as good: the request's error is passed on only when no
        // object came.
        const QJsonObject answer = object.toObject();
        auto paging = MZRPagingInfo::pagingInfoWithReviewsPagingDictionary(answer.value(QLatin1String("paging")).toObject());
        Reviews booksellerReviews;
        for (const auto& review : MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(answer.value(QLatin1String("bewertungen")).toArray())) {
            // A review without a reviewer cannot be told to be a bookseller's, so it is left out
            // like those of other customers.
            if (review->reviewer() && review->reviewer()->isBookseller().toBool())
                booksellerReviews.push_back(review);
        }
        // A page may hold only reviews of other customers. That is a success with no articles, and
        // the paging still goes out so that the caller can tell where it stands in the list.
        if (booksellerReviews.empty()) {
            if (completion)
                completion({}, paging, {});
            return;
        }
        loadArticlesForReviews(booksellerReviews, [completion, paging](const Articles& articles, const platform::Error& error) {
            if (completion)
                completion(articles, paging, error);
        });
    });
}

// One answer carries both the reviewer and the reviews: the object itself is mapped to the
// reviewer, and its reviews are read from an inner "bewertungen" list within the outer
// "bewertungen" object. The articles of those reviews are loaded afterwards.
void MZRBackendService::reviewerAndReviewsWithReviewerId(const QString& reviewerId, ReviewerArticlesCompletion completion)
{
    MZRWebService::reviewerAndReviewsWithReviewerId(reviewerId, 0, 6, [completion](const QJsonValue& object, const platform::Error& error) {
        auto reviewer = reviewerOfResponse(object);
        if (!reviewer) {
            if (completion)
                completion(nullptr, {}, error);
            return;
        }
        const Reviews reviews = MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(
            object[QLatin1String("bewertungen")][QLatin1String("bewertungen")].toArray());
        // The reviews all share the one reviewer object built above, so a change to it shows in
        // each of them.
        for (const auto& review : reviews)
            review->setReviewer(reviewer);
        if (reviews.empty()) {
            if (completion)
                completion(reviewer, {}, {});
            return;
        }
        // If loading the articles fails, the reviewer is still delivered, together with the error.
        loadArticlesForReviews(reviews, [completion, reviewer](const Articles& articles, const platform::Error& error) {
            if (completion)
                completion(reviewer, articles, error);
        });
    });
}

// Sends the request of reviewerAndReviewsWithReviewerId with 0 in place of 6 and takes only the
// reviewer from the answer. The article list handed to the completion is always empty, and no
// article request follows.
void MZRBackendService::reviewerWithId(const QString& reviewerId, ReviewerArticlesCompletion completion)
{
    MZRWebService::reviewerAndReviewsWithReviewerId(reviewerId, 0, 0, [completion](const QJsonValue& object, const platform::Error& error) {
        if (completion)
            completion(reviewerOfResponse(object), {}, error);
    });
}

void MZRBackendService::reviewerWithUserId(const QString& userId, ReviewerArticlesCompletion completion)
{
    MZRWebService::reviewerProfileWithUserId(userId, [completion](const QJsonValue& object, const platform::Error& error) {
        if (completion)
            completion(reviewerOfResponse(object), {}, error);
    });
}

void MZRBackendService::reviewsOfReviewer(
    const std::shared_ptr<MZRReviewer>& reviewer, qint64 page,
    std::function<void(const Reviews&, const std::shared_ptr<MZRPagingInfo>&, const platform::Error&)> completion)
{
    MZRWebService::reviewsOfReviewer(reviewer, page, std::move(completion));
}

void MZRBackendService::topBooksellersWithCompletion(
    std::function<void(const std::vector<std::shared_ptr<MZRReviewer>>&, const platform::Error&)> completion)
{
    MZRWebService::topBooksellersWithCompletion(std::move(completion));
}

void MZRBackendService::sendReview(const std::shared_ptr<MZRArticleReview>& review,
                                   std::function<void(bool, const platform::Error&)> completion)
{
    // Debug builds stop at the assertion. Release builds go on and report false with an empty
    // error, so a caller must look at the flag and not at the error alone.
    if (!review) {
        Q_ASSERT_X(false, "sendReview", "Invalid parameter not satisfying: review");
        if (completion)
            completion(false, {});
        return;
    }
    MZRWebService::sendReviewForArticleId(review->articleId(), review->title(), review->text(),
                                          mzr_number::integerValue(review->rating()), std::move(completion));
}

// Fetches the articles the reviews speak of and ties both together through addReviews before the
// completion runs. Reviews without a valid article id add nothing to the request; if none has one,
// the completion gets an empty list at once and no request is sent.
void MZRBackendService::loadArticlesForReviews(const Reviews& reviews, ArticlesCompletion completion)
{
    QStringList articleIds;
    for (const auto& review : reviews) {
        if (review->articleId().isValid())
            articleIds << QString::number(mzr_number::integerValue(review->articleId()));
    }
    // An article reviewed twice is asked for once.
    articleIds.removeDuplicates();
    if (articleIds.isEmpty()) {
        if (completion)
            completion({}, {});
        return;
    }
    MZRModelEnvironment::listMetaDataOfArticlesWithIds(articleIds, [reviews, completion](const Articles& articles, const platform::Error& error) {
        // Articles that came are linked even when an error came with them. Without any, addReviews
        // is not run and the reviews keep the article they had.
        if (!articles.empty())
            addReviews(reviews, articles);
        if (completion)
            completion(articles, error);
    });
}

// Links in both directions: the article gets its review, the review its article. Ids are compared
// as integers, the same form loadArticlesForReviews asks with, so a number and its text form
// should not miss each other.
void MZRBackendService::addReviews(const Reviews& reviews, const Articles& articles)
{
    QHash<qint64, std::shared_ptr<MZRShopArticle>> articlesById;
    for (const auto& article : articles)
        articlesById.insert(mzr_number::integerValue(article->artikelId()), article);
    for (const auto& review : reviews) {
        const auto article = review->articleId().isValid()
            ? articlesById.value(mzr_number::integerValue(review->articleId()))
            : nullptr;
        if (article) {
            // The list is replaced, not extended. With two reviews of article 7, both point to
            // that article, but the article holds only the later one.
            article->setReviews({review});
            article->setListedReview(review);
        }
        // Also runs when no article was found: the review's article is then set to null, so an
        // older link does not linger.
        review->setArticle(article);
    }
}

// Gives the model layer its way to load a reviewer through this facade. It has to run before the
// model asks for one.
void MZRBackendService::installModelProviders()
{
    MZRModelEnvironment::setReviewerProvider([](const QString& reviewerId, MZRModelEnvironment::ReviewerCompletion completion) {
        reviewerAndReviewsWithReviewerId(reviewerId, std::move(completion));
    });
    MZRUsageEventReporter::installModelUsageEventLogger();
}
