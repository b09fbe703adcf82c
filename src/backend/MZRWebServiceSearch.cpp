// Quick and expert search, and auto-suggest.
#include "MZRWebService.h"

#include "MZRCoreDataController.h"
#include "MZRFilter.h"
#include "MZRMandant.h"
#include "MZRPagingInfo.h"
#include "MZRServiceURL.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

#include <QJsonArray>

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

// The expert search has no key of its own; it derives its address from this one.
const QString kQuickSearchService = QStringLiteral("restQuickSearchSeviceURL");

} // namespace

void MZRWebService::sendSearchRequestWithSearchTerm(const QString& searchTerm, const QVariantMap& searchOptions, int page,
                                                    int pageSize, SearchCompletion completion)
{
    sendSearchRequestWithURL(mzr_serviceURL(kQuickSearchService), {{QStringLiteral("suchbegriff"), searchTerm}}, searchOptions,
                             page, pageSize, std::move(completion));
}

void MZRWebService::sendExpertSearchRequestWithParameters(const QVariantMap& searchParameters,
                                                          const QVariantMap& searchOptions, int page, int pageSize,
                                                          SearchCompletion completion)
{
    // Fully encoded text keeps percent escapes intact through the replacement and the strict parse
    // that follows.
    const QString quick = mzr_serviceURL(kQuickSearchService).toString(QUrl::FullyEncoded);
    QUrl url;
    // An address with suche/v1/artikel becomes one with suche/experte/v1/artikel. The configured
    // address has to contain suche/v1, or replace() changes nothing and the quick search address
    // is asked. With no address configured, url stays empty.
    if (!quick.isEmpty())
        url = QUrl(QString(quick).replace(QLatin1String("suche/v1"), QLatin1String("suche/experte/v1")), QUrl::StrictMode);
    sendSearchRequestWithURL(url, searchParameters, searchOptions, page, pageSize, std::move(completion));
}

// Common end of both searches: merges the parameters, sends them and splits the answer into the
// arguments of the callback.
void MZRWebService::sendSearchRequestWithURL(const QUrl& url, const QVariantMap& parameters, const QVariantMap& searchOptions,
                                             int page, int pageSize, SearchCompletion completion)
{
    QVariantMap query = parameters;
    query.insert(QStringLiteral("seite"), QString::number(page));
    query.insert(QStringLiteral("artikelProSeite"), QString::number(pageSize));
    query.insert(QStringLiteral("werkArtikel"), QStringLiteral("true"));
    // Options go in last and insert() replaces an existing key, so they win over the parameters
    // and over the paging set above: an option seite of "3" overrides page 1.
    for (auto it = searchOptions.cbegin(); it != searchOptions.cend(); ++it)
        query.insert(it.key(), it.value());

    performGET(url, query, false, [completion](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
        if (!completion)
            return;
        // These initial values are what the callback gets when the answer is not an object: no
        // articles, null paging, and unset sort options and filters.
        std::vector<std::shared_ptr<MZRShopArticle>> articles;
        std::shared_ptr<MZRPagingInfo> pagingInfo;
        std::optional<std::vector<std::shared_ptr<MZRSortOption>>> sortOptions;
        std::optional<std::vector<std::shared_ptr<MZRFilter>>> filters;
        if (json.isObject()) {
            const QJsonObject answer = json.toObject();
            articles = MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(answer.value(QLatin1String("artikelliste")).toArray());
            pagingInfo = MZRPagingInfo::pagingInfoWithSortimentPagingDictionary(answer.value(QLatin1String("paginierung")).toObject());
            // The total stands beside the paging dictionary in the answer, so it is added
            // afterwards; a missing total reads as 0.
            pagingInfo->setTotalNumberOfItems(answer.value(QLatin1String("gesamtanzahlArtikel")).toInteger());
            // An absent key leaves the optional unset, so the receiver can tell an answer without
            // sort options from one that names them.
            if (answer.contains(QLatin1String("sortieroptionen")))
                sortOptions = MZRSortOption::parseSortOptionsJSON(answer.value(QLatin1String("sortieroptionen")).toObject());
            auto* context = MZRCoreDataController::defaultController().defaultManagedObjectContext();
            // Parsing filters needs the managed object context, so without one they stay unset
            // even when the answer has asn.
            if (answer.contains(QLatin1String("asn")) && context)
                filters = MZRFilter::parseFiltersJSON(answer.value(QLatin1String("asn")), *context, true);
        }
        completion(articles, pagingInfo, sortOptions, filters, error);
    });
}

void MZRWebService::searchAutoSuggestResultsWithSearchTerm(const QString& searchTerm,
                                                           std::function<void(const QJsonValue&, const Error&)> completion)
{
    const auto mandant = MZRMandant::applicationMandant();
    QVariantMap parameters{{QStringLiteral("query"), searchTerm}, {QStringLiteral("format"), QStringLiteral("JSON")}};
    // With no mandant at all the last branch applies, the same as for one that is neither AT nor
    // CH.
    if (mandant && mandant->isMandantWithIdentifier(kMZRMandantAT)) {
        parameters.insert(QStringLiteral("filterMANDANTEN"), QStringLiteral("4"));
    } else if (mandant && mandant->isMandantWithIdentifier(kMZRMandantCH)) {
        parameters.insert(QStringLiteral("filterMANDANTEN"), QStringLiteral("7"));
        parameters.insert(QStringLiteral("channel"), QStringLiteral("ch_t2"));
    } else {
        parameters.insert(QStringLiteral("filterMANDANTEN"), QStringLiteral("2"));
    }
    performGET(mzr_serviceURL(QStringLiteral("restAutoSuggestURL")), parameters, false,
               [completion](const QJsonValue& json, const HTTPURLResponse&, const Error& error) {
                   if (completion)
                       completion(json, error);
               });
}
