#pragma once

#include "MZRBaseCollectionViewController.h"
#include "MZRBaseViewController.h"
#include "MZRInspirationModule.h"

#include "foundation/NotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class MZRShopArticle;
class MZRShopCategory;

namespace platform::ui {
class CollectionViewCell;
}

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
class MZRInspirationCollectionViewController : public MZRBaseCollectionViewController, public MZRContentInsetsHook {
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
    void showOfflineFloatingAlertForErrorCode(int code);
    // The banner that fits the login state; the page's selection work fills it in.
    virtual void showFloatingAlertForLoginState() {}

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
    QMetaObject::Connection m_activation;
};
