/*
 * Sorts, cuts and searches the history lists for the screens that show them. Opening the pager
 * chains these steps: the whole list is sorted, turned into articles, handed to the paging data
 * source and searched for the chosen article. Deletion goes through an alert whose answer may come
 * after the screen or the list has gone.
 */
#include "MZRHistoryLists.h"

#include "MZRAlertController.h"
#include "MZRConfiguration.h"
#include "MZRHistoryPagingDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"

#include <QPointer>

#include <algorithm>

namespace mzr_history {

MZRArticleListItems itemsNewestFirst(MZRArticleList& list)
{
    MZRArticleListItems items = list.listItems();
    // Stable: entries of the same moment keep the list's order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->dateAdded() > b->dateAdded(); });
    return items;
}

QVariantList articlesOfItems(const MZRArticleListItems& items, qsizetype count)
{
    QVariantList articles;
    // A negative count gives no articles and one beyond the end gives them all, so the loop stays
    // within the items.
    const qsizetype taken = std::min<qsizetype>(std::max<qsizetype>(count, 0), qsizetype(items.size()));
    articles.reserve(taken);
    for (qsizetype i = 0; i < taken; ++i)
        articles.append(QVariant::fromValue(items[std::size_t(i)]->article()));
    return articles;
}

qint64 shownAmount(qint64 increment, qint64 maximum)
{
    const qint64 batch = MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize();
    // With a batch of 20 and a maximum of 50, two increments show 40 and three show 50, not 60. An
    // increment of 0 shows nothing.
    return std::min(batch * increment, maximum);
}

qsizetype indexOfArticle(const QVariantList& articles, const std::shared_ptr<MZRShopArticle>& article)
{
    // Covers a variant that holds no article, since value() then yields a null pointer.
    if (!article)
        return -1;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        const auto candidate = articles.at(i).value<std::shared_ptr<MZRShopArticle>>();
        if (candidate && candidate->isEqualToShopArticle(article.get()))
            return i;
    }
    return -1;
}

void openPagerOverList(MZRShopArticleDisplayViewController& screen, const std::shared_ptr<MZRHistoryPagingDataSource>& paging,
                       MZRArticleList& list, const QVariant& article)
{
    const MZRArticleListItems items = itemsNewestFirst(list);
    const QVariantList articles = articlesOfItems(items, qsizetype(items.size()));
    // The index below is looked up in the same array the pager receives, so both must come from
    // one sorted copy. The data source takes the new list even when the article is not found and
    // no pager opens.
    paging->setDisplayData(articles);
    const qsizetype index = indexOfArticle(articles, article.value<std::shared_ptr<MZRShopArticle>>());
    if (index >= 0)
        screen.displayPageSlideViewControllerWithDataSource(paging, index);
}

void showDeleteWarningForArticleList(platform::ui::ViewController& screen, MZRArticleList& list,
                                     std::function<void()> afterDeletion)
{
    auto alert = MZRAlertController::controllerWithTitle(platform::localizedString(QStringLiteral("history_delete_list_alert_title")),
                                                         platform::localizedString(QStringLiteral("history_delete_list_alert_message")));
    alert->addCancelAction();
    // The answer arrives later, so both are held as guarded pointers that turn null when their
    // object is destroyed. They are checked separately: the list is emptied even if the screen has
    // gone, and only the follow-up needs the screen.
    QPointer<platform::ui::ViewController> guardedScreen(&screen);
    QPointer<MZRArticleList> guardedList(&list);
    alert->addActionWithTitleWithSyle(
        [guardedScreen, guardedList, afterDeletion = std::move(afterDeletion)](const QString&) {
            if (guardedList)
                guardedList->removeAllArticles();
            if (guardedScreen && afterDeletion)
                afterDeletion();
        },
        platform::localizedString(QStringLiteral("generic_delete")), 2);
    alert->showOnViewController(&screen);
}

} // namespace mzr_history
