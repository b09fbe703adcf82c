/*
 * Shows one bestseller list and decides what its section header says and does. The screen creates
 * the data source, hands it to the base class and serves as its header delegate, so header texts
 * are asked back from here whenever a header is built. One flag, set before the view loads,
 * settles header class, text and height, and on the tablet also whether the side panel starts
 * pinned. Changing to another list keeps the screen and its data source and only loads new
 * content.
 */
#include "MZRBestsellerCategoryDetailViewController.h"

#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBestsellerCategoryCollectionViewDataSource.h"
#include "MZRBestsellerCategoryDetailViewController_iPad.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRShopCategory.h"
#include "MZRWebShopCategoryAndSubcategoriesCollectionViewController.h"
#include "MZRWebShopCategoryCollectionViewLayout.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

using platform::ui::CollectionView;

platform::ui::ViewController* MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(
    const std::shared_ptr<MZRShopCategory>& category, bool showBestsellerListsMenu)
{
    auto* list = new MZRBestsellerCategoryDetailViewController(category);
    list->setShowsArticlePosition(true);
    list->setHidesLayoutSwitch(true);
    list->setExclusiveLayoutMode(true);
    list->setCollectionViewLayoutMode(0);
    // The two are opposites: with the menu wanted, the header is the row leading to all lists, or
    // on the tablet the panel; without it, the header is the list's name.
    list->setShowCategoryTitleAsSectionHeader(!showBestsellerListsMenu);
    if (!platform::Device::isPad())
        return list;
    auto* frame = new MZRBestsellerCategoryDetailViewController_iPad(list);
    // Has to be set before the frame's view loads, because the panel marks its row while it is
    // being set up.
    frame->setSelectedCategory(category);
    return frame;
}

MZRBestsellerCategoryDetailViewController::MZRBestsellerCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category,
                                                                                     QObject* parent)
    : MZRBaseInspirationCategoryDetailViewController(category, MZRShopTypeBooks,
                                                     std::make_shared<MZRBestsellerCategoryCollectionViewDataSource>(category), parent)
{
    // The base already holds the data source made above, so it can be configured here.
    MZRBestsellerCategoryCollectionViewDataSource* data = bestsellerDataSource();
    // The data source keeps a bare pointer to this screen, and the function below captures it as
    // well; the destructor has to undo both.
    data->setHeaderCellDelegate(this);
    data->setTitleForHeader([this](const platform::ui::IndexPath&) { return titleForHeader(); });
    // The backend's own order, at most the hundred of a bestseller list.
    data->setLimitOfFetchedArticles(kLimitOfArticles);
    data->setShouldReloadWithoutFilterIfNoResults(false);
    data->setFilterOptions(std::nullopt);
    data->setSortOption(QString());
}

MZRBestsellerCategoryDetailViewController::~MZRBestsellerCategoryDetailViewController()
{
    // The data source may outlive the screen (the article pager holds it).
    bestsellerDataSource()->setHeaderCellDelegate(nullptr);
    // With an empty function the data source shows an empty title instead of calling into a
    // destroyed screen.
    bestsellerDataSource()->setTitleForHeader({});
}

MZRBestsellerCategoryCollectionViewDataSource* MZRBestsellerCategoryDetailViewController::bestsellerDataSource() const
{
    // The cast holds because the constructor passes no other type of data source to the base.
    return static_cast<MZRBestsellerCategoryCollectionViewDataSource*>(categoryDataSource().get());
}

// The category, filter and sort are in place before the content is reset and loaded, so the
// request is for the new list. The limit is not touched and stays at 100. The screen's title is
// left to the caller, which also rules out a null category.
void MZRBestsellerCategoryDetailViewController::showCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    MZRBestsellerCategoryCollectionViewDataSource* data = bestsellerDataSource();
    data->setCategory(category);
    data->setFilterOptions(std::nullopt);
    data->setSortOption(QString());
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->resetContent();
    // With the screen's activity indicator until the first page is there.
    list->loadContentWithCompletion({});
}

void MZRBestsellerCategoryDetailViewController::setShowCategoryTitleAsSectionHeader(bool show)
{
    // Kept twice: here for text and height, in the data source for the header class. The two must
    // agree, or a header gets the other kind's text. The height is not updated here, so the flag
    // belongs before the view loads.
    m_showCategoryTitleAsSectionHeader = show;
    bestsellerDataSource()->setShowTitleSectionHeader(show);
}

double MZRBestsellerCategoryDetailViewController::sectionHeaderHeight() const
{
    if (!MZRShopCategory::bestsellerRootCategory())
        return 0;
    // A tablet list opened with the menu has the flag off and gets 0, one opened from the menu of
    // all lists has it on and gets 44. A phone gets 44 either way, as both kinds of header are
    // used there.
    if (platform::Device::isPad() && !m_showCategoryTitleAsSectionHeader)
        return 0;
    return kSectionHeaderHeight;
}

void MZRBestsellerCategoryDetailViewController::viewDidLoad()
{
    MZRBaseInspirationCategoryDetailViewController::viewDidLoad();
    // Neither sort, filter nor layout: a bestseller list is what it is.
    setHidesScopeBar(true);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    CollectionView* collection = list->collectionView();
    // Both header classes are registered whatever the flag says, under the identifiers the data
    // source dequeues them by.
    collection->registerSupplementaryViewClass<MZRTableCellHeaderCollectionViewCell>(
        CollectionView::elementKindSectionHeader, mzr_defaultReuseIdentifier<MZRTableCellHeaderCollectionViewCell>());
    // Registered with a factory, so these headers are made by headerView().
    collection->registerSupplementaryViewClass(
        [] { return MZRInspirationSectionHeaderView::headerView(); }, CollectionView::elementKindSectionHeader,
        mzr_defaultReuseIdentifier<MZRInspirationSectionHeaderView>());
    // The height is read once, at loading; 0 leaves the header no room.
    list->layout()->setHeaderReferenceSize(QSizeF(view()->bounds().width(), sectionHeaderHeight()));
    bestsellerDataSource()->setShowTitleSectionHeader(m_showCategoryTitleAsSectionHeader);
}

void MZRBestsellerCategoryDetailViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    CollectionView* collection = articleCollectionViewController()->collectionView();
    // The scroll indicators get the same insets as the content, so both end at the same edges.
    collection->setContentInset(insets);
    collection->setScrollIndicatorInsets(insets);
}

QString MZRBestsellerCategoryDetailViewController::titleForHeader() const
{
    if (!m_showCategoryTitleAsSectionHeader)
        return platform::localizedString(QStringLiteral("bestseller_more_bestseller_lists_title"));
    // Read from the data source each time, so after showCategory the header names the new list.
    // Without a category the title is empty.
    const auto& shown = bestsellerDataSource()->category();
    return shown ? shown->name() : QString();
}

QString MZRBestsellerCategoryDetailViewController::tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(
    MZRTableCellHeaderCollectionViewCell&, const platform::ui::IndexPath&)
{
    return titleForHeader();
}

void MZRBestsellerCategoryDetailViewController::tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(
    MZRTableCellHeaderCollectionViewCell&, MZRTableCellHeaderCollectionViewCell&)
{
    platform::ui::NavigationController* navigation = navigationController();
    // Checked before the menu is made, so no menu is left without an owner.
    if (!navigation)
        return;
    // No block is set here: once its view loads, the menu installs its own, which pushes the
    // tapped list.
    auto* menu = new MZRBestsellerCategoriesTableViewController;
    menu->setTitle(platform::localizedString(QStringLiteral("bestseller_lists_title")));
    navigation->pushViewController(menu, true);
}
