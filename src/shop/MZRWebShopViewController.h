#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRWebShopCategoriesTableViewControllerDelegate.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class MZRShopCategory;
class MZRWebShopCategoriesTableViewController;

// The phone's shop tab: the main categories over the chosen one's categories, all in
// one table. A chosen row opens that category's article list. Another screen picks the
// main category by the key "selectedCategory" when it switches to this tab.
class MZRWebShopViewController : public MZRBaseViewController,
                                 public MZRWebShopCategoriesTableViewControllerDelegate,
                                 public MZRFirstLoadReporting {
    Q_OBJECT
    // A std::shared_ptr<MZRShopCategory>; the table's header keeps it.
    Q_PROPERTY(QVariant selectedCategory READ selectedCategoryValue WRITE setSelectedCategoryValue)

public:
    explicit MZRWebShopViewController(QObject* parent = nullptr);
    ~MZRWebShopViewController() override;

    // Made on first use; a child screen once the view has loaded.
    MZRWebShopCategoriesTableViewController* contentViewController();

    std::shared_ptr<MZRShopCategory> selectedCategory();
    // Takes effect only when the main categories are listed and hold it.
    void setSelectedCategory(const std::shared_ptr<MZRShopCategory>& category);
    QVariant selectedCategoryValue();
    void setSelectedCategoryValue(const QVariant& category);

    void didSelectCategory(MZRWebShopCategoriesTableViewController_iPad& controller, const QVariant& category) override;

    bool isLoadingFirstContent() const override;

protected:
    void viewDidLoad() override;
    // The table, once it is a child.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<MZRWebShopCategoriesTableViewController> m_contentViewController;
};
