/*
 * Adapts the general article list to bookseller tips: its own cell, a header row on the phone and
 * a closable hint. The header needs two steps, the view registered and given a height in
 * registerCollectionViewCells, and this screen set as the data source's delegate in viewDidLoad,
 * which then supplies the title and takes the tap. Whether the hint still shows is kept in the
 * user settings, so closing it in one list also silences it in others made later.
 */
#include "MZRBooksellerReviewsCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRBooksellerReviewsCollectionViewDataSource.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRTopBooksellersTableViewController.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

namespace {
constexpr double kHeaderHeight = 44.0;

// Null when the list runs on another kind of data source; the callers then skip the header
// delegate.
MZRBooksellerReviewsCollectionViewDataSource* reviewsDataSourceOf(const MZRShopArticleCollectionViewController& list)
{
    return dynamic_cast<MZRBooksellerReviewsCollectionViewDataSource*>(list.dataSource().get());
}
} // namespace

MZRBooksellerReviewsCollectionViewController::MZRBooksellerReviewsCollectionViewController(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(std::move(dataSource), shopType, parent)
{
}

MZRBooksellerReviewsCollectionViewController::~MZRBooksellerReviewsCollectionViewController()
{
    // The data source is shared and may outlive this screen, so it must not keep a pointer to it.
    // The comparison leaves the delegate alone when another screen has taken its place.
    if (auto* reviews = reviewsDataSourceOf(*this); reviews && reviews->headerCellDelegate() == this)
        reviews->setHeaderCellDelegate(nullptr);
}

MZRShopArticleCellClass MZRBooksellerReviewsCollectionViewController::booksellerCellClass()
{
    // Reuse identifier, factory and size belong together: the factory must make the class that the
    // identifier is derived from. The shop type passed to both functions is ignored.
    return {mzr_defaultReuseIdentifier<MZRBooksellerCollectionViewCell>(),
            [](MZRShopType) -> MZRShopArticleCollectionViewCell* { return new MZRBooksellerCollectionViewCell; },
            [](MZRShopType) { return MZRBooksellerCollectionViewCell::defaultCellSize(); }};
}

MZRShopArticleCellClass MZRBooksellerReviewsCollectionViewController::cellClassForLayoutMode(quint64) const
{
    return booksellerCellClass();
}

void MZRBooksellerReviewsCollectionViewController::viewDidLoad()
{
    MZRShopArticleCollectionViewController::viewDidLoad();
    setExclusiveLayoutMode(true);
    // The tablet has no header row, so its data source gets no delegate;
    // registerCollectionViewCells makes the same distinction, and the two must agree.
    if (!MZRUtils::isDeviceiPad()) {
        if (auto* reviews = reviewsDataSourceOf(*this))
            reviews->setHeaderCellDelegate(this);
    }
}

void MZRBooksellerReviewsCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    if (MZRUtils::isDeviceiPad())
        return;
    collectionView()->registerSupplementaryViewClass<MZRTableCellHeaderCollectionViewCell>(
        platform::ui::CollectionView::elementKindSectionHeader, mzr_defaultReuseIdentifier<MZRTableCellHeaderCollectionViewCell>());
    // The width is taken from the view as it is at registration.
    if (const auto& flow = layout())
        flow->setHeaderReferenceSize(QSizeF(view()->bounds().width(), kHeaderHeight));
}

void MZRBooksellerReviewsCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // Without an alerts controller the strip counts as 0 high and the list starts at the very top.
    double alerts = 0;
    if (GVKFloatingAlertsViewController* floatingAlerts = floatingAlertsViewController())
        alerts = floatingAlerts->view()->bounds().height();
    platform::ui::CollectionView* collection = collectionView();
    // Only the bottom of the proposed insets is used; the proposed top gives way to the strip's
    // height.
    collection->setContentInset(QMarginsF(0, alerts, 0, insets.bottom()));
    // An offset of exactly 0 means not yet scrolled. With a strip 60 high the top inset becomes 60
    // and the offset -60, which brings the strip into view; a list already scrolled to 200 stays
    // there.
    if (collection->contentOffset().y() == 0)
        collection->setContentOffset(QPointF(0, -alerts));
}

QList<GVKFloatingAlert> MZRBooksellerReviewsCollectionViewController::prepareFloatingAlertsWithDataLoadingState(qulonglong state)
{
    QList<GVKFloatingAlert> alerts = MZRShopArticleCollectionViewController::prepareFloatingAlertsWithDataLoadingState(state);
    // The alerts of the base list come first: the hint is added only when there are none, whatever
    // the loading state, and no longer once it has been dismissed.
    if (!alerts.isEmpty() || MZRUserSettings().booksellerTipsInfoDismissed())
        return alerts;
    // The identifier is what didCloseFloatingAlert recognises the hint by.
    GVKFloatingAlert hint(kMZRBooksellerReviewsFloatingAlert);
    hint.setTitle(platform::localizedString(QStringLiteral("inspiration_info_title")));
    hint.setMessage(platform::localizedString(QStringLiteral("inspiration_info_text")));
    hint.setClosable(true);
    alerts.append(hint);
    return alerts;
}

void MZRBooksellerReviewsCollectionViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController& controller,
                                                                         const GVKFloatingAlert* alert)
{
    MZRShopArticleCollectionViewController::didCloseFloatingAlert(controller, alert);
    // Other alerts close without touching the setting, and the alert may be null.
    if (alert && alert->identifier() == kMZRBooksellerReviewsFloatingAlert)
        MZRUserSettings().setBooksellerTipsInfoDismissed(true);
}

QString MZRBooksellerReviewsCollectionViewController::tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(
    MZRTableCellHeaderCollectionViewCell&, const platform::ui::IndexPath&)
{
    return platform::localizedString(QStringLiteral("inspiration_top_booksellers_title"));
}

void MZRBooksellerReviewsCollectionViewController::tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(
    MZRTableCellHeaderCollectionViewCell&, MZRTableCellHeaderCollectionViewCell&)
{
    // Outside a navigation controller the tap does nothing.
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(new MZRTopBooksellersTableViewController, true);
}
