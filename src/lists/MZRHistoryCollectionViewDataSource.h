#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class MZRHistoryCollectionViewDataSourceDelegate;

namespace platform::ui {
class Button;
class CollectionView;
} // namespace platform::ui

// The sections of the history page, built from the two shared history lists:
//   0  empty, under the reading samples' heading
//   1  the newest reading samples, one row at most
//   2  empty, under the articles' heading
//   3… one section per day of the shown article history, newest first (one empty
//      section when there is none); the footer follows the last.
// displayData() holds one QVariantList of articles per section. Built from the lists,
// never fetched: a load-more press adds a batch, and every rebuild ends like a loaded
// page.
class MZRHistoryCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    static constexpr qsizetype kReadingSamplesSection = 1;
    static constexpr qsizetype kFirstDaySection = 3;

    MZRHistoryCollectionViewDataSource();
    ~MZRHistoryCollectionViewDataSource() override;

    // Its width decides how many reading samples fit the row.
    platform::ui::CollectionView* collectionView() const { return m_collectionView; }
    void setCollectionView(platform::ui::CollectionView* collectionView) { m_collectionView = collectionView; }
    // Not owned.
    MZRHistoryCollectionViewDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRHistoryCollectionViewDataSourceDelegate* delegate) { m_delegate = delegate; }

    // Cells per row at the collection view's width, from the last rebuild; 0 before the
    // first, or when not one cell fits.
    quint64 numberOfArticleCellsInRow() const { return m_numberOfArticleCellsInRow; }
    // Batches shown: 0 when made, 1 after the first load or a reset.
    qint64 increment() const { return m_increment; }
    // The day titles of sections 3 and on, in section order.
    const QStringList& sectionHeaderTitles() const { return m_sectionHeaderTitles; }
    // The smaller of increment x "SortimentArticleBatchSize" and "MaxArticleHistoryItems".
    qint64 currentNumberOfArticles() const;
    // The articles of a section; empty past the last.
    QVariantList articlesInSection(qsizetype section) const;

    bool infiniteScrolling() const override { return false; }
    // More of the article history than is shown.
    bool isMoreDataAvailable() const override;
    // Both histories' entries.
    quint64 totalNumberOfItems() const override;
    // One batch more, at once.
    void loadMore() override;
    void reloadData();

    QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const override;
    // The first article with the same id, the reading-sample row before the days; only in
    // the days while the pager goes through the article history (an article may be in both
    // histories, and the page looks for the one the pager showed last).
    std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const override;
    void setLooksInDaysOnly(bool daysOnly) { m_daysOnly = daysOnly; }
    qsizetype numberOfSectionsInCollectionView(platform::ui::CollectionView& collectionView) override;
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(platform::ui::CollectionView& collectionView,
                                                                            const QString& kind,
                                                                            const platform::ui::IndexPath& indexPath) override;

    // The buttons' actions.
    void layoutToggleAction(platform::ui::Button& button);
    void deleteList(platform::ui::Button& button);
    void openReadingSample(platform::ui::Button& button);
    void readingSamplesActionButtonPressed(platform::ui::Button& button);

protected:
    void resetPaging() override { m_increment = 1; }

private:
    QPointer<platform::ui::CollectionView> m_collectionView;
    MZRHistoryCollectionViewDataSourceDelegate* m_delegate = nullptr;
    quint64 m_numberOfArticleCellsInRow = 0;
    qint64 m_increment = 0;
    bool m_daysOnly = false;
    QStringList m_sectionHeaderTitles;
    // The context of the actions given to reused views: it goes with the data source.
    std::unique_ptr<QObject> m_targets;
};
