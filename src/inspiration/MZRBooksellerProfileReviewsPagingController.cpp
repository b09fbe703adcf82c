/*
 * Loads a reviewer's reviews one page at a time in two steps: first the reviews, then the articles
 * they belong to. The paging state moves on only when both steps succeed and no reset came
 * between, which the generation number tells.
 */
#include "MZRBooksellerProfileReviewsPagingController.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

#include <algorithm>

MZRBooksellerProfileReviewsPagingController::MZRBooksellerProfileReviewsPagingController()
{
    reset();
}

MZRBooksellerProfileReviewsPagingController::~MZRBooksellerProfileReviewsPagingController() = default;

void MZRBooksellerProfileReviewsPagingController::setReviewer(std::shared_ptr<MZRReviewer> reviewer)
{
    if (reviewer == m_reviewer)
        return;
    reset();
    m_reviewer = std::move(reviewer);
}

quint64 MZRBooksellerProfileReviewsPagingController::totalNumberOfItems() const
{
    // A negative count is raised to 0 before the cast, which would turn -1 into a huge unsigned
    // number.
    return pagingData ? quint64(std::max<qint64>(0, pagingData->totalNumberOfItems())) : 0;
}

void MZRBooksellerProfileReviewsPagingController::reset()
{
    MZRBasePagingController::reset();
    // Set after the base's reset so that this value stands: the next load asks for lastLoadedPage
    // + 1, which is page 0.
    lastLoadedPage = -1;
    ++m_generation;
}

void MZRBooksellerProfileReviewsPagingController::nextShopArticlesWithCompletion(Completion completion)
{
    if (!m_reviewer) {
        if (completion)
            completion({}, {});
        return;
    }
    const qint64 page = lastLoadedPage + 1;
    const quint64 generation = m_generation;
    // Needs the controller to be held by a shared_ptr, as create() makes it. Otherwise the weak
    // pointer is empty and no page is counted.
    std::weak_ptr<MZRBooksellerProfileReviewsPagingController> weakSelf = weak_from_this();
    MZRBackendService::reviewsOfReviewer(
        m_reviewer, page,
        [weakSelf, generation, page, completion](const MZRBackendService::Reviews& reviews,
                                                 const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                 const platform::Error& error) {
            if (error) {
                if (completion)
                    completion({}, error);
                return;
            }
            MZRBackendService::loadArticlesForReviews(
                reviews, [weakSelf, generation, page, pagingInfo, completion](const MZRBackendService::Articles& articles,
                                                                              const platform::Error& articlesError) {
                    // Counted only now: a page whose articles failed would otherwise be
                    // skipped by the next load, and its reviews never shown.
                    const auto self = weakSelf.lock();
                    // If page 2 was asked for twice, the first answer sets lastLoadedPage to 2 and
                    // the second no longer fits, as 2 + 1 is not 2. The completion below runs in
                    // either case.
                    if (!articlesError && self && self->m_generation == generation && self->lastLoadedPage + 1 == page) {
                        self->lastLoadedPage = page;
                        self->pagingData = pagingInfo;
                    }
                    QVariantList items;
                    if (!articlesError)
                        for (const auto& article : articles)
                            items.append(QVariant::fromValue(article));
                    if (completion)
                        completion(items, articlesError);
                });
        });
}
