/*
 * Wraps a category's article list in the tablet's search frame and tells when that list has first
 * loaded. The list controller is made in the constructor and holds the data source whose notice
 * ends the first load, so the observer is in place from construction on. The title comes from the
 * list, the favourite from the category.
 */
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"

#include "MZRFavorite.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"

#include "foundation/NotificationCenter.h"


// The wrapper adds its content as a child filling its view, as the list wants.
MZRWebShopCategoryDetailContainerViewController_iPad::MZRWebShopCategoryDetailContainerViewController_iPad(
    const std::shared_ptr<MZRShopCategory>& category, QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRWebShopCategoryDetailViewController_iPad(category), parent),
      m_category(category)
{
    setTitle(categoryDetailViewController()->title());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification&) {
            // Only the first notice counts, so the observer goes with it; a later load of the same
            // list leaves the first-load state alone.
            platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
            m_loadingFirstContent = false;
            // The list reloads on the same notice: the screen is finished one turn later.
            firstLoadDidFinishNextTurn();
        },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(
            categoryDetailViewController()->dataSource().get())));
}

MZRWebShopCategoryDetailContainerViewController_iPad::~MZRWebShopCategoryDetailContainerViewController_iPad()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

MZRWebShopCategoryDetailViewController_iPad* MZRWebShopCategoryDetailContainerViewController_iPad::categoryDetailViewController() const
{
    // The constructor passes this type as the content, which is what makes the unchecked cast
    // valid.
    return static_cast<MZRWebShopCategoryDetailViewController_iPad*>(contentController());
}

quint32 MZRWebShopCategoryDetailContainerViewController_iPad::mzr_navigationBarItems() const
{
    return MZRNavigationRightBarItemFavorite;
}

std::shared_ptr<MZRFavorite> MZRWebShopCategoryDetailContainerViewController_iPad::favoriteItem() const
{
    if (m_category->name().isEmpty())
        return nullptr;
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, m_category->name(), quint64(m_category->shopType()),
                                         m_category->categoryId());
}

void MZRWebShopCategoryDetailContainerViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    // A category opened by id alone has no name at construction; the title is read again in case
    // the name has come since.
    setTitle(categoryDetailViewController()->title());
}
