// The suggest service's answer as the search field's list takes it: product names with
// their shop and article, other kinds left out. Every suggestion kept has a name, a shop
// and an article.
#include "FuzzSupport.h"

#include "MZRBackendService.h"
#include "MZRJSONReader.h"

#include <QJsonArray>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonValue answer = MZRJSONReader::valueWithData(fuzz::bytes(data, size));
    const QList<QVariantMap> suggestions = MZRBackendService::parseAutoSuggestResponse(answer);
    qsizetype productNames = 0;
    for (const QJsonValue& item : answer.toArray())
        productNames += item.toObject().value(QLatin1String("type")) == QLatin1String("productName") ? 1 : 0;
    fuzz::check(suggestions.size() <= productNames, "at most one suggestion per product name, other kinds none");
    for (const QVariantMap& suggestion : suggestions)
        for (const char* key : {"name", "shop", "articleId"})
            fuzz::check(suggestion.contains(QLatin1String(key)), "a suggestion has a name, a shop and an article", QLatin1String(key));
    return 0;
}
