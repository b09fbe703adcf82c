#include "MZRArticlePagingController.h"

#include "MZRBackendService.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRWebService.h"

#include "foundation/MainQueue.h"
#include "net/URLError.h"

#include <utility>

void MZRArticlePagingController::setCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    if (category == m_category)
        return;
    reset();
    m_category = category;
}

void MZRArticlePagingController::setFilterOptions(const std::optional<QVariantMap>& filterOptions)
{
    if (m_filterOptions && filterOptions && *m_filterOptions == *filterOptions)
        return;
    reset();
    m_filterOptions = filterOptions;
}

MZRArticlePagingController::~MZRArticlePagingController()
{
    // Its asker has gone too: no completion is owed.
    if (m_request)
        m_request->cancel();
}

void MZRArticlePagingController::setSortOption(const QString& sortOption)
{
    supersede();
    m_sortOption = sortOption;
}

quint64 MZRArticlePagingController::totalNumberOfItems() const
{
    return pagingData ? static_cast<quint64>(std::max<qint64>(pagingData->totalNumberOfItems(), 0)) : 0;
}

void MZRArticlePagingController::reset()
{
    MZRBasePagingController::reset();
    supersede();
}

void MZRArticlePagingController::supersede()
{
    ++m_generation;
    giveUpRequest();
}

void MZRArticlePagingController::giveUpRequest()
{
    if (m_request)
        m_request->cancel();
    m_request.reset();
    // The asker still waits for an answer to this request: it gets a cancellation.
    if (Completion completion = std::exchange(m_completion, nullptr))
        platform::dispatchMainAsync([completion] {
            completion({}, platform::Error(platform::net::URLErrorDomain, platform::net::URLErrorCancelled));
        });
}

void MZRArticlePagingController::nextShopArticlesWithCompletion(Completion completion)
{
    if (!m_category) {
        // The list waits for this answer before it asks again: it must come, as a failure,
        // and like every answer on a later turn of the main queue.
        if (completion)
            platform::dispatchMainAsync([completion] {
                completion({}, platform::Error(kMZRArticlePagingErrorDomain, MZRArticlePagingErrorNoCategory));
            });
        return;
    }
    // One request per query: a second ask while one is out would count its page twice.
    giveUpRequest();
    m_request = std::make_shared<MZRRequestCancellation>();
    m_completion = completion;
    const qint64 page = lastLoadedPage + 1;
    const quint64 generation = m_generation;
    std::weak_ptr<MZRArticlePagingController> weakSelf = weak_from_this();
    MZRBackendService::nextShopArticlesOfCategory(
        m_category, m_filterOptions.value_or(QVariantMap{}), m_sortOption, int(page),
        [weakSelf, generation, page, completion](const std::optional<std::vector<std::shared_ptr<MZRShopArticle>>>& articles,
                                                 const std::shared_ptr<MZRPagingInfo>& paging, const platform::Error& error) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            QVariantList items;
            if (articles)
                for (const auto& article : *articles)
                    items.append(QVariant::fromValue(article));
            self->handleAnswer(generation, page, articles.has_value(), items, paging, error, completion);
        },
        m_request);
}

void MZRArticlePagingController::handleAnswer(quint64 generation, qint64 page, bool listed, const QVariantList& items,
                                              const std::shared_ptr<MZRPagingInfo>& paging,
                                              const platform::Error& error, const Completion& completion)
{
    // An older query's answer: its asker got its cancellation when the query changed.
    if (generation != m_generation)
        return;
    m_request.reset();
    m_completion = nullptr;
    if (listed) {
        lastLoadedPage += 1;
        pagingData = paging;
        if (completion)
            completion(items, error);
        return;
    }
    // Only a filtered first page is asked again: a later page's failure must not
    // restart the list below the pages shown, and without filters the same question
    // would only get the same answer. Dropping the filters makes this happen once.
    const bool filtered = m_filterOptions && !m_filterOptions->isEmpty();
    if (m_shouldReloadWithoutFilterIfNoResults && filtered && page == 1) {
        setFilterOptions(std::nullopt);
        nextShopArticlesWithCompletion(completion);
        return;
    }
    if (completion)
        completion({}, error);
}
