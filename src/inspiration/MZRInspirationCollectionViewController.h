#pragma once

#include "MZRBaseCollectionViewController.h"
#include "MZRBaseViewController.h"
#include "MZRBooksellerCellView.h"
#include "MZRCoverWheelView.h"
#include "MZRInspirationModule.h"
#include "MZRMorvinNextSearchViewControllerDelegate.h"
#include "MZRMorvinNextTeaserCollectionViewCell.h"

#include "foundation/Error.h"
#include "foundation/NotificationCenter.h"
#include "ui/SearchBar.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MZRBooksellerProfileReviewsCollectionViewDataSource;
class MZRBooksellerReviewsCollectionViewDataSource;
class MZRFavorite;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRInspirationDetailPagesDataSource;
class MZRShopArticle;
class MZRShopCategory;
class MZRShopCategoryCollectionViewDataSource;

namespace platform::ui {
class Button;
class CollectionViewCell;
}

inline const QString kMZRInspirationLoginFloatingAlert = QStringLiteral("kMZRInspirationLoginFloatingAlert");
inline const QString kMZRInspirationFavoriteFloatingAlert = QStringLiteral("kMZRInspirationFavoriteFloatingAlert");

// The flow layout of the inspiration page; its own class so that the page can be told
// apart by its layout.
class MZRCollectionViewInspirationLayout : public platform::ui::CollectionViewFlowLayout {};

// What the page registers and dequeues for one module type.
struct MZRInspirationCellClassInfo {
    std::function<platform::ui::CollectionViewCell*()> cellFactory; // empty: the type has no cell
    QString reuseIdentifier;
    QSizeF defaultCellSize; // empty when the size is computed
};

// The inspiration page: one section per module of the books configuration, article and
// review modules loaded lazily, one request per module. It stays empty until the app's
// backend set-up has ended and offers a retry when loading failed.
class MZRInspirationCollectionViewController : public MZRBaseCollectionViewController,
                                               public MZRContentInsetsHook,
                                               public CoverWheelViewDelegate,
                                               public MZRBooksellerCellViewDelegate,
                                               public MZRMorvinNextSearchDidSelectArticle,
                                               public MZRMorvinNextSearchDidSearchForTerm,
                                               public MZRMorvinNextSearchStartSortimentSearch,
                                               public MZRMorvinNextSearchDidStartScanner,
                                               public platform::ui::SearchBarDelegate {
    Q_OBJECT

public:
    static constexpr double kMZRInspirationCollectionViewControllerContentPaddingLeftRightiPhone = 10.0;
    static constexpr double kMZRInspirationCollectionViewControllerContentPaddingLeftRightiPad = 20.0;
    // How long a reload may run before the page shows its spinner.
    static constexpr double kActivityIndicatorDelay = 2.0;

    using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;
    using ModuleList = std::vector<std::shared_ptr<MZRInspirationModule>>;

    static MZRInspirationCollectionViewController* collectionViewControllerWithInspirationLayout();
    explicit MZRInspirationCollectionViewController(std::shared_ptr<MZRCollectionViewInspirationLayout> layout,
                                                    QObject* parent = nullptr);
    ~MZRInspirationCollectionViewController() override;

    // The modules shown, one section each; the all-favourites page shows its own.
    virtual ModuleList bookInspirationModules() const;
    bool hasData() const { return !bookInspirationModules().empty(); }
    static MZRInspirationCellClassInfo cellClassInfoForModuleType(quint64 type);
    static QString cellReuseIdentifierForModuleType(quint64 type) { return cellClassInfoForModuleType(type).reuseIdentifier; }
    unsigned numberOfArticleCellsInRowForWidth(double width) const;
    unsigned numberOfArticleCellsInRow() const { return m_numberOfArticleCellsInRow; }
    double contentMarginLeftRight() const { return m_contentMarginLeftRight; }
    MZRCollectionViewInspirationLayout* inspirationLayout();
    bool isDataLoadedForSection(qsizetype section) const;
    bool hasLoadingDataFailedForFavoritesModule(const std::shared_ptr<MZRInspirationModule>& module) const;
    void loadDataForModule(const std::shared_ptr<MZRInspirationModule>& module, qsizetype section, unsigned maxNumberOfItems);
    static QString sortOptionForModule(const std::shared_ptr<MZRInspirationModule>& module);
    static QVariantMap filterOptionsForModule(const std::shared_ptr<MZRInspirationModule>& module);
    double heightForMorvinNextModule() const;

    // The loaded content of a module; empty when there is none.
    Articles subModuleDataForModule(const std::shared_ptr<MZRInspirationModule>& module) const;
    // How many modules have content stored.
    qsizetype subModuleDataCount() const { return m_subModuleData.size(); }
    bool isModuleLoading(const std::shared_ptr<MZRInspirationModule>& module) const;
    const std::vector<std::shared_ptr<MZRShopCategory>>& mainCategories() const { return m_mainCategories; }

    bool initialLoadingFinished() const { return m_initialLoadingFinished; }
    bool needsInspirationReload() const { return m_needsInspirationReload; }
    bool isReloadingInspiration() const { return m_isReloadingInspiration; }
    virtual bool shouldShowActivityIndicator() const;
    bool haveFavoritesChanged() const;
    QDateTime lastReloadDate() const { return m_lastReloadDate; }

    // The first fill has ended: the set-up's notice handled, no configuration or module
    // loading, and the carousels on screen have their covers or gave up.
    bool isSettled();

    virtual void resetInspirationData();
    virtual void updateViewAfterLoadingWithNotification(const platform::Notification& notification);
    // The set-up's (code 2) or the configuration's (code 1) failed load: offline or the server's fault.
    void showLoadFailureFloatingAlertForError(const platform::Error& error);
    // The banner that fits the login state: favourites when logged in, else the login.
    virtual void showFloatingAlertForLoginState();

    // --- Selection, headers and banners

    // How many pages the article pages load while looking for the tapped article again.
    static constexpr int kMaximumPositioningPages = 10;

    void headerActionButtonPressed(platform::ui::Button* button);
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
    void showAllFavoritesAction(platform::ui::Button* button);
    void coverWheelViewDidSelectItem(MZRCoverWheelView& wheel, const std::shared_ptr<MZRShopArticle>& item) override;
    void booksellerCellView(MZRBooksellerCellView& cellView, const std::shared_ptr<MZRShopArticle>& article,
                            platform::ui::Button* button) override;

    // A category's article list; also what a category's app URL opens on this tab.
    void showCategoryWithId(const QVariant& categoryId, const QString& name, const QString& sortOption,
                            const std::optional<QVariantMap>& filterOptions, bool reloadWithoutFilterIfNoResults,
                            MZRShopType shopType);
    // A favourite category once the backend still knows it.
    void showFavoriteFromButton(platform::ui::Button* button, const QVariant& categoryId, const QString& name,
                                const QString& sortOption, const std::optional<QVariantMap>& filterOptions,
                                MZRShopType shopType);
    void askUserToDeleteFavoriteCategoryWithId(const QVariant& categoryId);
    void askUserToDeleteFavoriteBooksellerWithId(const QString& reviewerId, const QString& title);
    void showRecommendationsWithSubElement(const std::shared_ptr<MZRInspirationModuleSubElement>& element);
    void showAllReviewsWithURLString(const QString& url);
    void showAllFavoriteBooksellers();
    void showAllFavoriteCategories();
    // The swipeable article pages; with `usingLoadFinishedBlock` the data source loads its
    // list from the first page and the pages move to the tapped article within it.
    void showArticleDetailPageWithDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource,
                                             qsizetype selectedIndex, bool usingLoadFinishedBlock);

    virtual void showLoginFloatingAlert();
    void hideLoginFloatingAlert();
    void showFavouriteFloatingAlert();
    void hideFavouriteFloatingAlert();
    void didCloseFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;

    void showMorvinNextSearch();
    void showMorvinNextScanner();
    void showMorvinNextHelp();
    void toggleMorvinNextModule();
    MZRMorvinNextTeaserCollectionViewCell* morvinNextTeaserCell() const { return m_morvinNextTeaserCell; }

    void morvinNextSearchViewControllerDidSelectArticle(MZRMorvinNextSearchViewController& controller,
                                                        const std::shared_ptr<MZRShopArticle>& article) override;
    void morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController& controller,
                                                        const QString& term) override;
    void morvinNextSearchViewControllerStartSortimentSearchWithTerm(MZRMorvinNextSearchViewController& controller,
                                                                    const QString& term) override;
    void didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override;
    // The teaser's field: what is typed there is the term its search starts with, kept over
    // the page's reloads as the graph search's last one; Return starts that search.
    void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    // The article pages' sources, one per origin, kept while their pages may show.
    const std::shared_ptr<MZRInspirationDetailPagesDataSource>& coverWeelDetailPagesDataSource();
    const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& detailPagesDataSource() const { return m_detailPagesDataSource; }
    const std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource>& detailReviewsPagesDataSource() const
    {
        return m_detailReviewsPagesDataSource;
    }
    const std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource>& detailBooksellerDataSource() const
    {
        return m_detailBooksellerDataSource;
    }
    // The favourite bookseller's load ended with a definite "not found" (404, or an
    // answer without a reviewer), not with a failure that may pass.
    bool isFavoriteBooksellerNotFound(const std::shared_ptr<MZRInspirationModule>& module) const;
    // The same for any favourite: a bookseller, or a category that answered 404 or nothing.
    bool isFavoriteNotFound(const std::shared_ptr<MZRInspirationModule>& module) const;
    // The retry of a favourite whose load failed.
    void retryLoadingModule(const std::shared_ptr<MZRInspirationModule>& module);

    void reloadData() override;
    void loadUnloadedData() override;
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // Data source and flow-layout delegate.
    qsizetype numberOfSectionsInCollectionView(platform::ui::CollectionView& collectionView) override;
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(platform::ui::CollectionView& collectionView,
                                                                            const QString& kind,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                 platform::ui::CollectionViewLayout& layout,
                                                 const platform::ui::IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(platform::ui::CollectionView& collectionView,
                                                    platform::ui::CollectionViewLayout& layout, qsizetype section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(platform::ui::CollectionView& collectionView,
                                                                   platform::ui::CollectionViewLayout& layout,
                                                                   qsizetype section) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;

Q_SIGNALS:
    // Sent whenever a load ends and the page is settled.
    void loadingSettled();

protected:
    void viewDidLoad() override;
    void registerCellsOnCollectionView(platform::ui::CollectionView& collectionView);

private:
    std::shared_ptr<MZRInspirationModule> moduleAtSection(qsizetype section) const;
    double pageWidth() const;
    // Stores a module's content, unless the module is no longer shown.
    void storeContent(const std::shared_ptr<MZRInspirationModule>& module, const Articles& articles);
    void reloadSectionOfModule(const std::shared_ptr<MZRInspirationModule>& module, qsizetype section);
    void backendLoadingFinishedAction(const platform::Notification& notification);
    void inspirationDataLoadingFinishedAction(const platform::Notification& notification);
    void categoryTreeFinishedAction();
    void reportIfSettled();
    // Opens the screen that offers to remove a favourite that no longer exists.
    void pushRemoveFavoriteScreen(const std::shared_ptr<MZRFavorite>& favorite);
    // The bookseller's profile, or the remove screen when the backend does not know it;
    // a failure that may pass shows a toast.
    void checkFavoriteBookseller(platform::ui::Button* button, const std::shared_ptr<MZRInspirationModule>& module);
    static void showFailureToast(const platform::Error& error);

    std::vector<std::shared_ptr<MZRShopCategory>> m_mainCategories;
    unsigned m_numberOfArticleCellsInRow = 0;
    // Keyed by the module's serial id: an address may be taken by a later module.
    QHash<quint64, Articles> m_subModuleData;
    QSet<quint64> m_currentlyLoadingModules;
    bool m_needsInspirationReload = false;
    bool m_isReloadingInspiration = false;
    bool m_initialLoadingFinished = false;
    bool m_delaysActivityIndicator = false;
    double m_contentMarginLeftRight = kMZRInspirationCollectionViewControllerContentPaddingLeftRightiPhone;
    QDateTime m_lastReloadDate;
    // The end of a set-up that ended before this page was made, taken as its notice.
    QDateTime m_replayedSetupEnd;
    QMetaObject::Connection m_activation;

    std::shared_ptr<MZRInspirationDetailPagesDataSource> m_coverWeelDetailPagesDataSource;
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> m_detailPagesDataSource;
    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> m_detailReviewsPagesDataSource;
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> m_detailBooksellerDataSource;
    QPointer<MZRMorvinNextTeaserCollectionViewCell> m_morvinNextTeaserCell;
    QSet<quint64> m_notFoundFavoriteModules;
    // Favourite booksellers found without a review yet: loaded, with nothing to show but
    // their header.
    QSet<quint64> m_emptyFavoriteModules;
};
