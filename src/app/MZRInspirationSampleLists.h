#pragma once

#include "MZRBestsellerCategoryDetailViewController_iPad.h"
#include "MZRCurrentRecommendationsCategoriesTableViewController.h"
#include "MZRCurrentRecommendationsCategoryDetailViewController_iPad.h"
#include "MZRFirstLoadReporting.h"
#include "MZRTopBooksellersTableViewController.h"

// Developer builds: the inspiration page's lists for a look (`--screen NAME`):
// `MZRTopBooksellersTableViewController` (the local backend's 100 top booksellers),
// `MZRBestsellerCategoriesTableViewController` (the menu of the bestseller lists),
// `MZRInspirationSampleBestseller` (a bestseller list as the inspiration page opens it: with
// the row to the menu on the phone, the menu in the panel on the tablet) and
// `MZRInspirationSampleRecommendations` (the current recommendations' menu, or on the tablet
// their frame).
class MZRInspirationSampleLists {
public:
    static void registerScreens();
};

// The top booksellers, finished for a screenshot once the list has its answer.
class MZRInspirationSampleTopBooksellers : public MZRTopBooksellersTableViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    using MZRTopBooksellersTableViewController::MZRTopBooksellersTableViewController;
    bool isLoadingFirstContent() const override { return m_loading; }
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;

private:
    bool m_loading = true;
};

// A tablet frame finished once its list has its first page.
class MZRInspirationSampleBestsellerFrame : public MZRBestsellerCategoryDetailViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRInspirationSampleBestsellerFrame(MZRBestsellerCategoryDetailViewController* list);
    bool isLoadingFirstContent() const override { return m_loading; }

private:
    bool m_loading = true;
};

class MZRInspirationSampleRecommendationsFrame : public MZRCurrentRecommendationsCategoryDetailViewController_iPad,
                                                 public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRInspirationSampleRecommendationsFrame(MZRBaseInspirationCategoryDetailViewController* grid);
    bool isLoadingFirstContent() const override { return m_loading; }

private:
    bool m_loading = true;
};

// The phone's menu, finished once its rows are there.
class MZRInspirationSampleRecommendationsMenu : public MZRCurrentRecommendationsCategoriesTableViewController,
                                                public MZRBaseTableViewControllerDelegate,
                                                public MZRFirstLoadReporting {
    Q_OBJECT

public:
    MZRInspirationSampleRecommendationsMenu();
    bool isLoadingFirstContent() const override { return m_loading; }
    void tableViewControllerDidReloadData(MZRBaseTableViewController& controller) override;

private:
    bool m_loading = true;
};
