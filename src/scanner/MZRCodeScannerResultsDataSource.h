#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include <QPointer>

#include <functional>
#include <memory>

class MZRCodeScannerResultsCollectionViewCellDelegate;
class MZRCodeScannerResultsDataSource;
class MZRShopArticle;

namespace platform::ui {
class Button;
class CollectionView;
}

// Hears the delete buttons of the scan results.
class MZRCodeScannerResultsDataSourceDelegate {
public:
    virtual ~MZRCodeScannerResultsDataSourceDelegate() = default;
    // The delete-all cell's button.
    virtual void codeScannerResultsDataSourceDidPressDeleteButton(MZRCodeScannerResultsDataSource& dataSource) = 0;
    // The remove button of a deprecated entry's card, with the entry's index at the press.
    virtual void codeScannerResultsDataSourceDeleteArticleAtIndex(MZRCodeScannerResultsDataSource& dataSource,
                                                                  qsizetype index) = 0;
};

// The shown scan results (displayData: the articles, front first) with a trailing
// delete-all cell, always there, also for an empty list. It also keeps the shown list
// and the stored one in step: every change made here is stored at once.
class MZRCodeScannerResultsDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRCodeScannerResultsDataSource();
    ~MZRCodeScannerResultsDataSource() override;

    // Not owned.
    MZRCodeScannerResultsDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRCodeScannerResultsDataSourceDelegate* delegate) { m_delegate = delegate; }
    // Becomes the delegate of every results card; not owned.
    MZRCodeScannerResultsCollectionViewCellDelegate* componentViewController() const { return m_componentViewController; }
    void setComponentViewController(MZRCodeScannerResultsCollectionViewCellDelegate* controller)
    {
        m_componentViewController = controller;
    }

    // --- the shown list ----------------------------------------------------------------
    // The stored list becomes the shown one; the grid reloads.
    void loadPersistedArticles(platform::ui::CollectionView* grid);
    // A find goes to the front; an entry of the same article moves there with its own
    // data and mark instead, and the front entry itself changes nothing. `batchFinished`
    // runs when the grid's update has finished.
    void addArticleToResults(const std::shared_ptr<MZRShopArticle>& article, platform::ui::CollectionView* grid,
                             std::function<void()> batchFinished = {});
    void removeArticleAtIndex(qsizetype index, platform::ui::CollectionView* grid);
    void removeAllArticles(platform::ui::CollectionView* grid);
    // The first shown entry with that id, else null.
    std::shared_ptr<MZRShopArticle> articleWithId(const QVariant& articleId) const;
    std::vector<std::shared_ptr<MZRShopArticle>> articles() const;

    // --- data source ---------------------------------------------------------------------
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }

    void deleteAllResults();
    // The entry whose card holds the button, looked up at the press.
    void deleteDeprecatedArticle(platform::ui::Button& button, platform::ui::CollectionView& collectionView);

protected:
    // Nothing to fetch: the list is all there.
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override {}

private:
    void setArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);

    MZRCodeScannerResultsDataSourceDelegate* m_delegate = nullptr;
    MZRCodeScannerResultsCollectionViewCellDelegate* m_componentViewController = nullptr;
    // Guards the button actions against a data source that is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
