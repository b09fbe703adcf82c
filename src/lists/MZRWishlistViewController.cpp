/*
 * Runs the wish list page by joining a shared data source, the grid that shows it, the layout
 * toolbar and an article pager. The data source reports row actions and loaded recommendations
 * here as delegate calls, which become indicators, reloads and pushed screens. A tap copies the
 * tapped section's articles into a separate paging source, and the article last paged to is
 * remembered so that the grid can scroll to it after its next load. The first load counts as
 * finished only when both the list and the recommendations have settled.
 */
#include "MZRWishlistViewController.h"

#include "MZRBooksellerHooks.h"
#include "MZRMorvinNextWishlistRecommendationsViewController.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWishlistArticleCollectionViewController.h"
#include "MZRWishlistCollectionViewDataSource.h"
#include "MZRWishlistToolbar.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRUserSettings.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/CollectionView.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

#include <QPointer>

#include <algorithm>

using platform::ui::CollectionView;

MZRWishlistViewController::MZRWishlistViewController(QObject* parent)
    : MZRShopArticleDisplayViewController(MZRShopTypeToys, parent)
    , m_wishlistDataSource(std::make_shared<MZRWishlistCollectionViewDataSource>())
    , m_morvinNextRecosPagingDataSource(std::make_shared<MZRFetchMoreArrayCollectionViewDataSource>())
    , m_wishlistPagingDataSource(std::make_shared<MZRFetchMoreArrayCollectionViewDataSource>())
{
    m_wishlistDataSource->setCellReuseIdentifier(
        MZRWishlistArticleCollectionViewController::wishlistCellClassForLayoutMode(1).reuseIdentifier);
    m_wishlistDataSource->setDelegate(this);
    setDataSource(m_wishlistDataSource);
    m_layoutMode = MZRUserSettings().layoutMode();
    m_wishlistDataSource->setRecommendationLoadEndedHandler([this] { endFirstLoadWhenSettled(); });
}

// The data source is shared with the grid and may outlive this object. Its delegate pointer and
// the handler's captured this are both plain pointers, so both are cleared here.
MZRWishlistViewController::~MZRWishlistViewController()
{
    m_wishlistDataSource->setDelegate(nullptr);
    m_wishlistDataSource->setRecommendationLoadEndedHandler({});
}

// Reached from two sides, the end of a recommendation load and the posted call after the first
// list load; whichever comes last gets through. Clearing the flag before finishing makes later
// calls return early.
void MZRWishlistViewController::endFirstLoadWhenSettled()
{
    if (!m_loadingFirstContent || !m_listLoaded || m_wishlistDataSource->isLoadingRecommendations())
        return;
    m_loadingFirstContent = false;
    // A subclass may wait for more.
    if (!isLoadingFirstContent())
        firstLoadDidFinish();
}

MZRShopArticleCollectionViewController* MZRWishlistViewController::makeArticleCollectionViewController()
{
    auto* grid = new MZRWishlistArticleCollectionViewController(m_wishlistDataSource, this);
    grid->setDelegate(this);
    grid->setWishlistControllerDelegate(this);
    return grid;
}

MZRWishlistArticleCollectionViewController* MZRWishlistViewController::wishlistCollectionViewController()
{
    // The cast is unchecked and holds because makeArticleCollectionViewController creates this
    // type; an override has to return it or a subclass of it.
    return static_cast<MZRWishlistArticleCollectionViewController*>(articleCollectionViewController());
}

void MZRWishlistViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    contentView()->removeScopeView();
    setShouldScrollToArticle(false);
    setupToolbar();
    // Lists cleared while the page shows (a logout, another user's login, another shop):
    // the rows were of the lists that went, and nothing else would draw the page again.
    m_listsGeneration = MZRBackendService::localListsGeneration();
    connect(&MZRArticleList::defaultWishlist(), &MZRArticleList::listItemsChanged, this, [this] {
        const quint64 lists = MZRBackendService::localListsGeneration();
        // The signal also fires for changes within the same lists. While the counter still reads,
        // say, 4, nothing is done; once it reads 5, the rows belong to lists that are gone.
        if (lists == m_listsGeneration)
            return;
        m_listsGeneration = lists;
        // Off screen only the new counter is kept, since viewWillAppear reloads the grid anyway.
        if (isAppearing())
            wishlistCollectionViewController()->loadUnloadedData();
    });
}

void MZRWishlistViewController::setupToolbar()
{
    platform::ui::View* content = contentView()->contentViewContainer();
    const QRectF area = content->bounds();
    m_toolbar = new MZRWishlistToolbar(QRectF(0, 0, area.width(), kToolbarHeight));
    m_toolbar->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    m_toolbar->setDelegate(this);
    content->addSubview(m_toolbar);
    // The grid starts below the bar and keeps to the other three edges.
    platform::ui::View* grid = wishlistCollectionViewController()->view();
    // The lower bound keeps the height from going negative while the container is shorter than the
    // bar.
    grid->setFrame(QRectF(0, kToolbarHeight, area.width(), std::max(0.0, area.height() - kToolbarHeight)));
    grid->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
}

void MZRWishlistViewController::viewWillAppear(bool animated)
{
    MZRShopArticleDisplayViewController::viewWillAppear(animated);
    wishlistCollectionViewController()->reloadData();
    // Read again on every appearance, as the stored mode may have changed since. The toolbar takes
    // it without calling back, so this does not end in wishlistToolbarLayoutChanged.
    m_layoutMode = MZRUserSettings().layoutMode();
    if (m_toolbar)
        m_toolbar->setLayoutMode(m_layoutMode);
}

void MZRWishlistViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    (void)insets;
    wishlistCollectionViewController()->setScrollViewIndicatorInsetOffset(QMarginsF());
}

void MZRWishlistViewController::didSelectViewControllerWithPreviousViewController(
    platform::ui::TabBarController& tabBarController, platform::ui::ViewController* previous)
{
    MZRShopArticleDisplayViewController::didSelectViewControllerWithPreviousViewController(tabBarController, previous);
    // Selecting the tab while this same kind of screen was already showing acts as a refresh and
    // downloads whatever the list's age. A null or unrelated previous screen makes the cast null
    // and leaves the list as it is.
    auto* previousScreen = dynamic_cast<MZRBaseViewControllerProtocol*>(previous);
    if (previousScreen && previousScreen->viewControllerIdentifier() == viewControllerIdentifier())
        m_wishlistDataSource->updateWishlistDataUseUpdateInterval(false);
}

void MZRWishlistViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController&, const QVariant&,
                                                            const platform::ui::IndexPath& indexPath)
{
    // Kept for didDisplayArticleAtIndex, which gets a bare index and must know which of the two
    // lists it counts in.
    m_pagerOverRecommendations = indexPath.section() == 1;
    // The pager pages through what was shown when tapped and never asks for more: a
    // download answered meanwhile replaces the page's list, and would move the pages under
    // the pager.
    QVariantList shown;
    if (m_pagerOverRecommendations) {
        for (const auto& recommended : m_wishlistDataSource->morvinNextRecommendedArticles())
            shown << QVariant::fromValue(recommended);
    } else {
        shown = m_wishlistDataSource->displayData();
    }
    const auto& pages = m_pagerOverRecommendations ? m_morvinNextRecosPagingDataSource : m_wishlistPagingDataSource;
    pages->setDisplayData(shown);
    // The limit equals the pages handed over: 7 articles shown give a limit of 7, so the list
    // counts as complete.
    pages->setLimitOfFetchedArticles(quint64(shown.size()));
    displayPageSlideViewControllerWithDataSource(pages, indexPath.item());
}

void MZRWishlistViewController::didDisplayArticleAtIndex(platform::ui::ViewController&, qsizetype index)
{
    // A recommended article is no row of the wish list section, so nothing is remembered and the
    // next load does not scroll.
    if (m_pagerOverRecommendations)
        setSelectedArticle(nullptr);
    else
        setSelectedArticle(m_wishlistPagingDataSource->objectForIndexPath(platform::ui::IndexPath::forItem(index, 0))
                               .value<std::shared_ptr<MZRShopArticle>>());
}

void MZRWishlistViewController::collectionDataLoaded(MZRWishlistArticleCollectionViewController& controller)
{
    // Only the first load passes here; later ones go straight to the scrolling.
    if (!m_listLoaded) {
        m_listLoaded = true;
        // The recommendations of this load start right after it: look once they have.
        platform::dispatchMainAsync([self = QPointer(this)] {
            if (self)
                self->endFirstLoadWhenSettled();
        });
    }
    if (!selectedArticle())
        return;
    controller.scrollToArticle(selectedArticle(),
                               CollectionView::ScrollPositionCenteredVertically | CollectionView::ScrollPositionCenteredHorizontally,
                               true);
    // Cleared after one use, otherwise every later load would pull the grid back to this article.
    setSelectedArticle(nullptr);
}

void MZRWishlistViewController::wishlistCollectionViewDatasourceDidPressStoreAvailabilityActionButton(
    MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    // No article is passed, as the choice applies to the whole page; the answer arrives in
    // didSelectStore.
    MZRStoreSelectionTableViewController::presentForArticle(*this, nullptr, this);
}

void MZRWishlistViewController::didSelectStore(MZRStoreSelectionTableViewController& controller,
                                               const std::shared_ptr<MZRStoreInfo>& store)
{
    (void)controller;
    // Stored before the reload, so that rows drawn by it find the new store.
    MZRArchivedUserSettings().setSelectedTemporaryStore(store);
    wishlistCollectionViewController()->reloadData();
}

void MZRWishlistViewController::lastArticleDeleted(MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    wishlistCollectionViewController()->reloadData();
}

void MZRWishlistViewController::wishlistCollectionViewDataSourceWillUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    mzr_showActivityIndicatorWithTransparentBackground(*this);
}

void MZRWishlistViewController::wishlistCollectionViewDataSourceDidUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    // Comes after failed row actions too, so the indicator does not stay up when one fails.
    mzr_hideActivityIndicator(*this);
}

void MZRWishlistViewController::wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(
    MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    // The answer can arrive before the view exists; there is no grid to lay out then.
    if (!isViewLoaded())
        return;
    MZRWishlistArticleCollectionViewController* grid = wishlistCollectionViewController();
    // The grid sets how many recommended cells fit one row on its layout pass, so that step runs
    // before the reload asks for item counts.
    grid->viewDidLayoutSubviews();
    // The section's header and footer sizes change with it: the whole layout follows.
    grid->collectionView()->collectionViewLayout()->invalidateLayout();
    grid->collectionView()->reloadData();
}

void MZRWishlistViewController::openReviewerProfile(MZRWishlistCollectionViewDataSource& dataSource,
                                                    const std::shared_ptr<MZRReviewer>& reviewer)
{
    (void)dataSource;
    // The hook may be unset; the press then does nothing.
    if (const auto& show = MZRBooksellerHooks::shared().showBooksellerProfile)
        show(reviewer, *this);
}

void MZRWishlistViewController::wishlistCollectionViewDataSourceOpenMoreMorvinNextRecommendations(
    MZRWishlistCollectionViewDataSource& dataSource)
{
    (void)dataSource;
    platform::ui::NavigationController* navigation = navigationController();
    // Checked before the screen is made, so none is created without a place to push it.
    if (!navigation)
        return;
    platform::ui::ViewController* more = makeMoreRecommendationsScreen();
    if (!more)
        return;
    more->setTitle(platform::localizedString(QStringLiteral("morvin_next_wishlist_recos_title")));
    navigation->pushViewController(more, true);
}

void MZRWishlistViewController::wishlistToolbarLayoutChanged(MZRWishlistToolbar& toolbar, quint64 layoutMode)
{
    (void)toolbar;
    setLayoutMode(layoutMode);
}

void MZRWishlistViewController::setLayoutMode(quint64 mode)
{
    m_layoutMode = mode;
    MZRWishlistArticleCollectionViewController* grid = wishlistCollectionViewController();
    grid->setLayoutMode(mode);
    // The new layout is applied at once when the grid is loaded; before that, only the mode is
    // handed on.
    if (grid->isViewLoaded())
        grid->view()->layoutIfNeeded();
}

platform::ui::ViewController* MZRWishlistViewController::makeMoreRecommendationsScreen()
{
    // Each call makes a new screen; the caller gives it its title and pushes it.
    return new MZRMorvinNextWishlistRecommendationsViewController;
}
