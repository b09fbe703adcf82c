// Article search for the search screens.
#include "MZRBackendService.h"
#include "MZRBootstrapGuard.h"

#include "MZRConfiguration.h"
#include "MZRStringAddition.h"

#include <QJsonArray>
#include <QJsonObject>

using platform::Error;

namespace {

constexpr int kCellularPageSize = 10;
// Bounds the list below, which otherwise would grow with every new term for as long as the app
// runs.
constexpr qsizetype kRememberedSearches = 16;

// The page size each running search started with, by what identifies the search: its
// kind, term and options. A change between Wi-Fi and cellular in the middle of a result
// list must not change the size, or pages would skip or repeat hits.
QList<QPair<QString, int>>& startedSearches()
{
    // Ordered by last use, the newest first; pageSizeForSearch keeps it so. It lives until the
    // program ends.
    static QList<QPair<QString, int>> searches;
    return searches;
}

// Joins the parts with line breaks: kind "quick", term "abc" and the options b=2 and a=1 give
// "quick", "abc", "a=1", "b=2" on four lines. The map iterates in key order, so the order in which
// options were inserted does not matter.
QString searchKey(const QString& kind, const QString& term, const QVariantMap& options)
{
    QString key = kind + u'\n' + term;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        key += u'\n' + it.key() + u'=' + it.value().toString();
    return key;
}

// Page 1 takes the size for the present network and stores it; later pages get the stored one. A
// search begun on cellular with 10 hits a page still asks for 10 on page 2 after a change to
// Wi-Fi, and only a new page 1 picks up the Wi-Fi size.
int pageSizeForSearch(const QString& key, int page)
{
    auto& searches = startedSearches();
    for (qsizetype i = 0; i < searches.size(); ++i) {
        if (searches[i].first != key)
            continue;
        // Copied before the entry is removed. A later page puts it back in front, which marks the
        // search as recently used.
        const int size = searches[i].second;
        searches.removeAt(i);
        if (page > 1) {
            searches.prepend({key, size});
            return size;
        }
        // Page 1 starts the search anew, so the old entry stays removed. No second entry can
        // exist, as a key is removed before it is added again.
        break;
    }
    // Reached by a first page, and by a later page whose search is not remembered; that one takes
    // the present size and keeps it from then on.
    const int size = MZRBackendService::searchPageSize();
    searches.prepend({key, size});
    if (searches.size() > kRememberedSearches)
        searches.removeLast();
    return size;
}

void failEarly(const MZRWebService::SearchCompletion& completion, const Error& error)
{
    if (completion)
        completion({}, nullptr, std::nullopt, std::nullopt, error);
}

} // namespace

// Follows the network at the moment of the call. Code that pages through a result needs
// pageSizeForSearch instead.
int MZRBackendService::searchPageSize()
{
    return MZRWebService::isUsingWiFi() ? int(MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize())
                                        : kCellularPageSize;
}

void MZRBackendService::nextArticlesForSearchWithTerm(const std::optional<QString>& term, const QVariantMap& options,
                                                      int page, MZRWebService::SearchCompletion completion)
{
    // No term at all and a blank term end with different errors, so a caller can tell them apart.
    if (!term) {
        failEarly(completion, Error(kMZRArticleSearchErrorDomain, kMZRNoSearchTermErrorCode));
        return;
    }
    const QString trimmed = mzr_stringByTrimmingWhitespaces(*term);
    if (trimmed.isEmpty()) {
        failEarly(completion, mzr_emptySearchTermError());
        return;
    }
    // Unasked, the term would read as one without hits.
    if (mzr_failedWithoutBootstrap(QStringLiteral("search services"), [completion](const Error& error) { failEarly(completion, error); }))
        return;
    // Comes after all the checks, so a refused search leaves no entry. The trimmed term is used
    // for both key and request: " abc " and "abc" count as the same search.
    const int pageSize = pageSizeForSearch(searchKey(QStringLiteral("quick"), trimmed, options), page);
    MZRWebService::sendSearchRequestWithSearchTerm(trimmed, options, page, pageSize, std::move(completion));
}

// Type 1 searches by "interpret", every other value by "autor". The word serves both as the
// request's parameter name and as the kind in the search key, so the same term in both fields
// keeps two separate page sizes. The term goes out untrimmed.
void MZRBackendService::nextArticlesForExpertSearchWithType(int type, const QString& term, const QVariantMap& options,
                                                            int page, MZRWebService::SearchCompletion completion)
{
    if (mzr_failedWithoutBootstrap(QStringLiteral("search services"), [completion](const Error& error) { failEarly(completion, error); }))
        return;
    const QString key = type == 1 ? QStringLiteral("interpret") : QStringLiteral("autor");
    const int pageSize = pageSizeForSearch(searchKey(key, term, options), page);
    MZRWebService::sendExpertSearchRequestWithParameters({{key, term}}, options, page, pageSize, std::move(completion));
}

void MZRBackendService::searchAutoSuggestResultsWithSearchTerm(
    const std::optional<QString>& searchTerm, std::function<void(const QList<QVariantMap>&, const Error&)> completion)
{
    if (!searchTerm) {
        if (completion)
            completion({}, Error(kMZRArticleSearchErrorDomain, kMZRNoSearchTermErrorCode));
        return;
    }
    MZRWebService::searchAutoSuggestResultsWithSearchTerm(*searchTerm, [completion](const QJsonValue& answer, const Error& error) {
        if (completion)
            completion(parseAutoSuggestResponse(answer), error);
    });
}

// Keeps the order of the answer. Anything but an array, such as the value of a failed request,
// yields an empty list.
QList<QVariantMap> MZRBackendService::parseAutoSuggestResponse(const QJsonValue& response)
{
    QList<QVariantMap> suggestions;
    for (const QJsonValue& item : response.toArray()) {
        const QJsonObject object = item.toObject();
        if (object.value(QLatin1String("type")).toString() != u"productName")
            continue;
        const QJsonObject attributes = object.value(QLatin1String("attributes")).toObject();
        // Only an absent key is undefined. A JSON null passes the test below and ends up as a null
        // variant in the suggestion.
        const QJsonValue name = object.value(QLatin1String("name"));
        const QJsonValue shop = attributes.value(QLatin1String("S"));
        const QJsonValue articleId = attributes.value(QLatin1String("id"));
        // A suggestion shows its name and shop and opens its article: without one of them it is dropped.
        if (name.isUndefined() || shop.isUndefined() || articleId.isUndefined())
            continue;
        suggestions.append({{QStringLiteral("shop"), shop.toVariant()},
                            {QStringLiteral("name"), name.toVariant()},
                            {QStringLiteral("articleId"), articleId.toVariant()}});
    }
    return suggestions;
}
