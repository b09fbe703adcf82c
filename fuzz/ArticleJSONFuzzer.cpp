// Backend JSON to articles and reviews, as the article, list, search and review answers
// are mapped: a record, an array of records, or an answer with an "artikelliste". Every
// mapped article goes into a keyed archive (the cart keeps them so) and reads back the same.
#include "FuzzSupport.h"

#include "MZRArticleReview.h"
#include "MZRShopArticle.h"

#include "foundation/KeyedArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

void useArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return;
    (void)article->hash();
    (void)article->currentPrice();
    (void)article->originalPrice();
    (void)article->coverbildSize();

    const QByteArray written = KeyedArchiver::archivedDataWithRootObject(*article);
    const auto reread = KeyedUnarchiver::unarchiveObjectOfClass<MZRShopArticle>(written);
    fuzz::check(reread != nullptr, "a mapped article can be read from its archive", QString::fromLatin1(written.toHex()));
    const QByteArray again = KeyedArchiver::archivedDataWithRootObject(*reread);
    fuzz::checkSameCbor(written, again, "a mapped article reads back from its archive as written");
    fuzz::check(reread->isEqualToShopArticle(article), "a mapped article equals its archived copy");
}

void mapArray(const QJsonArray& records)
{
    for (const auto& article : MZRShopArticle::mzr_arrayOfObjectsWithJSONArray(records))
        useArticle(article);
    (void)MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(records);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (document.isArray()) {
        mapArray(document.array());
    } else if (document.isObject()) {
        const QJsonObject answer = document.object();
        useArticle(MZRShopArticle::mzr_objectWithJSONDictionary(answer));
        (void)MZRArticleReview::mzr_objectWithJSONDictionary(answer);
        mapArray(answer.value(QLatin1String("artikelliste")).toArray());
        // Reviews come as a list, or wrapped once more with their paging.
        const QJsonValue reviews = answer.value(QLatin1String("bewertungen"));
        mapArray(reviews.isObject() ? reviews.toObject().value(QLatin1String("bewertungen")).toArray() : reviews.toArray());
    }
    return 0;
}
