/*
 * Shows a category tree in three columns and keeps them in step. reloadData() gives the left
 * column the root category; once that column has reloaded it is asked for a default selection, and
 * a category it reports becomes the root of the other two. A category reported by one of those is
 * pushed as a new screen instead. The first load ends when the middle and right columns have both
 * reported, whether with success or failure, or when the tree itself fails to load. Columns are
 * built on first use, so a selection can be set before the view loads.
 */
#include "MZRWebShopViewController_iPad.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRShopCategory.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoriesTableViewController_iPad.h"
#include "MZRWebShopCategoryContainerView_iPad.h"
#include "MZRWebShopCategoryTreeLoader.h"
#include "MZRWebShopFusedCategoriesTableViewController_iPad.h"
#include "MZRWebShopHooks.h"
#include "MZRWebShopSubcategoriesTableViewController_iPad.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Color.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TransitionCoordinator.h"

using platform::ui::View;

namespace {

// Columns never made children belong to nobody else.
template <typename Column>
void releaseColumn(const QPointer<Column>& column)
{
    // The pointer is null when the column was never made or has already been deleted.
    if (!column)
        return;
    // Cleared for an adopted column too, because it may be deleted only after the page's
    // destructor has run and must not call back into it.
    column->setDelegate(nullptr);
    if (!column->parentViewController())
        delete column.data();
}

} // namespace

MZRWebShopViewController_iPad::MZRWebShopViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(parent), m_categoryTreeLoader(new MZRWebShopCategoryTreeLoader(*this, *this, this))
{
}

MZRWebShopViewController_iPad::~MZRWebShopViewController_iPad()
{
    // Nothing may reach this part of the object once it is going.
    delete m_categoryTreeLoader;
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->setDelegate(nullptr);
    releaseColumn(m_mainCategoriesTableViewController);
    releaseColumn(m_middleCategoriesTableViewController);
    releaseColumn(m_rightCategoriesTableViewController);
}

MZRWebShopCategoryContainerView_iPad* MZRWebShopViewController_iPad::contentView() const { return m_contentView; }

GVKFloatingAlertsViewController* MZRWebShopViewController_iPad::floatingAlertsViewController() const
{
    return m_floatingAlertsViewController;
}

MZRWebShopCategoriesTableViewController_iPad* MZRWebShopViewController_iPad::mainCategoriesTableViewController()
{
    if (!m_mainCategoriesTableViewController) {
        m_mainCategoriesTableViewController = new MZRWebShopCategoriesTableViewController_iPad;
        m_mainCategoriesTableViewController->setDelegate(this);
    }
    return m_mainCategoriesTableViewController;
}

MZRWebShopFusedCategoriesTableViewController_iPad* MZRWebShopViewController_iPad::middleCategoriesTableViewController()
{
    if (!m_middleCategoriesTableViewController) {
        m_middleCategoriesTableViewController = new MZRWebShopFusedCategoriesTableViewController_iPad;
        m_middleCategoriesTableViewController->setDelegate(this);
    }
    return m_middleCategoriesTableViewController;
}

MZRWebShopCategoriesTableViewController_iPad* MZRWebShopViewController_iPad::rightCategoriesTableViewController()
{
    if (!m_rightCategoriesTableViewController) {
        m_rightCategoriesTableViewController = new MZRWebShopSubcategoriesTableViewController_iPad;
        m_rightCategoriesTableViewController->setDelegate(this);
    }
    return m_rightCategoriesTableViewController;
}

void MZRWebShopViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    navigationItem()->setTitle(platform::localizedString(QStringLiteral("webshop_overview_title")));

    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(view(), false);
    // The setup call's result is checked here and again in the destructor, so the page also works
    // without an alerts controller.
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->setDelegate(this);

    auto* content = new MZRWebShopCategoryContainerView_iPad(view()->bounds());
    content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    content->setBackgroundColor(platform::ui::Color::whiteColor());
    view()->addSubview(content);
    m_contentView = content;

    // Pairs each column with the container that holds its view. The accessors build the columns
    // that no earlier caller has asked for.
    const std::pair<platform::ui::ViewController*, View*> columns[] = {
        {mainCategoriesTableViewController(), content->leftCategoryContainer()},
        {middleCategoriesTableViewController(), content->middleCategoryContainer()},
        {rightCategoriesTableViewController(), content->rightCategoryContainer()},
    };
    for (const auto& [column, container] : columns) {
        // Adoption changes two things: shownChildViewControllers() starts to list the column, and
        // releaseColumn() no longer deletes it.
        addChildViewController(column);
        column->view()->setFrame(container->bounds());
        column->view()->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        container->addSubview(column->view());
    }
}

QList<platform::ui::ViewController*> MZRWebShopViewController_iPad::shownChildViewControllers() const
{
    QList<platform::ui::ViewController*> shown;
    // The member pointers have different types, and a braced list in a range loop needs a single
    // one, hence the casts to the common base.
    for (platform::ui::ViewController* column :
         {static_cast<platform::ui::ViewController*>(m_mainCategoriesTableViewController.data()),
          static_cast<platform::ui::ViewController*>(m_middleCategoriesTableViewController.data()),
          static_cast<platform::ui::ViewController*>(m_rightCategoriesTableViewController.data())}) {
        // A column may exist before the view has loaded, for instance after an early
        // setSelectedCategory(); it counts as shown only once it has been adopted.
        if (column && column->parentViewController() == this)
            shown << column;
    }
    return shown;
}

void MZRWebShopViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseSearchViewController_iPad::viewWillAppear(animated);
    loadUnloadedData();
}

void MZRWebShopViewController_iPad::viewWillDisappear(bool animated)
{
    MZRBaseSearchViewController_iPad::viewWillDisappear(animated);
    m_categoryTreeLoader->stopObserving();
}

void MZRWebShopViewController_iPad::loadUnloadedData()
{
    // The columns are filled at once from whatever tree there is, without waiting for this
    // request. A tree that arrives later fills them through categoryTreeDidLoad().
    m_categoryTreeLoader->loadCategoryTreeIfNeeded();
    layoutChildViewControllerViewsForCurrentInterfaceOrientation();
    reloadData();
}

GVKFloatingAlertsViewController* MZRWebShopViewController_iPad::categoryTreeFloatingAlertsViewController()
{
    return m_floatingAlertsViewController;
}

void MZRWebShopViewController_iPad::categoryTreeDidLoad() { reloadData(); }

// A failed tree ends the first load directly, without waiting for the two column flags.
void MZRWebShopViewController_iPad::categoryTreeDidFailToLoad() { finishFirstLoad(); }

void MZRWebShopViewController_iPad::reloadData()
{
    MZRWebShopCategoriesTableViewController_iPad* left = mainCategoriesTableViewController();
    left->setRootCategory(MZRShopCategory::rootCategory());
    left->reloadData();
    if (left->rootCategory())
        return; // The left column's selection refills the others.
    // Without a root there is nothing to select at the left, so no didSelectCategory() would
    // follow and these columns would keep their old rows. They are emptied here instead.
    for (MZRWebShopCategoriesTableViewController_iPad* column :
         {static_cast<MZRWebShopCategoriesTableViewController_iPad*>(middleCategoriesTableViewController()),
          rightCategoriesTableViewController()}) {
        column->setRootCategory(nullptr);
        column->reloadData();
    }
}

void MZRWebShopViewController_iPad::layoutChildViewControllerViewsForCurrentInterfaceOrientation()
{
    // Only the view is hidden. didSelectCategory() goes on giving the right column its root and
    // reloading it, so it is up to date when the page turns to landscape. The middle column has to
    // rebuild its rows, as what it lists depends on the orientation.
    rightCategoriesTableViewController()->view()->setHidden(!MZRUtils::isInLandscapeOrientation());
    middleCategoriesTableViewController()->reloadDataForCurrentInterfaceOrientation();
}

void MZRWebShopViewController_iPad::viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseSearchViewController_iPad::viewWillTransitionToSize(size, coordinator);
    // The block may run after the page is gone, so it holds a guarded pointer. It reads the
    // orientation when it runs and does not derive it from the size passed in.
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->layoutChildViewControllerViewsForCurrentInterfaceOrientation();
    });
}

std::shared_ptr<MZRShopCategory> MZRWebShopViewController_iPad::selectedCategory()
{
    return mainCategoriesTableViewController()->selectedCategory();
}

void MZRWebShopViewController_iPad::setSelectedCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    // The accessor builds the column when needed, so a selection made before the view loads
    // already has a place to be kept.
    mainCategoriesTableViewController()->setSelectedCategory(category);
}

QVariant MZRWebShopViewController_iPad::selectedCategoryValue() { return QVariant::fromValue(selectedCategory()); }

void MZRWebShopViewController_iPad::setSelectedCategoryValue(const QVariant& category)
{
    // A variant of another type arrives at the left column as a null category.
    setSelectedCategory(category.value<std::shared_ptr<MZRShopCategory>>());
}

void MZRWebShopViewController_iPad::didSelectCategory(MZRWebShopCategoriesTableViewController_iPad& controller,
                                                      const QVariant& object)
{
    const auto category = object.value<std::shared_ptr<MZRShopCategory>>();
    if (!category)
        return;
    // Compares addresses to tell which column reported. Using the member and not the accessor
    // avoids building a column just for the comparison.
    if (&controller == m_mainCategoriesTableViewController) {
        // Written back to the column because selectedCategory() reads the choice from there.
        controller.setSelectedCategory(category);
        for (MZRWebShopCategoriesTableViewController_iPad* column :
             {static_cast<MZRWebShopCategoriesTableViewController_iPad*>(middleCategoriesTableViewController()),
              rightCategoriesTableViewController()}) {
            // Another main category's rows show from the top; the same one (chosen again at
            // each return to the page) keeps the column where it was.
            if (column->rootCategory() != category && column->isViewLoaded()) {
                // The resting position is the negative top inset: with an inset of 64 the offset
                // becomes y -64, while 0 would leave the first row beneath the inset. The
                // horizontal offset is kept. A column whose view has not loaded has no scroll
                // position to reset.
                platform::ui::TableView* table = column->tableView();
                table->setContentOffset(QPointF(table->contentOffset().x(), -table->contentInset().top()));
            }
            // Must follow the comparison above, which needs the old root to see whether the
            // category changed.
            column->setRootCategory(category);
            column->reloadData();
        }
        return;
    }
    // Reached for the columns other than the left one, whose categories open a screen and leave
    // the columns as they are.
    platform::ui::NavigationController* navigation = navigationController();
    const auto& make = MZRWebShopHooks::shared().makeCategoryDetailContainerViewController_iPad;
    // When either is absent the tap has no effect.
    if (!navigation || !make)
        return;
    // The hook may return null, in which case nothing is pushed.
    if (platform::ui::ViewController* list = make(category))
        navigation->pushViewController(list, true);
}

void MZRWebShopViewController_iPad::tableViewControllerDidReloadData(MZRBaseTableViewController& controller)
{
    // The left column's reload does not count towards the first load. It leads to a selection, and
    // the reloads that didSelectCategory() then starts in the other two columns are what set the
    // flags.
    if (&controller == m_mainCategoriesTableViewController)
        m_mainCategoriesTableViewController->setDefaultSelectionIfNeeded();
    else
        columnDidFinishLoading(controller);
}

void MZRWebShopViewController_iPad::failedToReloadDataWithError(MZRBaseTableViewController& controller,
                                                                const platform::Error&)
{
    // The columns show what arrived; the page has nothing to say about it.
    columnDidFinishLoading(controller);
}

void MZRWebShopViewController_iPad::columnDidFinishLoading(MZRBaseTableViewController& controller)
{
    // Success and failure both end up here, so a column that fails does not hold up the first
    // load. A failure of the left column matches neither branch and sets no flag.
    if (&controller == m_middleCategoriesTableViewController)
        m_middleColumnLoaded = true;
    else if (&controller == m_rightCategoriesTableViewController)
        m_rightColumnLoaded = true;
    // If the middle column reports first, the right flag is still false and nothing happens; the
    // right column's report then completes the pair. The flags are not reset, so later reloads
    // pass this test again and rely on the check in finishFirstLoad().
    if (m_middleColumnLoaded && m_rightColumnLoaded)
        finishFirstLoad();
}

void MZRWebShopViewController_iPad::willExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                                                   const std::shared_ptr<GVKFloatingAlertAction>&)
{
    // Each show here is matched by the hide in didExecuteFloatingAlertAction().
    mzr_showActivityIndicator(*this);
}

void MZRWebShopViewController_iPad::didExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                                                  const std::shared_ptr<GVKFloatingAlertAction>&)
{
    mzr_hideActivityIndicator(*this);
}

void MZRWebShopViewController_iPad::finishFirstLoad()
{
    // A tree failure and later column reports can both lead here, yet the end of the first load is
    // announced once.
    if (m_firstLoadFinished)
        return;
    // Set before the call below, so that isLoadingFirstContent() already answers false to whoever
    // is told.
    m_firstLoadFinished = true;
    firstLoadDidFinish();
}
