/*
 * Puts the phone's profile screen inside the tablet's search screen. The constructor builds the
 * inner screen on the same data source that the wrapper keeps, and the favourite is asked of that
 * screen each time, so the wrapper holds no bookseller state of its own.
 */
#include "MZRBooksellerProfileViewController_iPad.h"

#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerProfileViewController.h"

#include "ui/ActivityIndicatorView.h"

// The base is built before the members, so the inner screen gets its shared pointer before the
// move empties the parameter.
MZRBooksellerProfileViewController_iPad::MZRBooksellerProfileViewController_iPad(
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource, QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRBooksellerProfileViewController(dataSource), parent),
      m_dataSource(std::move(dataSource))
{
}

MZRBooksellerProfileViewController_iPad::~MZRBooksellerProfileViewController_iPad() = default;

MZRBooksellerProfileViewController* MZRBooksellerProfileViewController_iPad::booksellerProfileController() const
{
    return qobject_cast<MZRBooksellerProfileViewController*>(contentController());
}

quint32 MZRBooksellerProfileViewController_iPad::mzr_navigationBarItems() const { return MZRNavigationRightBarItemFavorite; }

std::shared_ptr<MZRFavorite> MZRBooksellerProfileViewController_iPad::favoriteItem() const
{
    // No favourite when the content is not a profile screen.
    const MZRBooksellerProfileViewController* profile = booksellerProfileController();
    return profile ? profile->favoriteItem() : nullptr;
}
