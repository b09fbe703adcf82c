/*
 * Makes the article list screens for a chosen category through replaceable functions in one shared
 * object; a null category gives a null screen.
 */
#include "MZRWebShopHooks.h"

#include "MZRShopCategory.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"

MZRWebShopHooks& MZRWebShopHooks::shared()
{
    // Built on first use; a replaced function stays until set back. The tablet function keeps its
    // default member initializer.
    static MZRWebShopHooks hooks{
        [](const std::shared_ptr<MZRShopCategory>& category) -> platform::ui::ViewController* {
            return category ? new MZRWebShopCategoryDetailViewController(category) : nullptr;
        },
    };
    return hooks;
}

platform::ui::ViewController*
MZRWebShopHooks::defaultCategoryDetailContainerViewController_iPad(const std::shared_ptr<MZRShopCategory>& category)
{
    return category ? new MZRWebShopCategoryDetailContainerViewController_iPad(category) : nullptr;
}
