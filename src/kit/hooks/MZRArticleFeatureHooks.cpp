#include "MZRArticleFeatureHooks.h"

#include "MZRArticlePagerStandIn.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticle.h"

#include "ui/NavigationController.h"

namespace {

// The screen may sit inside a navigation controller or be one itself. With neither, nothing is
// pushed.
void pushPlaceholder(platform::ui::ViewController& screen, const QString& className, const QString& title)
{
    platform::ui::NavigationController* navigation = screen.navigationController();
    if (!navigation)
        navigation = qobject_cast<platform::ui::NavigationController*>(&screen);
    if (navigation)
        navigation->pushViewController(new MZRPlaceholderViewController(className, title), true);
}

MZRArticleFeatureHooks standInHooks()
{
    MZRArticleFeatureHooks hooks;
    // The stand-in never answers: a user leaves it with the back button, as a cancel.
    hooks.presentFormatPicker = [](const std::shared_ptr<MZRShopArticle>& article,
                                   platform::ui::ViewController& presenter,
                                   const MZRArticleFeatureHooks::FormatPickerCompletion&) {
        platform::ui::NavigationController* navigation = presenter.navigationController();
        if (!navigation)
            return;
        // A null article still opens the screen, with nothing after the word in its title.
        const QString id = article ? article->artikelId().toString() : QString();
        navigation->pushViewController(
            new MZRPlaceholderViewController(QStringLiteral("MZRLinkedArticlesViewController"),
                                             QStringLiteral("Formate %1").arg(id)),
            true);
    };
    // This is a copy of the function, so replacing presentFormatPicker later leaves this hook as
    // it is; both have to be installed.
    hooks.presentFormatPickerWithoutDownloads = hooks.presentFormatPicker;
    hooks.showModalReadingSample = [](const std::shared_ptr<MZRShopArticle>& article,
                                      platform::ui::ViewController& presenter) {
        pushPlaceholder(presenter, QStringLiteral("MZRReadingSampleViewController"),
                        QStringLiteral("Leseprobe %1").arg(article ? article->artikelId().toString() : QString()));
    };
    hooks.showGraphForArticle = [](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& screen) {
        pushPlaceholder(screen, QStringLiteral("MZRNextGraphViewController"),
                        QStringLiteral("Graph %1").arg(article ? article->artikelId().toString() : QString()));
    };
    // The pager keeps the data source weakly, so whoever asks for it has to hold on to the list.
    hooks.makeArticlePager = [](const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource) {
        return new MZRArticlePagerStandIn(dataSource);
    };
    return hooks;
}

} // namespace

// The two classes are unrelated, so this casts across the object's real type; a null controller
// gives null.
MZRArticlePager* MZRArticlePager::pagerOf(platform::ui::ViewController* controller)
{
    return dynamic_cast<MZRArticlePager*>(controller);
}

MZRArticleFeatureHooks& MZRArticleFeatureHooks::shared()
{
    static MZRArticleFeatureHooks hooks = standInHooks();
    return hooks;
}
