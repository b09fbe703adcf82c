#pragma once

#include <memory>

class MZRArticleDetailRecommendationsDisplayViewController;
class MZRShopArticle;

// What the article page asks of its recommendations, phone component or tablet panel.
class MZRArticleDetailRecommendationsDisplayViewControllerProtocol {
public:
    virtual ~MZRArticleDetailRecommendationsDisplayViewControllerProtocol() = default;
    // Every time the article's full record has loaded.
    virtual void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) = 0;
    virtual MZRArticleDetailRecommendationsDisplayViewController* recommendationsDisplayViewController() const = 0;
};
