/*
 * Fits the article list's screen to the scan results by overriding its choice of cells, their
 * registration and its insets. The insets come from the bars' present heights, so they are worked
 * out again when the base proposes some and while the screen changes size.
 */
#include "MZRCodeScannerResultsCollectionViewController.h"

#include "MZRCodeScannerResultsCollectionViewCell.h"
#include "MZRScanResultsDeleteCell.h"
#include "MZRUtils.h"

#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TransitionCoordinator.h"

#include <QPointer>

MZRShopArticleCellClass MZRCodeScannerResultsCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    if (mode == 0)
        return MZRShopArticleCellClass::of<MZRCodeScannerResultsCollectionViewCell>();
    if (mode == 1)
        return MZRUtils::isDeviceiPad() ? MZRShopArticleCellClass::of<MZRShopArticleListCollectionViewCell>()
                                        : MZRShopArticleCellClass::of<MZRCodeScannerResultsListCell>();
    return {};
}

void MZRCodeScannerResultsCollectionViewController::registerCollectionViewCells()
{
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
    // The data source dequeues its trailing cell under this same identifier and casts it to this
    // class, so both places must change together.
    collectionView()->registerCellClass<MZRScanResultsDeleteCell>(QStringLiteral("MZRScanResultsDeleteCell"));
}

void MZRCodeScannerResultsCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    (void)insets;
    updateInsets();
}

void MZRCodeScannerResultsCollectionViewController::updateInsets()
{
    double bottom = 0;
    if (platform::ui::TabBarController* tabs = tabBarController())
        bottom = tabs->tabBar()->frame().height();
    if (MZRUtils::isDeviceiPad() && MZRUtils::isInLandscapeOrientation())
        if (platform::ui::NavigationController* navigation = navigationController())
            bottom -= navigation->navigationBar()->frame().height();
    const QMarginsF insets(0, 0, 0, bottom);
    collectionView()->setContentInset(insets);
    collectionView()->setScrollIndicatorInsets(insets);
}

void MZRCodeScannerResultsCollectionViewController::viewWillTransitionToSize(
    const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    MZRShopArticleCollectionViewController::viewWillTransitionToSize(size, coordinator);
    // The callbacks can run after this method has returned, when the controller may be gone, hence
    // the guarded pointer. The insets change along with the animation; the cards are reloaded once
    // it has ended.
    QPointer<MZRCodeScannerResultsCollectionViewController> self = this;
    coordinator.animateAlongsideTransition([self] { if (self) self->updateInsets(); },
                                           [self] { if (self) self->collectionView()->reloadData(); });
}
