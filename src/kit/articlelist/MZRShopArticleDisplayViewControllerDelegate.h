#pragma once

// Hears an article list screen; the features' list screens extend it with their own calls.
class MZRShopArticleDisplayViewControllerDelegate {
public:
    virtual ~MZRShopArticleDisplayViewControllerDelegate() = default;
};
