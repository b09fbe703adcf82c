/*
 * Embeds a display controller with a grid of recommendations and feeds it from a data source both
 * share. setupWithArticle empties the source and starts a load; the notification of its end leads
 * to reloadData, which counts the cells per row for the present width, and then to the delegate. A
 * resize or a rotation goes through reloadData too, so the count follows the width. The view has
 * to be loaded before the grid is used, since viewDidLoad makes the child controller and registers
 * the observer.
 */
#include "MZRArticleDetailRecommendationsComponentViewController.h"

#include "MZRArticleDetailRecommendationsDisplayViewController.h"
#include "MZRLimitedRecommendationCollectionDataSource.h"
#include "MZRRecommendationCollectionViewController.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/TransitionCoordinator.h"

#include <QEvent>
#include <QPointer>

#include <cmath>

MZRArticleDetailRecommendationsComponentViewController::MZRArticleDetailRecommendationsComponentViewController(QObject* parent)
    : platform::ui::ViewController(parent)
{
}

MZRArticleDetailRecommendationsComponentViewController::~MZRArticleDetailRecommendationsComponentViewController()
{
    // The observer's block captures this and must not be called after the object is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_delegate = nullptr;
}

const std::shared_ptr<MZRRecommendationCollectionDataSource>& MZRArticleDetailRecommendationsComponentViewController::dataSource()
{
    if (!m_dataSource)
        m_dataSource = std::make_shared<MZRLimitedRecommendationCollectionDataSource>();
    return m_dataSource;
}

platform::ui::CollectionView* MZRArticleDetailRecommendationsComponentViewController::collectionView()
{
    // Loads the view if need be; before viewDidLoad the display controller is still null.
    view();
    return m_displayViewController->recommendationCollectionViewController()->collectionView();
}

bool MZRArticleDetailRecommendationsComponentViewController::showAllRecommendations()
{
    return dataSource()->showAllRecommendations();
}

void MZRArticleDetailRecommendationsComponentViewController::viewDidLoad()
{
    platform::ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::clearColor());
    // Lets eventFilter see the resize events of the view.
    view()->installEventFilter(this);
    m_displayViewController = new MZRArticleDetailRecommendationsDisplayViewController(MZRShopType(6));
    m_displayViewController->setDataSource(dataSource());
    addChildViewController(m_displayViewController);
    m_displayViewController->view()->setFrame(view()->bounds());
    m_displayViewController->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(m_displayViewController->view());

    // Another article's list may take the height the last one took: the page hears of every
    // load, not only of a new height, to offer its button for what the rows leave out.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification&) {
            // Reloaded first, so that the delegate measures a grid already laid out for the new
            // data.
            reloadData();
            if (m_delegate)
                m_delegate->recommendationsComponentViewControllerDidLoadRecommendations(*this, true);
        },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(dataSource().get())));
    // The content size also changes without a load, as when all rows are shown. One load can reach
    // the delegate twice, here and through the notification, so its handler has to bear repeated
    // calls.
    connect(collectionView(), &platform::ui::ScrollView::contentSizeChanged, this, [this] {
        if (m_delegate)
            m_delegate->recommendationsComponentViewControllerDidLoadRecommendations(*this, true);
    });
}

// isViewLoaded is asked before view(), so that an early event does not load the view. Comparing
// the counts spares the reload while the new width still holds the same number of cells per row.
bool MZRArticleDetailRecommendationsComponentViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A page that did not hear of a turn (a neighbour in the pager, one covered or in
    // another tab) gets its new width all the same: the rows are counted again for it.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view() && !dataSource()->displayData().isEmpty()
        && numberOfArticleCellsInRowForWidth(MZRUtils::transformedSizeFromView(view()).width())
               != dataSource()->numberOfArticleCellsInRow())
        reloadData();
    return platform::ui::ViewController::eventFilter(watched, event);
}

void MZRArticleDetailRecommendationsComponentViewController::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Loading the view first registers the observer, so the end of the load started below is not
    // missed.
    view();
    // Comes before the new load, or the last article's list and page number would stay.
    dataSource()->resetData();
    m_article = article;
    dataSource()->setArticle(article);
    dataSource()->loadMore();
    view()->setNeedsLayout();
}

void MZRArticleDetailRecommendationsComponentViewController::loadMore()
{
    if (dataSource()->showAllRecommendations())
        return;
    dataSource()->setShowAllRecommendations(true);
    // No new page is asked for here: the flag is set and the grid reads the source again.
    reloadData();
}

void MZRArticleDetailRecommendationsComponentViewController::reloadData()
{
    const double width = MZRUtils::transformedSizeFromView(view()).width();
    // Set before the reload, so that the source has the new count when the grid asks for its
    // items.
    dataSource()->setNumberOfArticleCellsInRow(numberOfArticleCellsInRowForWidth(width));
    // The grid hears the load only while it is on screen on its own; inside the page the
    // component ends the wait.
    mzr_hideActivityIndicator(*m_displayViewController);
    collectionView()->collectionViewLayout()->invalidateLayout();
    collectionView()->reloadData();
    // Laid out at once, so that the content size is up to date when this method returns.
    collectionView()->layoutIfNeeded();
}

quint64 MZRArticleDetailRecommendationsComponentViewController::numberOfArticleCellsInRowForWidth(double width)
{
    auto* layout = dynamic_cast<platform::ui::CollectionViewFlowLayout*>(collectionView()->collectionViewLayout());
    // Without a flow layout there is no item size to count with.
    if (!layout)
        return 0;
    const QMarginsF insets = collectionView()->contentInset();
    const double spacing = layout->minimumInteritemSpacing();
    // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing. A
    // width of 320 with insets of 10 on both sides, a spacing of 10 and items 90 wide gives 310 /
    // 100, so 3 cells.
    const double cells = std::floor((width - insets.left() - insets.right() + spacing) / (layout->itemSize().width() + spacing));
    // A width smaller than the insets gives a negative number, which must not be converted to an
    // unsigned one.
    return cells > 0 ? quint64(cells) : 0;
}

void MZRArticleDetailRecommendationsComponentViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                                      platform::ui::TransitionCoordinator& coordinator)
{
    platform::ui::ViewController::viewWillTransitionToSize(size, coordinator);
    // The controller may be deleted before the transition ends; the pointer is then null and the
    // block does nothing.
    QPointer<MZRArticleDetailRecommendationsComponentViewController> self(this);
    // The reload waits for the completion block, because reloadData reads the width from the view
    // and not from the size passed in.
    coordinator.animateAlongsideTransition({}, [self] {
        if (self)
            self->reloadData();
    });
}
