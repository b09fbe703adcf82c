#include "MZRDeveloperSampleLists.h"

#include "MZRArticleList.h"
#include "MZRArticleListItem.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"

#include "foundation/Clock.h"
#include "foundation/Error.h"

#include <QHash>

QStringList MZRDeveloperSampleLists::articleIds(int count)
{
    static const QStringList handWritten{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2001"),
                                         QStringLiteral("3001"), QStringLiteral("4001")};
    QStringList ids = handWritten.mid(0, count);
    for (int generated = 100001; ids.size() < count; ++generated)
        ids << QString::number(generated);
    return ids;
}

void MZRDeveloperSampleLists::fill(int count, std::function<void(const QString& problem)> completion)
{
    const QStringList ids = articleIds(2 * count);
    MZRModelEnvironment::listMetaDataOfArticlesWithIds(
        ids, [ids, count, completion](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            // The service's order is not the request's.
            QHash<qint64, std::shared_ptr<MZRShopArticle>> byId;
            for (const auto& article : articles) {
                if (article)
                    byId.insert(article->artikelId().toLongLong(), article);
            }
            MZRShopArticleList cart;
            MZRShopArticleList wishlist;
            for (int index = 0; index < ids.size(); ++index) {
                if (const auto article = byId.value(ids.at(index).toLongLong()))
                    (index < count ? cart : wishlist).push_back(article);
            }
            if (cart.empty()) {
                completion(QStringLiteral("No sample articles came from the backend: %1").arg(error.localizedDescription()));
                return;
            }
            MZRArticleList::defaultShoppingCart().setArticles(cart);
            MZRArticleList::defaultWishlist().setArticles(wishlist);
            const QDateTime now = platform::Clock::current().now();
            for (MZRArticleList* history : {&MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()}) {
                MZRArticleListItems items;
                for (std::size_t day = 0; day < cart.size(); ++day) {
                    auto item = MZRArticleListItem::initWithArticle(cart.at(day));
                    item->setDateAdded(now.addDays(-qint64(day)));
                    items.push_back(item);
                }
                history->setListItems(std::move(items));
            }
            completion({});
        });
}
