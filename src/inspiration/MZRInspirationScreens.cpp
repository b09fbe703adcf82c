/*
 * Makes the tab's phone and tablet roots available under their class names and installs the
 * handler that turns a category app URL into a list on the inspiration page. The handler works on
 * the root it is handed at each call, so it keeps no controller alive between URLs.
 */
#include "MZRInspirationScreens.h"

#include "MZRAppURLTargets.h"
#include "MZRInspirationCollectionViewController.h"

#include "MZRInspirationViewController.h"
#include "MZRInspirationViewController_iPad.h"
#include "MZRScreenRegistry.h"

void MZRInspirationScreens::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRInspirationViewController"),
                                     []() -> platform::ui::ViewController* { return new MZRInspirationViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRInspirationViewController_iPad"),
                                     []() -> platform::ui::ViewController* { return new MZRInspirationViewController_iPad; });
}

void MZRInspirationScreens::installAppURLTarget()
{
    MZRAppURLTargets::shared().showCategory = [](platform::ui::ViewController& inspirationRoot, qint64 categoryId, int shopType) {
        auto* root = qobject_cast<MZRInspirationViewController*>(&inspirationRoot);
        if (auto* padRoot = qobject_cast<MZRInspirationViewController_iPad*>(&inspirationRoot)) {
            // The embedded roots are made when the views load.
            padRoot->view();
            // From here both devices share one path: the tablet's root is replaced by the phone
            // root it embeds, whose own view must load before it has a page.
            root = padRoot->inspirationViewController();
        }
        if (!root)
            return;
        root->view();
        if (MZRInspirationCollectionViewController* page = root->inspirationViewController())
            page->showCategoryWithId(QVariant(categoryId), QString(), QString(), std::nullopt, false, MZRShopType(shopType));
    };
}
