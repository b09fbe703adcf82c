#pragma once

#include <functional>
#include <memory>

class MZRShopCategory;

namespace platform::ui {
class ViewController;
}

// What the start pages open for a chosen category: its article list. Tests replace them
// to see what would be pushed.
struct MZRWebShopHooks {
    std::function<platform::ui::ViewController*(const std::shared_ptr<MZRShopCategory>& category)>
        makeCategoryDetailViewController;
    // The tablet's list of a category, beside its side menu.
    std::function<platform::ui::ViewController*(const std::shared_ptr<MZRShopCategory>& category)>
        makeCategoryDetailContainerViewController_iPad = defaultCategoryDetailContainerViewController_iPad;

    static MZRWebShopHooks& shared();
    // The category's list in its search-bar container.
    static platform::ui::ViewController*
    defaultCategoryDetailContainerViewController_iPad(const std::shared_ptr<MZRShopCategory>& category);
};
