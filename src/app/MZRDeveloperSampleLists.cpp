/*
 * Turns a count into sample ids, asks the article service for them in up to two requests and
 * shares the articles out over the cart, the wish list and both histories. The answers gather in
 * one shared record, and the answer that brings its pending count to zero fills the lists. An
 * article's list follows from its id's place in the request, so a missing article shortens its own
 * list and moves nothing into the other.
 */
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
    // A count of 7 takes the five fixed ids and adds 100001 and 100002; a count of 5 or less adds
    // nothing.
    for (int generated = 100001; ids.size() < count; ++generated)
        ids << QString::number(generated);
    return ids;
}

void MZRDeveloperSampleLists::fill(int count, std::function<void(const QString& problem)> completion)
{
    const QStringList ids = articleIds(2 * count);
    // The hand-written articles and the generated ones are asked apart: an answer that
    // mixes bare records with wrapped ones maps the wrappers, which carry no cover.
    QStringList handWritten;
    QStringList generated;
    // The limit must stay the first id that articleIds() generates, or ids land in the wrong
    // group.
    for (const QString& id : ids)
        (id.toLongLong() < 100001 ? handWritten : generated) << id;
    struct Gathered {
        QHash<qint64, std::shared_ptr<MZRShopArticle>> byId;
        int pending = 0;
        platform::Error error;
    };
    // Shared by finish and the answer handlers, which may run after fill() has returned.
    auto gathered = std::make_shared<Gathered>();
    const auto finish = [ids, count, completion, gathered] {
        const QHash<qint64, std::shared_ptr<MZRShopArticle>>& byId = gathered->byId;
        const platform::Error& error = gathered->error;
        MZRShopArticleList cart;
        MZRShopArticleList wishlist;
        // With a count of 3, places 0 to 2 go on the cart and 3 to 5 on the wish list.
        for (int index = 0; index < ids.size(); ++index) {
            if (const auto article = byId.value(ids.at(index).toLongLong()))
                (index < count ? cart : wishlist).push_back(article);
        }
        // The stored lists are still untouched here. An error alone does not stop the filling: one
        // failed request is passed over if the other brought a cart article.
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
                // The cast comes before the minus because day is unsigned. Day 0 is dated now, day
                // 2 two days ago.
                item->setDateAdded(now.addDays(-qint64(day)));
                items.push_back(item);
            }
            history->setListItems(std::move(items));
        }
        completion({});
    };
    for (const QStringList& group : {handWritten, generated}) {
        if (group.isEmpty())
            continue;
        ++gathered->pending;
        MZRModelEnvironment::listMetaDataOfArticlesWithIds(
            group, [gathered, finish](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
                // The service's order is not the request's.
                for (const auto& article : articles) {
                    if (article)
                        gathered->byId.insert(article->artikelId().toLongLong(), article);
                }
                if (error)
                    gathered->error = error;
                if (--gathered->pending == 0)
                    finish();
            });
    }
}
