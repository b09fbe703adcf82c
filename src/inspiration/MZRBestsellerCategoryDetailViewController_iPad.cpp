/*
 * Puts a bestseller list beside a side panel with the menu of all lists. The base class embeds the
 * list and calls back for the pin state and the panel's content while the view loads. A tap in the
 * panel does not push a screen: the list in place is told to show the other category, and title,
 * panel and navigation bar are brought in line with it. The list is held weakly, so each use
 * allows for its being gone.
 */
#include "MZRBestsellerCategoryDetailViewController_iPad.h"

#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBestsellerCategoryDetailViewController.h"
#include "MZRShopCategory.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRSideMenuTitleTableHeader.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

MZRBestsellerCategoryDetailViewController_iPad::MZRBestsellerCategoryDetailViewController_iPad(
    MZRBestsellerCategoryDetailViewController* list, QObject* parent)
    : MZRBaseInspirationCategoryDetailViewController_iPad(list, parent)
{
}

MZRBestsellerCategoryDetailViewController* MZRBestsellerCategoryDetailViewController_iPad::bestsellerController() const
{
    // The constructor takes only a bestseller list, which makes the cast valid; a destroyed list
    // gives null.
    return static_cast<MZRBestsellerCategoryDetailViewController*>(detailViewController());
}

quint32 MZRBestsellerCategoryDetailViewController_iPad::mzr_navigationBarItems() const
{
    const MZRBestsellerCategoryDetailViewController* list = bestsellerController();
    const quint32 listItems = list ? list->mzr_navigationBarItems() : 0;
    // The xor flips the shopping cart bit alone: a mask that has it loses it, one without it gains
    // it. With the list gone, 0 turns into the cart item by itself.
    return listItems ^ MZRNavigationRightBarItemShoppingCart;
}

std::shared_ptr<MZRFavorite> MZRBestsellerCategoryDetailViewController_iPad::favoriteItem() const
{
    const MZRBestsellerCategoryDetailViewController* list = bestsellerController();
    // The frame stores no favourite of its own; the list is asked on each call.
    return list ? list->favoriteItem() : nullptr;
}

void MZRBestsellerCategoryDetailViewController_iPad::viewDidLoad()
{
    MZRBaseInspirationCategoryDetailViewController_iPad::viewDidLoad();
    // Comes after the base has set the pin from the same condition, so a panel that starts pinned
    // is enabled and one that does not is disabled.
    sideMenuContainerController()->setSliderPanelDisabled(!pinsSideMenuAtFirst());
}

bool MZRBestsellerCategoryDetailViewController_iPad::pinsSideMenuAtFirst() const
{
    const MZRBestsellerCategoryDetailViewController* list = bestsellerController();
    // Without bestseller lists there is nothing to put in the panel. A list whose header shows its
    // name was opened from the menu of all lists and needs no second one. A missing list counts as
    // one without a name header.
    return MZRShopCategory::bestsellerRootCategory() && !(list && list->showCategoryTitleAsSectionHeader());
}

void MZRBestsellerCategoryDetailViewController_iPad::setupSideMenu()
{
    auto* menu = new MZRBestsellerCategoriesTableViewController;
    m_categoriesController = menu;
    // Asking for the table loads the menu's view and with it its rows.
    platform::ui::TableView* table = menu->tableView();
    auto* header = new MZRSideMenuTitleTableHeader(QRectF(0, 0, table->bounds().width(), 0));
    header->titleLabel()->setText(platform::localizedString(QStringLiteral("bestseller_lists_title")));
    header->pinButton()->setSelected(true);
    QPointer<MZRBestsellerCategoryDetailViewController_iPad> self(this);
    platform::ui::Button* pin = header->pinButton();
    // The button is passed along as the sender, since pinButonAction reads its selected state and
    // writes it back.
    pin->addTarget(this, [this, pin] { pinButonAction(pin); });
    table->setTableHeaderView(header);
    sideMenuContainerController()->setSideMenuViewController(menu);
    if (m_selectedCategory) {
        // The rows were filled when the table was asked for above, so the search can find the
        // opened list. A category in no group leaves the panel without a marked row.
        if (const auto indexPath = menu->indexPathOfCategory(m_selectedCategory))
            table->selectRowAtIndexPath(*indexPath, false, platform::ui::CollectionView::ScrollPositionNone);
    }
    // Set after the view has loaded, because the menu's viewDidLoad installs a block that pushes a
    // new screen and would replace this one. The menu holds the block, so it checks that the frame
    // still exists.
    menu->setCategorySelectionBlock([self](const std::shared_ptr<MZRShopCategory>& category, const platform::ui::IndexPath&) {
        if (self)
            self->switchToCategory(category);
    });
}

void MZRBestsellerCategoryDetailViewController_iPad::switchToCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    MZRBestsellerCategoryDetailViewController* list = bestsellerController();
    // Nothing changes without a category or a list, so title and content stay a pair.
    if (!category || !list)
        return;
    list->showCategory(category);
    setTitle(category->name());
    MZRSideMenuContainerViewController_iPad* container = sideMenuContainerController();
    // An unpinned panel slides away after the choice; a pinned one stays for the next tap.
    if (!container->isSideMenuPinned())
        container->contentView()->setOptionSliderViewHidden(true, true);
    // The heart follows the shown list at once, not at the next refresh of the bar.
    mzr_updateNavigationItemStates(*this);
}
