#pragma once

#include "MZRShopType.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewControllerDelegate_iPad.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"

#include <QPointer>

#include <memory>

class MZRShopArticleCollectionViewController;
class MZRShopArticleDisplayViewController;
class MZRShopCategory;
class MZRShopCategoryCollectionViewDataSource;
class MZRWebShopCategorySideMenuTableViewController_iPad;

// A shop category's articles on the tablet: a plain article display screen over the
// category's paged data source, with the category's side menu in the panel. Sort,
// filters, layout, pinning and subcategories are all reached through the menu. The
// pinned state is the user's setting, applied when the view loads and written on every
// pin or unpin in the menu.
class MZRWebShopCategoryDetailViewController_iPad : public MZRSideMenuContainerViewController_iPad,
                                                    public MZRWebShopCategoryDetailViewControllerDelegate_iPad,
                                                    public MZRWebShopSideMenuTableViewControllerDelegate,
                                                    public MZRContentInsetsHook {
    Q_OBJECT

public:
    // The base's delegate is the list that pushed this one (a subcategory's list).
    explicit MZRWebShopCategoryDetailViewController_iPad(const std::shared_ptr<MZRShopCategory>& category,
                                                         QObject* parent = nullptr);
    ~MZRWebShopCategoryDetailViewController_iPad() override;

    const std::shared_ptr<MZRShopCategoryCollectionViewDataSource>& dataSource() const { return m_dataSource; }
    MZRShopType shopType() const { return m_shopType; }
    MZRShopArticleDisplayViewController* articleDisplayViewController();
    MZRShopArticleCollectionViewController* articleCollectionViewController();
    MZRWebShopCategorySideMenuTableViewController_iPad* sideMenuTableViewController();

    // 0 grid, 1 list; a change reaches the menu's toggle and the delegate.
    quint64 collectionViewLayoutMode();
    void setCollectionViewLayoutMode(quint64 mode);
    bool exclusiveLayoutMode();
    void setExclusiveLayoutMode(bool exclusive);
    bool showsArticlePosition();
    void setShowsArticlePosition(bool shows);

    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    // The alert; its OK returns to the screen below this list's own container.
    void showCategoryDoesNotExistError();

    // A list this one pushed changed its pinning or layout.
    void sideMenuContainerViewControllerDidChangeSliderPinning(MZRSideMenuContainerViewController_iPad& container) override;
    void didChangeLayoutMode(MZRWebShopCategoryDetailViewController_iPad& controller, quint64 mode) override;

    // The menu's choices.
    void didChangeSortOption(MZRSideMenuTableViewController_iPad& controller, const QString& sortOption) override;
    void didChangeFilterOptions(MZRSideMenuTableViewController_iPad& controller,
                                const std::optional<QHash<QString, QString>>& filterOptions) override;
    void pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned) override;
    void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state) override;
    void didSelectSubcategory(MZRSideMenuTableViewController_iPad& controller, const QVariant& subcategory) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    // The screen on the navigation stack that shows this list: its container, or itself.
    platform::ui::ViewController* stackedScreen();
    void reloadContent();

    std::shared_ptr<MZRShopCategory> m_category;
    std::shared_ptr<MZRShopCategoryCollectionViewDataSource> m_dataSource;
    MZRShopType m_shopType = MZRShopTypeNone;
    QPointer<MZRShopArticleDisplayViewController> m_articleDisplayViewController;
    QPointer<MZRWebShopCategorySideMenuTableViewController_iPad> m_sideMenuTableViewController;
    // The lists pushed from here, whose delegate this list is until it goes.
    QList<QPointer<MZRWebShopCategoryDetailViewController_iPad>> m_pushedLists;
    // Found gone while its tab was left: told at the next appearance.
    bool m_categoryGoneAlertWaits = false;
    // The name asked failed otherwise than "not found"; the articles' answer said "not found".
    bool m_nameFailed = false;
    bool m_articlesSayGone = false;
};
