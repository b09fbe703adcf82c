/*
 * Shows the reading-sample history by wiring one shared data source into the inherited article
 * screen and a second, paging one into the pager. The constructor makes both, the factory method
 * hands the first to the collection controller, and viewDidLoad() asks for the first batch. A
 * selection opens the pager, whose position comes back as the selected article. Each report of
 * loaded articles is checked for a deleted list, which pops the navigation stack once.
 */
#include "MZRReadingSamplesHistoryViewController.h"

#include "MZRArticleList.h"
#include "MZRHistoryLists.h"
#include "MZRHistoryPagingDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRReadingSamplesHistoryArticleCollectionViewController.h"
#include "MZRReadingSamplesHistoryCollectionViewDataSource.h"
#include "MZRShopArticleDisplayView.h"

#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

MZRReadingSamplesHistoryViewController::MZRReadingSamplesHistoryViewController(QObject* parent)
    : MZRShopArticleDisplayViewController(MZRReadingSamplesHistoryArticleCollectionViewController::kShopType, parent)
    , m_historyDataSource(std::make_shared<MZRReadingSamplesHistoryCollectionViewDataSource>())
    , m_pagingDataSource(std::make_shared<MZRHistoryPagingDataSource>())
{
    // The identifier comes from the same class description the collection controller offers, so
    // data source and controller agree on one cell.
    m_historyDataSource->setCellReuseIdentifier(
        MZRReadingSamplesHistoryArticleCollectionViewController::readingSampleCellClass().reuseIdentifier);
    setDataSource(m_historyDataSource);
}

MZRReadingSamplesHistoryViewController::~MZRReadingSamplesHistoryViewController() = default;

MZRShopArticleCollectionViewController* MZRReadingSamplesHistoryViewController::makeArticleCollectionViewController()
{
    // Kept under its concrete type for didDeleteList() and the inset call; the QPointer turns null
    // by itself if the controller is destroyed.
    m_historyCollectionViewController = new MZRReadingSamplesHistoryArticleCollectionViewController(m_historyDataSource);
    return m_historyCollectionViewController;
}

MZRReadingSamplesHistoryArticleCollectionViewController* MZRReadingSamplesHistoryViewController::historyCollectionViewController()
{
    // Called for its effect: the pointer is set only in makeArticleCollectionViewController(), so
    // the base must have had the chance to run that before it is read.
    articleCollectionViewController();
    return m_historyCollectionViewController;
}

void MZRReadingSamplesHistoryViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    contentView()->removeScopeView();
    setHidesScopeBar(true);
    // The first batch is asked for once per loaded view; later appearances only redraw.
    m_historyDataSource->loadMore();
    setShouldScrollToArticle(true);
    setTitle(platform::localizedString(QStringLiteral("history_recently_viewed_reading_samples_title")));
}

void MZRReadingSamplesHistoryViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    // The list as it is now; its articles are not refreshed here.
    m_historyDataSource->reloadData();
    historyCollectionViewController()->collectionView()->reloadData();
}

void MZRReadingSamplesHistoryViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    (void)insets;
    historyCollectionViewController()->setScrollViewIndicatorInsetOffset(QMarginsF());
}

void MZRReadingSamplesHistoryViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller,
                                                                         const QVariant& article,
                                                                         const platform::ui::IndexPath& indexPath)
{
    (void)controller;
    (void)indexPath;
    mzr_history::openPagerOverList(*this, m_pagingDataSource, MZRArticleList::defaultReadingSamplesHistory(), article);
}

void MZRReadingSamplesHistoryViewController::didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index)
{
    (void)pager;
    // The pager's index counts items of section 0. A variant that holds another type yields a null
    // pointer here.
    setSelectedArticle(m_pagingDataSource->objectForIndexPath(platform::ui::IndexPath::forItem(index, 0))
                           .value<std::shared_ptr<MZRShopArticle>>());
}

void MZRReadingSamplesHistoryViewController::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    (void)controller;
    // Every rebuild reports loaded articles, a load-more press too: only a deletion leaves.
    if (m_didLeave || !m_historyCollectionViewController || !m_historyCollectionViewController->didDeleteList())
        return;
    // Set before the pop, so a further report during the animation cannot pop a second time.
    m_didLeave = true;
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
