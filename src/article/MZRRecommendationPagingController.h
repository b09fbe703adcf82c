#pragma once

#include "MZRBasePagingController.h"

#include <memory>
#include <vector>

class MZRShopArticle;
class MZRWZWLink;

// Pages in the recommendations of one article, "SortimentArticleBatchSize" at a time.
// Page 1 begins with the article's complementing articles and decides whether the
// article has bookseller links; the links of every page are kept for the avatars.
class MZRRecommendationPagingController : public MZRBasePagingController,
                                          public std::enable_shared_from_this<MZRRecommendationPagingController> {
public:
    using Links = std::vector<std::shared_ptr<MZRWZWLink>>;

    static std::shared_ptr<MZRRecommendationPagingController> create()
    {
        return std::make_shared<MZRRecommendationPagingController>();
    }
    ~MZRRecommendationPagingController() override;

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    void setArticle(std::shared_ptr<MZRShopArticle> article) { m_article = std::move(article); }
    const Links& wzwLinks() const { return m_internalWzwLinks; }
    // The server's total of the last page with the complementing articles page 1 put in
    // front: the items a list of every page holds; 0 before the first.
    quint64 totalNumberOfItems() const;

    // Items are MZRShopArticle pointers; none (and the error) for an answer without a list.
    void nextShopArticlesWithCompletion(Completion completion) override;
    // Also forgets the links and drops the answer of a page still out.
    void reset() override;

private:
    std::shared_ptr<MZRShopArticle> m_article;
    Links m_internalWzwLinks;
    quint64 m_generation = 0;
    quint64 m_leadingItems = 0;
};
