/*
 * Shows a bookseller's reviewed articles under a profile header that the data source makes and
 * keeps. Layout asks that header for its height, and each finished load goes through the base
 * class before the delegate hears of it. The floating alerts and the header share the same space
 * of attention: any alert from the base hides the header, and only without one may the favourite
 * hint appear. Closing the hint is stored in the user settings, which later calls read before
 * offering it again.
 */
#include "MZRBooksellerProfileReviewsCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsListCollectionViewCell.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRLocalizedFormat.h"
#include "MZRReviewer.h"
#include "MZRUserSettings.h"

#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/Label.h"

// The base gets a copy of the pointer and the member keeps the concrete type, needed for
// headerView() and reviewer(). The base is initialised first, so the move comes after its copy is
// taken.
MZRBooksellerProfileReviewsCollectionViewController::MZRBooksellerProfileReviewsCollectionViewController(
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, shopType, parent), m_reviewsDataSource(std::move(dataSource))
{
}

MZRBooksellerProfileReviewsCollectionViewController::~MZRBooksellerProfileReviewsCollectionViewController() = default;

MZRShopArticleCellClass MZRBooksellerProfileReviewsCollectionViewController::profileCellClassForLayoutMode(quint64 mode)
{
    // Mode 0 keeps the base's default cell; every other value, not just 1, gets the excerpt cell.
    if (mode == 0)
        return defaultCellClassForLayoutMode(0);
    return MZRShopArticleCellClass::of<MZRBooksellerProfileReviewsListCollectionViewCell>();
}

MZRShopArticleCellClass MZRBooksellerProfileReviewsCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    return profileCellClassForLayoutMode(mode);
}

void MZRBooksellerProfileReviewsCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    // The data source dequeues its header by this kind and identifier and asserts that it gets
    // this class, so the registration has to come before the first header is asked for.
    collectionView()->registerSupplementaryViewClass<MZRBookSellerProfileHeaderView>(
        platform::ui::CollectionView::elementKindSectionHeader, MZRBookSellerProfileHeaderView::defaultReuseIdentifier());
}

std::optional<QSizeF> MZRBooksellerProfileReviewsCollectionViewController::referenceSizeForHeaderInSection(
    platform::ui::CollectionView& collectionView, platform::ui::CollectionViewLayout&, qsizetype)
{
    const double width = collectionView.bounds().width();
    // The header exists only after the data source was first asked for it; it then invalidates the
    // layout, which brings the real height in. At a width of 400, a header that needs 260 gives
    // 400 by 260, while a missing header or a height of 0 gives 400 by 300.
    MZRBookSellerProfileHeaderView* header = m_reviewsDataSource ? m_reviewsDataSource->headerView() : nullptr;
    const double height = header ? header->heightThatFits(width) : 0.0;
    return QSizeF(width, height > 0 ? height : 300.0);
}

void MZRBooksellerProfileReviewsCollectionViewController::loadMoreFinished(const platform::Notification& notification)
{
    MZRShopArticleCollectionViewController::loadMoreFinished(notification);
    if (m_profileDelegate)
        m_profileDelegate->collectionDataLoaded(*this);
}

QList<GVKFloatingAlert> MZRBooksellerProfileReviewsCollectionViewController::prepareFloatingAlertsWithDataLoadingState(
    qulonglong state)
{
    QList<GVKFloatingAlert> alerts = MZRShopArticleCollectionViewController::prepareFloatingAlertsWithDataLoadingState(state);
    MZRBookSellerProfileHeaderView* header = m_reviewsDataSource ? m_reviewsDataSource->headerView() : nullptr;
    // Set on every call and in both directions, so the header comes back once a later load leaves
    // no alerts.
    if (header)
        header->setHidden(!alerts.isEmpty());
    const auto reviewer = m_reviewsDataSource ? m_reviewsDataSource->reviewer() : nullptr;
    // Without a reviewer (still being fetched) there is no name to tell.
    if (!alerts.isEmpty() || !reviewer || MZRUserSettings().booksellerProfileInfoDismissed())
        return alerts;
    GVKFloatingAlert hint(kMZRBooksellerProfileFavoriteFloatingAlert);
    hint.setTitle(platform::localizedString(QStringLiteral("bookseller_profile_favourite_floating_alert_title")));
    // The hint prefers the name as the header shows it and falls back to the reviewer's own while
    // there is no header.
    hint.setMessage(mzr_localizedStringWithFormat(QStringLiteral("bookseller_profile_favourite_floating_alert_message"),
                                                  header ? header->booksellerNameLabel()->text() : reviewer->name()));
    hint.setImage(platform::ui::Image::imageNamed(QStringLiteral("favicon_blue")));
    hint.setClosable(true);
    alerts.append(hint);
    return alerts;
}

void MZRBooksellerProfileReviewsCollectionViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController& controller,
                                                                                const GVKFloatingAlert* alert)
{
    MZRShopArticleCollectionViewController::didCloseFloatingAlert(controller, alert);
    // Closing some other alert leaves the hint alone, and a null alert changes nothing.
    if (alert && alert->identifier() == kMZRBooksellerProfileFavoriteFloatingAlert)
        MZRUserSettings().setBooksellerProfileInfoDismissed(true);
}
