/*
 * Shows the main categories in a table header and the chosen one's rows below it. Each appearance
 * asks the tree loader for a tree and fills the header from the root's subcategories; the header's
 * choice comes back through didSelectCategory, which makes it the root category and reloads the
 * rows. A choice the header cannot show yet waits in m_wantedCategory and goes along with the next
 * filling. The first load counts as finished when rows have loaded or failed for a root category,
 * when the tree fails, or when no main categories arrive.
 */
#include "MZRWebShopCategoriesTableViewController.h"

#include "MZRBackendService.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRPageTracking.h"
#include "MZRShopCategory.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"
#include "MZRWebShopCategoryTreeLoader.h"
#include "MZRWebShopMainCategoryTableHeaderView.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Color.h"
#include "ui/TableView.h"

#include <algorithm>
#include <utility>

using platform::ui::Color;

MZRWebShopCategoriesTableViewController::MZRWebShopCategoriesTableViewController(QObject* parent)
    : MZRWebShopFusedCategoriesTableViewController_iPad(platform::ui::TableView::Style::Grouped, parent),
      m_categoryTreeLoader(new MZRWebShopCategoryTreeLoader(*this, *this, this))
{
}

MZRWebShopCategoriesTableViewController::~MZRWebShopCategoriesTableViewController()
{
    // Nothing may reach this part of the object once it is going.
    delete m_categoryTreeLoader;
    // The pointer is a QPointer, so it reads null if the table has already deleted the header. A
    // header that still lives must not call back into this object.
    if (m_tableHeaderView)
        m_tableHeaderView->setDelegate(nullptr);
    // Never installed: nobody else deletes it.
    if (m_tableHeaderView && !m_tableHeaderView->parent())
        delete m_tableHeaderView;
}

MZRWebShopMainCategoryTableHeaderView* MZRWebShopCategoriesTableViewController::tableHeaderView()
{
    // Callers may ask before the view is loaded, as setSelectedCategory does, so the header is
    // made here and not in viewDidLoad.
    if (!m_tableHeaderView) {
        auto* header = new MZRWebShopMainCategoryTableHeaderView(QRectF());
        header->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        header->setBackgroundColor(Color::whiteColor());
        header->setDelegate(this);
        m_tableHeaderView = header;
    }
    return m_tableHeaderView;
}

void MZRWebShopCategoriesTableViewController::viewDidLoad()
{
    MZRWebShopFusedCategoriesTableViewController_iPad::viewDidLoad();
    tableView()->setTableHeaderView(tableHeaderView());
    tableView()->setBackgroundColor(Color::clearColor());
}

MZRWebShopCategoriesTableViewController::CategoryPtr MZRWebShopCategoriesTableViewController::selectedCategory()
{
    return tableHeaderView()->selectedCategory();
}

void MZRWebShopCategoriesTableViewController::setSelectedCategory(const CategoryPtr& category)
{
    // With the tree loaded, the header lists the main categories once the page appears
    // (before the tree, a choice has nothing to be chosen from and is dropped). A header
    // that still lists a tree made before the present one does not know the choice yet.
    const auto& listed = tableHeaderView()->dataSource();
    // The search compares pointers, not ids: a category object from an earlier tree is not found
    // even if its id matches, and it waits for the next filling of the header.
    if (MZRShopCategory::rootCategory() && std::find(listed.cbegin(), listed.cend(), category) == listed.cend()) {
        m_wantedCategory = category;
        return;
    }
    // A choice that goes straight to the header replaces one still waiting; otherwise the next
    // filling would bring the older one back.
    m_wantedCategory = nullptr;
    tableHeaderView()->setSelectedCategory(category);
}

void MZRWebShopCategoriesTableViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    tableView()->setContentInset(insets);
    tableView()->setScrollIndicatorInsets(insets);
}

void MZRWebShopCategoriesTableViewController::viewWillAppear(bool animated)
{
    MZRWebShopFusedCategoriesTableViewController_iPad::viewWillAppear(animated);
    loadUnloadedData();
}

void MZRWebShopCategoriesTableViewController::viewWillDisappear(bool animated)
{
    MZRWebShopFusedCategoriesTableViewController_iPad::viewWillDisappear(animated);
    mzr_hideActivityIndicator(*this);
    // Observation ends with the disappearance; the next viewWillAppear goes through
    // loadUnloadedData and the loader again.
    m_categoryTreeLoader->stopObserving();
}

void MZRWebShopCategoriesTableViewController::loadUnloadedData()
{
    // The header is filled right after this call, whether or not a tree is there. Without one it
    // is emptied for now, and categoryTreeDidLoad fills it once the tree has come.
    m_categoryTreeLoader->loadCategoryTreeIfNeeded();
    setTableHeaderViewDataSource();
}

GVKFloatingAlertsViewController* MZRWebShopCategoriesTableViewController::categoryTreeFloatingAlertsViewController()
{
    return floatingAlertsViewController();
}

void MZRWebShopCategoriesTableViewController::categoryTreeDidLoad() { setTableHeaderViewDataSource(); }

// A failed tree brings no rows, so the first load has to end here, or whoever waits for it would
// wait on.
void MZRWebShopCategoriesTableViewController::categoryTreeDidFailToLoad() { firstLoadDidFinish(); }

void MZRWebShopCategoriesTableViewController::setTableHeaderViewDataSource()
{
    const CategoryPtr root = MZRShopCategory::rootCategory();
    if (!root) {
        // Without a root, header and rows are emptied together, so that no rows stay below a
        // header that no longer lists their category.
        tableHeaderView()->setDataSource({});
        nestedCategoryDataSource()->setDisplayData({});
        tableView()->reloadData();
        return;
    }
    // The answer may come after the header or this controller is gone, and the two can go
    // separately, so each is watched by its own QPointer.
    QPointer<MZRWebShopMainCategoryTableHeaderView> header(tableHeaderView());
    QPointer<MZRWebShopCategoriesTableViewController> self(this);
    MZRBackendService::subcategoriesOfCategory(root, [header, self](const std::vector<CategoryPtr>& categories,
                                                                    const platform::Error& error) {
        // An error or an empty answer leaves the header's present categories in place. The waiting
        // choice is taken out as it is handed over, so a later filling passes null instead of
        // choosing it again.
        if (header && !error && !categories.empty())
            header->setDataSource(categories, self ? std::exchange(self->m_wantedCategory, nullptr) : nullptr);
        // Without main categories no rows will come.
        else if (self && !self->rootCategory())
            self->firstLoadDidFinish();
    });
}

void MZRWebShopCategoriesTableViewController::didSelectCategory(MZRWebShopMainCategoryTableHeaderView&,
                                                                const CategoryPtr& category)
{
    // The same object chosen again ends here, before the page is tracked a second time or the rows
    // are loaded and scrolled to the top once more.
    if (category == rootCategory())
        return;
    // The root has to be set before reloadData(), which reads it to decide what to load.
    setRootCategory(category);
    MZRPageTracking::trackPageWithTackingId(pageIdForMainCategory(*category));
    // Rows follow only once the view exists; its appearance loads them anyway. They show
    // from the top, with the header: a choice handed in from another tab finds the table
    // where the last list was left.
    if (isViewLoaded()) {
        // The top of the content lies at minus the top inset: with an inset of 64 the offset
        // becomes y = -64, while y = 0 would leave the first 64 points under the inset. The
        // horizontal offset is kept.
        tableView()->setContentOffset(QPointF(tableView()->contentOffset().x(), -tableView()->contentInset().top()));
        reloadData();
    }
}

QString MZRWebShopCategoriesTableViewController::pageIdForMainCategory(const MZRShopCategory& category)
{
    // A category named "Wein" gives "sortiment.wein.kategorien". The name is only put in lower
    // case; spaces and dots in it stay.
    return QStringList{QStringLiteral("sortiment"), category.name().toLower(), QStringLiteral("kategorien")}.join(u'.');
}

void MZRWebShopCategoriesTableViewController::webShopMainCategoryTableHeaderViewSizeDidChange(
    MZRWebShopMainCategoryTableHeaderView& header)
{
    // The same header is handed in again so that the table takes up its new size. Before the view
    // is loaded this is left to viewDidLoad, which installs the header anyway.
    if (isViewLoaded())
        tableView()->setTableHeaderView(&header);
}

void MZRWebShopCategoriesTableViewController::notifyDelegateReloadDataCompleteWithError(const platform::Error& error)
{
    MZRWebShopFusedCategoriesTableViewController_iPad::notifyDelegateReloadDataCompleteWithError(error);
    // A reload that ends without a root category has shown no main category's rows, so it does not
    // end the first load.
    if (rootCategory())
        firstLoadDidFinish();
}

void MZRWebShopCategoriesTableViewController::willExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                                                             const std::shared_ptr<GVKFloatingAlertAction>&)
{
    mzr_showActivityIndicator(*this);
}

void MZRWebShopCategoriesTableViewController::firstLoadDidFinish()
{
    if (m_firstLoadFinished)
        return;
    // The flag is set and the handler moved out before it runs, so a handler that leads back here
    // finds nothing to run twice. A handler set after this point is stored but not called;
    // isLoadingFirstContent() tells beforehand.
    m_firstLoadFinished = true;
    if (auto handler = std::exchange(m_firstLoadFinishedHandler, {}))
        handler();
}

std::optional<double> MZRWebShopCategoriesTableViewController::heightForHeaderInSection(platform::ui::TableView&, qsizetype)
{
    return 0.0;
}
