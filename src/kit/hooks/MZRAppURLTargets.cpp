/*
 * Holds the app-wide callbacks that open an article, a category or a bookseller. The defaults push
 * a placeholder screen carrying the class name and a title made from the id, so article 12 is
 * titled "Artikel 12".
 */
#include "MZRAppURLTargets.h"

#include "MZRPlaceholderViewController.h"

#include "ui/NavigationController.h"

namespace {

void pushStandIn(const QString& className, const QString& title, platform::ui::NavigationController& navigationController)
{
    auto* screen = new MZRPlaceholderViewController(className, title);
    navigationController.pushViewController(screen, true);
}

MZRAppURLTargets standInTargets()
{
    MZRAppURLTargets targets;
    targets.showArticle = [](const QString& articleId, platform::ui::NavigationController& navigationController) {
        pushStandIn(QStringLiteral("MZRArticleDetailViewController"), QStringLiteral("Artikel %1").arg(articleId),
                    navigationController);
    };
    targets.showCategory = [](platform::ui::ViewController& inspirationRoot, qint64 categoryId, int) {
        // This callback gets a view controller instead of a navigation controller, and one outside
        // any navigation stack opens nothing.
        if (auto* navigationController = inspirationRoot.navigationController())
            pushStandIn(QStringLiteral("MZRCategoryDetailViewController"), QStringLiteral("Kategorie %1").arg(categoryId),
                        *navigationController);
    };
    targets.showBookseller = [](const QString& booksellerId, platform::ui::NavigationController& navigationController) {
        pushStandIn(QStringLiteral("MZRBooksellerProfileViewController"), QStringLiteral("Buchhändler %1").arg(booksellerId),
                    navigationController);
    };
    return targets;
}

} // namespace

MZRAppURLTargets& MZRAppURLTargets::shared()
{
    // Built once, on the first call. Callers get a mutable reference, so a callback replaced
    // through it changes for everyone who uses shared() afterwards.
    static MZRAppURLTargets targets = standInTargets();
    return targets;
}
