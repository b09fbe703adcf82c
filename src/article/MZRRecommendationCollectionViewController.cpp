/*
 * Hosts the recommendation grid on top of the shared article collection controller. The
 * constructor ties the data source to this controller by giving it the cell identifier and a block
 * that opens a bookseller's profile, and viewDidLoad() then installs a fixed flow layout. The
 * overrides return one cell class for every layout mode and no floating alerts. Line spacing and
 * insets depend on whether the device is a tablet.
 */
#include "MZRRecommendationCollectionViewController.h"

#include "MZRAppearance.h"
#include "MZRBooksellerHooks.h"
#include "MZRRecommendationCollectionDataSource.h"
#include "MZRRecommendationCollectionViewCell.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"

#include <QPointer>

MZRRecommendationCollectionViewController::MZRRecommendationCollectionViewController(
    std::shared_ptr<MZRRecommendationCollectionDataSource> dataSource, MZRShopType shopType, QObject* parent)
    : MZRShopArticleCollectionViewController(dataSource, shopType, parent)
{
    dataSource->setCellReuseIdentifier(mzr_defaultReuseIdentifier<MZRRecommendationCollectionViewCell>());
    // The data source is shared and may outlive this controller, so its block holds a guarded
    // pointer that turns null with the controller; a call after that does nothing.
    QPointer<MZRRecommendationCollectionViewController> self(this);
    dataSource->setOpenBooksellerProfileBlock([self](const std::shared_ptr<MZRReviewer>& reviewer) {
        const auto& show = MZRBooksellerHooks::shared().showBooksellerProfile;
        if (self && reviewer && show)
            show(reviewer, *self);
    });
    setExclusiveLayoutMode(true);
}

std::shared_ptr<MZRRecommendationCollectionDataSource> MZRRecommendationCollectionViewController::recommendationDataSource() const
{
    // The cast is unchecked and rests on the constructor, which accepts only this type of data
    // source.
    return std::static_pointer_cast<MZRRecommendationCollectionDataSource>(dataSource());
}

std::shared_ptr<platform::ui::CollectionViewFlowLayout> MZRRecommendationCollectionViewController::recommendationLayout()
{
    auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    layout->setItemSize(MZRAppearance::recommendationCellSize());
    layout->setMinimumInteritemSpacing(kInteritemSpacing);
    layout->setMinimumLineSpacing(platform::Device::isPad() ? 22 : 15);
    return layout;
}

double MZRRecommendationCollectionViewController::sideInset() { return platform::Device::isPad() ? 22 : 0; }

MZRShopArticleCellClass MZRRecommendationCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    (void)mode;
    return MZRShopArticleCellClass::of<MZRRecommendationCollectionViewCell>();
}

QList<GVKFloatingAlert> MZRRecommendationCollectionViewController::prepareFloatingAlertsWithDataLoadingState(qulonglong state)
{
    (void)state;
    return {};
}

void MZRRecommendationCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    if (!platform::Device::isPad())
        return;
    // The proposed bottom inset counts only inside search: with 50 proposed, the content gets 70
    // there and 20 elsewhere, while the indicators get 50 or 0.
    const double bottom = MZRUtils::isViewControllerInSearch(this) ? insets.bottom() : 0;
    collectionView()->setContentInset(QMarginsF(sideInset(), insets.top(), sideInset(), bottom + 20));
    collectionView()->setScrollIndicatorInsets(QMarginsF(insets.left(), insets.top(), insets.right(), bottom));
}

void MZRRecommendationCollectionViewController::viewDidLoad()
{
    MZRShopArticleCollectionViewController::viewDidLoad();
    // Set after the base's viewDidLoad(), so that these settings win over its own.
    collectionView()->setCollectionViewLayout(recommendationLayout());
    collectionView()->setBackgroundColor(platform::ui::Color::clearColor());
    collectionView()->setScrollEnabled(false);
}
