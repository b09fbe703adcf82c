/*
 * Pairs a grid of books with a side menu of recommendation categories and swaps the grid's
 * category in place instead of pushing a new page. A tap in the menu reaches switchToCategory,
 * which changes the data source, reloads the list and refreshes title, panel and navigation items.
 * The layout mode is held here and copied to the user setting, the header's toggle and the grid.
 */
#include "MZRCurrentRecommendationsCategoryDetailViewController_iPad.h"

#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRFavorite.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRSideMenuTitleTableHeader.h"
#include "MZRUserSettings.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

std::shared_ptr<MZRShopCategory> MZRCurrentRecommendationsCategoryDetailViewController_iPad::shownCategory() const
{
    const MZRBaseInspirationCategoryDetailViewController* grid = detailViewController();
    // Read from the data source, so it follows switchToCategory; favoriteItem builds on it and
    // therefore describes the books on screen, not the category the page was opened with.
    return grid ? grid->categoryDataSource()->category() : nullptr;
}

std::shared_ptr<MZRFavorite> MZRCurrentRecommendationsCategoryDetailViewController_iPad::favoriteItem() const
{
    const auto category = shownCategory();
    if (!category)
        return nullptr;
    return MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, category->name(), quint64(category->shopType()),
                                         category->categoryId());
}

void MZRCurrentRecommendationsCategoryDetailViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseInspirationCategoryDetailViewController_iPad::viewWillAppear(animated);
    // Another list may have changed the shared setting while this page was hidden. An unchanged
    // mode returns early in setLayoutMode.
    setLayoutMode(MZRUserSettings().layoutMode());
}

void MZRCurrentRecommendationsCategoryDetailViewController_iPad::setLayoutMode(quint64 mode)
{
    if (mode == m_layoutMode)
        return;
    m_layoutMode = mode;
    // The grid keeps a layout of its own: sharing the choice is this frame's business.
    MZRUserSettings().setLayoutMode(mode);
    // Before setupSideMenu has run there is no header; that method then sets the toggle from
    // m_layoutMode itself.
    if (m_sideMenueTableHeader)
        m_sideMenueTableHeader->layoutToggleButton()->setSelected(mode == 1);
    if (MZRBaseInspirationCategoryDetailViewController* grid = detailViewController())
        grid->articleCollectionViewController()->setLayoutMode(mode);
}

void MZRCurrentRecommendationsCategoryDetailViewController_iPad::toggleLayout() { setLayoutMode(m_layoutMode == 0 ? 1 : 0); }

void MZRCurrentRecommendationsCategoryDetailViewController_iPad::setupSideMenu()
{
    auto* menu = new MZRCurrentRecommendationsCategoriesTableViewController;
    m_categoriesController = menu;
    // The root must be set before tableView() is called below, because loading the menu's view
    // requests the rows and reloadData takes the root as it is at that moment.
    if (MZRBaseInspirationCategoryDetailViewController* grid = detailViewController())
        menu->setRootCategory(grid->category());
    auto* header = new MZRSideMenuTitleTableHeader(QRectF());
    m_sideMenueTableHeader = header;
    // The panel's title is the menu's section header.
    header->titleLabel()->setText(QString());
    header->setShowsLayoutToggleButton(true);
    platform::ui::Button* pin = header->pinButton();
    pin->setSelected(true);
    pin->addTarget(this, [this, pin] { pinButonAction(pin); });
    header->layoutToggleButton()->setSelected(m_layoutMode == 1);
    header->layoutToggleButton()->addTarget(this, [this] { toggleLayout(); });
    // Asking for the table loads the menu's view, which asks for its rows.
    menu->tableView()->setTableHeaderView(header);
    sideMenuContainerController()->setSideMenuViewController(menu);
    QPointer<MZRCurrentRecommendationsCategoryDetailViewController_iPad> self(this);
    menu->setCategorySelectionBlock([self](const std::shared_ptr<MZRShopCategory>& category, const platform::ui::IndexPath&) {
        if (self)
            self->switchToCategory(category);
    });
}

void MZRCurrentRecommendationsCategoryDetailViewController_iPad::switchToCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    MZRBaseInspirationCategoryDetailViewController* grid = detailViewController();
    if (!category || !grid)
        return;
    // The order matters: the data source gets the new category first, the old books are cleared
    // next, and only then does loading start, so that the request is for the new category and
    // fills an empty list.
    grid->categoryDataSource()->setCategory(category);
    MZRShopArticleCollectionViewController* list = grid->articleCollectionViewController();
    list->resetContent();
    // With the grid's activity indicator until the first page is there.
    list->loadContentWithCompletion({});
    setTitle(category->name());
    MZRSideMenuContainerViewController_iPad* container = sideMenuContainerController();
    // A pinned panel stays open beside the grid; an unpinned one slides away to show the books.
    if (!container->isSideMenuPinned())
        container->contentView()->setOptionSliderViewHidden(true, true);
    // Comes after the category change, since favoriteItem takes its category from the data source.
    mzr_updateNavigationItemStates(*this);
}
