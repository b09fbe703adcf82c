/*
 * Runs the shop's article screen over a single category and adds a scope bar whose layout button
 * flips between grid and list. The constructor sets up data source and layout mode, viewDidLoad
 * adds the bar, and didSelectScope changes the mode. The list's current mode is the one source for
 * the button's image, so no second copy has to be kept in step. The first notice of loaded
 * articles ends the loading state.
 */
#include "MZRKitSampleArticleList.h"

#include "MZRShopArticleDisplayView.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRShopCategory.h"

#include "ui/Image.h"


MZRKitSampleArticleList::MZRKitSampleArticleList(const QString& sampleName, quint64 layoutMode, const QString& categoryId,
                                                 const QString& categoryName, QObject* parent)
    : MZRShopArticleDisplayViewController(MZRShopTypeBooks, parent)
    , m_sampleName(sampleName)
    , m_categoryName(categoryName)
    , m_articles(std::make_shared<MZRShopCategoryCollectionViewDataSource>(
          MZRShopCategory::categoryWithIdAndName(categoryId, categoryName)))
{
    setTitle(m_categoryName);
    setDataSource(m_articles);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setExclusiveLayoutMode(true);
    list->setLayoutMode(layoutMode);
}

MZRKitSampleArticleList::~MZRKitSampleArticleList() = default;

void MZRKitSampleArticleList::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    // Needs the base class to have loaded its view. The layout entry carries an image where the
    // others carry text.
    setScopes({{QStringLiteral("sorting"), QStringLiteral("Beliebtheit")},
               {QStringLiteral("filter"), QStringLiteral("Filter")},
               {kMZRScopeLayout, QVariant::fromValue(layoutButtonImage())}});
}

platform::ui::Image MZRKitSampleArticleList::layoutButtonImage()
{
    // The button shows the mode it switches to.
    const bool grid = articleCollectionViewController()->layoutMode() == 0;
    return platform::ui::Image::imageNamed(grid ? QStringLiteral("nb_listview") : QStringLiteral("nb_gridview"));
}

void MZRKitSampleArticleList::didSelectScope(MZRScopeBar& scopeBar, const QString& identifier)
{
    Q_UNUSED(scopeBar);
    if (identifier != kMZRScopeLayout)
        return;
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setLayoutMode(list->layoutMode() == 0 ? 1 : 0);
    // Must follow setLayoutMode, since the image is chosen from the mode now in force: after going
    // from 0 to 1 the button shows nb_gridview.
    contentView()->scopeView()->setImage(layoutButtonImage(), kMZRScopeLayout, true);
}

void MZRKitSampleArticleList::webShopCategoryCollectionViewControllerDidLoadArticles(
    MZRShopArticleCollectionViewController& controller)
{
    Q_UNUSED(controller);
    // Further notices, such as for later pages, must not report a first load again.
    if (!m_loadingFirstContent)
        return;
    m_loadingFirstContent = false;
    // The list reloads right after this notice: the screen is finished one turn later.
    firstLoadDidFinishNextTurn();
}
