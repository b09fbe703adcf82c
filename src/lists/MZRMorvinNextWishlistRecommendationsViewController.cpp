/*
 * Assembles the screen around one data source, made in the constructor and shared with the grid
 * that the base asks for through makeArticleCollectionViewController. Once loaded, the screen
 * removes the scope controls and then resets the grid's content. Presses on an avatar come back
 * from the data source through the delegate call and leave through a shared hook, so the screen
 * does not itself know how a profile is shown.
 */
#include "MZRMorvinNextWishlistRecommendationsViewController.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRBooksellerHooks.h"
#include "MZRMorvinNextWishlistRecommendationsCollectionViewController.h"
#include "MZRShopArticleDisplayView.h"

namespace {
constexpr MZRShopType kBooks = MZRShopTypeBooks;
}

// The empty function is a signal to the other constructor to use the data source's default
// constructor, and with it the default record lookup.
MZRMorvinNextWishlistRecommendationsViewController::MZRMorvinNextWishlistRecommendationsViewController(QObject* parent)
    : MZRMorvinNextWishlistRecommendationsViewController(MZRMorvinNextBooksellerRecords::Fetch(), parent)
{
}

MZRMorvinNextWishlistRecommendationsViewController::MZRMorvinNextWishlistRecommendationsViewController(
    MZRMorvinNextBooksellerRecords::Fetch fetch, QObject* parent)
    : MZRShopArticleDisplayViewController(kBooks, parent)
    , m_recosDataSource(fetch ? std::make_shared<MZRMorvinNextWishlistReommendationsCollectionViewDataSource>(std::move(fetch))
                              : std::make_shared<MZRMorvinNextWishlistReommendationsCollectionViewDataSource>())
{
    m_recosDataSource->setDelegate(this);
    setDataSource(m_recosDataSource);
    setShouldScrollToArticle(true);
}

MZRMorvinNextWishlistRecommendationsViewController::~MZRMorvinNextWishlistRecommendationsViewController()
{
    // The data source is shared and can outlive this screen, but it holds its delegate as a plain
    // pointer. Without this line a later avatar press would call a destroyed object.
    m_recosDataSource->setDelegate(nullptr);
}

MZRMorvinNextWishlistRecommendationsCollectionViewController*
MZRMorvinNextWishlistRecommendationsViewController::recosCollectionViewController()
{
    // The cast is unchecked and relies on makeArticleCollectionViewController making this type;
    // the two must change together.
    return static_cast<MZRMorvinNextWishlistRecommendationsCollectionViewController*>(articleCollectionViewController());
}

MZRShopArticleCollectionViewController* MZRMorvinNextWishlistRecommendationsViewController::makeArticleCollectionViewController()
{
    return new MZRMorvinNextWishlistRecommendationsCollectionViewController(m_recosDataSource, kBooks);
}

void MZRMorvinNextWishlistRecommendationsViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    contentView()->removeScopeView();
    setHidesScopeBar(true);
    // Comes last, when the base has loaded and the scope view is gone.
    articleCollectionViewController()->resetContent();
}

void MZRMorvinNextWishlistRecommendationsViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    (void)insets;
    // No scope bar above the grid: only the book grid's margins beside the proposed insets,
    // which the grid takes itself.
    const QMarginsF layout = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(kBooks)->collectionViewInsets();
    MZRShopArticleCollectionViewController* grid = articleCollectionViewController();
    // The indicators get no offset while the content gets the book margins, so the cells move in
    // from the edges and the scroll bars do not.
    grid->setScrollViewIndicatorInsetOffset(QMarginsF());
    grid->setCollectionViewContentInsetOffset(layout);
}

void MZRMorvinNextWishlistRecommendationsViewController::wishlistCollectionViewDataSourceOpenBooksellerProfile(
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource& dataSource, const std::shared_ptr<MZRReviewer>& bookseller)
{
    (void)dataSource;
    // The hook may be unset, and calling an empty std::function throws, so a press then does
    // nothing, as it does without a bookseller.
    const auto& show = MZRBooksellerHooks::shared().showBooksellerProfile;
    if (bookseller && show)
        show(bookseller, *this);
}
