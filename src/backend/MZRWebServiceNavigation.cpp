// The category tree and a category's article pages.
#include "MZRWebService.h"

#include "MZRPagingInfo.h"
#include "MZRServiceURL.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRSortOption.h"

#include "foundation/Log.h"

#include <QJsonArray>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

// The formats of a work include the article itself. It joins the list as a separate
// copy without formats of its own, so no article holds itself and none is listed twice.
void includeSelfInLinkedArticles(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRShopArticleList linked = article->linkedArticles();
    // An article without other formats keeps an empty list, rather than one that holds nothing but
    // itself.
    if (linked.empty())
        return;
    // Article 10 with the formats 11 and 12 ends up with 11, 12 and its own copy. If 10 is already
    // among them, nothing changes, so a second run on the same article adds no second copy. The
    // ids are compared as integers, whatever type the variants hold.
    for (const auto& format : linked)
        if (format && mzr_number::integerValue(format->artikelId()) == mzr_number::integerValue(article->artikelId()))
            return;
    // Linking the article's own shared_ptr would make a cycle that is never freed. The copy's list
    // is cleared before it is added, while the original keeps its links.
    auto self = std::make_shared<MZRShopArticle>(*article);
    self->setLinkedArticles({});
    linked.push_back(self);
    article->setLinkedArticles(linked);
}

} // namespace

void MZRWebService::categoryTreeWithStartId(const QString& startId, int depth,
                                            std::function<void(const QJsonValue&, const Error&)> completion)
{
    // Map values are sent as text. An empty start id leaves "start" out altogether instead of
    // sending it without a value.
    QVariantMap parameters{{QStringLiteral("tiefe"), QString::number(depth)}};
    if (!startId.isEmpty())
        parameters.insert(QStringLiteral("start"), startId);
    performGET(mzr_serviceURL(QStringLiteral("restNavigationTreeServiceURL")), parameters, false,
               [completion](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
                   if (completion)
                       completion(json, error);
               });
}

void MZRWebService::shopArticlesOfCategory(const std::shared_ptr<MZRShopCategory>& category, int page, int pageSize,
                                           const QVariantMap& filterOptions, const QString& sortOption,
                                           ShopArticlesCompletion completion,
                                           std::shared_ptr<const MZRRequestCancellation> cancellation)
{
    // Q_ASSERT_X vanishes in builds without debug checks, so the same condition is handled again
    // below.
    Q_ASSERT_X(category && !category->categoryId().isEmpty(), "MZRWebService",
               "Invalid parameter not satisfying: category.categoryId");
    if (!category || category->categoryId().isEmpty()) {
        // No list at all is nullopt, which callers can tell from the empty list of a category
        // without articles.
        if (completion)
            completion(std::nullopt, nullptr, {});
        return;
    }
    QVariantMap parameters{
        {QStringLiteral("bereich"), category->categoryId()},
        {QStringLiteral("seite"), QString::number(page)},
        {QStringLiteral("artikelProSeite"), QString::number(pageSize)},
        {QStringLiteral("textModus"), QStringLiteral("plain")},
        {QStringLiteral("werkArtikel"), QStringLiteral("true")},
    };
    if (!sortOption.isEmpty())
        parameters.insert(QStringLiteral("sortierung"), sortOption);
    // The filters go in last and replace an entry of the same name: a filter called "seite" would
    // override the page given above.
    for (auto it = filterOptions.cbegin(); it != filterOptions.cend(); ++it)
        parameters.insert(it.key(), it.value());

    // The handler shares ownership of the category, so it is still there when the answer arrives,
    // even if the caller has let go of it.
    performGET(mzr_serviceURL(QStringLiteral("restNavigationServiceURL")), parameters, false,
               [category, completion, cancellation](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
                   // A cancelled request leaves the category as it is and never calls the
                   // completion, so the caller must not wait for it. The test comes before the
                   // first change to the category; without a cancellation object the answer is
                   // always used.
                   if (cancellation && cancellation->isCancelled())
                       return;
                   if (!json.isObject()) {
                       // A failed page also resets the category's filters, with nullopt where a
                       // good answer passes an object. A dummy category is not touched in either
                       // case.
                       if (!category->isDummy())
                           category->updateWithFiltersJSON(std::nullopt);
                       if (completion)
                           completion(std::nullopt, nullptr, error);
                       return;
                   }
                   const QJsonObject answer = json.toObject();
                   // This stays nullopt when "artikelliste" is missing or is no array; an empty
                   // array gives an empty list.
                   std::optional<std::vector<std::shared_ptr<MZRShopArticle>>> articles;
                   if (const QJsonValue list = answer.value(QLatin1String("artikelliste")); list.isArray()) {
                       articles = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(list.toArray());
                       for (const auto& article : *articles)
                           includeSelfInLinkedArticles(article);
                   }
                   std::shared_ptr<MZRPagingInfo> pagingInfo;
                   // A dummy category gets its articles but no filters, total, sort options or
                   // paging info, so the completion must accept a null paging info together with a
                   // filled list.
                   if (!category->isDummy()) {
                       category->updateWithFiltersJSON(answer.value(QLatin1String("asn")).toObject());
                       // The total must be set before the paging info is completed below, which
                       // reads it back from the category: 57 articles here become 57 items there.
                       // A missing count is taken as 0.
                       category->setTotalNumberOfArticles(answer.value(QLatin1String("gesamtanzahlArtikel")).toInteger());
                       category->setSortOptions(MZRSortOption::mzr_arrayOfObjectsWithJSONArray(
                           answer.value(QLatin1String("sortieroptionen"))
                               .toObject()
                               .value(QLatin1String("verfuegbareSortieroptionen"))
                               .toArray()));
                       pagingInfo = MZRPagingInfo::pagingInfoWithSortimentPagingDictionary(
                           answer.value(QLatin1String("paginierung")).toObject());
                       pagingInfo->setTotalNumberOfItems(category->totalNumberOfArticlesValue());
                   }
                   if (completion)
                       completion(articles, pagingInfo, error);
               });
}
