#pragma once

#include "MZRBasePagingController.h"

#include <memory>

class MZRReviewer;

// Pages through the reviews of one bookseller, 30 a page from page 0, newest first, and
// hands on the reviewed articles, each with its review attached. A page counts only once
// its articles arrived: a page whose reviews or articles fail is asked for again.
class MZRBooksellerProfileReviewsPagingController : public MZRBasePagingController,
                                                    public std::enable_shared_from_this<MZRBooksellerProfileReviewsPagingController> {
public:
    static std::shared_ptr<MZRBooksellerProfileReviewsPagingController> create()
    {
        return std::make_shared<MZRBooksellerProfileReviewsPagingController>();
    }
    MZRBooksellerProfileReviewsPagingController();
    ~MZRBooksellerProfileReviewsPagingController() override;

    const std::shared_ptr<MZRReviewer>& reviewer() const { return m_reviewer; }
    // Another reviewer object resets the paging first; the same one changes nothing.
    void setReviewer(std::shared_ptr<MZRReviewer> reviewer);
    // The server's count of the reviewer's reviews; 0 before the first page.
    quint64 totalNumberOfItems() const;

    // Items are MZRShopArticle pointers. Without a reviewer: none and no error, at once.
    void nextShopArticlesWithCompletion(Completion completion) override;
    // The next page asked for is page 0; the answer of a page still out is dropped.
    void reset() override;

private:
    std::shared_ptr<MZRReviewer> m_reviewer;
    quint64 m_generation = 0;
};
