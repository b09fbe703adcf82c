#pragma once

#include "MZRBasePagingController.h"
#include "MZRMorvinNextRecommendationPairing.h"
#include "MZRShopArticle.h"

#include <memory>

// Pages in the works linked to the stored wish list's works, "SortimentArticleBatchSize"
// at a time, and pairs each page's links with the articles by work, so every article
// knows the bookseller of its own link. The articles are the answer's group
// "empfehlungen"; its other groups are not shown.
class MZRMorvinNextWishlistReommendationsPagingController
    : public MZRBasePagingController,
      public std::enable_shared_from_this<MZRMorvinNextWishlistReommendationsPagingController> {
public:
    static std::shared_ptr<MZRMorvinNextWishlistReommendationsPagingController> create()
    {
        return std::make_shared<MZRMorvinNextWishlistReommendationsPagingController>();
    }

    // The links of every page loaded since the last reset.
    const MZRMorvinNextRecommendationPairing& pairing() const { return m_pairing; }
    // The decimal id of the bookseller behind the article; empty for none.
    QString booksellerIdForArticle(const MZRShopArticle& article) const { return m_pairing.booksellerIdForArticle(article); }
    // The server's total of the last page; 0 before the first.
    quint64 totalNumberOfItems() const;

    // Items are MZRShopArticle pointers; none (and the error) for an answer without
    // groups. An empty wish list answers at once, with no articles and no error.
    void nextShopArticlesWithCompletion(Completion completion) override;
    // Also forgets the links and drops the answer of a page still out.
    void reset() override;

private:
    MZRMorvinNextRecommendationPairing m_pairing;
    // The wish list the first page was asked for: the server ranks the works linked to that
    // set, so later pages ask for the same one, or they would not go on from the first.
    MZRShopArticleList m_pagedWishlist;
    quint64 m_generation = 0;
};
