#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRMorvinNextBooksellerRecords.h"
#include "MZRMorvinNextRecommendationPairing.h"
#include "MZRRecommendationCellView.h"
#include "MZRWishlistArticleListCellViewDelegate.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MZRActionSheetController;
class MZRReviewer;
class MZRShopArticle;
class MZRStoreAvailabilityView;
class MZRWishlistCollectionViewDataSourceDelegate;
class MZRWishlistNotificationView;
class MZRWZWLink;

namespace platform::ui {
class Button;
class CollectionView;
} // namespace platform::ui

// The wish list page's two sections: the wish list's articles (section 0, under the
// store availability bar; in the list layout each book row shows its availability in the
// selected store and has remove and move-to-cart buttons) and one row of works that the
// recommendation service links to the wish list's works, each with a recommending
// bookseller's avatar (section 1, with the "more" header and the last-update footer).
//
// Answers that come late are matched by article, never by position: availability is
// cached per article and store, booksellers are paired with recommendations by work,
// and an answer is written into a cell only while the cell still shows its article.
class MZRWishlistCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource,
                                           public MZRWishlistArticleListCellViewDelegate,
                                           public MZRRecommendationCellViewDelegate {
public:
    // The staleness rule of a plain load.
    static constexpr double kUpdateInterval = 60.0;
    // Links asked for, and so works looked up at most, per recommendation load.
    static constexpr int kRecommendationPageSize = 12;

    struct Availability {
        uint state = 0;
        QString text;
    };

    MZRWishlistCollectionViewDataSource();
    ~MZRWishlistCollectionViewDataSource() override;

    // The next loadMore() downloads the wish list whatever its age.
    bool forceNoCachedDataFetch() const { return m_forceNoCachedDataFetch; }
    void setForceNoCachedDataFetch(bool force) { m_forceNoCachedDataFetch = force; }
    // The grid this data source feeds; its cells receive late answers.
    platform::ui::CollectionView* collectionView() const;
    void setCollectionView(platform::ui::CollectionView* collectionView);
    // Not owned.
    MZRWishlistCollectionViewDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWishlistCollectionViewDataSourceDelegate* delegate) { m_delegate = delegate; }

    // Section 1's articles; empty until loaded.
    const std::vector<std::shared_ptr<MZRShopArticle>>& morvinNextRecommendedArticles() const
    {
        return m_morvinNextRecommendedArticles;
    }
    // Cells that fit one row; the grid sets it on every layout pass.
    qint64 maxNumberOfMorvinNextArticlesInRow() const { return m_maxNumberOfMorvinNextArticlesInRow; }
    void setMaxNumberOfMorvinNextArticlesInRow(qint64 count) { m_maxNumberOfMorvinNextArticlesInRow = count; }
    // The section headers and footer last handed out.
    MZRStoreAvailabilityView* headerView() const;
    MZRWishlistNotificationView* footerView() const;
    MZRActionSheetController* actionSheetController() const { return m_actionSheetController.get(); }
    // The bookseller id (decimal) behind each recommended article, in their order; empty
    // where no link with a bookseller names the article's work.
    const QStringList& morvinNextRecommendedArticlesReviewerIds() const { return m_reviewerIds; }
    const QDateTime& morvinNextRecoUpdateDate() const { return m_morvinNextRecoUpdateDate; }
    void setMorvinNextRecoUpdateDate(const QDateTime& date) { m_morvinNextRecoUpdateDate = date; }
    // Links in the last recommendation answer.
    qint64 numberOfMorvinNextRecos() const { return m_numberOfMorvinNextRecos; }

    // NO downloads the wish list whatever its age; YES follows the staleness rule.
    void updateWishlistDataUseUpdateInterval(bool useUpdateInterval);
    bool isMoreDataAvailable() const override { return false; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }

    // Recommendations.
    void loadMorvinNextRecommendations();
    // No successful load yet, or the wish list was written after the last one.
    bool needsRecoUpdate() const;
    bool hasMoreRecommendations() const;
    // A recommendation request or its works lookup is out.
    bool isLoadingRecommendations() const { return m_recoLoading; }
    // Runs after every recommendation load that ends, with or without new articles.
    void setRecommendationLoadEndedHandler(std::function<void()> handler) { m_recommendationLoadEnded = std::move(handler); }
    qint64 numberOfMorvinNextCells() const;
    void showMoreDovavurazuRecommendations();
    void recommendationCellView(MZRRecommendationCellView& cellView,
                                const std::shared_ptr<MZRReviewer>& bookseller) override;

    // The store availability bar and the rows' availability.
    void storeAvailabilityActionButtonPressed();
    void updateStoreInfoView();
    void checkAvailabilityOfArticleAtIndexPath(const platform::ui::IndexPath& indexPath);
    // Caches the answer for the article and store it was asked for, and shows it when a
    // cell on screen still shows that article.
    void setAvailability(const std::shared_ptr<MZRShopArticle>& article, const QString& storeId,
                         const Availability& availability);
    // For the article at the path in the selected store.
    std::optional<Availability> availabilityForIndexPath(const platform::ui::IndexPath& indexPath) const;
    bool hasAvailabilityForIndexPath(const platform::ui::IndexPath& indexPath) const;

    // Row actions.
    void wishlistArticleListCellViewDidPressDeleteButton(MZRWishlistArticleListCellView& cellView) override;
    void wishlistArticleListCellViewDidPressAddToShoppingCartButton(MZRWishlistArticleListCellView& cellView) override;
    void removeArticleFromWishlist(const std::shared_ptr<MZRShopArticle>& article);
    void deletedLastArticle();
    qsizetype indexOfArticleWithId(const QVariant& articleId) const;
    void deleteItemAtIndexPath(const platform::ui::IndexPath& indexPath);

    qsizetype numberOfSectionsInCollectionView(platform::ui::CollectionView& collectionView) override;
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

    // Work id of an article as its decimal string; empty when it has none.
    static QString workIdString(const QVariant& workId);

    // The booksellers' records, one fetch each for the data source's life.
    MZRMorvinNextBooksellerRecords& booksellerRecords() { return m_booksellers; }

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    // A reset forgets the rows' availability and replaces a load still out; the
    // recommendations stay on screen.
    void resetPaging() override;

private:
    using ArticlePtr = std::shared_ptr<MZRShopArticle>;

    void finishRowAction(const ArticlePtr& article, bool success, const platform::Error& error, const char* failure);
    void recommendationLinksArrived(const std::vector<std::shared_ptr<MZRWZWLink>>& links, quint64 generation);
    void recommendationLoadEnded();
    void recommendedArticlesArrived(const std::vector<MZRMorvinNextRecommendation>& recommendations);
    platform::ui::CollectionViewCell* recommendationCellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                                           const platform::ui::IndexPath& indexPath);
    platform::ui::CollectionReusableView* recommendationHeaderAtIndexPath(platform::ui::CollectionView& collectionView,
                                                                          const platform::ui::IndexPath& indexPath);
    // The cell that shows the article now, if it is on screen.
    MZRWishlistArticleListCellView* visibleRowOfArticle(const ArticlePtr& article) const;
    static QString availabilityKey(const QVariant& articleId, const QString& storeId);

    bool m_forceNoCachedDataFetch = false;
    QPointer<platform::ui::CollectionView> m_collectionView;
    MZRWishlistCollectionViewDataSourceDelegate* m_delegate = nullptr;
    std::vector<ArticlePtr> m_morvinNextRecommendedArticles;
    qint64 m_maxNumberOfMorvinNextArticlesInRow = 0;
    QPointer<MZRStoreAvailabilityView> m_headerView;
    QPointer<MZRWishlistNotificationView> m_footerView;
    std::shared_ptr<MZRActionSheetController> m_actionSheetController;
    // Article id and store id -> state and text.
    QHash<QString, Availability> m_availabilities;
    MZRMorvinNextBooksellerRecords m_booksellers;
    QStringList m_reviewerIds;
    QDateTime m_morvinNextRecoUpdateDate;
    qint64 m_numberOfMorvinNextRecos = 0;
    // Counts resets, which replace a wish-list load still out.
    quint64 m_loadGeneration = 0;
    // Drops the answer of a recommendation load that a later one replaced.
    quint64 m_recoGeneration = 0;
    // When the load of that generation asked: the list it was asked for is the list of then.
    QDateTime m_recoLoadAsked;
    bool m_recoLoading = false;
    std::function<void()> m_recommendationLoadEnded;
    std::shared_ptr<MZRWishlistCollectionViewDataSource*> m_self;
};
