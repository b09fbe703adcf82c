#pragma once

#include "MZRShopCategory.h"
#include "MZRSideMenuTableViewController_iPad.h"

#include <memory>

// The side menu of a tablet category list: the category's filter groups, sort options,
// subcategories and hit count, kept in step with every page the list loads through the
// category's change observation. The open sections are the user's settings, read on
// every appearance and written on every header tap.
class MZRWebShopCategorySideMenuTableViewController_iPad : public MZRSideMenuTableViewController_iPad {
    Q_OBJECT

public:
    explicit MZRWebShopCategorySideMenuTableViewController_iPad(const std::shared_ptr<MZRShopCategory>& category,
                                                                QObject* parent = nullptr);
    ~MZRWebShopCategorySideMenuTableViewController_iPad() override;

    const std::shared_ptr<MZRShopCategory>& category() const { return m_category; }
    // The sort the menu shows as active; the stored sort of all category lists at start.
    const QString& activeSortOptionParameterValue() const { return m_activeSortOptionParameterValue; }
    void setActiveSortOptionParameterValue(const QString& value) { m_activeSortOptionParameterValue = value; }
    // The bootstrap's option of that value; none when the bootstrap lacks it.
    std::shared_ptr<MZRSortOption> activeSortOption() const override;
    void activeSortOptionChanged(const QString& parameterValue) override;
    void sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void categoryDidChange(MZRShopCategory::ObservedKey key);
    void applyCategoryChanges();
    // Asks for the category's subcategories unless a list came or a question is out: one
    // that failed or joined a load still running got none, and the next answer of the
    // page, or the next appearance, asks again.
    void askForSubcategories();

    std::shared_ptr<MZRShopCategory> m_category;
    QString m_activeSortOptionParameterValue;
    // One answer writes filters, total and sort options: the menu reloads once for all.
    bool m_filtersOrSortOptionsChanged = false;
    bool m_totalChanged = false;
    bool m_applyScheduled = false;
    bool m_askingForSubcategories = false;
    bool m_hasSubcategories = false;
};
