#pragma once

#include "MZRArticleList.h"

#include <QVariantList>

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

} // namespace mzr_history
