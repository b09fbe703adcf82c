#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRStoreSelectionTableViewController.h"
#include "MZRWishlistArticleCollectionViewControllerDelegate.h"
#include "MZRWishlistCollectionViewDataSourceDelegate.h"
#include "MZRWishlistToolbarDelegate.h"

#include <QPointer>

#include <memory>

class MZRWishlistArticleCollectionViewController;
class MZRWishlistCollectionViewDataSource;
class MZRWishlistToolbar;

// The wish list page of the My lists tab: the grid/list toggle above the wish list's
// articles and its row of recommendations. It opens the article pager, the store
// picker of the availability bar, bookseller profiles and the full recommendation list.
// Every appearance shows the local list at once and then the account's when it is stale.
class MZRWishlistViewController : public MZRShopArticleDisplayViewController,
                                  public MZRWishlistArticleCollectionViewControllerDelegate,
                                  public MZRWishlistCollectionViewDataSourceDelegate,
                                  public MZRStoreSelectionTableViewControllerDelegate,
                                  public MZRWishlistToolbarDelegate,
                                  public MZRFirstLoadReporting {
    Q_OBJECT

public:
    static constexpr double kToolbarHeight = 45.0;

    explicit MZRWishlistViewController(QObject* parent = nullptr);
    ~MZRWishlistViewController() override;

    const std::shared_ptr<MZRWishlistCollectionViewDataSource>& wishlistDataSource() const { return m_wishlistDataSource; }
    // Made with the view.
    MZRWishlistArticleCollectionViewController* wishlistCollectionViewController();
    // Holds the recommended articles while the pager shows them.
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& morvinNextRecosPagingDataSource() const
    {
        return m_morvinNextRecosPagingDataSource;
    }
    MZRWishlistToolbar* toolbar() const { return m_toolbar; }
    // 0 grid, 1 list: the layout setting every article list shares.
    quint64 layoutMode() const { return m_layoutMode; }
    void setLayoutMode(quint64 mode);

    // Until the first load of the list and of its recommendations has ended.
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    // A second tap on the page's own tab forces a download.
    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;

    void collectionDataLoaded(MZRWishlistArticleCollectionViewController& controller) override;
    // A recommendation shown in the pager is no row of the list: nothing to scroll to on
    // the way back.
    void didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index) override;

    void wishlistCollectionViewDatasourceDidPressStoreAvailabilityActionButton(
        MZRWishlistCollectionViewDataSource& dataSource) override;
    void lastArticleDeleted(MZRWishlistCollectionViewDataSource& dataSource) override;
    void wishlistCollectionViewDataSourceWillUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource) override;
    void wishlistCollectionViewDataSourceDidUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource) override;
    void wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(
        MZRWishlistCollectionViewDataSource& dataSource) override;
    void openReviewerProfile(MZRWishlistCollectionViewDataSource& dataSource,
                             const std::shared_ptr<MZRReviewer>& reviewer) override;
    void wishlistCollectionViewDataSourceOpenMoreMorvinNextRecommendations(
        MZRWishlistCollectionViewDataSource& dataSource) override;

    void didSelectStore(MZRStoreSelectionTableViewController& controller,
                        const std::shared_ptr<MZRStoreInfo>& store) override;
    void wishlistToolbarLayoutChanged(MZRWishlistToolbar& toolbar, quint64 layoutMode) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupToolbar();
    void endFirstLoadWhenSettled();
    // The full recommendation list, pushed by the "more" button.
    platform::ui::ViewController* makeMoreRecommendationsScreen();

    std::shared_ptr<MZRWishlistCollectionViewDataSource> m_wishlistDataSource;
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_morvinNextRecosPagingDataSource;
    // The list as it was when a row was tapped, for the pager opened on it.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_wishlistPagingDataSource;
    MZRWishlistToolbar* m_toolbar = nullptr;
    quint64 m_layoutMode = 0;
    // The local lists' generation the page last drew: a clear while it shows redraws it.
    quint64 m_listsGeneration = 0;
    bool m_loadingFirstContent = true;
    bool m_listLoaded = false;
    bool m_pagerOverRecommendations = false;
};
