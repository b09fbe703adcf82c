#include "MZRWebShopHooks.h"

#include "MZRPlaceholderViewController.h"
#include "MZRShopCategory.h"

MZRWebShopHooks& MZRWebShopHooks::shared()
{
    static MZRWebShopHooks hooks{
        [](const std::shared_ptr<MZRShopCategory>& category) -> platform::ui::ViewController* {
            return new MZRPlaceholderViewController(QStringLiteral("MZRWebShopCategoryDetailViewController"),
                                                    category ? category->name() : QString());
        },
    };
    return hooks;
}

platform::ui::ViewController*
MZRWebShopHooks::defaultCategoryDetailContainerViewController_iPad(const std::shared_ptr<MZRShopCategory>& category)
{
    return new MZRPlaceholderViewController(QStringLiteral("MZRWebShopCategoryDetailContainerViewController_iPad"),
                                            category ? category->name() : QString());
}
