// A reviewer answer and a reviews module of the inspiration page, read through the
// backend's JSON reader as they arrive: the reviewer with the favourite titles in the
// answer's own order, the reviews beside it, and the module whose address the list of
// reviews is then asked from. The member order the reader records names each member of
// the object once; a module's address is asked only of a trusted service, for one page.
#include "FuzzBackend.h"
#include "FuzzSupport.h"

#include "MZRArticleReview.h"
#include "MZRConfiguration.h"
#include "MZRInspirationModuleReviews.h"
#include "MZRJSONReader.h"
#include "MZRReviewer.h"
#include "MZRWebService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

namespace {

fuzz::RequestRecorder* recorder = nullptr;

void checkMemberOrder(const QJsonObject& object)
{
    QSet<QString> names;
    for (const auto& [name, value] : MZRJSONReader::membersInDocumentOrder(object)) {
        fuzz::check(!names.contains(name), "each member comes once", name);
        fuzz::check(object.value(name) == value, "a member comes with its value", name);
        names.insert(name);
    }
    // The reader's own record is the one member beyond them.
    fuzz::check(object.size() - names.size() <= 1, "every member of the object comes");
}

void useReviewer(MZRReviewer& reviewer)
{
    const QString name = reviewer.name();
    fuzz::check(!name.isEmpty() || reviewer.isAnonymous(), "a reviewer without a name is anonymous");
    for (const QVariant& identifier : reviewer.favoriteArticleEANs())
        fuzz::check(!identifier.isNull(), "a favourite title has an identifier");
}

void useReviews(const QJsonArray& records, const std::shared_ptr<MZRReviewer>& reviewer)
{
    for (const auto& review : MZRArticleReview::mzr_arrayOfObjectsWithJSONArray(records)) {
        if (reviewer)
            review->setReviewer(reviewer);
        (void)review->previewText();
        (void)review->attributedReviewerInfoStringWithPrimaryFontClass(QStringLiteral("FRe"), QStringLiteral("FRe2"));
        if (review->reviewer())
            useReviewer(*review->reviewer());
    }
}

void askForModulePage(const MZRInspirationModuleReviews& module)
{
    MZRWebService::booksellerReviewsWithURL(module.url(), 3, {});
    const QList<QUrl> sent = recorder->takeRequests();
    fuzz::check(sent.size() <= 1, "one request for one page");
    for (const QUrl& url : sent) {
        fuzz::check(MZRConfiguration::defaultConfiguration().isTrustedServiceURL(url), "only a trusted service is asked",
                    url.toString());
        const QUrlQuery query(url);
        fuzz::check(query.allQueryItemValues(QStringLiteral("seite")) == QStringList{QStringLiteral("3")},
                    "the page asked for is the one page of the query", url.toString());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    recorder = new fuzz::RequestRecorder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonValue answer = MZRJSONReader::valueWithData(fuzz::bytes(data, size));
    const QJsonArray records = answer.isArray() ? answer.toArray() : QJsonArray{answer};
    for (const QJsonValue& record : records) {
        if (!record.isObject())
            continue;
        const QJsonObject object = record.toObject();
        const QJsonValue favourites = object.value(QLatin1String("topTitel"));
        if (favourites.isObject())
            checkMemberOrder(favourites.toObject());

        const auto reviewer = MZRReviewer::mzr_objectWithJSONDictionary(object);
        useReviewer(*reviewer);
        const QJsonValue reviews = object.value(QLatin1String("bewertungen"));
        useReviews(reviews.isObject() ? reviews.toObject().value(QLatin1String("bewertungen")).toArray() : reviews.toArray(),
                   reviewer);

        const auto module = MZRInspirationModuleReviews::mzr_objectWithJSONDictionary(object);
        (void)module->isFavoritesModule();
        askForModulePage(*module);
    }
    return 0;
}
