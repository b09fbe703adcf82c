/*
 * Runs the wish list's articles in section 0 and recommended ones in section 1. reloadData() draws
 * the local list, loadUnloadedData() starts a download on top of it, and loadMoreFinished()
 * redraws from the data source and runs the waiting completion handler. The shared data source
 * holds both sets of articles, so geometry, scrolling and selection take their answers from it,
 * and the number of recommendations per row is set before each of these redraws. Two floating
 * alerts, one for an empty list and one offering a login, follow the same state.
 */
#include "MZRWishlistArticleCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRLoginTableViewController.h"
#include "MZRMorvinNextRecommendationCollectionViewCell.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRStoreAvailabilityView.h"
#include "MZRTitleAndActionButtonCollectionHeaderView.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWishlistArticleListCollectionViewCell.h"
#include "MZRWishlistCollectionViewDataSource.h"
#include "MZRWishlistNotificationView.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/TransitionCoordinator.h"

#include <QPointer>

#include <cmath>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

constexpr double kRecommendationSideInset = 10.0;
// Almost nothing, yet a section-0 footer for the layout.
constexpr double kArticleSectionFooterHeight = 0.01;
// Just above zero for the same reason, for the header of section 0 while no article is shown.
constexpr double kEmptyArticleSectionHeaderHeight = 0.001;
constexpr double kEmptyListFooterHeight = 10.0;

// Wraps each shared pointer in a QVariant, the form setDisplayData() takes and scrollToArticle()
// unwraps again.
QVariantList localWishlist()
{
    QVariantList articles;
    for (const auto& article : MZRArticleList::defaultWishlist().articles())
        articles << QVariant::fromValue(article);
    return articles;
}

} // namespace

// The base is constructed first and gets a copy of the pointer; only then does the member take the
// parameter by move. Nothing after that may use the parameter.
MZRWishlistArticleCollectionViewController::MZRWishlistArticleCollectionViewController(
    std::shared_ptr<MZRWishlistCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, MZRShopTypeToys, parent)
    , m_wishlistDataSource(std::move(dataSource))
{
}

MZRWishlistArticleCollectionViewController::~MZRWishlistArticleCollectionViewController()
{
    // The data source is shared and may outlive this controller, so the collection view it was
    // given in viewDidLoad() is withdrawn here.
    if (m_wishlistDataSource)
        m_wishlistDataSource->setCollectionView(nullptr);
}

// Mode 0 gives the grid cell and every other value the list cell, whose factory and size function
// ignore the shop type. Being static, the choice can be asked for without a controller.
MZRShopArticleCellClass MZRWishlistArticleCollectionViewController::wishlistCellClassForLayoutMode(quint64 mode)
{
    if (mode == 0)
        return MZRShopArticleCellClass::of<MZRShopArticleGridCollectionViewCell>();
    return {mzr_defaultReuseIdentifier<MZRWishlistArticleListCollectionViewCell>(),
            [](MZRShopType) -> MZRShopArticleCollectionViewCell* {
                return new MZRWishlistArticleListCollectionViewCell(
                    QRectF(QPointF(0, 0), MZRWishlistArticleListCollectionViewCell::defaultCellSize()));
            },
            [](MZRShopType) { return MZRWishlistArticleListCollectionViewCell::defaultCellSize(); }};
}

MZRShopArticleCellClass MZRWishlistArticleCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    return wishlistCellClassForLayoutMode(mode);
}

void MZRWishlistArticleCollectionViewController::viewDidLoad()
{
    MZRShopArticleCollectionViewController::viewDidLoad();
    // Handed over once the base has done its own loading; the destructor takes it back.
    m_wishlistDataSource->setCollectionView(collectionView());
}

void MZRWishlistArticleCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    CollectionView* collection = collectionView();
    registerRecommendationCells(*collection);
    // Two classes are registered for the section-header kind, this bar and the title with a
    // button, so their reuse identifiers must stay different.
    collection->registerSupplementaryViewClass<MZRStoreAvailabilityView>(CollectionView::elementKindSectionHeader,
                                                                         MZRStoreAvailabilityView::defaultReuseIdentifier());
    collection->registerSupplementaryViewClass<MZRWishlistNotificationView>(
        CollectionView::elementKindSectionFooter, MZRWishlistNotificationView::defaultReuseIdentifier());
}

void MZRWishlistArticleCollectionViewController::registerRecommendationCells(CollectionView& collection)
{
    collection.registerCellClass<MZRMorvinNextRecommendationCollectionViewCell>(
        mzr_defaultReuseIdentifier<MZRMorvinNextRecommendationCollectionViewCell>());
    collection.registerSupplementaryViewClass<MZRTitleAndActionButtonCollectionHeaderView>(
        CollectionView::elementKindSectionHeader, MZRTitleAndActionButtonCollectionHeaderView::defaultReuseIdentifier());
}

// --- Loading -------------------------------------------------------------------------

void MZRWishlistArticleCollectionViewController::reloadData()
{
    // Read before the reset, so that it tells of the download the reset is about to drop.
    const bool downloading = m_wishlistDataSource->isLoadingMore();
    m_wishlistDataSource->resetData();
    m_wishlistDataSource->setDisplayData(localWishlist());
    // Called directly instead of waiting for a layout pass: the number of recommendations per row
    // has to match the current width before the collection view asks for its items.
    viewDidLayoutSubviews();
    collectionView()->reloadData();
    if (auto* listener = controllerDelegate())
        listener->collectionViewControllerDidReloadData(*this);
    // The reset drops the answer of a download still out (a store chosen meanwhile), and
    // with it the page's end of loading: it is asked for again.
    if (downloading)
        m_wishlistDataSource->loadMore();

    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (!alerts)
        return;
    if (!m_wishlistDataSource->displayData().isEmpty()) {
        alerts->removeFloatingAlertWithIdentifier(kMZRWishlistEmptyFloatingAlert);
        return;
    }
    // A hint already up is left alone, since this method runs again after each download that ends
    // with an empty list.
    if (alerts->containsFloatingAlertWithIdentifier(kMZRWishlistEmptyFloatingAlert))
        return;
    GVKFloatingAlert alert(kMZRWishlistEmptyFloatingAlert);
    alert.setTitle(platform::localizedString(QStringLiteral("wishlist_empty_alert_title")));
    alert.setMessage(platform::localizedString(QStringLiteral("wishlist_empty_alert_text")));
    // Takes down the login hint as well, so the hint about the empty list stands by itself.
    alerts->removeAllFloatingAlerts();
    alerts->pushFloatingAlert(alert);
}

void MZRWishlistArticleCollectionViewController::loadUnloadedData()
{
    // The base redraws from the local list (reloadData) and watches the data source;
    // with the local articles in place it asks for nothing, so the download starts here.
    MZRShopArticleCollectionViewController::loadUnloadedData();
    QPointer<MZRWishlistArticleCollectionViewController> self(this);
    // Set before loadMore(), so that even an answer given at once finds it. A second call before
    // the answer replaces the handler, and the listener then hears of one load. The QPointer turns
    // a call after this controller's end into nothing.
    setLoadMoreCompletionHandler([self](bool) {
        if (!self)
            return;
        if (auto* listener = self->wishlistControllerDelegate())
            listener->collectionDataLoaded(*self);
    });
    m_wishlistDataSource->loadMore();
}

void MZRWishlistArticleCollectionViewController::loadMoreFinished(const platform::Notification& notification)
{
    (void)notification;
    // The local list stands whatever the download gave: no offline alert, no toast.
    if (platform::ui::ViewController* parent = parentViewController())
        mzr_hideActivityIndicator(*parent);
    if (auto* listener = delegate())
        listener->webShopCategoryCollectionViewControllerDidLoadArticles(*this);
    // The download may have changed both sets of articles. The count per row is renewed and the
    // layout invalidated before the redraw, because header and footer heights depend on which set
    // is empty.
    viewDidLayoutSubviews();
    collectionView()->collectionViewLayout()->invalidateLayout();
    collectionView()->reloadData();
    // An account list emptied elsewhere leaves the page empty: the hint follows. One filled
    // elsewhere takes it away.
    if (m_wishlistDataSource->displayData().isEmpty())
        reloadData();
    else if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(kMZRWishlistEmptyFloatingAlert);
    // Taken out and cleared before the call, so a handler that starts another load can set a new
    // one without losing it here, and each handler runs once. The true says only that loading
    // ended: the notification is not read for success.
    if (const LoadContentCompletion handler = loadMoreCompletionHandler()) {
        setLoadMoreCompletionHandler(nullptr);
        handler(true);
    }
}

void MZRWishlistArticleCollectionViewController::viewWillAppear(bool animated)
{
    MZRShopArticleCollectionViewController::viewWillAppear(animated);
    // The hint needs both a guest and at least one article on display. Any other state takes it
    // down, so a login made on another screen removes it at the next appearance.
    if (!MZRBackendService::isUserAuthenticated() && !m_wishlistDataSource->displayData().isEmpty())
        showLoginFloatingAlert();
    else
        hideLoginFloatingAlert();
}

// --- Login hint ------------------------------------------------------------------------

void MZRWishlistArticleCollectionViewController::showLoginFloatingAlert()
{
    // The key is the alert's own identifier, written by didCloseFloatingAlert(): once the hint was
    // closed it stays away for as long as that flag is set.
    if (platform::UserDefaults::standardUserDefaults().boolForKey(kMZRWhishlistLoginFloatingAlert))
        return;
    GVKFloatingAlertsViewController* alerts = floatingAlertsViewController();
    if (!alerts)
        return;
    auto login = GVKFloatingAlertAction::create(
        platform::localizedString(QStringLiteral("wishlist_login_floating_alert_button")),
        [](const GVKFloatingAlertAction::Completion& completion) {
            // Logged in or not, the action ends with the form.
            MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock(
                [completion](bool) {
                    if (completion)
                        completion();
                });
        });
    GVKFloatingAlert alert(kMZRWhishlistLoginFloatingAlert);
    alert.setTitle(platform::localizedString(QStringLiteral("wishlist_login_floating_alert_title")));
    alert.setMessage(platform::localizedString(QStringLiteral("wishlist_login_floating_alert_message")));
    alert.setActions({login});
    // Closing has to be possible for the refusal to be remembered through didCloseFloatingAlert().
    alert.setClosable(true);
    alerts->pushFloatingAlert(alert);
}

void MZRWishlistArticleCollectionViewController::hideLoginFloatingAlert()
{
    if (GVKFloatingAlertsViewController* alerts = floatingAlertsViewController())
        alerts->removeFloatingAlertWithIdentifier(kMZRWhishlistLoginFloatingAlert);
}

void MZRWishlistArticleCollectionViewController::didExecuteFloatingAlertAction(
    GVKFloatingAlertsViewController& controller, const std::shared_ptr<GVKFloatingAlertAction>& action)
{
    MZRShopArticleCollectionViewController::didExecuteFloatingAlertAction(controller, action);
    // The hint is looked up by identifier and asked whether the action is its own, so actions of
    // other alerts end here. For its own action the hint goes and the list loads again whether or
    // not the login succeeded; the result is not checked.
    const GVKFloatingAlert* login = controller.floatingAlertWithIdentifier(kMZRWhishlistLoginFloatingAlert);
    if (!login || !login->actions().contains(action))
        return;
    hideLoginFloatingAlert();
    loadUnloadedData();
}

void MZRWishlistArticleCollectionViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController& controller,
                                                                       const GVKFloatingAlert* alert)
{
    MZRShopArticleCollectionViewController::didCloseFloatingAlert(controller, alert);
    // Stores a flag under the identifier of the closed alert, whichever it is. Only the login hint
    // asks for its flag before showing; the hint about the empty list does not.
    if (alert)
        platform::UserDefaults::standardUserDefaults().setBool(alert->identifier(), true);
}

// --- Geometry --------------------------------------------------------------------------

QSizeF MZRWishlistArticleCollectionViewController::recoCellSize()
{
    // These insets must equal the ones insetForSectionAtIndex() gives section 1, or the cells
    // would be measured for another width than the section has.
    return articleBandCellSizeForCellClass(recommendationCellClass(),
                                           QMarginsF(kRecommendationSideInset, 0, kRecommendationSideInset, 0));
}

MZRShopArticleCellClass MZRWishlistArticleCollectionViewController::recommendationCellClass() const
{
    return MZRShopArticleCellClass::of<MZRMorvinNextRecommendationCollectionViewCell>();
}

// Besides layout passes, reloadData(), loadMoreFinished() and the end of a size change call this
// directly, so work added here runs at those moments too.
void MZRWishlistArticleCollectionViewController::viewDidLayoutSubviews()
{
    const double cellWidth = recoCellSize().width();
    const double width = view()->bounds().width();
    // Counts the whole cells that fit: a view 375 wide with cells of 120 gives floor(3.125) = 3. A
    // cell width of zero or less gives 0 and avoids the division.
    m_wishlistDataSource->setMaxNumberOfMorvinNextArticlesInRow(cellWidth > 0 ? qint64(std::floor(width / cellWidth)) : 0);
}

void MZRWishlistArticleCollectionViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                          platform::ui::TransitionCoordinator& coordinator)
{
    MZRShopArticleCollectionViewController::viewWillTransitionToSize(size, coordinator);
    // The count per row depends on the final width, so it is worked out in the completion and
    // nothing is animated alongside. The controller may be gone by then, hence the QPointer.
    coordinator.animateAlongsideTransition({}, [self = QPointer(this)] {
        if (!self)
            return;
        self->viewDidLayoutSubviews();
        self->collectionView()->reloadData();
    });
}

std::optional<QSizeF> MZRWishlistArticleCollectionViewController::sizeForItemAtIndexPath(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, const IndexPath& indexPath)
{
    (void)collectionView;
    (void)layout;
    // Only the recommendations get a size from here; for articles the empty optional names none.
    if (indexPath.section() == 1)
        return recoCellSize();
    return std::nullopt;
}

std::optional<QMarginsF> MZRWishlistArticleCollectionViewController::insetForSectionAtIndex(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)collectionView;
    (void)layout;
    if (section == 1)
        return QMarginsF(kRecommendationSideInset, 0, kRecommendationSideInset, 0);
    return QMarginsF();
}

std::optional<QSizeF> MZRWishlistArticleCollectionViewController::referenceSizeForHeaderInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)collectionView;
    (void)layout;
    const double width = view()->bounds().width();
    const bool hasArticles = !m_wishlistDataSource->displayData().isEmpty();
    if (section == 0)
        return QSizeF(width, hasArticles ? kSectionHeaderHeight : kEmptyArticleSectionHeaderHeight);
    // Without recommendations this header has no height at all, unlike the one of section 0, which
    // keeps a sliver.
    return QSizeF(width, m_wishlistDataSource->morvinNextRecommendedArticles().empty() ? 0 : kSectionHeaderHeight);
}

std::optional<QSizeF> MZRWishlistArticleCollectionViewController::referenceSizeForFooterInSection(
    CollectionView& collectionView, platform::ui::CollectionViewLayout& layout, qsizetype section)
{
    (void)collectionView;
    (void)layout;
    const double width = view()->bounds().width();
    if (section == 0)
        return QSizeF(width, kArticleSectionFooterHeight);
    // The footer under the recommendations depends on the wish list's own articles, not on the
    // recommendations: 10 high when there are none, kSectionFooterHeight otherwise.
    return QSizeF(width, m_wishlistDataSource->displayData().isEmpty() ? kEmptyListFooterHeight : kSectionFooterHeight);
}

// --- Articles --------------------------------------------------------------------------

void MZRWishlistArticleCollectionViewController::scrollToArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                                 CollectionView::ScrollPosition position, bool animated)
{
    const QVariantList& shown = m_wishlistDataSource->displayData();
    if (shown.isEmpty())
        return;
    // The first article is the fallback for a null argument and for an article that is not on
    // display. The search goes by artikelId(), so the base receives the instance shown, which need
    // not be the caller's object.
    std::shared_ptr<MZRShopArticle> target = shown.first().value<std::shared_ptr<MZRShopArticle>>();
    if (article) {
        const qsizetype index = m_wishlistDataSource->indexOfArticleWithId(article->artikelId());
        if (index >= 0)
            target = shown.at(index).value<std::shared_ptr<MZRShopArticle>>();
    }
    MZRShopArticleCollectionViewController::scrollToArticle(target, position, animated);
}

void MZRWishlistArticleCollectionViewController::didSelectItemAtIndexPath(CollectionView& collectionView,
                                                                          const IndexPath& indexPath)
{
    (void)collectionView;
    QVariant article;
    if (indexPath.section() == 1) {
        const auto& recommended = m_wishlistDataSource->morvinNextRecommendedArticles();
        // The negative case is ruled out before the cast, which would turn -1 into a huge unsigned
        // index. An item beyond the end, for instance item 3 of three recommendations, leaves the
        // variant invalid.
        if (indexPath.item() >= 0 && std::size_t(indexPath.item()) < recommended.size())
            article = QVariant::fromValue(recommended.at(std::size_t(indexPath.item())));
    } else {
        article = m_wishlistDataSource->objectForIndexPath(indexPath);
    }
    // An invalid variant means the path named no article, and the tap is dropped. Otherwise the
    // listener also gets the path, whose section tells a recommendation from a wish-list article.
    if (!article.isValid())
        return;
    if (auto* listener = delegate())
        listener->didSelectArticleAtIndexPath(*this, article, indexPath);
}
