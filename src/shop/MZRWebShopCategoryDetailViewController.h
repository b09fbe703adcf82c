#pragma once

#include "MZRComplexOptionsTableViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRWebShopCategoryDetailViewControllerDelegate.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class MZRShopCategory;
class MZRShopCategoryCollectionViewDataSource;
class MZRSortOption;
class MZRWebShopCategoryAndSubcategoriesCollectionViewController;

inline const QString kMZRScopeSubcategories = QStringLiteral("subcategories");
inline const QString kMZRScopeSorting = QStringLiteral("sorting");
inline const QString kMZRScopeFilter = QStringLiteral("filter");

// A shop category's articles as a grid or a list, with a scope bar for the
// subcategories, the sort order, the filters and the layout; the favourite and cart
// items; the name loaded when the category came without one, and the screen closed when
// the backend does not know the category. Subclasses (the inspiration lists) adjust the
// set-up and the scopes.
class MZRWebShopCategoryDetailViewController : public MZRShopArticleDisplayViewController,
                                               public MZRWebShopCategoryDetailViewControllerDelegate,
                                               public MZRNavigationBarItemsMask,
                                               public MZRNavigationBarItemsFavoriteSupport,
                                               public MZRFirstLoadReporting {
    Q_OBJECT

public:
    // The category's own shop type.
    explicit MZRWebShopCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category,
                                                    QObject* parent = nullptr);
    MZRWebShopCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category, MZRShopType shopType,
                                           QObject* parent = nullptr);
    ~MZRWebShopCategoryDetailViewController() override;

    // Makes an app URL of a category open this screen on the inspiration tab: the stored
    // category of the id, else one made from the id alone (its name is loaded).
    static void installAppURLTarget();
    // The screen that app URL pushes for the id on this device: this list on the phone, the
    // tablet's list in its search-field wrapper on the tablet. A category not stored is
    // made with the shop type given.
    static platform::ui::ViewController* makeScreenForCategoryWithID(const QString& categoryId, MZRShopType shopType);

    const std::shared_ptr<MZRShopCategory>& category() const { return m_category; }
    const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& categoryDataSource() const { return m_categoryDataSource; }
    MZRWebShopCategoryAndSubcategoriesCollectionViewController* categoryCollectionViewController();

    bool hidesLayoutSwitch() const { return m_hidesLayoutSwitch; }
    void setHidesLayoutSwitch(bool hides);
    // 0 grid, 1 list: the list's mode. A change is told to the delegate.
    quint64 collectionViewLayoutMode();
    void setCollectionViewLayoutMode(quint64 mode);
    // The mode is then neither read from nor written to the user setting.
    bool exclusiveLayoutMode();
    void setExclusiveLayoutMode(bool exclusive);
    // The category's subcategories as last delivered.
    const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories() const { return m_subcategories; }
    // The open filter sheet; null while none is open.
    MZRComplexOptionsTableViewController* filtersTableViewController() const { return m_filtersTableViewController; }

    // The layout image, then the scopes again.
    void updateNavigationItem();
    // Rebuilds the scope bar: subcategories, sorting, filter and layout, with their states.
    virtual void updateScopesWithCategory(const std::shared_ptr<MZRShopCategory>& category);
    platform::ui::Image layoutImageForContentViewLayout(quint64 mode) const;
    void toggleContentLayoutAction();
    std::shared_ptr<MZRSortOption> activeSortOption() const;

    void showSortOptions();
    void showFilterOptions();
    void showSubcategories(const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories);
    // Pushes the screen of a listed subcategory; nothing for an unknown id.
    void openSubcategoryWithID(const QString& categoryId);
    void showCategoryDoesNotExistError();

    // The filter sheet's content for the category's filter groups, keyed by the group's
    // parameter name; a group's first value is "any".
    struct FilterData {
        MZRBaseOptionsTableViewController::Options options;
        MZRComplexOptionsTableViewController::SubOptions subOptions;
        MZRComplexOptionsTableViewController::SubOptionsDetailTexts subOptionsDetailTexts;
        MZRComplexOptionsTableViewController::SelectedOptions checkedOptions;
    };
    static FilterData filterDataForCategory(const std::shared_ptr<MZRShopCategory>& category);
    // The filter sheet's choice: every group not on "any" becomes a parameter.
    void updateFilters(const MZRComplexOptionsTableViewController::SelectedOptions& selected);

    // The favourite and the cart.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRFavorite> favoriteItem() const override;

    void didSelectScope(MZRScopeBar& scopeBar, const QString& identifier) override;
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller) override;
    void didChangeCollectionViewLayoutMode(MZRWebShopCategoryDetailViewController& controller, quint64 mode) override;

    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

protected:
    // For lists with a data source of their own class, made for the same category.
    MZRWebShopCategoryDetailViewController(const std::shared_ptr<MZRShopCategory>& category, MZRShopType shopType,
                                           std::shared_ptr<MZRShopCategoryCollectionViewDataSource> dataSource,
                                           QObject* parent = nullptr);
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    // A subcategory's screen; subclasses answer their own class.
    virtual MZRWebShopCategoryDetailViewController* makeSubcategoryScreen(const std::shared_ptr<MZRShopCategory>& category);
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void setup(std::shared_ptr<MZRShopCategoryCollectionViewDataSource> dataSource = nullptr);
    void trackPage();
    QMarginsF optionSheetInsets();
    void takeSubcategories(const std::vector<std::shared_ptr<MZRShopCategory>>& subcategories);

    std::shared_ptr<MZRShopCategory> m_category;
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> m_categoryDataSource;
    bool m_hidesLayoutSwitch = false;
    QString m_selectedSubcategoryID;
    std::vector<std::shared_ptr<MZRShopCategory>> m_subcategories;
    // The scope bar is rebuilt after every page: a delivered list is kept for the
    // screen's life rather than asked for (and sorted) again.
    bool m_subcategoriesKept = false;
    QPointer<MZRComplexOptionsTableViewController> m_filtersTableViewController;
    bool m_loadingFirstContent = true;
    // The page view waits for the name of a category opened by its id alone.
    bool m_pageViewWaitsForName = false;
    // Found gone while its tab was left: told at the next appearance.
    bool m_categoryGoneAlertWaits = false;
    // The name asked failed otherwise than "not found"; the articles' answer said "not found".
    bool m_nameFailed = false;
    bool m_articlesSayGone = false;
};
