/*
 * Checks the factories of the grid and the list cell views: which grid class a shop type leads to,
 * and that a new list cell holds no article.
 */
#include "InstalledTheme.h"
#include "TestSupport.h"

#include "MZRArticleCoverImageView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleListCellView.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

TEST(ArticleGridCellView, TheShopTypePicksTheVariant)
{
    InstalledTheme theme;
    struct Case {
        MZRShopType shopType;
        const std::type_info& variant;
    };
    // The table covers the fallback as well: the bare number 12 must give the same view as
    // MZRShopTypeNone, the book variant.
    const Case cases[] = {
        {MZRShopTypeNone, typeid(MZRBookShopArticleView)},
        {MZRShopTypeBooks, typeid(MZRBookShopArticleView)},
        {MZRShopTypeEBooks, typeid(MZRBookShopArticleView)},
        {MZRShopType(12), typeid(MZRBookShopArticleView)},
        {MZRShopTypeAudioBooks, typeid(MZRShopArticleGridCellView)},
        {MZRShopTypeAudioBookDownloads, typeid(MZRShopArticleGridCellView)},
        {MZRShopTypeMusic, typeid(MZRShopArticleGridCellView)},
        {MZRShopTypeMovies, typeid(MZRGamesShopArticleView)},
        {MZRShopTypeToys, typeid(MZRGamesShopArticleView)},
        {MZRShopTypeGames, typeid(MZRGamesShopArticleView)},
        {MZRShopTypeSoftware, typeid(MZRGamesShopArticleView)},
    };
    for (const Case& c : cases) {
        // The factory hands out a plain pointer, which the test takes into its own ownership.
        std::unique_ptr<MZRShopArticleGridCellView> view(MZRShopArticleGridCellView::shopArticleViewForShopType(c.shopType));
        // typeid of the dereferenced pointer gives the class of the object itself, so a subclass
        // does not pass for its base.
        EXPECT_EQ(typeid(*view), c.variant) << "shop type " << c.shopType;
    }
}

TEST(ArticleListCellView, MadeEmpty)
{
    InstalledTheme theme;
    std::unique_ptr<MZRShopArticleListCellView> view(MZRShopArticleListCellView::shopArticleListCellView());
    EXPECT_FALSE(view->article());
}
