#include "MZRInspirationSampleLists.h"

#include "MZRBestsellerCategoriesTableViewController.h"
#include "MZRBestsellerCategoryDetailViewController.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRShopCategory.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"

namespace {

// The local backend's lists (docs/bookseller-lists.md): a stored one when the tree has it.
std::shared_ptr<MZRShopCategory> sampleCategory(const QString& id, const QString& name)
{
    if (auto stored = MZRShopCategory::findCategoryWithID(id))
        return stored;
    auto made = MZRShopCategory::categoryWithIdAndName(id, name);
    made->setForcedShopType(MZRShopTypeBooks);
    return made;
}

} // namespace

MZRInspirationSampleBestsellerFrame::MZRInspirationSampleBestsellerFrame(MZRBestsellerCategoryDetailViewController* list)
    : MZRBestsellerCategoryDetailViewController_iPad(list)
{
    list->setFirstLoadFinishedHandler([this] {
        m_loading = false;
        firstLoadDidFinish();
    });
}

MZRInspirationSampleRecommendationsFrame::MZRInspirationSampleRecommendationsFrame(MZRBaseInspirationCategoryDetailViewController* grid)
    : MZRCurrentRecommendationsCategoryDetailViewController_iPad(grid)
{
    grid->setFirstLoadFinishedHandler([this] {
        m_loading = false;
        firstLoadDidFinish();
    });
}

MZRInspirationSampleRecommendationsMenu::MZRInspirationSampleRecommendationsMenu() { setControllerDelegate(this); }

void MZRInspirationSampleRecommendationsMenu::tableViewControllerDidReloadData(MZRBaseTableViewController&)
{
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}

void MZRInspirationSampleTopBooksellers::tableViewControllerDidReloadData(MZRBaseTableViewController&)
{
    if (!m_loading)
        return;
    m_loading = false;
    firstLoadDidFinish();
}

void MZRInspirationSampleLists::registerScreens()
{
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRTopBooksellersTableViewController"),
                                            []() { return new MZRInspirationSampleTopBooksellers; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRBestsellerCategoriesTableViewController"), []() {
        auto* menu = new MZRBestsellerCategoriesTableViewController;
        menu->setTitle(platform::localizedString(QStringLiteral("bestseller_lists_title")));
        return menu;
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleBestseller"), []() -> platform::ui::ViewController* {
        const auto list = sampleCategory(QStringLiteral("8011"), QStringLiteral("Hardcover Belletristik"));
        if (!platform::Device::isPad())
            return MZRBestsellerCategoryDetailViewController::bestsellerViewControllerWithCategory(list, true);
        // As the factory makes it, in a frame that reports the list's first page.
        auto* shown = new MZRBestsellerCategoryDetailViewController(list);
        shown->setShowsArticlePosition(true);
        shown->setHidesLayoutSwitch(true);
        shown->setExclusiveLayoutMode(true);
        shown->setCollectionViewLayoutMode(0);
        shown->setShowCategoryTitleAsSectionHeader(false);
        auto* frame = new MZRInspirationSampleBestsellerFrame(shown);
        frame->setSelectedCategory(list);
        return frame;
    });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleRecommendations"), []() -> platform::ui::ViewController* {
        const auto root = MZRShopCategory::categoryWithIdAndName(QStringLiteral("8100"), QStringLiteral("Aktuelle Empfehlungen"));
        root->setForcedShopType(MZRShopTypeBooks);
        if (platform::Device::isPad())
            return new MZRInspirationSampleRecommendationsFrame(MZRBaseInspirationCategoryDetailViewController::controllerWithCategory(root));
        auto* menu = new MZRInspirationSampleRecommendationsMenu;
        menu->setRootCategory(root);
        menu->setTitle(root->name());
        return menu;
    });
}
