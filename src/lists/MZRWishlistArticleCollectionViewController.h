#pragma once

#include "MZRShopArticleCollectionViewController.h"
#include "MZRWishlistArticleCollectionViewControllerDelegate.h"

#include <memory>

class MZRWishlistCollectionViewDataSource;

// The wish list's grid: the local list at once, then the account's under the staleness
// rule; two sections sized here; the empty hint and, for a logged-out user with
// articles, the login hint. Load failures are not shown: the local list stands.
class MZRWishlistArticleCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    static constexpr double kSectionHeaderHeight = 70.0;
    static constexpr double kSectionFooterHeight = 70.0;

    explicit MZRWishlistArticleCollectionViewController(std::shared_ptr<MZRWishlistCollectionViewDataSource> dataSource,
                                                        QObject* parent = nullptr);
    ~MZRWishlistArticleCollectionViewController() override;

    MZRWishlistCollectionViewDataSource* wishlistDataSource() const { return m_wishlistDataSource.get(); }
    // Not owned.
    MZRWishlistArticleCollectionViewControllerDelegate* wishlistControllerDelegate() const { return m_wishlistControllerDelegate; }
    void setWishlistControllerDelegate(MZRWishlistArticleCollectionViewControllerDelegate* delegate)
    {
        m_wishlistControllerDelegate = delegate;
    }

    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;
    static MZRShopArticleCellClass wishlistCellClassForLayoutMode(quint64 mode);
    void registerCollectionViewCells() override;

    // The local list at once, then the account's (60-second rule).
    void loadUnloadedData() override;
    // Redraws from the local list and shows or removes the empty hint.
    void reloadData() override;
    // The picker, presented over the page, covers it without its disappearing: what its rows
    // did to the wish list shows when it closes.
    void linkedArticlesViewControllerDidCancel() override { reloadData(); }
    void loadMoreFinished(const platform::Notification& notification) override;
    // Shown only to a logged-out user with articles, until closed once.
    void showLoginFloatingAlert();
    void hideLoginFloatingAlert();
    // The first row of the article, or the first row when the list no longer holds it.
    void scrollToArticle(const std::shared_ptr<MZRShopArticle>& article,
                         platform::ui::CollectionView::ScrollPosition position, bool animated);
    QSizeF recoCellSize();

    void viewWillAppear(bool animated) override;
    // The recommendation cells that fit one row, for the data source; after every change
    // of the width (appearance, reload, rotation).
    void viewDidLayoutSubviews();
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                  const platform::ui::IndexPath& indexPath) override;

    std::optional<QSizeF> sizeForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                 platform::ui::CollectionViewLayout& layout,
                                                 const platform::ui::IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(platform::ui::CollectionView& collectionView,
                                                    platform::ui::CollectionViewLayout& layout,
                                                    qsizetype section) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;
    std::optional<QSizeF> referenceSizeForFooterInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;

    void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                       const std::shared_ptr<GVKFloatingAlertAction>& action) override;
    void didCloseFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

protected:
    void viewDidLoad() override;

private:
    void registerRecommendationCells(platform::ui::CollectionView& collection);
    MZRShopArticleCellClass recommendationCellClass() const;

    std::shared_ptr<MZRWishlistCollectionViewDataSource> m_wishlistDataSource;
    MZRWishlistArticleCollectionViewControllerDelegate* m_wishlistControllerDelegate = nullptr;
};

inline const QString kMZRWishlistEmptyFloatingAlert = QStringLiteral("kMZRWishlistEmptyFloatingAlert");
inline const QString kMZRWhishlistLoginFloatingAlert = QStringLiteral("kMZRWhishlistLoginFloatingAlert");
