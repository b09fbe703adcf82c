#pragma once

#include "MZRBaseInspirationCategoriesTableViewController.h"

#include <optional>

// All bestseller lists, one section per group of the shop's bestseller lists, as the
// category tree holds them when the menu loads. A tapped list opens under its group's name.
class MZRBestsellerCategoriesTableViewController : public MZRBaseInspirationCategoriesTableViewController {
    Q_OBJECT

public:
    explicit MZRBestsellerCategoriesTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);

    // Empty without bestseller lists.
    void reloadData() override;
    // The first row, section by section, of a category with the same id; none when no
    // group lists it.
    std::optional<platform::ui::IndexPath> indexPathOfCategory(const std::shared_ptr<MZRShopCategory>& category);

protected:
    void viewDidLoad() override;
};
