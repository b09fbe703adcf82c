/*
 * Fills the side menu of the current recommendations with the root category followed by its
 * editorial categories, and opens a category when its row is tapped. reloadData asks the backend,
 * and the answer replaces the rows in the nested data source before the base class redraws the
 * table. A generation counter ties an answer to the request that is still current.
 */
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"

#include "MZRBackendService.h"
#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopCategory.h"

#include "foundation/Device.h"
#include "foundation/Error.h"
#include "foundation/LocalizedStrings.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>

using platform::ui::IndexPath;

MZRCurrentRecommendationsCategoriesTableViewController::MZRCurrentRecommendationsCategoriesTableViewController(
    platform::ui::TableView::Style style, QObject* parent)
    : MZRBaseInspirationCategoriesTableViewController(style, parent)
{
}

void MZRCurrentRecommendationsCategoriesTableViewController::viewDidLoad()
{
    MZRBaseInspirationCategoriesTableViewController::viewDidLoad();
    QPointer<MZRCurrentRecommendationsCategoriesTableViewController> self(this);
    // The block holds a QPointer, so a tap handled after the controller is gone does nothing.
    setCategorySelectionBlock([self](const std::shared_ptr<MZRShopCategory>& category, const IndexPath&) {
        if (!self || !category || !self->navigationController())
            return;
        auto* list = MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(category);
        list->setTitle(category->name());
        self->navigationController()->pushViewController(list, true);
    });
    if (platform::Device::isPad())
        nestedDataSource()->setTitlesForSections({platform::localizedString(QStringLiteral("inspiration_current_recommendations"))});
}

void MZRCurrentRecommendationsCategoriesTableViewController::reloadData()
{
    // Each call makes the earlier answers stale: after two quick calls the counter is 2, and the
    // answer that carries 1 is dropped.
    const quint64 generation = ++m_loadGeneration;
    QPointer<MZRCurrentRecommendationsCategoriesTableViewController> self(this);
    const std::shared_ptr<MZRShopCategory> root = m_rootCategory;
    MZRBackendService::editorialCategoriesOfCategory(
        root, [self, generation, root](const std::vector<std::shared_ptr<MZRShopCategory>>& categories, const platform::Error& error) {
            if (!self || generation != self->m_loadGeneration)
                return;
            // A failure, or a category without editorial categories: the menu stays as it was.
            if (error || categories.empty() || !root)
                return;
            // The root takes row 0 and the answer follows: categories A and B give the rows root,
            // A, B. The row selected below relies on this order.
            QVariantList rows{QVariant::fromValue(root)};
            for (const auto& category : categories)
                rows.append(QVariant::fromValue(category));
            // The outer list holds the sections, so one nested list makes one section.
            self->nestedDataSource()->setDisplayData({QVariant(rows)});
            // The base version is named on purpose: this class's own reloadData would ask the
            // backend again, and again after that answer.
            self->MZRBaseInspirationCategoriesTableViewController::reloadData();
            // The grid beside the menu starts with the root category.
            if (platform::Device::isPad())
                self->tableView()->selectRowAtIndexPath(IndexPath::forRow(0, 0), false,
                                                        platform::ui::CollectionView::ScrollPositionNone);
        });
}
