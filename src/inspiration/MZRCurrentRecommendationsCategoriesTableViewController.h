#pragma once

#include "MZRBaseInspirationCategoriesTableViewController.h"

#include <memory>

// The current recommendations: the recommendations category itself, then its editorial
// categories in the backend's order, in one section (titled on the tablet). Without
// editorial categories, or when they cannot be fetched, the menu stays as it was.
class MZRCurrentRecommendationsCategoriesTableViewController : public MZRBaseInspirationCategoriesTableViewController {
    Q_OBJECT

public:
    explicit MZRCurrentRecommendationsCategoriesTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain, QObject* parent = nullptr);

    // Set before the view loads.
    const std::shared_ptr<MZRShopCategory>& rootCategory() const { return m_rootCategory; }
    void setRootCategory(const std::shared_ptr<MZRShopCategory>& category) { m_rootCategory = category; }

    // Asks for the root's editorial categories; only the latest answer counts.
    void reloadData() override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRShopCategory> m_rootCategory;
    quint64 m_loadGeneration = 0;
};
