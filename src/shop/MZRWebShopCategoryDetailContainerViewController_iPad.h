#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFirstLoadReporting.h"

#include <memory>

class MZRShopCategory;
class MZRWebShopCategoryDetailViewController_iPad;

// The screen pushed for a shop category on the tablet: the search-bar wrapper around the
// category's list, offering the category as a favourite. Its first load is the list's first page.
class MZRWebShopCategoryDetailContainerViewController_iPad : public MZRBaseSearchViewController_iPad,
                                                             public MZRNavigationBarItemsFavoriteSupport,
                                                             public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRWebShopCategoryDetailContainerViewController_iPad(const std::shared_ptr<MZRShopCategory>& category,
                                                                  QObject* parent = nullptr);
    ~MZRWebShopCategoryDetailContainerViewController_iPad() override;

    const std::shared_ptr<MZRShopCategory>& category() const { return m_category; }
    MZRWebShopCategoryDetailViewController_iPad* categoryDetailViewController() const;

    // The favourite only.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRFavorite> favoriteItem() const override;
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRShopCategory> m_category;
    bool m_loadingFirstContent = true;
};
