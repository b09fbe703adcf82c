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
