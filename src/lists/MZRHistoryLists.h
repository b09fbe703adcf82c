#pragma once

#include "MZRArticleList.h"

#include <functional>
#include <memory>

#include <QVariantList>

class MZRHistoryPagingDataSource;
class MZRShopArticleDisplayViewController;

namespace platform::ui {
class ViewController;
}

// What both history screens do with their lists.
namespace mzr_history {

// The list's entries, newest first (by the date added).
MZRArticleListItems itemsNewestFirst(MZRArticleList& list);
// Their articles, at most `count` of them, as the collection views take them.
QVariantList articlesOfItems(const MZRArticleListItems& items, qsizetype count);
// The shown amount of a history: `increment` batches of "SortimentArticleBatchSize",
// capped by the list's configured maximum.
qint64 shownAmount(qint64 increment, qint64 maximum);
// The position of the first article with the same id, or -1.
qsizetype indexOfArticle(const QVariantList& articles, const std::shared_ptr<MZRShopArticle>& article);
// Opens the screen's pager over the whole list, newest first, at the article; the paging
// data source takes the list. Nothing opens for an article the list does not hold.
void openPagerOverList(MZRShopArticleDisplayViewController& screen, const std::shared_ptr<MZRHistoryPagingDataSource>& paging,
                       MZRArticleList& list, const QVariant& article);

// Asks on the screen whether to delete the whole list ("history_delete_list_alert_…",
// cancel first, then the destructive "generic_delete"); a yes empties the list and then
// runs `afterDeletion` while the screen is there.
void showDeleteWarningForArticleList(platform::ui::ViewController& screen, MZRArticleList& list,
                                     std::function<void()> afterDeletion);

} // namespace mzr_history
