#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include <QObject>
#include <QPointer>

#include <memory>

class MZRReadingSamplesHistoryCollectionViewDataSourceDelegate;

namespace platform::ui {
class Button;
class CollectionView;
} // namespace platform::ui

// The full reading-sample history in one flat section: the newest batches of the shared
// list, newest first. Built from the list, never fetched: each load-more press adds one
// batch, and every rebuild ends like a loaded page (the footer stops, the list reloads).
class MZRReadingSamplesHistoryCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    MZRReadingSamplesHistoryCollectionViewDataSource();
    ~MZRReadingSamplesHistoryCollectionViewDataSource() override;

    platform::ui::CollectionView* collectionView() const { return m_collectionView; }
    void setCollectionView(platform::ui::CollectionView* collectionView) { m_collectionView = collectionView; }
    // Not owned.
    MZRReadingSamplesHistoryCollectionViewDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRReadingSamplesHistoryCollectionViewDataSourceDelegate* delegate) { m_delegate = delegate; }

    // Batches shown: 0 when made, 1 after the first load or a reset.
    qint64 increment() const { return m_increment; }
    // The smaller of increment x "SortimentArticleBatchSize" and "MaxReadingSampleHistoryItems".
    qint64 currentNumberOfArticles() const;

    bool infiniteScrolling() const override { return false; }
    bool isMoreDataAvailable() const override;
    quint64 totalNumberOfItems() const override;
    // One batch more, at once.
    void loadMore() override;
    // Shows the newest currentNumberOfArticles() entries of the list again.
    void reloadData();

    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(platform::ui::CollectionView& collectionView,
                                                                            const QString& kind,
                                                                            const platform::ui::IndexPath& indexPath) override;

    // The buttons' actions.
    void deleteList(platform::ui::Button& button);
    void openReadingSample(platform::ui::Button& button);

protected:
    void resetPaging() override { m_increment = 1; }

private:
    QPointer<platform::ui::CollectionView> m_collectionView;
    MZRReadingSamplesHistoryCollectionViewDataSourceDelegate* m_delegate = nullptr;
    qint64 m_increment = 0;
    // The context of the actions given to reused buttons: each use drops the one before.
    std::unique_ptr<QObject> m_targets;
};
