#pragma once

#include "MZRBaseCollectionViewController.h"
#include "MZRBaseCollectionViewControllerDelegate.h"
#include "MZRShopArticleCollectionViewCell.h"
#include "MZRShopArticleListCellViewDelegate.h"
#include "MZRShopType.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "ui/CollectionView.h"
#include "ui/IndexPath.h"

#include <QMarginsF>
#include <QMetaObject>
#include <QVariant>

#include <functional>
#include <memory>

class GVKFloatingAlert;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;
class MZRShopArticleCollectionViewController;

namespace platform {
struct Notification;
}

// Hears what the article list does; only the selection must be answered.
class MZRShopArticleCollectionViewControllerDelegate : public MZRBaseCollectionViewControllerDelegate {
public:
    // An item was tapped and the data source has an object for it (an article in every
    // list of the app).
    virtual void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller,
                                             const QVariant& article, const platform::ui::IndexPath& indexPath) = 0;
    // A page load ended: after the floating alerts were updated, before the reload.
    virtual void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller)
    {
        (void)controller;
    }
};

// The one screen that shows a list of articles, as a grid or as a list, over a paged
// data source; every article list of the app reuses it, usually as the child of an
// article list screen. It starts the first page with the parent's activity indicator,
// answers a failed load with the offline alert (nothing shown yet) or a toast (a
// further page), keeps the top-left article in view when the layout mode changes and
// hands a tapped article to its delegate.
class MZRShopArticleCollectionViewController : public MZRBaseCollectionViewController,
                                               public MZRContentInsetsHook,
                                               public MZRShopArticleListCellViewDelegate {
    Q_OBJECT

public:
    // Run once at the end of the next finished load, with true.
    using LoadContentCompletion = std::function<void(bool finished)>;

    MZRShopArticleCollectionViewController(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                           MZRShopType shopType, QObject* parent = nullptr);
    ~MZRShopArticleCollectionViewController() override;

    // Also the collection view's data source.
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource() const { return m_dataSource; }
    // Kept as the base's delegate; not owned.
    MZRShopArticleCollectionViewControllerDelegate* delegate() const;
    void setDelegate(MZRShopArticleCollectionViewControllerDelegate* delegate);
    // Picks the cells' views and sizes.
    MZRShopType shopType() const { return m_shopType; }

    // 0 grid, 1 list. The user setting shared by every article list, unless the screen
    // keeps a mode of its own (exclusiveLayoutMode). A new mode is applied at once; the
    // mode already set changes nothing.
    quint64 layoutMode() const;
    void setLayoutMode(quint64 mode);
    bool exclusiveLayoutMode() const { return m_exclusiveLayoutMode; }
    void setExclusiveLayoutMode(bool exclusive) { m_exclusiveLayoutMode = exclusive; }
    // The footer keeps its room even when no more data is there.
    bool alwaysDisplaysFooter() const { return m_alwaysDisplaysFooter; }
    void setAlwaysDisplaysFooter(bool always) { m_alwaysDisplaysFooter = always; }

    // Made with the screen, for the mode the user setting holds then.
    const std::shared_ptr<MZRWebShopCategoryCollectionViewLayout>& layout() const { return m_layout; }
    void setLayout(std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> layout);

    // The screen's one-shot handler; not the data source's page completion.
    LoadContentCompletion loadMoreCompletionHandler() const { return m_loadMoreCompletionHandler; }
    void setLoadMoreCompletionHandler(LoadContentCompletion handler) { m_loadMoreCompletionHandler = std::move(handler); }
    // From the start of a first-page load until the next loadUnloadedData() or
    // resetContent() (a first page still out survives loadUnloadedData()).
    bool isLoading() const { return m_isLoading; }

    // Grid (0) and list (1) cells; no class for other modes. Subclasses answer their own.
    virtual MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const;
    static MZRShopArticleCellClass defaultCellClassForLayoutMode(quint64 mode);

    // Registers the cells of both modes for the screen's shop type and the load-more
    // footer. Subclasses call it and add their own.
    virtual void registerCollectionViewCells();
    // Every appearance and app activation: watches the data source and the app again,
    // applies the layout mode and loads the first page unless items are there or the
    // first page is still out. Forgets a waiting completion handler.
    void loadUnloadedData() override;
    // Without a data source or during a first-page load nothing happens (the handler is
    // dropped). With items: reload only; the handler waits for the next finished load.
    // Else the first page is asked for, with the parent's activity indicator. A list that
    // builds its items itself (the histories) answers nothing here.
    virtual void loadContentWithCompletion(LoadContentCompletion handler);
    // Empties the list for a fresh start (a new sort order or filter); callers follow
    // it with loadContentWithCompletion(). A list that builds its items itself rebuilds them.
    virtual void resetContent();
    void didBecomeActive();

    // Every end of a page load of the data source, while the screen is watching.
    virtual void loadMoreFinished(const platform::Notification& notification);
    // Loading state bits: 1 nothing was shown, 2 no items came, 4 the load failed. A
    // failed first load gets the offline alert with a retry, a failed further page a
    // toast (and no alert); anything else nothing. A server or data fault of the last
    // load gets the load-error alert and toast instead. Subclasses answer alerts of their
    // own.
    virtual QList<GVKFloatingAlert> prepareFloatingAlertsWithDataLoadingState(qulonglong state);

    void invalidateLayout() { setAppearanceWithCurrentLayoutMode(); }
    void setAppearanceWithCurrentLayoutMode();

    // Nothing happens for an article the data source does not hold.
    void scrollToArticle(const std::shared_ptr<MZRShopArticle>& article,
                         platform::ui::CollectionView::ScrollPosition position, bool animated);
    // One row of equal cells: as many default-width cells as fit the view less the
    // insets, at least one; the full width when the class has no default width.
    QSizeF articleBandCellSizeForCellClass(const MZRShopArticleCellClass& cellClass, const QMarginsF& insets);

    // The proposed insets plus the offsets; the scroll indicator runs beside the
    // floating alerts instead of below them.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

    // The list cell's format button: the article feature's format picker for the
    // article; a picked format opens its article page.
    void didPressShowFormatSelectorButton(MZRShopArticleListCellView& shopArticleListCellView,
                                          platform::ui::Button& button) override;
    void showFormatSelectorForArticle(const std::shared_ptr<MZRShopArticle>& article);
    void linkedArticlesViewControllerDidSelectArticle(const std::shared_ptr<MZRShopArticle>& article);
    // The picker closed without a choice; its rows may have changed the lists meanwhile.
    virtual void linkedArticlesViewControllerDidCancel() {}

    // Collection view delegate.
    void willDisplayCell(platform::ui::CollectionView& collectionView, platform::ui::CollectionViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForFooterInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;

protected:
    void viewDidLoad() override;

private:
    MZRShopArticleCollectionViewController(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                           MZRShopType shopType,
                                           std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> layout,
                                           QObject* parent);
    static std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> makeLayout(MZRShopType shopType);
    void stopObserving();

    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    MZRShopType m_shopType;
    std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> m_layout;
    bool m_exclusiveLayoutMode = false;
    bool m_alwaysDisplaysFooter = false;
    bool m_isLoading = false;
    // The fault of the last failed load, as its data source judged it.
    bool m_lastFailureIsServerFault = false;
    LoadContentCompletion m_loadMoreCompletionHandler;
    QMetaObject::Connection m_activation;
};
