#pragma once

#include "MZRShopArticleDisplayViewController.h"

#include <QPointer>

#include <memory>

class MZRHistoryArticleCollectionViewController;
class MZRHistoryCollectionViewDataSource;
class MZRHistoryPagingDataSource;

// The first page of the My lists tab: the reading samples opened last and the articles
// viewed, by day, newest first. An appearance shows the lists as stored, or first
// refreshes the viewed articles from the backend when the list has not changed for a
// minute. A chosen article opens the pager over its whole list.
class MZRHistoryViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    // The least age of the article history's last change before an appearance refreshes it.
    static constexpr double kRefreshInterval = 60.0;

    explicit MZRHistoryViewController(QObject* parent = nullptr);
    ~MZRHistoryViewController() override;

    const std::shared_ptr<MZRHistoryCollectionViewDataSource>& historyDataSource() const { return m_historyDataSource; }
    const std::shared_ptr<MZRHistoryPagingDataSource>& pagingDataSource() const { return m_pagingDataSource; }
    MZRHistoryArticleCollectionViewController* historyCollectionViewController();

    // No scope bar and no offsets.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // The reading-sample row and the days open the pager over their whole list.
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;
    void didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    // Shows as many batches as reach the article; whether it is in the list then.
    bool reachArticle(const std::shared_ptr<MZRShopArticle>& article);

    std::shared_ptr<MZRHistoryCollectionViewDataSource> m_historyDataSource;
    std::shared_ptr<MZRHistoryPagingDataSource> m_pagingDataSource;
    QPointer<MZRHistoryArticleCollectionViewController> m_historyCollectionViewController;
};
