/*
 * Fills the category menu from the two levels below the bestseller root: groups become sections,
 * their lists become rows. A tap pushes the chosen list on the menu's navigation controller,
 * unless the menu's user has put another selection block in place. Finding a category's row works
 * on the loaded rows, so the view has to be loaded first.
 */
#include "MZRBestsellerCategoriesTableViewController.h"

#include "MZRBestsellerCategoryDetailViewController.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRShopCategory.h"

#include "ui/NavigationController.h"

#include <QPointer>

using platform::ui::IndexPath;

MZRBestsellerCategoriesTableViewController::MZRBestsellerCategoriesTableViewController(platform::ui::TableView::Style style,
                                                                                       QObject* parent)
    : MZRBaseInspirationCategoriesTableViewController(style, parent)
{
}

void MZRBestsellerCategoriesTableViewController::viewDidLoad()
{
    // The base runs reloadData, so the rows are there when this call returns.
    MZRBaseInspirationCategoriesTableViewController::viewDidLoad();
    QPointer<MZRBestsellerCategoriesTableViewController> self(this);
    // This replaces a block set before the view loaded. Whoever wants another action, as the
    // tablet's side panel does, must load the view first and set its block afterwards.
    setCategorySelectionBlock([self](const std::shared_ptr<MZRShopCategory>& category, const IndexPath& indexPath) {
        if (!self || !category || !self->navigationController())
            return;
        // False asks for a header that names the list, since the title set below is the group's
        // name.
        platform::ui::ViewController* list =
            MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(category, false);
        list->setTitle(self->nestedDataSource()->titlesForSections().value(indexPath.section()));
        self->navigationController()->pushViewController(list, true);
    });
}

void MZRBestsellerCategoriesTableViewController::reloadData()
{
    // Both lists grow together, so index n means the same group in each. A group without lists
    // still gets its title and an empty section; without a root both stay empty and clear the old
    // rows.
    QStringList titles;
    QVariantList sections;
    if (const auto root = MZRShopCategory::bestsellerRootCategory()) {
        for (const auto& group : root->editorialCategories()) {
            titles.append(group->name());
            QVariantList lists;
            for (const auto& list : group->editorialCategories())
                lists.append(QVariant::fromValue(list));
            // The QVariant wrapper keeps the group as one nested entry; appending the bare list
            // would splice its rows into the outer list.
            sections.append(QVariant(lists));
        }
    }
    nestedDataSource()->setTitlesForSections(titles);
    nestedDataSource()->setDisplayData(sections);
    MZRBaseInspirationCategoriesTableViewController::reloadData();
}

std::optional<IndexPath> MZRBestsellerCategoriesTableViewController::indexPathOfCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    if (!category)
        return std::nullopt;
    const QVariantList sections = nestedDataSource()->displayData();
    for (qsizetype section = 0; section < sections.size(); ++section) {
        const QVariantList rows = sections.at(section).toList();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const auto listed = rows.at(row).value<std::shared_ptr<MZRShopCategory>>();
            // Compared by isEqualToCategory, not by pointer, so another object for the same
            // category is found too. A match in the third row of the second group gives row 2,
            // section 1.
            if (listed && listed->isEqualToCategory(category.get()))
                return IndexPath::forRow(row, section);
        }
    }
    return std::nullopt;
}
