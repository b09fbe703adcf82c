/*
 * Fills one table column with up to two sections from two chained backend questions: the editorial
 * categories first, then, unless only editorial data is wanted, the subcategories. Showing the
 * column and turning it both read the orientation again and reload. Every load takes a generation
 * number, and an answer whose number is no longer current is dropped. The nested data source holds
 * one list of rows per section, and the table reloads after each change to it. Footers make the
 * gap between the sections.
 */
#include "MZRWebShopFusedCategoriesTableViewController_iPad.h"

#include "MZRBackendService.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopCategory.h"
#include "MZRUtils.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"
#include "MZRWebShopSubcategoryTableViewCell.h"

#include "ui/TableView.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"

#include <QPointer>

using platform::Error;

namespace {

// Sic: the identifier the fused column has always used.
const QString kFusedCategoryCellIdentifier = QStringLiteral("MZRWebShopCategoyTableViewCell");
// Used for the footer's view and for its reported height, which have to agree.
constexpr double kSectionGap = 30;

} // namespace

MZRNestedArrayTableViewDataSource* MZRWebShopFusedCategoriesTableViewController_iPad::nestedCategoryDataSource()
{
    // The cast is unchecked and holds because makeCategoryDataSource creates this type; an
    // override that returns another one breaks it.
    return static_cast<MZRNestedArrayTableViewDataSource*>(categoryDataSource());
}

std::unique_ptr<MZRArrayTableViewDataSource> MZRWebShopFusedCategoriesTableViewController_iPad::makeCategoryDataSource()
{
    auto dataSource = std::make_unique<MZRNestedArrayTableViewDataSource>();
    // The same identifier is registered in registerCategoryCell; the two have to change together.
    dataSource->setCellReuseIdentifier(kFusedCategoryCellIdentifier);
    return dataSource;
}

void MZRWebShopFusedCategoriesTableViewController_iPad::registerCategoryCell(platform::ui::TableView& tableView)
{
    tableView.registerCellClass<MZRWebShopSubcategoryTableViewCell>(kFusedCategoryCellIdentifier);
}

void MZRWebShopFusedCategoriesTableViewController_iPad::viewWillAppear(bool animated)
{
    MZRWebShopSubcategoriesTableViewController_iPad::viewWillAppear(animated);
    // The flag starts as false whatever the orientation is, so it is read afresh before the column
    // shows.
    reloadDataForCurrentInterfaceOrientation();
}

void MZRWebShopFusedCategoriesTableViewController_iPad::viewWillTransitionToSize(
    const QSizeF& size, platform::ui::TransitionCoordinator& coordinator)
{
    MZRWebShopSubcategoriesTableViewController_iPad::viewWillTransitionToSize(size, coordinator);
    // The orientation is read when the block runs, not when the transition is announced. The
    // guarded pointer covers a controller destroyed before then.
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->reloadDataForCurrentInterfaceOrientation();
    });
}

void MZRWebShopFusedCategoriesTableViewController_iPad::reloadDataForCurrentInterfaceOrientation()
{
    // Set before the reload, because the editorial answer reads the flag to decide whether to go
    // on. A value given through the setter lasts only until this runs.
    m_shouldShowOnlyEditorialData = MZRUtils::isInLandscapeOrientation();
    reloadData();
}

void MZRWebShopFusedCategoriesTableViewController_iPad::loadDataForRootCategory(const CategoryPtr& category)
{
    // A rotation or a second reload while one runs supersedes it: the older answers
    // would add their sections to the newer ones.
    const quint64 generation = startLoad();
    QPointer<MZRWebShopFusedCategoriesTableViewController_iPad> self(this);
    MZRBackendService::editorialCategoriesOfCategory(category, [self, generation, category](
                                                                   const std::vector<CategoryPtr>& editorial,
                                                                   const Error& editorialError) {
        // A superseded load ends here without a word to the delegate; the newer load reports
        // instead.
        if (!self || !self->isCurrentLoad(generation))
            return;
        // Three editorial categories and five subcategories end as sections of 3 and 5 rows.
        // Without editorial ones the five subcategories become section 0, and no gap is shown.
        QVariantList sections;
        if (!editorial.empty())
            sections.append(QVariant(rowsForCategories(editorial)));
        // Replaces everything shown before, also with an empty list, so the sections of an earlier
        // load are gone before the subcategories are added.
        self->nestedCategoryDataSource()->setDisplayData(sections);
        self->tableView()->reloadData();
        if (self->m_shouldShowOnlyEditorialData) {
            self->notifyDelegateReloadDataCompleteWithError(editorialError);
            return;
        }
        // Asked even when the editorial part failed; its error travels along and is reported at
        // the end.
        MZRBackendService::subcategoriesOfCategory(category, [self, generation, editorialError](
                                                                 const std::vector<CategoryPtr>& subcategories,
                                                                 const Error& error) {
            // Checked again, since the controller may have gone or a newer load begun during the
            // second question.
            if (!self || !self->isCurrentLoad(generation))
                return;
            if (!subcategories.empty()) {
                // Appends to what the editorial answer stored, which keeps the subcategories below
                // it. An empty answer skips this and leaves the table as it is.
                QVariantList sections = self->nestedCategoryDataSource()->displayData();
                sections.append(QVariant(rowsForCategories(subcategories)));
                self->nestedCategoryDataSource()->setDisplayData(sections);
                self->tableView()->reloadData();
            }
            // A failed editorial part is a failure even when the subcategories came.
            self->notifyDelegateReloadDataCompleteWithError(error ? error : editorialError);
        });
    });
}

void MZRWebShopFusedCategoriesTableViewController_iPad::notifyDelegateReloadDataCompleteWithError(const Error& error)
{
    MZRWebShopCategoriesTableViewControllerDelegate* listener = delegate();
    if (!listener)
        return;
    if (error)
        listener->failedToReloadDataWithError(*this, error);
    else
        listener->tableViewControllerDidReloadData(*this);
}

std::optional<double> MZRWebShopFusedCategoriesTableViewController_iPad::heightForHeaderInSection(platform::ui::TableView&,
                                                                                                 qsizetype section)
{
    // The first keeps the grouped table's top space, so the column's rows start level
    // with its neighbours' on the tablet.
    if (section == 0)
        return std::nullopt;
    // An explicit zero, unlike the empty optional above, which leaves the height to the table.
    return 0.0;
}

platform::ui::View* MZRWebShopFusedCategoriesTableViewController_iPad::viewForFooterInSection(
    platform::ui::TableView& tableView, qsizetype section)
{
    // The condition has to match heightForFooterInSection, or the gap would have a view without
    // height or height without its view.
    if (section == 0 && tableView.numberOfSections() > 1)
        return new platform::ui::View(QRectF(0, 0, tableView.bounds().width(), kSectionGap));
    return nullptr;
}

std::optional<double> MZRWebShopFusedCategoriesTableViewController_iPad::heightForFooterInSection(
    platform::ui::TableView& tableView, qsizetype section)
{
    // A single section has nothing to be parted from, and the last one needs no gap below it.
    if (section == 0 && tableView.numberOfSections() > 1)
        return kSectionGap;
    return 0.0;
}
