#include "MZRHistoryViewController.h"

#include "MZRArticleList.h"
#include "MZRDateAddition.h"
#include "MZRHistoryArticleCollectionViewController.h"
#include "MZRHistoryCollectionViewDataSource.h"
#include "MZRHistoryLists.h"
#include "MZRHistoryPagingDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticleDisplayView.h"

#include "foundation/MainQueue.h"
#include "ui/IndexPath.h"

#include <utility>

MZRHistoryViewController::MZRHistoryViewController(QObject* parent)
    : MZRShopArticleDisplayViewController(MZRHistoryArticleCollectionViewController::kShopType, parent)
    , m_historyDataSource(std::make_shared<MZRHistoryCollectionViewDataSource>())
    , m_pagingDataSource(std::make_shared<MZRHistoryPagingDataSource>())
{
    // The list cell's; the list sets the one of its mode again when it shows.
    m_historyDataSource->setCellReuseIdentifier(
        MZRShopArticleCollectionViewController::defaultCellClassForLayoutMode(1).reuseIdentifier);
    setDataSource(m_historyDataSource);
}

MZRHistoryViewController::~MZRHistoryViewController() = default;

MZRShopArticleCollectionViewController* MZRHistoryViewController::makeArticleCollectionViewController()
{
    m_historyCollectionViewController = new MZRHistoryArticleCollectionViewController(m_historyDataSource);
    return m_historyCollectionViewController;
}

MZRHistoryArticleCollectionViewController* MZRHistoryViewController::historyCollectionViewController()
{
    articleCollectionViewController();
    return m_historyCollectionViewController;
}

void MZRHistoryViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    contentView()->removeScopeView();
    setHidesScopeBar(true);
    m_historyDataSource->loadMore();
    // Back from the pager, the list scrolls to the article shown last.
    setShouldScrollToArticle(true);
    // A history changed while the page shows takes its rows: cleared (a logout, another
    // user's login), or added to under a screen presented over the page, which covers it
    // without its disappearing (an article opened in the tablet's search, the reader).
    // Looked at on the next turn, after a deletion of the page's own has ended.
    for (MZRArticleList* history : {&MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()})
        connect(history, &MZRArticleList::listItemsChanged, this, [self = QPointer(this)] {
            platform::dispatchMainAsync([self] {
                if (self && self->isAppearing())
                    self->historyCollectionViewController()->reloadData();
            });
        });
}

void MZRHistoryViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    MZRArticleList& articles = MZRArticleList::defaultArticleHistory();
    const QDateTime changed = articles.lastUpdateDate();
    if (!changed.isValid() || !mzr_isTimeIntervalPassed(changed, kRefreshInterval)) {
        historyCollectionViewController()->reloadData();
        return;
    }
    // A failed refresh changes nothing and still reloads. It ends after the appearance's
    // scroll to the article shown last in the pager, so it brings that one back itself.
    const std::shared_ptr<MZRShopArticle> shownLast = shouldScrollToArticle() ? selectedArticle() : nullptr;
    QPointer<MZRHistoryViewController> self(this);
    articles.updateArticleMetadateWithCompletion([self, shownLast] {
        if (!self)
            return;
        self->historyCollectionViewController()->reloadData();
        if (shownLast && self->reachArticle(shownLast))
            self->historyCollectionViewController()->scrollToArticle(
                shownLast,
                platform::ui::CollectionView::ScrollPositionCenteredVertically
                    | platform::ui::CollectionView::ScrollPositionCenteredHorizontally,
                true);
    });
}

void MZRHistoryViewController::viewDidAppear(bool animated)
{
    // Back from the pager on an article past the first batch: the appearance's reload
    // shows one batch, which would end before it.
    if (shouldScrollToArticle() && selectedArticle())
        reachArticle(selectedArticle());
    MZRShopArticleDisplayViewController::viewDidAppear(animated);
}

bool MZRHistoryViewController::reachArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    const QVariant wanted = QVariant::fromValue(article);
    bool grown = false;
    // A history longer than the page may show stays "more" at that cap.
    for (qint64 shown = m_historyDataSource->currentNumberOfArticles();
         !m_historyDataSource->indexPathForObject(wanted) && m_historyDataSource->isMoreDataAvailable();) {
        m_historyDataSource->loadMore();
        grown = true;
        if (m_historyDataSource->currentNumberOfArticles() <= std::exchange(shown, m_historyDataSource->currentNumberOfArticles()))
            break;
    }
    MZRHistoryArticleCollectionViewController* list = historyCollectionViewController();
    if (grown && list->isViewLoaded())
        list->collectionView()->reloadData();
    return m_historyDataSource->indexPathForObject(wanted).has_value();
}

void MZRHistoryViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    (void)insets;
    MZRHistoryArticleCollectionViewController* list = historyCollectionViewController();
    list->setCollectionViewContentInsetOffset(QMarginsF());
    list->setScrollViewIndicatorInsetOffset(QMarginsF());
}

void MZRHistoryViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller,
                                                           const QVariant& article, const platform::ui::IndexPath& indexPath)
{
    (void)controller;
    MZRArticleList* list = nullptr;
    if (indexPath.section() == MZRHistoryCollectionViewDataSource::kReadingSamplesSection)
        list = &MZRArticleList::defaultReadingSamplesHistory();
    else if (indexPath.section() >= MZRHistoryCollectionViewDataSource::kFirstDaySection)
        list = &MZRArticleList::defaultArticleHistory();
    if (!list)
        return;
    m_historyDataSource->setLooksInDaysOnly(list == &MZRArticleList::defaultArticleHistory());
    mzr_history::openPagerOverList(*this, m_pagingDataSource, *list, article);
}

void MZRHistoryViewController::didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index)
{
    (void)pager;
    setSelectedArticle(m_pagingDataSource->objectForIndexPath(platform::ui::IndexPath::forItem(index, 0))
                           .value<std::shared_ptr<MZRShopArticle>>());
}
