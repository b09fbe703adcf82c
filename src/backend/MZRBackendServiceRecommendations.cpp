// Recommendations, the linked-works tree, PayBack, the loyalty card and the community
// search: the facade part.
#include "MZRBackendService.h"

#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRStringAddition.h"

#include "foundation/Log.h"
#include "foundation/VariantNumber.h"
#include "net/URLError.h"

#include <QJsonArray>
#include <QJsonObject>

using platform::Error;

namespace {

// The records of a community answer. Each keeps its "coverbild" text exactly as sent: it
// is already a full image URL, which the article mapping would otherwise build anew.
// Records without an article id name nothing the app could open and are left out.
MZRShopArticleList communityArticles(const QJsonArray& records)
{
    MZRShopArticleList articles;
    for (const QJsonValue& value : records) {
        QJsonObject record = value.toObject();
        if (!record.value(QLatin1String("artikelId")).isDouble())
            continue;
        const QJsonValue cover = record.take(QLatin1String("coverbild"));
        auto article = MZRShopArticle::mzr_objectWithJSONDictionary(record);
        if (cover.isString())
            article->setCoverbild(cover.toString());
        articles.push_back(std::move(article));
    }
    return articles;
}

} // namespace

void MZRBackendService::recommendedArticlesForArticles(const MZRShopArticleList& articles, int page, int pageSize,
                                                       MZRRecommendationsCompletion completion)
{
    MZRWebService::recosForArticles(articles, page, pageSize, std::move(completion));
}

void MZRBackendService::morvinNextLinkedArticlesForArticle(
    const std::shared_ptr<MZRShopArticle>& article, int page, int pageSize,
    std::function<void(const std::shared_ptr<MZRNextTreeNode>&, const Error&)> completion)
{
    // A graph node without a work asks for nothing: its load simply ends empty.
    if (!article) {
        if (completion)
            completion(nullptr, {});
        return;
    }
    const QVariant workId = article->werkId();
    const QString asked = workId.isValid() && !workId.isNull() ? MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(workId)) : QString();
    MZRNextTreeNode::Bounds bounds;
    if (pageSize > 0)
        bounds.children = std::size_t(pageSize);
    MZRWebService::morvinNextLinkedArticlesForArticle(article, page, pageSize, [completion, asked, bounds](const QJsonValue& json, const Error& error) {
        if (!completion)
            return;
        // The tree of another work is no answer: its works would be shown as this one's.
        const QString answered = json.isObject() ? MZRNextTreeNode::workIdKey(json.toObject().value(QLatin1String("parent"))) : QString();
        if (!error && json.isObject() && !asked.isEmpty() && answered != asked) {
            const QString fault = QStringLiteral("the linked works of work %1 came as those of work %2")
                                      .arg(asked, answered.isEmpty() ? QStringLiteral("<none>") : answered);
            MZR_LOG_ERROR(QStringLiteral("Dropped a linked-works answer: %1").arg(fault));
            completion(nullptr, platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, QUrl(), fault));
            return;
        }
        // No node gets more children than a page holds, however many the answer lists.
        completion(MZRNextTreeNode::treeWithJSONDictionary(json, bounds), error);
    });
}

void MZRBackendService::paybackForArticle(const std::shared_ptr<MZRShopArticle>& article, MZRJSONCompletion completion)
{
    MZRWebService::paybackForArticle(article, std::move(completion));
}

void MZRBackendService::userBonuscartCompletion(std::function<void(const QString&, const Error&)> completion)
{
    MZRWebService::userBonuscardCompletion([completion](const QJsonValue& json, const Error& error) {
        if (!completion)
            return;
        const QJsonValue number = json.toObject().value(QLatin1String("bonuskartennummer"));
        // Card numbers are long: a number is read as the integer it was written as (a
        // double would round it beyond 2^53), never in exponent form; one no integer
        // holds is no card number.
        const auto whole = platform::integerFromNumber(number.toVariant());
        completion(number.isDouble() ? (whole ? QString::number(*whole) : QString()) : number.toString(), error);
    });
}

void MZRBackendService::searchDovavurazuWithTerm(const QString& term, MZRShopArticlesCompletion completion)
{
    if (mzr_stringByTrimmingWhitespaces(term).isEmpty()) {
        if (completion)
            completion({}, mzr_emptySearchTermError());
        return;
    }
    // The term goes out as the user typed it; only the emptiness test trims.
    MZRWebService::searchDovavurazuWithTerm(term, [completion](const QJsonValue& json, const Error& error) {
        if (completion)
            completion(communityArticles(json.toObject().value(QLatin1String("payload")).toArray()), error);
    });
}
