/*
 * Runs a screen listing articles from a data source that loads in steps. loadUnloadedData()
 * applies the layout mode, subscribes to the source's finish notification and asks for the first
 * page; loadMoreFinished() then shows alerts, tells the delegate, reloads the list and calls the
 * waiting handler. The layout mode decides cell class, item size and row limit, and cells are
 * registered with the list's shop type when the view loads. m_isLoading and
 * m_loadMoreCompletionHandler carry a pending request across a disappearance, during which the
 * finish is not observed.
 */
#include "MZRShopArticleCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAppURLTargets.h"
#include "MZRBackendNotifications.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCollectionViewCell.h"
#include "MZRToastView.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/CollectionViewLayout.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"

#include <cmath>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// The string value of the number, as the article page takes it.
QString articleIdString(const MZRShopArticle& article)
{
    const QVariant& id = article.artikelId();
    bool integral = false;
    const qlonglong number = id.toLongLong(&integral);
    // A value that converts to an integer is written from that integer, so a text "0042" becomes
    // "42"; one that does not, such as "ab12", is passed on as its own text.
    return integral ? QString::number(number) : id.toString();
}

} // namespace

MZRShopArticleCollectionViewController::MZRShopArticleCollectionViewController(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(std::move(dataSource), shopType, makeLayout(shopType), parent)
{
}

// The base is initialised first and so gets the layout before the last initialiser moves the
// parameter into m_layout.
MZRShopArticleCollectionViewController::MZRShopArticleCollectionViewController(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource, MZRShopType shopType,
    std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> layout, QObject* parent)
    : MZRBaseCollectionViewController(layout, parent)
    , m_dataSource(std::move(dataSource))
    , m_shopType(shopType)
    , m_layout(std::move(layout))
{
    // Uses the member: the parameter has been moved from by now.
    setCollectionDataSource(m_dataSource);
}

MZRShopArticleCollectionViewController::~MZRShopArticleCollectionViewController()
{
    // The observer block captures this, so it must not outlive the screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Called for the constructor's arguments, before base and members exist, so it takes the shop type
// as a parameter and uses the default cell class. setAppearanceWithCurrentLayoutMode() later puts
// in the size of the screen's own cell class.
std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> MZRShopArticleCollectionViewController::makeLayout(
    MZRShopType shopType)
{
    // Made before the screen can keep a mode of its own: from the user setting.
    const MZRShopArticleCellClass cellClass = defaultCellClassForLayoutMode(MZRUserSettings().layoutMode());
    auto layout = std::make_shared<MZRWebShopCategoryCollectionViewLayout>(
        cellClass ? cellClass.defaultCellSize(shopType) : QSizeF());
    layout->setFooterReferenceSize(QSizeF(0, 60));
    return layout;
}

MZRShopArticleCollectionViewControllerDelegate* MZRShopArticleCollectionViewController::delegate() const
{
    return dynamic_cast<MZRShopArticleCollectionViewControllerDelegate*>(controllerDelegate());
}

void MZRShopArticleCollectionViewController::setDelegate(MZRShopArticleCollectionViewControllerDelegate* delegate)
{
    setControllerDelegate(delegate);
}

void MZRShopArticleCollectionViewController::setLayout(std::shared_ptr<MZRWebShopCategoryCollectionViewLayout> layout)
{
    m_layout = std::move(layout);
    if (isViewLoaded() && m_layout)
        collectionView()->setCollectionViewLayout(m_layout);
}

// --- Layout modes ------------------------------------------------------------------

MZRShopArticleCellClass MZRShopArticleCollectionViewController::defaultCellClassForLayoutMode(quint64 mode)
{
    if (mode == 0)
        return MZRShopArticleCellClass::of<MZRShopArticleGridCollectionViewCell>();
    if (mode == 1)
        return MZRShopArticleCellClass::of<MZRShopArticleListCollectionViewCell>();
    return {};
}

MZRShopArticleCellClass MZRShopArticleCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    return defaultCellClassForLayoutMode(mode);
}

quint64 MZRShopArticleCollectionViewController::layoutMode() const
{
    // The user setting is read afresh at each call, so a mode chosen in another non-exclusive list
    // is picked up when this one next applies its appearance.
    return m_exclusiveLayoutMode ? MZRBaseCollectionViewController::layoutMode() : MZRUserSettings().layoutMode();
}

void MZRShopArticleCollectionViewController::setLayoutMode(quint64 mode)
{
    if (mode == layoutMode())
        return;
    // An exclusive screen keeps the mode to itself; otherwise it goes into the user setting as
    // well, which is what layoutMode() then reads.
    MZRBaseCollectionViewController::setLayoutMode(unsigned(mode));
    if (!m_exclusiveLayoutMode)
        MZRUserSettings().setLayoutMode(mode);
    // A screen not loaded yet applies it when it appears.
    if (isViewLoaded())
        setAppearanceWithCurrentLayoutMode();
}

void MZRShopArticleCollectionViewController::setAppearanceWithCurrentLayoutMode()
{
    CollectionView* collection = collectionView();
    // The item at the top left of the visible area, in the list's own scrolled coordinates:
    // a list framed below a bar (the wish list's) would otherwise take the row above it
    // and creep up a row at every appearance.
    const IndexPath anchor =
        collection->indexPathForItemAtPoint(collection->bounds().topLeft() + QPointF(10, collection->contentInset().top()));

    // Only for the app-wide default grid cell size: this list's cells take its shop type
    // from their registration, so other lists' cells keep theirs.
    MZRShopArticleCollectionViewCell::setCellShopType(m_shopType);
    const quint64 mode = layoutMode();
    // Modes other than 0 use the class of mode 1, as registration covers just these two.
    const MZRShopArticleCellClass cellClass = cellClassForLayoutMode(mode != 0 ? 1 : 0);
    if (cellClass) {
        // Size and reuse identifier come from one class and change together, or cells would be
        // made of one kind and measured as the other.
        m_layout->setMinimumItemSize(cellClass.defaultCellSize(m_shopType));
        m_dataSource->setCellReuseIdentifier(cellClass.reuseIdentifier);
    }
    if (mode == 1) {
        m_layout->setMaxNumberOfItemsPerRow(2);
        m_layout->setShowsCellOutlines(true);
    } else if (mode == 0) {
        m_layout->setMaxNumberOfItemsPerRow(6);
        m_layout->setShowsCellOutlines(
            MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(m_shopType)->hasCollectionViewCellOutlines());
    }
    // The layout goes first so that the reload places items by the new size and row limit; the
    // scroll comes last since it needs the new positions.
    collection->collectionViewLayout()->invalidateLayout();
    collection->reloadData();
    if (!anchor.isEmpty())
        collection->scrollToItemAtIndexPath(anchor, CollectionView::ScrollPositionTop, true);
}

// --- Loading -------------------------------------------------------------------------

void MZRShopArticleCollectionViewController::loadUnloadedData()
{
    // Coming back while the first page is still out must not ask for it again.
    const bool firstPageOut = m_isLoading && m_dataSource && m_dataSource->isLoadingMore()
        && m_dataSource->displayData().isEmpty();
    // A flag left over from a finished or failed load is dropped here, or
    // loadContentWithCompletion() below would return at once. loadMoreFinished() does not clear
    // it.
    if (!firstPageOut)
        m_isLoading = false;
    MZRBaseCollectionViewController::loadUnloadedData();
    setAppearanceWithCurrentLayoutMode();

    auto& center = platform::NotificationCenter::defaultCenter();
    // This method runs again on activation and on retry; removing the old observer and connection
    // first keeps one event from being handled twice.
    center.removeObserver(this, MZRLoadMoreFinishedNotification);
    if (m_dataSource) {
        // The source's address limits the observer to its own notifications, so another list's
        // finished page does not reach this screen.
        center.addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& notification) { loadMoreFinished(notification); },
            static_cast<const void*>(m_dataSource.get()));
    }
    QObject::disconnect(m_activation);
    m_activation = connect(&platform::ui::ApplicationLifecycle::shared(),
                           &platform::ui::ApplicationLifecycle::didBecomeActive, this,
                           &MZRShopArticleCollectionViewController::didBecomeActive);

    // The page still out keeps the handler that asked for it (a filter sheet waits on it).
    if (!firstPageOut)
        m_loadMoreCompletionHandler = nullptr;
    // While the first page is out this returns at the m_isLoading test and so leaves the kept
    // handler alone.
    loadContentWithCompletion(nullptr);
}

void MZRShopArticleCollectionViewController::loadContentWithCompletion(LoadContentCompletion handler)
{
    // A call during a load is dropped together with its handler; the handler of the running load
    // stays.
    if (!m_dataSource || m_isLoading)
        return;
    m_loadMoreCompletionHandler = std::move(handler);
    platform::ui::ViewController* parent = parentViewController();
    if (!m_dataSource->displayData().isEmpty()) {
        if (parent)
            mzr_hideActivityIndicator(*parent);
        collectionView()->reloadData();
        return;
    }
    if (parent)
        mzr_showActivityIndicator(*parent);
    m_isLoading = true;
    m_dataSource->loadMore();
}

void MZRShopArticleCollectionViewController::resetContent()
{
    // Lets the next loadContentWithCompletion() through; this method empties the list but does not
    // itself ask for a new page.
    m_isLoading = false;
    if (m_dataSource)
        m_dataSource->resetData();
    collectionView()->reloadData();
}

void MZRShopArticleCollectionViewController::didBecomeActive() { loadUnloadedData(); }

void MZRShopArticleCollectionViewController::stopObserving()
{
    // loadUnloadedData() sets both up again. A page that finishes in between is not announced
    // here; its articles are found in displayData() on return.
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
    QObject::disconnect(m_activation);
}

void MZRShopArticleCollectionViewController::viewWillDisappear(bool animated)
{
    MZRBaseCollectionViewController::viewWillDisappear(animated);
    stopObserving();
}

void MZRShopArticleCollectionViewController::loadMoreFinished(const platform::Notification& notification)
{
    qulonglong state = notification.userInfo.value(MZRNotificationDataLoadingStateKey).toULongLong();
    const auto error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    using LoadFailure = MZRFetchMoreArrayCollectionViewDataSource::LoadFailure;
    // The data source judges the error only when the 4 bit is set and an error came along;
    // otherwise the failure counts as LostConnection, which picks the offline wording in
    // prepareFloatingAlertsWithDataLoadingState().
    const LoadFailure failure = (state & 4) && error && m_dataSource ? m_dataSource->loadFailureKind(error) : LoadFailure::LostConnection;
    // Read by prepareFloatingAlertsWithDataLoadingState(), so it is set before that call. Clearing
    // the 4 bit below turns 7 into 3 and 6 into 2, which match neither of its tests.
    m_lastFailureIsServerFault = failure == LoadFailure::ServerOrDataFault;
    // A failure the list reports its own way gets no alert and no toast here.
    if (failure == LoadFailure::ReportedElsewhere)
        state &= ~qulonglong(4);
    // Old alerts go at every finish, successful or not, before new ones are pushed, so they do not
    // pile up.
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (alerts)
        alerts->removeAllFloatingAlerts();
    // Called even without an alerts controller, because it may present a toast as a side effect.
    const QList<GVKFloatingAlert> prepared = prepareFloatingAlertsWithDataLoadingState(state);
    if (alerts) {
        for (const GVKFloatingAlert& alert : prepared)
            alerts->pushFloatingAlert(alert);
    }
    if (MZRShopArticleCollectionViewControllerDelegate* listener = delegate())
        listener->webShopCategoryCollectionViewControllerDidLoadArticles(*this);
    CollectionView* collection = collectionView();
    // The footer's size depends on whether more data is available, which this page may have
    // changed.
    collection->collectionViewLayout()->invalidateLayout();
    if (platform::ui::ViewController* parent = parentViewController())
        mzr_hideActivityIndicator(*parent);
    collection->reloadData();
    if (m_loadMoreCompletionHandler) {
        // Emptied before the call, so a handler that resets and loads again can leave a new
        // handler in the member, and none runs twice.
        const LoadContentCompletion handler = std::exchange(m_loadMoreCompletionHandler, nullptr);
        handler(true);
    }
}

QList<GVKFloatingAlert> MZRShopArticleCollectionViewController::prepareFloatingAlertsWithDataLoadingState(
    qulonglong state)
{
    // 7 has the 1 bit too and returns an alert with a retry; 6 lacks it and goes on to the toast
    // below, which adds nothing to the returned list.
    if ((state & 7) == 7) {
        // The alert outlives nothing of the screen's: a screen left meanwhile is gone.
        GVKFloatingAlertAction::ActionBlock retry = [self = QPointer(this)](const GVKFloatingAlertAction::Completion& completion) {
            if (self)
                self->loadUnloadedData();
            if (completion)
                completion();
        };
        return {m_lastFailureIsServerFault ? mzr_loadErrorFloatingAlertWithRetryActionBlock(std::move(retry))
                                           : mzr_offlineFloatingAlertWithRetryActionBlock(std::move(retry))};
    }
    if ((state & 6) == 6)
        MZRToastView::presentAlertToastWithTitle(platform::localizedString(
            m_lastFailureIsServerFault ? QStringLiteral("offline_no_service_title") : QStringLiteral("offline_toast_title")));
    return {};
}

// --- Geometry ------------------------------------------------------------------------

void MZRShopArticleCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    double alertsHeight = 0;
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
        alertsHeight = alerts->view()->frame().height();
    CollectionView* collection = collectionView();
    collection->setContentInset(insets + collectionViewContentInsetOffset());
    // With a top inset of 100, alerts 44 high and no offsets, the content starts at 100 while the
    // indicator starts at 56.
    QMarginsF indicator = insets + scrollViewIndicatorInsetOffset();
    if (alertsHeight > 0)
        indicator.setTop(insets.top() - alertsHeight + scrollViewIndicatorInsetOffset().top());
    collection->setScrollIndicatorInsets(indicator);
}

QSizeF MZRShopArticleCollectionViewController::articleBandCellSizeForCellClass(const MZRShopArticleCellClass& cellClass,
                                                                               const QMarginsF& insets)
{
    const double width = MZRUtils::transformedSizeFromView(view()).width() - (insets.left() + insets.right());
    const QSizeF cell = cellClass ? cellClass.defaultCellSize(m_shopType) : QSizeF();
    // No default width (no layout yet) or a view narrower than one cell: one cell wide.
    if (cell.width() <= 0)
        return QSizeF(width, cell.height());
    // A width of 1000 with cells 300 wide gives 3 per row, each stretched to 333; a width of 200
    // gives 0, raised to 1, and so one cell of 200. Rounding down keeps the row from exceeding the
    // width.
    const double count = std::max(1.0, std::floor(width / cell.width()));
    return QSizeF(std::floor(width / count), cell.height());
}

void MZRShopArticleCollectionViewController::scrollToArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                             CollectionView::ScrollPosition position, bool animated)
{
    if (!m_dataSource || !article)
        return;
    const std::optional<IndexPath> indexPath = m_dataSource->indexPathForObject(QVariant::fromValue(article));
    if (!indexPath)
        return;
    CollectionView* collection = collectionView();
    // The source may already hold more articles than the list has loaded; scrolling to an item the
    // list does not know is skipped.
    if (indexPath->item() < collection->numberOfItemsInSection(indexPath->section()))
        collection->scrollToItemAtIndexPath(*indexPath, position, animated);
}

void MZRShopArticleCollectionViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                      platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseCollectionViewController::viewWillTransitionToSize(size, coordinator);
    CollectionView* collection = collectionView();
    // The item in the middle of the area the user saw, to be found there again afterwards.
    // The window may have given the list its new size already: the layout as last prepared
    // says what was in sight.
    const QSizeF seen = collection->laidOutSize().isEmpty() ? collection->bounds().size() : collection->laidOutSize();
    // An offset of 500, a height of 600 and insets of 100 above and 50 below leave 600 to 1050
    // visible, with the centre at 825.
    const QRectF visible = QRectF(collection->contentOffset(), seen).marginsRemoved(collection->contentInset());
    const IndexPath anchor = collection->indexPathForItemAtPointAsLaidOut(visible.center());
    // A list at its top stays there: its middle article, centred again in rows of another
    // width, would cut the first row.
    const bool atTop = collection->contentOffset().y() <= -collection->contentInset().top();
    // The anchor is found now, against the old layout, and used inside the transition, against the
    // new one; the screen may be gone by then.
    coordinator.animateAlongsideTransition([self = QPointer(this), anchor, atTop] {
        if (!self)
            return;
        CollectionView* view = self->collectionView();
        view->collectionViewLayout()->invalidateLayout();
        // The resting offset at the top is minus the inset, -64 for an inset of 64, read here
        // again because the inset may have changed with the size.
        if (atTop)
            view->setContentOffset(QPointF(view->contentOffset().x(), -view->contentInset().top()));
        else if (!anchor.isEmpty())
            view->scrollToItemAtIndexPath(anchor, CollectionView::ScrollPositionCenteredVertically, false);
    });
}

// --- Articles and cells ------------------------------------------------------------------

void MZRShopArticleCollectionViewController::viewDidLoad()
{
    MZRBaseCollectionViewController::viewDidLoad();
    collectionView()->setKeyboardDismissMode(platform::ui::ScrollView::KeyboardDismissMode::OnDrag);
    registerCollectionViewCells();
    // Cells may be asked for before the first appearance applies the mode.
    if (m_dataSource && m_dataSource->cellReuseIdentifier().isEmpty()) {
        if (const MZRShopArticleCellClass cellClass = cellClassForLayoutMode(layoutMode() != 0 ? 1 : 0))
            m_dataSource->setCellReuseIdentifier(cellClass.reuseIdentifier);
    }
}

void MZRShopArticleCollectionViewController::registerCollectionViewCells()
{
    CollectionView* collection = collectionView();
    // Both modes are registered up front, so changing the mode later needs no new registration,
    // just another reuse identifier. A mode without a class is skipped.
    for (const quint64 mode : {quint64(0), quint64(1)}) {
        const MZRShopArticleCellClass cellClass = cellClassForLayoutMode(mode);
        if (!cellClass)
            continue;
        // Cells of this list take its shop type, whatever other lists show.
        collection->registerCellClass([make = cellClass.make, shopType = m_shopType] { return make(shopType); },
                                      cellClass.reuseIdentifier);
    }
    collection->registerSupplementaryViewClass<MZRLoadMoreFooterView>(CollectionView::elementKindSectionFooter,
                                                                      MZRLoadMoreFooterView::defaultReuseIdentifier());
}

void MZRShopArticleCollectionViewController::willDisplayCell(CollectionView& collectionView,
                                                             platform::ui::CollectionViewCell& cell,
                                                             const IndexPath& indexPath)
{
    MZRBaseCollectionViewController::willDisplayCell(collectionView, cell, indexPath);
    // The cast picks out list cells, whose view reports its format button to this screen; cells of
    // other kinds are left as they are.
    if (auto* listCell = qobject_cast<MZRShopArticleListCollectionViewCell*>(&cell))
        listCell->articleView()->setDelegate(this);
}

void MZRShopArticleCollectionViewController::didSelectItemAtIndexPath(CollectionView& collectionView,
                                                                      const IndexPath& indexPath)
{
    (void)collectionView;
    if (!m_dataSource)
        return;
    const QVariant object = m_dataSource->objectForIndexPath(indexPath);
    if (!object.isValid())
        return;
    if (MZRShopArticleCollectionViewControllerDelegate* listener = delegate())
        listener->didSelectArticleAtIndexPath(*this, object, indexPath);
}

std::optional<QSizeF> MZRShopArticleCollectionViewController::referenceSizeForFooterInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)collectionView;
    (void)layout;
    (void)section;
    // The height is the same 60 that makeLayout() gives the layout. A zero size takes the footer
    // away once the source has no more, unless m_alwaysDisplaysFooter keeps it.
    if (m_alwaysDisplaysFooter || (m_dataSource && m_dataSource->isMoreDataAvailable()))
        return QSizeF(320, 60);
    return QSizeF(0, 0);
}

void MZRShopArticleCollectionViewController::didPressShowFormatSelectorButton(
    MZRShopArticleListCellView& shopArticleListCellView, platform::ui::Button& button)
{
    (void)button;
    showFormatSelectorForArticle(shopArticleListCellView.article());
}

void MZRShopArticleCollectionViewController::showFormatSelectorForArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // The picker is a hook set from outside; while it is empty, pressing the button does nothing.
    const auto& present = MZRArticleFeatureHooks::shared().presentFormatPicker;
    if (!article || !present)
        return;
    // Every format of a list's article may be chosen, downloads too.
    present(article, *this, false, [self = QPointer(this)](const std::shared_ptr<MZRShopArticle>& picked) {
        // The choice may arrive after the screen is gone. A null article counts as a cancelled
        // pick.
        if (!self)
            return;
        if (picked)
            self->linkedArticlesViewControllerDidSelectArticle(picked);
        else
            self->linkedArticlesViewControllerDidCancel();
    });
}

void MZRShopArticleCollectionViewController::linkedArticlesViewControllerDidSelectArticle(
    const std::shared_ptr<MZRShopArticle>& article)
{
    platform::ui::NavigationController* navigation = navigationController();
    const auto& showArticle = MZRAppURLTargets::shared().showArticle;
    // Outside a navigation controller, or with no showArticle target set, the choice is dropped,
    // as there is nowhere to show it.
    if (!article || !navigation || !showArticle)
        return;
    showArticle(articleIdString(*article), *navigation);
}
