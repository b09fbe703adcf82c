#pragma once

#include "MZRShopArticleDisplayViewController.h"

#include <QPointer>

#include <memory>

class MZRHistoryPagingDataSource;
class MZRReadingSamplesHistoryArticleCollectionViewController;
class MZRReadingSamplesHistoryCollectionViewDataSource;

// Every reading sample the customer opened, newest first, in batches with a load-more
// button; pushed by the history page. A cover opens the article pager over the whole
// list; deleting the list returns to the history page.
class MZRReadingSamplesHistoryViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    explicit MZRReadingSamplesHistoryViewController(QObject* parent = nullptr);
    ~MZRReadingSamplesHistoryViewController() override;

    const std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource>& historyDataSource() const
    {
        return m_historyDataSource;
    }
    const std::shared_ptr<MZRHistoryPagingDataSource>& pagingDataSource() const { return m_pagingDataSource; }
    MZRReadingSamplesHistoryArticleCollectionViewController* historyCollectionViewController();

    // No scope bar and no offsets: the proposal is not used.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    // The pager over every sample of the list, at the chosen one.
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;
    void didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index) override;
    // Leaves for the history page once the list was deleted; a load-more press stays.
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<MZRReadingSamplesHistoryCollectionViewDataSource> m_historyDataSource;
    std::shared_ptr<MZRHistoryPagingDataSource> m_pagingDataSource;
    QPointer<MZRReadingSamplesHistoryArticleCollectionViewController> m_historyCollectionViewController;
    bool m_didLeave = false;
};
