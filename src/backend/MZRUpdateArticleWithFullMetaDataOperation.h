#pragma once

#include "MZRAsynchronousOperation.h"

#include <memory>
#include <mutex>

class MZRShopArticle;

// Fills an article with its detail record (and reviews) as an operation of a queue.
class MZRUpdateArticleWithFullMetaDataOperation : public MZRAsynchronousOperation {
public:
    // The article to fill; without one the operation finishes at once.
    std::shared_ptr<MZRShopArticle> listMetaDataArticle() const;
    void setListMetaDataArticle(std::shared_ptr<MZRShopArticle> article);
    // The article handed back by the update, once the operation has finished.
    std::shared_ptr<MZRShopArticle> fullMetaDataArticle() const;
    void setFullMetaDataArticle(std::shared_ptr<MZRShopArticle> article);

    void start() override;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<MZRShopArticle> m_listMetaDataArticle;
    std::shared_ptr<MZRShopArticle> m_fullMetaDataArticle;
};
