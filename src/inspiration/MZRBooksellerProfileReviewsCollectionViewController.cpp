#include "MZRBooksellerProfileReviewsCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "MZRBooksellerProfileListStandIn.h"
#include "MZRLocalizedFormat.h"
#include "MZRReviewer.h"
#include "MZRUserSettings.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Image.h"

MZRBooksellerProfileReviewsCollectionViewController::MZRBooksellerProfileReviewsCollectionViewController(
    std::shared_ptr<MZRBooksellerProfileListStandIn> dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, shopType, parent), m_reviewsDataSource(std::move(dataSource))
{
}

MZRBooksellerProfileReviewsCollectionViewController::~MZRBooksellerProfileReviewsCollectionViewController() = default;

MZRShopArticleCellClass MZRBooksellerProfileReviewsCollectionViewController::profileCellClassForLayoutMode(quint64 mode)
{
    return defaultCellClassForLayoutMode(mode == 0 ? 0 : 1);
}

MZRShopArticleCellClass MZRBooksellerProfileReviewsCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    return profileCellClassForLayoutMode(mode);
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
    const auto reviewer = m_reviewsDataSource ? m_reviewsDataSource->reviewer() : nullptr;
    // Without a reviewer (still being fetched) there is no name to tell.
    if (!alerts.isEmpty() || !reviewer || MZRUserSettings().booksellerProfileInfoDismissed())
        return alerts;
    GVKFloatingAlert hint(kMZRBooksellerProfileFavoriteFloatingAlert);
    hint.setTitle(platform::localizedString(QStringLiteral("bookseller_profile_favourite_floating_alert_title")));
    hint.setMessage(mzr_localizedStringWithFormat(QStringLiteral("bookseller_profile_favourite_floating_alert_message"),
                                                  reviewer->name()));
    hint.setImage(platform::ui::Image::imageNamed(QStringLiteral("favicon_blue")));
    hint.setClosable(true);
    alerts.append(hint);
    return alerts;
}

void MZRBooksellerProfileReviewsCollectionViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController& controller,
                                                                                const GVKFloatingAlert* alert)
{
    MZRShopArticleCollectionViewController::didCloseFloatingAlert(controller, alert);
    if (alert && alert->identifier() == kMZRBooksellerProfileFavoriteFloatingAlert)
        MZRUserSettings().setBooksellerProfileInfoDismissed(true);
}
