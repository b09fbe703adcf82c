/*
 * Shows an article's recommendations in a grid whose panel state, collapsed, open or maximized,
 * decides about rows, scrolling and opacity. The grid is made once, as soon as there are both an
 * article and a loaded view, in whichever order they come. The data source exists from the
 * constructor on; when it reports a finished load, the header's button and the grid are refreshed.
 * The state is read from the header if there is one and from m_state otherwise, and show-all in
 * the source is derived from it.
 */
#include "MZRArticleDetailRecommendationsComponentViewController_iPad.h"

#include "MZRArticleDetailView_iPad.h"
#include "MZRRecommendationHeaderView_iPad.h"
#include "MZRRecommendationViewState.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRRecommendationCollectionViewCell.h"
#include "MZRUnlimitedRecommendationCollectionDataSource.h"

#include "foundation/NotificationCenter.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/IndexPath.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"
#include "ui/ViewLayout.h"
#include "ui/Window.h"

#include "MZRUtils.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

MZRArticleDetailRecommendationsComponentViewController_iPad::MZRArticleDetailRecommendationsComponentViewController_iPad(
    QObject* parent)
    : ViewController(parent)
    , m_dataSource(std::make_shared<MZRUnlimitedRecommendationCollectionDataSource>())
{
    // Pages arrive while the panel is off screen too (a neighbour in the swipe screen).
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification&) {
            // Both calls work before the panel is built: the first returns without a header, the
            // second then just sets the cells per row.
            updateMaximizeButtonState();
            reloadData();
        },
        m_dataSource.get());
}

MZRArticleDetailRecommendationsComponentViewController_iPad::~MZRArticleDetailRecommendationsComponentViewController_iPad()
{
    // The observer's block captures this and must not run after the object is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::loadView()
{
    auto* view = new platform::ui::View;
    view->setAccessibilityIdentifier(QStringLiteral("recommendations"));
    // The grid gets a container of its own, so that setRecommendationViewState can fade it and
    // leave the root view's alpha alone.
    m_container = new platform::ui::View;
    m_container->setAccessibilityIdentifier(QStringLiteral("recommendationCollectionViewContainerView"));
    view->addSubview(m_container);
    platform::ui::pinToSuperviewEdges(*m_container);
    setView(view);
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Makes the grid for an article that was set before the view was loaded; otherwise it returns
    // at once.
    setupRecommendationView();
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Another article's list and page number would stay otherwise: the page reloads only
    // an empty list. The reset clears show-all, which the panel's state decides, not the
    // article: a maximized panel would fall back to two rows and stop paging.
    if (article != m_article) {
        // The pointers are compared, not the articles: the same article in a new object is treated
        // as another one and its list is emptied.
        const bool showAll = m_dataSource->showAllRecommendations();
        m_dataSource->resetData();
        m_dataSource->setShowAllRecommendations(showAll);
        // The source has just been emptied, so the grid must drop the items it still shows.
        reloadData();
        updateMaximizeButtonState();
    }
    // Stored before setupRecommendationView, which does nothing while m_article is null.
    m_article = article;
    m_dataSource->setArticle(article);
    setupRecommendationView();
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::setupRecommendationView()
{
    // Keeps the grid to one instance and makes the method harmless to call repeatedly. The loaded
    // view is needed because loadView makes m_container.
    if (!m_article || m_collectionView || !isViewLoaded())
        return;
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    // numberOfArticleCellsInRowForWidth calculates with the same item width, spacing and side
    // inset; a change of the layout here has to be made there too.
    layout->setItemSize(QSizeF(kItemWidth, kItemHeight));
    layout->setMinimumInteritemSpacing(kItemSpacing);
    layout->setMinimumLineSpacing(kItemSpacing);
    layout->setSectionInset(QMarginsF(kSideInset, kTopInset, kSideInset, kBottomInset));
    m_collectionView = new platform::ui::CollectionView(m_container->bounds(), layout);
    m_collectionView->setAccessibilityIdentifier(QStringLiteral("recommendationsGrid"));
    const QString identifier = mzr_defaultReuseIdentifier<MZRRecommendationCollectionViewCell>();
    m_collectionView->registerCellClass<MZRRecommendationCollectionViewCell>(identifier);
    m_collectionView->registerSupplementaryViewClass<MZRLoadMoreFooterView>(
        platform::ui::CollectionView::elementKindSectionFooter, MZRLoadMoreFooterView::defaultReuseIdentifier());
    // The source has to use the identifier the cell class was registered under, so it gets it
    // before the grid is connected.
    m_dataSource->setCellReuseIdentifier(identifier);
    m_collectionView->setDataSource(m_dataSource.get());
    m_collectionView->setDelegate(this);
    m_container->addSubview(m_collectionView);
    platform::ui::pinToSuperviewEdges(*m_collectionView);
    // Gives the new grid the show-all flag, the cells per row and the scrolling that fit the
    // present state.
    updateVisibleItems();
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::didSelectItemAtIndexPath(platform::ui::CollectionView&,
                                                                                           const platform::ui::IndexPath& indexPath)
{
    openArticlePagerAtIndex(indexPath.item());
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::openArticlePagerAtIndex(qsizetype index)
{
    platform::ui::NavigationController* navigation = navigationController();
    const auto& makePager = MZRArticleFeatureHooks::shared().makeArticlePager;
    // The hook may be unset, and the index has to lie within the items at hand; otherwise the tap
    // does nothing.
    if (!navigation || !makePager || index < 0 || index >= m_dataSource->displayData().size())
        return;
    // The pager gets the grid's own source, so the index stands for the same article in both.
    platform::ui::ViewController* pagerScreen = makePager(m_dataSource);
    MZRArticlePager* pager = MZRArticlePager::pagerOf(pagerScreen);
    if (!pager) {
        // A screen without a pager has been handed to nobody yet, so it is deleted here; deleting
        // null does nothing.
        delete pagerScreen;
        return;
    }
    auto* wrapper = new MZRBaseSearchViewController_iPad(pagerScreen);
    wrapper->setShowSearchBarButtonItems(MZRUtils::isViewControllerInSearch(this));
    // Chosen before the push, so that the screen comes up with the tapped article.
    pager->setSelectedArticleIndex(index, false);
    navigation->pushViewController(wrapper, true);
}

std::optional<QSizeF> MZRArticleDetailRecommendationsComponentViewController_iPad::referenceSizeForFooterInSection(
    platform::ui::CollectionView&, platform::ui::CollectionViewLayout&, qsizetype)
{
    // Once the source has no more data the footer gets no size and takes no room below the rows.
    return m_dataSource->isMoreDataAvailable() ? QSizeF(kFooterWidth, kFooterHeight) : QSizeF(0, 0);
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::viewWillTransitionToSize(
    const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    ViewController::viewWillTransitionToSize(size, coordinator);
    if (m_header)
        m_header->setNeedsLayout();
    // The controller may be gone when the transition ends; the pointer is then null.
    QPointer<MZRArticleDetailRecommendationsComponentViewController_iPad> self(this);
    // The work waits for the completion block, because the scrolling and the button depend on
    // isLandscape, which looks at the views as they stand.
    coordinator.animateAlongsideTransition({}, [self] {
        if (!self)
            return;
        self->updateVisibleItems();
        // The hiding the header keeps was decided for the other orientation.
        self->updateMaximizeButtonState();
    });
}

unsigned MZRArticleDetailRecommendationsComponentViewController_iPad::recommendationViewState() const
{
    // The header comes first because it keeps a state of its own; m_state serves while there is
    // none.
    return m_header ? m_header->state() : m_state;
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::setRecommendationViewState(unsigned state)
{
    // This method itself changes the state and the opacity, not the rows: they follow with
    // updateVisibleItems or reset.
    m_state = state;
    if (m_header)
        m_header->setState(state);
    // Without a view there is no container to fade, but the state is already kept.
    if (!isViewLoaded())
        return;
    const double alpha = state == MZRRecommendationViewStateCollapsed ? 0.0 : 1.0;
    // The block takes the container alone, so it does not need this controller.
    platform::ui::View* container = m_container;
    platform::ui::View::animate(kFadeDuration, [container, alpha] { container->setAlpha(alpha); });
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::updateVisibleItems()
{
    // The flag is set first, since the reload draws by it and setupScrollingEnabled reads it.
    m_dataSource->setShowAllRecommendations(recommendationViewState() == MZRRecommendationViewStateMaximized);
    reloadData();
    setupScrollingEnabled();
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::reset()
{
    // After a reset the open panel shows everything loaded, scrollable; a user's change
    // to the open state shows two rows.
    m_dataSource->setShowAllRecommendations(recommendationViewState() != MZRRecommendationViewStateCollapsed);
    updateMaximizeButtonState();
    reloadData();
    if (m_collectionView)
        m_collectionView->setContentOffset(QPointF(0, 0));
    setupScrollingEnabled();
}

bool MZRArticleDetailRecommendationsComponentViewController_iPad::isLandscape() const
{
    // Before the view is loaded the panel counts as portrait.
    return m_container ? MZRArticleDetailView_iPad::isLandscapeAround(*m_container) : false;
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::setupScrollingEnabled()
{
    // In portrait the grid scrolls only while everything is shown; in landscape it scrolls in
    // either case.
    if (m_collectionView)
        m_collectionView->setScrollEnabled(
            m_dataSource->showAllRecommendations() || isLandscape());
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::updateMaximizeButtonState()
{
    if (!m_header)
        return;
    // In portrait, with the panel not collapsed and 4 cells per row, 4 items hide the button and a
    // fifth brings it back.
    const bool oneRowHoldsAll = quint64(m_dataSource->displayData().size()) <= m_dataSource->numberOfArticleCellsInRow();
    m_header->setMaximizeButtonHidden(isLandscape() || oneRowHoldsAll || recommendationViewState() == MZRRecommendationViewStateCollapsed);
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::reloadData()
{
    // The cells per row of the portrait width in both orientations.
    const platform::ui::Window* window = platform::ui::Window::keyWindow();
    // A window of 1024 x 768 gives 768 either way it is turned; without a key window the width
    // stays 0.
    double width = 0;
    if (window)
        width = std::min(window->bounds().width(), window->bounds().height());
    // Set even without a grid, because updateMaximizeButtonState and numberOfRowsNeeded read the
    // count from the source.
    m_dataSource->setNumberOfArticleCellsInRow(numberOfArticleCellsInRowForWidth(width));
    if (m_collectionView) {
        m_collectionView->reloadData();
        m_collectionView->collectionViewLayout()->invalidateLayout();
    }
}

void MZRArticleDetailRecommendationsComponentViewController_iPad::loadIfEmpty()
{
    // setupWithArticle does not call loadMore itself. The test for an empty list keeps a repeated
    // call from asking for a further page once items are there.
    if (m_article && m_dataSource->displayData().isEmpty())
        m_dataSource->loadMore();
}

quint64 MZRArticleDetailRecommendationsComponentViewController_iPad::numberOfArticleCellsInRowForWidth(double width)
{
    // One spacing is added because a row has one gap fewer than cells. If the side inset were 20,
    // the items 200 wide and the spacing 10, a width of 768 would give 738 / 210, so 3 cells. A
    // negative result is raised to 0 before it becomes unsigned.
    return quint64(std::max(0.0, std::floor((width - 2 * kSideInset + kItemSpacing) / (kItemWidth + kItemSpacing))));
}

int MZRArticleDetailRecommendationsComponentViewController_iPad::numberOfRowsNeeded() const
{
    // Fewer than one cell per row counts as one: no division by zero.
    const quint64 cells = std::max<quint64>(1, m_dataSource->numberOfArticleCellsInRow());
    // Counts by the total the source reports. The division is done in floating point and rounded
    // up, so a part row counts: 10 items at 4 per row are 2.5, so 3 rows. No items need 0 rows.
    return int(std::ceil(float(double(m_dataSource->totalNumberOfItems()) / double(cells))));
}
