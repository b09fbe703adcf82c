#pragma once

#include <memory>

class MZRShopCategory;
class MZRWebShopMainCategoryTableHeaderView;

// The table above which the main categories lie: hears the chosen one (also the one
// it already shows, which it ignores) and each change of the header's size.
class MZRWebShopMainCategoryTableHeaderViewDelegate {
public:
    virtual ~MZRWebShopMainCategoryTableHeaderViewDelegate() = default;
    virtual void didSelectCategory(MZRWebShopMainCategoryTableHeaderView& header,
                                   const std::shared_ptr<MZRShopCategory>& category) = 0;
    virtual void webShopMainCategoryTableHeaderViewSizeDidChange(MZRWebShopMainCategoryTableHeaderView& header) = 0;
};
