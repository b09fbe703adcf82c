/*
 * Lets a test decide what the backend answers and read back what the wish list asked of it. The
 * builders make articles, stores and the JSON of a recommendation answer; the fixture queues such
 * an answer as a fault on the backend it inherits, and the code under test fetches it like any
 * other. Afterwards the counting helpers filter the backend's request log by path. The default
 * lists and the main store are shared state, so SetUp resets them before each test.
 */
#pragma once

// The wish list's test world: the backend services' one (local backend, bootstrap, tenant,
// login on demand) with fresh shared lists, and helpers to make articles and answers.

#include "ServiceTestSupport.h"

#include "ListRoutes.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace wishlisttest {

inline const std::string kUser = "kunde@test.mzr-shop.example";
inline const std::string kRecommendationPath = "/rest/recommendations/mzr-wzwempfehlungen";
inline const std::string kWorksPath = "/rest/articles/werk/";

// An empty EAN is replaced by one built from the id, padded to five digits: id 42 gives
// 9783000000042, thirteen digits long. The last digit belongs to the id and is not a computed
// check digit.
inline std::shared_ptr<MZRShopArticle> article(qint64 id, qint64 work, MZRShopType shopType = MZRShopTypeBooks,
                                               const QString& ean = {})
{
    auto made = std::make_shared<MZRShopArticle>();
    made->setArtikelId(id);
    made->setWerkId(work);
    made->setShopType(shopType);
    made->setTitel(QStringLiteral("Artikel %1").arg(id));
    made->setEan(ean.isEmpty() ? QStringLiteral("97830000%1").arg(id, 5, 10, QLatin1Char('0')) : ean);
    made->setVerkaufspreis(QStringLiteral("12,00 €"));
    return made;
}

inline std::shared_ptr<MZRStoreInfo> store(qint64 id)
{
    auto made = std::make_shared<MZRStoreInfo>();
    made->setStoreId(id);
    made->setValueForKey(QStringLiteral("city"), QStringLiteral("München"));
    made->setValueForKey(QStringLiteral("address"), QStringLiteral("Marktplatz %1").arg(id));
    return made;
}

// The work ids are raw JSON values, so a test can send numbers, texts or null.
struct Link {
    QJsonValue werkId1;
    QJsonValue werkId2;
    QJsonArray bhIds;
};

// A recommendation answer holding only links (the list screens never read its articles).
inline std::string recommendationAnswer(const std::vector<Link>& links)
{
    QJsonArray encoded;
    for (const Link& link : links) {
        QJsonObject object{{"werkId1", link.werkId1}, {"werkId2", link.werkId2}};
        // An empty bhIds leaves the member out altogether rather than sending an empty array.
        if (!link.bhIds.isEmpty())
            object.insert("bhIds", link.bhIds);
        encoded.append(object);
    }
    const QJsonObject answer{
        {"paginierung", QJsonObject{{"aktuelleSeite", 1}, {"naechsteSeiteVerfuegbar", false}, {"anzahlSeiten", 1}}},
        {"gruppen", QJsonObject{{"empfehlungen", QJsonObject{{"artikelliste", QJsonArray()}, {"gesamtanzahlArtikel", 0}}}}},
        {"wzWEmpfehlungen", encoded},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

inline QVariantList variants(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    QVariantList list;
    for (const auto& shown : articles)
        list << QVariant::fromValue(shown);
    return list;
}

inline QStringList idsOf(const QVariantList& articles)
{
    QStringList ids;
    // Each variant must hold an article pointer: one of another type would yield null, which is
    // dereferenced here.
    for (const QVariant& object : articles)
        ids << QString::number(object.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong());
    return ids;
}

inline QStringList idsOf(const std::vector<std::shared_ptr<MZRShopArticle>>& articles) { return idsOf(variants(articles)); }

class WishlistTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        // The base class builds the test world first; the lists and the main store are reset on
        // top of it, so nothing from an earlier test shows.
        ServiceTest::SetUp();
        MZRArticleList::resetDefaultLists();
        MZRBackendService::installArticleMetaDataProvider();
        MZRStoreInfo::setMainStore(nullptr);
    }

    static MZRArticleList& wishlist() { return MZRArticleList::defaultWishlist(); }

    // Answers the next recommendation request with these links.
    void answerRecommendations(const std::vector<Link>& links)
    {
        samplebackend::Fault fault;
        fault.path = kRecommendationPath;
        fault.body = recommendationAnswer(links);
        backend.addFault(fault);
    }
    std::size_t recommendationRequests() const { return requestsTo(kRecommendationPath).size(); }
    // The work ids of each works lookup, in order.
    std::vector<QStringList> worksLookups() const
    {
        std::vector<QStringList> lookups;
        // rfind with position 0 matches at the start only, so this is a prefix test. A request for
        // /rest/articles/werk/11,12 gives the entry {11, 12}.
        for (const auto& request : backend.requests())
            if (request.path.rfind(kWorksPath, 0) == 0)
                lookups.push_back(QString::fromStdString(request.path.substr(kWorksPath.size())).split(u','));
        return lookups;
    }
    std::size_t wishlistDownloads() const { return requestsTo("/rest/de/wishlist").size(); }
    std::size_t availabilityRequests(qint64 storeId) const
    {
        return requestsTo("/rest/availability/store/" + std::to_string(storeId)).size();
    }
};

} // namespace wishlisttest
